/*
 * Runs LineEditor's number and text fields on a headless console whose keys are scripted
 * beforehand. A test pushes its keys, calls ReadInteger or ReadString, which returns at an
 * accepted Enter or at Esc, and then checks the result, the caller's variable and the screen. What
 * stood on the screen during editing comes from the console's event log: a KeyRead event holds the
 * screen and cursor as they were when that key was read, before it took effect. A script therefore
 * has to end with a key that closes the field.
 */
#include "screen/line_editor.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "screen/headless_console.h"
#include "test_helpers.h"

namespace screen {
namespace {

// 29 characters, so a prompt that starts in column 25 puts the field at 25 + 29 = 54.
constexpr std::string_view kIrqPrompt = "Enter the new IRQ address... ";

// A scripted key: a character, or a key without one.
struct Key {
  uint8_t ch = 0;
  uint8_t scan = 0;
  bool ctrlBreak = false;
};
Key Char(uint8_t ch) {
  return {ch, 0, false};
}
Key Ext(uint8_t scan) {
  return {0, scan, false};
}
const Key kBreak{0, 0, true};

class LineEditorTest : public ::testing::Test {
 protected:
  void Push(const std::vector<Key>& keys) {
    for (const Key& key : keys) {
      // Tested first because kBreak has a zero ch as well and would otherwise go in as an extended
      // key with scan code 0.
      if (key.ctrlBreak) {
        console.PushCtrlBreak();
      } else if (key.ch == 0) {
        console.PushExtended(key.scan);
      } else {
        console.PushKeys(std::string(1, static_cast<char>(key.ch)));
      }
    }
  }
  // Counts the beeps logged since the last ClearEvents and checks pitch and length on the way.
  // EXPECT is used because ASSERT cannot stand in a function that returns a value.
  int Beeps() const {
    const auto beeps = testing_support::EventsOf(console, HeadlessConsole::EventKind::Beep);
    for (const auto* beep : beeps) {
      EXPECT_EQ(beep->hz, 700);
      EXPECT_EQ(beep->ms, 100);
    }
    return static_cast<int>(beeps.size());
  }
  const HeadlessConsole::Event& FirstKeyRead() const {
    const auto* event = testing_support::FirstEvent(console, HeadlessConsole::EventKind::KeyRead);
    // The exception fails the test with a message instead of letting a null pointer be
    // dereferenced.
    if (event == nullptr) throw std::logic_error("no key was read");
    return *event;
  }

  // Declared before screen, which is built from it: members are initialised in the order of
  // declaration.
  HeadlessConsole console;
  Screen screen{console};
  ColorSet colors;
};

// value is what the caller's variable holds afterwards. Where accepted is false it equals start,
// since a cancelled read must leave the variable alone.
struct IntegerCase {
  const char* name;
  long start;
  std::vector<Key> keys;
  bool accepted;
  long value;
  int beeps;
};

TEST_F(LineEditorTest, ReadIntegerAcceptsOnlyNumbersInRange) {
  // A refused Enter beeps once and keeps the field open, so those scripts go on with Esc or a
  // correction. The cursor starts behind the number: with 12, Left puts it between the digits and
  // Backspace takes the 1, leaving 2. The field holds two characters, so a 3 typed after 12 is
  // dropped without a beep. In the Ins case the field is just as full, but 1 and 4 get in because
  // they overwrite the old digits.
  const IntegerCase cases[] = {
      {"12 typed over 3", 3, {Char(kBackspace), Char('1'), Char('2'), Char(kEnter)}, true, 12, 0},
      {"typing appends", 1, {Char('4'), Char(kEnter)}, true, 14, 0},
      {"0 refused", 3, {Char(kBackspace), Char('0'), Char(kEnter), Char(kEsc)}, false, 3, 1},
      {"16 refused",
       3,
       {Char(kBackspace), Char('1'), Char('6'), Char(kEnter), Char(kEsc)},
       false,
       3,
       1},
      {"empty refused", 3, {Char(kBackspace), Char(kEnter), Char(kEsc)}, false, 3, 1},
      {"letters refused",
       3,
       {Char(kBackspace), Char('a'), Char('b'), Char(kEnter), Char(kEsc)},
       false,
       3,
       1},
      {"refused then corrected",
       3,
       {Char(kBackspace), Char('0'), Char(kEnter), Char(kBackspace), Char('9'), Char(kEnter)},
       true,
       9,
       1},
      {"Esc at once", 3, {Char(kEsc)}, false, 3, 0},
      {"Ctrl-R brings back the start",
       7,
       {Char(kBackspace), Char('1'), Char('2'), Char(kCtrlR), Char(kEnter)},
       true,
       7,
       0},
      {"Home inserts in front", 2, {Ext(scan::kHome), Char('1'), Char(kEnter)}, true, 12, 0},
      {"Del removes under the cursor",
       12,
       {Ext(scan::kHome), Ext(scan::kDel), Char(kEnter)},
       true,
       2,
       0},
      {"Left then Backspace", 12, {Ext(scan::kLeft), Char(kBackspace), Char(kEnter)}, true, 2, 0},
      {"Right stops at the end",
       1,
       {Ext(scan::kHome), Ext(scan::kRight), Ext(scan::kRight), Char('3'), Char(kEnter)},
       true,
       13,
       0},
      {"End after Home",
       1,
       {Ext(scan::kHome), Ext(scan::kEnd), Char('0'), Char(kEnter)},
       true,
       10,
       0},
      {"Ins switches to overtype",
       12,
       {Ext(scan::kHome), Ext(scan::kIns), Char('1'), Char('4'), Char(kEnter)},
       true,
       14,
       0},
      {"a full field takes no more", 12, {Char('3'), Char(kEnter)}, true, 12, 0},
      {"blanks around the number", 5, {Ext(scan::kHome), Char(' '), Char(kEnter)}, true, 5, 0},
      {"Ctrl-Break is ignored", 3, {Char(kBackspace), kBreak, Char('5'), Char(kEnter)}, true, 5, 0},
  };
  for (const IntegerCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one console, so the beeps of the case before must go first.
    console.ClearEvents();
    Push(c.keys);
    long value = c.start;
    LineEditor editor(screen, colors);
    // 0 and 16 in the table are the nearest numbers outside the range 1 to 15 given here.
    EXPECT_EQ(editor.ReadInteger(kIrqPrompt, 16, 25, "XX", 1, 15, value), c.accepted);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(Beeps(), c.beeps);
    // Keys left over would mean that ReadInteger returned early, for instance at a refused Enter,
    // and they would run into the next case.
    EXPECT_EQ(console.KeysLeft(), 0u);
  }
}

// A field whose first printable key replaces the number shown, as the IRQ
// field of the configuration utility is; any other key first keeps it.
TEST_F(LineEditorTest, FirstPrintableKeyReplacesTheStartingNumber) {
  // The expected numbers tell keeping from replacing: Home and then 1 on a 5 gives 15 if the 5 was
  // kept, but would give 1 if it was replaced. A letter counts as printable, so x wipes the 5 from
  // the field and Enter is refused, yet Esc still leaves the variable at 5.
  const IntegerCase cases[] = {
      {"12 typed over 5", 5, {Char('1'), Char('2'), Char(kEnter)}, true, 12, 0},
      {"one digit over two", 12, {Char('7'), Char(kEnter)}, true, 7, 0},
      {"a letter replaces too, and is refused",
       5,
       {Char('x'), Char(kEnter), Char(kEsc)},
       false,
       5,
       1},
      {"Enter at once keeps it", 5, {Char(kEnter)}, true, 5, 0},
      {"Esc at once keeps it", 5, {Char(kEsc)}, false, 5, 0},
      {"Home first keeps it", 5, {Ext(scan::kHome), Char('1'), Char(kEnter)}, true, 15, 0},
      {"Left first keeps it", 5, {Ext(scan::kLeft), Char('1'), Char(kEnter)}, true, 15, 0},
      {"End first keeps it", 1, {Ext(scan::kEnd), Char('2'), Char(kEnter)}, true, 12, 0},
      {"Right first keeps it", 1, {Ext(scan::kRight), Char('3'), Char(kEnter)}, true, 13, 0},
      {"Backspace first edits it", 12, {Char(kBackspace), Char('4'), Char(kEnter)}, true, 14, 0},
      {"Del first keeps it", 1, {Ext(scan::kDel), Char('0'), Char(kEnter)}, true, 10, 0},
      {"Ins first keeps it, then overtypes",
       12,
       {Ext(scan::kIns), Ext(scan::kHome), Char('1'), Char('4'), Char(kEnter)},
       true,
       14,
       0},
      {"Ctrl-R first keeps it", 1, {Char(kCtrlR), Char('1'), Char(kEnter)}, true, 11, 0},
      {"Ctrl-Break does not count as the first key",
       5,
       {kBreak, Char('9'), Char(kEnter)},
       true,
       9,
       0},
      {"after a refused Enter typing edits",
       5,
       {Char('0'), Char(kEnter), Char('3'), Char(kEnter)},
       true,
       3,
       1},
  };
  for (const IntegerCase& c : cases) {
    SCOPED_TRACE(c.name);
    console.ClearEvents();
    Push(c.keys);
    long value = c.start;
    LineEditor editor(screen, colors);
    EXPECT_EQ(editor.ReadInteger(kIrqPrompt, 16, 25, "XX", 1, 15, value, FirstKey::Replaces),
              c.accepted);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(Beeps(), c.beeps);
    EXPECT_EQ(console.KeysLeft(), 0u);
  }
  // Until a key comes the number stands in the field as it was.
  console.ClearEvents();
  Push({Char('8'), Char(kEnter)});
  long value = 5;
  LineEditor(screen, colors)
      .ReadInteger(kIrqPrompt, 16, 25, "XX", 1, 15, value, FirstKey::Replaces);
  // The snapshot is from the moment the 8 was read, so the 5 is still there.
  EXPECT_EQ(FirstKeyRead().screen.Text(16, 54, 2), "5 ");
  EXPECT_EQ(value, 8);
}

TEST_F(LineEditorTest, RefusedEnterKeepsTheTextInTheField) {
  Push({Char(kBackspace), Char('0'), Char(kEnter), Char(kEsc)});
  long value = 3;
  LineEditor(screen, colors).ReadInteger(kIrqPrompt, 16, 25, "XX", 1, 15, value);
  const auto& events = console.Events();
  ASSERT_GE(events.size(), 2u);
  // Esc is the last key, so its KeyRead is the last event, and the screen in it is the one the
  // refused Enter left behind.
  const auto& afterBeep = events.back();
  EXPECT_EQ(events[events.size() - 2].kind, HeadlessConsole::EventKind::Beep);
  EXPECT_EQ(afterBeep.kind, HeadlessConsole::EventKind::KeyRead);
  EXPECT_EQ(afterBeep.screen.Text(16, 54, 2), "0 ");
}

TEST_F(LineEditorTest, IntegerPromptAndFieldStandAtTheirColumns) {
  struct Display {
    bool monochrome;
    uint8_t prompt, field;
  };
  // The same ColorSet serves both rounds; the display the console reports decides which of its
  // attributes are used.
  for (const Display d : {Display{false, 0xE1, 0x0A}, Display{true, 0x0F, 0x07}}) {
    SCOPED_TRACE(d.monochrome ? "monochrome" : "colour");
    console.SetMonochrome(d.monochrome);
    console.ClearEvents();
    Push({Char(kEsc)});
    // Hidden beforehand, so that the Normal shape in the snapshot must come from the editor.
    screen.HiddenCursor();
    long value = 3;
    LineEditor(screen, colors).ReadInteger(kIrqPrompt, 16, 25, "XX", 1, 15, value);

    const auto& shown = FirstKeyRead();
    EXPECT_EQ(shown.screen.Text(16, 25, 29), kIrqPrompt);
    for (int col = 25; col < 54; ++col) EXPECT_EQ(shown.screen.At(col, 16).attr, d.prompt) << col;
    EXPECT_EQ(shown.screen.Text(16, 54, 2), "3 ");
    EXPECT_EQ(shown.screen.At(54, 16).attr, d.field);
    EXPECT_EQ(shown.screen.At(55, 16).attr, d.field);
    EXPECT_EQ(shown.screen.At(56, 16).attr, 0x07) << "the field is two cells wide";
    // The cursor waits one cell behind the 3 in column 54, where the next digit would go.
    EXPECT_EQ(shown.cursor.col, 55);
    EXPECT_EQ(shown.cursor.row, 16);
    EXPECT_EQ(shown.cursor.shape, CursorShape::Normal);
  }
}

TEST_F(LineEditorTest, ReadIntegerPutsTheCursorBack) {
  // The area starts at column 2, row 2, to keep two ways of counting apart: GotoXY counts inside
  // the area, while the 16 and 25 given to ReadInteger count from the corner of the screen. The
  // field is therefore still found at column 54 of row 16.
  screen.SetArea({2, 2, 79, 24});
  screen.GotoXY(10, 5);
  screen.HiddenCursor();
  Push({Char(kBackspace), Char('7'), Char(kEnter)});
  long value = 3;
  EXPECT_TRUE(LineEditor(screen, colors).ReadInteger(kIrqPrompt, 16, 25, "XX", 1, 15, value));
  EXPECT_EQ(screen.WhereX(), 10);
  EXPECT_EQ(screen.WhereY(), 5);
  EXPECT_EQ(screen.GetCursorShape(), CursorShape::Hidden);
  EXPECT_EQ(screen.Area(), (Rect{2, 2, 79, 24}));
  EXPECT_EQ(screen.Video().Text(16, 54, 2), "7 ") << "the accepted text stays in the field";
}

class StringEditorTest : public LineEditorTest {
 protected:
  // The installer's entry field: no prompt, row 13, column 28, 50 characters
  // through 25 columns, in 0x0A.
  bool Read(std::string& text) {
    return LineEditor(screen, colors).ReadString("", 13, 28, 50, 25, text);
  }
};

TEST_F(StringEditorTest, StartsWithTheTextAndAppends) {
  Push({Char('\\'), Char('X'), Char(kEnter)});
  std::string dir = "C:\\PBOOK";
  EXPECT_TRUE(Read(dir));
  EXPECT_EQ(dir, "C:\\PBOOK\\X");

  const auto& shown = FirstKeyRead();
  // Eight characters and 17 blanks fill the 25 columns from 28 to 52. The cursor stands at 28 + 8
  // = 36, and column 53 keeps the attribute the screen had.
  EXPECT_EQ(shown.screen.Text(13, 28, 25), "C:\\PBOOK" + std::string(17, ' '));
  for (int col = 28; col < 53; ++col) EXPECT_EQ(shown.screen.At(col, 13).attr, 0x0A) << col;
  EXPECT_EQ(shown.screen.At(53, 13).attr, 0x07);
  EXPECT_EQ(shown.cursor.col, 36);
  EXPECT_EQ(shown.cursor.row, 13);
  EXPECT_EQ(shown.cursor.shape, CursorShape::Normal);
}

TEST_F(StringEditorTest, EscLeavesTheTextUnchanged) {
  Push({Char(kBackspace), Char(kBackspace), Char('Q'), Char(kEsc)});
  std::string dir = "C:\\PBOOK";
  EXPECT_FALSE(Read(dir));
  EXPECT_EQ(dir, "C:\\PBOOK");
  // The field itself shows the old text again, not just the variable.
  EXPECT_EQ(screen.Video().Text(13, 28, 8), "C:\\PBOOK");
}

TEST_F(StringEditorTest, TakesAnyCharacterAsTyped) {
  // Codes above 0x7F must come back as the same bytes, and the small d must not be turned into a
  // capital.
  Push({Char(kBackspace), Char('d'), Char(0x81), Char(0xFF), Char(kEnter)});
  std::string dir = "X";
  EXPECT_TRUE(Read(dir));
  EXPECT_EQ(dir, "d\x81\xFF");
}

TEST_F(StringEditorTest, ScrollsALongTextThroughTheField) {
  std::string typed;
  // The letters repeat after 26 while the field shows 25, so a view that is off by one column
  // cannot look right by chance.
  for (int i = 0; i < 50; ++i) typed.push_back(static_cast<char>('A' + i % 26));
  std::vector<Key> keys;
  for (char ch : typed) keys.push_back(Char(static_cast<uint8_t>(ch)));
  keys.push_back(Char('!'));  // beyond the maximum: ignored
  keys.push_back(Ext(scan::kHome));
  keys.push_back(Ext(scan::kEnd));
  keys.push_back(Char(kEnter));
  Push(keys);

  std::string text;
  EXPECT_TRUE(Read(text));
  EXPECT_EQ(text, typed);

  // The screens shown when '!', End (after Home) and Enter were read.
  const auto reads = testing_support::EventsOf(console, HeadlessConsole::EventKind::KeyRead);
  // 50 characters, '!', Home, End and Enter make 54 reads. reads[i] shows the outcome of the i
  // keys before it: reads[50] has the full text, reads[52] the effect of Home and reads[53] that
  // of End.
  ASSERT_EQ(reads.size(), 54u);
  const auto& full = *reads[50];
  EXPECT_EQ(full.screen.Text(13, 28, 25), typed.substr(25));
  EXPECT_EQ(full.screen.At(27, 13).ch, ' ') << "nothing before the field";
  EXPECT_EQ(full.screen.At(53, 13).attr, 0x07) << "nothing after the field";
  // The place behind the last character would be column 53, outside the field, so the cursor stays
  // in the last field column.
  EXPECT_EQ(full.cursor.col, 52);
  const auto& home = *reads[52];
  EXPECT_EQ(home.screen.Text(13, 28, 25), typed.substr(0, 25));
  EXPECT_EQ(home.cursor.col, 28);
  const auto& end = *reads[53];
  EXPECT_EQ(end.screen.Text(13, 28, 25), typed.substr(25));
}

TEST_F(StringEditorTest, PutsTheCursorShapeAndPlaceBack) {
  screen.SetArea({6, 10, 74, 15});
  screen.GotoXY(3, 2);
  screen.HiddenCursor();
  Push({Char(kEnter)});
  std::string dir = "C:\\PBOOK";
  EXPECT_TRUE(Read(dir));
  EXPECT_EQ(screen.WhereX(), 3);
  EXPECT_EQ(screen.WhereY(), 2);
  EXPECT_EQ(screen.GetCursorShape(), CursorShape::Hidden);
  // Area column 3 is screen column 6 + 3 - 1 = 8, and area row 2 is screen row 10 + 2 - 1 = 11.
  EXPECT_EQ(screen.Cursor().col, 8);
  EXPECT_EQ(screen.Cursor().row, 11);
}

}  // namespace
}  // namespace screen
