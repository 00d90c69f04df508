// What stands behind the screen layer: something that shows the video memory,
// delivers keys, keeps time and beeps. The real consoles are the platform's
// (platform::posix::TerminalConsole, platform::windows::WindowsConsole);
// HeadlessConsole has no display, for the tests and for runs nobody watches.
#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>

#include "screen/key_press.h"
#include "screen/video_memory.h"

namespace screen {

enum class CursorShape { Normal, Hidden };

struct CursorState {
  int col = 1, row = 1;  // screen positions
  CursorShape shape = CursorShape::Normal;
  bool operator==(const CursorState&) const = default;
};

class Console {
 public:
  virtual ~Console() = default;

  // Shows the video memory as it is now. The screen layer calls this before
  // every wait (key read, key test, pause, beep), so a backend may send only
  // what changed since the last call.
  virtual void Present(const VideoMemory& video, const CursorState& cursor, bool blink) = 0;
  // True when a key is waiting; never waits.
  virtual bool KeyAvailable() = 0;
  // Waits for the next key and takes it from the key buffer.
  virtual KeyPress ReadKey() = 0;
  // Waits for the next key and leaves it in the key buffer.
  virtual void WaitForKey() = 0;
  // Empties the key buffer.
  virtual void FlushKeys() = 0;
  // Waits ms milliseconds; keys pressed meanwhile stay in the key buffer.
  virtual void Pause(int ms) = 0;
  // Microseconds on a clock that never goes back, for waits that keep to a
  // schedule (a window effect's steps against one start time).
  virtual int64_t NowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  // Waits until NowMicros() reaches deadline, as Pause does; returns at once
  // when it has passed. A backend that can wait more finely than in whole
  // milliseconds should.
  virtual void PauseUntil(int64_t deadline) {
    const int64_t left = deadline - NowMicros();
    if (left > 0) Pause(static_cast<int>((left + 999) / 1000));
  }
  virtual void Beep(int hz, int ms) = 0;
  // Text for the screen the console goes back to when it is given back (the
  // shell's, after an alternate screen), written then; ignored by a console
  // that goes back to none.
  virtual void SetFarewell(std::string_view /*text*/) {}
  // A black-and-white display: colours are then drawn in their monochrome
  // attributes (ColorPair::Pick).
  virtual bool Monochrome() const = 0;
};

}  // namespace screen
