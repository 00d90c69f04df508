#include "screen/ascii_fallback.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "dos/code_page_437.h"

namespace screen {
namespace {

// Frames keep their shape: a line along stays '-', a line down '|', and
// every corner, tee and cross of the box-drawing glyphs is '+'; shades and
// blocks are '#'.
TEST(AsciiFallbackTest, FramesShadesAndBlocksKeepTheirShape) {
  for (int code = 0; code < 256; ++code) {
    const auto c = static_cast<uint8_t>(code);
    const char32_t glyph = dos::Cp437ToUnicode(c);
    const char shown = AsciiFallback(c);
    SCOPED_TRACE(code);
    EXPECT_GE(shown, ' ');
    EXPECT_LE(shown, '~');
    if (glyph == U'─' || glyph == U'═') {
      EXPECT_EQ(shown, '-');
    } else if (glyph == U'│' || glyph == U'║') {
      EXPECT_EQ(shown, '|');
    } else if (glyph >= 0x2500 && glyph <= 0x257F) {
      EXPECT_EQ(shown, '+');
    } else if ((glyph >= 0x2580 && glyph <= 0x259F) || glyph == U'■') {
      EXPECT_EQ(shown, '#');
    }
  }
}

TEST(AsciiFallbackTest, ArrowsDotsBlanksAndTheRest) {
  const struct {
    uint8_t code;
    char shown;
  } cases[] = {
      {0x10, '>'}, {0x1A, '>'}, {0xAF, '>'}, {0x11, '<'}, {0x1B, '<'}, {0xAE, '<'},
      {0x18, '^'}, {0x1E, '^'}, {0x19, 'v'}, {0x1F, 'v'}, {0x07, '.'}, {0xF9, '.'},
      {0xFA, '.'}, {0x00, ' '}, {0xFF, ' '}, {0x01, '?'}, {0x9B, '?'}, {0xE1, '?'},
  };
  for (const auto& c : cases) EXPECT_EQ(AsciiFallback(c.code), c.shown) << int{c.code};
}

}  // namespace
}  // namespace screen
