/*
 * Text goes into video_ at the window position kept in state_, and Cursor converts that position
 * to screen coordinates. Nothing drawn shows until Present passes the memory to the console, so
 * waits, beeps and key reads call it first. Keys can be left over between calls: pendingScan_
 * holds a scan code that ReadKeyChar still owes, heldKey_ a key that WaitForKey took early.
 * Readers use them up in that order before asking the console.
 */
#include "screen/screen.h"

#include "dos/code_page_437.h"
#include "dos/ctrl_break.h"

namespace screen {

namespace {

bool OnScreen(int col, int row) {
  return col >= 1 && col <= ScreenCols && row >= 1 && row <= ScreenRows;
}

}  // namespace

Screen::Screen(Console& console) : console_(console) {
  CursorState cursor = Cursor();
  startupAttr_ = static_cast<uint8_t>(video_.At(cursor.col, cursor.row).attr & 0x7F);
  state_.attr = startupAttr_;
}

void Screen::SetArea(const Rect& area) {
  state_.area = area;
  state_.col = 1;
  state_.row = 1;
}

void Screen::TextColor(uint8_t foreground) {
  // Bits 4-6 survive: 0x9E with foreground 2 becomes 0x12.
  state_.attr = static_cast<uint8_t>((state_.attr & 0x70) | (foreground & 0x0F));
}

void Screen::TextBackground(uint8_t background) {
  // Bit 7 and the foreground survive: 0x9E with background 4 becomes 0xCE.
  state_.attr = static_cast<uint8_t>((state_.attr & 0x8F) | ((background & 0x07) << 4));
}

void Screen::GotoXY(int col, int row) {
  if (col < 1 || col > state_.area.Width() || row < 1 || row > state_.area.Height()) return;
  state_.col = col;
  state_.row = row;
}

void Screen::SetScreenCursor(int col, int row) {
  // The inverse of Cursor, without a range check: with area.left 10, screen column 8 is stored as
  // -1.
  state_.col = col - state_.area.left + 1;
  state_.row = row - state_.area.top + 1;
}

CursorState Screen::Cursor() const {
  return CursorState{state_.area.left + state_.col - 1, state_.area.top + state_.row - 1,
                     state_.shape};
}

void Screen::Write(std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '\n':
        LineFeed();
        break;
      case '\r':
        state_.col = 1;
        break;
      case '\b':
        if (state_.col > 1) --state_.col;
        break;
      case '\a':
        Beep();
        break;
      default:
        PutGlyph(static_cast<uint8_t>(c));
    }
  }
}

void Screen::WriteLn(std::string_view text) {
  Write(text);
  Write("\r\n");
}

void Screen::PutGlyph(uint8_t ch) {
  // A cursor placed beyond the right edge by SetScreenCursor wraps first.
  if (state_.col > state_.area.Width()) {
    state_.col = 1;
    LineFeed();
  }
  CursorState at = Cursor();
  // The cursor may stand off the screen, where At must not be called; it still advances.
  if (OnScreen(at.col, at.row)) video_.At(at.col, at.row) = Cell{ch, state_.attr};
  // Wrapping happens as soon as the last column is filled, so WriteLn of exactly 80 characters
  // from column 1 of an 80-column area leaves an empty row after them.
  if (++state_.col > state_.area.Width()) {
    state_.col = 1;
    LineFeed();
  }
}

void Screen::LineFeed() {
  // The column stays as it is, which is why WriteLn sends '\r' too.
  if (++state_.row > state_.area.Height()) {
    ScrollUp();
    state_.row = state_.area.Height();
  }
}

void Screen::ClrScr() {
  const Rect& a = state_.area;
  for (int row = a.top; row <= a.bottom; ++row)
    for (int col = a.left; col <= a.right; ++col) video_.At(col, row) = Cell{' ', state_.attr};
  state_.col = 1;
  state_.row = 1;
}

void Screen::ScrollUp() {
  const Rect& a = state_.area;
  // Going from the top down, each row is copied before it is overwritten.
  for (int row = a.top; row < a.bottom; ++row)
    for (int col = a.left; col <= a.right; ++col) video_.At(col, row) = video_.At(col, row + 1);
  for (int col = a.left; col <= a.right; ++col) video_.At(col, a.bottom) = Cell{' ', state_.attr};
}

void Screen::WriteCentred(std::string_view text, int row, uint8_t attr) {
  int n = static_cast<int>(text.size());
  // For 5 characters in a width of 80 this is 40 - 2 + 1 = 39.
  int start = state_.area.Width() / 2 - n / 2 + 1;
  FastWrite(text, state_.area.left + start - 1, state_.area.top + row - 1, attr);
}

void Screen::FastWrite(std::string_view text, int screenCol, int screenRow, uint8_t attr) {
  int col = screenCol;
  for (char c : text) {
    if (OnScreen(col, screenRow)) video_.At(col, screenRow) = Cell{static_cast<uint8_t>(c), attr};
    ++col;
  }
}

void Screen::Delay(int ms) {
  if (ms <= 0) {
    Present();
    console_.Pause(ms);
    return;
  }
  // The time the screen takes to go out is part of the pause, not added to it.
  DelayFrom(Now(), ms);
}

void Screen::DelayFrom(int64_t start, int ms) {
  Present();
  // With start 1000000 and ms 50 the deadline is 1050000; if drawing took 30 ms, 20 remain.
  console_.PauseUntil(start + int64_t{ms} * 1000);
}

void Screen::Beep(int hz, int ms) {
  Present();
  console_.Beep(hz, ms);
}

KeyPress Screen::TakeKey() {
  if (heldKey_) {
    KeyPress key = *heldKey_;
    heldKey_.reset();
    return key;
  }
  return console_.ReadKey();
}

uint8_t Screen::ReadKeyChar() {
  Present();
  if (pendingScan_ >= 0) {
    auto scan = static_cast<uint8_t>(pendingScan_);
    pendingScan_ = -1;
    return scan;
  }
  KeyPress key = TakeKey();
  if (key.ctrlBreak) CtrlBreak();
  // A key {0, 72} returns 0 now and 72 at the next call; -1 means nothing is owed.
  if (key.ch == 0) pendingScan_ = key.scan;
  return key.ch;
}

uint8_t Screen::ReadKeyCharOf(std::string_view accepted) {
  for (;;) {
    const uint8_t key = ReadKeyChar();
    if (key != 0 && accepted.find(static_cast<char>(key)) != std::string_view::npos) return key;
  }
}

bool Screen::KeyPressed() {
  Present();
  return pendingScan_ >= 0 || heldKey_ || console_.KeyAvailable();
}

void Screen::WaitForKey() {
  Present();
  // Without this return a second call would overwrite heldKey_ and lose a key.
  if (pendingScan_ >= 0 || heldKey_) return;
  console_.WaitForKey();
  // The console cannot show a waiting key without taking it, and Ctrl-Break
  // must take effect here already.
  KeyPress key = console_.ReadKey();
  if (key.ctrlBreak) CtrlBreak();
  heldKey_ = key;
}

KeyPress Screen::ReadKey() {
  Present();
  if (pendingScan_ >= 0) {
    KeyPress key{0, static_cast<uint8_t>(pendingScan_)};
    pendingScan_ = -1;
    return key;
  }
  return TakeKey();
}

void Screen::Present() {
  console_.Present(video_, Cursor(), blink_);
}

void Screen::CtrlBreak() {
  console_.FlushKeys();
  heldKey_.reset();
  pendingScan_ = -1;
  Write("^C");
  Write("\r\n");
  // The last chance to show "^C", as the next call does not return.
  Present();
  dos::EndByCtrlBreak();
}

uint8_t UpCase(uint8_t ch) {
  return dos::Cp437UpperCase(ch);
}

std::string UpCaseString(std::string_view text) {
  std::string upper(text);
  // Going through uint8_t keeps codes above 127 from turning negative where char is signed.
  for (char& c : upper) c = static_cast<char>(UpCase(static_cast<uint8_t>(c)));
  return upper;
}

}  // namespace screen
