// The backward search of a file for the last copy of a pattern, the one loop
// that every host runs: the range is walked from its end in segments, each
// searched together with the first bytes of the one above it, so that a copy
// across their border is found, and the search ends with the first segment
// that holds a copy. Past its first segments, while one segment is searched,
// the next one that is not in place is already being read into the source's
// other buffer (segment_source.h): begun by the source itself where it can,
// else on a thread of the search's own. A search of a file the disk must
// deliver then runs at the disk's speed, not at that of the disk and the
// search one after the other. Every read is over and the thread is gone when
// the search returns, whatever its end: no read of the search outlives it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dos/segment_source.h"

namespace dos {

// The segments lie on multiples of this from the start of the file, as
// direct reads want them: large enough that a read costs little beside the
// bytes it delivers, small enough that a search stops soon after its copy.
inline constexpr int64_t kSearchSegment = int64_t{4} << 20;

// A read ahead costs a second buffer, a thread, and at the end a segment read
// for nothing, which a search that ends soon, as one for a copy near the end
// of a file does, never wins back: the first segments are read one after the
// other, on the searching thread, and only a search that goes on past them
// reads ahead.
inline constexpr int64_t kSegmentsBeforeReadAhead = 4;

struct BackwardSearchEnd {
  enum class Kind : uint8_t {
    Searched,     // found tells what was found
    Cut,          // the file ended before the range's end: found means nothing
    Failed,       // a read failed, with the source's error
    OutOfMemory,  // no room for the bytes carried from one segment to the next
  };
  Kind kind = Kind::Searched;
  // The offset of the last copy of the pattern whose bytes all lie in the
  // range, or -1.
  int64_t found = -1;
  int error = 0;  // the source's, when Failed
};

// Searches [start, stop) of source's file for the last copy of
// pattern[0, length). An empty pattern, or a range shorter than it, finds
// nothing without a read.
BackwardSearchEnd SearchBackward(SegmentSource& source, int64_t start, int64_t stop,
                                 const uint8_t* pattern, size_t length);

}  // namespace dos
