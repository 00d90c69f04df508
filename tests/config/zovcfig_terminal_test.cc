// ZOVCFIG.EXE itself on a real terminal: tmux at 80 x 25 runs the program in a
// folder mounted as C: that holds a ZOV.EXE; keys go in through send-keys and
// the screen comes back through capture-pane.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "common/settings_block.h"
#include "config_run.h"
#include "tmux_session.h"

namespace config_test {
namespace {

// ZOVCFIG on the faster clock, with C: on dir.
std::string Zovcfig(const testing_support::TempDir& dir) {
  return "env " + testing_support::FastClock() + "LANG=C.UTF-8 DOS_DRIVE_C=" + dir.path().string() +
         " " + ZOVCFIG_PROGRAM;
}

TEST(ZovcfigTerminal, ChangesThePopupHotKeyInZovExe) {
  if (!testing_support::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";

  testing_support::TempDir dir;
  const common::SettingsBlock block;
  const Bytes original = MakeExeBytes(kExeSize, kBlockOffset, block);
  testing_support::WriteFile(dir / "ZOV.EXE", original);
  const fs::path exitFile = dir / "exit-code";

  testing_support::TmuxSession tmux;
  ASSERT_TRUE(tmux.Start(dir.path(), Zovcfig(dir) + "; echo $? > " + exitFile.string()));

  ASSERT_TRUE(tmux.WaitFor("<S> to save configuration changes")) << tmux.Screen();
  tmux.SendKeys("P");
  ASSERT_TRUE(tmux.WaitFor("H)  ALT-LEFT SHIFT-P")) << tmux.Screen();
  tmux.SendKeys("H");
  ASSERT_TRUE(tmux.WaitFor("One moment please...")) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("ALT-LEFT SHIFT-P"), std::string::npos);
  ASSERT_TRUE(tmux.WaitFor("<S> to save configuration changes", "One moment please..."))
      << tmux.Screen();
  tmux.SendKeys("S");
  ASSERT_TRUE(tmux.WaitFor("Configuration data stored successfully!")) << tmux.Screen();
  ASSERT_TRUE(testing_support::WaitForFile(exitFile, std::chrono::seconds(15))) << tmux.Screen();

  EXPECT_EQ(testing_support::ReadFile(exitFile), Bytes({'0', '\n'}));
  common::SettingsBlock changed = block;
  changed.SetPopupHotKey(0x0A19);
  EXPECT_EQ(testing_support::ReadFile(dir / "ZOV.EXE"), WithBlock(original, changed, kBlockOffset));
}

// Without an alternate screen what the program shows last stays in the
// terminal: that must be the screen the program found, not one of its windows.
TEST(ZovcfigTerminal, LeavesNoWindowBehindOnATerminalWithoutAnAlternateScreen) {
  if (!testing_support::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";

  testing_support::TempDir dir;
  testing_support::WriteFile(dir / "ZOV.EXE",
                             MakeExeBytes(kExeSize, kBlockOffset, common::SettingsBlock()));
  const fs::path go = dir / "go", exitFile = dir / "exit-code";

  testing_support::TmuxSession tmux;
  // The program starts once the option is set; the pane stays open after it.
  ASSERT_TRUE(tmux.Start(dir.path(), "while [ ! -e " + go.string() + " ]; do sleep 0.05; done; " +
                                         "clear; " + Zovcfig(dir) + "; echo $? > " +
                                         exitFile.string() + "; sleep 60"));
  tmux.SetWindowOption("alternate-screen", "off");
  testing_support::WriteFile(go, "1");

  ASSERT_TRUE(tmux.WaitFor("<S> to save configuration changes")) << tmux.Screen();
  tmux.SendKeys("Escape");
  ASSERT_TRUE(testing_support::WaitForFile(exitFile, std::chrono::seconds(15))) << tmux.Screen();
  const std::string shown = tmux.Screen();
  // Box-drawing and shading glyphs are U+2500 to U+259F: E2 94 80 to E2 96 9F.
  EXPECT_EQ(shown.find("\xE2\x94"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("\xE2\x95"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("\xE2\x96"), std::string::npos) << shown;
}

// Ctrl-Break ends the program with 255; its "^C" goes with the program's
// screen, so it is written again on the shell's screen, on a line of its own.
TEST(ZovcfigTerminal, CtrlBreakLeavesItsCaretCOnTheShellsScreen) {
  if (!testing_support::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";

  testing_support::TempDir dir;
  testing_support::WriteFile(dir / "ZOV.EXE",
                             MakeExeBytes(kExeSize, kBlockOffset, common::SettingsBlock()));
  const fs::path exitFile = dir / "exit-code";

  testing_support::TmuxSession tmux;
  ASSERT_TRUE(tmux.Start(dir.path(), "clear; echo BEFORE-ZOVCFIG; " + Zovcfig(dir) +
                                         "; echo $? > " + exitFile.string() +
                                         "; echo AFTER-ZOVCFIG; sleep 60"));
  ASSERT_TRUE(tmux.WaitFor("<S> to save configuration changes")) << tmux.Screen();
  tmux.SendKeys("C-c");
  ASSERT_TRUE(testing_support::WaitForFile(exitFile, std::chrono::seconds(15))) << tmux.Screen();
  EXPECT_EQ(testing_support::ReadFile(exitFile), Bytes({'2', '5', '5', '\n'}));
  ASSERT_TRUE(tmux.WaitFor("AFTER-ZOVCFIG")) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("BEFORE-ZOVCFIG\n^C\nAFTER-ZOVCFIG\n"), std::string::npos)
      << tmux.Screen();
}

}  // namespace
}  // namespace config_test
