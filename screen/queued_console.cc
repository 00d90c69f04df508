/*
 * Every key call and pause runs AwaitInput and then looks at keys_ or the clock, since one wait
 * may return early or bring no key.
 */
#include "screen/queued_console.h"

#include <algorithm>

namespace screen {

bool QueuedConsole::KeyAvailable() {
  if (!running_) return false;
  AwaitInput(NowMicros());
  return keys_.Ready();
}

KeyPress QueuedConsole::ReadKey() {
  if (!running_) return KeyQueue::kCtrlBreak;
  WaitForKey();
  return keys_.Take();
}

void QueuedConsole::WaitForKey() {
  if (!running_) return;
  while (!keys_.Ready()) AwaitInput(std::nullopt);
}

void QueuedConsole::FlushKeys() {
  if (!running_) return;
  AwaitInput(NowMicros());
  keys_.Clear();
}

void QueuedConsole::Pause(int ms) {
  // A negative ms counts as 0, and widening before multiplying keeps long pauses from overflowing
  // int.
  PauseUntil(NowMicros() + int64_t{std::max(ms, 0)} * 1000);
}

void QueuedConsole::PauseUntil(int64_t deadline) {
  if (!running_) return;
  while (NowMicros() < deadline) AwaitInput(deadline);
}

}  // namespace screen
