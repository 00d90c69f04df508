#include "dos/byte_search.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define DOVRIN_X86 1
#endif

namespace dos {

namespace {

bool MatchesAt(const uint8_t* at, const uint8_t* pattern, size_t length) {
  return std::memcmp(at, pattern, length) == 0;
}

// The last candidate start below `candidates` where the whole pattern lies,
// or -1, looked at one by one: for the few starts that the blocks leave over.
int64_t LastIndexOfOneByOne(const uint8_t* bytes, size_t candidates, const uint8_t* pattern,
                            size_t length) {
  while (candidates-- > 0) {
    if (bytes[candidates] == pattern[0] && MatchesAt(bytes + candidates, pattern, length))
      return static_cast<int64_t>(candidates);
  }
  return -1;
}

// Blocks of candidate starts, from the last block down: a start is looked at
// closely only where both the pattern's first and its last byte match, which
// the processor's vector instructions tell for a whole block at once. Lanes
// holds the two bytes, gives the block's width and the mask of its starts
// that match both. Inlined, so that it takes the instructions of its caller.
template <typename Lanes>
__attribute__((always_inline)) inline int64_t LastIndexOfInBlocks(const uint8_t* bytes,
                                                                  size_t count,
                                                                  const uint8_t* pattern,
                                                                  size_t length) {
  const size_t lastByte = length - 1;
  size_t candidates = count - length + 1;
  const Lanes lanes(pattern[0], pattern[lastByte]);
  while (candidates >= Lanes::kWidth) {
    const size_t low = candidates - Lanes::kWidth;
    uint32_t hits = lanes.Matches(bytes + low, bytes + low + lastByte);
    while (hits != 0) {
      const int lane = 31 - __builtin_clz(hits);
      if (MatchesAt(bytes + low + lane, pattern, length)) return static_cast<int64_t>(low + lane);
      hits &= ~(uint32_t{1} << lane);
    }
    candidates = low;
  }
  return LastIndexOfOneByOne(bytes, candidates, pattern, length);
}

#ifdef DOVRIN_X86
class Sse2Lanes {
 public:
  static constexpr size_t kWidth = 16;
  Sse2Lanes(uint8_t first, uint8_t last)
      : first_(_mm_set1_epi8(static_cast<char>(first))),
        last_(_mm_set1_epi8(static_cast<char>(last))) {}
  uint32_t Matches(const uint8_t* firsts, const uint8_t* lasts) const {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(firsts));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lasts));
    return static_cast<uint32_t>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first_), _mm_cmpeq_epi8(b, last_))));
  }

 private:
  __m128i first_, last_;
};

class Avx2Lanes {
 public:
  static constexpr size_t kWidth = 32;
  __attribute__((target("avx2"))) Avx2Lanes(uint8_t first, uint8_t last)
      : first_(_mm256_set1_epi8(static_cast<char>(first))),
        last_(_mm256_set1_epi8(static_cast<char>(last))) {}
  __attribute__((target("avx2"))) uint32_t Matches(const uint8_t* firsts,
                                                   const uint8_t* lasts) const {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(firsts));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lasts));
    return static_cast<uint32_t>(_mm256_movemask_epi8(
        _mm256_and_si256(_mm256_cmpeq_epi8(a, first_), _mm256_cmpeq_epi8(b, last_))));
  }

 private:
  __m256i first_, last_;
};

__attribute__((target("avx2"))) int64_t LastIndexOfAvx2(const uint8_t* bytes, size_t count,
                                                        const uint8_t* pattern, size_t length) {
  return LastIndexOfInBlocks<Avx2Lanes>(bytes, count, pattern, length);
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

}  // namespace

int64_t LastIndexOf(const uint8_t* bytes, size_t count, const uint8_t* pattern, size_t length) {
  return LastIndexOf(ByteSearchWay::Widest, bytes, count, pattern, length);
}

int64_t LastIndexOf(ByteSearchWay way, const uint8_t* bytes, size_t count, const uint8_t* pattern,
                    size_t length) {
  if (length == 0 || count < length) return -1;
#ifdef DOVRIN_X86
  if (way == ByteSearchWay::Widest && HasAvx2())
    return LastIndexOfAvx2(bytes, count, pattern, length);
  if (way != ByteSearchWay::Plain)
    return LastIndexOfInBlocks<Sse2Lanes>(bytes, count, pattern, length);
#else
  (void)way;
#endif
  return LastIndexOfOneByOne(bytes, count - length + 1, pattern, length);
}

}  // namespace dos
