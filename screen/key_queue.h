// The keys a real console has taken from its host and not yet handed on,
// with the rule for a screen the user cannot see: while the queue is held
// (the enlarge notice hides the screen), a typed key is dropped, as nobody
// could see what it would answer, and a Ctrl-Break still goes through: it
// takes the place of every key waiting. Keys queued before the hold stay,
// unready, until it ends. Once the host's input is gone (hung up), what
// follows is as after Ctrl-Break: Take gives the keys left and then
// Ctrl-Break for ever, ready at once, so that no wait lasts for ever.
#pragma once

#include <deque>

#include "screen/key_press.h"

namespace screen {

class KeyQueue {
 public:
  static constexpr KeyPress kCtrlBreak{0, 0, true};

  // A key that came from the host.
  void Accept(const KeyPress& key);
  // On while the screen is hidden.
  void Hold(bool held) { held_ = held; }
  // The host's input is gone.
  void HangUp() { hungUp_ = true; }
  bool HungUp() const { return hungUp_; }

  // True when Take has a key to hand on.
  bool Ready() const;
  // The next key, taken from the queue: for when Ready() holds.
  KeyPress Take();
  // Drops every key waiting.
  void Clear() { keys_.clear(); }

 private:
  std::deque<KeyPress> keys_;
  bool held_ = false;
  bool hungUp_ = false;
};

}  // namespace screen
