#include "platform/posix/terminal_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/posix/process_signals.h"

namespace platform::posix {
namespace {

// All the handlers touch.
volatile sig_atomic_t gResized = 0;
volatile sig_atomic_t gContinued = 0;
int gWakeWrite = -1;  // the self-pipe that wakes a wait in poll
int gTtyFd = -1;
termios gShellModes{};
char gRestore[512];  // what puts the terminal back, written by the fatal handler
size_t gRestoreLength = 0;

void OnWakeSignal(int sig) {
  const int savedErrno = errno;
  if (sig == SIGWINCH) {
    gResized = 1;
  } else {
    gContinued = 1;
  }
  const char byte = 0;
  if (gWakeWrite >= 0) (void)!write(gWakeWrite, &byte, 1);
  errno = savedErrno;
}

// Puts the terminal back with async-signal-safe calls only, before the
// signal takes its course.
void RestoreTerminal() {
  if (gTtyFd >= 0) {
    (void)!write(gTtyFd, gRestore, gRestoreLength);
    tcsetattr(gTtyFd, TCSANOW, &gShellModes);
  }
}

}  // namespace

TerminalSignals::Held::Held() {
  const sigset_t handled = OwnedSignals();
  pthread_sigmask(SIG_BLOCK, &handled, &old_);
}

TerminalSignals::Held::~Held() {
  pthread_sigmask(SIG_SETMASK, &old_, nullptr);
}

bool TerminalSignals::Open(std::string& error) {
  int wake[2];
  if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
    error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return false;
  }
  wakeRead_ = wake[0];
  gWakeWrite = wake[1];
  return true;
}

void TerminalSignals::Install(int tty, const termios& shellModes) {
  {
    const Held held;
    gShellModes = shellModes;
    gTtyFd = tty;
  }
  InstallProcessSignals();
  SetTerminalSteps(RestoreTerminal, OnWakeSignal);
  installed_ = true;
}

void TerminalSignals::SetRestore(std::string_view bytes) {
  const size_t length = std::min(bytes.size(), sizeof gRestore);
  const Held held;
  std::memcpy(gRestore, bytes.data(), length);
  gRestoreLength = length;
}

TerminalSignals::News TerminalSignals::Take() {
  char sink[64];
  while (wakeRead_ >= 0 && read(wakeRead_, sink, sizeof sink) > 0) {
  }
  News news;
  news.continued = gContinued != 0;
  gContinued = 0;
  news.resized = gResized != 0;
  gResized = 0;
  return news;
}

void TerminalSignals::Close() {
  // Another one may be open: what this one never opened is not its to close.
  if (wakeRead_ < 0 && !installed_) return;
  const Held held;
  // The handlers stay, the process's for good: only the terminal's steps go.
  if (installed_) SetTerminalSteps(nullptr, nullptr);
  installed_ = false;
  gTtyFd = -1;
  if (wakeRead_ >= 0) close(wakeRead_);
  if (gWakeWrite >= 0) close(gWakeWrite);
  wakeRead_ = gWakeWrite = -1;
  gResized = 0;
  gContinued = 0;
}

}  // namespace platform::posix
