#include "platform/posix/process_signals.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <mutex>

#include "platform/posix/interrupt_cleanup.h"

namespace platform::posix {
namespace {

constexpr std::array kEndingSignals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGABRT,
                                       SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr std::array kWakeSignals = {SIGWINCH, SIGCONT};

// Lock-free, so the handler may read them whenever it runs.
std::atomic<BusFaultStep> busFaultStep{nullptr};
std::atomic<RestoreStep> restoreStep{nullptr};
std::atomic<WakeStep> wakeStep{nullptr};
static_assert(std::atomic<BusFaultStep>::is_always_lock_free);

// What each ending signal had before the owner, for it to take its course with.
std::array<struct sigaction, NSIG> previous{};

bool IsFaultSignal(int signal) {
  return signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL;
}

void OnSignal(int signal, siginfo_t* info, void* /*context*/) {
  const int savedErrno = errno;
  if (signal == SIGWINCH || signal == SIGCONT) {
    if (const WakeStep wake = wakeStep.load(std::memory_order_relaxed)) wake(signal);
    errno = savedErrno;
    return;
  }
  if (signal == SIGBUS) {
    const BusFaultStep take = busFaultStep.load(std::memory_order_relaxed);
    if (take != nullptr && take(*info)) {
      errno = savedErrno;
      return;
    }
  }
  RemoveMarkedFile();
  if (const RestoreStep restore = restoreStep.load(std::memory_order_relaxed)) restore();
  sigaction(signal, &previous[static_cast<size_t>(signal)], nullptr);
  // A fault the kernel raised comes again when the faulting instruction runs
  // again, now with what was there before, which then sees the fault itself.
  // Any other is raised anew; held back while this handler runs, it acts as
  // soon as the handler returns.
  if (info->si_code > 0 && IsFaultSignal(signal)) return;
  raise(signal);
}

}  // namespace

bool InstallProcessSignals() {
  static bool busTaken = false;
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction ending {};
    ending.sa_sigaction = OnSignal;
    ending.sa_flags = SA_SIGINFO | SA_RESTART;
    ending.sa_mask = OwnedSignals();
    for (const int signal : kEndingSignals) {
      struct sigaction& before = previous[static_cast<size_t>(signal)];
      if (sigaction(signal, nullptr, &before) != 0) continue;
      // Without SA_SIGINFO the field is the plain handler, SIG_IGN included.
      if ((before.sa_flags & SA_SIGINFO) == 0 && before.sa_handler == SIG_IGN) continue;
      const bool taken = sigaction(signal, &ending, nullptr) == 0;
      if (signal == SIGBUS) busTaken = taken;
    }
    struct sigaction wake {};
    wake.sa_sigaction = OnSignal;
    // The terminal library's writes must not break off.
    wake.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&wake.sa_mask);
    for (const int signal : kWakeSignals) sigaction(signal, &wake, nullptr);
    signal(SIGXFSZ, SIG_IGN);
  });
  return busTaken;
}

void SetBusFaultStep(BusFaultStep step) {
  busFaultStep.store(step, std::memory_order_relaxed);
}

void SetTerminalSteps(RestoreStep restore, WakeStep wake) {
  restoreStep.store(restore, std::memory_order_relaxed);
  wakeStep.store(wake, std::memory_order_relaxed);
}

sigset_t OwnedSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : kEndingSignals) sigaddset(&set, signal);
  for (const int signal : kWakeSignals) sigaddset(&set, signal);
  return set;
}

}  // namespace platform::posix
