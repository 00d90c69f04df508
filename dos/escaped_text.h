// Text from outside the programs (a line of a file, a path, an argument, the
// value of an environment variable) as a message on standard output or
// standard error quotes it: each byte outside printable ASCII (0x20 to 0x7E)
// becomes \xHH, so no control byte reaches the terminal and a quoted newline
// never splits a message into two lines. A text of more than
// kEscapedTextMaxBytes bytes is cut after that many and marked with how many
// were left out, so a 1 MiB line is not echoed whole.
//
// Every message of both programs that quotes such a text quotes it through
// EscapedText, once: its result is already plain ASCII, so a message built
// from it is never escaped a second time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dos {

inline constexpr size_t kEscapedTextMaxBytes = 200;

// text as a message quotes it: "a\x1B[2Jb", or its first 200 bytes so
// escaped followed by "... (N more bytes)".
std::string EscapedText(std::string_view text);

}  // namespace dos
