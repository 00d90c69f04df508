// Code page 437, the character set of the PC's text screen and of DOS names:
// the Unicode glyph of each of the 256 codes, the way back, and DOS's upper-case
// map for the codes above 127 (country 001).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dos {

// The glyph of a code; the control range shows its PC glyphs (0x01 is a smiling
// face, 0x10 a right-pointing triangle), code 0 shows as a blank and 0xFF as a
// no-break space.
char32_t Cp437ToUnicode(uint8_t code);
// The code of a glyph, where code page 437 has one.
std::optional<uint8_t> UnicodeToCp437(char32_t glyph);
// a-z become A-Z; above 127 the DOS case map (ä becomes Ä, é becomes É, â becomes A).
uint8_t Cp437UpperCase(uint8_t code);

// Whole texts: code page 437 bytes to UTF-8 and back (a glyph without a code
// becomes '?').
std::string Cp437ToUtf8(std::string_view text);
std::string Utf8ToCp437(std::string_view text);

}  // namespace dos
