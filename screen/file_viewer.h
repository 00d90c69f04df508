// A framed, read-only, full-window text file viewer with a vertical scroll
// bar. It keeps the file in 4096-byte pages (at least two), shows lines with
// tabs expanded, and knows Up, Down, Left, Right, PgUp, PgDn, Home, End and Esc.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos.h"
#include "screen/color_set.h"
#include "screen/screen.h"
#include "screen/window.h"

namespace screen {

class FileViewer {
 public:
  static constexpr uint16_t kCommandQuit = 4;
  static constexpr uint16_t kCommandError = 5;
  static constexpr uint16_t kErrorNoFile = 2;  // missing or cannot be opened
  static constexpr uint16_t kErrorEmpty = 30;  // opened, but holds nothing
  static constexpr uint32_t kPageSize = 4096;

  FileViewer(Screen& screen, dos::Dos& dos);
  ~FileViewer();
  FileViewer(const FileViewer&) = delete;
  FileViewer& operator=(const FileViewer&) = delete;

  // Interior corners in screen positions. False when the window cannot be made
  // or memoryLimit does not hold two pages.
  bool Init(int left, int top, int right, int bottom, const ColorSet& colors, uint32_t memoryLimit);
  void AddHeader(std::string_view text, HeaderPos pos);
  // Opens a file read-only; a missing, unreadable or empty file is recorded as
  // an error code and beeps (700 Hz, 100 ms).
  void OpenFile(std::string_view dosPath);
  // The pending error code, cleared; 0 when there is none.
  uint16_t TakeError();
  // A vertical scroll bar in the right edge of the frame, with the given range.
  void AddScrollBar(int low, int high);
  // One browsing pass: draws the window if it is not shown, shows the file and
  // handles keys until a command ends the pass. A pending error ends it at once
  // with kCommandError.
  void Process();
  uint16_t LastCommand() const { return lastCommand_; }
  // Removes the window; what lay beneath reappears.
  void Erase();

 private:
  struct State;
  void CloseFile();
  // The page holding that page number, from the cache or read into it.
  dos::ErrorCode LoadPage(uint32_t number, const std::vector<uint8_t>*& page);
  // Scans the file once for its line starts and its widest line.
  dos::ErrorCode IndexLines();
  // A line as shown: line ends dropped, tabs expanded.
  dos::ErrorCode LineText(size_t line, std::string& text);
  size_t LastTop() const;  // the first line shown when the view is at the end
  dos::ErrorCode DrawPage();
  void DrawScrollBar();

  Screen& screen_;
  dos::Dos& dos_;
  Window window_;
  uint16_t lastCommand_ = 0;
  uint16_t error_ = 0;
  ColorPair scrollBarAttr_, sliderAttr_;
  std::unique_ptr<State> state_;  // file, pages, line index, view position
};

}  // namespace screen
