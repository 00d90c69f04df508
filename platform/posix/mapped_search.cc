#include "platform/posix/mapped_search.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "dos/backward_search.h"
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

namespace {

// The segments of a host file: in the mapping where the page cache holds
// them, else read straight from the disk into one of two buffers, the reads
// ahead begun through io_uring where the kernel has it. Only the
// searching thread touches the mapping, under its guard; the reads into the
// buffers, on whichever thread they run, touch no mapping of the file.
class HostSegments : public dos::SegmentSource {
 public:
  HostSegments(int descriptor, int64_t start, int64_t stop)
      : descriptor_(descriptor),
        stop_(stop),
        mapping_(descriptor, start, static_cast<size_t>(stop - start)),
        readers_{DirectReader(descriptor, Capacity(start, stop)),
                 DirectReader(descriptor, Capacity(start, stop))} {
    if (mapping_.Mapped()) guard_.emplace(mapping_.Begin(), mapping_.Length());
  }

  const uint8_t* View(int64_t offset, size_t count) override {
    if (!mapping_.Mapped() || !InPageCache(descriptor_, mapping_.At(offset), offset, count))
      return nullptr;
    return mapping_.At(offset);
  }

  int Read(int slot, int64_t offset, size_t count, size_t spare, uint8_t*& bytes,
           size_t& got) override {
    return readers_[slot].Read(offset, count, spare, bytes, got);
  }

  bool Begin(int slot, int64_t offset, size_t count, size_t spare) override {
    return readers_[slot].Begin(reads_, slot, offset, count, spare);
  }

  int Changed(bool& cut) override {
    // A cut leaves zeros in the last page that remains, where no fault tells
    // of it, so the size is asked again once the bytes have been looked at.
    struct stat info;
    if (fstat(descriptor_, &info) != 0) return errno;
    if (guard_ && guard_->Faulted()) {
      if (const int error = MappedFaultCause(descriptor_, mapping_.OffsetOf(guard_->FirstFault())))
        return error;
      cut = true;
      return 0;
    }
    cut = info.st_size < stop_;
    return 0;
  }

 private:
  static size_t Capacity(int64_t start, int64_t stop) {
    return static_cast<size_t>(std::min(dos::kSearchSegment, stop - start));
  }

  const int descriptor_;
  const int64_t stop_;
  // Mapped only where it can be read safely; else every segment is read.
  const Mapping mapping_;
  std::optional<BusGuard> guard_;  // for the thread that made the segments
  DirectReader readers_[2];
  UringReads reads_;  // after the readers, so that it goes first: no read outlives their buffers
};

}  // namespace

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
  HostSegments segments(descriptor, start, stop);
  const dos::BackwardSearchEnd end = dos::SearchBackward(segments, start, stop, pattern, length);
  switch (end.kind) {
    case dos::BackwardSearchEnd::Kind::Searched:
      found = end.found;
      return 0;
    case dos::BackwardSearchEnd::Kind::Cut:
      cut = true;
      return 0;
    case dos::BackwardSearchEnd::Kind::Failed:
      return end.error;
    case dos::BackwardSearchEnd::Kind::OutOfMemory:
      break;
  }
  return ENOMEM;
}

}  // namespace platform::posix
