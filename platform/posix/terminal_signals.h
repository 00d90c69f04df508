// The terminal console's part in the process's signal handlers
// (process_signals.h). A resize (SIGWINCH) or a resume after a stop (SIGCONT)
// is only noted, since a handler may not touch the terminal library, and
// wakes a poll on WakeFd(); the console takes the news when it next looks. A
// signal that ends the program (SIGTERM, SIGHUP, SIGINT from outside, SIGQUIT
// and the crashes) writes the restore bytes to the terminal and puts its
// modes back, with async-signal-safe calls only, before it takes its course.
// The state the steps reach is process-wide, so at most one TerminalSignals
// is open at a time.
#pragma once

#include <signal.h>
#include <termios.h>

#include <string>
#include <string_view>

namespace platform::posix {

class TerminalSignals {
 public:
  struct News {
    bool resized = false;
    bool continued = false;
  };

  // The handled signals held back while it lives; they act once it ends.
  class Held {
   public:
    Held();
    ~Held();
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

   private:
    sigset_t old_;
  };

  TerminalSignals() = default;
  ~TerminalSignals() { Close(); }
  TerminalSignals(const TerminalSignals&) = delete;
  TerminalSignals& operator=(const TerminalSignals&) = delete;

  // Makes the self-pipe that wakes a wait. False with a reason.
  bool Open(std::string& error);
  // Registers the terminal's steps, the handlers installed first if they are
  // not yet; a fatal signal then gives tty back its shellModes. Called before
  // the terminal library starts, so it leaves these signals to us.
  void Install(int tty, const termios& shellModes);
  // Readable once a resize or a resume has come.
  int WakeFd() const { return wakeRead_; }
  // What a fatal signal writes to the terminal from now on (cut at 512 bytes).
  void SetRestore(std::string_view bytes);
  // What came since the last call; empties the self-pipe.
  News Take();
  // The terminal's steps removed (the handlers stay, for the other parts),
  // the pipe closed, the news dropped. Safe after a failed Open, and more
  // than once.
  void Close();

 private:
  int wakeRead_ = -1;
  bool installed_ = false;
};

}  // namespace platform::posix
