// What DOS does on Ctrl-Break while its handler is its own: it ends the running
// program with exit code 255, here as a ProgramEnd (dos/program_end.h) marked
// as Ctrl-Break's. The keyboard services that see Ctrl-Break call it and need
// know nothing of what it ends.
#pragma once

#include "dos/program_end.h"

namespace dos {

[[noreturn]] inline void EndByCtrlBreak() {
  throw ProgramEnd{255, {}, true};
}

}  // namespace dos
