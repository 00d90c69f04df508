// The Windows console: the 80 x 25 video memory shown in a screen buffer of
// the program's own, its cells carrying the code-page-437 glyphs and the PC
// attribute byte as it is; keys from the console's input records, with their
// scan codes, as PC keys; Ctrl-C and Ctrl-Break as Ctrl-Break; pauses on a
// monotonic clock that keep typed keys queued; beeps. The buffer is made
// 80 x 25 where the console lets it (as large as the terminal under Wine);
// a window of 24 rows shows 24 of the 25, a larger one the screen in its
// middle, and one smaller than 80 x 24 that cannot be made larger shows a
// notice until it is enlarged. The user's own screen buffer and input modes come back on
// every way out: Stop, the destructor, the console window closed, the user
// logging off, and a crash.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "screen/queued_console.h"

namespace platform::windows {

class WindowsConsole : public screen::QueuedConsole {
 public:
  WindowsConsole();
  ~WindowsConsole() override;
  WindowsConsole(const WindowsConsole&) = delete;
  WindowsConsole& operator=(const WindowsConsole&) = delete;

  // Takes over the console. False with a reason when there is none.
  bool Start(std::string& error);
  // Gives the console back; safe to call more than once.
  void Stop();

  void Present(const screen::VideoMemory& video, const screen::CursorState& cursor,
               bool blink) override;
  void Beep(int hz, int ms) override;
  // Written into the user's screen buffer, at its cursor, once it is back.
  void SetFarewell(std::string_view text) override;
  bool Monochrome() const override;

 private:
  void AwaitInput(std::optional<int64_t> deadline) override;

  struct Impl;  // console handles and the frame state
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::windows
