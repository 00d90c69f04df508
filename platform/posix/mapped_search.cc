#include "platform/posix/mapped_search.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <optional>

#include "dos/byte_search.h"
#include "platform/posix/bus_guard.h"
#include "platform/posix/direct_reader.h"
#include "platform/posix/page_cache.h"

namespace platform::posix {

namespace {

// A read-only mapping of [offset, offset + length) of a file, page-aligned
// below; unmapped when it goes, zero pages a guard put in included.
class Mapping {
 public:
  Mapping(int descriptor, int64_t offset, size_t length) {
    const auto pageSize = static_cast<int64_t>(PageSize());
    base_ = offset / pageSize * pageSize;
    length_ = length + static_cast<size_t>(offset - base_);
    if (!BusGuard::Install()) return;
    void* const map = mmap(nullptr, length_, PROT_READ, MAP_SHARED, descriptor, base_);
    if (map != MAP_FAILED) bytes_ = static_cast<const uint8_t*>(map);
  }
  ~Mapping() {
    if (bytes_ != nullptr) munmap(const_cast<uint8_t*>(bytes_), length_);
  }
  Mapping(const Mapping&) = delete;
  Mapping& operator=(const Mapping&) = delete;

  bool Mapped() const { return bytes_ != nullptr; }
  const uint8_t* Begin() const { return bytes_; }
  size_t Length() const { return length_; }
  // The byte at file offset.
  const uint8_t* At(int64_t offset) const { return bytes_ + (offset - base_); }
  // The file offset of a byte of the mapping.
  int64_t OffsetOf(const void* address) const {
    return base_ + (static_cast<const uint8_t*>(address) - bytes_);
  }

 private:
  const uint8_t* bytes_ = nullptr;
  int64_t base_ = 0;
  size_t length_ = 0;
};

}  // namespace

int MappedFaultCause(int descriptor, int64_t offset) {
  uint8_t byte = 0;
  for (;;) {
    if (pread(descriptor, &byte, 1, offset) >= 0) return 0;
    if (errno != EINTR) return errno;
  }
}

int MappedFindLast(int descriptor, int64_t start, int64_t stop, const uint8_t* pattern,
                   size_t length, int64_t& found, bool& cut) {
  found = -1;
  cut = false;
  if (length == 0 || stop - start < static_cast<int64_t>(length)) return 0;
  struct stat info;
  if (fstat(descriptor, &info) != 0) return errno;
  if (info.st_size < stop) {
    cut = true;
    return 0;
  }

  const auto span = static_cast<size_t>(stop - start);
  // Mapped only where it can be read safely; else every segment is read.
  const Mapping mapping(descriptor, start, span);
  std::optional<BusGuard> guard;
  if (mapping.Mapped()) guard.emplace(mapping.Begin(), mapping.Length());
  DirectReader reader(descriptor, static_cast<size_t>(std::min<int64_t>(kSearchSegment, span)));

  // Each segment is searched together with the first length - 1 bytes of the
  // one above it, so that a copy across their border is found.
  const size_t overlap = length - 1;
  const std::unique_ptr<uint8_t[]> head(new (std::nothrow) uint8_t[overlap + 1]);
  if (!head) return ENOMEM;
  size_t carried = 0;
  for (int64_t high = stop; high > start;) {
    // Segments lie on multiples of their size, as direct reads want them.
    const int64_t low = std::max(start, (high - 1) / kSearchSegment * kSearchSegment);
    const auto count = static_cast<size_t>(high - low);
    const uint8_t* bytes = nullptr;
    if (mapping.Mapped() && InPageCache(descriptor, mapping.At(low), low, count)) {
      bytes = mapping.At(low);
      // The bytes carried are the mapping's own next ones.
      carried = static_cast<size_t>(std::min<int64_t>(overlap, stop - high));
    } else {
      uint8_t* read = nullptr;
      size_t got = 0;
      if (const int error = reader.Read(low, count, overlap, read, got)) return error;
      if (got < count) {
        cut = true;
        return 0;
      }
      std::memcpy(read + count, head.get(), carried);
      bytes = read;
    }
    const int64_t index = dos::LastIndexOf(bytes, count + carried, pattern, length);
    carried = std::min(overlap, count);
    std::memcpy(head.get(), bytes, carried);
    // A cut leaves zeros in the last page that remains, where no fault tells
    // of it, so the size is asked again once the bytes have been looked at.
    if (fstat(descriptor, &info) != 0) return errno;
    if (guard && guard->Faulted()) {
      if (const int error = MappedFaultCause(descriptor, mapping.OffsetOf(guard->FirstFault())))
        return error;
      cut = true;
      return 0;
    }
    if (info.st_size < high) {
      cut = true;
      return 0;
    }
    if (index >= 0) {
      found = low + index;
      return 0;
    }
    high = low;
  }
  return 0;
}

}  // namespace platform::posix
