// Framed text windows that save the screen beneath them when drawn and put it
// back when erased, with headers on the frame, a see-through drop shadow and a
// growing and shrinking effect.
//
// Draw saves the covered cells (frame and shadow included) and the screen state
// (area, attribute, cursor), grows the window from its centre with the step
// delay after each step, blanks the interior in the window's text attribute,
// draws frame, headers and shadow, and makes the interior the output area with
// the text attribute current and the cursor at 1,1. Erase shrinks it the same
// way and puts back the cells and the saved state, so the window that was
// active before is active again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "screen/color_set.h"
#include "screen/screen.h"

namespace screen {

enum class HeaderPos { TopLeft, TopCentre, TopRight, BottomLeft, BottomCentre, BottomRight };

struct FrameChars {
  uint8_t topLeft, bottomLeft, topRight, bottomRight, top, bottom, left, right;
};
// 0xC9 0xC8 0xBB 0xBC 0xCD 0xCD 0xBA 0xBA
inline constexpr FrameChars kDoubleFrame{0xC9, 0xC8, 0xBB, 0xBC, 0xCD, 0xCD, 0xBA, 0xBA};
// The kit's default: double horizontal, single vertical lines.
inline constexpr FrameChars kDefaultFrame{0xD5, 0xD4, 0xB8, 0xBE, 0xCD, 0xCD, 0xB3, 0xB3};

class Window {
 public:
  explicit Window(Screen& screen);
  // Releases the window without touching the screen.
  virtual ~Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Interior corners in screen positions. False when the frame would leave the
  // screen; the window is then unusable (Draw and the rest do nothing).
  // The text attribute is taken from colors.text now; frame, header and shadow
  // attributes too, until the setters below change them.
  bool Init(int left, int top, int right, int bottom, const ColorSet& colors, bool framed = true,
            bool clearOnDraw = true);
  bool IsValid() const { return valid_; }

  void SetStepDelay(int ms) { stepDelay_ = ms; }  // 0: no growing effect
  void SetFrameAttr(ColorPair pair) { frameAttr_ = pair; }
  void SetFrameChars(const FrameChars& chars) { frameChars_ = chars; }
  void SetHeaderAttr(ColorPair pair) { headerAttr_ = pair; }
  void SetTextAttr(ColorPair pair) { textAttr_ = pair; }
  // Headers are drawn in the header attribute current when they are added.
  void AddHeader(std::string_view text, HeaderPos pos);
  // Two columns right of the frame and one row below it; the characters
  // beneath keep their codes and only take the shadow attribute.
  void AddShadow();

  void Draw();
  void Erase();
  bool IsShown() const { return shown_; }

  // Blanks the interior in the window's own text attribute; cursor to 1,1 when
  // the window is the active one.
  void Clear();
  // count copies of ch from (col, row) of the interior on, wrapping to the next
  // row at the right edge; cells past the interior's end are dropped.
  void Fill(int count, uint8_t ch, int row, int col, uint8_t attr);

  const Rect& Interior() const { return interior_; }
  Rect Frame() const;  // the interior grown by one cell on every side when framed
  uint8_t TextAttr() const;
  uint8_t FrameAttr() const;
  // Draws the frame with its headers again (used by the file viewer for its
  // scroll bar); only while shown.
  void RedrawFrame();

 protected:
  Screen& screen_;

 private:
  struct Header {
    std::string text;
    HeaderPos pos;
    ColorPair attr;
  };
  // Frame plus shadow, clipped to the screen.
  Rect Covered() const;
  // The growing effect shows StepBox(1) to StepBox(Steps()), the last one the
  // frame itself; the shrinking effect the same boxes in reverse.
  int Steps() const;
  Rect StepBox(int step) const;
  // The frame characters on the edge of box (when framed); blanks in the text
  // attribute inside it when blankInside.
  void DrawBox(const Rect& box, bool blankInside);
  void DrawHeaders();
  void DrawShadow();
  void RestoreSaved();

  bool valid_ = false, framed_ = true, clearOnDraw_ = true, shadow_ = false, shown_ = false;
  Rect interior_;
  ColorPair textAttr_, frameAttr_, headerAttr_, shadowAttr_;
  FrameChars frameChars_ = kDefaultFrame;
  int stepDelay_ = 0;
  std::vector<Header> headers_;
  Rect savedRect_;           // Covered() when drawn
  std::vector<Cell> saved_;  // cells of savedRect_, row by row
  ScreenState savedState_;
};

}  // namespace screen
