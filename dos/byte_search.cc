#include "dos/byte_search.h"

#include <cstring>

namespace dos {

namespace {

// Sixteen bytes, compared all at once: GCC and Clang turn these into the
// vector instructions of whatever processor they build for.
using Lanes = uint8_t __attribute__((vector_size(16)));

Lanes LoadLanes(const uint8_t* at) {
  Lanes lanes;
  std::memcpy(&lanes, at, sizeof lanes);
  return lanes;
}

bool AnyLane(Lanes lanes) {
  uint64_t halves[2];
  std::memcpy(halves, &lanes, sizeof halves);
  return (halves[0] | halves[1]) != 0;
}

bool MatchesAt(const uint8_t* at, const uint8_t* pattern, size_t length) {
  return at[0] == pattern[0] && at[length - 1] == pattern[length - 1] &&
         std::memcmp(at, pattern, length) == 0;
}

}  // namespace

int64_t LastIndexOf(const uint8_t* bytes, size_t count, const uint8_t* pattern, size_t length) {
  if (length == 0 || count < length) return -1;
  constexpr size_t kBlock = 4 * sizeof(Lanes);
  const size_t lastByte = length - 1;
  // Candidates are the starts [0, candidates); a block of them is looked at
  // closely only where both its first and its last byte match somewhere.
  size_t candidates = count - length + 1;
  const Lanes first = Lanes{} + pattern[0];
  const Lanes last = Lanes{} + pattern[lastByte];
  while (candidates >= kBlock) {
    const size_t low = candidates - kBlock;
    const uint8_t* const block = bytes + low;
    Lanes hits{};
    for (size_t part = 0; part < kBlock; part += sizeof(Lanes)) {
      hits |= static_cast<Lanes>((LoadLanes(block + part) == first) &
                                 (LoadLanes(block + part + lastByte) == last));
    }
    if (AnyLane(hits)) {
      for (size_t i = kBlock; i-- > 0;) {
        if (MatchesAt(block + i, pattern, length)) return static_cast<int64_t>(low + i);
      }
    }
    candidates = low;
  }
  while (candidates-- > 0) {
    if (MatchesAt(bytes + candidates, pattern, length)) return static_cast<int64_t>(candidates);
  }
  return -1;
}

}  // namespace dos
