#include "dos/dos.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "dos/byte_search.h"

namespace dos {

namespace {

// Large enough that a host read per segment costs little beside the bytes it
// delivers, small enough that a search stops soon after its copy.
constexpr int64_t kSearchSegment = int64_t{4} << 20;

}  // namespace

ErrorCode Dos::FindLast(Handle handle, int64_t start, int64_t stop, const uint8_t* pattern,
                        uint16_t length, int64_t& found) {
  found = -1;
  if (length == 0 || stop - start < length) return kOk;
  const size_t segment = static_cast<size_t>(std::min(kSearchSegment, stop - start));
  // Each segment is followed by the first length - 1 bytes of the one above
  // it, so that a copy across their border is found.
  const size_t overlap = length - 1u;
  const std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[segment + overlap]);
  const std::unique_ptr<uint8_t[]> head(new (std::nothrow) uint8_t[overlap + 1]);
  if (!bytes || !head) return kInsufficientMemory;
  size_t carried = 0;
  for (int64_t high = stop; high > start;) {
    const int64_t low = std::max(start, high - static_cast<int64_t>(segment));
    const auto count = static_cast<uint32_t>(high - low);
    int64_t reached = 0;
    uint32_t got = 0;
    ErrorCode error = Seek(handle, low, SeekFrom::Start, reached);
    if (error == kOk) error = Read(handle, bytes.get(), count, got);
    if (error != kOk) return error;
    if (got < count) return kShortRead;
    std::memcpy(bytes.get() + count, head.get(), carried);
    const int64_t index = LastIndexOf(bytes.get(), count + carried, pattern, length);
    if (index >= 0) {
      found = low + index;
      return kOk;
    }
    carried = std::min<size_t>(overlap, count);
    std::memcpy(head.get(), bytes.get(), carried);
    high = low;
  }
  return kOk;
}

}  // namespace dos
