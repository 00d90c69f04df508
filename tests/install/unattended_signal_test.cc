// INSTALL.EXE itself answered from a file, ended by a signal in the middle of
// copying a large ZOV.EXE: it ends as the signal ends a program, as on the
// terminal, and leaves no temporary file behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "install_run.h"

namespace install_test {
namespace {

// Starts INSTALL.EXE --answers answers with C: on driveC and D: on dist, in
// dist, its output thrown away; the child's pid.
pid_t StartInstaller(const fs::path& driveC, const fs::path& dist, const fs::path& answers) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  const int null = open("/dev/null", O_RDWR);
  dup2(null, STDIN_FILENO);
  dup2(null, STDOUT_FILENO);
  dup2(null, STDERR_FILENO);
  setenv("DOS_DRIVE_C", driveC.c_str(), 1);
  setenv("DOS_DRIVE_D", dist.c_str(), 1);
  unsetenv("DOS_DRIVES_FROM");
  if (chdir(dist.c_str()) == 0)
    execl(INSTALL_PROGRAM, "INSTALL.EXE", "--answers", answers.c_str(), nullptr);
  _exit(127);
}

TEST(UnattendedInstall, ASignalDuringACopyEndsItAndLeavesNoTemporaryFile) {
  for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    testing_support::TempDir dir;
    const fs::path dist = dir / "dist", driveC = dir / "c";
    fs::create_directories(driveC);
    PlaceDistribution(dist);
    // Large enough that the copy is certainly caught under way; sparse, so
    // that it costs no disk of its own.
    fs::resize_file(dist / "ZOV.EXE", 200 << 20);
    const fs::path answers = dir / "site.ans";
    testing_support::WriteFile(
        answers, "dialing = yes\nmodem = yes\nport = 1\nirq = default\ndial = tone\n");
    const fs::path partial = driveC / "PBOOK" / "ZOV.EXE.PARTIAL-COPY";

    const pid_t pid = StartInstaller(driveC, dist, answers);
    ASSERT_GT(pid, 0);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fs::exists(partial) && std::chrono::steady_clock::now() < end) {
    }
    ASSERT_EQ(kill(pid, SIGSTOP), 0);
    // Stopped with the temporary file there: in the middle of the copy.
    EXPECT_TRUE(fs::exists(partial));
    kill(pid, sig);
    kill(pid, SIGCONT);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "status " << status;
    EXPECT_FALSE(fs::exists(partial));
  }
}

}  // namespace
}  // namespace install_test
