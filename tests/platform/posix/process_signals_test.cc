// The process's one set of signal handlers and the parts that act in them:
// the guard of a mapped search keeps working however the terminal's part
// comes and goes, a SIGBUS sent from outside is no fault of a mapping, and a
// signal that ends the program runs every part before it takes its course.
#include "platform/posix/process_signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "platform/posix/bus_guard.h"
#include "platform/posix/interrupt_cleanup.h"
#include "platform/posix/terminal_signals.h"
#include "test_helpers.h"

namespace platform::posix {
namespace {

using testing_support::Bytes;
using testing_support::TempDir;
using testing_support::WriteFile;

constexpr size_t kPage = 4096;

// A mapping of three pages of a file cut to one, so the last two fault.
const volatile uint8_t* MapCut(const std::filesystem::path& path) {
  WriteFile(path, Bytes(3 * kPage, 0x41));
  const int descriptor = open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (descriptor < 0) return nullptr;
  void* const map = mmap(nullptr, 3 * kPage, PROT_READ, MAP_SHARED, descriptor, 0);
  const bool cut = ftruncate(descriptor, kPage) == 0;
  close(descriptor);
  return map == MAP_FAILED || !cut ? nullptr : static_cast<const volatile uint8_t*>(map);
}

// A guarded read past the end of a cut file: zeros, and the process goes on.
bool GuardedReadOfACutFileGoesOn(const std::filesystem::path& path) {
  const volatile uint8_t* bytes = MapCut(path);
  if (bytes == nullptr) return false;
  const BusGuard guard(const_cast<const uint8_t*>(bytes), 3 * kPage);
  return bytes[2 * kPage + 1] == 0 && guard.Faulted() &&
         guard.FirstFault() == const_cast<const uint8_t*>(bytes) + 2 * kPage + 1;
}

// The terminal's part is installed and removed as a run on the terminal does,
// before a search or after one: the guard of a later search still holds.
TEST(ProcessSignalsTest, TheGuardOutlivesTheTerminalsPartInEitherOrder) {
  // Made here: the child ends with _exit, which removes nothing.
  TempDir dir;
  for (const bool searchFirst : {true, false}) {
    SCOPED_TRACE(searchFirst ? "a search, then the terminal" : "the terminal, then a search");
    EXPECT_EXIT(
        {
          if (searchFirst && !BusGuard::Install()) _exit(2);
          TerminalSignals terminal;
          std::string error;
          if (!terminal.Open(error)) _exit(3);
          terminal.Install(-1, termios{});
          if (!searchFirst && !BusGuard::Install()) _exit(2);
          terminal.Close();
          _exit(GuardedReadOfACutFileGoesOn(dir / "CUT.BIN") ? 0 : 4);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

// A SIGBUS that another program sends names no page, whatever its fields
// hold: even with an address inside a guarded mapping it ends the process.
TEST(ProcessSignalsTest, ASigbusSentFromOutsideEndsTheProcessDuringAGuard) {
  ASSERT_TRUE(BusGuard::Install());
  TempDir dir;
  WriteFile(dir / "ZOV.EXE", Bytes(3 * kPage, 0x41));
  EXPECT_DEATH(
      {
        const int descriptor = open((dir / "ZOV.EXE").c_str(), O_RDONLY | O_CLOEXEC);
        void* const map = mmap(nullptr, 3 * kPage, PROT_READ, MAP_SHARED, descriptor, 0);
        const BusGuard guard(map, 3 * kPage);
        siginfo_t info{};
        info.si_signo = SIGBUS;
        info.si_code = SI_USER;  // as kill(1) sends it
        info.si_addr = static_cast<uint8_t*>(map) + kPage;
        syscall(SYS_rt_tgsigqueueinfo, getpid(), gettid(), SIGBUS, &info);
        std::printf("%d\n", static_cast<int>(guard.Faulted()));
      },
      "");
}

// A signal from outside during a copy on the terminal: the temporary file
// goes, the terminal gets its restore bytes, and the signal ends the process
// as it would have. The "terminal" is a pipe, which shows what it was sent.
TEST(ProcessSignalsTest, AnEndingSignalRunsEveryPartThenTakesItsCourse) {
  TempDir dir;
  const auto partial = dir / "ZOV.EXE.PARTIAL-COPY";
  for (const int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    SCOPED_TRACE(strsignal(sig));
    WriteFile(partial, Bytes(10, 1));
    int tty[2];
    ASSERT_EQ(pipe(tty), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      InstallProcessSignals();
      TerminalSignals terminal;
      std::string error;
      if (!terminal.Open(error)) _exit(3);
      terminal.Install(tty[1], termios{});
      terminal.SetRestore("restored");
      MarkForRemovalOnSignal(partial.string());
      raise(sig);
      _exit(0);
    }
    close(tty[1]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "status " << status;
    char sent[32] = {};
    const ssize_t n = read(tty[0], sent, sizeof sent - 1);
    close(tty[0]);
    EXPECT_EQ(std::string(sent, n > 0 ? static_cast<size_t>(n) : 0), "restored");
    EXPECT_FALSE(std::filesystem::exists(partial));
  }
}

}  // namespace
}  // namespace platform::posix
