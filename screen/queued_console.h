// What both real consoles do alike with their host's input: the keys wait in
// a KeyQueue, and every key read, key test, flush and pause is a loop of
// waits on the host until the queue or the clock says it is over. A pause
// lasts its time on NowMicros' clock whatever comes meanwhile, and the keys
// typed during it stay queued; a key test and a flush take what has come
// without waiting; a key read waits for as long as it takes, or until the
// host's input is gone (then Ctrl-Break). Outside Start and Stop nothing
// waits and a read gives Ctrl-Break. The host only waits: for input, a
// signal or a deadline, putting into the queue what came.
#pragma once

#include <cstdint>
#include <optional>

#include "screen/console.h"
#include "screen/key_queue.h"

namespace screen {

class QueuedConsole : public Console {
 public:
  bool KeyAvailable() override;
  KeyPress ReadKey() override;
  void WaitForKey() override;
  void FlushKeys() override;
  void Pause(int ms) override;
  void PauseUntil(int64_t deadline) override;

 protected:
  // Waits until input comes or NowMicros() reaches deadline (none: no limit)
  // and puts the keys that came into Keys(); may return sooner. A deadline
  // already passed takes only what is there.
  virtual void AwaitInput(std::optional<int64_t> deadline) = 0;

  KeyQueue& Keys() { return keys_; }
  // Between the host's Start and Stop.
  bool Running() const { return running_; }
  void SetRunning(bool running) { running_ = running; }

 private:
  KeyQueue keys_;
  bool running_ = false;
};

}  // namespace screen
