#include "screen/line_editor.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace screen {

namespace {

// Where a field stands and what it holds: screen position of its first cell,
// visible width, longest text, attribute.
struct FieldPlace {
  int col = 1, row = 1;
  size_t width = 1;
  size_t maxLength = 1;
  uint8_t attr = 0x07;
};

// The first text index shown, chosen so that the cursor stays visible. A
// cursor at the end of a full text may stand just past the last shown
// character, so a field exactly as long as its text does not scroll.
size_t ScrollOffset(size_t offset, size_t pos, const FieldPlace& field) {
  const size_t limit = pos == field.maxLength ? field.width : field.width - 1;
  if (pos < offset) return pos;
  if (pos - offset > limit) return pos - limit;
  return offset;
}

void DrawField(Screen& screen, const FieldPlace& field, const std::string& text, size_t offset) {
  std::string shown = offset < text.size() ? text.substr(offset, field.width) : std::string();
  shown.resize(field.width, ' ');
  screen.FastWrite(shown, field.col, field.row, field.attr);
}

// Edits text in the field until Enter is accepted (true) or Esc (false).
// accept judges the text on Enter; a refused text beeps and editing goes on.
template <typename Accept>
bool EditField(Screen& screen, const FieldPlace& field, FirstKey first, std::string& text,
               Accept accept) {
  const std::string start = text;
  size_t pos = text.size();
  size_t offset = 0;
  bool insert = true;
  bool untouched = first == FirstKey::Replaces;
  for (;;) {
    offset = ScrollOffset(offset, pos, field);
    DrawField(screen, field, text, offset);
    const int cursorCol = field.col + static_cast<int>(std::min(pos - offset, field.width - 1));
    screen.SetScreenCursor(std::min(cursorCol, ScreenCols), field.row);

    const KeyPress key = screen.ReadKey();
    // An ordinary key here (line_editor.h), which changes nothing in a field.
    if (key.ctrlBreak) continue;
    if (untouched && key.ch >= 32) {
      text.clear();
      pos = offset = 0;
    }
    untouched = false;
    if (key.ch == 0) {
      switch (key.scan) {
        case scan::kLeft:
          if (pos > 0) --pos;
          break;
        case scan::kRight:
          if (pos < text.size()) ++pos;
          break;
        case scan::kHome:
          pos = 0;
          break;
        case scan::kEnd:
          pos = text.size();
          break;
        case scan::kDel:
          if (pos < text.size()) text.erase(pos, 1);
          break;
        case scan::kIns:
          insert = !insert;
          break;
        default:
          break;
      }
      continue;
    }
    switch (key.ch) {
      case kEnter:
        if (accept(text)) return true;
        screen.Beep(700, 100);
        break;
      case kEsc:
        return false;
      case kBackspace:
        if (pos > 0) text.erase(--pos, 1);
        break;
      case kCtrlR:
        text = start;
        pos = text.size();
        break;
      default:
        if (key.ch < 32) break;  // other control keys have no meaning here
        if (!insert && pos < text.size()) {
          text[pos++] = static_cast<char>(key.ch);
        } else if (text.size() < field.maxLength) {
          text.insert(pos++, 1, static_cast<char>(key.ch));
        }
        break;
    }
  }
}

// The text of a field without the blanks that pad it.
std::string_view Unpadded(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A decimal number with an optional minus sign.
std::optional<long> ParseNumber(std::string_view text) {
  long number = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return number;
}

// Runs one edit with the prompt in front of the field; the cursor is put back
// as it was found, and the field is left showing the resulting text.
template <typename Accept>
bool RunEditor(Screen& screen, const ColorSet& colors, std::string_view prompt, int row, int col,
               FieldPlace field, FirstKey first, std::string& text, Accept accept) {
  if (field.width == 0 || field.maxLength == 0) {
    screen.Beep(700, 100);
    return false;
  }
  const ScreenState saved = screen.SaveState();
  screen.FastWrite(prompt, col, row, screen.Pick(colors.prompt));
  field.col = col + static_cast<int>(prompt.size());
  field.row = row;
  field.attr = screen.Pick(colors.field);
  screen.NormalCursor();
  std::string edited = text.substr(0, field.maxLength);
  const bool accepted = EditField(screen, field, first, edited, accept);
  DrawField(screen, field, accepted ? edited : text.substr(0, field.maxLength), 0);
  screen.RestoreState(saved);
  if (accepted) text = edited;
  return accepted;
}

}  // namespace

LineEditor::LineEditor(Screen& screen, const ColorSet& colors) : screen_(screen), colors_(colors) {}

bool LineEditor::ReadInteger(std::string_view prompt, int row, int col, std::string_view picture,
                             long lo, long hi, long& value, FirstKey first) {
  return ReadNumber(
      prompt, row, col, picture,
      [lo, hi](std::string_view text) -> std::optional<long> {
        const std::optional<long> number = ParseNumber(text);
        if (!number || *number < lo || *number > hi) return std::nullopt;
        return number;
      },
      value, first);
}

bool LineEditor::ReadNumber(std::string_view prompt, int row, int col, std::string_view picture,
                            const NumberRule& rule, long& value, FirstKey first) {
  FieldPlace field;
  field.width = field.maxLength = picture.size();
  std::string text = std::to_string(value);
  long number = value;
  const bool accepted = RunEditor(screen_, colors_, prompt, row, col, field, first, text,
                                  [&](const std::string& typed) {
                                    const std::optional<long> parsed = rule(Unpadded(typed));
                                    if (parsed) number = *parsed;
                                    return parsed.has_value();
                                  });
  if (accepted) value = number;
  return accepted;
}

bool LineEditor::ReadString(std::string_view prompt, int row, int col, int maxLength, int width,
                            std::string& text) {
  FieldPlace field;
  field.width = static_cast<size_t>(std::max(width, 0));
  field.maxLength = static_cast<size_t>(std::max(maxLength, 0));
  return RunEditor(screen_, colors_, prompt, row, col, field, FirstKey::Edits, text,
                   [](const std::string&) { return true; });
}

}  // namespace screen
