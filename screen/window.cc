/*
 * Draws windows into the text screen and puts back what they covered. Init comes first, since it
 * drops the headers and the shadow; AddHeader and AddShadow follow, then Draw. Draw fills
 * savedRect_, saved_ and savedState_, which Erase plays back, and shown_ keeps the two in step. As
 * a window saves whatever lies beneath it, overlapping windows must be erased in the reverse order
 * of drawing.
 */
#include "screen/window.h"

#include <algorithm>

namespace screen {

namespace {

bool OnScreen(int col, int row) {
  return col >= 1 && col <= ScreenCols && row >= 1 && row <= ScreenRows;
}

}  // namespace

Window::Window(Screen& screen) : screen_(screen) {}

// valid_ is worked out last because Frame() needs interior_ and framed_. With a frame the interior
// must lie in columns 2..79 and rows 2..24. The step delay and the frame characters survive a
// second Init.
bool Window::Init(int left, int top, int right, int bottom, const ColorSet& colors, bool framed,
                  bool clearOnDraw) {
  interior_ = Rect{left, top, right, bottom};
  framed_ = framed;
  clearOnDraw_ = clearOnDraw;
  textAttr_ = colors.text;
  frameAttr_ = colors.frame;
  headerAttr_ = colors.header;
  shadowAttr_ = colors.shadow;
  shadow_ = false;
  headers_.clear();
  Rect frame = Frame();
  valid_ = left <= right && top <= bottom && frame.left >= 1 && frame.top >= 1 &&
           frame.right <= ScreenCols && frame.bottom <= ScreenRows;
  return valid_;
}

void Window::AddHeader(std::string_view text, HeaderPos pos) {
  headers_.push_back(Header{std::string(text), pos, headerAttr_});
}

void Window::AddShadow() {
  shadow_ = true;
}

Rect Window::Frame() const {
  if (!framed_) return interior_;
  return Rect{interior_.left - 1, interior_.top - 1, interior_.right + 1, interior_.bottom + 1};
}

uint8_t Window::TextAttr() const {
  return screen_.Pick(textAttr_);
}

uint8_t Window::FrameAttr() const {
  return screen_.Pick(frameAttr_);
}

Rect Window::Covered() const {
  Rect covered = Frame();
  if (shadow_) {
    covered.right = std::min(covered.right + 2, ScreenCols);
    covered.bottom = std::min(covered.bottom + 1, ScreenRows);
  }
  return covered;
}

// Half the longer side, so a step adds about two cells there. The floor of 1 keeps StepBox from
// dividing by zero for a one-cell window.
int Window::Steps() const {
  Rect frame = Frame();
  return std::max(1, std::max(frame.Width(), frame.Height()) / 2);
}

// For a 20 x 10 frame Steps() is 10. Step 1 gives 2 x 2 cells, the height 10 * 1 / 10 = 1 being
// raised to 2, placed 9 columns and 4 rows in; step 10 gives the frame itself.
Rect Window::StepBox(int step) const {
  Rect frame = Frame();
  int steps = Steps();
  int width = std::max(std::min(frame.Width(), 2), frame.Width() * step / steps);
  int height = std::max(std::min(frame.Height(), 2), frame.Height() * step / steps);
  int left = frame.left + (frame.Width() - width) / 2;
  int top = frame.top + (frame.Height() - height) / 2;
  return Rect{left, top, left + width - 1, top + height - 1};
}

void Window::Draw() {
  // A second Draw would save the window's own cells as the background, so it is ignored.
  if (!valid_ || shown_) return;
  savedRect_ = Covered();
  saved_.clear();
  for (int row = savedRect_.top; row <= savedRect_.bottom; ++row)
    for (int col = savedRect_.left; col <= savedRect_.right; ++col)
      saved_.push_back(screen_.Video().At(col, row));
  savedState_ = screen_.SaveState();
  shown_ = true;

  if (stepDelay_ > 0) {
    const int64_t start = screen_.Now();
    for (int step = 1; step <= Steps(); ++step) {
      DrawBox(StepBox(step), true);
      screen_.DelayFrom(start, step * stepDelay_);
    }
  }
  if (framed_)
    DrawBox(Frame(), clearOnDraw_);
  else if (clearOnDraw_)
    DrawBox(interior_, true);
  DrawHeaders();
  if (shadow_) DrawShadow();
  screen_.SetArea(interior_);
  screen_.SetTextAttr(TextAttr());
}

void Window::Erase() {
  if (!shown_) return;
  if (stepDelay_ > 0) {
    const int64_t start = screen_.Now();
    // A smaller box does not cover the larger one before it, so the background goes back first on
    // every step. The waits count up from one delay although step counts down.
    for (int step = Steps(); step >= 1; --step) {
      RestoreSaved();
      DrawBox(StepBox(step), true);
      screen_.DelayFrom(start, (Steps() - step + 1) * stepDelay_);
    }
  }
  RestoreSaved();
  screen_.RestoreState(savedState_);
  shown_ = false;
}

// Must walk the cells in the order Draw saved them, as the iterator is not checked against the
// end. A later AddShadow changes Covered(), but not savedRect_.
void Window::RestoreSaved() {
  auto cell = saved_.begin();
  for (int row = savedRect_.top; row <= savedRect_.bottom; ++row)
    for (int col = savedRect_.left; col <= savedRect_.right; ++col)
      screen_.Video().At(col, row) = *cell++;
}

void Window::DrawBox(const Rect& box, bool blankInside) {
  VideoMemory& video = screen_.Video();
  uint8_t text = TextAttr();
  uint8_t frame = FrameAttr();
  const FrameChars& fc = frameChars_;
  for (int row = box.top; row <= box.bottom; ++row) {
    for (int col = box.left; col <= box.right; ++col) {
      bool top = row == box.top, bottom = row == box.bottom;
      bool left = col == box.left, right = col == box.right;
      Cell& cell = video.At(col, row);
      if (!framed_ || !(top || bottom || left || right)) {
        if (blankInside) cell = Cell{' ', text};
      } else if (top && left) {
        cell = Cell{fc.topLeft, frame};
      } else if (top && right) {
        cell = Cell{fc.topRight, frame};
      } else if (bottom && left) {
        cell = Cell{fc.bottomLeft, frame};
      } else if (bottom && right) {
        cell = Cell{fc.bottomRight, frame};
      } else if (top) {
        cell = Cell{fc.top, frame};
      } else if (bottom) {
        cell = Cell{fc.bottom, frame};
      } else if (left) {
        cell = Cell{fc.left, frame};
      } else {
        cell = Cell{fc.right, frame};
      }
    }
  }
}

// Centred headers start (interior width - length) div 2 + 1 cells right of the
// left corner; left ones start two cells right of it, right ones end two cells
// left of the right corner. A header is cut to the cells between the corners.
void Window::DrawHeaders() {
  if (!framed_) return;
  Rect frame = Frame();
  int inner = frame.Width() - 2;
  for (const Header& header : headers_) {
    bool centred = header.pos == HeaderPos::TopCentre || header.pos == HeaderPos::BottomCentre;
    bool atLeft = header.pos == HeaderPos::TopLeft || header.pos == HeaderPos::BottomLeft;
    // Side headers keep one cell free next to their corner. In a frame from column 10 to 29 (inner
    // = 18) a header of 5 cells starts at 17 when centred, at 12 on the left and at 23 on the
    // right.
    int room = centred ? inner : inner - 1;
    int length = std::clamp(static_cast<int>(header.text.size()), 0, std::max(room, 0));
    int start = centred  ? frame.left + (inner - length) / 2 + 1
                : atLeft ? frame.left + 2
                         : frame.right - 2 - length + 1;
    int row = header.pos == HeaderPos::TopLeft || header.pos == HeaderPos::TopCentre ||
                      header.pos == HeaderPos::TopRight
                  ? frame.top
                  : frame.bottom;
    screen_.FastWrite(std::string_view(header.text).substr(0, static_cast<size_t>(length)), start,
                      row, screen_.Pick(header.attr));
  }
}

// See-through: the characters beneath stay, only their attribute changes.
void Window::DrawShadow() {
  Rect frame = Frame();
  uint8_t attr = screen_.Pick(shadowAttr_);
  auto shade = [&](int col, int row) {
    // A frame that touches the right or bottom edge has shadow cells off the screen, which At()
    // must not be given.
    if (OnScreen(col, row)) screen_.Video().At(col, row).attr = attr;
  };
  for (int row = frame.top + 1; row <= frame.bottom + 1; ++row) {
    shade(frame.right + 1, row);
    shade(frame.right + 2, row);
  }
  for (int col = frame.left + 2; col <= frame.right; ++col) shade(col, frame.bottom + 1);
}

void Window::Clear() {
  if (!shown_) return;
  VideoMemory& video = screen_.Video();
  uint8_t attr = TextAttr();
  for (int row = interior_.top; row <= interior_.bottom; ++row)
    for (int col = interior_.left; col <= interior_.right; ++col)
      video.At(col, row) = Cell{' ', attr};
  // The cursor belongs to the active window, so clearing another one leaves it alone.
  if (screen_.Area() == interior_) screen_.GotoXY(1, 1);
}

void Window::Fill(int count, uint8_t ch, int row, int col, uint8_t attr) {
  if (!shown_) return;
  int width = interior_.Width();
  int height = interior_.Height();
  if (col < 1 || col > width || row < 1 || row > height) return;
  // Cells are numbered from 0 through the interior, row by row. With width 10, row 1, col 8 and
  // count 5, first is 7 and last 12: three cells end row 1 and two begin row 2.
  int first = (row - 1) * width + (col - 1);
  int last = std::min(first + count, width * height);
  for (int i = first; i < last; ++i)
    screen_.Video().At(interior_.left + i % width, interior_.top + i / width) = Cell{ch, attr};
}

void Window::RedrawFrame() {
  if (!shown_ || !framed_) return;
  // The interior stays as it is. Headers come second because the new frame line has just
  // overwritten them.
  DrawBox(Frame(), false);
  DrawHeaders();
}

}  // namespace screen
