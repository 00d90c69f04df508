#include "platform/posix/bus_guard.h"

#include <signal.h>
#include <sys/mman.h>

#include <cstdint>
#include <mutex>

#include "platform/posix/page_cache.h"
#include "platform/posix/process_signals.h"

namespace platform::posix {

namespace {

// Plain values without constructors, so the handler reads them without any
// set-up code of thread-local storage running in it.
thread_local uintptr_t guardBegin = 0;
thread_local uintptr_t guardEnd = 0;
thread_local volatile sig_atomic_t guardFaulted = 0;
thread_local uintptr_t guardFirstFault = 0;

uintptr_t pageSize = 4096;

// Whether the kernel raised the fault for a page it could not give: one past
// the end of the file, or one whose read failed. A signal sent with kill or
// sigqueue carries a code of its own (SI_USER, SI_QUEUE), and no address.
bool RaisedForAPage(const siginfo_t& info) {
  return info.si_code == BUS_ADRERR || info.si_code == BUS_OBJERR || info.si_code == BUS_MCEERR_AR;
}

bool TakeFault(const siginfo_t& info) {
  if (!RaisedForAPage(info)) return false;
  const auto address = reinterpret_cast<uintptr_t>(info.si_addr);
  if (guardBegin == 0 || address < guardBegin || address >= guardEnd) return false;
  const uintptr_t page = address & ~(pageSize - 1);
  const uintptr_t end = (guardEnd + pageSize - 1) & ~(pageSize - 1);
  // Zero pages in place of the missing ones: the read that faulted is
  // made again when the handler returns, and now succeeds.
  void* const zeros = mmap(reinterpret_cast<void*>(page), end - page, PROT_READ,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
  if (zeros == MAP_FAILED) return false;
  if (guardFaulted == 0) guardFirstFault = address;
  guardFaulted = 1;
  return true;
}

}  // namespace

bool BusGuard::Install() {
  static std::once_flag once;
  std::call_once(once, [] {
    pageSize = PageSize();
    SetBusFaultStep(TakeFault);
  });
  return InstallProcessSignals();
}

BusGuard::BusGuard(const void* begin, size_t length) {
  guardFaulted = 0;
  guardFirstFault = 0;
  guardBegin = reinterpret_cast<uintptr_t>(begin);
  guardEnd = guardBegin + length;
}

BusGuard::~BusGuard() {
  guardBegin = guardEnd = 0;
}

bool BusGuard::Faulted() const {
  return guardFaulted != 0;
}

const void* BusGuard::FirstFault() const {
  return reinterpret_cast<const void*>(guardFirstFault);
}

}  // namespace platform::posix
