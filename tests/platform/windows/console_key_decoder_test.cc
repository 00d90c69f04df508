// The console's input records as Wine delivers them on a terminal in tmux,
// recorded from a small program that printed every record it read: each case
// is the records of one key typed, modifier presses and releases included.
#include "platform/windows/console_key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "key_press_printer.h"

namespace screen {
namespace {

using platform::windows::DecodeInputRecord;

// One record as printed: key down, repeat count, virtual key, scan code,
// character, control key state.
struct Recorded {
  // 1 for a press and 0 for a release. Most cases record both, so they also show that an ordinary
  // release adds no second key.
  int down;
  // How many presses one record stands for: the held "a" with 3 here must give three separate
  // keys.
  int repeat;
  // 0 when the character belongs to no key of the keyboard, as for é; the character alone then
  // decides the result.
  int virtualKey;
  // Sometimes the expected code itself, as 0x31 for Alt+n, but not in general: Alt+2 has 0x03 here
  // and must give 0x79.
  int scanCode;
  // One UTF-16 unit, 0 when the key has no character. The expected keys hold code page 437 bytes
  // instead, so 0xE9 must come out as 0x82.
  int unit;
  // Bits that add up: 0x10 is Shift, 0x08 left Ctrl and 0x02 left Alt, so Alt+Shift+N carries
  // 0x12. A modifier's own press already includes its bit, and its release no longer does.
  int state;
};

// Turns a table row into the structure the decoder takes. The rows use plain int to stay short, so
// the narrower Windows fields need the casts below; the values in the tables fit them.
INPUT_RECORD ToRecord(const Recorded& r) {
  INPUT_RECORD record{};
  // Event is a union, and this type is what says that its KeyEvent member is the one filled in.
  record.EventType = KEY_EVENT;
  KEY_EVENT_RECORD& key = record.Event.KeyEvent;
  key.bKeyDown = r.down;
  key.wRepeatCount = static_cast<WORD>(r.repeat);
  key.wVirtualKeyCode = static_cast<WORD>(r.virtualKey);
  key.wVirtualScanCode = static_cast<WORD>(r.scanCode);
  key.uChar.UnicodeChar = static_cast<WCHAR>(r.unit);
  key.dwControlKeyState = static_cast<DWORD>(r.state);
  return record;
}

// Runs the records of one case through the decoder in order and returns all the keys they gave
// together. The list starts empty for each case, so no keys carry over from one case to the next.
std::vector<KeyPress> Decode(const std::vector<Recorded>& records) {
  std::vector<KeyPress> keys;
  // The decoder appends to keys and may add none, one or several for a record, so the case
  // compares the whole sequence and not record by record.
  for (const Recorded& r : records) DecodeInputRecord(ToRecord(r), keys);
  return keys;
}

struct Case {
  const char* typed;
  std::vector<Recorded> records;
  // What must come out, in order: a character with scan code 0, or character 0 with an extended
  // code. An empty list means that the records must give no key at all.
  std::vector<KeyPress> keys;
};

TEST(ConsoleKeyDecoder, RecordedKeysGiveThePcKeys) {
  // Modifiers give no key themselves but change the code of the key they go with. For Shift+F1 the
  // Shift press gives nothing, F1 with state 0x10 gives 0x54 in place of scan::kF1, and both
  // releases give nothing. Shift+Up stays scan::kUp, while Ctrl+Up becomes 0x8D.
  const Case cases[] = {
      {"a", {{1, 1, 0x41, 0x1E, 0x61, 0}, {0, 1, 0x41, 0x1E, 0x61, 0}}, {{'a', 0}}},
      {"Shift+A",
       {{1, 1, 0x10, 0x2A, 0, 0x10},
        {1, 1, 0x41, 0x1E, 0x41, 0x10},
        {0, 1, 0x41, 0x1E, 0x41, 0x10},
        {0, 1, 0x10, 0x2A, 0, 0}},
       {{'A', 0}}},
      {"Enter", {{1, 1, 0x0D, 0x1C, 0x0D, 0}, {0, 1, 0x0D, 0x1C, 0x0D, 0}}, {{kEnter, 0}}},
      {"Esc", {{1, 1, 0x1B, 0x01, 0, 0}, {0, 1, 0x1B, 0x01, 0, 0}}, {{kEsc, 0}}},
      {"Backspace", {{1, 1, 0x08, 0x0E, 0x08, 0}, {0, 1, 0x08, 0x0E, 0x08, 0}}, {{kBackspace, 0}}},
      {"Tab", {{1, 1, 0x09, 0x0F, 0x09, 0}, {0, 1, 0x09, 0x0F, 0x09, 0}}, {{kTab, 0}}},
      {"Shift+Tab",
       {{1, 1, 0x10, 0x2A, 0, 0x10},
        {1, 1, 0x09, 0x0F, 0x09, 0x10},
        {0, 1, 0x09, 0x0F, 0x09, 0x10},
        {0, 1, 0x10, 0x2A, 0, 0}},
       {{0, 0x0F}}},
      {"F1", {{1, 1, 0x70, 0x3B, 0, 0}, {0, 1, 0x70, 0x3B, 0, 0}}, {{0, scan::kF1}}},
      {"F10", {{1, 1, 0x79, 0x44, 0, 0}, {0, 1, 0x79, 0x44, 0, 0}}, {{0, scan::kF10}}},
      {"F11", {{1, 1, 0x7A, 0x57, 0, 0}, {0, 1, 0x7A, 0x57, 0, 0}}, {{0, scan::kF11}}},
      {"F12", {{1, 1, 0x7B, 0x58, 0, 0}, {0, 1, 0x7B, 0x58, 0, 0}}, {{0, scan::kF12}}},
      {"Shift+F1",
       {{1, 1, 0x10, 0x2A, 0, 0x10},
        {1, 1, 0x70, 0x3B, 0, 0x10},
        {0, 1, 0x70, 0x3B, 0, 0x10},
        {0, 1, 0x10, 0x2A, 0, 0}},
       {{0, 0x54}}},
      {"Ctrl+F1",
       {{1, 1, 0x11, 0x1D, 0, 0x08},
        {1, 1, 0x70, 0x3B, 0, 0x08},
        {0, 1, 0x70, 0x3B, 0, 0x08},
        {0, 1, 0x11, 0x1D, 0, 0}},
       {{0, 0x5E}}},
      {"Alt+F1",
       {{1, 1, 0x12, 0x38, 0, 0x02},
        {1, 1, 0x70, 0x3B, 0, 0x02},
        {0, 1, 0x70, 0x3B, 0, 0x02},
        {0, 1, 0x12, 0x38, 0, 0}},
       {{0, 0x68}}},
      {"Up", {{1, 1, 0x26, 0x48, 0, 0}, {0, 1, 0x26, 0x48, 0, 0}}, {{0, scan::kUp}}},
      {"Shift+Up",
       {{1, 1, 0x10, 0x2A, 0, 0x10},
        {1, 1, 0x26, 0x48, 0, 0x10},
        {0, 1, 0x26, 0x48, 0, 0x10},
        {0, 1, 0x10, 0x2A, 0, 0}},
       {{0, scan::kUp}}},
      {"Ctrl+Up",
       {{1, 1, 0x11, 0x1D, 0, 0x08},
        {1, 1, 0x26, 0x48, 0, 0x08},
        {0, 1, 0x26, 0x48, 0, 0x08},
        {0, 1, 0x11, 0x1D, 0, 0}},
       {{0, 0x8D}}},
      {"Alt+Up",
       {{1, 1, 0x12, 0x38, 0, 0x02},
        {1, 1, 0x26, 0x48, 0, 0x02},
        {0, 1, 0x26, 0x48, 0, 0x02},
        {0, 1, 0x12, 0x38, 0, 0}},
       {{0, 0x98}}},
      {"Ctrl+Left",
       {{1, 1, 0x11, 0x1D, 0, 0x08},
        {1, 1, 0x25, 0x4B, 0, 0x08},
        {0, 1, 0x25, 0x4B, 0, 0x08},
        {0, 1, 0x11, 0x1D, 0, 0}},
       {{0, 0x73}}},
      {"Alt+Right",
       {{1, 1, 0x12, 0x38, 0, 0x02},
        {1, 1, 0x27, 0x4D, 0, 0x02},
        {0, 1, 0x27, 0x4D, 0, 0x02},
        {0, 1, 0x12, 0x38, 0, 0}},
       {{0, 0x9D}}},
      {"Home", {{1, 1, 0x24, 0x47, 0, 0}, {0, 1, 0x24, 0x47, 0, 0}}, {{0, scan::kHome}}},
      {"End", {{1, 1, 0x23, 0x4F, 0, 0}, {0, 1, 0x23, 0x4F, 0, 0}}, {{0, scan::kEnd}}},
      {"PgUp", {{1, 1, 0x21, 0x49, 0, 0}, {0, 1, 0x21, 0x49, 0, 0}}, {{0, scan::kPgUp}}},
      {"PgDn", {{1, 1, 0x22, 0x51, 0, 0}, {0, 1, 0x22, 0x51, 0, 0}}, {{0, scan::kPgDn}}},
      {"Ins", {{1, 1, 0x2D, 0x52, 0, 0}, {0, 1, 0x2D, 0x52, 0, 0}}, {{0, scan::kIns}}},
      {"Del", {{1, 1, 0x2E, 0x53, 0, 0}, {0, 1, 0x2E, 0x53, 0, 0}}, {{0, scan::kDel}}},
      {"Alt+2",
       {{1, 1, 0x12, 0x38, 0, 0x02},
        {1, 1, 0x32, 0x03, 0x32, 0x02},
        {0, 1, 0x32, 0x03, 0x32, 0x02},
        {0, 1, 0x12, 0x38, 0, 0}},
       {{0, 0x79}}},
      {"Alt+0",
       {{1, 1, 0x12, 0x38, 0, 0x02},
        {1, 1, 0x30, 0x0B, 0x30, 0x02},
        {0, 1, 0x30, 0x0B, 0x30, 0x02},
        {0, 1, 0x12, 0x38, 0, 0}},
       {{0, 0x81}}},
      {"Alt+-",
       {{1, 1, 0x12, 0x38, 0, 0x02},
        {1, 1, 0xBD, 0x0C, 0x2D, 0x02},
        {0, 1, 0xBD, 0x0C, 0x2D, 0x02},
        {0, 1, 0x12, 0x38, 0, 0}},
       {{0, 0x82}}},
      {"Alt+=",
       {{1, 1, 0x12, 0x38, 0, 0x02},
        {1, 1, 0xBB, 0x0D, 0x3D, 0x02},
        {0, 1, 0xBB, 0x0D, 0x3D, 0x02},
        {0, 1, 0x12, 0x38, 0, 0}},
       {{0, 0x83}}},
      {"Alt+n",
       {{1, 1, 0x12, 0x38, 0, 0x02},
        {1, 1, 0x4E, 0x31, 0x6E, 0x02},
        {0, 1, 0x4E, 0x31, 0x6E, 0x02},
        {0, 1, 0x12, 0x38, 0, 0}},
       {{0, 0x31}}},
      {"Alt+Shift+N",
       {{1, 1, 0x10, 0x2A, 0, 0x10},
        {1, 1, 0x12, 0x38, 0, 0x12},
        {1, 1, 0x4E, 0x31, 0x4E, 0x12},
        {0, 1, 0x4E, 0x31, 0x4E, 0x12},
        {0, 1, 0x12, 0x38, 0, 0x10},
        {0, 1, 0x10, 0x2A, 0, 0}},
       {{0, 0x31}}},
      {"Ctrl+A",
       {{1, 1, 0x11, 0x1D, 0, 0x08},
        {1, 1, 0x41, 0x1E, 0x01, 0x08},
        {0, 1, 0x41, 0x1E, 0x01, 0x08},
        {0, 1, 0x11, 0x1D, 0, 0}},
       {{0x01, 0}}},
      {"Ctrl+2",
       {{1, 1, 0x10, 0x2A, 0, 0x10},
        {1, 1, 0x11, 0x1D, 0, 0x18},
        {1, 1, 0x32, 0x03, 0, 0x18},
        {0, 1, 0x32, 0x03, 0, 0x18},
        {0, 1, 0x11, 0x1D, 0, 0x10},
        {0, 1, 0x10, 0x2A, 0, 0}},
       {{0, 0x03}}},
      // Characters that no key of the keyboard has come with no key at all.
      {"\u00e9", {{1, 1, 0, 0, 0xE9, 0}, {0, 1, 0, 0, 0xE9, 0}}, {{0x82, 0}}},
      {"\u2554", {{1, 1, 0, 0, 0x2554, 0}, {0, 1, 0, 0, 0x2554, 0}}, {{0xC9, 0}}},
      {"\u20ac (not in code page 437)", {{1, 1, 0, 0, 0x20AC, 0}}, {}},
      // Wine's reading of sequences it does not know ("ESC [ 1 ~" from tmux).
      {"an unknown sequence", {{1, 1, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0}}, {}},
  };
  // EXPECT lets the remaining cases run after a mismatch, and the typed name tells which case
  // failed.
  for (const Case& c : cases) EXPECT_EQ(Decode(c.records), c.keys) << c.typed;
}

// Records that Wine did not give here, in the form Windows gives them.
TEST(ConsoleKeyDecoder, WindowsForms) {
  // Several cases differ in one detail only. State 0x0009, left Ctrl with right Alt, leaves '@' a
  // plain character, while right Alt alone (0x01) makes n an Alt key. VK_HOME with the character
  // '7' is a digit, without one it is Home. Character 0x03 from the C key sets the third member of
  // KeyPress, but from VK_CANCEL it gives nothing.
  const Case cases[] = {
      {"held a: three repeats", {{1, 3, 0x41, 0x1E, 0x61, 0}}, {{'a', 0}, {'a', 0}, {'a', 0}}},
      {"Ctrl-C as a key", {{1, 1, 0x43, 0x2E, 0x03, 0x08}}, {{0, 0, true}}},
      {"Ctrl-Break's own key event", {{1, 1, VK_CANCEL, 0x46, 0x03, 0x0108}}, {}},
      {"AltGr+Q on a German keyboard", {{1, 1, 0x51, 0x10, 0x40, 0x0009}}, {{'@', 0}}},
      // Right Alt without left Ctrl is Alt, as the left one.
      {"right Alt+n on a US keyboard",
       {{1, 1, VK_MENU, 0x38, 0, 0x0101},
        {1, 1, 0x4E, 0x31, 0x6E, 0x01},
        {0, 1, 0x4E, 0x31, 0x6E, 0x01},
        {0, 1, VK_MENU, 0x38, 0, 0x0100}},
       {{0, 0x31}}},
      {"Alt+; (no PC code)", {{1, 1, 0xBA, 0x27, 0x3B, 0x02}}, {}},
      {"keypad 7 with Num Lock", {{1, 1, VK_HOME, 0x47, 0x37, 0x20}}, {{'7', 0}}},
      {"Home of the cursor block", {{1, 1, VK_HOME, 0x47, 0, 0x0120}}, {{0, scan::kHome}}},
      {"Alt+1, 3, 0 on the keypad: the character comes with Alt's release",
       {{1, 1, VK_MENU, 0x38, 0, 0x02},
        {1, 1, VK_NUMPAD1, 0x4F, 0, 0x22},
        {1, 1, VK_NUMPAD3, 0x51, 0, 0x22},
        {1, 1, VK_NUMPAD0, 0x52, 0, 0x22},
        {0, 1, VK_MENU, 0x38, 0xE9, 0x20}},
       {{0x82, 0}}},
      {"Caps Lock, Num Lock, Windows key",
       {{1, 1, VK_CAPITAL, 0x3A, 0, 0},
        {1, 1, VK_NUMLOCK, 0x45, 0, 0},
        {1, 1, VK_LWIN, 0x5B, 0, 0x100}},
       {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.records), c.keys) << c.typed;
}

TEST(ConsoleKeyDecoder, RecordsOtherThanKeysGiveNothing) {
  // Shared by all the types below: keys are only ever added, so one check after the loop covers
  // them all.
  std::vector<KeyPress> keys;
  INPUT_RECORD record{};
  for (const WORD type :
       {WORD{MOUSE_EVENT}, WORD{WINDOW_BUFFER_SIZE_EVENT}, WORD{FOCUS_EVENT}, WORD{MENU_EVENT}}) {
    record.EventType = type;
    DecodeInputRecord(record, keys);
  }
  EXPECT_TRUE(keys.empty());
}

}  // namespace
}  // namespace screen
