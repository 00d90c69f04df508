#include "screen/frame_state.h"

#include <algorithm>
#include <array>

namespace screen {
namespace {

// Calls send(row, firstCol, lastCol) for each run of neighbouring cells where
// wanted differs from *shown, row by row from firstRow to lastRow; every cell
// counts as changed when shown is null.
template <class Send>
void ForEachChangedRun(const VideoMemory& wanted, const VideoMemory* shown, int firstRow,
                       int lastRow, Send&& send) {
  const auto changed = [&](int col, int row) {
    return shown == nullptr || !(wanted.At(col, row) == shown->At(col, row));
  };
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int col = 1; col <= ScreenCols;) {
      if (!changed(col, row)) {
        ++col;
        continue;
      }
      const int first = col;
      while (col <= ScreenCols && changed(col, row)) ++col;
      send(row, first, col - 1);
    }
  }
}

// What a window's bottom frame is drawn with: blanks, lines and corners.
bool IsFrameGlyph(uint8_t ch) {
  return ch == 0x00 || ch == ' ' || ch == 0xFF || (ch >= 0xB0 && ch <= 0xDF);
}

}  // namespace

Placement PlacementIn(int cols, int windowRows) {
  const int rows = std::min(windowRows, ScreenRows);
  return Placement{std::max(cols - ScreenCols, 0) / 2, std::max(windowRows - rows, 0) / 2,
                   ScreenCols, rows};
}

bool LastRowHoldsText(const VideoMemory& video, const CursorState& cursor) {
  if (cursor.shape != CursorShape::Hidden && cursor.row >= ScreenRows) return true;
  for (int col = 1; col <= ScreenCols; ++col)
    if (!IsFrameGlyph(video.At(col, ScreenRows).ch)) return true;
  return false;
}

int FirstRowShown(int windowRows, const VideoMemory& video, const CursorState& cursor) {
  return windowRows >= ScreenRows || !LastRowHoldsText(video, cursor) ? 1
                                                                      : ScreenRows - windowRows + 1;
}

void FrameState::SetWindowSize(int cols, int rows) {
  cols_ = cols;
  rows_ = rows;
  tooSmall_ = cols < ScreenCols || rows < MinWindowRows;
  placement_ = PlacementIn(cols, rows);
}

void FrameState::Present(const VideoMemory& video, const CursorState& cursor, bool blink) {
  // Presented before every file call and wait: when nothing changed, nothing
  // is sent, not even the cursor's place.
  if (haveFrame_ && shownValid_ && video == wanted_ && cursor == wantedCursor_ &&
      blink == wantedBlink_) {
    return;
  }
  wanted_ = video;
  wantedCursor_ = cursor;
  wantedBlink_ = blink;
  haveFrame_ = true;
  if (!tooSmall_) Draw();
}

void FrameState::Repaint() {
  shownValid_ = false;
  if (tooSmall_) {
    display_.ShowNotice(EnlargeNotice(cols_, rows_));
  } else if (haveFrame_) {
    Draw();
  } else {
    display_.ShowEmpty();
  }
}

void FrameState::Draw() {
  // The blink setting changes how every cell with bit 7 looks; another part
  // of the screen shown moves every cell.
  const int firstRow = FirstRowShown(placement_.rows, wanted_, wantedCursor_);
  const int lastRow = firstRow + placement_.rows - 1;
  if (wantedBlink_ != shownBlink_ || firstRow != shownFirstRow_) shownValid_ = false;
  const int rowOffset = placement_.top - firstRow + 1;
  std::array<Cell, ScreenCols> run{};
  ForEachChangedRun(wanted_, shownValid_ ? &shown_ : nullptr, firstRow, lastRow,
                    [&](int row, int first, int last) {
                      for (int col = first; col <= last; ++col)
                        run[col - first] = wanted_.At(col, row);
                      display_.WriteRun(
                          row + rowOffset, first + placement_.left,
                          std::span(run.data(), static_cast<size_t>(last - first + 1)),
                          wantedBlink_);
                    });
  shown_ = wanted_;
  shownBlink_ = wantedBlink_;
  shownFirstRow_ = firstRow;
  shownValid_ = true;
  display_.EndFrame(CursorState{std::clamp(wantedCursor_.col, 1, ScreenCols) + placement_.left,
                                std::clamp(wantedCursor_.row, firstRow, lastRow) + rowOffset,
                                wantedCursor_.shape});
}

}  // namespace screen
