// Reads parts of a file straight from the disk into one reused buffer,
// bypassing the page cache (O_DIRECT): for a file that is not cached, reading
// it once, this is faster than reading through the cache, and it leaves the
// cache to what other programs use. Where the file system refuses direct
// reads (tmpfs, some network file systems) the reads go through the cache.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/posix/read_ahead.h"

namespace platform::posix {

class DirectReader {
 public:
  // How the reads through the direct descriptor are made: as ReadFully
  // (read_ahead.h) does; a test gives one that fails as a file system does
  // that takes a direct open and then refuses its reads.
  using ReadAt = int (*)(int descriptor, int64_t offset, void* buffer, size_t count, size_t& got);

  // For parts of at most capacity bytes of descriptor's file, which stays
  // the caller's.
  DirectReader(int descriptor, size_t capacity, ReadAt directRead = ReadFully);
  ~DirectReader();
  DirectReader(const DirectReader&) = delete;
  DirectReader& operator=(const DirectReader&) = delete;

  // Reads bytes [offset, offset + count), count at most the capacity; bytes
  // points to them, followed by room for spare bytes more, until the next
  // read. got < count when the file ends sooner. 0 or the errno.
  int Read(int64_t offset, size_t count, size_t spare, uint8_t*& bytes, size_t& got);

 private:
  static constexpr size_t kAlignment = 4096;

  // Huge pages, where the host gives them, make a direct read several times
  // faster: the disk's transfers then go to a few large pieces of memory.
  static constexpr size_t kHugePage = size_t{2} << 20;

  bool Allocate(size_t spare);

  int descriptor_;  // the caller's
  ReadAt directRead_;
  int direct_ = -1;  // the same file opened for direct reads, when it can be
  bool tried_ = false;
  size_t capacity_;
  uint8_t* buffer_ = nullptr;  // aligned on kHugePage, inside the mapping
  void* mapping_ = nullptr;
  size_t mapped_ = 0;
  size_t size_ = 0;  // of the buffer
};

}  // namespace platform::posix
