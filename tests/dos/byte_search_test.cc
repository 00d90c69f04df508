// LastIndexOf against a plain search from the end, each way it can search, on
// runs of bytes where copies and near-copies lie at every place the vector
// blocks meet.
#include "dos/byte_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace dos {
namespace {

using Bytes = std::vector<uint8_t>;

int64_t Reference(const Bytes& bytes, const Bytes& pattern) {
  if (pattern.empty() || bytes.size() < pattern.size()) return -1;
  for (size_t i = bytes.size() - pattern.size() + 1; i-- > 0;) {
    if (std::equal(pattern.begin(), pattern.end(), bytes.begin() + static_cast<ptrdiff_t>(i)))
      return static_cast<int64_t>(i);
  }
  return -1;
}

TEST(ByteSearchTest, FindsTheLastCopyAsAPlainSearchDoes) {
  std::mt19937 rng(11);
  const auto pick = [&rng](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(rng);
  };
  int found = 0;
  for (int round = 0; round < 4000; ++round) {
    // A small alphabet, so that first and last bytes match often without the rest.
    const int alphabet = pick(2, 4);
    Bytes pattern(static_cast<size_t>(pick(1, 20)));
    for (uint8_t& b : pattern) b = static_cast<uint8_t>('a' + pick(0, alphabet - 1));
    Bytes bytes(static_cast<size_t>(pick(0, 300)));
    for (uint8_t& b : bytes) b = static_cast<uint8_t>('a' + pick(0, alphabet));
    // Copies at the ends and around multiples of the 16- and 64-byte blocks.
    for (int copies = pick(0, 2); copies > 0; --copies) {
      const int64_t around = pick(0, 1) == 0 ? pick(0, 5) * 16 : static_cast<int64_t>(bytes.size());
      const int64_t at = around - static_cast<int64_t>(pattern.size()) + pick(-2, 2);
      if (at < 0 || at + pattern.size() > bytes.size()) continue;
      std::copy(pattern.begin(), pattern.end(), bytes.begin() + at);
    }
    const int64_t expected = Reference(bytes, pattern);
    for (const ByteSearchWay way :
         {ByteSearchWay::Widest, ByteSearchWay::Common, ByteSearchWay::Plain}) {
      ASSERT_EQ(LastIndexOf(way, bytes.data(), bytes.size(), pattern.data(), pattern.size()),
                expected)
          << "round " << round << ", " << bytes.size() << " bytes, pattern of " << pattern.size()
          << ", way " << static_cast<int>(way);
    }
    found += expected >= 0 ? 1 : 0;
  }
  EXPECT_GT(found, 1000);
  EXPECT_LT(found, 3000);
}

TEST(ByteSearchTest, EdgesOfTheRun) {
  const Bytes bytes = {'x', 'a', 'b', 'c', 'x', 'a', 'b', 'c'};
  const uint8_t abc[] = {'a', 'b', 'c'};
  EXPECT_EQ(LastIndexOf(bytes.data(), bytes.size(), abc, 3), 5) << "the last of two copies";
  EXPECT_EQ(LastIndexOf(bytes.data(), 7, abc, 3), 1) << "a copy cut by the end does not count";
  EXPECT_EQ(LastIndexOf(bytes.data(), 3, abc, 3), -1);
  EXPECT_EQ(LastIndexOf(bytes.data(), 0, abc, 3), -1);
  EXPECT_EQ(LastIndexOf(bytes.data(), bytes.size(), abc, 0), -1) << "an empty pattern";
  EXPECT_EQ(LastIndexOf(bytes.data(), bytes.size(), bytes.data(), bytes.size()), 0);
}

}  // namespace
}  // namespace dos
