#include "dos/backward_search.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "dos/byte_search.h"

namespace dos {

namespace {

constexpr int kSlots = 2;

struct Segment {
  int64_t low = 0, high = 0;
  const uint8_t* view = nullptr;  // the bytes in place, or null when read into slot
  int slot = -1;
};

struct SegmentRead {
  int error = 0;
  uint8_t* bytes = nullptr;
  size_t got = 0;
};

// Reads the segments the search asks for, in the order asked. A read ahead
// is begun by the source itself where it can (SegmentSource::Begin), else on
// a thread of the reader's own, so that the next read starts the moment the
// one before it ends, while the search looks at other bytes. Without either
// (none was wanted yet, or no thread could be made) each read is made when
// its bytes are taken. When the reader goes, the reads the source began are
// completed, and its thread ends after the read it is making.
class SegmentReader {
 public:
  SegmentReader(SegmentSource& source, size_t spare) : source_(source), spare_(spare) {}
  ~SegmentReader() {
    CompleteBegun();
    if (!thread_.joinable()) return;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
    }
    asked_.notify_all();
    thread_.join();
  }
  SegmentReader(const SegmentReader&) = delete;
  SegmentReader& operator=(const SegmentReader&) = delete;

  // Begins the read of [low, high) into slot, which must hold nothing the
  // search still looks at; ahead when the search looks at other bytes before
  // it takes these.
  void Begin(int slot, int64_t low, int64_t high, bool ahead) {
    if (ahead && beginnable_) {
      Slot& s = slots_[static_cast<size_t>(slot)];
      s.low = low;
      s.high = high;
      if (source_.Begin(slot, low, static_cast<size_t>(high - low), spare_)) {
        s.state = State::Begun;
        return;
      }
      // The thread's reads come one at a time, after the source's.
      beginnable_ = false;
      CompleteBegun();
    }
    if (ahead && !thread_.joinable() && threadable_) Start();
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      Slot& s = slots_[static_cast<size_t>(slot)];
      s.low = low;
      s.high = high;
      s.state = State::Asked;
      s.order = ++asked_count_;
    }
    if (thread_.joinable()) asked_.notify_all();
  }

  // Waits for the read begun into slot and gives its outcome.
  SegmentRead Take(int slot) {
    Slot& s = slots_[static_cast<size_t>(slot)];
    if (s.state == State::Begun || (!thread_.joinable() && s.state == State::Asked)) {
      s.state = State::Idle;
      return Perform(slot, s.low, s.high);
    }
    if (!thread_.joinable()) {
      s.state = State::Idle;
      return s.read;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return s.state == State::Done; });
    s.state = State::Idle;
    return s.read;
  }

 private:
  // Begun: by the source, on the searching thread, which completes it.
  enum class State : uint8_t { Idle, Begun, Asked, Reading, Done };
  struct Slot {
    State state = State::Idle;
    int64_t low = 0, high = 0;
    uint64_t order = 0;  // the reads go in the order they were asked for
    SegmentRead read;
  };

  void Start() {
    try {
      thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
      // No thread to be had: the reads are made as their bytes are taken.
      threadable_ = false;
    }
  }

  // Completes the reads the source began; the search takes their outcome later.
  void CompleteBegun() {
    for (size_t slot = 0; slot < slots_.size(); ++slot) {
      Slot& s = slots_[slot];
      if (s.state != State::Begun) continue;
      s.read = Perform(static_cast<int>(slot), s.low, s.high);
      s.state = State::Done;
    }
  }

  SegmentRead Perform(int slot, int64_t low, int64_t high) {
    SegmentRead read;
    read.error =
        source_.Read(slot, low, static_cast<size_t>(high - low), spare_, read.bytes, read.got);
    return read;
  }

  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      Slot* next = nullptr;
      asked_.wait(lock, [&] {
        next = nullptr;
        for (Slot& s : slots_) {
          if (s.state == State::Asked && (next == nullptr || s.order < next->order)) next = &s;
        }
        return quit_ || next != nullptr;
      });
      if (quit_) return;
      next->state = State::Reading;
      const int slot = static_cast<int>(next - slots_.data());
      const int64_t low = next->low, high = next->high;
      lock.unlock();
      const SegmentRead read = Perform(slot, low, high);
      lock.lock();
      next->read = read;
      next->state = State::Done;
      done_.notify_all();
    }
  }

  SegmentSource& source_;
  const size_t spare_;
  bool beginnable_ = true;  // until the source first declines to begin a read
  bool threadable_ = true;
  std::mutex mutex_;
  std::condition_variable asked_, done_;
  std::array<Slot, kSlots> slots_{};
  uint64_t asked_count_ = 0;
  bool quit_ = false;
  std::thread thread_;  // last, so that it starts after everything it uses
};

BackwardSearchEnd Failed(int error) {
  BackwardSearchEnd end;
  end.kind = BackwardSearchEnd::Kind::Failed;
  end.error = error;
  return end;
}

BackwardSearchEnd Ended(BackwardSearchEnd::Kind kind) {
  BackwardSearchEnd end;
  end.kind = kind;
  return end;
}

}  // namespace

BackwardSearchEnd SearchBackward(SegmentSource& source, int64_t start, int64_t stop,
                                 const uint8_t* pattern, size_t length) {
  if (length == 0 || stop - start < static_cast<int64_t>(length)) return {};
  const size_t overlap = length - 1;
  // The first bytes of the segment above the one searched, for a buffer.
  const std::unique_ptr<uint8_t[]> head(new (std::nothrow) uint8_t[overlap + 1]);
  if (!head) return Ended(BackwardSearchEnd::Kind::OutOfMemory);
  const auto lowOf = [&](int64_t high) {
    return std::max(start, (high - 1) / kSearchSegment * kSearchSegment);
  };
  // How many bytes above high the segment below it is searched with.
  const auto carriedAbove = [&](int64_t high) {
    return static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(overlap), stop - high));
  };
  SegmentReader reader(source, overlap);

  // The segments whose bytes were asked for, at most two, the next one first;
  // planned is the top of the highest segment not yet asked for.
  std::array<Segment, kSlots> ahead;
  size_t aheadCount = 0;
  int64_t planned = stop;
  std::array<bool, kSlots> slotBusy{};
  int64_t taken = 0;  // segments
  // Asks for the bytes of the segments below until limit are asked for.
  const auto plan = [&](size_t limit) {
    while (aheadCount < limit && planned > start) {
      Segment segment;
      segment.high = planned;
      segment.low = lowOf(planned);
      const size_t count = static_cast<size_t>(segment.high - segment.low);
      segment.view = source.View(segment.low, count + carriedAbove(segment.high));
      if (segment.view == nullptr) {
        const auto free = std::find(slotBusy.begin(), slotBusy.end(), false);
        if (free == slotBusy.end()) return;
        *free = true;
        segment.slot = static_cast<int>(free - slotBusy.begin());
        reader.Begin(segment.slot, segment.low, segment.high, taken >= kSegmentsBeforeReadAhead);
      }
      ahead[aheadCount++] = segment;
      planned = segment.low;
    }
  };

  for (;;) {
    const bool readingAhead = taken >= kSegmentsBeforeReadAhead;
    plan(readingAhead ? ahead.size() : 1);
    if (aheadCount == 0) return {};
    const Segment segment = ahead[0];
    std::move(ahead.begin() + 1, ahead.begin() + static_cast<std::ptrdiff_t>(aheadCount),
              ahead.begin());
    --aheadCount;
    ++taken;
    const size_t count = static_cast<size_t>(segment.high - segment.low);
    const size_t carried = carriedAbove(segment.high);
    const uint8_t* bytes = segment.view;
    if (bytes == nullptr) {
      const SegmentRead read = reader.Take(segment.slot);
      if (read.error != 0) return Failed(read.error);
      if (read.got < count) return Ended(BackwardSearchEnd::Kind::Cut);
      std::memcpy(read.bytes + count, head.get(), carried);
      bytes = read.bytes;
    }
    // The read of the next segment begins before this one is searched.
    if (readingAhead) plan(ahead.size());
    const int64_t index = LastIndexOf(bytes, count + carried, pattern, length);
    std::memcpy(head.get(), bytes, std::min(overlap, count + carried));
    if (segment.slot >= 0) slotBusy[static_cast<size_t>(segment.slot)] = false;
    bool cut = false;
    if (const int error = source.Changed(cut)) return Failed(error);
    if (cut) return Ended(BackwardSearchEnd::Kind::Cut);
    if (index >= 0) {
      BackwardSearchEnd end;
      end.found = segment.low + index;
      return end;
    }
  }
}

}  // namespace dos
