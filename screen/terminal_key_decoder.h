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
//
// A control sequence that is no key, is malformed (a parameter byte after an
// intermediate) or is longer than any key's is dropped whole, up to and with
// its final byte, however the bytes are split across reads: nothing of it
// arrives as a typed key. A pause inside a sequence (a slow remote link) does
// not end it: once "ESC [" (or the Linux console's "ESC [ [") has come, a
// pause leaves the sequence open and its tail, whenever it comes, is dropped.
// "ESC O" is Alt+O as well as the start of a cursor or function key, so after
// a pause it is Alt+O; the late final byte of an arrow or F1-F4 ('A'-'D',
// 'P'-'S') that comes next is dropped rather than typed. Only a lone Esc and
// "ESC O" are decided by the pause.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/key_press.h"

namespace screen {

// What the bytes after a decoded key may continue.
enum class InputContinues {
  Nothing,
  // A sequence that is being dropped (a long one, or one cut off by the end
  // of input): its body bytes and its final byte.
  DroppedSequence,
  // "ESC O" taken as Alt+O when no more bytes came: the late final byte of an
  // arrow or F1-F4.
  AltO,
};

struct DecodedKey {
  std::optional<KeyPress> key;  // none for a sequence that is dropped
  size_t consumed = 0;          // bytes used from the front of the input
  InputContinues continues = InputContinues::Nothing;
};

// Decodes the key at the front of input. Returns consumed 0 when input holds
// only the start of a sequence and more bytes may complete it; with
// endOfInput true (the short wait after an Esc ran out) the bytes there are
// are decoded as they stand. after is what the previous call's result said
// that input may continue.
DecodedKey DecodeTerminalKey(std::string_view input, bool endOfInput,
                             InputContinues after = InputContinues::Nothing);

// DecodeTerminalKey over bytes as they arrive: holds the start of a key until the rest
// comes, and the state of a sequence being dropped, so that any split of the
// same bytes gives the same keys.
class TerminalKeyDecoder {
 public:
  // Adds the bytes of one read and appends the keys they complete.
  void Add(std::string_view bytes, std::vector<KeyPress>& keys);
  // No more bytes came in time: decodes what is held as it stands. A control
  // sequence under way stays under way: its tail, whenever it comes, is
  // dropped; so is the late final byte of an arrow or F1-F4 after "ESC O".
  void Flush(std::vector<KeyPress>& keys);
  // The bytes held for a key still incomplete.
  const std::string& Held() const { return held_; }
  // Whether bytes wait for more bytes or for Flush. A sequence being dropped
  // needs no Flush: its tail ends it, as the next byte ends the wait for a
  // late final byte after "ESC O".
  bool Pending() const { return !held_.empty(); }

 private:
  void Decode(bool endOfInput, std::vector<KeyPress>& keys);

  std::string held_;
  InputContinues after_ = InputContinues::Nothing;
};

}  // namespace screen
