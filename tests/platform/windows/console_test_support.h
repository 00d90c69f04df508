// Helpers of the Windows console tests: the console's active screen buffer
// read back cell by cell, and key records put into the console's input.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "key_press_printer.h"
#include "screen/key_press.h"

namespace screen {

namespace console_test {

constexpr DWORD kAccess = GENERIC_READ | GENERIC_WRITE;
constexpr DWORD kShare = FILE_SHARE_READ | FILE_SHARE_WRITE;

// The screen buffer that the console shows now.
class ActiveBuffer {
 public:
  // CONOUT$ means the buffer that is active at this moment, and the handle stays with that buffer
  // after a switch. To see what the console shows after a switch, make a new object.
  ActiveBuffer()
      : handle_(CreateFileW(L"CONOUT$", kAccess, kShare, nullptr, OPEN_EXISTING, 0, nullptr)) {}
  ~ActiveBuffer() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  // The handle is owned, so a copy would close it twice.
  ActiveBuffer(const ActiveBuffer&) = delete;
  ActiveBuffer& operator=(const ActiveBuffer&) = delete;
  bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE Handle() const { return handle_; }

  // col and row count from 1 and the console's coordinates from 0, so (80, 25) reads cell (79,
  // 24). Both corners belong to the area, so equal corners mean one cell.
  CHAR_INFO Cell(int col, int row) const {
    CHAR_INFO cell{};
    SMALL_RECT area{static_cast<SHORT>(col - 1), static_cast<SHORT>(row - 1),
                    static_cast<SHORT>(col - 1), static_cast<SHORT>(row - 1)};
    ReadConsoleOutputW(handle_, &cell, COORD{1, 1}, COORD{0, 0}, &area);
    return cell;
  }
  // Writes past the WindowsConsole under test, so a mark that is still there after Present shows
  // that the cell was not written again.
  void Put(int col, int row, wchar_t glyph, WORD attr) const {
    CHAR_INFO cell{};
    cell.Char.UnicodeChar = glyph;
    cell.Attributes = attr;
    SMALL_RECT area{static_cast<SHORT>(col - 1), static_cast<SHORT>(row - 1),
                    static_cast<SHORT>(col - 1), static_cast<SHORT>(row - 1)};
    WriteConsoleOutputW(handle_, &cell, COORD{1, 1}, COORD{0, 0}, &area);
  }

 private:
  HANDLE handle_;
};

// Puts key records into the console's input, as typing would.
inline void Type(const std::vector<INPUT_RECORD>& records) {
  const HANDLE input = CreateFileW(L"CONIN$", kAccess, kShare, nullptr, OPEN_EXISTING, 0, nullptr);
  // A failed ASSERT leaves only this function; the calling test goes on with the failure noted.
  ASSERT_NE(input, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteConsoleInputW(input, records.data(), static_cast<DWORD>(records.size()), &written);
  // Closed before the count is checked, as a failed ASSERT would return with the handle open.
  CloseHandle(input);
  ASSERT_EQ(written, records.size());
}

inline INPUT_RECORD KeyDown(WORD virtualKey, WORD scanCode, wchar_t unit, DWORD state = 0) {
  INPUT_RECORD record{};
  record.EventType = KEY_EVENT;
  record.Event.KeyEvent.bKeyDown = TRUE;
  record.Event.KeyEvent.wRepeatCount = 1;
  record.Event.KeyEvent.wVirtualKeyCode = virtualKey;
  record.Event.KeyEvent.wVirtualScanCode = scanCode;
  record.Event.KeyEvent.uChar.UnicodeChar = unit;
  record.Event.KeyEvent.dwControlKeyState = state;
  return record;
}

// The text of row (1-based) from col on, count cells.
inline std::wstring RowText(const ActiveBuffer& screen, int row, int col, int count) {
  std::wstring text(static_cast<size_t>(count), L' ');
  DWORD read = 0;
  ReadConsoleOutputCharacterW(screen.Handle(), text.data(), static_cast<DWORD>(count),
                              COORD{static_cast<SHORT>(col - 1), static_cast<SHORT>(row - 1)},
                              &read);
  // If nothing was read the text becomes empty, not a row of spaces that would pass for blank
  // cells.
  text.resize(read);
  return text;
}

}  // namespace console_test
}  // namespace screen
