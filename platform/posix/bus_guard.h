// Makes it safe to read a file through a mapping while another program may
// cut the file short. A page of the mapping past the file's new end raises
// SIGBUS when touched; inside the range a guard holds, the process's handler
// (process_signals.h) lets the guard put zero pages in place of that page and
// every page after it, note the fault and let the reading go on, so the
// reader sees zeros, then learns from Faulted that the bytes were not the
// file's, and from FirstFault where. A page the disk failed to read faults
// alike; the reader tells the two apart by reading that page again. Only a
// fault the kernel raised for a page of the range is taken: one anywhere
// else, one on a thread that holds no guard, or a SIGBUS another program sent
// (kill -BUS) ends the process as SIGBUS does without the guard.
#pragma once

#include <cstddef>

namespace platform::posix {

class BusGuard {
 public:
  // Installs the handler, once per process; false when it cannot be, and a
  // mapping must not be read then.
  static bool Install();

  // Guards [begin, begin + length) of a read-only mapping for this thread,
  // until the guard goes. One guard at a time on a thread.
  BusGuard(const void* begin, size_t length);
  ~BusGuard();
  BusGuard(const BusGuard&) = delete;
  BusGuard& operator=(const BusGuard&) = delete;

  // Whether a page of the range could not be read since the guard began.
  bool Faulted() const;
  // The address of the first such fault; null while there is none.
  const void* FirstFault() const;
};

}  // namespace platform::posix
