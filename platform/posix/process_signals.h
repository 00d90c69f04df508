// The one owner of the process's signal handlers. They are installed once
// and stay for the rest of the process; each part that acts on a signal
// registers its own step here, and the handler runs the steps in order:
// - SIGBUS goes first to the guard of a mapping being read (bus_guard.h),
//   which may take the fault and let the read go on;
// - a signal that ends the program from outside (SIGTERM, SIGHUP, SIGINT,
//   SIGQUIT) and a crash (SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL) remove the
//   file marked for removal (interrupt_cleanup.h) and put the terminal back
//   (terminal_signals.h), then take their course with what was there before
//   the owner: the default action, or a handler of the runtime's own (a
//   sanitizer's);
// - a resize (SIGWINCH) or a resume (SIGCONT) is handed to the terminal;
// - SIGXFSZ is ignored, so that a write past the file-size limit (ulimit -f)
//   fails with EFBIG and ends as a full disk does, instead of the program.
// A signal that was ignored when the handlers came (nohup) stays ignored.
// Steps run inside a signal handler: async-signal-safe calls only.
#pragma once

#include <signal.h>

namespace platform::posix {

// Installs the handlers the first time; later calls only answer. False when
// SIGBUS could not be taken over, and a mapping must not be read then.
bool InstallProcessSignals();

// The step of the guard of mappings: true when it took the fault.
using BusFaultStep = bool (*)(const siginfo_t& info);
// The terminal's steps: put it back before the program ends; note a resize or a resume.
using RestoreStep = void (*)();
using WakeStep = void (*)(int signal);

// Each replaces the step registered before; null removes it.
void SetBusFaultStep(BusFaultStep step);
void SetTerminalSteps(RestoreStep restore, WakeStep wake);

// The signals the handlers take, SIGXFSZ aside: for holding them back while
// the state a step reads is changed.
sigset_t OwnedSignals();

}  // namespace platform::posix
