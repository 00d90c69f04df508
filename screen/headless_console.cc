#include "screen/headless_console.h"

namespace screen {

HeadlessConsole::HeadlessConsole(bool monochrome) : monochrome_(monochrome) {}

void HeadlessConsole::PushKeys(std::string_view chars) {
  for (char c : chars) keys_.push_back(KeyPress{static_cast<uint8_t>(c), 0});
}

void HeadlessConsole::PushKey(KeyPress key) {
  keys_.push_back(key);
}

void HeadlessConsole::PushExtended(uint8_t scan) {
  keys_.push_back(KeyPress{0, scan});
}

// The same key as the terminal delivers for Ctrl-C.
void HeadlessConsole::PushCtrlBreak() {
  keys_.push_back(KeyPress{0, 0, true});
}

void HeadlessConsole::Present(const VideoMemory& video, const CursorState& cursor, bool blink) {
  shown_ = video;
  cursor_ = cursor;
  blink_ = blink;
  if (presentCost_ > 0) now_ += static_cast<uint64_t>(presentCost_);
}

bool HeadlessConsole::KeyAvailable() {
  return !keys_.empty();
}

KeyPress HeadlessConsole::ReadKey() {
  // Recorded before the check, so a test that runs out of keys still sees the
  // screen that was waiting for one.
  Record(EventKind::KeyRead);
  if (keys_.empty()) throw OutOfKeys{};
  KeyPress key = keys_.front();
  keys_.pop_front();
  return key;
}

void HeadlessConsole::WaitForKey() {
  Record(EventKind::KeyWait);
  if (keys_.empty()) throw OutOfKeys{};
}

void HeadlessConsole::FlushKeys() {
  keys_.clear();
}

void HeadlessConsole::Pause(int ms) {
  Record(EventKind::Pause, ms);
  if (ms > 0) now_ += static_cast<uint64_t>(ms);
}

void HeadlessConsole::Beep(int hz, int ms) {
  Record(EventKind::Beep, ms, hz);
  if (ms > 0) now_ += static_cast<uint64_t>(ms);
}

void HeadlessConsole::Record(EventKind kind, int ms, int hz) {
  events_.push_back(Event{kind, ms, hz, now_, shown_, cursor_, blink_});
}

}  // namespace screen
