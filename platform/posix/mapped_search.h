// The backward search of a host file for the last copy of a pattern, at the
// speed the machine reads: the search every host runs (backward_search.h)
// over a mapping of the file. A segment the page cache holds is searched in
// the mapping, where no byte is copied; one it does not hold is read straight
// from the disk (direct_reader.h), which a search that looks at each byte
// once gains most from, while the segment above it is searched. A file cut
// short by another program meanwhile ends the search (cut), and never the
// process (bus_guard.h); a page the disk cannot read ends it with the read's
// error.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::posix {

// found becomes the offset of the last copy of pattern[0, length) whose bytes
// lie in [start, stop) of descriptor's file, or -1. cut is true when the file
// ended before stop at any moment of the search; found means nothing then.
// 0 or the errno of a failed read.
int MappedFindLast(int descriptor, int64_t start, int64_t stop, const uint8_t* pattern,
                   size_t length, int64_t& found, bool& cut);

// Why the page at offset of descriptor's file could not be read through a
// mapping: 0 when the file was cut short there (the read finds its end, or
// bytes written back since); else the errno with which the disk fails the
// read again, an I/O error the search reports as such.
int MappedFaultCause(int descriptor, int64_t offset);

}  // namespace platform::posix
