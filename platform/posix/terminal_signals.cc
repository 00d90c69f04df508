#include "platform/posix/terminal_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "platform/posix/interrupt_cleanup.h"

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

constexpr std::array kFatalSignals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGABRT,
                                      SIGSEGV, SIGBUS, SIGFPE, SIGILL};
std::array<struct sigaction, kFatalSignals.size()> gPreviousFatal{};
std::array<bool, kFatalSignals.size()> gFatalInstalled{};
struct sigaction gPreviousWinch {};
struct sigaction gPreviousCont {};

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

// Puts the terminal back with async-signal-safe calls only, then lets the
// signal do what it would have done without us.
void OnFatalSignal(int sig) {
  // A copy under way leaves no temporary file behind.
  platform::posix::RemoveMarkedFile();
  if (gTtyFd >= 0) {
    (void)!write(gTtyFd, gRestore, gRestoreLength);
    tcsetattr(gTtyFd, TCSANOW, &gShellModes);
  }
  for (size_t i = 0; i < kFatalSignals.size(); ++i) {
    if (kFatalSignals[i] == sig) sigaction(sig, &gPreviousFatal[i], nullptr);
  }
  raise(sig);
}

sigset_t HandledSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int sig : kFatalSignals) sigaddset(&set, sig);
  sigaddset(&set, SIGWINCH);
  sigaddset(&set, SIGCONT);
  return set;
}

}  // namespace

TerminalSignals::Held::Held() {
  const sigset_t handled = HandledSignals();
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
  gShellModes = shellModes;
  struct sigaction wake {};
  wake.sa_handler = OnWakeSignal;
  wake.sa_flags = SA_RESTART;  // ncurses' writes must not break off
  sigemptyset(&wake.sa_mask);
  sigaction(SIGWINCH, &wake, &gPreviousWinch);
  sigaction(SIGCONT, &wake, &gPreviousCont);

  struct sigaction fatal {};
  fatal.sa_handler = OnFatalSignal;
  fatal.sa_mask = HandledSignals();
  for (size_t i = 0; i < kFatalSignals.size(); ++i) {
    sigaction(kFatalSignals[i], nullptr, &gPreviousFatal[i]);
    // An ignored signal (nohup) stays ignored.
    gFatalInstalled[i] = gPreviousFatal[i].sa_handler != SIG_IGN;
    if (gFatalInstalled[i]) sigaction(kFatalSignals[i], &fatal, nullptr);
  }
  gTtyFd = tty;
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
  if (installed_) {
    for (size_t i = 0; i < kFatalSignals.size(); ++i) {
      if (gFatalInstalled[i]) sigaction(kFatalSignals[i], &gPreviousFatal[i], nullptr);
      gFatalInstalled[i] = false;
    }
    sigaction(SIGWINCH, &gPreviousWinch, nullptr);
    sigaction(SIGCONT, &gPreviousCont, nullptr);
    installed_ = false;
  }
  gTtyFd = -1;
  if (wakeRead_ >= 0) close(wakeRead_);
  if (gWakeWrite >= 0) close(gWakeWrite);
  wakeRead_ = gWakeWrite = -1;
  gResized = 0;
  gContinued = 0;
}

}  // namespace platform::posix
