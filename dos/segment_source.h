// Where the backward search of a file (backward_search.h) gets the file's
// bytes from, one segment at a time: in place, where the host holds them so
// (a mapping of a part its page cache holds), or read into one of two
// buffers (a direct read from the disk, a plain read). The search is the
// same on every host; only its source differs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dos {

class SegmentSource {
 public:
  virtual ~SegmentSource() = default;

  // The bytes [offset, offset + count) of the file in place, without a copy,
  // when the host holds them so; null when they are to be read. The bytes
  // stay in place until the search ends, and are looked at only on the thread
  // that asked for them, which is the searching one. The default has none.
  virtual const uint8_t* View(int64_t /*offset*/, size_t /*count*/) { return nullptr; }

  // Reads the bytes [offset, offset + count) into the buffer of slot (0 or
  // 1): bytes points to them, followed by room for spare bytes more, until
  // the next Read into the same slot. got < count when the file ends sooner.
  // 0 or the host's error, which the search hands back as it is. The reads
  // come one at a time, in any order of slots, on the searching thread or on
  // one of the search's own, while the searching thread looks at the bytes of
  // the other slot or in place, and asks Changed.
  // A Read of a slot that Begin began completes that read.
  virtual int Read(int slot, int64_t offset, size_t count, size_t spare, uint8_t*& bytes,
                   size_t& got) = 0;

  // Begins the read that Read(slot, offset, count, spare) then completes,
  // without waiting for it: the host reads while the searching thread looks
  // at other bytes, with no thread of the search's own to hand the bytes
  // over. Asked on the searching thread only; false, with nothing begun,
  // when the host has no such reads, and then not asked again in the search.
  // Every read begun is completed before the search returns. The default has none.
  virtual bool Begin(int /*slot*/, int64_t /*offset*/, size_t /*count*/, size_t /*spare*/) {
    return false;
  }

  // Asked on the searching thread after the bytes of each segment were looked
  // at: cut becomes true when the file was found shorter than the end of the
  // range searched, or bytes in place could not be read as the file's since
  // the search began. 0 or the host's error (a disk that fails a page in
  // place). The default looks at nothing: a reading host learns of a cut file
  // from reads that come back short.
  virtual int Changed(bool& cut) {
    cut = false;
    return 0;
  }
};

}  // namespace dos
