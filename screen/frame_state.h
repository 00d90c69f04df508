// The screen side of a real console, kept apart from its host: the frame to be
// shown, what the host's screen shows now, and the size of the
// host's window. A console hands every frame to Present and every resize or
// resume to SetWindowSize and Repaint; FrameState then asks its Display for
// just the drawing that brings the host's screen to the wanted frame:
//   - the runs of cells that changed since the last frame drawn, row by row
//     from the top, and then the cursor; every cell when the screen is not
//     known (the first frame, a repaint) or the blink setting changed;
//   - nothing at all, not even the cursor, for a frame that is the one shown;
//   - while the window is smaller than 80 x 24, the enlarge notice instead,
//     once per repaint; the frames presented meanwhile are kept, and the
//     last of them is drawn whole by the repaint after the window is enlarged.
// The window shows the whole screen from 25 rows on, and 24 of its rows
// when it has 24: rows 1 to 24 while row 25 holds only a window's bottom
// frame, rows 2 to 25 while it holds text or the cursor. The part shown
// stands in the middle of a larger window; the Display gets positions in the
// window, and the console clears the cells around the part shown.
// Nothing here knows a host: the Display does the host's calls.
#pragma once

#include <span>
#include <vector>

#include "screen/console.h"
#include "screen/enlarge_notice.h"
#include "screen/video_memory.h"

namespace screen {

// The fewest rows a window may have: one less than the screen.
inline constexpr int MinWindowRows = ScreenRows - 1;

// Where the screen stands in a window, in cells from the window's top left:
// the screen's rows firstRow to firstRow + rows - 1 are shown.
struct Placement {
  int left = 0, top = 0;
  int cols = ScreenCols, rows = ScreenRows;
  bool operator==(const Placement&) const = default;
};

// Where the screen goes in a window cols x windowRows large enough for it.
Placement PlacementIn(int cols, int windowRows);

// True when row 25 shows more than the bottom frame of a window: a
// character other than a blank, a line or a shade, or the visible cursor.
bool LastRowHoldsText(const VideoMemory& video, const CursorState& cursor);

// The first screen row a window of windowRows shows for this screen.
int FirstRowShown(int windowRows, const VideoMemory& video, const CursorState& cursor);

class FrameState {
 public:
  // What the host does on its screen, when FrameState asks.
  class Display {
   public:
    virtual ~Display() = default;
    // Writes cells, from firstCol of row on (positions in the window, from 1); blink as
    // presented (on: bit 7 of an attribute blinks; off: it brightens the
    // background).
    virtual void WriteRun(int row, int firstCol, std::span<const Cell> cells, bool blink) = 0;
    // Ends a frame: the cursor shown or hidden as wanted, at a position in
    // the window, and whatever brings the runs to the user's eyes.
    virtual void EndFrame(const CursorState& cursor) = 0;
    // Clears the window and shows the notice's lines with the cursor hidden.
    virtual void ShowNotice(const std::vector<NoticeLine>& lines) = 0;
    // An empty screen: no frame has been presented yet.
    virtual void ShowEmpty() = 0;
  };

  // The display must outlive the frame state.
  explicit FrameState(Display& display) : display_(display) {}

  // The host's window as it is now, in cells. Draws nothing: a Repaint
  // follows.
  void SetWindowSize(int cols, int rows);
  int Cols() const { return cols_; }
  int Rows() const { return rows_; }
  // True while the window is too small for the screen: the notice stands.
  bool TooSmall() const { return tooSmall_; }
  // Where the screen stands in the window, while it is not too small.
  Placement Where() const { return placement_; }

  // Takes the frame to be shown and draws what changed.
  void Present(const VideoMemory& video, const CursorState& cursor, bool blink);
  // Everything again, as nothing on the host's screen can be trusted: the
  // notice, the last frame presented, or an empty screen before the first.
  void Repaint();

 private:
  void Draw();

  Display& display_;
  int cols_ = 0, rows_ = 0;
  bool tooSmall_ = true;
  Placement placement_;
  VideoMemory wanted_;
  CursorState wantedCursor_;
  bool wantedBlink_ = true;
  bool haveFrame_ = false;
  VideoMemory shown_;
  bool shownBlink_ = true;
  int shownFirstRow_ = 1;
  bool shownValid_ = false;  // shown_ is what the host's screen has
};

}  // namespace screen
