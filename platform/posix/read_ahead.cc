#include "platform/posix/read_ahead.h"

#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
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
  lastOffset_ = lastEnd_ = -1;
  hintedFrom_ = -1;
  hinting_ = false;
  hintStep_ = kBlockSize;
}

int ReadAhead::Fill(int descriptor, int64_t base, size_t length, bool hint) {
  low_ = high_ = base_ = base;
  size_t got = 0;
  if (hint) {
    // Only a block the host does not hold yet makes it worth asking for the
    // next ones; with the whole file cached no hint is given.
    if (!hinting_) {
      iovec part{block_.get(), length};
      const ssize_t n = preadv2(descriptor, &part, 1, static_cast<off_t>(base), RWF_NOWAIT);
      if (n >= 0 && static_cast<size_t>(n) == length) {
        high_ = base + n;
        return 0;
      }
      hinting_ = true;
    }
    HintBelow(descriptor, base);
  }
  const int error = ReadFully(descriptor, base, block_.get(), length, got);
  if (error == 0) high_ = base + static_cast<int64_t>(got);
  return error;
}

// The host's own read-ahead only follows reads that move forwards. For reads
// that move backwards, once a block was found missing from the page cache,
// the host is asked for the part below them, kept kHintSize ahead and asked
// for nearest first, so the block needed next is the first to arrive.
void ReadAhead::HintBelow(int descriptor, int64_t offset) {
  if (hintedFrom_ < 0 || hintedFrom_ > offset) hintedFrom_ = offset;
  const int64_t target = std::max<int64_t>(offset - kHintSize, 0);
  // Steps grow as the host's own read-ahead does: the first part comes soon,
  // the later ones in requests large enough to keep the device busy.
  while (hintedFrom_ > target && (hintedFrom_ - target >= hintStep_ || target == 0)) {
    const int64_t start = std::max(hintedFrom_ - hintStep_, target);
    posix_fadvise(descriptor, start, hintedFrom_ - start, POSIX_FADV_WILLNEED);
    hintedFrom_ = start;
    hintStep_ = std::min(hintStep_ * 2, kMaxHintStep);
  }
}

int ReadAhead::Lend(int descriptor, int64_t offset, void* buffer, size_t count,
                    const uint8_t*& bytes, size_t& got) {
  bytes = static_cast<const uint8_t*>(buffer);
  const int64_t end = offset + static_cast<int64_t>(count);
  const bool backwards = lastOffset_ >= 0 && offset < lastOffset_;
  // Only reads that go on from the one before show which way the next go; a
  // lone read (a window, a record) costs a block's copy for nothing.
  const bool onwards = offset == lastEnd_;
  lastOffset_ = offset;
  lastEnd_ = end;
  got = 0;
  if (count == 0) return 0;
  if (count >= kBlockSize / 2) {
    low_ = high_ = 0;
    return ReadFully(descriptor, offset, buffer, count, got);
  }

  // Only the ends of the part not yet handed out are served, so no byte goes out twice.
  const bool atTop = end == high_ && offset >= low_;
  const bool atBottom = offset == low_ && end <= high_;
  if (!atTop && !atBottom && !backwards && !onwards) {
    return ReadFully(descriptor, offset, buffer, count, got);
  }
  if (!atTop && !atBottom) {
    if (!block_) block_.reset(new (std::nothrow) uint8_t[kBlockSize]);
    if (!block_) return ReadFully(descriptor, offset, buffer, count, got);
    int error = 0;
    if (backwards) {
      const int64_t base = std::max<int64_t>(end - static_cast<int64_t>(kBlockSize), 0);
      error = Fill(descriptor, base, static_cast<size_t>(end - base), true);
    } else {
      error = Fill(descriptor, offset, kBlockSize, false);
    }
    if (error != 0) {
      Forget();
      return error;
    }
    // A file cut short meanwhile: only what is there is handed out.
    if (high_ < end) {
      if (offset < high_) {
        got = static_cast<size_t>(high_ - offset);
        bytes = block_.get() + (offset - base_);
      }
      low_ = high_ = 0;
      return 0;
    }
  }
  bytes = block_.get() + (offset - base_);
  got = count;
  if (end == high_) {
    high_ = offset;
  } else {
    low_ = end;
  }
  if (low_ >= high_) low_ = high_ = 0;
  return 0;
}

}  // namespace platform::posix
