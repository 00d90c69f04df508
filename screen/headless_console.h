// A console with no display: the video memory it is shown is kept in memory,
// keys come from a script, time runs on a virtual clock (a pause only advances
// it), and every key read, key wait, pause and beep is recorded with the
// screen as last shown. The tests run full-screen flows on it; it also serves
// a run that nobody watches, where no screen is seen and no key is pressed.
#pragma once

#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

#include "screen/console.h"

namespace screen {

class HeadlessConsole : public Console {
 public:
  enum class EventKind { KeyRead, KeyWait, Pause, Beep };
  struct Event {
    EventKind kind;
    int ms = 0;          // pause or beep length
    int hz = 0;          // beep pitch
    uint64_t time = 0;   // virtual time when the event began, in ms
    VideoMemory screen;  // as last presented
    CursorState cursor;
    bool blink = true;
  };
  // Thrown when a key is read or waited for and the script has none left, so a
  // test with too few keys fails instead of hanging.
  struct OutOfKeys {};

  explicit HeadlessConsole(bool monochrome = false);

  // Each byte is one key with that character code (scan code 0).
  void PushKeys(std::string_view chars);
  void PushKey(KeyPress key);
  // A key without a character: 0 and then the scan code.
  void PushExtended(uint8_t scan);
  void PushCtrlBreak();
  size_t KeysLeft() const { return keys_.size(); }

  const std::vector<Event>& Events() const { return events_; }
  void ClearEvents() { events_.clear(); }
  uint64_t Now() const { return now_; }
  // The screen, cursor and blink state as last presented.
  const VideoMemory& Shown() const { return shown_; }
  const CursorState& ShownCursor() const { return cursor_; }
  bool ShownBlink() const { return blink_; }
  void SetMonochrome(bool monochrome) { monochrome_ = monochrome; }
  // A slow terminal: every Present moves the virtual clock on by ms.
  void SetPresentCost(int ms) { presentCost_ = ms; }

  void Present(const VideoMemory& video, const CursorState& cursor, bool blink) override;
  bool KeyAvailable() override;
  KeyPress ReadKey() override;
  void WaitForKey() override;
  void FlushKeys() override;
  void Pause(int ms) override;
  // The virtual clock; PauseUntil then records a Pause of the milliseconds left.
  int64_t NowMicros() override { return static_cast<int64_t>(now_) * 1000; }
  void Beep(int hz, int ms) override;
  bool Monochrome() const override { return monochrome_; }

 private:
  void Record(EventKind kind, int ms = 0, int hz = 0);

  bool monochrome_;
  std::deque<KeyPress> keys_;
  std::vector<Event> events_;
  uint64_t now_ = 0;
  int presentCost_ = 0;
  VideoMemory shown_;
  CursorState cursor_;
  bool blink_ = true;
};

}  // namespace screen
