// The first run of the Windows programs, on a real terminal: tmux at 80 x 25
// runs the Windows INSTALL.EXE under Wine from the Windows distribution folder
// into a drive C: mapped on a temporary folder, then the Windows ZOVCFIG.EXE
// in the installed folder, and the installed Windows ZOV.EXE shows what both
// wrote. The installed files are checked byte for byte against the
// distribution's.
//
// Side by side, the Windows and the Linux INSTALL.EXE and ZOVCFIG.EXE show the
// same screens, colours and cursor at each step, and Ctrl-C ends both
// installers as Ctrl-Break.
//
// These run where the Windows build and Wine are: DOVRIN_WINDOWS_DIST_DIR names
// that build's distribution folder, WINEPREFIX a prepared Wine prefix and
// DOVRIN_DIST_DIR the Linux distribution folder (scripts/test-windows sets
// them); elsewhere they are skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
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

fs::path WindowsDistDir() {
  const char* dir = std::getenv("DOVRIN_WINDOWS_DIST_DIR");
  return dir == nullptr ? fs::path() : fs::path(dir);
}

// A host path as a Windows program under Wine sees it: on drive Z:.
std::string OnDriveZ(const fs::path& path) {
  std::string text = "Z:" + fs::absolute(path).lexically_normal().string();
  std::replace(text.begin(), text.end(), '/', '\\');
  return text;
}

TEST(WindowsFirstRun, InstallConfigureAndSeeTheSettingsInZovExe) {
  const char* prefix = std::getenv("WINEPREFIX");
  if (WindowsDistDir().empty() || prefix == nullptr)
    GTEST_SKIP() << "DOVRIN_WINDOWS_DIST_DIR and WINEPREFIX are not set (scripts/test-windows)";
  if (!testing_support::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  for (const char* name : kDistFiles) ASSERT_TRUE(fs::exists(WindowsDistDir() / name)) << name;

  testing_support::TempDir sandbox;
  const fs::path driveC = sandbox / "drive_c";
  fs::create_directory(driveC);
  const std::string environment = "env WINEDEBUG=-all WINEPREFIX=" + ShellQuoted(prefix) +
                                  " DOS_DRIVE_C=" + ShellQuoted(OnDriveZ(driveC)) + " wine ";
  testing_support::TmuxSession terminal(sandbox.path());
  // The terminal stays open after the program and shows "[exit N]". Under
  // Wine the program's last screen stays on the terminal around it.
  const auto start = [&](const fs::path& dir, const std::string& program) {
    return terminal.Start(dir, environment + program + "; echo \"[exit $?]\"; sleep 3600");
  };

  // The installer, from the distribution folder (on drive Z:) to C:\PBOOK.
  ASSERT_TRUE(start(WindowsDistDir(), "INSTALL.EXE"));
  Play(terminal, kInstallSteps);
  if (HasFatalFailure()) return;

  const fs::path installed = driveC / "PBOOK";
  for (const char* name : kDistFiles) {
    if (std::string(name) == "ZOV.EXE") continue;
    EXPECT_EQ(testing_support::ReadFile(installed / name),
              testing_support::ReadFile(WindowsDistDir() / name))
        << name;
  }

  // ZOVCFIG in the installed folder.
  ASSERT_TRUE(start(installed, "ZOVCFIG.EXE"));
  Play(terminal, kConfigureSteps);
  if (HasFatalFailure()) return;

  // The installed ZOV.EXE differs from the distribution's in its settings
  // block alone, and reports what the two programs stored there.
  const Bytes original = testing_support::ReadFile(WindowsDistDir() / "ZOV.EXE");
  const Bytes changed = testing_support::ReadFile(installed / "ZOV.EXE");
  const std::vector<size_t> blocks = IdentifierOffsets(original);
  ASSERT_EQ(blocks.size(), 1u);
  ASSERT_EQ(changed.size(), original.size());
  Bytes outside = changed;
  PutBlockAt(outside, blocks[0], BlockAt(original, blocks[0]));
  EXPECT_TRUE(outside == original) << "ZOV.EXE changed outside its settings block";

  CommandResult zov =
      RunCommand(environment + ShellQuoted(OnDriveZ(installed / "ZOV.EXE")) + " 2>&1 </dev/null");
  // A Windows program ends its lines with CR LF.
  zov.out.erase(std::remove(zov.out.begin(), zov.out.end(), '\r'), zov.out.end());
  EXPECT_EQ(zov.exitCode, 0);
  EXPECT_EQ(zov.out, kConfiguredReport);
}

// Under Wine a write into a pipe whose reader has gone fails with EINVAL from
// the C runtime: that is the reader's end, as SIGPIPE is on Linux, and the
// programs end quietly with 0. The reader is gone before the program writes.
TEST(WindowsFirstRun, OutputIntoAClosedPipeEndsQuietly) {
  const char* prefix = std::getenv("WINEPREFIX");
  if (WindowsDistDir().empty() || prefix == nullptr)
    GTEST_SKIP() << "DOVRIN_WINDOWS_DIST_DIR and WINEPREFIX are not set (scripts/test-windows)";
  testing_support::TempDir dir;
  const fs::path errFile = dir / "stderr", codeFile = dir / "code";
  for (const char* program : {"INSTALL.EXE", "ZOVCFIG.EXE", "ZOV.EXE"}) {
    for (const char* arguments : {"--help", "--version"}) {
      SCOPED_TRACE(std::string(program) + " " + arguments);
      const CommandResult result =
          RunCommand("{ sleep 0.3; env WINEDEBUG=-all WINEPREFIX=" + ShellQuoted(prefix) +
                     " wine " + ShellQuoted((WindowsDistDir() / program).string()) + " " +
                     arguments + " 2>" + ShellQuoted(errFile.string()) + " </dev/null; echo $? >" +
                     ShellQuoted(codeFile.string()) + "; } | true");
      EXPECT_EQ(result.exitCode, 0);
      const Bytes code = testing_support::ReadFile(codeFile);
      EXPECT_EQ(std::string(code.begin(), code.end()), "0\n");
      const Bytes err = testing_support::ReadFile(errFile);
      EXPECT_EQ(std::string(err.begin(), err.end()), "");
    }
  }
}

// The screen with its colours, and the cursor where it shows.
std::string Picture(const testing_support::TmuxSession& terminal) {
  return terminal.ScreenWithEscapes() +
         terminal.Format("#{?cursor_flag,cursor at #{cursor_x}:#{cursor_y},no cursor}");
}

// The Linux and the Windows program side by side, each on a terminal of its
// own, each in a folder of the sandbox with drive C: on it.
class WindowsSideBySide : public ::testing::Test {
 protected:
  void SetUp() override {
    prefix_ = std::getenv("WINEPREFIX");
    if (WindowsDistDir().empty() || prefix_ == nullptr || DistDir().empty())
      GTEST_SKIP() << "DOVRIN_WINDOWS_DIST_DIR, WINEPREFIX and DOVRIN_DIST_DIR are not set "
                      "(scripts/test-windows)";
    if (!testing_support::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    fs::create_directory(sandbox_ / "linux");
    fs::create_directory(sandbox_ / "windows");
  }

  // Starts the program (from its distribution folder) in dirs of the sandbox,
  // each the terminal shows "[exit N]" after it.
  void Start(const std::string& program, const fs::path& linuxDir, const fs::path& windowsDir) {
    ASSERT_TRUE(linux_.Start(linuxDir, "env LANG=C.UTF-8 LC_ALL=C.UTF-8 DOS_DRIVE_C=" +
                                           ShellQuoted((sandbox_ / "linux").string()) + " " +
                                           ShellQuoted((DistDir() / program).string()) +
                                           "; echo \"[exit $?]\"; sleep 3600"));
    ASSERT_TRUE(windows_.Start(
        windowsDir, "env WINEDEBUG=-all WINEPREFIX=" + ShellQuoted(prefix_) +
                        " DOS_DRIVE_C=" + ShellQuoted(OnDriveZ(sandbox_ / "windows")) + " wine " +
                        ShellQuoted(OnDriveZ(WindowsDistDir() / program)) +
                        "; echo \"[exit $?]\"; sleep 3600"));
  }

  // At each step both show its text and the same picture; then both get its keys.
  void Play(const std::vector<Step>& steps) {
    for (const Step& step : steps) {
      ASSERT_TRUE(linux_.WaitFor(step.text, {}, step.timeout))
          << "Linux, waiting for: " << step.text << "\n"
          << linux_.Screen();
      ASSERT_TRUE(windows_.WaitFor(step.text, {}, step.timeout))
          << "Windows, waiting for: " << step.text << "\n"
          << windows_.Screen();
      // Either may still be drawing: the pictures must come to agree.
      const auto end = std::chrono::steady_clock::now() + 10s;
      while (Picture(linux_) != Picture(windows_) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(100ms);
      ASSERT_EQ(Picture(windows_), Picture(linux_)) << "at: " << step.text;
      if (step.keys.empty()) continue;
      linux_.SendKeys(step.keys);
      windows_.SendKeys(step.keys);
    }
  }

  void ExpectBothShow(const std::string& text) {
    EXPECT_TRUE(linux_.WaitFor(text)) << linux_.Screen();
    EXPECT_TRUE(windows_.WaitFor(text)) << windows_.Screen();
  }

  testing_support::TempDir sandbox_;
  const char* prefix_ = nullptr;
  testing_support::TmuxSession linux_, windows_;
};

TEST_F(WindowsSideBySide, TheInstallerShowsTheScreensOfTheLinuxOneAndTakesCtrlCAsCtrlBreak) {
  Start("INSTALL.EXE", DistDir(), WindowsDistDir());
  Play({{"Do you wish to install Dovrin Phone at this time (Y/N)?", "Y"},
        {"Is this acceptable?(Y/N)...", "Y"},
        {"Do you wish to enable dialing support?(Y/N)...", "Y", 60s},
        {"Do you have a modem?(Y/N)...", "Y"},
        {"4) Serial port  4", "C-c"}});
  if (HasFatalFailure()) return;
  // Ctrl-C is Ctrl-Break on both, and ends the installer with exit code 255.
  ExpectBothShow("[exit 255]");
}

TEST_F(WindowsSideBySide, ZovcfigShowsTheScreensOfTheLinuxOneAndCtrlBreakStoresNothing) {
  // Each on a copy of its own platform's ZOV.EXE, which Ctrl-Break leaves as
  // it was.
  fs::copy_file(DistDir() / "ZOV.EXE", sandbox_ / "linux" / "ZOV.EXE");
  fs::copy_file(WindowsDistDir() / "ZOV.EXE", sandbox_ / "windows" / "ZOV.EXE");
  Start("ZOVCFIG.EXE", sandbox_ / "linux", sandbox_ / "windows");
  Play({{"<ESC> to quit without saving changes", "P"},
        {"L)  CTRL-ALT-HOME", "H"},
        {"Your hot-key combination for the pop-up configuration window is:", ""},
        {"<ESC> to quit without saving changes", "A"},
        {"L)  ALT-LEFT SHIFT-{", "K"},
        {"Your hot-key combination for address pasting is:", ""},
        {"<ESC> to quit without saving changes", "C"},
        {"Do you have a modem? (Y/N)...", "C-c"}});
  if (HasFatalFailure()) return;
  ExpectBothShow("[exit 255]");
  EXPECT_TRUE(testing_support::ReadFile(sandbox_ / "windows" / "ZOV.EXE") ==
              testing_support::ReadFile(WindowsDistDir() / "ZOV.EXE"));
}

}  // namespace
}  // namespace dist_test
