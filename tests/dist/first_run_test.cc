// A first run as a user makes it, on a real terminal: tmux at 80 x 25 runs the
// installer from the distribution folder into a sandbox drive C:, then ZOVCFIG
// in the installed folder, and the installed ZOV.EXE shows what both wrote.
// Keys go in through send-keys, the screen comes back through capture-pane;
// the programs' own pauses make this take about a minute.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "dist_test_support.h"
#include "tmux_session.h"

namespace dist_test {
namespace {

using namespace std::chrono_literals;
using testing_support::CommandResult;
using testing_support::RunCommand;
using testing_support::ShellQuoted;

// One step of a run: what the screen must show, and the keys that answer it.
struct Step {
  std::string text;
  std::string keys;
  std::chrono::seconds timeout = 20s;
};

// Waits for the text of a step, then types its keys (none for a step that only waits).
bool Answer(testing_support::TmuxSession& terminal, const Step& step) {
  if (!terminal.WaitFor(step.text, {}, step.timeout)) return false;
  if (!step.keys.empty()) terminal.SendKeys(step.keys);
  return true;
}

// Runs command in dir on a new 80 x 25 terminal; the terminal stays open after
// it ends and then shows "[exit N]".
bool StartShowingExit(testing_support::TmuxSession& terminal, const fs::path& dir,
                      const std::string& command) {
  return terminal.Start(dir, command + "; echo \"[exit $?]\"; sleep 3600");
}

TEST(FirstRun, InstallConfigureAndSeeTheSettingsInZovExe) {
  if (!testing_support::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  for (const char* name : kDistFiles) ASSERT_TRUE(fs::exists(DistDir() / name)) << name;

  testing_support::TempDir sandbox;
  const fs::path driveC = sandbox / "drive_c";
  fs::create_directory(driveC);
  const std::string environment =
      "env LANG=C.UTF-8 LC_ALL=C.UTF-8 DOS_DRIVE_C=" + ShellQuoted(driveC.string()) + " ";
  testing_support::TmuxSession terminal(sandbox.path());

  const auto play = [&](const std::vector<Step>& steps) {
    for (const Step& step : steps)
      ASSERT_TRUE(Answer(terminal, step)) << "waiting for: " << step.text << "\n"
                                          << terminal.Screen();
  };

  // The installer, from the distribution folder (on drive Z:) to C:\PBOOK.
  ASSERT_TRUE(StartShowingExit(terminal, DistDir(), environment + "./INSTALL.EXE"));
  play({{"Do you wish to install Dovrin Phone at this time (Y/N)?", "Y"},
        {"Is this acceptable?(Y/N)...", "Y"},
        {"Do you wish to enable dialing support?(Y/N)...", "Y", 60s},  // after copying
        {"Do you have a modem?(Y/N)...", "Y"},
        {"4) Serial port  4", "3"},
        {"Do you wish to change it? (Y/N)...", "N"},
        {"T)one", "T"},
        {"Your configuration has been stored successfully.", "Space"},
        {"Do you care to read the documentation at this time(Y/N)?...", "N"},
        {"Press any key to exit the installation program...", "Space"},
        {"[exit 0]", ""}});
  if (HasFatalFailure()) return;

  const fs::path installed = driveC / "PBOOK";
  for (const char* name : kDistFiles) {
    if (std::string(name) == "ZOV.EXE") continue;
    EXPECT_EQ(testing_support::ReadFile(installed / name),
              testing_support::ReadFile(DistDir() / name))
        << name;
  }

  // ZOVCFIG in the installed folder: pop-up key H, paste key K, save.
  ASSERT_TRUE(StartShowingExit(terminal, installed, environment + "./ZOVCFIG.EXE"));
  play({{"<ESC> to quit without saving changes", "P"},
        {"L)  CTRL-ALT-HOME", "H"},
        {"Your hot-key combination for the pop-up configuration window is:", ""},
        {"<ESC> to quit without saving changes", "A"},
        {"L)  ALT-LEFT SHIFT-{", "K"},
        {"Your hot-key combination for address pasting is:", ""},
        {"<ESC> to quit without saving changes", "S"},
        {"Configuration data stored successfully!", ""},
        {"[exit 0]", ""}});
  if (HasFatalFailure()) return;

  const CommandResult zov = RunCommand(ShellQuoted((installed / "ZOV.EXE").string()) + " 2>&1");
  EXPECT_EQ(zov.exitCode, 0);
  EXPECT_EQ(zov.out,
            "Dovrin Phone V4.4 (stand-in for the resident phone book)\n"
            "Data file:        C:\\PBOOK\\EXAMPLE.D@T\n"
            "Pop-up hot key:   0x0A19 ALT-LEFT SHIFT-P\n"
            "Paste hot key:    0x090D ALT-RIGHT SHIFT-+\n"
            "Modem present:    yes\n"
            "Serial port:      COM3\n"
            "IRQ:              3\n"
            "Dial prefix:      ATDT\n");
}

}  // namespace
}  // namespace dist_test
