// Reads parts of a file straight from the disk into one reused buffer,
// bypassing the page cache (O_DIRECT): for a file that is not cached, reading
// it once, this is faster than reading through the cache, and it leaves the
// cache to what other programs use. Where the file system refuses direct
// reads (tmpfs, some network file systems) the reads go through the cache.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/posix/read_ahead.h"
#include "platform/posix/uring_reads.h"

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
  // A read begun into the buffer is completed by the Read of the same part.
  int Read(int64_t offset, size_t count, size_t spare, uint8_t*& bytes, size_t& got);

  // Begins the direct read that Read(offset, count, spare) then completes, on
  // reads under tag; false, with nothing begun, where the file cannot be read
  // directly or reads cannot be begun. Until it is completed the buffer is
  // the disk's: reads must wait for it before the reader goes.
  bool Begin(UringReads& reads, int tag, int64_t offset, size_t count, size_t spare);

 private:
  static constexpr size_t kAlignment = 4096;

  // Huge pages, where the host gives them, make a direct read several times
  // faster: the disk's transfers then go to a few large pieces of memory.
  static constexpr size_t kHugePage = size_t{2} << 20;

  // The part a direct read of [offset, offset + count) reads: it begins and
  // ends on the alignment, and holds the part skipped bytes from its start.
  struct Aligned {
    int64_t from = 0;
    size_t skipped = 0, length = 0;
  };
  static Aligned Align(int64_t offset, size_t count);

  bool Allocate(size_t spare);
  // Makes the buffer and the direct descriptor, where there can be one. 0 or the errno.
  int Prepare(size_t count, size_t spare);
  // The outcome of the direct read of part that got total bytes.
  static int Delivered(const Aligned& part, size_t count, size_t total, uint8_t* buffer,
                       uint8_t*& bytes, size_t& got);
  // The file system refused a direct read: this one and every later one go
  // through the page cache.
  int ReadCached(int64_t offset, size_t count, uint8_t*& bytes, size_t& got);
  // Completes the read begun.
  int Complete(int64_t offset, size_t count, uint8_t*& bytes, size_t& got);

  int descriptor_;  // the caller's
  ReadAt directRead_;
  int direct_ = -1;  // the same file opened for direct reads, when it can be
  bool tried_ = false;
  size_t capacity_;
  uint8_t* buffer_ = nullptr;  // aligned on kHugePage, inside the mapping
  void* mapping_ = nullptr;
  size_t mapped_ = 0;
  size_t size_ = 0;              // of the buffer
  UringReads* begun_ = nullptr;  // the reads of the read begun, when one is
  int tag_ = 0;
};

}  // namespace platform::posix
