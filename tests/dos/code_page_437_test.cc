/*
 * Checks the conversions between code page 437, Unicode and UTF-8, and the code page's upper-case
 * map. Single codes are tested first, in both directions, then whole strings built from them, then
 * UTF-8 that is malformed or has no counterpart in the code page. Code 0 is the exception
 * throughout: it turns into a blank and does not come back, so the round trips start at 1.
 */
#include "dos/code_page_437.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace dos {
namespace {

// Shows bytes as hex pairs, so a failed comparison can be read even for control codes and
// malformed UTF-8.
std::string Hex(std::string_view bytes) {
  std::string out;
  // Two digits, a blank and the closing NUL fill the four characters exactly. That holds because
  // the loop reads each byte as unsigned; a negative char would print as eight digits.
  char digits[4];
  for (unsigned char c : bytes) {
    snprintf(digits, sizeof digits, "%02X ", c);
    out += digits;
  }
  return out;
}

TEST(CodePage437Test, EveryCodeComesBackFromItsGlyph) {
  for (int code = 1; code < 256; ++code) {
    const char32_t glyph = Cp437ToUnicode(static_cast<uint8_t>(code));
    EXPECT_EQ(UnicodeToCp437(glyph), code) << "code 0x" << std::hex << code;
  }
  // Code 0 shows as a blank and so shares its glyph with 0x20.
  EXPECT_EQ(Cp437ToUnicode(0), U' ');
  EXPECT_EQ(UnicodeToCp437(U' '), 0x20);
}

TEST(CodePage437Test, GlyphsOfTheScreenAndTheControlRange) {
  const struct {
    uint8_t code;
    char32_t glyph;
  } cases[] = {
      {0x01, U'\u263A'}, {0x10, U'\u25BA'}, {0x11, U'\u25C4'}, {0x18, U'\u2191'}, {0x1B, U'\u2190'},
      {0x7F, U'\u2302'}, {0xAE, U'\u00AB'}, {0xAF, U'\u00BB'}, {0xB0, U'\u2591'}, {0xB2, U'\u2593'},
      {0xC9, U'\u2554'}, {0xCD, U'\u2550'}, {0xBC, U'\u255D'}, {0xE1, U'\u00DF'}, {0xFF, U'\u00A0'},
  };
  for (const auto& c : cases) {
    // Compared as integers, so that a failure prints code numbers.
    EXPECT_EQ(static_cast<uint32_t>(Cp437ToUnicode(c.code)), static_cast<uint32_t>(c.glyph))
        << "code 0x" << std::hex << int{c.code};
  }
  EXPECT_EQ(UnicodeToCp437(U'\u263A'), 0x01);
  EXPECT_EQ(UnicodeToCp437(U'\u0001'), std::nullopt);  // a raw control is no glyph
  EXPECT_EQ(UnicodeToCp437(U'\u20AC'), std::nullopt);  // the euro sign came later
}

TEST(CodePage437Test, TextsRoundTripThroughUtf8) {
  std::string all;
  for (int code = 1; code < 256; ++code) all += static_cast<char>(code);
  const std::string utf8 = Cp437ToUtf8(all);
  EXPECT_EQ(Hex(Utf8ToCp437(utf8)), Hex(all));

  EXPECT_EQ(Cp437ToUtf8("caf\x82"), "caf\xC3\xA9");
  EXPECT_EQ(Cp437ToUtf8("\xC9\xCD\xBB"), "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97");
  // The length is passed because the string starts with a NUL, which would otherwise end it at
  // once.
  EXPECT_EQ(Cp437ToUtf8(std::string("\0A", 2)), " A");
}

TEST(CodePage437Test, MalformedOrForeignUtf8BecomesQuestionMarks) {
  const struct {
    const char* name;
    std::string utf8;
    std::string cp437;
  } cases[] = {
      {"plain ASCII", "ZOV.EXE", "ZOV.EXE"},
      {"two-byte glyph", "\xC3\xA9", "\x82"},
      {"three-byte glyph", "\xE2\x96\x91", "\xB0"},
      {"glyph outside the code page", "\xE2\x82\xAC", "?"},
      {"four-byte glyph", "\xF0\x9F\x98\x80", "?"},
      {"stray continuation byte", "a\x80z", "a?z"},
      {"cut-off sequence at the end", "a\xC3", "a?"},
      {"cut-off sequence before ASCII", "\xE2\x96z", "??z"},
      {"overlong slash", "\xC0\xAF", "??"},
      {"overlong backslash", "\xC1\x9C", "??"},
      {"overlong NUL", "\xC0\x80", "??"},
      {"three-byte overlong slash", "\xE0\x80\xAF", "???"},
      {"surrogate", "\xED\xA0\x80", "???"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", "????"},
      {"five-byte lead", "\xF8\x88\x80\x80\x80", "?????"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Hex(Utf8ToCp437(c.utf8)), Hex(c.cp437)) << c.name;
  }
}

TEST(CodePage437Test, UpperCaseFollowsTheDosCountryMap) {
  for (int code = 0; code < 0x80; ++code) {
    const int expected = code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code;
    EXPECT_EQ(Cp437UpperCase(static_cast<uint8_t>(code)), expected)
        << "code 0x" << std::hex << code;
  }
  // Some accented letters lose their accent, as 0x85 becomes a plain A, while others have a
  // capital of their own, as 0x81 becomes 0x9A. The last entries must stay unchanged.
  const struct {
    uint8_t lower, upper;
  } cases[] = {
      {0x81, 0x9A}, {0x82, 0x90}, {0x83, 'A'},  {0x84, 0x8E}, {0x85, 'A'},  {0x86, 0x8F},
      {0x87, 0x80}, {0x88, 'E'},  {0x8B, 'I'},  {0x91, 0x92}, {0x93, 'O'},  {0x94, 0x99},
      {0x96, 'U'},  {0x98, 'Y'},  {0xA0, 'A'},  {0xA1, 'I'},  {0xA2, 'O'},  {0xA3, 'U'},
      {0xA4, 0xA5}, {0x8E, 0x8E}, {0x9A, 0x9A}, {0xA6, 0xA6}, {0xE1, 0xE1}, {0xFF, 0xFF},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cp437UpperCase(c.lower), c.upper) << "code 0x" << std::hex << int{c.lower};
  }
  // Over all 256 codes, applying the map twice must give the same as applying it once.
  for (int code = 0; code < 256; ++code) {
    const uint8_t upper = Cp437UpperCase(static_cast<uint8_t>(code));
    EXPECT_EQ(Cp437UpperCase(upper), upper) << "code 0x" << std::hex << code;
  }
}

}  // namespace
}  // namespace dos
