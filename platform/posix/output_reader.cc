#include "program/output_reader.h"

#include <cerrno>

namespace program {

// Reached where SIGPIPE is ignored (a shell's trap '' PIPE, some services):
// the write then fails with EPIPE instead of ending the program.
bool OutputReaderGone(int error) {
  return error == EPIPE;
}

}  // namespace program
