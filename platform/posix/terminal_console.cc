#include "platform/posix/terminal_console.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "dos/code_page_437.h"
#include "dos/escaped_text.h"
#include "platform/posix/terminal_signals.h"
#include "platform/posix/terminal_type.h"
#include "screen/ascii_fallback.h"
#include "screen/attribute_style.h"
#include "screen/frame_state.h"
#include "screen/key_queue.h"
#include "screen/terminal_key_decoder.h"

// Last, and without its function-like macros (move, erase, refresh...), which
// would clash with the standard library. Its "struct screen" would clash with
// our namespace, so it goes by another name here.
#define NCURSES_NOMACROS
#define screen ncurses_screen
#include <curses.h>
#undef screen

namespace platform::posix {

using namespace screen;

namespace {

using Clock = std::chrono::steady_clock;

constexpr char kEscByte = '\x1B';
bool gActive = false;  // one TerminalConsole owns the terminal at a time

// A terminfo string, or empty when the terminal has none.
std::string Capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

// Terminfo strings may hold "$<5>" delays, which only tputs understands.
std::string WithoutPadding(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '$' && i + 1 < text.size() && text[i + 1] == '<') {
      const size_t end = text.find('>', i);
      if (end != std::string::npos) {
        i = end;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// The pair of a PC colour combination. Pair 0 cannot be redefined. Where the
// terminal has a pair to spare, pair 0 keeps the terminal's own colours, for
// the cells around the screen and the notice, and every combination has a
// pair of its own above it; else pair 0 is grey on black (assume_default_colors)
// and the numbering is turned to put grey on black there.
int PairNumber(int ansiFg, int ansiBg, int colors, bool ownColorsAround) {
  const int combination = ansiBg * colors + ansiFg;
  return ownColorsAround ? combination + 1 : combination ^ 7;
}

// True when the locale can encode the glyph and it takes one cell; a glyph the
// terminal draws two cells wide would push the rest of the row aside.
bool LocaleShows(char32_t glyph) {
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  const auto wide = static_cast<wchar_t>(glyph);
  return std::wcrtomb(bytes, wide, &state) != static_cast<size_t>(-1) && wcwidth(wide) == 1;
}

int EscDelayFromEnvironment() {
  const char* text = std::getenv("ESCDELAY");
  if (text == nullptr || *text == '\0') return 25;
  char* end = nullptr;
  const long ms = std::strtol(text, &end, 10);
  if (*end != '\0' || ms < 0 || ms > 10000) return 25;
  return static_cast<int>(ms);
}

int MsUntil(Clock::time_point when) {
  const auto left = std::chrono::duration_cast<std::chrono::microseconds>(when - Clock::now());
  if (left.count() <= 0) return 0;
  return static_cast<int>((left.count() + 999) / 1000);
}

// "ESC [ 12 ; 40 R", the terminal's answer to a cursor position request.
bool HoldsPositionReport(const std::string& bytes) {
  for (size_t at = bytes.find("\x1B["); at != std::string::npos; at = bytes.find("\x1B[", at + 1)) {
    size_t i = at + 2;
    int semicolons = 0;
    while (i < bytes.size() && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';')) {
      semicolons += bytes[i] == ';';
      ++i;
    }
    if (i < bytes.size() && bytes[i] == 'R' && semicolons == 1) return true;
  }
  return false;
}

}  // namespace

struct TerminalConsole::Impl final : FrameState::Display {
  explicit Impl(KeyQueue& queue) : keys(queue) {}

  int fd = -1;
  termios shellModes{};
  bool haveShellModes = false;
  TerminalSignals signals;
  FILE* out = nullptr;
  FILE* in = nullptr;
  SCREEN* term = nullptr;

  ColorSetting colors;
  // Pair 0 is the terminal's own colours, not PC grey on black.
  bool ownColorsAround = false;
  int maxColors = 0;  // 8 where the colours are held to 8 whatever the entry says
  std::array<wchar_t, 256> glyphs{};

  int escDelayMs = 25;
  TerminalKeyDecoder decoder;  // holds the start of a key whose rest may still come
  Clock::time_point lastByte;
  KeyQueue& keys;        // the console's
  std::string farewell;  // written once the terminal is back in the shell's state

  FrameState frame{*this};
  int cursorVisibility = -1;

  bool Open(std::string& error);
  void Close(std::string_view farewell = {});
  void SetUpColors();
  void SetUpGlyphs();
  void BuildRestore();

  cchar_t Render(const Cell& cell, bool blink) const;
  void WriteRun(int row, int firstCol, std::span<const Cell> cells, bool blink) override;
  void EndFrame(const CursorState& cursor) override;
  void ShowNotice(const std::vector<NoticeLine>& lines) override;
  void ShowEmpty() override;
  void ApplySize();       // after a resize or a resume: the size asked anew
  void TakeWindowSize();  // the size as ncurses has it
  void TakeSignals();

  // Waits for input, a signal or the deadline (none: no limit), then takes
  // what arrived.
  void Wait(std::optional<Clock::time_point> deadline);
  void ReadBytes();
  void FlushDecoder();  // the wait for the rest of a key ran out
  Clock::time_point SequenceDeadline() const;
  void DrainInput();
};

bool TerminalConsole::Impl::Open(std::string& error) {
  // Only the character type matters here: the glyphs and the typed characters.
  std::setlocale(LC_CTYPE, "");
  fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = std::string("no terminal to run on (/dev/tty: ") + std::strerror(errno) + ")";
    return false;
  }
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0') {
    error = "the terminal type is not known (TERM is not set)";
    return false;
  }
  if (tcgetattr(fd, &shellModes) != 0) {
    error = std::string("cannot read the terminal's settings: ") + std::strerror(errno);
    return false;
  }
  haveShellModes = true;
  if (!signals.Open(error)) return false;
  const int outFd = dup(fd), inFd = dup(fd);
  out = outFd >= 0 ? fdopen(outFd, "w") : nullptr;
  in = inFd >= 0 ? fdopen(inFd, "r") : nullptr;
  if (out == nullptr || in == nullptr) {
    if (out == nullptr && outFd >= 0) close(outFd);
    if (in == nullptr && inFd >= 0) close(inFd);
    error = std::string("cannot open the terminal: ") + std::strerror(errno);
    return false;
  }

  signals.Install(fd, shellModes);
  // Bright colours where the terminal shows them though its entry says 8.
  const TerminalType chosen = ChooseTerminalType(type, std::getenv("DOVRIN_COLORS"));
  maxColors = chosen.maxColors;
  term = newterm(chosen.name.c_str(), out, in);
  if (term == nullptr) {
    error = "the terminal type \"" + dos::EscapedText(type) + "\" is not known here";
    return false;
  }
  set_term(term);
  if (Capability("cup").empty()) {
    error = "the terminal type \"" + dos::EscapedText(type) + "\" cannot place the cursor";
    return false;
  }
  raw();  // no signals from Ctrl-C, Ctrl-Z or Ctrl-\, no flow control
  noecho();
  nonl();
  meta(stdscr, TRUE);
  keypad(stdscr, FALSE);  // the bytes are read and decoded here
  intrflush(stdscr, FALSE);
  typeahead(-1);  // otherwise typed keys hold back the screen's update
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  idlok(stdscr, FALSE);

  SetUpColors();
  SetUpGlyphs();
  colors.linuxConsole = colors.mode == ColorMode::Eight && std::strncmp(type, "linux", 5) == 0;
  escDelayMs = EscDelayFromEnvironment();
  TakeWindowSize();
  return true;
}

void TerminalConsole::Impl::SetUpColors() {
  const char* noColor = std::getenv("NO_COLOR");
  colors.mode = ColorMode::Mono;
  if ((noColor != nullptr && *noColor != '\0') || !has_colors() || start_color() != OK) return;
  if (COLORS >= 16 && COLOR_PAIRS >= 256 && maxColors != 8) {
    colors.mode = ColorMode::Sixteen;
  } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
    colors.mode = ColorMode::Eight;
  } else {
    return;
  }
  const int count = colors.mode == ColorMode::Sixteen ? 16 : 8;
  // Every PC colour, black included, is drawn by a pair of its own; the
  // terminal's own colours stand only where the screen is not.
  ownColorsAround = COLOR_PAIRS > count * count && use_default_colors() == OK;
  if (!ownColorsAround) assume_default_colors(7, 0);
  for (int bg = 0; bg < count; ++bg) {
    for (int fg = 0; fg < count; ++fg) {
      const int pair = PairNumber(fg, bg, count, ownColorsAround);
      if (pair != 0) init_extended_pair(pair, fg, bg);
    }
  }
}

void TerminalConsole::Impl::SetUpGlyphs() {
  for (int code = 0; code < 256; ++code) {
    const auto c = static_cast<uint8_t>(code);
    const char32_t glyph = dos::Cp437ToUnicode(c);
    if (c != 0 && LocaleShows(glyph)) {
      glyphs[c] = static_cast<wchar_t>(glyph);
    } else {
      glyphs[c] = static_cast<wchar_t>(AsciiFallback(c));
    }
  }
}

// Built ahead, since the signal handler can only write bytes: plain
// attributes, a visible cursor, the last row, the normal screen.
void TerminalConsole::Impl::BuildRestore() {
  std::string text = Capability("sgr0") + Capability("cnorm");
  const std::string cup = Capability("cup");
  if (!cup.empty()) text += tiparm(cup.c_str(), std::max(frame.Rows() - 1, 0), 0);
  text += Capability("rmcup") + Capability("rmkx");
  signals.SetRestore(WithoutPadding(text));
}

cchar_t TerminalConsole::Impl::Render(const Cell& cell, bool blink) const {
  const AttributeStyle style = StyleOf(cell.attr, blink, colors);
  attr_t attrs = A_NORMAL;
  if (style.bold) attrs |= A_BOLD;
  if (style.underline) attrs |= A_UNDERLINE;
  if (style.reverse) attrs |= A_REVERSE;
  if (style.blink) attrs |= A_BLINK;
  int pair = PairNumber(style.foreground, style.background,
                        colors.mode == ColorMode::Sixteen ? 16 : 8, ownColorsAround);
  cchar_t out{};
  const wchar_t text[2] = {style.blank ? L' ' : glyphs[cell.ch], L'\0'};
  setcchar(&out, text, attrs, 0, &pair);
  return out;
}

void TerminalConsole::Impl::WriteRun(int row, int firstCol, std::span<const Cell> cells,
                                     bool blink) {
  std::array<cchar_t, ScreenCols> run{};
  int length = 0;
  for (const Cell& cell : cells) run[length++] = Render(cell, blink);
  // Writes without moving the cursor on, so the bottom-right cell never scrolls.
  mvwadd_wchnstr(stdscr, row - 1, firstCol - 1, run.data(), length);
}

void TerminalConsole::Impl::EndFrame(const CursorState& cursor) {
  const int visibility = cursor.shape == CursorShape::Hidden ? 0 : 1;
  if (visibility != cursorVisibility) {
    curs_set(visibility);
    cursorVisibility = visibility;
    // A hidden cursor may stay wherever the drawing left it: no move after
    // every update.
    leaveok(stdscr, visibility == 0 ? TRUE : FALSE);
  }
  if (visibility != 0) wmove(stdscr, cursor.row - 1, cursor.col - 1);
  wrefresh(stdscr);
}

void TerminalConsole::Impl::ShowNotice(const std::vector<NoticeLine>& lines) {
  werase(stdscr);
  for (const NoticeLine& line : lines)
    mvwaddnstr(stdscr, line.row, line.col, line.text.c_str(), static_cast<int>(line.text.size()));
  curs_set(0);
  cursorVisibility = 0;
  wrefresh(stdscr);
}

void TerminalConsole::Impl::ShowEmpty() {
  wrefresh(stdscr);
}

void TerminalConsole::Impl::ApplySize() {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resizeterm(size.ws_row, size.ws_col);
  }
  TakeWindowSize();
}

// Everything again: at the start, after a resize, or when the program comes
// back from a stop.
void TerminalConsole::Impl::TakeWindowSize() {
  int rows = 0, cols = 0;
  getmaxyx(stdscr, rows, cols);
  frame.SetWindowSize(cols, rows);
  keys.Hold(frame.TooSmall());
  BuildRestore();
  // Blank around the screen in a larger window, as around the notice.
  werase(stdscr);
  clearok(curscr, TRUE);
  frame.Repaint();
}

void TerminalConsole::Impl::TakeSignals() {
  const TerminalSignals::News news = signals.Take();
  // Whoever ran meanwhile may have changed the modes and the screen.
  if (news.continued) reset_prog_mode();
  if (news.continued || news.resized) ApplySize();
}

Clock::time_point TerminalConsole::Impl::SequenceDeadline() const {
  // A lone Esc is a key after a short wait; a sequence under way gets longer.
  const std::string& held = decoder.Held();
  const bool loneEsc = held.size() == 1 && held[0] == kEscByte;
  const int ms = loneEsc ? escDelayMs : std::max(escDelayMs, 100);
  return lastByte + std::chrono::milliseconds(ms);
}

void TerminalConsole::Impl::Wait(std::optional<Clock::time_point> deadline) {
  TakeSignals();
  if (decoder.Pending())
    deadline = deadline ? std::min(*deadline, SequenceDeadline()) : SequenceDeadline();
  // To the microsecond, so that pauses and a window effect's steps keep their length.
  timespec timeout{};
  if (deadline) {
    const auto left =
        std::max(std::chrono::duration_cast<std::chrono::nanoseconds>(*deadline - Clock::now()),
                 std::chrono::nanoseconds(0));
    timeout.tv_sec = static_cast<time_t>(left.count() / 1000000000);
    timeout.tv_nsec = static_cast<long>(left.count() % 1000000000);
  }
  const bool hungUp = keys.HungUp();
  pollfd fds[2] = {{signals.WakeFd(), POLLIN, 0}, {fd, POLLIN, 0}};
  const int ready = ppoll(fds, hungUp ? 1 : 2, deadline ? &timeout : nullptr, nullptr);
  if (ready > 0 && !hungUp && fds[1].revents != 0) ReadBytes();
  if (decoder.Pending() && MsUntil(SequenceDeadline()) == 0) FlushDecoder();
  TakeSignals();
}

void TerminalConsole::Impl::ReadBytes() {
  char buffer[4096];
  const ssize_t n = read(fd, buffer, sizeof buffer);
  if (n > 0) {
    lastByte = Clock::now();
    std::vector<KeyPress> typed;
    decoder.Add(std::string_view(buffer, static_cast<size_t>(n)), typed);
    for (const KeyPress& key : typed) keys.Accept(key);
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    // The terminal is gone: the program is ended as by Ctrl-Break.
    keys.HangUp();
  }
}

void TerminalConsole::Impl::FlushDecoder() {
  std::vector<KeyPress> typed;
  decoder.Flush(typed);
  for (const KeyPress& key : typed) keys.Accept(key);
}

// Keys still on their way would land at the shell prompt: ask for the cursor
// position and drop input until the answer comes or 200 ms are over.
void TerminalConsole::Impl::DrainInput() {
  const std::string request = Capability("u7");
  if (!request.empty() && !keys.HungUp()) {
    (void)!write(fd, request.data(), request.size());
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(200);
    std::string got;
    while (!HoldsPositionReport(got)) {
      const int left = MsUntil(deadline);
      if (left == 0) break;
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, left) <= 0) continue;
      char buffer[256];
      const ssize_t n = read(fd, buffer, sizeof buffer);
      if (n <= 0) break;
      got.append(buffer, static_cast<size_t>(n));
    }
  }
  tcflush(fd, TCIFLUSH);
}

void TerminalConsole::Impl::Close(std::string_view farewell) {
  // A signal arriving meanwhile acts once the terminal is back, as it would have.
  const TerminalSignals::Held held;
  if (term != nullptr) {
    DrainInput();
    curs_set(1);
    endwin();
    delscreen(term);
    term = nullptr;
  }
  if (out != nullptr) fclose(out);
  if (in != nullptr) fclose(in);
  out = in = nullptr;
  if (haveShellModes) tcsetattr(fd, TCSADRAIN, &shellModes);
  haveShellModes = false;
  if (!farewell.empty() && fd >= 0 && !keys.HungUp()) {
    (void)!write(fd, farewell.data(), farewell.size());
  }
  signals.Close();
  if (fd >= 0) close(fd);
  fd = -1;
}

TerminalConsole::TerminalConsole() : impl_(std::make_unique<Impl>(Keys())) {}

TerminalConsole::~TerminalConsole() {
  Stop();
}

bool TerminalConsole::Start(std::string& error) {
  if (Running()) return true;
  if (gActive) {
    error = "the terminal is already in use";
    return false;
  }
  if (!impl_->Open(error)) {
    impl_->Close();
    return false;
  }
  SetRunning(true);
  gActive = true;
  return true;
}

void TerminalConsole::SetFarewell(std::string_view text) {
  impl_->farewell = text;
}

void TerminalConsole::Stop() {
  if (!Running()) return;
  impl_->Close(impl_->farewell);
  SetRunning(false);
  gActive = false;
}

void TerminalConsole::Present(const VideoMemory& video, const CursorState& cursor, bool blink) {
  if (!Running()) return;
  impl_->TakeSignals();
  impl_->frame.Present(video, cursor, blink);
}

void TerminalConsole::AwaitInput(std::optional<int64_t> deadline) {
  std::optional<Clock::time_point> until;
  if (deadline) until = Clock::time_point{std::chrono::microseconds(*deadline)};
  impl_->Wait(until);
}

void TerminalConsole::Beep(int /*hz*/, int ms) {
  if (!Running()) return;
  beep();  // the bell, or a flash where there is none
  // The PC's tone lasts its time before the program goes on.
  Pause(ms);
}

bool TerminalConsole::Monochrome() const {
  return impl_->colors.mode == ColorMode::Mono;
}

}  // namespace platform::posix
