/*
 * Finds the last copy of a pattern in an open file by giving SearchBackward a source that fetches
 * each segment with the Dos's own Seek and Read, then turns the way the search ended into a DOS
 * error code.
 */
#include "dos/dos.h"

#include <algorithm>
#include <memory>
#include <new>

#include "dos/backward_search.h"

namespace dos {

namespace {

// The segments of a file read through the Dos's own Seek and Read, into two
// buffers of the largest segment's size.
class ReadSegments : public SegmentSource {
 public:
  ReadSegments(Dos& dos, Handle handle, int64_t span)
      : dos_(dos),
        handle_(handle),
        capacity_(static_cast<size_t>(std::min(kSearchSegment, span))) {}

  int Read(int slot, int64_t offset, size_t count, size_t spare, uint8_t*& bytes,
           size_t& got) override {
    got = 0;
    std::unique_ptr<uint8_t[]>& buffer = buffers_[slot];
    // Each slot's buffer is allocated on its first use and kept for later segments, so the first
    // call's spare fixes its size.
    if (!buffer) buffer.reset(new (std::nothrow) uint8_t[capacity_ + spare]);
    if (!buffer || count > capacity_) return kInsufficientMemory;
    bytes = buffer.get();
    int64_t reached = 0;
    uint32_t delivered = 0;
    ErrorCode error = dos_.Seek(handle_, offset, SeekFrom::Start, reached);
    // Skipped after a failed Seek, so got is then 0.
    if (error == kOk) error = dos_.Read(handle_, bytes, static_cast<uint32_t>(count), delivered);
    got = delivered;
    return error;
  }

 private:
  Dos& dos_;
  const Handle handle_;
  const size_t capacity_;
  std::unique_ptr<uint8_t[]> buffers_[2];
};

}  // namespace

ErrorCode Dos::FindLast(Handle handle, int64_t start, int64_t stop, const uint8_t* pattern,
                        uint16_t length, int64_t& found) {
  found = -1;
  // Also keeps a negative span from ReadSegments, which casts it to size_t.
  if (length == 0 || stop - start < length) return kOk;
  ReadSegments segments(*this, handle, stop - start);
  const BackwardSearchEnd end = SearchBackward(segments, start, stop, pattern, length);
  switch (end.kind) {
    case BackwardSearchEnd::Kind::Searched:
      found = end.found;
      return kOk;
    // found is still -1 here and in the cases below.
    case BackwardSearchEnd::Kind::Cut:
      return kShortRead;
    case BackwardSearchEnd::Kind::Failed:
      return static_cast<ErrorCode>(end.error);
    case BackwardSearchEnd::Kind::OutOfMemory:
      break;
  }
  return kInsufficientMemory;
}

}  // namespace dos
