#include "platform/posix/direct_reader.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace platform::posix {

DirectReader::DirectReader(int descriptor, size_t capacity, ReadAt directRead)
    : descriptor_(descriptor), directRead_(directRead), capacity_(capacity) {}

DirectReader::~DirectReader() {
  if (direct_ >= 0) close(direct_);
  if (mapping_ != nullptr) munmap(mapping_, mapped_);
}

bool DirectReader::Allocate(size_t spare) {
  // Room for a part that begins and ends off the alignment, and the spare bytes.
  const size_t size = (capacity_ + spare + 3 * kAlignment) / kAlignment * kAlignment;
  if (size <= size_) return true;
  if (mapping_ != nullptr) munmap(mapping_, mapped_);
  buffer_ = nullptr;
  size_ = 0;
  mapped_ = size + kHugePage;
  mapping_ = mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping_ == MAP_FAILED) {
    mapping_ = nullptr;
    return false;
  }
  const auto begin = reinterpret_cast<uintptr_t>(mapping_);
  buffer_ = reinterpret_cast<uint8_t*>((begin + kHugePage - 1) / kHugePage * kHugePage);
#ifdef MADV_HUGEPAGE
  madvise(buffer_, size, MADV_HUGEPAGE);
#endif
  size_ = size;
  return true;
}

DirectReader::Aligned DirectReader::Align(int64_t offset, size_t count) {
  Aligned part;
  part.from = offset / int64_t{kAlignment} * int64_t{kAlignment};
  part.skipped = static_cast<size_t>(offset - part.from);
  part.length = (part.skipped + count + kAlignment - 1) / kAlignment * kAlignment;
  return part;
}

int DirectReader::Prepare(size_t count, size_t spare) {
  if (count > capacity_) return EINVAL;
  if (!Allocate(spare)) return ENOMEM;
  if (!tried_) {
    tried_ = true;
    // The open file itself is left as it is: its other reads still use the cache.
    const std::string self = "/proc/self/fd/" + std::to_string(descriptor_);
    direct_ = open(self.c_str(), O_RDONLY | O_DIRECT | O_CLOEXEC | O_NOCTTY);
  }
  return 0;
}

int DirectReader::Delivered(const Aligned& part, size_t count, size_t total, uint8_t* buffer,
                            uint8_t*& bytes, size_t& got) {
  bytes = buffer + part.skipped;
  got = total > part.skipped ? std::min(total - part.skipped, count) : 0;
  return 0;
}

int DirectReader::Read(int64_t offset, size_t count, size_t spare, uint8_t*& bytes, size_t& got) {
  got = 0;
  if (begun_ != nullptr) return Complete(offset, count, bytes, got);
  if (const int error = Prepare(count, spare)) return error;
  if (direct_ >= 0) {
    // Direct reads begin and end on the alignment; the file's end may stop one sooner.
    const Aligned part = Align(offset, count);
    size_t total = 0;
    const int error = directRead_(direct_, part.from, buffer_, part.length, total);
    if (error == 0) return Delivered(part, count, total, buffer_, bytes, got);
    // The file system took the open but not the read: the cache it is.
    if (error == EINVAL) return ReadCached(offset, count, bytes, got);
    return error;
  }
  bytes = buffer_;
  return ReadFully(descriptor_, offset, bytes, count, got);
}

int DirectReader::ReadCached(int64_t offset, size_t count, uint8_t*& bytes, size_t& got) {
  close(direct_);
  direct_ = -1;
  bytes = buffer_;
  return ReadFully(descriptor_, offset, bytes, count, got);
}

bool DirectReader::Begin(UringReads& reads, int tag, int64_t offset, size_t count, size_t spare) {
  if (begun_ != nullptr || Prepare(count, spare) != 0 || direct_ < 0) return false;
  const Aligned part = Align(offset, count);
  if (!reads.Begin(tag, direct_, buffer_, part.length, part.from)) return false;
  begun_ = &reads;
  tag_ = tag;
  return true;
}

int DirectReader::Complete(int64_t offset, size_t count, uint8_t*& bytes, size_t& got) {
  UringReads& reads = *begun_;
  begun_ = nullptr;
  const int result = reads.Wait(tag_);
  // Refused as the plain direct read would be: the cache it is.
  if (result == -EINVAL) return ReadCached(offset, count, bytes, got);
  if (result < 0) return -result;
  const Aligned part = Align(offset, count);
  auto total = static_cast<size_t>(result);
  // A read cut short off the file's end, as a signal may cut one: the rest as a plain read.
  if (total > 0 && total < part.length && total % kAlignment == 0) {
    size_t more = 0;
    if (const int error = directRead_(direct_, part.from + static_cast<int64_t>(total),
                                      buffer_ + total, part.length - total, more))
      return error;
    total += more;
  }
  return Delivered(part, count, total, buffer_, bytes, got);
}

}  // namespace platform::posix
