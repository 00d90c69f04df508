#include "platform/posix/read_ahead.h"

#include <unistd.h>

#include <cerrno>
#include <new>

namespace platform::posix {

int ReadFully(int descriptor, int64_t offset, void* buffer, size_t count, size_t& got) {
  auto* bytes = static_cast<uint8_t*>(buffer);
  size_t total = 0;
  while (total < count) {
    const ssize_t n = pread(descriptor, bytes + total, count - total,
                            static_cast<off_t>(offset + static_cast<int64_t>(total)));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      got = total;
      return errno;
    }
    if (n == 0) break;
    total += static_cast<size_t>(n);
  }
  got = total;
  return 0;
}

void ReadAhead::Forget() {
  low_ = high_ = 0;
  lastEnd_ = -1;
}

int ReadAhead::Lend(int descriptor, int64_t offset, void* buffer, size_t count,
                    const uint8_t*& bytes, size_t& got) {
  bytes = static_cast<const uint8_t*>(buffer);
  const int64_t end = offset + static_cast<int64_t>(count);
  // Only a read that goes on from the one before shows that more will
  // follow; a lone read (a window, a record) would copy a block for nothing.
  const bool onwards = offset == lastEnd_;
  lastEnd_ = end;
  got = 0;
  if (count == 0) return 0;

  // Only the start of the part not yet handed out is served, so no byte goes out twice.
  const bool held = offset == low_ && end <= high_;
  if (!held) {
    if (!onwards || count >= kBlockSize / 2) {
      return ReadFully(descriptor, offset, buffer, count, got);
    }
    if (!block_) block_.reset(new (std::nothrow) uint8_t[kBlockSize]);
    if (!block_) return ReadFully(descriptor, offset, buffer, count, got);
    low_ = high_ = base_ = offset;
    size_t filled = 0;
    if (const int error = ReadFully(descriptor, offset, block_.get(), kBlockSize, filled)) {
      Forget();
      return error;
    }
    high_ = offset + static_cast<int64_t>(filled);
    // The end of the file: only what is there is handed out.
    if (high_ < end) {
      got = filled;
      bytes = block_.get();
      low_ = high_ = 0;
      return 0;
    }
  }
  bytes = block_.get() + (offset - base_);
  got = count;
  low_ = end;
  if (low_ >= high_) low_ = high_ = 0;
  return 0;
}

}  // namespace platform::posix
