// The backward search that every host runs, over a source that serves a file
// held in memory: the copies it finds across the borders of its segments and
// of the range, with the segments read, held in place, or both by turns; and
// its reads ahead: begun by the source where it offers that, else on a
// thread of their own, never into a buffer whose bytes are still to be
// searched, and all ended when the search returns, whatever its end.
#include "dos/backward_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace dos {
namespace {

using Bytes = std::vector<uint8_t>;
using Kind = BackwardSearchEnd::Kind;

constexpr int64_t kSegment = kSearchSegment;
const uint8_t kPattern[] = {0x05, 'P', 'H', 'O', 'N', 'E'};
constexpr size_t kLength = sizeof kPattern;

// Bytes with many of the pattern's first byte and none of its copies.
Bytes Filler(size_t size) {
  Bytes bytes(size);
  std::mt19937 rng(7);
  for (uint8_t& b : bytes) {
    const uint32_t r = rng();
    b = (r & 7) == 1 ? 0x05 : static_cast<uint8_t>('a' + r % 26);
  }
  return bytes;
}

// A file held in memory, served as a host would: some segments in place,
// the others read into two buffers. It checks, as a host cannot, the rules
// the search keeps with its source, and notes each break of them.
class MemorySource : public SegmentSource {
 public:
  MemorySource(const Bytes& file, int64_t start, int64_t stop)
      : file_(file), start_(start), stop_(stop), caller_(std::this_thread::get_id()) {}

  // Which segments are held in place, by their place from the top (0).
  std::function<bool(int64_t index)> inPlace = [](int64_t) { return false; };
  // Which segments' reads the source begins itself when asked to.
  std::function<bool(int64_t index)> begins = [](int64_t) { return false; };
  // The read of the segment at this place fails with this error.
  int64_t failAt = -1;
  int failError = 0;
  // The read of the segment at this place delivers one byte fewer.
  int64_t shortAt = -1;
  // Changed tells of a cut after the scan of the segment at this place.
  int64_t cutAfter = -1;
  // How long each read takes, so that reads are still running when the
  // search would rather be done.
  std::chrono::microseconds readTime{0};

  const uint8_t* View(int64_t offset, size_t count) override {
    Note(std::this_thread::get_id() != caller_, "a view asked for on another thread");
    if (!inPlace(IndexOf(offset))) return nullptr;
    Note(offset + static_cast<int64_t>(count) > stop_, "a view past the end of the range");
    return file_.data() + offset;
  }

  bool Begin(int slot, int64_t offset, size_t count, size_t /*spare*/) override {
    Note(std::this_thread::get_id() != caller_, "a read begun on another thread");
    const int64_t index = IndexOf(offset);
    const std::lock_guard<std::mutex> lock(mutex_);
    Note(declined_, "a read begun after the source declined one");
    if (!begins(index)) {
      declined_ = true;
      return false;
    }
    Note(begun_[slot].count != 0, "a read begun into a slot still being read");
    Start(slot, index);
    begun_[slot] = {offset, count};
    ++begunCount_;
    return true;
  }

  int Read(int slot, int64_t offset, size_t count, size_t spare, uint8_t*& bytes,
           size_t& got) override {
    const int64_t index = IndexOf(offset);
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      Note(++reading_ > 1, "two reads at once");
      if (begun_[slot].count != 0) {
        Note(std::this_thread::get_id() != caller_, "a read begun completed on another thread");
        Note(begun_[slot].offset != offset || begun_[slot].count != count,
             "a read completed that was not the one begun");
        begun_[slot] = {};
      } else {
        Start(slot, index);
      }
    }
    std::this_thread::sleep_for(readTime);
    Bytes& buffer = buffers_[slot];
    buffer.assign(count + spare, 0xEE);
    std::copy_n(file_.begin() + offset, count, buffer.begin());
    bytes = buffer.data();
    got = index == shortAt ? count - 1 : count;
    const std::lock_guard<std::mutex> lock(mutex_);
    --reading_;
    Note(ended_, "a read still running when the search ended");
    return index == failAt ? failError : 0;
  }

  int Changed(bool& cut) override {
    Note(std::this_thread::get_id() != caller_, "Changed asked on another thread");
    const std::lock_guard<std::mutex> lock(mutex_);
    cut = scanned_ == cutAfter;
    ++scanned_;
    return 0;
  }

  // Called when the search has returned; from then on no read may run.
  void End() {
    const std::lock_guard<std::mutex> lock(mutex_);
    Note(reading_ != 0, "a read still running when the search ended");
    for (const Part& part : begun_) Note(part.count != 0, "a read begun and never completed");
    ended_ = true;
  }

  std::vector<int64_t> Reads() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return reads_;
  }
  int ReadsElsewhere() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return readsElsewhere_;
  }
  int Begun() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return begunCount_;
  }
  int64_t Scanned() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return scanned_;
  }
  std::set<std::string> Breaks() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return breaks_;
  }

 private:
  struct Part {
    int64_t offset = 0;
    size_t count = 0;
  };

  // Notes the read of the segment at index into slot beginning; under the mutex.
  void Start(int slot, int64_t index) {
    Note(ended_, "a read begun after the search ended");
    // The bytes the slot holds must have been searched: their segment's
    // Changed came.
    Note(held_[slot] >= 0 && held_[slot] >= scanned_, "a buffer read into before its search");
    held_[slot] = index;
    if (std::this_thread::get_id() != caller_) ++readsElsewhere_;
    reads_.push_back(index);
  }

  // The place from the top of the segment that begins at offset.
  int64_t IndexOf(int64_t offset) const {
    const int64_t top = std::max(start_, (stop_ - 1) / kSegment * kSegment);
    return (top - offset + kSegment - 1) / kSegment;
  }
  void Note(bool broken, const char* rule) {
    if (broken) breaks_.insert(rule);
  }

  const Bytes& file_;
  const int64_t start_, stop_;
  const std::thread::id caller_;
  std::mutex mutex_;
  Bytes buffers_[2];
  int64_t held_[2] = {-1, -1};
  int64_t scanned_ = 0;  // the segments whose Changed came
  int reading_ = 0;
  bool ended_ = false;
  int readsElsewhere_ = 0;
  Part begun_[2];  // the reads the source began and the search has not completed
  int begunCount_ = 0;
  bool declined_ = false;
  std::vector<int64_t> reads_;
  std::set<std::string> breaks_;
};

BackwardSearchEnd Search(MemorySource& source, int64_t start, int64_t stop) {
  const BackwardSearchEnd end = SearchBackward(source, start, stop, kPattern, kLength);
  source.End();
  return end;
}

std::string Describe(const std::set<std::string>& breaks) {
  std::string text;
  for (const std::string& rule : breaks) text += rule + "; ";
  return text;
}

struct Way {
  const char* name;
  std::function<bool(int64_t)> inPlace;
};
const Way kWays[] = {
    {"read", [](int64_t) { return false; }},
    {"in place", [](int64_t) { return true; }},
    {"in place and read by turns", [](int64_t index) { return index % 2 == 0; }},
    {"read and in place by turns", [](int64_t index) { return index % 2 != 0; }},
};

TEST(BackwardSearchTest, FindsTheLastCopyWhollyInTheRangeAcrossEveryBorder) {
  // The borders low in the file lie where the search reads ahead, the top
  // one where it does not yet.
  const int64_t size = (kSegmentsBeforeReadAhead + 3) * kSegment + 12345;
  const Bytes base = Filler(static_cast<size_t>(size));
  struct Case {
    const char* name;
    std::vector<int64_t> copies;
    int64_t start, stop, found;
  };
  const int64_t top = (kSegmentsBeforeReadAhead + 3) * kSegment;  // below the top segment
  const std::vector<Case> cases = {
      {"none", {}, 0, size, -1},
      {"at 0, in the last segment", {0}, 0, size, 0},
      {"ending at stop", {size - 6}, 0, size, size - 6},
      {"ending one past stop does not count", {size - 6}, 0, size - 1, -1},
      {"across the top border", {top - 3}, 0, size, top - 3},
      {"the first byte alone below a border", {2 * kSegment - 1}, 0, size, 2 * kSegment - 1},
      {"the last byte alone above a border", {kSegment - 5}, 0, size, kSegment - 5},
      {"just below a border", {kSegment - 6}, 0, size, kSegment - 6},
      {"just above a border", {kSegment}, 0, size, kSegment},
      {"across a border, with one lower", {kSegment - 2, 100}, 0, size, kSegment - 2},
      {"the lower of two across one border",
       {kSegment - 4, kSegment + 2},
       0,
       kSegment + 7,
       kSegment - 4},
      {"two in one segment: the later", {kSegment + 10, kSegment + 4000}, 0, size, kSegment + 4000},
      {"before start does not count", {99}, 100, size, -1},
      {"at start", {4097, 5000}, 4097, 5003, 4097},
      {"a range of the pattern's length", {kSegment - 3}, kSegment - 3, kSegment + 3, kSegment - 3},
      {"a range shorter than the pattern", {kSegment - 3}, kSegment - 3, kSegment + 2, -1},
      {"a stop on a border", {kSegment - 6}, 0, kSegment, kSegment - 6},
      {"a stop one past a border", {kSegment - 5}, 0, kSegment + 1, kSegment - 5},
  };
  for (const Way& way : kWays) {
    for (const Case& c : cases) {
      Bytes file = base;
      for (const int64_t at : c.copies) std::copy_n(kPattern, kLength, file.begin() + at);
      MemorySource source(file, c.start, c.stop);
      source.inPlace = way.inPlace;
      const BackwardSearchEnd end = Search(source, c.start, c.stop);
      EXPECT_EQ(end.kind, Kind::Searched) << way.name << ": " << c.name;
      EXPECT_EQ(end.found, c.found) << way.name << ": " << c.name;
      EXPECT_EQ(Describe(source.Breaks()), "") << way.name << ": " << c.name;
    }
  }
}

// The search ends with the first segment that holds a copy, having searched
// every segment above it; nothing below it is searched, and at most one
// segment below it is read, none while the search has not begun to read
// ahead.
TEST(BackwardSearchTest, EndsWithTheFirstSegmentThatHoldsACopy) {
  const int64_t size = 10 * kSegment;
  const Bytes base = Filler(static_cast<size_t>(size));
  for (const int64_t place : {int64_t{0}, kSegmentsBeforeReadAhead - 1, int64_t{7}}) {
    Bytes file = base;
    const int64_t at = size - (place + 1) * kSegment + 100;
    std::copy_n(kPattern, kLength, file.begin() + at);
    MemorySource source(file, 0, size);
    const BackwardSearchEnd end = Search(source, 0, size);
    EXPECT_EQ(end.found, at) << place;
    EXPECT_EQ(source.Scanned(), place + 1) << place;
    const std::vector<int64_t> reads = source.Reads();
    ASSERT_GE(reads.size(), static_cast<size_t>(place + 1)) << place;
    EXPECT_LE(reads.size(),
              static_cast<size_t>(place < kSegmentsBeforeReadAhead ? place + 1 : place + 2))
        << place;
    for (size_t i = 0; i < reads.size(); ++i) EXPECT_EQ(reads[i], static_cast<int64_t>(i));
    EXPECT_EQ(Describe(source.Breaks()), "") << place;
  }
}

// The first segments are read on the searching thread, one after the
// other; past them, while a segment is searched the next one is read: begun
// by the source where it can, else on the search's own thread, from the
// first read the source declines to begin on.
TEST(BackwardSearchTest, ReadsAheadOnAThreadOfItsOwnPastTheFirstSegments) {
  const int64_t size = (kSegmentsBeforeReadAhead + 4) * kSegment;
  const Bytes file = Filler(static_cast<size_t>(size));
  {
    MemorySource source(file, 0, size);
    EXPECT_EQ(Search(source, 0, size).found, -1);
    EXPECT_EQ(source.Reads().size(), static_cast<size_t>(kSegmentsBeforeReadAhead + 4));
    EXPECT_EQ(source.ReadsElsewhere(), 4);
    EXPECT_EQ(Describe(source.Breaks()), "");
  }
  {
    MemorySource source(file, 100, kSegmentsBeforeReadAhead * kSegment);
    EXPECT_EQ(Search(source, 100, kSegmentsBeforeReadAhead * kSegment).found, -1);
    EXPECT_EQ(source.Reads().size(), static_cast<size_t>(kSegmentsBeforeReadAhead));
    EXPECT_EQ(source.ReadsElsewhere(), 0);
  }
  for (const int64_t declined : {int64_t{99}, kSegmentsBeforeReadAhead + 2}) {
    SCOPED_TRACE("begun by the source until " + std::to_string(declined));
    MemorySource source(file, 0, size);
    source.begins = [declined](int64_t index) { return index < declined; };
    EXPECT_EQ(Search(source, 0, size).found, -1);
    EXPECT_EQ(source.Reads().size(), static_cast<size_t>(kSegmentsBeforeReadAhead + 4));
    const int begun = static_cast<int>(std::min<int64_t>(declined - kSegmentsBeforeReadAhead, 4));
    EXPECT_EQ(source.Begun(), begun);
    EXPECT_EQ(source.ReadsElsewhere(), 4 - begun);
    EXPECT_EQ(Describe(source.Breaks()), "");
  }
  {
    // Held in place throughout: nothing is read.
    MemorySource source(file, 0, size);
    source.inPlace = [](int64_t) { return true; };
    EXPECT_EQ(Search(source, 0, size).found, -1);
    EXPECT_TRUE(source.Reads().empty());
  }
}

// A read that fails, one that comes back short, and a file found cut end the
// search at once, whichever segment it is, with a read ahead still running
// or queued: the search waits for it, and no read runs once it has returned.
TEST(BackwardSearchTest, AFailedOrShortReadOrACutEndsTheSearchWithNoReadLeftRunning) {
  const int64_t size = (kSegmentsBeforeReadAhead + 4) * kSegment + 777;
  Bytes file = Filler(static_cast<size_t>(size));
  std::copy_n(kPattern, kLength, file.begin() + 10);  // in the lowest segment only
  enum class Fault { Fail, Short, Cut };
  for (const Fault fault : {Fault::Fail, Fault::Short, Fault::Cut}) {
    for (int64_t place = 0; place <= kSegmentsBeforeReadAhead + 4; ++place) {
      for (const Way& way : kWays)
        for (const bool begins : {false, true}) {
          const std::string name = std::string(way.name) + (begins ? ", begun" : ", threaded") +
                                   ", " +
                                   (fault == Fault::Fail    ? "failed"
                                    : fault == Fault::Short ? "short"
                                                            : "cut") +
                                   " at " + std::to_string(place);
          MemorySource source(file, 0, size);
          source.inPlace = way.inPlace;
          source.begins = [begins](int64_t) { return begins; };
          source.readTime = std::chrono::microseconds(300);
          const bool read = !way.inPlace(place);
          if (fault == Fault::Fail) {
            source.failAt = place;
            source.failError = 42;
          } else if (fault == Fault::Short) {
            source.shortAt = place;
          } else {
            source.cutAfter = place;
          }
          const BackwardSearchEnd end = Search(source, 0, size);
          if (fault == Fault::Cut) {
            EXPECT_EQ(end.kind, Kind::Cut) << name;
            EXPECT_EQ(source.Scanned(), place + 1) << name;
          } else if (!read) {
            EXPECT_EQ(end.kind, Kind::Searched) << name;
            EXPECT_EQ(end.found, 10) << name;
          } else {
            EXPECT_EQ(end.kind, fault == Fault::Fail ? Kind::Failed : Kind::Cut) << name;
            if (fault == Fault::Fail) {
              EXPECT_EQ(end.error, 42) << name;
            }
            EXPECT_EQ(source.Scanned(), place) << name;
          }
          EXPECT_EQ(Describe(source.Breaks()), "") << name;
        }
    }
  }
}

// Reads slower and faster than the search by turns, at random: the bytes of
// each segment searched are its own whatever the order in which the reads
// and the searches end.
TEST(BackwardSearchTest, ReadsOfEverySpeedDeliverEachSegmentItsOwnBytes) {
  const int64_t size = (kSegmentsBeforeReadAhead + 6) * kSegment + 3;
  const Bytes base = Filler(static_cast<size_t>(size));
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    Bytes file = base;
    std::mt19937 rng(seed);
    const int64_t at = static_cast<int64_t>(rng() % static_cast<uint32_t>(size - 6));
    std::copy_n(kPattern, kLength, file.begin() + at);
    MemorySource source(file, 0, size);
    source.readTime = std::chrono::microseconds(rng() % 2 == 0 ? 0 : 2000);
    const uint32_t places = rng();
    source.inPlace = [places](int64_t index) { return (places >> index) % 4 == 0; };
    // Begun by the source up to a random place, then on the search's thread.
    const auto begunUntil = static_cast<int64_t>(rng() % 12);
    source.begins = [begunUntil](int64_t index) { return index < begunUntil; };
    const BackwardSearchEnd end = Search(source, 0, size);
    EXPECT_EQ(end.found, at) << "seed " << seed;
    EXPECT_EQ(Describe(source.Breaks()), "") << "seed " << seed;
  }
}

TEST(BackwardSearchTest, AnEmptyPatternFindsNothingWithoutARead) {
  const Bytes file = Filler(100);
  MemorySource source(file, 0, 100);
  const BackwardSearchEnd end = SearchBackward(source, 0, 100, kPattern, 0);
  EXPECT_EQ(end.kind, Kind::Searched);
  EXPECT_EQ(end.found, -1);
  EXPECT_TRUE(source.Reads().empty());
}

}  // namespace
}  // namespace dos
