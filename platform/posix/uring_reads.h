// Reads of a file begun on the calling thread and waited for later, on the
// same thread, through an io_uring: the disk reads while the thread does
// other work, and no other thread has to be woken to hand the bytes over.
// Where the kernel gives no io_uring (too old, disabled, refused by a
// seccomp filter) no read can be begun, and the caller reads as it would
// without one.
#pragma once

#include <liburing.h>

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform::posix {

class UringReads {
 public:
  // Each read in flight is told by its tag, below this.
  static constexpr int kTags = 2;

  UringReads() = default;
  // Waits for the reads still in flight: none writes to a buffer after this.
  ~UringReads();
  UringReads(const UringReads&) = delete;
  UringReads& operator=(const UringReads&) = delete;

  // Begins the read of count bytes at offset of descriptor into buffer,
  // which must stay until the read was waited for; false when none could be
  // begun (no io_uring here, or the tag's read is still in flight).
  bool Begin(int tag, int descriptor, void* buffer, size_t count, int64_t offset);

  // Waits for the read begun with tag: the bytes read, or minus the errno.
  int Wait(int tag);

 private:
  // The ring is set up at the first read, so that a search that begins none pays nothing.
  bool Ready();
  // Waits for the next read to end, and notes its result; 0 or minus the errno.
  int Reap();

  io_uring ring_{};
  enum class Ring : uint8_t { Untried, Ready, Unavailable } state_ = Ring::Untried;
  std::array<bool, kTags> inFlight_{};
  std::array<bool, kTags> ended_{};
  std::array<int, kTags> result_{};
};

}  // namespace platform::posix
