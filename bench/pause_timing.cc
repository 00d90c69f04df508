// Measures, on the real terminal backend, how long the waits the programs
// make really last: a window effect of 40 steps of 10 ms (a window 80
// columns wide, as ZOVCFIG's), each of its steps, and a pause of 3000 ms.
// Run it in a terminal (or a tmux pane); it draws for a few seconds and
// prints the figures once the terminal is given back.
//
// Each wait is timed from the moment the previous one returned, so drawing
// and sending the screen count as part of a step, as the user sees it.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/posix/terminal_console.h"
#include "screen/screen.h"
#include "screen/window.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// The terminal, with the moment each wait returned written down.
class TimedConsole : public screen::Console {
 public:
  explicit TimedConsole(screen::Console& inner) : inner_(inner) {}
  std::vector<Clock::time_point> returns;
  double longestPresent = 0;  // ms, the longest time the terminal took to take a screen
  double latestWake = 0;      // ms, the most a wait overran its deadline

  void Present(const screen::VideoMemory& video, const screen::CursorState& cursor,
               bool blink) override {
    const Clock::time_point start = Clock::now();
    inner_.Present(video, cursor, blink);
    longestPresent = std::max(longestPresent, MsSince(start, Clock::now()));
  }
  bool KeyAvailable() override { return inner_.KeyAvailable(); }
  screen::KeyPress ReadKey() override { return inner_.ReadKey(); }
  void WaitForKey() override { inner_.WaitForKey(); }
  void FlushKeys() override { inner_.FlushKeys(); }
  void Pause(int ms) override {
    inner_.Pause(ms);
    returns.push_back(Clock::now());
  }
  int64_t NowMicros() override { return inner_.NowMicros(); }
  void PauseUntil(int64_t deadline) override {
    inner_.PauseUntil(deadline);
    returns.push_back(Clock::now());
    latestWake = std::max(latestWake, (inner_.NowMicros() - deadline) / 1000.0);
  }
  void Beep(int hz, int ms) override { inner_.Beep(hz, ms); }
  bool Monochrome() const override { return inner_.Monochrome(); }

 private:
  screen::Console& inner_;
};

struct EffectRun {
  double total = 0, shortestStep = 1e9, longestStep = 0, largestDrift = 0;
  int stepsOnTime = 0;  // ended within 0.5 ms of their place in the schedule
};

}  // namespace

int main() {
  constexpr int kRuns = 5, kStepMs = 10, kPauseMs = 3000;
  platform::posix::TerminalConsole terminal;
  std::string error;
  if (!terminal.Start(error)) {
    std::fprintf(stderr, "pause_timing: %s\n", error.c_str());
    return 1;
  }
  TimedConsole console(terminal);
  std::vector<EffectRun> effects;
  double pause = 0;
  int steps = 0;
  {
    screen::Screen s(console);
    screen::ColorSet colors;
    colors.text = {0x1F, 0x07};
    colors.header = {0x1E, 0x07};
    for (int run = 0; run < kRuns; ++run) {
      screen::Window window(s);
      window.Init(2, 2, 79, 24, colors);
      window.SetFrameChars(screen::kDoubleFrame);
      window.SetStepDelay(kStepMs);
      console.returns.clear();
      const Clock::time_point start = Clock::now();
      window.Draw();
      EffectRun result;
      Clock::time_point previous = start;
      steps = static_cast<int>(console.returns.size());
      for (size_t i = 0; i < console.returns.size(); ++i) {
        const double step = MsSince(previous, console.returns[i]);
        result.shortestStep = std::min(result.shortestStep, step);
        result.longestStep = std::max(result.longestStep, step);
        const double drift = MsSince(start, console.returns[i]) - kStepMs * double(i + 1);
        result.largestDrift = std::max(result.largestDrift, std::abs(drift));
        result.stepsOnTime += std::abs(drift) <= 0.5;
        previous = console.returns[i];
      }
      result.total = MsSince(start, previous);
      effects.push_back(result);
      window.SetStepDelay(0);
      window.Erase();
    }
    s.FastWrite("Now a pause of 3000 ms.", 3, 3, 0x1F);
    const Clock::time_point start = Clock::now();
    s.Delay(kPauseMs);
    pause = MsSince(start, Clock::now());
  }
  terminal.Stop();

  for (const EffectRun& e : effects) {
    std::printf(
        "window effect of %d steps of %d ms: %.2f ms (steps %.2f to %.2f ms, largest drift "
        "%.2f ms, %d steps within 0.5 ms)\n",
        steps, kStepMs, e.total, e.shortestStep, e.longestStep, e.largestDrift, e.stepsOnTime);
  }
  std::printf("pause of %d ms: %.2f ms\n", kPauseMs, pause);
  std::printf("longest screen update %.2f ms, latest wake-up %.2f ms after its deadline\n",
              console.longestPresent, console.latestWake);
  return 0;
}
