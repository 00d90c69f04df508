// The pop-up and paste hot-key dialogs: the scrolled menu, the confirmation,
// improper selections, and the codes that reach ZOV.EXE.
#include "config/hot_key_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/hot_key_choices.h"
#include "config_run.h"
#include "screen/key_press.h"

namespace config_test {
namespace {

// Tests the pop-up and paste hot-key dialogs by feeding a scripted run its keys and then examining
// what the run recorded. Each run starts from a ZOV.EXE written by PlaceExe, plays its keys
// through Run, and is judged by the screens kept at key reads and message pauses, or by the bytes
// of the file. Several tests repeat the same steps for both dialogs from one table of cases, while
// the others spell out single choices with their texts or codes.
constexpr uint8_t kText = 0xE9;

// What differs between the two dialogs. The offset counts from the start of the settings block, so
// kBlockOffset has to be added to reach the byte in ZOV.EXE.
struct DialogCase {
  const char* name;
  char key;  // at the main menu
  std::string_view heading;
  const config::HotKeyTable& choices;
  size_t fieldOffset;
};

const std::vector<DialogCase> kDialogs = {
    {"pop-up", 'P', " The pop-up hot-key combinations possible for Dovrin Phone are:",
     config::PopupKeyChoices, common::SettingsBlock::kPopupHotKeyOffset},
    {"paste", 'A', " The address paste hot-key combinations possible for Dovrin Phone are:",
     config::PasteKeyChoices, common::SettingsBlock::kPasteHotKeyOffset},
};

TEST(HotKeyMenu, MenuScreenEndsScrolledByFiveRows) {
  for (const DialogCase& dialog : kDialogs) {
    SCOPED_TRACE(dialog.name);
    ConfigRun run;
    run.PlaceExe();
    // Three keys give three reads: the main menu, the dialog, and the main menu again after the
    // first Esc. The dialog's screen is therefore reads[1].
    EXPECT_EQ(run.Run(std::string{dialog.key, '\x1b', '\x1b'}), 0);
    const auto reads = run.KeyReads();
    ASSERT_EQ(reads.size(), 3u);
    const Event& menu = *reads[1];
    const screen::VideoMemory& video = menu.screen;

    // The banner's first three lines have scrolled out; its description stays.
    EXPECT_TRUE(WindowRowIs(
        video, 2, 4, "This utility allows the user to change the default modem setup as well as"));
    EXPECT_TRUE(InWindow(video, 4, 2, "This utility", 0xE5));
    // This line stands on row 10 of an unscrolled screen, so row 5 proves the scroll of five.
    EXPECT_TRUE(
        WindowRowIs(video, 5, 10, "is located. Changes are written directly to the ZOV.EXE file."));
    // WindowRowIs takes the row before the column, InWindow the column before the row, so the same
    // place is 7, 2 here and 2, 7 in the next check.
    EXPECT_TRUE(WindowRowIs(video, 7, 2, dialog.heading));
    EXPECT_TRUE(InWindow(video, 2, 7, dialog.heading, kText));
    for (size_t i = 0; i < dialog.choices.size(); ++i) {
      // Twelve choices fill rows 9 to 20, which leaves row 21 blank above the prompt on row 22.
      const int row = 9 + static_cast<int>(i);
      EXPECT_TRUE(WindowRowIs(video, row, 27, dialog.choices[i].menuLine)) << "row " << row;
    }
    EXPECT_TRUE(WindowRowIs(video, 22, 27, "Make a selection... "));
    for (int row : {1, 6, 8, 21, 23}) EXPECT_TRUE(BlankWindowRow(video, row)) << "row " << row;
    EXPECT_TRUE(InWindow(video, 1, 23, std::string(78, ' '), kText));
    EXPECT_EQ(menu.cursor.row, 24);
    EXPECT_EQ(menu.cursor.col, 2);
    EXPECT_EQ(menu.cursor.shape, screen::CursorShape::Hidden);
  }
}

// F is the sixth choice and so stands on row 9 + 5 = 14. The menu line and the confirmation are
// separate strings in the table, and the blank after "SHIFT-" belongs to the first one alone.
TEST(HotKeyMenu, PasteRowFShowsItsExtraBlankInTheMenuOnly) {
  ConfigRun run;
  run.PlaceExe();
  EXPECT_EQ(run.Run("AF\x1b"), 0);
  EXPECT_TRUE(InWindow(run.KeyReads().at(1)->screen, 27, 14, "F)  ALT-LEFT SHIFT- PAGE UP"));
  EXPECT_TRUE(WindowRowIs(run.MessagePauses().at(0)->screen, 14, 29, "ALT-LEFT SHIFT-PAGE UP"));
}

TEST(HotKeyMenu, ConfirmationScreenShowsTheChoiceForThreeSeconds) {
  struct Case {
    std::string keys;
    std::string_view heading;
    int headingCol;
    std::string_view text;
    int textCol;
  };
  // The texts are centred in a window 78 columns wide, at column 40 minus half their length,
  // rounded down. CTRL-ALT-P has 10 characters and starts at 40 - 5 = 35; ALT-RIGHT SHIFT-* has 17
  // and starts at 40 - 8 = 32.
  const std::vector<Case> cases = {
      {"PG", "Your hot-key combination for the pop-up configuration window is:", 8, "CTRL-ALT-P",
       35},
      {"pd", "Your hot-key combination for the pop-up configuration window is:", 8,
       "ALT-RIGHT SHIFT-*", 32},
      {"Ai", "Your hot-key combination for address pasting is:", 16, "CTRL-RIGHT SHIFT-DOWN ARROW",
       27},
      {"aF", "Your hot-key combination for address pasting is:", 16, "ALT-LEFT SHIFT-PAGE UP", 29},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("keys " + c.keys);
    ConfigRun run;
    run.PlaceExe();
    EXPECT_EQ(run.Run(c.keys + "\x1b"), 0);
    const auto pauses = run.MessagePauses();
    // The closing Esc leaves without saving, so the confirmation is the only pause.
    ASSERT_EQ(pauses.size(), 1u);
    const screen::VideoMemory& video = pauses[0]->screen;
    EXPECT_TRUE(InWindow(video, 34, 2, "Dovrin Phone", 0xE4));
    EXPECT_TRUE(WindowRowIs(video, 12, c.headingCol, c.heading));
    EXPECT_TRUE(InWindow(video, c.headingCol, 12, c.heading, 0xE5));
    EXPECT_TRUE(WindowRowIs(video, 14, c.textCol, c.text));
    EXPECT_TRUE(InWindow(video, c.textCol, 14, c.text, 0xE4));
    EXPECT_TRUE(WindowRowIs(video, 16, 30, "One moment please..."));
    EXPECT_TRUE(InWindow(video, 30, 16, "One moment please...", 0xE5));
    for (int row : {11, 13, 15, 17, 18, 19, 20, 21, 22, 23})
      EXPECT_TRUE(BlankWindowRow(video, row)) << "row " << row;
    // Back at the main menu after the pause.
    const Event* next = run.Next(pauses[0], EventKind::KeyRead);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(InWindow(next->screen, 8, 12, "Make a selection..."));
  }
}

// Every letter of both tables, in both cases, stores its code in its field and
// nowhere else.
TEST(HotKeyMenu, EveryChoiceIsStoredInItsField) {
  for (const DialogCase& dialog : kDialogs) {
    for (const config::HotKeyChoice& choice : dialog.choices) {
      for (const bool lower : {false, true}) {
        const char letter = lower ? static_cast<char>(choice.letter - 'A' + 'a') : choice.letter;
        const char dialogKey = lower ? static_cast<char>(dialog.key - 'A' + 'a') : dialog.key;
        SCOPED_TRACE(std::string(dialog.name) + " dialog, key " + dialogKey + " then " + letter);
        ConfigRun run;
        const Bytes original = run.PlaceExe();
        EXPECT_EQ(run.Run(std::string{dialogKey, letter, 'S'}), 0);

        Bytes expected = original;
        // The code is stored low byte first: 0x0C2C becomes 2C 0C.
        expected[kBlockOffset + dialog.fieldOffset] = static_cast<uint8_t>(choice.code & 0xFF);
        expected[kBlockOffset + dialog.fieldOffset + 1] = static_cast<uint8_t>(choice.code >> 8);
        EXPECT_EQ(run.ExeBytes(), expected);
      }
    }
  }
}

TEST(HotKeyMenu, ImproperSelectionIsShownAndTheMenuComesAgain) {
  struct Case {
    const char* name;
    std::string keys;
    int scan;  // pushed as a key without a character when not 0
  };
  // "@" is the character just below A, and M lies past the last choice.
  const std::vector<Case> cases = {
      {"M", "M", 0}, {"1", "1", 0}, {"Enter", "\r", 0},
      {"m", "m", 0}, {"@", "@", 0}, {"F1, whose scan code is ';'", "", screen::scan::kF1},
  };
  for (const DialogCase& dialog : kDialogs) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(dialog.name) + " dialog, key " + c.name);
      ConfigRun run;
      const Bytes original = run.PlaceExe();
      run.console.PushKeys(std::string{dialog.key} + c.keys);
      if (c.scan != 0) run.console.PushExtended(static_cast<uint8_t>(c.scan));
      EXPECT_EQ(run.Run("\x1bS"), 0);

      const auto pauses = run.MessagePauses();
      // F1 counts as two keys, itself and then its scan code read as ';'. Both are refused, so its
      // run has one pause more than the others.
      ASSERT_GE(pauses.size(), 2u);  // the message, then the save
      for (size_t i = 0; i + 1 < pauses.size(); ++i) {
        const screen::VideoMemory& video = pauses[i]->screen;
        EXPECT_TRUE(WindowRowIs(video, 23, 30, "Improper selection!!!"));
        EXPECT_TRUE(InWindow(video, 30, 23, "Improper selection!!!", 0xE4));
        EXPECT_TRUE(WindowRowIs(video, 22, 27, "Make a selection... "));
        const Event* again = run.Next(pauses[i], EventKind::KeyRead);
        ASSERT_NE(again, nullptr);
        EXPECT_TRUE(WindowRowIs(again->screen, 7, 2, dialog.heading));
        EXPECT_TRUE(BlankWindowRow(again->screen, 23));
      }
      EXPECT_TRUE(
          InWindow(pauses.back()->screen, 21, 22, "Configuration data stored successfully!"));
      EXPECT_EQ(run.ExeBytes(), original);
    }
  }
}

TEST(HotKeyMenu, FunctionKeyIsImproperAndItsScanCodeThenChooses) {
  ConfigRun run;
  const Bytes original = run.PlaceExe();
  run.console.PushKeys("A");
  run.console.PushExtended(screen::scan::kF8);  // 0x42, the code of B
  // Run's keys follow those already pushed, so S is read last. F8 itself is refused, then 0x42 is
  // taken as the letter B, which confirms CTRL-ALT-Z; with the save that makes three pauses.
  EXPECT_EQ(run.Run("S"), 0);

  const auto pauses = run.MessagePauses();
  ASSERT_EQ(pauses.size(), 3u);
  EXPECT_TRUE(InWindow(pauses[0]->screen, 30, 23, "Improper selection!!!"));
  EXPECT_TRUE(InWindow(pauses[1]->screen, 35, 14, "CTRL-ALT-Z"));
  common::SettingsBlock expected = LoadedBlock();
  expected.SetPasteHotKey(0x0C2C);
  EXPECT_EQ(run.ExeBytes(), WithBlock(original, expected, kBlockOffset));
}

TEST(HotKeyMenu, EscReturnsToTheMainMenuWithoutAChange) {
  for (const DialogCase& dialog : kDialogs) {
    SCOPED_TRACE(dialog.name);
    ConfigRun run;
    const Bytes original = run.PlaceExe();
    EXPECT_EQ(run.Run(std::string{dialog.key, '\x1b', 'S'}), 0);
    const auto reads = run.KeyReads();
    ASSERT_EQ(reads.size(), 3u);
    EXPECT_TRUE(InWindow(reads[2]->screen, 8, 12, "Make a selection..."));
    EXPECT_EQ(run.MessagePauses().size(), 1u) << "no confirmation, only the save's message";
    EXPECT_EQ(run.ExeBytes(), original);
    // Equal bytes could also mean that nothing was saved. This shows that S writes the file even
    // when no setting has changed.
    EXPECT_TRUE(run.ExeWritten());
  }
}

}  // namespace
}  // namespace config_test
