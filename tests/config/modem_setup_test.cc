// The modem dialog: its five screens, the keys each accepts and ignores, the
// IRQ entry, and the fields that reach ZOV.EXE.
#include "config/modem_setup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config_run.h"

namespace config_test {
namespace {

// Scripted key strings drive the configuration program through a ConfigRun, which records key
// reads, beeps and pauses as events with the screen and cursor of that moment. A test places the
// executable, runs the keys, then checks the recorded events or compares the file with its
// original bytes in which just the settings block is replaced. PlaceExe has to come before Run
// because it supplies that file, and the events are there to read once Run has returned. A byte
// changed outside the block fails a comparison as surely as a wrong setting.
constexpr uint8_t kText = 0xE9;

TEST(ModemSetup, ScreensShowTheirTextsWhereTheyBelong) {
  ConfigRun run;
  run.PlaceExe();
  // C opens the dialog, Y says there is a modem, 2 picks the port, Y asks to change the IRQ, Esc
  // leaves the entry, T picks tone and the last Esc leaves the main menu without saving. Seven
  // keys give seven reads, and reads[n] holds the screen on which key n, counted from 0, was
  // awaited.
  EXPECT_EQ(run.Run("CY2Y\x1bT\x1b"), 0);
  const auto reads = run.KeyReads();
  ASSERT_EQ(reads.size(), 7u);

  const screen::VideoMemory& modem = reads[1]->screen;
  EXPECT_TRUE(InWindow(modem, 34, 2, "Dovrin Phone", 0xE4));
  // WindowRowIs takes the row before the column and InWindow the column before the row, so 15, 21
  // here and 21, 15 below are the same place.
  EXPECT_TRUE(WindowRowIs(modem, 15, 21, "Do you have a modem? (Y/N)... "));
  EXPECT_TRUE(InWindow(modem, 21, 15, "Do you have a modem? (Y/N)... ", kText));
  for (int row : {11, 12, 13, 14, 16, 17, 18, 19, 20, 21, 22, 23})
    EXPECT_TRUE(BlankWindowRow(modem, row)) << "row " << row;
  EXPECT_EQ(reads[1]->cursor.shape, screen::CursorShape::Hidden);

  // The last line end scrolls the serial-port screen up by one row.
  const screen::VideoMemory& port = reads[2]->screen;
  EXPECT_TRUE(WindowRowIs(port, 1, 34, "Dovrin Phone"));
  EXPECT_TRUE(WindowRowIs(port, 2, 38, "V4.4"));
  EXPECT_TRUE(WindowRowIs(port, 4, 30, "Configuration Utility"));
  EXPECT_TRUE(
      WindowRowIs(port, 9, 10, "is located. Changes are written directly to the ZOV.EXE file."));
  EXPECT_TRUE(WindowRowIs(port, 14, 21, "What serial port does your modem use?..."));
  for (int n = 1; n <= 4; ++n) {
    const std::string choice = std::to_string(n) + ") Serial port " + std::to_string(n);
    // The choices stand two rows apart: n = 1 gives row 16 and n = 4 gives row 22, with blank rows
    // between them.
    EXPECT_TRUE(WindowRowIs(port, 14 + 2 * n, 34, choice));
    EXPECT_TRUE(InWindow(port, 34, 14 + 2 * n, choice, kText));
  }
  for (int row : {3, 5, 10, 11, 12, 13, 15, 17, 19, 21, 23})
    EXPECT_TRUE(BlankWindowRow(port, row)) << "row " << row;
  EXPECT_TRUE(InWindow(port, 1, 23, std::string(78, ' '), kText));

  const screen::VideoMemory& irq = reads[3]->screen;
  EXPECT_TRUE(InWindow(irq, 34, 2, "Dovrin Phone"));
  EXPECT_TRUE(WindowRowIs(irq, 15, 25, "The default IRQ for Com 2 is IRQ 3."));
  EXPECT_TRUE(BlankWindowRow(irq, 16));
  EXPECT_TRUE(WindowRowIs(irq, 17, 27, "Do you wish to change it? (Y/N)... "));

  // The entry takes screen positions: prompt at row 16, column 25, the field
  // of two cells right behind it, the normal cursor in the field.
  const Event& entry = *reads[4];
  EXPECT_TRUE(InWindow(entry.screen, 34, 2, "Dovrin Phone"));
  EXPECT_TRUE(OnScreen(entry.screen, 25, 16, "Enter the new IRQ address... ", 0xE1));
  // The prompt has 29 characters, so from column 25 it ends at 53 and the field takes 54 and 55.
  EXPECT_EQ(entry.screen.At(54, 16).attr, 0x0A);
  EXPECT_EQ(entry.screen.At(55, 16).attr, 0x0A);
  // Either cell may hold the 5, and either may hold the cursor, so the alignment inside the field
  // is left open.
  EXPECT_NE(entry.screen.Text(16, 54, 2).find('5'), std::string::npos) << "the loaded IRQ";
  EXPECT_EQ(entry.cursor.shape, screen::CursorShape::Normal);
  EXPECT_EQ(entry.cursor.row, 16);
  EXPECT_GE(entry.cursor.col, 54);
  EXPECT_LE(entry.cursor.col, 55);

  const Event& dialing = *reads[5];
  EXPECT_TRUE(WindowRowIs(dialing.screen, 15, 21, "Tone dialing or Pulse dialing?... "));
  EXPECT_TRUE(BlankWindowRow(dialing.screen, 16));
  EXPECT_TRUE(WindowRowIs(dialing.screen, 17, 34, "T) one"));
  EXPECT_TRUE(BlankWindowRow(dialing.screen, 18));
  EXPECT_TRUE(WindowRowIs(dialing.screen, 19, 34, "P) ulse"));
  EXPECT_TRUE(InWindow(dialing.screen, 34, 19, "P) ulse", kText));
  EXPECT_EQ(dialing.cursor.shape, screen::CursorShape::Hidden);
}

TEST(ModemSetup, DefaultIrqShownForEachPort) {
  const std::vector<std::pair<char, std::string>> ports = {
      {'1', "The default IRQ for Com 1 is IRQ 4."},
      {'2', "The default IRQ for Com 2 is IRQ 3."},
      {'3', "The default IRQ for Com 3 is IRQ 4."},
      {'4', "The default IRQ for Com 4 is IRQ 3."},
  };
  for (const auto& [key, line] : ports) {
    SCOPED_TRACE(std::string("port ") + key);
    ConfigRun run;
    run.PlaceExe();
    // N declines the change, so the IRQ question is the screen behind the read at index 3.
    EXPECT_EQ(run.Run(std::string("CY") + key + "NT\x1b"), 0);
    EXPECT_TRUE(WindowRowIs(run.KeyReads().at(3)->screen, 15, 25, line));
  }
}

// Each path through the dialog, then S: the file holds the loaded block with
// exactly the fields the path sets. The loaded block has a modem on port 3,
// IRQ 5, tone dialing.
TEST(ModemSetup, PathsStoreTheirFields) {
  struct Case {
    const char* name;
    std::string keys;  // after C at the main menu
    uint8_t present, port, irq;
    const char* prefix;
  };
  // Two backspaces empty the two-cell field: "y4y\b\b12\rT" answers yes, picks port 4, clears the
  // 5, enters 12 and picks tone. Without them the first digit typed replaces the loaded value, so
  // "12" gives 12 and not 512 or 51.
  const std::vector<Case> cases = {
      {"no modem keeps port, IRQ and dialing", "N", 0, 3, 5, "ATDT"},
      {"lower-case n", "n", 0, 3, 5, "ATDT"},
      {"port 1, IRQ kept although 4 is shown", "Y1NP", 1, 1, 5, "ATDP"},
      {"port 4, IRQ 12 entered, tone", "y4y\b\b12\rT", 1, 4, 12, "ATDT"},
      {"IRQ 7 over the old value, pulse", "Y2Y\b\b7\rp", 1, 2, 7, "ATDP"},
      {"IRQ entry abandoned with Esc", "Y3Y\b\b9\x1bt", 1, 3, 5, "ATDT"},
      {"IRQ 1, the lower limit", "Y2Y\b\b1\rT", 1, 2, 1, "ATDT"},
      {"IRQ 15, the upper limit", "Y1Y\b\b15\rP", 1, 1, 15, "ATDP"},
      {"IRQ 12 typed over the 5", "Y2Y12\rT", 1, 2, 12, "ATDT"},
      {"IRQ 7 typed over the 5", "Y4Y7\rp", 1, 4, 7, "ATDP"},
      // As the installer and --set take them: a leading zero, and the field's blanks.
      {"IRQ 09 with its leading zero", "Y2Y09\rT", 1, 2, 9, "ATDT"},
      {"IRQ 8 behind a blank", "Y2Y 8\rT", 1, 2, 8, "ATDT"},
      // Esc is "\033" here, so that no digit or letter after it joins the escape.
      {"ignored keys at every screen",
       "\033x\r5Y"
       "\0330952"
       "q\rn"
       "M\033a1t",
       1, 2, 5, "ATDT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConfigRun run;
    const Bytes original = run.PlaceExe();
    EXPECT_EQ(run.Run("C" + c.keys + "S"), 0);
    // No key may be left over: a screen that took one key too few would otherwise go unnoticed.
    EXPECT_EQ(run.console.KeysLeft(), 0u);

    common::SettingsBlock expected = LoadedBlock();
    expected.SetModemPresent(c.present);
    expected.SetComPort(c.port);
    expected.SetComIrq(c.irq);
    expected.SetDialPrefix(c.prefix);
    EXPECT_EQ(run.ExeBytes(), WithBlock(original, expected, kBlockOffset));
    EXPECT_TRUE(InWindow(run.MessagePauses().back()->screen, 21, 22,
                         "Configuration data stored successfully!"));
  }
}

TEST(ModemSetup, RefusedIrqBeepsAndKeepsTheUserInTheField) {
  const std::vector<std::string> refused = {"0", "00", "16", "", "ab", "-1", "+5", "5x"};
  for (const std::string& text : refused) {
    SCOPED_TRACE("IRQ \"" + text + "\"");
    ConfigRun run;
    const Bytes original = run.PlaceExe();
    // After the refused Enter, Esc gives up the entry and leaves IRQ 5, T picks tone and S saves.
    EXPECT_EQ(run.Run("CY3Y\b\b" + text + "\r\x1bTS"), 0);

    const auto beeps = run.EventsOf(EventKind::Beep);
    ASSERT_EQ(beeps.size(), 1u);
    EXPECT_EQ(beeps[0]->hz, 700);
    EXPECT_EQ(beeps[0]->ms, 100);
    // The file alone cannot show that the field stayed open, because the dialing screen ignores
    // Esc and the same keys would still end in the same block. The screen at the next key read
    // shows it.
    const Event* next = run.Next(beeps[0], EventKind::KeyRead);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(OnScreen(next->screen, 25, 16, "Enter the new IRQ address... "));
    EXPECT_EQ(next->cursor.row, 16);

    common::SettingsBlock expected = LoadedBlock();
    expected.SetComPort(3);
    EXPECT_EQ(run.ExeBytes(), WithBlock(original, expected, kBlockOffset));
  }
}

TEST(ModemSetup, IrqEntryOnAMonochromeDisplay) {
  ConfigRun run(/*monochrome=*/true);
  run.PlaceExe();
  EXPECT_EQ(run.Run("CY2Y\x1bT\x1b"), 0);
  const screen::VideoMemory& entry = run.KeyReads().at(4)->screen;
  EXPECT_TRUE(OnScreen(entry, 25, 16, "Enter the new IRQ address... ", 0x0F));
  EXPECT_EQ(entry.At(54, 16).attr, 0x07);
  EXPECT_EQ(entry.At(55, 16).attr, 0x07);
}

TEST(ModemSetup, CtrlBreakInTheIrqEntryIsAnOrdinaryKey) {
  ConfigRun run;
  const Bytes original = run.PlaceExe();
  // The queue order matters: Ctrl-Break arrives while the IRQ field is open, and the keys given to
  // Run follow it. Exit code 0 and IRQ 9 in the file show that the entry went on.
  run.console.PushKeys("CY2Y");
  run.console.PushCtrlBreak();
  EXPECT_EQ(run.Run("\b\b9\rTS"), 0);
  common::SettingsBlock expected = LoadedBlock();
  expected.SetComPort(2);
  expected.SetComIrq(9);
  EXPECT_EQ(run.ExeBytes(), WithBlock(original, expected, kBlockOffset));
}

}  // namespace
}  // namespace config_test
