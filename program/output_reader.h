// Whether standard output is still read, for a program that ends after
// printing: a reader that stopped reading ("| head -1") ends the output, and
// the program ends quietly with exit code 0, as a POSIX program ends on
// SIGPIPE; only other failures to write (a full disk) are its own. Each host
// implements it in platform/ (output_reader.cc).
#pragma once

namespace program {

// Whether writing to standard output failed, leaving error in errno, because
// its reader is gone: a pipe closed at the other end.
bool OutputReaderGone(int error);

}  // namespace program
