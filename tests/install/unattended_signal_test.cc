// INSTALL.EXE itself answered from a file, ended by a signal in the middle of
// copying a large ZOV.EXE: it ends as the signal ends a program, as on the
// terminal, and leaves no temporary file behind; held to a file size it
// cannot copy ZOV.EXE under, it ends as on a full disk.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "install_run.h"

namespace install_test {
namespace {

// Starts INSTALL.EXE --answers answers with C: on driveC and D: on dist, in
// dist, its output into output (else thrown away) and its files held to
// fileSizeLimit bytes each, as ulimit -f holds them; the child's pid.
pid_t StartInstaller(const fs::path& driveC, const fs::path& dist, const fs::path& answers,
                     const fs::path& output = "/dev/null", rlim_t fileSizeLimit = RLIM_INFINITY) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  const int null = open("/dev/null", O_RDWR);
  const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(null, STDIN_FILENO);
  dup2(out, STDOUT_FILENO);
  dup2(out, STDERR_FILENO);
  // The program is to ignore SIGXFSZ itself: it starts with the default
  // action, whatever this process did with it.
  signal(SIGXFSZ, SIG_DFL);
  const rlimit limit{fileSizeLimit, fileSizeLimit};
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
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

// A file-size limit (ulimit -f) that ZOV.EXE does not fit under ends the
// copy as a full disk does: the message, no temporary file, the files
// copied before it as they were, and exit code 1 rather than SIGXFSZ.
TEST(UnattendedInstall, AFileSizeLimitEndsTheCopyAsAFullDiskDoes) {
  testing_support::TempDir dir;
  const fs::path dist = dir / "dist", driveC = dir / "c";
  fs::create_directories(driveC);
  PlaceDistribution(dist);
  constexpr rlim_t kLimit = 1 << 20;
  fs::resize_file(dist / "ZOV.EXE", 4 * kLimit);  // sparse: it costs no disk
  const fs::path answers = dir / "site.ans";
  testing_support::WriteFile(answers,
                             "dialing = yes\nmodem = yes\nport = 1\nirq = default\ndial = tone\n");
  const fs::path output = dir / "output.txt";

  const pid_t pid = StartInstaller(driveC, dist, answers, output, kLimit);
  ASSERT_GT(pid, 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status;
  const Bytes said = testing_support::ReadFile(output);
  EXPECT_NE(std::string(said.begin(), said.end()).find("Error transferring file ZOV.EXE"),
            std::string::npos)
      << std::string(said.begin(), said.end());
  const fs::path target = driveC / "PBOOK";
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(target))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names,
            (std::vector<std::string>{"EXAMPLE.D@T", "INSTALL.EXE", "README.1ST", "README.DOC",
                                      "SITEZOV.FRM", "ZOVCFIG.EXE", "ZOVREG.FRM"}));
  for (const std::string& name : names)
    EXPECT_EQ(testing_support::ReadFile(target / name), DistributionFiles().at(name)) << name;
}

}  // namespace
}  // namespace install_test
