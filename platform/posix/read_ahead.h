// Small reads of one host file that go on one after another, served from
// large blocks read ahead of them: a copy that reads its source in small
// pieces then costs one host read per block, not one per piece.
//
// A byte is handed out once: a read that asks again for bytes already handed
// out, or that falls outside what was read ahead, goes to the file. So a read
// that follows a write, or that checks bytes a second time, sees the file as
// it is, not as it was when the block was read. Forget drops what is held,
// for when the file was written through this process.
//
// Lend returns 0 or the errno of the failed host read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform::posix {

class ReadAhead {
 public:
  static constexpr size_t kBlockSize = size_t{1} << 20;

  // Reads up to count bytes at offset of descriptor; got is how many arrived,
  // fewer than count only at the end of the file. Bytes held in the block are
  // lent, not copied: bytes points into the block, or to buffer where they
  // were read into it, and stays valid until the next call.
  int Lend(int descriptor, int64_t offset, void* buffer, size_t count, const uint8_t*& bytes,
           size_t& got);
  void Forget();

 private:
  std::unique_ptr<uint8_t[]> block_;
  int64_t base_ = 0;            // the file offset of block_[0]
  int64_t low_ = 0, high_ = 0;  // the part of the block not yet handed out
  int64_t lastEnd_ = -1;        // where the previous read ended
};

// Reads count bytes at offset, retrying short and interrupted reads; got
// falls short only at the end of the file. 0 or the errno.
int ReadFully(int descriptor, int64_t offset, void* buffer, size_t count, size_t& got);

}  // namespace platform::posix
