#include "screen/frame_state.h"

#include <algorithm>
#include <array>

namespace screen {
namespace {

// Calls send(row, firstCol, lastCol) for each run of neighbouring cells where
// wanted differs from *shown, row by row from the top; every cell counts as
// changed when shown is null.
template <class Send>
void ForEachChangedRun(const VideoMemory& wanted, const VideoMemory* shown, Send&& send) {
  const auto changed = [&](int col, int row) {
    return shown == nullptr || !(wanted.At(col, row) == shown->At(col, row));
  };
  for (int row = 1; row <= ScreenRows; ++row) {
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

}  // namespace

void FrameState::SetWindowSize(int cols, int rows) {
  cols_ = cols;
  rows_ = rows;
  tooSmall_ = cols < ScreenCols || rows < ScreenRows;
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
  // The blink setting changes how every cell with bit 7 looks.
  if (wantedBlink_ != shownBlink_) shownValid_ = false;
  std::array<Cell, ScreenCols> run{};
  ForEachChangedRun(wanted_, shownValid_ ? &shown_ : nullptr, [&](int row, int first, int last) {
    for (int col = first; col <= last; ++col) run[col - first] = wanted_.At(col, row);
    display_.WriteRun(row, first, std::span(run.data(), static_cast<size_t>(last - first + 1)),
                      wantedBlink_);
  });
  shown_ = wanted_;
  shownBlink_ = wantedBlink_;
  shownValid_ = true;
  display_.EndFrame(CursorState{std::clamp(wantedCursor_.col, 1, ScreenCols),
                                std::clamp(wantedCursor_.row, 1, ScreenRows), wantedCursor_.shape});
}

}  // namespace screen
