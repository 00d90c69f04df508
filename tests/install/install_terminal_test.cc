// INSTALL.EXE itself on a real terminal: tmux at 80 x 25 runs the program in a
// distribution folder mounted as D:, with C: on an empty folder; keys go in
// through send-keys and the screen comes back through capture-pane.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <vector>

#include "install_run.h"
#include "tmux_session.h"

namespace install_test {
namespace {

// INSTALL.EXE with C: on driveC and D: on dist, as the shell of a terminal runs it.
std::string Installer(const fs::path& driveC, const fs::path& dist) {
  return "LANG=C.UTF-8 DOS_DRIVE_C=" + driveC.string() + " DOS_DRIVE_D=" + dist.string() + " " +
         INSTALL_PROGRAM;
}

TEST(InstallTerminal, InstallsIntoANewFolderWithTheModemSettings) {
  if (!testing_support::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";

  testing_support::TempDir dir;
  const fs::path dist = dir / "dist";
  const fs::path driveC = dir / "c";
  fs::create_directories(driveC);
  PlaceDistribution(dist);
  const fs::path exitFile = dir / "exit-code";

  testing_support::TmuxSession tmux;
  ASSERT_TRUE(tmux.Start(dist, "env " + testing_support::FastClock() + Installer(driveC, dist) +
                                   "; echo $? > " + exitFile.string()));

  // The copying pauses 2 s after each of the eight files and 3 s after the last.
  testing_support::Play(
      tmux, {{"Do you wish to install Dovrin Phone at this time (Y/N)?", "Y"},
             {"Is this acceptable?(Y/N)...", "Y"},
             {"Do you wish to enable dialing support?(Y/N)...", "Y", std::chrono::seconds(60)},
             {"Do you have a modem?(Y/N)...", "Y"},
             {"4) Serial port  4", "3"},
             {"Do you wish to change it? (Y/N)...", "N"},
             {"Does your modem use Pulse or Tone dialing?", "T"},
             {"Your configuration has been stored successfully.", "Space"},
             {"Do you care to read the documentation at this time(Y/N)?...", "N"},
             {"Press any key to exit the installation program...", "x"}});
  if (HasFatalFailure()) return;
  ASSERT_TRUE(testing_support::WaitForFile(exitFile, std::chrono::seconds(15))) << tmux.Screen();
  EXPECT_EQ(testing_support::ReadFile(exitFile), Bytes({'0', '\n'}));

  const fs::path target = driveC / "PBOOK";
  for (const auto& [name, bytes] : DistributionFiles()) {
    if (name == "ZOV.EXE") continue;
    EXPECT_EQ(testing_support::ReadFile(target / name), bytes) << name;
  }
  common::SettingsBlock block = ShippedBlock();
  block.SetDataFilePath("C:\\PBOOK\\EXAMPLE.D@T");
  block.SetModemPresent(1);
  block.SetComPort(3);
  block.SetDialPrefix("ATDT");
  EXPECT_EQ(testing_support::ReadFile(target / "ZOV.EXE"),
            MakeExeBytes(kZovSize, kBlockOffset, block));
}

// Recorded on the terminal, replayed with no terminal at all: the same folder.
TEST(InstallTerminal, RecordedAnswersReplayWithoutATerminal) {
  if (!testing_support::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";

  testing_support::TempDir dir;
  const fs::path dist = dir / "dist";
  const fs::path recordedC = dir / "c", replayedC = dir / "c2";
  fs::create_directories(recordedC);
  fs::create_directories(replayedC);
  PlaceDistribution(dist);
  const fs::path answers = dir / "site.ans";
  const fs::path exitFile = dir / "exit-code";

  testing_support::TmuxSession tmux;
  ASSERT_TRUE(tmux.Start(dist, "env " + testing_support::FastClock() + Installer(recordedC, dist) +
                                   " --record " + answers.string() + "; echo $? > " +
                                   exitFile.string()));
  testing_support::Play(
      tmux, {{"Do you wish to install Dovrin Phone at this time (Y/N)?", "Y"},
             {"Is this acceptable?(Y/N)...", "Y"},
             {"Do you wish to enable dialing support?(Y/N)...", "Y", std::chrono::seconds(60)},
             {"Do you have a modem?(Y/N)...", "Y"},
             {"4) Serial port  4", "2"},
             {"Do you wish to change it? (Y/N)...", "Y"},
             {"Enter the new IRQ...", "'5' Enter"},
             {"Does your modem use Pulse or Tone dialing?", "P"},
             {"Your configuration has been stored successfully.", "Space"},
             {"Do you care to read the documentation at this time(Y/N)?...", "N"},
             {"Press any key to exit the installation program...", "x"}});
  if (HasFatalFailure()) return;
  ASSERT_TRUE(testing_support::WaitForFile(exitFile, std::chrono::seconds(15))) << tmux.Screen();
  EXPECT_EQ(testing_support::ReadFile(exitFile), Bytes({'0', '\n'}));

  const auto replay = testing_support::RunCommand(
      "cd " + testing_support::ShellQuoted(dist.string()) +
      " && DOS_DRIVE_C=" + testing_support::ShellQuoted(replayedC.string()) +
      " DOS_DRIVE_D=" + testing_support::ShellQuoted(dist.string()) + " " + INSTALL_PROGRAM +
      " --answers " + testing_support::ShellQuoted(answers.string()) + " </dev/null 2>&1");
  EXPECT_EQ(replay.exitCode, 0) << replay.out;
  EXPECT_NE(replay.out.find("Dovrin Phone is installed in C:\\PBOOK (" +
                            (replayedC / "PBOOK").string() + ")\n"),
            std::string::npos)
      << replay.out;
  EXPECT_EQ(Tree(replayedC), Tree(recordedC));
  const common::SettingsBlock block =
      BlockIn(testing_support::ReadFile(replayedC / "PBOOK" / "ZOV.EXE"), kBlockOffset);
  EXPECT_EQ(block.ComPort(), 2);
  EXPECT_EQ(block.ComIrq(), 5);
  EXPECT_EQ(block.DialPrefix(), "ATDP");
}

// SIGTERM (as when the terminal's window is closed) in the middle of copying a
// file over an installed one: the installed file stays whole and no temporary
// file is left.
TEST(InstallTerminal, ASignalDuringACopyLeavesTheInstalledFileAndNoTemporaryFile) {
  if (!testing_support::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";

  testing_support::TempDir dir;
  const fs::path dist = dir / "dist";
  const fs::path target = dir / "c" / "PBOOK";
  PlaceDistribution(dist);
  // Large enough that the copy is certainly caught under way.
  testing_support::WriteFile(dist / "INSTALL.EXE", Pattern(64 << 20, 7));
  const Bytes installed = Pattern(5000, 9);
  testing_support::WriteFile(target / "INSTALL.EXE", installed);
  const fs::path partial = target / "INSTALL.EXE.PARTIAL-COPY";
  const fs::path pidFile = dir / "pid", exitFile = dir / "exit-code";

  testing_support::TmuxSession tmux;
  ASSERT_TRUE(tmux.Start(dist, "sh -c 'echo $$ > " + pidFile.string() + "; exec env " +
                                   Installer(dir / "c", dist) + "'; echo $? > " +
                                   exitFile.string()));
  testing_support::Play(tmux, {{"Do you wish to install Dovrin Phone at this time (Y/N)?", "Y"},
                               {"Is this acceptable?(Y/N)...", "Y"},
                               {"already exists! Continue installation?(Y/N)...", "Y"}});
  if (HasFatalFailure()) return;
  ASSERT_TRUE(testing_support::WaitForFile(pidFile, std::chrono::seconds(5)));
  const Bytes pidText = testing_support::ReadFile(pidFile);
  const pid_t pid = std::stoi(std::string(pidText.begin(), pidText.end()));
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!fs::exists(partial) && std::chrono::steady_clock::now() < end) {
  }
  ASSERT_EQ(kill(pid, SIGSTOP), 0);
  // Stopped with the temporary file there: in the middle of the copy.
  ASSERT_TRUE(fs::exists(partial)) << tmux.Screen();
  kill(pid, SIGTERM);
  kill(pid, SIGCONT);

  ASSERT_TRUE(testing_support::WaitForFile(exitFile, std::chrono::seconds(15))) << tmux.Screen();
  EXPECT_EQ(testing_support::ReadFile(exitFile), Bytes({'1', '4', '3', '\n'}));
  EXPECT_EQ(testing_support::ReadFile(target / "INSTALL.EXE"), installed);
  EXPECT_FALSE(fs::exists(partial));
}

}  // namespace
}  // namespace install_test
