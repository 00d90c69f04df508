#include "platform/windows/windows_console.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <span>
#include <vector>

#include "dos/code_page_437.h"
#include "platform/windows/console_key_decoder.h"
#include "screen/frame_state.h"
#include "screen/key_queue.h"

namespace platform::windows {

using namespace screen;

namespace {

constexpr SHORT kCols = ScreenCols, kRows = ScreenRows;
constexpr DWORD kCursorSize = 25;  // percent of the cell: the PC's underline cursor
constexpr WORD kNoticeAttr = 0x07;

// Shared with the control handler, which Windows runs on a thread of its own,
// and with the crash filter. Only one WindowsConsole owns the console at a time.
std::mutex gLock;  // the console state below, while it is put back
bool gActive = false;
HANDLE gInput = INVALID_HANDLE_VALUE;
HANDLE gOriginal = INVALID_HANDLE_VALUE;
DWORD gInputMode = 0;
std::atomic<bool> gBreak{false};
HANDLE gBreakEvent = nullptr;  // wakes a wait when gBreak is set
LPTOP_LEVEL_EXCEPTION_FILTER gPreviousFilter = nullptr;

// The user's screen buffer and input modes, as they were before Start.
void RestoreUserConsole() {
  SetConsoleActiveScreenBuffer(gOriginal);
  SetConsoleMode(gInput, gInputMode);
}

BOOL WINAPI OnControl(DWORD type) {
  if (type == CTRL_C_EVENT || type == CTRL_BREAK_EVENT) {
    gBreak = true;
    SetEvent(gBreakEvent);
    return TRUE;
  }
  // The window closes, the user logs off or the system shuts down: the
  // process ends once this returns, so the console is put back first.
  const std::lock_guard<std::mutex> lock(gLock);
  if (gActive) RestoreUserConsole();
  return FALSE;
}

LONG WINAPI OnCrash(EXCEPTION_POINTERS* info) {
  // No lock: the crashing thread may hold it. The state is only read.
  if (gActive) RestoreUserConsole();
  return gPreviousFilter != nullptr ? gPreviousFilter(info) : EXCEPTION_CONTINUE_SEARCH;
}

// Wine's own export, which Windows does not have.
bool RunsOnWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

std::string LastError(const char* what) {
  return std::string(what) + " (Windows error " + std::to_string(GetLastError()) + ")";
}

}  // namespace

struct WindowsConsole::Impl final : FrameState::Display {
  explicit Impl(KeyQueue& queue) : keys(queue) {}

  HANDLE input = INVALID_HANDLE_VALUE;     // CONIN$
  HANDLE original = INVALID_HANDLE_VALUE;  // the screen buffer shown before Start
  HANDLE buffer = INVALID_HANDLE_VALUE;    // ours
  DWORD inputMode = 0;
  bool haveInputMode = false;
  bool handlerInstalled = false;
  bool filterInstalled = false;
  std::wstring farewell;

  std::array<wchar_t, 256> glyphs{};
  KeyQueue& keys;  // the console's
  FrameState frame{*this};
  int cursorVisible = -1;
  // The cells of the part of the screen shown, as last written, and the
  // rectangle the runs of this frame changed (window cells, from 0; empty
  // while right < left). Each call costs much under Wine: a frame goes to the
  // console in one, cells inside the rectangle that did not change with it.
  std::array<CHAR_INFO, kCols * kRows> staged{};
  SMALL_RECT changed{0, 0, -1, -1};
  // Wine's console draws on a terminal and shows the terminal's size, which
  // it takes at its start, whatever window is set: the buffer takes that size.
  bool onTerminal = false;
  WORD surroundAttr = kNoticeAttr;  // the user's colours, around the screen

  bool Open(std::string& error);
  void Close();
  void Fit();
  CHAR_INFO Render(const Cell& cell, bool blink) const;
  void WriteRun(int row, int firstCol, std::span<const Cell> cells, bool blink) override;
  void EndFrame(const CursorState& cursor) override;
  void ShowNotice(const std::vector<NoticeLine>& lines) override;
  void ShowEmpty() override;
  void ShowCursor(bool visible);
  void WriteChanged();
  bool SizeChanged();
  void FillBuffer(WORD attr);
  COORD ShownSize(const CONSOLE_SCREEN_BUFFER_INFO& info) const;

  void Wait(int timeoutMs);
  void TakeBreak();
  void ReadInput();
};

bool WindowsConsole::Impl::Open(std::string& error) {
  constexpr DWORD kAccess = GENERIC_READ | GENERIC_WRITE;
  constexpr DWORD kShare = FILE_SHARE_READ | FILE_SHARE_WRITE;
  // The console itself, whatever the standard handles were redirected to.
  input = CreateFileW(L"CONIN$", kAccess, kShare, nullptr, OPEN_EXISTING, 0, nullptr);
  if (input == INVALID_HANDLE_VALUE || !GetConsoleMode(input, &inputMode)) {
    error = "no console to run on";
    return false;
  }
  haveInputMode = true;
  original = CreateFileW(L"CONOUT$", kAccess, kShare, nullptr, OPEN_EXISTING, 0, nullptr);
  if (original == INVALID_HANDLE_VALUE) {
    error = LastError("cannot open the console's screen");
    return false;
  }
  buffer = CreateConsoleScreenBuffer(kAccess, kShare, nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
  if (buffer == INVALID_HANDLE_VALUE) {
    error = LastError("cannot make a console screen buffer");
    return false;
  }
  gBreakEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (gBreakEvent == nullptr) {
    error = LastError("cannot make an event");
    return false;
  }
  {
    const std::lock_guard<std::mutex> lock(gLock);
    gInput = input;
    gOriginal = original;
    gInputMode = inputMode;
    gActive = true;
  }
  gBreak = false;
  handlerInstalled = SetConsoleCtrlHandler(OnControl, TRUE) != 0;
  gPreviousFilter = SetUnhandledExceptionFilter(OnCrash);
  filterInstalled = true;
  // Without processed input, Ctrl-C is a key and nothing types itself; the
  // window's size changes come as input records.
  SetConsoleMode(input, ENABLE_WINDOW_INPUT);
  if (!SetConsoleActiveScreenBuffer(buffer)) {
    error = LastError("cannot show the console screen buffer");
    return false;
  }
  CONSOLE_SCREEN_BUFFER_INFO userInfo{};
  if (GetConsoleScreenBufferInfo(original, &userInfo)) surroundAttr = userInfo.wAttributes;
  onTerminal = RunsOnWine();
  for (int code = 0; code < 256; ++code)
    glyphs[code] = static_cast<wchar_t>(dos::Cp437ToUnicode(static_cast<uint8_t>(code)));
  Fit();
  frame.Repaint();
  return true;
}

void WindowsConsole::Impl::Close() {
  const std::lock_guard<std::mutex> lock(gLock);
  if (buffer != INVALID_HANDLE_VALUE && input != INVALID_HANDLE_VALUE) {
    // Keys still unread would go to whatever reads the console next.
    FlushConsoleInputBuffer(input);
  }
  if (original != INVALID_HANDLE_VALUE) {
    SetConsoleActiveScreenBuffer(original);
    DWORD written = 0;
    if (!farewell.empty())
      WriteConsoleW(original, farewell.data(), static_cast<DWORD>(farewell.size()), &written,
                    nullptr);
  }
  farewell.clear();
  if (haveInputMode) SetConsoleMode(input, inputMode);
  gActive = false;
  if (handlerInstalled) SetConsoleCtrlHandler(OnControl, FALSE);
  handlerInstalled = false;
  if (filterInstalled) SetUnhandledExceptionFilter(gPreviousFilter);
  filterInstalled = false;
  gPreviousFilter = nullptr;
  for (HANDLE* handle : {&buffer, &original, &input}) {
    if (*handle != INVALID_HANDLE_VALUE) CloseHandle(*handle);
    *handle = INVALID_HANDLE_VALUE;
  }
  haveInputMode = false;
  if (gBreakEvent != nullptr) CloseHandle(gBreakEvent);
  gBreakEvent = nullptr;
  gInput = gOriginal = INVALID_HANDLE_VALUE;
  gBreak = false;
}

// The cells the user sees of the buffer's window. Wine's console on a
// terminal takes any window size but can show only the terminal's, which it
// gives as the largest window; so does Windows for what fits the screen.
COORD WindowsConsole::Impl::ShownSize(const CONSOLE_SCREEN_BUFFER_INFO& info) const {
  const COORD largest = GetLargestConsoleWindowSize(buffer);
  if (onTerminal && largest.X > 0 && largest.Y > 0) return largest;
  const SHORT width = info.srWindow.Right - info.srWindow.Left + 1;
  const SHORT height = info.srWindow.Bottom - info.srWindow.Top + 1;
  return COORD{largest.X > 0 ? std::min(width, largest.X) : width,
               largest.Y > 0 ? std::min(height, largest.Y) : height};
}

bool WindowsConsole::Impl::SizeChanged() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(buffer, &info)) return false;
  const COORD shown = ShownSize(info);
  return shown.X != frame.Cols() || shown.Y != frame.Rows();
}

// Makes buffer and window 80 x 25 where the console lets it, or as large as
// the terminal that Wine's console draws on, and notes the window's size as
// it then is.
void WindowsConsole::Impl::Fit() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(buffer, &info)) return;
  const COORD largest = GetLargestConsoleWindowSize(buffer);
  const COORD wanted = onTerminal && largest.X > 0 && largest.Y > 0 ? largest : COORD{kCols, kRows};
  auto width = [&] { return info.srWindow.Right - info.srWindow.Left + 1; };
  auto height = [&] { return info.srWindow.Bottom - info.srWindow.Top + 1; };
  if (info.dwSize.X != wanted.X || info.dwSize.Y != wanted.Y || width() != wanted.X ||
      height() != wanted.Y) {
    // The window never exceeds the buffer: first the window down to fit the
    // new buffer, then the buffer, then the window up to the whole of it.
    const SMALL_RECT smaller{0, 0, static_cast<SHORT>(std::min<int>(width(), wanted.X) - 1),
                             static_cast<SHORT>(std::min<int>(height(), wanted.Y) - 1)};
    SetConsoleWindowInfo(buffer, TRUE, &smaller);
    SetConsoleScreenBufferSize(buffer, wanted);
    const SMALL_RECT whole{0, 0, static_cast<SHORT>(wanted.X - 1),
                           static_cast<SHORT>(wanted.Y - 1)};
    SetConsoleWindowInfo(buffer, TRUE, &whole);
    GetConsoleScreenBufferInfo(buffer, &info);
  }
  const COORD shown = ShownSize(info);
  frame.SetWindowSize(shown.X, shown.Y);
  keys.Hold(frame.TooSmall());
  const Placement where = frame.Where();
  if (!frame.TooSmall() && (where.cols < shown.X || where.rows < shown.Y)) FillBuffer(surroundAttr);
}

// Blanks in attr over the whole buffer.
void WindowsConsole::Impl::FillBuffer(WORD attr) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(buffer, &info)) return;
  const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
  DWORD written = 0;
  FillConsoleOutputCharacterW(buffer, L' ', cells, COORD{0, 0}, &written);
  FillConsoleOutputAttribute(buffer, attr, cells, COORD{0, 0}, &written);
}

CHAR_INFO WindowsConsole::Impl::Render(const Cell& cell, bool blink) const {
  CHAR_INFO out{};
  out.Char.UnicodeChar = glyphs[cell.ch];
  // The console's attribute bits are the PC's. Its cells cannot blink, so a
  // blinking cell keeps its dark background.
  out.Attributes = blink ? cell.attr & 0x7F : cell.attr;
  return out;
}

void WindowsConsole::Impl::WriteRun(int row, int firstCol, std::span<const Cell> cells,
                                    bool blink) {
  const Placement where = frame.Where();
  const auto left = static_cast<SHORT>(firstCol - 1), top = static_cast<SHORT>(row - 1);
  const auto right = static_cast<SHORT>(left + static_cast<SHORT>(cells.size()) - 1);
  CHAR_INFO* out = &staged[static_cast<size_t>((top - where.top) * kCols + left - where.left)];
  for (const Cell& cell : cells) *out++ = Render(cell, blink);
  if (changed.Right < changed.Left) {
    changed = SMALL_RECT{left, top, right, top};
    return;
  }
  changed = SMALL_RECT{std::min(changed.Left, left), std::min(changed.Top, top),
                       std::max(changed.Right, right), std::max(changed.Bottom, top)};
}

void WindowsConsole::Impl::WriteChanged() {
  if (changed.Right < changed.Left) return;
  const Placement where = frame.Where();
  SMALL_RECT area = changed;
  WriteConsoleOutputW(buffer, staged.data(), COORD{kCols, static_cast<SHORT>(where.rows)},
                      COORD{static_cast<SHORT>(changed.Left - where.left),
                            static_cast<SHORT>(changed.Top - where.top)},
                      &area);
  changed = SMALL_RECT{0, 0, -1, -1};
}

void WindowsConsole::Impl::EndFrame(const CursorState& cursor) {
  WriteChanged();
  ShowCursor(cursor.shape != CursorShape::Hidden);
  SetConsoleCursorPosition(
      buffer, COORD{static_cast<SHORT>(cursor.col - 1), static_cast<SHORT>(cursor.row - 1)});
}

void WindowsConsole::Impl::ShowCursor(bool visible) {
  if (cursorVisible == static_cast<int>(visible)) return;
  const CONSOLE_CURSOR_INFO info{kCursorSize, visible ? TRUE : FALSE};
  SetConsoleCursorInfo(buffer, &info);
  cursorVisible = visible;
}

void WindowsConsole::Impl::ShowNotice(const std::vector<NoticeLine>& lines) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(buffer, &info)) return;
  FillBuffer(kNoticeAttr);
  DWORD written = 0;
  for (const NoticeLine& line : lines) {
    const std::wstring text(line.text.begin(), line.text.end());  // ASCII
    WriteConsoleOutputCharacterW(buffer, text.c_str(), static_cast<DWORD>(text.size()),
                                 COORD{static_cast<SHORT>(info.srWindow.Left + line.col),
                                       static_cast<SHORT>(info.srWindow.Top + line.row)},
                                 &written);
  }
  ShowCursor(false);
}

void WindowsConsole::Impl::ShowEmpty() {
  FillBuffer(kNoticeAttr);
}

void WindowsConsole::Impl::TakeBreak() {
  ResetEvent(gBreakEvent);
  if (gBreak.exchange(false)) keys.Accept(KeyQueue::kCtrlBreak);
}

void WindowsConsole::Impl::Wait(int timeoutMs) {
  TakeBreak();
  // Size events may not come (Wine sends none): while the notice stands, the
  // size is asked every now and then, so that an enlarged window shows the
  // screen.
  constexpr int kSizePollMs = 200;
  const bool polling = frame.TooSmall();
  if (polling && (timeoutMs < 0 || timeoutMs > kSizePollMs)) timeoutMs = kSizePollMs;
  const HANDLE handles[2] = {gBreakEvent, input};
  WaitForMultipleObjects(keys.HungUp() ? 1 : 2, handles, FALSE,
                         timeoutMs < 0 ? INFINITE : static_cast<DWORD>(timeoutMs));
  ReadInput();
  if (polling && SizeChanged()) {
    Fit();
    frame.Repaint();
  }
  TakeBreak();
}

void WindowsConsole::Impl::ReadInput() {
  if (keys.HungUp()) return;
  bool resized = false;
  for (;;) {
    DWORD waiting = 0;
    if (!GetNumberOfConsoleInputEvents(input, &waiting)) {
      keys.HangUp();  // the console is gone: ended as by Ctrl-Break
      return;
    }
    if (waiting == 0) break;
    std::array<INPUT_RECORD, 64> records{};
    DWORD read = 0;
    if (!ReadConsoleInputW(input, records.data(), static_cast<DWORD>(records.size()), &read)) {
      keys.HangUp();
      return;
    }
    std::vector<KeyPress> typed;
    for (DWORD i = 0; i < read; ++i) {
      if (records[i].EventType == WINDOW_BUFFER_SIZE_EVENT) resized = true;
      DecodeInputRecord(records[i], typed);
    }
    for (const KeyPress& key : typed) keys.Accept(key);
  }
  if (resized) {
    Fit();
    frame.Repaint();
  }
}

WindowsConsole::WindowsConsole() : impl_(std::make_unique<Impl>(Keys())) {}

WindowsConsole::~WindowsConsole() {
  Stop();
}

bool WindowsConsole::Start(std::string& error) {
  if (Running()) return true;
  {
    const std::lock_guard<std::mutex> lock(gLock);
    if (gActive) {
      error = "the console is already in use";
      return false;
    }
  }
  if (!impl_->Open(error)) {
    impl_->Close();
    return false;
  }
  SetRunning(true);
  return true;
}

void WindowsConsole::Stop() {
  if (!Running()) return;
  impl_->Close();
  SetRunning(false);
}

void WindowsConsole::Present(const VideoMemory& video, const CursorState& cursor, bool blink) {
  if (!Running()) return;
  impl_->frame.Present(video, cursor, blink);
}

void WindowsConsole::AwaitInput(std::optional<int64_t> deadline) {
  int timeoutMs = -1;  // no limit
  if (deadline)
    timeoutMs = static_cast<int>(std::max<int64_t>((*deadline - NowMicros() + 999) / 1000, 0));
  impl_->Wait(timeoutMs);
}

void WindowsConsole::Beep(int hz, int ms) {
  if (!Running()) return;
  const int64_t end = NowMicros() + int64_t{std::max(ms, 0)} * 1000;
  // Windows plays the tone for its time; where the call comes back at once,
  // the pause makes up the rest, so the program goes on when the PC's would.
  ::Beep(static_cast<DWORD>(std::clamp(hz, 37, 32767)), static_cast<DWORD>(std::max(ms, 0)));
  PauseUntil(end);
}

void WindowsConsole::SetFarewell(std::string_view text) {
  impl_->farewell.clear();
  // Line ends stay control characters: the user's buffer acts on them.
  for (const char c : text) {
    const auto code = static_cast<uint8_t>(c);
    impl_->farewell +=
        code < 0x20 ? static_cast<wchar_t>(code) : static_cast<wchar_t>(dos::Cp437ToUnicode(code));
  }
}

bool WindowsConsole::Monochrome() const {
  return false;
}

}  // namespace platform::windows
