// The PC's screen and keyboard services: the current output area
// (the interior of the active window, or the whole screen), the current text
// attribute, the cursor, teletype output, direct centred writes, blinking,
// pauses, beeps and key reading. Drawing goes into the video memory; the
// Console shows it before every wait.
//
// Positions are window positions (column and row from 1 inside the output
// area) unless a function says screen positions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "screen/color_set.h"
#include "screen/console.h"
#include "screen/video_memory.h"

namespace screen {

struct Rect {
  int left = 1, top = 1, right = ScreenCols, bottom = ScreenRows;  // screen positions, inclusive
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
  bool operator==(const Rect&) const = default;
};

// The part of the screen state that a window saves when it is drawn and puts
// back when it is erased.
struct ScreenState {
  Rect area;
  uint8_t attr = 0x07;
  int col = 1, row = 1;  // window position of the cursor
  CursorShape shape = CursorShape::Normal;
};

class Screen {
 public:
  // The start-up attribute is the one under the cursor now (bit 7 cleared).
  explicit Screen(Console& console);

  Console& GetConsole() { return console_; }
  VideoMemory& Video() { return video_; }
  const VideoMemory& Video() const { return video_; }
  bool Monochrome() const { return console_.Monochrome(); }
  uint8_t Pick(ColorPair pair) const { return pair.Pick(Monochrome()); }

  // Output area ------------------------------------------------------------
  const Rect& Area() const { return state_.area; }
  void SetArea(const Rect& area);  // the cursor goes to 1,1
  ScreenState SaveState() const { return state_; }
  void RestoreState(const ScreenState& state) { state_ = state; }

  // Attributes -------------------------------------------------------------
  uint8_t TextAttr() const { return state_.attr; }
  void SetTextAttr(uint8_t attr) { state_.attr = attr; }
  // Foreground 0-15; also clears bit 7.
  void TextColor(uint8_t foreground);
  // Background 0-7 into bits 4-6; the foreground stays.
  void TextBackground(uint8_t background);
  uint8_t StartupAttr() const { return startupAttr_; }
  void RestoreStartupAttr() { state_.attr = startupAttr_; }

  // Cursor -----------------------------------------------------------------
  // A position outside the output area is ignored.
  void GotoXY(int col, int row);
  int WhereX() const { return state_.col; }
  int WhereY() const { return state_.row; }
  void SetCursorShape(CursorShape shape) { state_.shape = shape; }
  CursorShape GetCursorShape() const { return state_.shape; }
  void NormalCursor() { SetCursorShape(CursorShape::Normal); }
  void HiddenCursor() { SetCursorShape(CursorShape::Hidden); }
  // The cursor in screen positions, for the line editors: may stand outside the
  // output area.
  void SetScreenCursor(int col, int row);
  CursorState Cursor() const;

  // Teletype output in the current attribute at the cursor. Wraps at the right
  // edge of the area; '\n' goes to the next row, '\r' to column 1, '\b' one
  // column back, '\a' beeps; below the last row the area scrolls up one row
  // and the new row is blanked in the current attribute. Other bytes are
  // written as their code-page-437 glyphs.
  void Write(std::string_view text);
  void WriteLn(std::string_view text = {});  // text, then '\r' '\n'
  // Blanks the area in the current attribute; the cursor goes to 1,1.
  void ClrScr();
  // Scrolls the area up by one row, blanking the last row in the current attribute.
  void ScrollUp();

  // Direct writes: no cursor move, no scroll, the attribute used unchanged.
  // WriteCentred starts at window column (W div 2) - (n div 2) + 1 for a text
  // of n characters in an area W columns wide; nothing is clipped to the area,
  // only to the screen.
  void WriteCentred(std::string_view text, int row, uint8_t attr);
  // Screen positions; clipped at the screen's edge.
  void FastWrite(std::string_view text, int screenCol, int screenRow, uint8_t attr);

  // Blinking: off makes bit 7 a bright background.
  void SetBlink(bool on) { blink_ = on; }
  bool BlinkOn() const { return blink_; }

  void Delay(int ms);
  // For sequences of waits that must not drift: the time now, and a wait
  // until ms milliseconds after such a start, however long the drawing
  // between took. Both on the console's clock, in microseconds.
  int64_t Now() { return console_.NowMicros(); }
  void DelayFrom(int64_t start, int ms);
  void Beep(int hz = 700, int ms = 100);

  // Keyboard ---------------------------------------------------------------
  // Waits for a key without echo and returns its character code; a key without
  // one returns 0, and its scan code at the next call. Ctrl-Break empties the
  // key buffer, writes "^C" and a line end at the cursor and then does what DOS
  // does on Ctrl-Break (dos/ctrl_break.h).
  uint8_t ReadKeyChar();
  // Reads keys with ReadKeyChar until one of accepted arrives and returns it;
  // the others, and the 0 before a scan code, are ignored without a sign.
  uint8_t ReadKeyCharOf(std::string_view accepted);
  // True when a key (or the scan code half of one) is waiting.
  bool KeyPressed();
  // Waits until a key is waiting and leaves it unread; Ctrl-Break as ReadKeyChar.
  void WaitForKey();
  // The next whole key, for editors and viewers: no Ctrl-Break handling, a
  // pending scan code half is returned as {0, scan}.
  KeyPress ReadKey();

  // Sends the video memory to the console (done by every wait anyway).
  void Present();

 private:
  void PutGlyph(uint8_t ch);
  void LineFeed();
  KeyPress TakeKey();  // the held key, or the console's next one
  [[noreturn]] void CtrlBreak();

  Console& console_;
  VideoMemory video_;
  ScreenState state_;
  uint8_t startupAttr_ = 0x07;
  bool blink_ = true;
  int pendingScan_ = -1;  // the second half of a key read by ReadKeyChar
  // A key WaitForKey took from the console to see whether it is Ctrl-Break;
  // it counts as still waiting.
  std::optional<KeyPress> heldKey_;
};

// a-z become A-Z; above 127 through the code-page-437 case map.
uint8_t UpCase(uint8_t ch);
std::string UpCaseString(std::string_view text);

}  // namespace screen
