#include "screen/queued_console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <vector>

#include "key_press_printer.h"

namespace screen {
namespace {

constexpr KeyPress kA{'a', 0}, kB{'b', 0}, kC{'c', 0};
constexpr KeyPress kBreak = KeyQueue::kCtrlBreak;

// A host on a virtual clock: keys arrive at set times, a wait lasts until the
// next arrival or its deadline, and a wait with neither finds the host's
// input gone, so that no test can hang.
class ScriptedConsole final : public QueuedConsole {
 public:
  struct Arrival {
    int64_t at;  // microseconds
    KeyPress key;
  };

  explicit ScriptedConsole(std::vector<Arrival> arrivals, bool start = true)
      : arrivals_(arrivals.begin(), arrivals.end()) {
    SetRunning(start);
  }

  void Stop() { SetRunning(false); }
  void HoldQueue(bool held) { Keys().Hold(held); }
  // The program is busy: time passes and nobody asks the host.
  void Busy(int64_t micros) { now_ += micros; }
  // The deadline of every wait asked of the host, in order.
  const std::vector<std::optional<int64_t>>& Waits() const { return waits_; }

  int64_t NowMicros() override { return now_; }
  void Present(const VideoMemory&, const CursorState&, bool) override {}
  void Beep(int, int) override {}
  bool Monochrome() const override { return false; }

 private:
  void AwaitInput(std::optional<int64_t> deadline) override {
    waits_.push_back(deadline);
    if (!arrivals_.empty() && (!deadline || arrivals_.front().at <= *deadline)) {
      now_ = std::max(now_, arrivals_.front().at);
      while (!arrivals_.empty() && arrivals_.front().at <= now_) {
        Keys().Accept(arrivals_.front().key);
        arrivals_.pop_front();
      }
    } else if (deadline) {
      now_ = std::max(now_, *deadline);
    } else {
      Keys().HangUp();
    }
  }

  std::deque<Arrival> arrivals_;
  int64_t now_ = 0;
  std::vector<std::optional<int64_t>> waits_;
};

TEST(QueuedConsoleTest, APauseLastsItsTimeAndKeepsTheKeysTypedMeanwhile) {
  ScriptedConsole console({{10'000, kA}, {20'000, kB}, {70'000, kC}});
  console.Pause(50);
  EXPECT_EQ(console.NowMicros(), 50'000) << "the pause ends with a key typed";
  for (const std::optional<int64_t>& deadline : console.Waits()) EXPECT_EQ(deadline, 50'000);
  ASSERT_TRUE(console.KeyAvailable());
  EXPECT_EQ(console.ReadKey(), kA);
  EXPECT_EQ(console.ReadKey(), kB);
  EXPECT_FALSE(console.KeyAvailable()) << "a key test waits for what is still to come";
  EXPECT_EQ(console.NowMicros(), 50'000);

  // To the microsecond, and a deadline passed waits not at all.
  console.PauseUntil(61'234);
  EXPECT_EQ(console.NowMicros(), 61'234);
  const size_t waits = console.Waits().size();
  console.PauseUntil(60'000);
  console.Pause(0);
  console.Pause(-5);
  EXPECT_EQ(console.Waits().size(), waits);
  EXPECT_EQ(console.NowMicros(), 61'234);
}

TEST(QueuedConsoleTest, AReadWaitsForAReadyKeyOrTheEndOfInput) {
  ScriptedConsole console({{1'000'000, kA}});
  EXPECT_EQ(console.ReadKey(), kA);
  EXPECT_EQ(console.NowMicros(), 1'000'000);
  EXPECT_EQ(console.Waits(), std::vector<std::optional<int64_t>>{std::nullopt});

  // While the screen is hidden a typed key answers nothing; Ctrl-Break ends
  // the wait all the same.
  ScriptedConsole hidden({{1'000, kA}, {2'000, kBreak}, {3'000, kB}});
  hidden.HoldQueue(true);
  EXPECT_EQ(hidden.ReadKey(), kBreak);
  EXPECT_EQ(hidden.NowMicros(), 2'000);

  // Input gone: Ctrl-Break, and for ever at once.
  ScriptedConsole gone({});
  EXPECT_EQ(gone.ReadKey(), kBreak);
  const size_t waits = gone.Waits().size();
  EXPECT_TRUE(gone.KeyAvailable());
  gone.WaitForKey();
  EXPECT_EQ(gone.ReadKey(), kBreak);
  EXPECT_EQ(gone.Waits().size(), waits + 1) << "only the key test asks the host";
}

TEST(QueuedConsoleTest, AFlushDropsTheKeysAlreadyTypedAndNoneStillToCome) {
  ScriptedConsole console({{1'000, kA}, {9'000, kB}});
  console.Busy(5'000);
  console.FlushKeys();
  EXPECT_EQ(console.NowMicros(), 5'000) << "a flush does not wait";
  EXPECT_EQ(console.ReadKey(), kB);
}

TEST(QueuedConsoleTest, BeforeStartAndAfterStopNothingWaits) {
  for (const bool started : {false, true}) {
    ScriptedConsole console({{1'000, kA}}, started);
    if (started) console.Stop();
    EXPECT_FALSE(console.KeyAvailable());
    EXPECT_EQ(console.ReadKey(), kBreak);
    console.WaitForKey();
    console.FlushKeys();
    console.Pause(100);
    console.PauseUntil(100'000);
    EXPECT_TRUE(console.Waits().empty());
    EXPECT_EQ(console.NowMicros(), 0);
  }
}

}  // namespace
}  // namespace screen
