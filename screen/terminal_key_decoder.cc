#include "screen/terminal_key_decoder.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "dos/code_page_437.h"
#include "screen/pc_key_codes.h"

namespace screen {
namespace {

constexpr char kEscChar = '\x1B';

// The xterm modifier parameter is 1 plus a bit mask: 1 Shift, 2 Alt, 4 Ctrl
// (8 Meta, taken as Alt).
KeyPress WithModifiers(const NamedKey& key, int modifier, bool alt) {
  const int bits = modifier > 1 ? modifier - 1 : 0;
  return key.With((bits & 0x01) != 0, (bits & 0x04) != 0, alt || (bits & 0x0A) != 0);
}

// A key of one byte below 0x80.
KeyPress AsciiKey(uint8_t b) {
  switch (b) {
    case 0x03:
      return KeyPress{0, 0, true};
    case 0x7F:
    case 0x08:
      return KeyPress{kBackspace, 0};
    case 0x0A:
    case 0x0D:
      return KeyPress{kEnter, 0};
    case 0x00:
      return KeyPress{0, 0x03};  // Ctrl-@, the PC's Ctrl-2
    default:
      return KeyPress{b, 0};
  }
}

// The numbers of "1;5" (missing ones as 0); false for a private form ("?1;2").
bool ParseParams(std::string_view text, std::vector<int>& params) {
  params.assign(1, 0);
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      if (params.back() < 10000) params.back() = params.back() * 10 + (c - '0');
    } else if (c == ';') {
      params.push_back(0);
    } else {
      return false;
    }
  }
  return true;
}

// The key of "ESC [ <number> ~" (and rxvt's '$', '^' and '@' endings).
std::optional<NamedKey> TildeKey(int number) {
  switch (number) {
    case 1:
    case 7:
      return named::kHome;
    case 2:
      return named::kIns;
    case 3:
      return named::kDel;
    case 4:
    case 8:
      return named::kEnd;
    case 5:
      return named::kPgUp;
    case 6:
      return named::kPgDn;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return named::FunctionKey(number - 10);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return named::FunctionKey(number - 11);
    case 23:
    case 24:
      return named::FunctionKey(number - 12);
    default:
      return std::nullopt;
  }
}

// The key of a final letter shared by the "ESC [" and "ESC O" forms.
std::optional<NamedKey> LetterKey(char final) {
  switch (final) {
    case 'A':
      return named::kUp;
    case 'B':
      return named::kDown;
    case 'C':
      return named::kRight;
    case 'D':
      return named::kLeft;
    case 'H':
      return named::kHome;
    case 'F':
      return named::kEnd;
    case 'P':
      return named::FunctionKey(1);
    case 'Q':
      return named::FunctionKey(2);
    case 'R':
      return named::FunctionKey(3);
    case 'S':
      return named::FunctionKey(4);
    default:
      return std::nullopt;
  }
}

// The keypad in application mode: "ESC O p" is 0, "ESC O M" Enter.
std::optional<KeyPress> KeypadKey(char final) {
  if (final >= 'p' && final <= 'y') return KeyPress{static_cast<uint8_t>('0' + (final - 'p')), 0};
  switch (final) {
    case 'M':
      return KeyPress{kEnter, 0};
    case 'j':
      return KeyPress{'*', 0};
    case 'k':
      return KeyPress{'+', 0};
    case 'l':
      return KeyPress{',', 0};
    case 'm':
      return KeyPress{'-', 0};
    case 'n':
      return KeyPress{'.', 0};
    case 'o':
      return KeyPress{'/', 0};
    case 'X':
      return KeyPress{'=', 0};
    default:
      return std::nullopt;
  }
}

// Longer control sequences are not keys; they are dropped rather than waited for.
constexpr size_t kMaxSequence = 32;

// Parameter and intermediate bytes, which a sequence may hold before its final byte.
bool IsSequenceBody(char c) {
  return static_cast<uint8_t>(c) >= 0x20 && static_cast<uint8_t>(c) <= 0x3F;
}
bool IsFinalByte(char c) {
  return static_cast<uint8_t>(c) >= 0x40 && static_cast<uint8_t>(c) <= 0x7E;
}

// The rest of a sequence that is dropped, from input[start]: its body and its
// final byte. Another byte (a control code, a non-ASCII byte) ends it without
// being part of it. Where input runs out first, the next bytes continue it,
// after a pause too: on a slow link the tail of a sequence comes late.
DecodedKey DropRest(std::string_view input, size_t start) {
  size_t i = start;
  while (i < input.size() && IsSequenceBody(input[i])) ++i;
  if (i == input.size()) return {std::nullopt, i, InputContinues::DroppedSequence};
  if (IsFinalByte(input[i])) return {std::nullopt, i + 1};
  return {std::nullopt, i};
}

// The final bytes that "ESC O" takes to make an arrow or F1-F4.
bool IsCursorOrPfFinal(char c) {
  return (c >= 'A' && c <= 'D') || (c >= 'P' && c <= 'S');
}

// A sequence introduced by "ESC [" or "ESC O" at the front of input; alt is
// set when an extra Esc came first.
DecodedKey DecodeSequence(std::string_view input, bool endOfInput, bool alt) {
  const bool csi = input[1] == '[';
  size_t i = 2;
  if (csi && i < input.size() && input[i] == '[') {
    // The Linux console's F1-F5: "ESC [ [ A" ... "ESC [ [ E". Cut off there,
    // or going on otherwise, it is a sequence that is no key.
    if (input.size() < 4 && !endOfInput) return {std::nullopt, 0};
    if (input.size() >= 4 && input[3] >= 'A' && input[3] <= 'E') {
      return {WithModifiers(named::FunctionKey(input[3] - 'A' + 1), 1, alt), 4};
    }
    return DropRest(input, 3);
  }
  // Only the first kMaxSequence bytes are read as a key could be; past them
  // the sequence is dropped byte by byte, so where a read ends cannot matter.
  const size_t limit = std::min(input.size(), kMaxSequence);
  auto skip = [&](uint8_t low, uint8_t high) {
    while (i < limit && static_cast<uint8_t>(input[i]) >= low &&
           static_cast<uint8_t>(input[i]) <= high) {
      ++i;
    }
  };
  skip(0x30, 0x3F);  // parameters
  // rxvt ends Shift+key with '$', which would otherwise start the intermediates.
  if (!(csi && i < limit && input[i] == '$')) skip(0x20, 0x2F);
  if (i == kMaxSequence) return DropRest(input, i);
  if (i == input.size()) {
    if (!endOfInput) return {std::nullopt, 0};
    // A lone "ESC O" that nothing followed was Alt+O, or a key whose final
    // byte is late.
    if (!csi && i == 2) return {AltKey('O'), 2, InputContinues::AltO};
    // "ESC [" is a sequence, however late its tail comes: the tail is
    // dropped, never typed.
    return {std::nullopt, i, csi ? InputContinues::DroppedSequence : InputContinues::Nothing};
  }
  const char final = input[i];
  const bool isFinal = IsFinalByte(final) || (csi && final == '$');
  if (!isFinal) {
    // A parameter after an intermediate: malformed, and dropped whole.
    if (IsSequenceBody(final)) return DropRest(input, i);
    // Not a sequence after all: drop its start, the byte that broke it is a key.
    return {std::nullopt, i};
  }
  const size_t consumed = i + 1;
  std::vector<int> params;
  if (!ParseParams(input.substr(2, i - 2), params)) return {std::nullopt, consumed};
  // "ESC [ 1 ; 5 A" carries the modifier second; the older "ESC O 5 P" first.
  const int modifier = params.size() > 1 ? params[1] : (csi ? 1 : params[0]);

  std::optional<NamedKey> key;
  if (csi && (final == '~' || final == '$' || final == '^' || final == '@')) {
    key = TildeKey(params[0]);
    if (key && final != '~') {
      const int rxvtModifier = final == '$' ? 2 : final == '^' ? 5 : 6;
      return {WithModifiers(*key, rxvtModifier, alt), consumed};
    }
  } else if (csi && final == 'Z') {
    key = named::kBackTab;
  } else {
    key = LetterKey(final);
    if (!key && !csi) return {KeypadKey(final), consumed};
  }
  if (!key) return {std::nullopt, consumed};
  return {WithModifiers(*key, modifier, alt), consumed};
}

// A character of two to four UTF-8 bytes at the front of input.
DecodedKey DecodeUtf8(std::string_view input, bool endOfInput) {
  const auto lead = static_cast<uint8_t>(input[0]);
  size_t length = 0;
  char32_t glyph = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    glyph = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    glyph = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    glyph = lead & 0x07;
  } else {
    return {std::nullopt, 1};
  }
  size_t i = 1;
  for (; i < length && i < input.size(); ++i) {
    const auto b = static_cast<uint8_t>(input[i]);
    if ((b & 0xC0) != 0x80) return {std::nullopt, i};
    glyph = (glyph << 6) | (b & 0x3F);
  }
  if (i < length) return {std::nullopt, endOfInput ? i : 0};
  const bool overlong = (length == 3 && glyph < 0x800) || (length == 4 && glyph < 0x10000);
  if (overlong || glyph > 0x10FFFF || (glyph >= 0xD800 && glyph <= 0xDFFF)) {
    return {std::nullopt, length};
  }
  // Glyphs of the control range (a typed smiling face) would arrive as control
  // codes, so only the codes from 0x80 up are taken.
  const std::optional<uint8_t> code = dos::UnicodeToCp437(glyph);
  if (!code || *code < 0x80) return {std::nullopt, length};
  return {KeyPress{*code, 0}, length};
}

}  // namespace

DecodedKey DecodeTerminalKey(std::string_view input, bool endOfInput, InputContinues after) {
  if (input.empty()) return {std::nullopt, 0, after};
  if (after == InputContinues::DroppedSequence) {
    const DecodedKey rest = DropRest(input, 0);
    // A byte that ends the sequence without being part of it is a key of its own.
    if (rest.consumed > 0) return rest;
  }
  // Typed as a letter, the late end of a cursor key would land in a text field.
  if (after == InputContinues::AltO && IsCursorOrPfFinal(input[0])) return {std::nullopt, 1};
  const auto first = static_cast<uint8_t>(input[0]);
  if (first >= 0x80) return DecodeUtf8(input, endOfInput);
  if (first != 0x1B) return {AsciiKey(first), 1};

  if (input.size() == 1) {
    if (!endOfInput) return {};
    return {KeyPress{kEsc, 0}, 1};
  }
  const char second = input[1];
  if (second == '[' || second == 'O') return DecodeSequence(input, endOfInput, false);
  if (second == kEscChar) {
    // "ESC ESC [ A" is Alt with a cursor key; two Esc presses otherwise.
    if (input.size() == 2 && !endOfInput) return {};
    if (input.size() > 2 && (input[2] == '[' || input[2] == 'O')) {
      DecodedKey inner = DecodeSequence(input.substr(1), endOfInput, true);
      if (inner.consumed > 0) ++inner.consumed;
      return inner;
    }
    return {KeyPress{kEsc, 0}, 1};
  }
  const auto b = static_cast<uint8_t>(second);
  // Esc followed by a control key or a non-ASCII byte: two separate keys.
  if (b < 0x20 || b >= 0x80) return {KeyPress{kEsc, 0}, 1};
  return {AltKey(second), 2};
}

void TerminalKeyDecoder::Add(std::string_view bytes, std::vector<KeyPress>& keys) {
  held_.append(bytes);
  Decode(false, keys);
}

void TerminalKeyDecoder::Flush(std::vector<KeyPress>& keys) {
  Decode(true, keys);
}

void TerminalKeyDecoder::Decode(bool endOfInput, std::vector<KeyPress>& keys) {
  size_t used = 0;
  while (used < held_.size()) {
    DecodedKey decoded =
        DecodeTerminalKey(std::string_view(held_).substr(used), endOfInput, after_);
    if (decoded.consumed == 0) {
      if (!endOfInput) break;
      decoded.consumed = 1;
    }
    after_ = decoded.continues;
    if (decoded.key) keys.push_back(*decoded.key);
    used += decoded.consumed;
  }
  held_.erase(0, used);
}

}  // namespace screen
