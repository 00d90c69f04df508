// FindFromEnd against a brute-force reference over many generated files.
//
// The reference does not move bytes through a window: it works out which file
// ranges the backward passes cover and scans each range directly. The first
// pass covers what a read of W bytes at P0 = max(0, end - W) delivers; every
// later pass starts S = W - L bytes earlier (at 0 at the latest) and covers the
// bytes up to the first L bytes of the pass before it. The range nearest the
// end that holds the identifier decides, and in it the lowest offset wins.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "common/exe_patcher.h"
#include "faulty_dos.h"
#include "test_helpers.h"

namespace common {
namespace {

using testing_support::Bytes;
using testing_support::TempDrives;
using testing_support::WriteFile;

struct Range {
  int64_t start, stop;  // [start, stop)
};

// The file ranges that the passes search, nearest the end first.
std::vector<Range> Passes(int64_t size, int64_t window, int64_t idLength, int64_t skip) {
  std::vector<Range> passes;
  int64_t start = std::max<int64_t>(size - skip - window, 0);
  passes.push_back({start, std::min(start + window, size)});
  while (start > 0) {
    const int64_t next = std::max<int64_t>(start - (window - idLength), 0);
    passes.push_back({next, std::min(start + idLength, passes.back().stop)});
    start = next;
  }
  return passes;
}

int64_t ReferenceFind(const Bytes& file, const Bytes& id, int64_t window, int64_t skip) {
  const int64_t length = static_cast<int64_t>(id.size());
  for (const Range& pass : Passes(static_cast<int64_t>(file.size()), window, length, skip)) {
    for (int64_t i = pass.start; i + length <= pass.stop; ++i) {
      if (std::equal(id.begin(), id.end(), file.begin() + i)) return i;
    }
  }
  return -1;
}

struct Model {
  uint32_t seed;
  uint16_t window;
  Bytes id;
  int32_t skip;
  Bytes file;
  std::vector<std::string> placed;  // what the generator put where, for the failure report

  std::string Describe() const {
    std::ostringstream out;
    out << "seed " << seed << ", size " << file.size() << ", window " << window << ", id length "
        << id.size() << ", tail skip " << skip << ", placed:";
    for (const std::string& p : placed) out << ' ' << p;
    return out.str();
  }
};

// A file of one of the sizes where the windows meet the file's ends in every way,
// with copies of the identifier, and identifiers split in two, near the borders
// of the passes.
Model Generate(uint32_t seed) {
  std::mt19937 rng(seed);
  const auto pick = [&rng](int64_t low, int64_t high) {  // [low, high]
    return std::uniform_int_distribution<int64_t>(low, high)(rng);
  };
  Model m;
  m.seed = seed;
  m.window = pick(0, 3) == 0 ? 512 : 4096;
  const int64_t lengths[] = {1, 2, 3, 6, 16};
  const int64_t length = lengths[pick(0, 4)];
  const int64_t step = m.window - length;

  // Noisy files use a small alphabet that the identifier shares, so chance
  // matches and near-matches lie everywhere; clean files hold only what is placed.
  const bool noisy = pick(0, 2) == 0;
  const int alphabet = noisy ? static_cast<int>(pick(2, 3)) : 0x60;
  const uint8_t base = noisy ? 'A' : 0x60;
  const auto filler = [&] { return static_cast<uint8_t>(base + pick(0, alphabet - 1)); };
  m.id.resize(static_cast<size_t>(length));
  for (uint8_t& b : m.id) b = noisy ? filler() : static_cast<uint8_t>(pick(1, 0x5F));

  const int64_t skips[] = {0, 0, 0, 1, length, 700, 5000};
  m.skip = static_cast<int32_t>(skips[pick(0, 6)]);
  int64_t size = 0;
  switch (pick(0, 5)) {
    case 0:
      size = pick(0, length + 1);
      break;  // shorter than the id
    case 1:
      size = 4096 + pick(-8, 8);
      break;
    case 2:
      size = 8192 + pick(-8, 8);
      break;
    case 3:
      size = m.window + m.skip + pick(1, 4) * step + pick(-2, 2);
      break;  // last pass of S
    case 4:
      size = m.window + m.skip + pick(1, 4) * step + pick(-length - 1, length + 1);
      break;
    default:
      size = pick(0, 20000);
      break;
  }
  size = std::max<int64_t>(size, 0);
  m.file.resize(static_cast<size_t>(size));
  for (uint8_t& b : m.file) b = filler();

  const auto place = [&](int64_t at, size_t from, size_t to, const char* what) {
    if (at < 0 || at + static_cast<int64_t>(to - from) > size) return;
    std::copy(m.id.begin() + static_cast<std::ptrdiff_t>(from),
              m.id.begin() + static_cast<std::ptrdiff_t>(to),
              m.file.begin() + static_cast<std::ptrdiff_t>(at));
    m.placed.push_back(std::string(what) + "@" + std::to_string(at));
  };
  const std::vector<Range> passes = Passes(size, m.window, length, m.skip);
  const auto passStart = [&] {
    return passes[static_cast<size_t>(pick(0, static_cast<int64_t>(passes.size()) - 1))].start;
  };
  const int64_t copies = pick(0, 4);
  for (int64_t c = 0; c < copies; ++c) {
    switch (pick(0, 5)) {
      case 0:
        place(0, 0, m.id.size(), "id");
        break;
      case 1:
        place(size - length - pick(0, 3), 0, m.id.size(), "id");
        break;
      case 2:
        place(passStart() - pick(1, length), 0, m.id.size(), "id");
        break;  // across a border
      case 3:
        place(passStart() + pick(0, 2), 0, m.id.size(), "id");
        break;
      case 4:
        place(pick(0, size), 0, m.id.size(), "id");
        break;
      default: {
        // The head of an identifier where a pass ends and its tail where the pass
        // before it starts: bytes that are not adjacent in the file.
        if (length < 2) break;
        const size_t cut = static_cast<size_t>(pick(1, length - 1));
        const int64_t tail = passStart();
        const int64_t headEnd = pick(0, 1) == 0 ? step : std::max<int64_t>(tail - step, 0) + step;
        place(headEnd - static_cast<int64_t>(cut), 0, cut, "head");
        place(tail, cut, m.id.size(), "tail");
        break;
      }
    }
  }
  return m;
}

// Both ways the bytes reach the windows: lent by the host DOS layer from what
// it read ahead, and read into the window by one that lends nothing.
TEST(FindFromEndModelTest, AgreesWithTheReferenceOnGeneratedFiles) {
  TempDrives drives;
  const auto host = drives.MakeDos();
  testing_support::FaultyDos copying(*host);
  dos::Dos* const kinds[] = {host.get(), &copying};
  const auto file = drives.Root() / "ZOV.EXE";
  int failures = 0;
  int found = 0;
  constexpr uint32_t kFiles = 1500;
  for (uint32_t seed = 1; seed <= kFiles && failures < 5; ++seed) {
    const Model m = Generate(seed);
    WriteFile(file, m.file);
    const int64_t expected = ReferenceFind(m.file, m.id, m.window, m.skip);

    for (dos::Dos* const dos : kinds) {
      ExePatcher patcher(*dos);
      ASSERT_TRUE(patcher.Open("C:\\ZOV.EXE", StampMode::LeaveToSystem, m.window)) << m.Describe();
      const bool result =
          patcher.FindFromEnd(m.id.data(), static_cast<uint16_t>(m.id.size()), m.skip);
      const int64_t actual = result ? patcher.Position() : -1;
      EXPECT_EQ(patcher.Status(), 0) << m.Describe();
      if (actual != expected || (!result && patcher.Position() != 0)) {
        ++failures;
        ADD_FAILURE() << m.Describe() << (dos == &copying ? ", read into the window" : ", lent")
                      << "\n  expected " << expected << ", got " << actual << " (Position "
                      << patcher.Position() << ")";
      }
      if (dos == host.get()) found += result ? 1 : 0;
      patcher.Close();
    }
  }
  // The generator must give both outcomes plenty of cases.
  EXPECT_GT(found, static_cast<int>(kFiles) / 4);
  EXPECT_LT(found, static_cast<int>(kFiles) * 3 / 4);
}

// A read that comes back short, as from a file cut meanwhile, ends the
// search as a changed file, whether it is a read of the search or the read
// of the window found: never a result from the bytes that were left.
TEST(FindFromEndModelTest, AReadCutShortEndsTheSearchAsAChangedFile) {
  TempDrives drives;
  const auto host = drives.MakeDos();
  const auto file = drives.Root() / "ZOV.EXE";
  int cases = 0;
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    const Model m = Generate(seed);
    const int64_t length = static_cast<int64_t>(m.id.size());
    // What the first window reaches is read first, the whole of it.
    const int64_t searched =
        Passes(static_cast<int64_t>(m.file.size()), m.window, length, m.skip).front().stop;
    if (searched < length) continue;
    WriteFile(file, m.file);
    const bool found = ReferenceFind(m.file, m.id, m.window, m.skip) >= 0;
    std::mt19937 rng(seed);
    // The first read is the search's; the second, once it found a copy, that
    // of its window, which holds at least the identifier.
    for (int nth = 1; nth <= (found ? 2 : 1); ++nth) {
      testing_support::FaultyDos faulty(*host);
      ExePatcher patcher(faulty);
      ASSERT_TRUE(patcher.Open("C:\\ZOV.EXE", StampMode::LeaveToSystem, m.window)) << m.Describe();
      faulty.ShortenNthRead(nth, static_cast<uint32_t>(rng() % (nth == 1 ? searched : length)));
      EXPECT_FALSE(patcher.FindFromEnd(m.id.data(), static_cast<uint16_t>(m.id.size()), m.skip))
          << m.Describe() << ", read " << nth << " cut";
      EXPECT_EQ(patcher.TakeStatus(), kFileChanged) << m.Describe() << ", read " << nth << " cut";
      EXPECT_EQ(patcher.FoundOffset(), 0);
      patcher.Close();
      ++cases;
    }
  }
  EXPECT_GT(cases, 200);
}

// The cases the reference itself is built on, worked out by hand.
TEST(FindFromEndModelTest, ReferenceCoversThePassesAsDescribed) {
  // 10000 bytes, window 4096, identifier 6: passes at 5904, 1814 and 0.
  const std::vector<Range> passes = Passes(10000, 4096, 6, 0);
  ASSERT_EQ(passes.size(), 3u);
  EXPECT_EQ(passes[0].start, 5904);
  EXPECT_EQ(passes[0].stop, 10000);
  EXPECT_EQ(passes[1].start, 1814);
  EXPECT_EQ(passes[1].stop, 5910);
  EXPECT_EQ(passes[2].start, 0);
  EXPECT_EQ(passes[2].stop, 1820);  // only what is left, plus the kept 6 bytes
}

}  // namespace
}  // namespace common
