// A small program on the real terminal backend, for looking at it by eye and
// for terminal_console_test, which drives it in tmux: a double-framed window
// with a header, the sixteen foreground and background colours (bright
// backgrounds with blinking off), the 256 glyphs of code page 437, and a row
// with the codes of the keys read. P pauses for 1.5 seconds (keys typed
// meanwhile stay queued), Esc ends it with exit code 0, Ctrl-C with 255.
#include <cstdio>
#include <string>

#include "dos/program_end.h"
#include "platform/posix/terminal_console.h"
#include "screen/screen.h"
#include "screen/window.h"

namespace {

using screen::Screen;

// Screen rows of the parts of the demo.
constexpr int kForegroundRow = 3, kBackgroundRow = 4, kSampleRow = 5, kGlyphRow = 7;
constexpr int kKeysRow = 16, kHelpRow = 18, kStatusRow = 20;
constexpr int kLeft = 4;              // first column of the labels
constexpr int kGlyphLeft = 8;         // glyph n stands at column kGlyphLeft + 2 * (n % 32)
constexpr uint8_t kPlainText = 0x1F;  // white on blue
constexpr uint8_t kBlackOnBrightYellow = 0xE0;

std::string Hex(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X", value);
  return text;
}

void DrawColours(Screen& s) {
  s.FastWrite("Foregrounds:", kLeft, kForegroundRow, kPlainText);
  s.FastWrite("Backgrounds:", kLeft, kBackgroundRow, kPlainText);
  for (unsigned colour = 0; colour < 16; ++colour) {
    const int col = kLeft + 14 + 3 * static_cast<int>(colour);
    s.FastWrite(" " + Hex(colour).substr(1) + " ", col, kForegroundRow,
                static_cast<uint8_t>(colour));
    // With blinking off, bit 7 makes backgrounds 8-15.
    const auto background = static_cast<uint8_t>(((colour & 7) << 4) | ((colour & 8) << 4));
    const uint8_t foreground = colour == 0 || colour == 8 ? 0x0F : 0x00;
    s.FastWrite(" " + Hex(colour).substr(1) + " ", col, kBackgroundRow,
                static_cast<uint8_t>(background | foreground));
  }
  s.FastWrite(" Light blue on yellow ", kLeft, kSampleRow, 0xE9);
  s.FastWrite(" Red on yellow ", kLeft + 24, kSampleRow, 0xE4);
  s.FastWrite(" Light red on yellow ", kLeft + 41, kSampleRow, 0xEC);
}

// Straight into video memory, as the PC's programs do: every code a glyph.
void DrawGlyphs(Screen& s) {
  const uint8_t attr = s.Pick({kPlainText, 0x07});
  for (int code = 0; code < 256; ++code) {
    const int row = kGlyphRow + code / 32;
    if (code % 32 == 0) s.FastWrite(Hex(static_cast<unsigned>(code)), kLeft, row, attr);
    s.Video().At(kGlyphLeft + 2 * (code % 32), row) = {static_cast<uint8_t>(code), attr};
  }
}

int Run(Screen& s) {
  screen::ColorSet colors;
  colors.text = {0xE9, 0x07};
  colors.header = {0xE4, 0x07};
  screen::Window window(s);
  if (!window.Init(2, 2, 79, 24, colors)) return 1;
  window.SetFrameAttr({0xE9, 0x70});
  window.SetFrameChars(screen::kDoubleFrame);
  window.AddHeader("\xAE Terminal Demo \xAF", screen::HeaderPos::TopCentre);
  s.SetBlink(false);
  window.Draw();
  s.HiddenCursor();
  DrawColours(s);
  DrawGlyphs(s);
  s.FastWrite("Type keys to see their codes.  P pauses, Esc ends, Ctrl-C breaks.", kLeft, kHelpRow,
              s.Pick({kBlackOnBrightYellow, 0x0F}));

  std::string codes;
  bool extended = false;  // the next code is the scan code of a key without a character
  for (;;) {
    const uint8_t code = s.ReadKeyChar();
    if (!extended && code == screen::kEsc) break;
    codes += (codes.empty() ? "" : " ") + Hex(code);
    if (codes.size() > 60) codes.erase(0, codes.size() - 60);
    std::string row = "Keys: " + codes;
    row.resize(72, ' ');
    s.FastWrite(row, kLeft, kKeysRow, s.Pick({kBlackOnBrightYellow, 0x0F}));
    if (!extended && (code == 'p' || code == 'P')) {
      s.FastWrite("Pausing...", kLeft, kStatusRow, s.Pick({0xEC, 0x0F}));
      s.Delay(1500);
      s.FastWrite("          ", kLeft, kStatusRow, window.TextAttr());
    }
    extended = !extended && code == 0;
  }
  window.Erase();
  s.SetBlink(true);
  s.NormalCursor();
  s.Present();
  return 0;
}

}  // namespace

int main() {
  platform::posix::TerminalConsole console;
  std::string error;
  if (!console.Start(error)) {
    std::fprintf(stderr, "terminal_demo: %s\n", error.c_str());
    return 1;
  }
  int code = 0;
  {
    Screen s(console);
    try {
      code = Run(s);
    } catch (const dos::ProgramEnd& end) {
      code = end.code;
    }
  }
  console.Stop();
  return code;
}
