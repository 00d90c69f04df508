/*
 * Shows a text file in a window by indexing it once and then reading back only the pages the
 * visible lines need. OpenFile scans the whole file for line starts and the widest line; those
 * limit the scrolling that Process does. Each turn of Process redraws the view through DrawPage,
 * LineText and LoadPage, then waits for a key and moves the top line or left column. Failures are
 * kept in error_, which blocks Process until TakeError clears it, so a caller takes the error
 * before the next pass.
 */
#include "screen/file_viewer.h"

#include <algorithm>
#include <limits>

namespace screen {

namespace {

constexpr uint8_t kEndOfFileMark = 0x1A;
constexpr int kTabWidth = 8;
// The page cache never grows beyond this, however much memory is offered.
constexpr size_t kMaxPages = 16;

constexpr uint8_t kArrowUp = 0x1E, kArrowDown = 0x1F, kTrack = 0xB1, kSlider = 0xFE;

}  // namespace

// Holds what belongs to the open file, the page cache and the view. lineStarts has one offset per
// line, and a line ends where the next one starts or, for the last, at textEnd.
struct FileViewer::State {
  struct Page {
    uint32_t number = 0;
    std::vector<uint8_t> bytes;
    uint64_t lastUse = 0;
  };

  size_t pageLimit = 2;
  bool open = false;
  dos::Handle handle = 0;
  uint32_t fileSize = 0;
  uint32_t textEnd = 0;  // the file's size, or where its end-of-file mark stands
  std::vector<uint32_t> lineStarts;
  int widest = 0;  // the longest line's width with tabs expanded
  std::vector<Page> pages;
  // Counts LoadPage calls; a page stamped with a lower value was used longer ago.
  uint64_t useClock = 0;

  size_t top = 0;  // first line shown
  int left = 0;    // columns scrolled off to the left
  bool scrollBar = false;
  int barLow = 1, barHigh = 100;
};

FileViewer::FileViewer(Screen& screen, dos::Dos& dos)
    : screen_(screen), dos_(dos), window_(screen), state_(std::make_unique<State>()) {}

FileViewer::~FileViewer() {
  CloseFile();
}

bool FileViewer::Init(int left, int top, int right, int bottom, const ColorSet& colors,
                      uint32_t memoryLimit) {
  // Two pages are the least accepted, so a limit below 8192 bytes fails before the window is
  // touched.
  if (memoryLimit < 2 * kPageSize) return false;
  if (!window_.Init(left, top, right, bottom, colors, true, true)) return false;
  window_.SetFrameChars(kDefaultFrame);
  window_.SetStepDelay(0);
  scrollBarAttr_ = colors.scrollBar;
  sliderAttr_ = colors.slider;
  // Whole pages only: 20000 bytes give 4 pages, while 100000 would give 24 and are held to 16.
  state_->pageLimit = std::min<size_t>(memoryLimit / kPageSize, kMaxPages);
  return true;
}

void FileViewer::AddHeader(std::string_view text, HeaderPos pos) {
  window_.AddHeader(text, pos);
}

// Replaces the file that was open, even when the new one then fails to open.
void FileViewer::OpenFile(std::string_view dosPath) {
  CloseFile();
  State& s = *state_;
  dos::Handle handle = 0;
  dos::ErrorCode code = dos_.Open(dosPath, dos::Access::ReadOnly, handle);
  int64_t size = 0;
  if (code == dos::kOk) {
    code = dos_.Seek(handle, 0, dos::SeekFrom::End, size);
    // The handle is not in the state yet, so CloseFile would not release it; the failure paths up
    // to here close it themselves.
    if (code != dos::kOk) dos_.Close(handle);
  }
  if (code == dos::kOk && size == 0) {
    dos_.Close(handle);
    code = kErrorEmpty;
  }
  if (code == dos::kOk) {
    // Set before indexing, because LoadPage reads through this handle and size, and CloseFile
    // releases the handle if indexing fails.
    s.open = true;
    s.handle = handle;
    // Capped so that file offsets, including the one just past the last byte, fit in 32 bits.
    s.fileSize =
        static_cast<uint32_t>(std::min<int64_t>(size, std::numeric_limits<uint32_t>::max()));
    code = IndexLines();
    if (code != dos::kOk) CloseFile();
  }
  if (code != dos::kOk) {
    error_ = code;
    screen_.Beep(700, 100);
  }
}

uint16_t FileViewer::TakeError() {
  const uint16_t code = error_;
  error_ = 0;
  return code;
}

void FileViewer::AddScrollBar(int low, int high) {
  state_->scrollBar = true;
  state_->barLow = low;
  // Keeps the range from going negative when high is below low; the slider then stays at the top
  // of the track.
  state_->barHigh = std::max(low, high);
}

// The view position outlives a pass, so calling this again for the same file resumes where the
// last pass stopped.
void FileViewer::Process() {
  State& s = *state_;
  if (error_ != 0 || !s.open || !window_.IsValid()) {
    lastCommand_ = kCommandError;
    return;
  }
  if (!window_.IsShown()) window_.Draw();
  screen_.HiddenCursor();
  for (;;) {
    if (const dos::ErrorCode code = DrawPage(); code != dos::kOk) {
      error_ = code;
      lastCommand_ = kCommandError;
      return;
    }
    const KeyPress key = screen_.ReadKey();
    if (key.ch == kEsc) {
      lastCommand_ = kCommandQuit;
      return;
    }
    // Only keys without a character move the view; others, Ctrl-Break included, just lead to a
    // redraw.
    if (key.ch != 0 || key.ctrlBreak) continue;
    const size_t rows = static_cast<size_t>(window_.Interior().Height());
    const size_t lastTop = LastTop();
    // With a widest line of 100 columns and an interior of 78, the view scrolls at most 22
    // columns.
    const int lastLeft = std::max(0, s.widest - window_.Interior().Width());
    switch (key.scan) {
      case scan::kUp:
        if (s.top > 0) --s.top;
        break;
      case scan::kDown:
        s.top = std::min(s.top + 1, lastTop);
        break;
      case scan::kPgUp:
        s.top = s.top > rows ? s.top - rows : 0;
        break;
      case scan::kPgDn:
        s.top = std::min(s.top + rows, lastTop);
        break;
      case scan::kHome:
        s.top = 0;
        break;
      case scan::kEnd:
        s.top = lastTop;
        break;
      case scan::kLeft:
        if (s.left > 0) --s.left;
        break;
      case scan::kRight:
        s.left = std::min(s.left + 1, lastLeft);
        break;
      default:
        break;
    }
  }
}

void FileViewer::Erase() {
  if (window_.IsShown()) window_.Erase();
}

void FileViewer::CloseFile() {
  State& s = *state_;
  if (s.open) dos_.Close(s.handle);
  s.open = false;
  s.fileSize = s.textEnd = 0;
  s.lineStarts.clear();
  s.widest = 0;
  // Pages are cached by number alone, so any left over would be shown as the next file's text.
  s.pages.clear();
  s.top = 0;
  s.left = 0;
}

// The page pointer handed back holds only until the next call, which may move or refill the
// cache's entries. The page must begin inside the file, or the size computed below would wrap.
dos::ErrorCode FileViewer::LoadPage(uint32_t number, const std::vector<uint8_t>*& page) {
  State& s = *state_;
  ++s.useClock;
  for (State::Page& cached : s.pages) {
    if (cached.number == number) {
      cached.lastUse = s.useClock;
      page = &cached.bytes;
      return dos::kOk;
    }
  }
  const uint64_t start = uint64_t{number} * kPageSize;
  // The last page may be short: in a 5000-byte file page 1 holds 904 bytes.
  const uint32_t expected =
      static_cast<uint32_t>(std::min<uint64_t>(kPageSize, s.fileSize - start));
  // Read into a separate buffer, so that a failed read leaves the cached pages as they were.
  std::vector<uint8_t> bytes(expected);
  int64_t position = 0;
  dos::ErrorCode code =
      dos_.Seek(s.handle, static_cast<int64_t>(start), dos::SeekFrom::Start, position);
  uint32_t got = 0;
  if (code == dos::kOk) code = dos_.Read(s.handle, bytes.data(), expected, got);
  // The size was learnt at opening; a file that shrank since then is an error.
  if (code == dos::kOk && got != expected) code = dos::kShortRead;
  if (code != dos::kOk) return code;

  State::Page* slot = nullptr;
  if (s.pages.size() < s.pageLimit) {
    slot = &s.pages.emplace_back();
  } else {
    // The cache is full: the page unused for longest gives up its place.
    slot = &*std::min_element(
        s.pages.begin(), s.pages.end(),
        [](const State::Page& a, const State::Page& b) { return a.lastUse < b.lastUse; });
  }
  slot->number = number;
  slot->bytes = std::move(bytes);
  slot->lastUse = s.useClock;
  page = &slot->bytes;
  return dos::kOk;
}

// Column counting here has to match how LineText expands tabs and drops line ends, since widest
// sets how far the view can scroll right.
dos::ErrorCode FileViewer::IndexLines() {
  State& s = *state_;
  s.lineStarts.assign(1, 0);
  s.textEnd = s.fileSize;
  int col = 0;
  for (uint32_t number = 0; uint64_t{number} * kPageSize < s.fileSize; ++number) {
    const std::vector<uint8_t>* page = nullptr;
    if (const dos::ErrorCode code = LoadPage(number, page); code != dos::kOk) return code;
    const uint32_t base = number * kPageSize;
    for (size_t i = 0; i < page->size(); ++i) {
      const uint8_t b = (*page)[i];
      if (b == kEndOfFileMark) {
        s.textEnd = base + static_cast<uint32_t>(i);
        s.widest = std::max(s.widest, col);
        if (s.lineStarts.size() > 1 && s.lineStarts.back() == s.textEnd) s.lineStarts.pop_back();
        return dos::kOk;
      }
      if (b == '\n') {
        s.widest = std::max(s.widest, col);
        col = 0;
        s.lineStarts.push_back(base + static_cast<uint32_t>(i) + 1);
      } else if (b == '\t') {
        // Moves to the next multiple of 8: column 3 goes to 8, and column 8 to 16.
        col = (col / kTabWidth + 1) * kTabWidth;
      } else if (b != '\r') {
        ++col;
      }
    }
  }
  s.widest = std::max(s.widest, col);
  // A line end at the very end of the text does not begin another line.
  if (s.lineStarts.size() > 1 && s.lineStarts.back() == s.textEnd) s.lineStarts.pop_back();
  return dos::kOk;
}

// The line must be in the index; DrawPage checks that before calling.
dos::ErrorCode FileViewer::LineText(size_t line, std::string& text) {
  const State& s = *state_;
  text.clear();
  const uint32_t begin = s.lineStarts[line];
  const uint32_t end = line + 1 < s.lineStarts.size() ? s.lineStarts[line + 1] : s.textEnd;
  uint32_t offset = begin;
  while (offset < end) {
    const std::vector<uint8_t>* page = nullptr;
    if (const dos::ErrorCode code = LoadPage(offset / kPageSize, page); code != dos::kOk)
      return code;
    const uint32_t base = offset / kPageSize * kPageSize;
    // Stops at the line's end or the page's, whichever is first: a line from offset 4090 to 4100
    // takes 6 bytes from page 0 and 4 from page 1.
    const uint32_t stop = std::min<uint32_t>(end, base + static_cast<uint32_t>(page->size()));
    for (; offset < stop; ++offset) {
      const uint8_t b = (*page)[offset - base];
      if (b == '\t') {
        text.resize((text.size() / kTabWidth + 1) * kTabWidth, ' ');
      } else if (b != '\r' && b != '\n') {
        text.push_back(static_cast<char>(b));
      }
    }
  }
  return dos::kOk;
}

// Gives 0 when all lines fit, which keeps Down, PgDn and End from moving the view.
size_t FileViewer::LastTop() const {
  const size_t rows = static_cast<size_t>(window_.Interior().Height());
  const size_t lines = state_->lineStarts.size();
  return lines > rows ? lines - rows : 0;
}

dos::ErrorCode FileViewer::DrawPage() {
  const State& s = *state_;
  const Rect& area = window_.Interior();
  const uint8_t attr = window_.TextAttr();
  const size_t width = static_cast<size_t>(area.Width());
  std::string text;
  for (int row = 0; row < area.Height(); ++row) {
    const size_t line = s.top + static_cast<size_t>(row);
    text.clear();
    if (line < s.lineStarts.size()) {
      if (const dos::ErrorCode code = LineText(line, text); code != dos::kOk) return code;
      // Cut after tabs are expanded, so scrolling sideways counts screen columns and not bytes.
      text.erase(0, std::min(text.size(), static_cast<size_t>(s.left)));
    }
    // Padding to the full width overwrites what the row showed before, also on rows past the last
    // line.
    text.resize(width, ' ');
    screen_.FastWrite(text, area.left, area.top + row, attr);
  }
  if (s.scrollBar) DrawScrollBar();
  return dos::kOk;
}

void FileViewer::DrawScrollBar() {
  const State& s = *state_;
  const Rect& area = window_.Interior();
  const int col = area.right + 1;
  // An interior that reaches the screen's right edge leaves no column for the bar.
  if (col > ScreenCols) return;
  const uint8_t barAttr = screen_.Pick(scrollBarAttr_);
  const uint8_t sliderAttr = screen_.Pick(sliderAttr_);
  const int firstTrack = area.top + 1;
  const int lastTrack = area.bottom - 1;
  screen_.FastWrite(std::string(1, static_cast<char>(kArrowUp)), col, area.top, barAttr);
  // In a one-row interior this arrow would land on the up arrow.
  if (area.bottom > area.top)
    screen_.FastWrite(std::string(1, static_cast<char>(kArrowDown)), col, area.bottom, barAttr);
  if (lastTrack < firstTrack) return;
  for (int row = firstTrack; row <= lastTrack; ++row)
    screen_.FastWrite(std::string(1, static_cast<char>(kTrack)), col, row, barAttr);

  // The view's place as a value of the bar's range, then that value's place on the track.
  const long range = s.barHigh - s.barLow;
  const size_t lastTop = LastTop();
  // With the range 1 to 100, top 10 of lastTop 40 gives 10 * 99 / 40 = 24; on a track of 21 rows
  // the slider then stands 24 * 20 / 99 = 4 rows below the first.
  const long value =
      lastTop == 0 ? 0 : static_cast<long>(s.top * static_cast<size_t>(range) / lastTop);
  const long track = lastTrack - firstTrack;
  const int row = firstTrack + static_cast<int>(range == 0 ? 0 : value * track / range);
  screen_.FastWrite(std::string(1, static_cast<char>(kSlider)), col, row, sliderAttr);
}

}  // namespace screen
