// A first run as a user makes it, on a real terminal: tmux at 80 x 25 runs the
// installer from the distribution folder into a sandbox drive C:, then ZOVCFIG
// in the installed folder, and the installed ZOV.EXE shows what both wrote.
// Keys go in through send-keys, the screen comes back through capture-pane;
// the programs run on a faster clock, so their pauses take a fifth of their
// length.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "dist_test_support.h"
#include "first_run_steps.h"
#include "tmux_session.h"

namespace dist_test {
namespace {

using namespace std::chrono_literals;
using testing_support::CommandResult;
using testing_support::RunCommand;
using testing_support::ShellQuoted;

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
      "env " + testing_support::FastClock() +
      "LANG=C.UTF-8 LC_ALL=C.UTF-8 DOS_DRIVE_C=" + ShellQuoted(driveC.string()) + " ";
  testing_support::TmuxSession terminal(sandbox.path());

  // The installer, from the distribution folder (on drive Z:) to C:\PBOOK.
  ASSERT_TRUE(StartShowingExit(terminal, DistDir(), environment + "./INSTALL.EXE"));
  Play(terminal, kInstallSteps);
  if (HasFatalFailure()) return;

  const fs::path installed = driveC / "PBOOK";
  for (const char* name : kDistFiles) {
    if (std::string(name) == "ZOV.EXE") continue;
    EXPECT_EQ(testing_support::ReadFile(installed / name),
              testing_support::ReadFile(DistDir() / name))
        << name;
  }

  // ZOVCFIG in the installed folder.
  ASSERT_TRUE(StartShowingExit(terminal, installed, environment + "./ZOVCFIG.EXE"));
  Play(terminal, kConfigureSteps);
  if (HasFatalFailure()) return;

  const CommandResult zov = RunCommand(ShellQuoted((installed / "ZOV.EXE").string()) + " 2>&1");
  EXPECT_EQ(zov.exitCode, 0);
  EXPECT_EQ(zov.out, kConfiguredReport);
}

}  // namespace
}  // namespace dist_test
