#include "platform/posix/direct_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/posix/read_ahead.h"

namespace platform::posix {

void DirectReader::Free::operator()(uint8_t* bytes) const {
  std::free(bytes);
}

DirectReader::DirectReader(int descriptor, size_t capacity)
    : descriptor_(descriptor), capacity_(capacity) {}

DirectReader::~DirectReader() {
  if (direct_ >= 0) close(direct_);
}

bool DirectReader::Allocate(size_t spare) {
  // Room for a part that begins and ends off the alignment, and the spare bytes.
  const size_t size = (capacity_ + spare + 3 * kAlignment) / kAlignment * kAlignment;
  if (size <= size_) return true;
  buffer_.reset(static_cast<uint8_t*>(std::aligned_alloc(kAlignment, size)));
  size_ = buffer_ ? size : 0;
  return buffer_ != nullptr;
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
    const int error = ReadFully(direct_, from, buffer_.get(), length, total);
    if (error == 0) {
      bytes = buffer_.get() + skipped;
      got = total > skipped ? std::min(total - skipped, count) : 0;
      return 0;
    }
    if (error != EINVAL) return error;
    // The file system took the open but not the read: the cache it is.
    close(direct_);
    direct_ = -1;
  }
  bytes = buffer_.get();
  return ReadFully(descriptor_, offset, bytes, count, got);
}

}  // namespace platform::posix
