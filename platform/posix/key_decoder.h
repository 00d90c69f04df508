// Turns the bytes a terminal sends into PC keys: a pure function over a byte
// buffer, so it is tested from strings, sequences split across reads included.
//
// Letters, digits and other ASCII keys give their code; Enter 13, Esc 27 (a
// lone Esc once the caller says no more bytes are coming), Backspace (0x7F or
// 0x08) 8, Tab 9; arrows, Home, End, PgUp, PgDn, Ins, Del and F1-F12 give 0 and
// their scan codes, in the "ESC [", "ESC O", xterm-modifier and Linux-console
// forms; Alt+letter and Alt+digit (an Esc prefix) give 0 and their scan codes;
// Ctrl-C is Ctrl-Break; UTF-8 characters give their code-page-437 codes where
// one exists and are dropped otherwise.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "screen/key_press.h"

namespace screen {

struct DecodedKey {
  std::optional<KeyPress> key;  // none for a sequence that is dropped
  size_t consumed = 0;          // bytes used from the front of the input
};

// Decodes the key at the front of input. Returns consumed 0 when input holds
// only the start of a sequence and more bytes may complete it; with
// endOfInput true (the short wait after an Esc ran out) the bytes there are
// are decoded as they stand.
DecodedKey DecodeKey(std::string_view input, bool endOfInput);

}  // namespace screen
