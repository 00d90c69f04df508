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

// The reference for a search whose read of pass shortPass delivers at most
// shortGot bytes, as the file cut meanwhile gives them: each pass searches what
// its read delivered followed by the bytes kept from the pass before, the
// first idLength bytes of what that one searched, adjacent in the file or not.
int64_t ReferenceFindCut(const Bytes& file, const Bytes& id, int64_t window, int64_t skip,
                         size_t shortPass, int64_t shortGot) {
  const int64_t size = static_cast<int64_t>(file.size());
  const int64_t length = static_cast<int64_t>(id.size());
  int64_t p = std::max<int64_t>(size - skip - window, 0);
  int64_t count = window;
  Bytes kept;
  for (size_t pass = 0;; ++pass) {
    int64_t got = std::clamp<int64_t>(size - p, 0, count);
    if (pass == shortPass) got = std::min(got, shortGot);
    Bytes searched(file.begin() + p, file.begin() + p + got);
    searched.insert(searched.end(), kept.begin(), kept.end());
    const auto match = std::search(searched.begin(), searched.end(), id.begin(), id.end());
    if (match != searched.end()) return p + (match - searched.begin());
    if (p == 0) return -1;
    kept.assign(
        searched.begin(),
        searched.begin() + std::min<int64_t>(length, static_cast<int64_t>(searched.size())));
    const int64_t next = std::max<int64_t>(p - (window - length), 0);
    count = p - next;
    p = next;
  }
}

// A Dos that lends nothing: every read lands in the window.
class CopyingDos : public testing_support::FaultyDos {
 public:
  using FaultyDos::FaultyDos;
  dos::ErrorCode ReadLent(dos::Handle handle, void* buffer, uint32_t count, const uint8_t*& bytes,
                          uint32_t& got) override {
    return dos::Dos::ReadLent(handle, buffer, count, bytes, got);
  }
};

// One read of the search comes back shorter than the identifier, as from a
// file cut meanwhile, lent or read into the window: the search still finds
// what the reference finds in the bytes it was given.
TEST(FindFromEndModelTest, AReadCutShorterThanTheIdentifierAgreesWithTheReference) {
  struct Case {
    Model m;
    size_t shortPass;
    int64_t shortGot;
  };
  std::vector<Case> cases;
  {
    // By hand: 1504 bytes, window 512, identifier 16: passes at 992, 496 and
    // 0, the one at 496 cut to 5 bytes. The identifier is the last 3 bytes of
    // the pass at 0, those 5, and the first 8 of the pass at 992: only the
    // bytes kept over the cut make it whole.
    Model m;
    m.seed = 0;
    m.window = 512;
    m.skip = 0;
    m.file.assign(1504, 'A');
    for (int64_t i = 493; i < 501; ++i) m.file[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    for (int64_t i = 992; i < 1000; ++i) m.file[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    m.id.assign(m.file.begin() + 493, m.file.begin() + 501);
    m.id.insert(m.id.end(), m.file.begin() + 992, m.file.begin() + 1000);
    m.placed.push_back("id@493 over the cut");
    cases.push_back({m, 1, 5});
  }
  for (uint32_t seed = 1; seed <= 600; ++seed) {
    Model m = Generate(seed);
    const int64_t length = static_cast<int64_t>(m.id.size());
    const size_t passes =
        Passes(static_cast<int64_t>(m.file.size()), m.window, length, m.skip).size();
    if (length < 2 || passes < 2) continue;
    std::mt19937 rng(seed);
    const size_t shortPass = 1 + rng() % (passes - 1);
    cases.push_back({std::move(m), shortPass, static_cast<int64_t>(rng() % length)});
  }
  ASSERT_GT(cases.size(), 100u);
  ASSERT_EQ(ReferenceFindCut(cases[0].m.file, cases[0].m.id, 512, 0, 1, 5), 493);

  TempDrives drives;
  const auto host = drives.MakeDos();
  testing_support::FaultyDos lending(*host);
  CopyingDos copying(*host);
  testing_support::FaultyDos* const kinds[] = {&lending, &copying};
  const auto file = drives.Root() / "ZOV.EXE";
  int failures = 0;
  for (const Case& c : cases) {
    if (failures >= 5) break;
    const Model& m = c.m;
    WriteFile(file, m.file);
    const int64_t expected =
        ReferenceFindCut(m.file, m.id, m.window, m.skip, c.shortPass, c.shortGot);
    for (testing_support::FaultyDos* const dos : kinds) {
      ExePatcher patcher(*dos);
      ASSERT_TRUE(patcher.Open("C:\\ZOV.EXE", StampMode::LeaveToSystem, m.window)) << m.Describe();
      dos->ShortenNthRead(static_cast<int>(c.shortPass) + 1, static_cast<uint32_t>(c.shortGot));
      const bool result =
          patcher.FindFromEnd(m.id.data(), static_cast<uint16_t>(m.id.size()), m.skip);
      const int64_t actual = result ? patcher.Position() : -1;
      if (actual != expected) {
        ++failures;
        ADD_FAILURE() << m.Describe() << (dos == &copying ? ", read into the window" : ", lent")
                      << ", pass " << c.shortPass << " cut to " << c.shortGot << "\n  expected "
                      << expected << ", got " << actual;
      }
      patcher.Close();
    }
  }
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
