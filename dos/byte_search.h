// The search of a run of bytes for the last copy of a pattern, as fast as the
// memory delivers the bytes: a file of a gigabyte is scanned in the time it
// takes to read it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dos {

// The index of the last occurrence of pattern[0, length) that lies wholly in
// bytes[0, count), or -1; -1 for an empty pattern.
int64_t LastIndexOf(const uint8_t* bytes, size_t count, const uint8_t* pattern, size_t length);

}  // namespace dos
