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

int DirectReader::Read(int64_t offset, size_t count, size_t spare, uint8_t*& bytes, size_t& got) {
  got = 0;
  if (count > capacity_) return EINVAL;
  if (!Allocate(spare)) return ENOMEM;
  if (!tried_) {
    tried_ = true;
    // The open file itself is left as it is: its other reads still use the cache.
    const std::string self = "/proc/self/fd/" + std::to_string(descriptor_);
    direct_ = open(self.c_str(), O_RDONLY | O_DIRECT | O_CLOEXEC | O_NOCTTY);
  }
  if (direct_ >= 0) {
    // Direct reads begin and end on the alignment; the file's end may stop one sooner.
    const int64_t from = offset / int64_t{kAlignment} * int64_t{kAlignment};
    const auto skipped = static_cast<size_t>(offset - from);
    const size_t length = (skipped + count + kAlignment - 1) / kAlignment * kAlignment;
    size_t total = 0;
    const int error = directRead_(direct_, from, buffer_, length, total);
    if (error == 0) {
      bytes = buffer_ + skipped;
      got = total > skipped ? std::min(total - skipped, count) : 0;
      return 0;
    }
    if (error != EINVAL) return error;
    // The file system took the open but not the read: the cache it is.
    close(direct_);
    direct_ = -1;
  }
  bytes = buffer_;
  return ReadFully(descriptor_, offset, bytes, count, got);
}

}  // namespace platform::posix
