/*
 * Keys enter at the back and leave from the front; while held, the queue gains nothing but a
 * Ctrl-Break, which Ready looks for in front.
 */
#include "screen/key_queue.h"

namespace screen {

void KeyQueue::Accept(const KeyPress& key) {
  if (!held_) {
    keys_.push_back(key);
  } else if (key.ctrlBreak) {
    keys_.clear();
    keys_.push_back(key);
  }
}

bool KeyQueue::Ready() const {
  return hungUp_ || (!keys_.empty() && (!held_ || keys_.front().ctrlBreak));
}

KeyPress KeyQueue::Take() {
  if (keys_.empty()) return kCtrlBreak;  // hung up
  const KeyPress key = keys_.front();
  keys_.pop_front();
  return key;
}

}  // namespace screen
