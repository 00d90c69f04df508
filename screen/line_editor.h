// One-line entry fields: a numeric one with limits and a string one with
// horizontal scrolling. Both draw the prompt in the prompt attribute at the
// given screen position, the field right after it in the field attribute, and
// edit with Left, Right, Home, End, Backspace, Del, Ins (insert or overtype;
// insert at the start), Ctrl-R (back to the starting text), Enter and Esc.
// Ctrl-Break is an ordinary key while a field is edited. The cursor's shape
// and position are put back afterwards.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "screen/color_set.h"
#include "screen/screen.h"

namespace screen {

// What the first key typed into a field does with the text it starts with.
enum class FirstKey {
  Edits,     // every key edits the text as it stands
  Replaces,  // a printable key first replaces the whole text; any other key
             // first (an arrow, Home, End, Backspace, Del, Ins, Ctrl-R, Enter)
             // keeps it, and editing goes on as with Edits
};

class LineEditor {
 public:
  // Takes a copy of the colours as they are now.
  LineEditor(Screen& screen, const ColorSet& colors);

  // The field is as wide as picture (each 'X' admits any character) and starts
  // with value in decimal. Enter accepts only a decimal number within lo..hi:
  // value becomes it and the result is true; any other text beeps (700 Hz,
  // 100 ms) and editing goes on. Esc returns false with value unchanged.
  bool ReadInteger(std::string_view prompt, int row, int col, std::string_view picture, long lo,
                   long hi, long& value, FirstKey first = FirstKey::Edits);

  // The number that a field's text names, its padding blanks passed over;
  // nullopt for a text that names none.
  using NumberRule = std::function<std::optional<long>(std::string_view text)>;
  // As ReadInteger, with the numbers that rule takes in place of lo..hi.
  bool ReadNumber(std::string_view prompt, int row, int col, std::string_view picture,
                  const NumberRule& rule, long& value, FirstKey first = FirstKey::Edits);

  // A field width columns wide holding up to maxLength characters, starting
  // with text. Enter stores the edited text and returns true; Esc returns false
  // with text unchanged.
  bool ReadString(std::string_view prompt, int row, int col, int maxLength, int width,
                  std::string& text);

 private:
  Screen& screen_;
  ColorSet colors_;
};

}  // namespace screen
