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

// Which of the processor's instructions the search uses: the widest the
// processor has (what LastIndexOf uses), or those that every processor of its
// kind has, or none. So the tests check every way on the machine they run on.
enum class ByteSearchWay : uint8_t { Widest, Common, Plain };
int64_t LastIndexOf(ByteSearchWay way, const uint8_t* bytes, size_t count, const uint8_t* pattern,
                    size_t length);

}  // namespace dos
