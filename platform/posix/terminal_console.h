// The real terminal, through ncursesw: the 80 x 25 video memory shown with
// its code-page-437 glyphs and PC colours in the terminal's alternate screen,
// keys decoded into PC keys, beeps, pauses that keep typed keys queued. A
// terminal of 24 rows shows 24 of the 25, a larger one the screen in its
// middle; one smaller than 80 x 24 shows a notice until it is enlarged. The
// terminal is given back in its normal state on every way out: Stop, the
// destructor, SIGTERM, SIGHUP and SIGINT from outside.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "screen/queued_console.h"

namespace platform::posix {

class TerminalConsole : public screen::QueuedConsole {
 public:
  TerminalConsole();
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  // Takes over the terminal (/dev/tty). False with a reason when there is none.
  bool Start(std::string& error);
  // Gives the terminal back, then writes the farewell on its normal screen
  // (where the shell's lines are); safe to call more than once.
  void Stop();

  void Present(const screen::VideoMemory& video, const screen::CursorState& cursor,
               bool blink) override;
  void Beep(int hz, int ms) override;
  bool Monochrome() const override;
  void SetFarewell(std::string_view text) override;

 private:
  void AwaitInput(std::optional<int64_t> deadline) override;

  struct Impl;  // ncurses state and the frame state
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::posix
