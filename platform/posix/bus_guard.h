// Makes it safe to read a file through a mapping while another program may
// cut the file short. A page of the mapping past the file's new end raises
// SIGBUS when touched; inside the range a guard holds, the process-wide
// handler puts zero pages in place of that page and every page after it, notes
// the fault and lets the reading go on, so the reader sees zeros, then learns
// from Faulted that the bytes were not the file's. A fault anywhere else, or
// on a thread that holds no guard, goes on to the handler that was there
// before, or ends the process as SIGBUS does by default.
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

  // Whether a page of the range was found past the end of the file since the
  // guard began.
  bool Faulted() const;
};

}  // namespace platform::posix
