#include "platform/posix/bus_guard.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <mutex>

#include "platform/posix/page_cache.h"

namespace platform::posix {

namespace {

// Plain values without constructors, so the handler reads them without any
// set-up code of thread-local storage running in it.
thread_local uintptr_t guardBegin = 0;
thread_local uintptr_t guardEnd = 0;
thread_local volatile sig_atomic_t guardFaulted = 0;

uintptr_t pageSize = 4096;
struct sigaction previous {};

void OnBusError(int signal, siginfo_t* info, void* context) {
  const auto address = reinterpret_cast<uintptr_t>(info->si_addr);
  if (guardBegin != 0 && address >= guardBegin && address < guardEnd) {
    const uintptr_t page = address & ~(pageSize - 1);
    const uintptr_t end = (guardEnd + pageSize - 1) & ~(pageSize - 1);
    // Zero pages in place of the missing ones: the read that faulted is
    // made again when the handler returns, and now succeeds.
    void* const zeros = mmap(reinterpret_cast<void*>(page), end - page, PROT_READ,
                             MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    if (zeros != MAP_FAILED) {
      guardFaulted = 1;
      return;
    }
  }
  if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr) {
    previous.sa_sigaction(signal, info, context);
    return;
  }
  if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
    previous.sa_handler(signal);
    return;
  }
  // The fault is not ours: with the default action back, the read faults
  // again and the process ends as it would have without this handler.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(SIGBUS, &fallback, nullptr);
}

}  // namespace

bool BusGuard::Install() {
  static bool installed = false;
  static std::once_flag once;
  std::call_once(once, [] {
    pageSize = PageSize();
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    installed = sigaction(SIGBUS, &action, &previous) == 0;
  });
  return installed;
}

BusGuard::BusGuard(const void* begin, size_t length) {
  guardFaulted = 0;
  guardBegin = reinterpret_cast<uintptr_t>(begin);
  guardEnd = guardBegin + length;
}

BusGuard::~BusGuard() {
  guardBegin = guardEnd = 0;
}

bool BusGuard::Faulted() const {
  return guardFaulted != 0;
}

}  // namespace platform::posix
