// The real terminal backend, tested in a real pseudo-terminal: terminal_demo
// runs in a detached tmux session on a private socket, and the tests type keys
// into it and read the screen back. Skipped where tmux is not installed.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "test_helpers.h"
#include "tmux_session.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ShellQuoted;
using testing_support::TempDir;
using testing_support::TmuxSession;

// The keys row, the status row and the first glyph row of the demo (screen rows).
constexpr int kKeysRow = 16, kStatusRow = 20, kGlyphRow = 7;

std::u32string Utf32(const std::string& utf8) {
  std::u32string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (int k = 1; k < length && i + k < utf8.size(); ++k) {
      c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    out += c;
    i += length;
  }
  return out;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The words of "stty -a", where "-echo" means echo is off.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : text + " ") {
    if (c == ' ' || c == '\n' || c == ';') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  return words;
}

// A tmux server of its own (its socket in the temporary folder) with one pane running the demo from
// a script that shows a line of its own first, keeps the terminal's modes from before and after,
// the demo's pid and its exit code.
class DemoSession {
 public:
  DemoSession(int cols, int rows, const std::vector<std::string>& environment = {})
      : tmux_(dir_.path()) {
    std::ofstream demo(dir_ / "demo.sh");
    // Standard output goes elsewhere: the screen must come through /dev/tty.
    demo << "echo $$ > " << ShellQuoted((dir_ / "pid").string()) << "\n"
         << "exec " << ShellQuoted(TERMINAL_DEMO) << " > /dev/null\n";
    demo.close();
    std::ofstream run(dir_ / "run.sh");
    run << "export LANG=C.UTF-8 LC_ALL=C.UTF-8\n";
    for (const std::string& setting : environment) run << "export " << setting << "\n";
    const std::string dir = ShellQuoted(dir_.path().string());
    run << "echo BEFORE-DEMO\n"
        << "stty -g > " << dir << "/before\n"
        << "sh " << dir << "/demo.sh\n"
        << "echo $? > " << dir << "/rc.part\n"
        << "stty -g > " << dir << "/after\n"
        << "stty -a > " << dir << "/after-all\n"
        << "mv " << dir << "/rc.part " << dir << "/rc\n"
        << "exec sleep 600\n";
    run.close();
    tmux_.Start(dir_.path(), "sh " + ShellQuoted((dir_ / "run.sh").string()), cols, rows);
  }
  DemoSession(const DemoSession&) = delete;
  DemoSession& operator=(const DemoSession&) = delete;

  // The pane's rows, from 1; an empty row where there is none.
  std::u32string Row(int row) const {
    std::istringstream lines(tmux_.Screen());
    std::string line;
    for (int i = 1; std::getline(lines, line); ++i) {
      if (i == row) return Utf32(line);
    }
    return {};
  }
  std::string Text() const { return tmux_.Screen(); }
  std::string WithEscapes() const { return tmux_.ScreenWithEscapes(); }
  void Keys(const std::string& keys) const { tmux_.SendKeys(keys); }
  void Resize(int cols, int rows) const { tmux_.Resize(cols, rows); }
  std::string Format(const std::string& format) const { return tmux_.Format(format); }
  // What the demo sends to the terminal from now on, gathered in a file.
  fs::path CopyOutput() const {
    const fs::path file = dir_ / "output";
    tmux_.CopyOutputTo(file);
    return file;
  }

  // Polls until ready() holds or five seconds have passed.
  static bool WaitFor(const std::function<bool()>& ready) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!ready()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }
  bool WaitForText(const std::string& utf8) const {
    return tmux_.WaitFor(utf8, {}, std::chrono::seconds(5));
  }
  // The keys row ends with these codes.
  bool WaitForKeys(const std::string& codes) const {
    const std::u32string wanted = Utf32(codes);
    return WaitFor([&] {
      std::u32string row = Row(kKeysRow);
      if (!row.empty()) row.pop_back();  // the frame
      while (!row.empty() && row.back() == U' ') row.pop_back();
      return row.size() >= wanted.size() && row.ends_with(wanted);
    });
  }

  // The demo's exit code once the script has it; -1 when it never came.
  int ExitCode() const {
    if (!testing_support::WaitForFile(dir_ / "rc", std::chrono::seconds(5))) return -1;
    return std::atoi(ReadText(dir_ / "rc").c_str());
  }
  int DemoPid() const {
    if (!testing_support::WaitForFile(dir_ / "pid", std::chrono::seconds(5))) return -1;
    return std::atoi(ReadText(dir_ / "pid").c_str());
  }

  // After the demo: the modes are those from before, echo and line editing on,
  // the shell's own screen back with a visible cursor.
  void ExpectTerminalAsBefore() const {
    EXPECT_EQ(ReadText(dir_ / "after"), ReadText(dir_ / "before"));
    const std::vector<std::string> modes = Words(ReadText(dir_ / "after-all"));
    for (const std::string mode : {"echo", "icanon", "isig", "icrnl", "opost"}) {
      EXPECT_NE(std::find(modes.begin(), modes.end(), mode), modes.end()) << mode << " is off";
    }
    EXPECT_EQ(Format("#{alternate_on}"), "0");
    EXPECT_EQ(Format("#{cursor_flag}"), "1");
    const std::string text = Text();
    EXPECT_NE(text.find("BEFORE-DEMO"), std::string::npos) << text;
    EXPECT_EQ(text.find("Terminal Demo"), std::string::npos) << text;
  }

 private:
  TempDir dir_;
  TmuxSession tmux_;  // after dir_: its server goes before the folder with its socket
};

class TerminalConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing_support::TmuxAvailable())
      GTEST_SKIP() << "tmux is not installed; the real terminal is not tested";
  }
};

TEST_F(TerminalConsoleTest, ShowsFramesColoursAndCodePageGlyphs) {
  DemoSession demo(80, 25);
  ASSERT_TRUE(demo.WaitForText("Terminal Demo")) << demo.Text();

  const std::u32string top = demo.Row(1), bottom = demo.Row(25);
  ASSERT_EQ(top.size(), 80u) << demo.Text();
  EXPECT_EQ(top[0], U'╔');
  EXPECT_EQ(top[1], U'═');
  EXPECT_EQ(top[79], U'╗');
  EXPECT_EQ(top.substr(31, 17), U"« Terminal Demo »");
  ASSERT_EQ(bottom.size(), 80u);
  EXPECT_EQ(bottom[0], U'╚');
  EXPECT_EQ(bottom[79], U'╝');
  EXPECT_EQ(demo.Row(2)[0], U'║');

  // Glyph n stands at screen column 8 + 2 * (n % 32) of row 7 + n / 32.
  const struct {
    int code;
    char32_t glyph;
  } glyphs[] = {{0x01, U'☺'}, {0x10, U'►'}, {0x18, U'↑'}, {0x1B, U'←'}, {0x7F, U'⌂'},
                {0xAE, U'«'}, {0xAF, U'»'}, {0xB0, U'░'}, {0xB1, U'▒'}, {0xB2, U'▓'},
                {0xC9, U'╔'}, {0xDB, U'█'}, {0xE1, U'ß'}, {0xFE, U'■'}};
  for (const auto& g : glyphs) {
    const std::u32string row = demo.Row(kGlyphRow + g.code / 32);
    const size_t index = 7 + 2 * (g.code % 32);
    ASSERT_GT(row.size(), index) << "code " << g.code;
    EXPECT_EQ(row[index], g.glyph) << "code " << g.code;
  }
  EXPECT_EQ(demo.Row(kGlyphRow)[7], U' ') << "code 0 shows as a blank";

  // Light blue on yellow (0xE9): ANSI bright blue on a bright yellow background.
  const std::string escapes = demo.WithEscapes();
  EXPECT_TRUE(escapes.find("\x1B[94m\x1B[103m") != std::string::npos ||
              escapes.find("38;5;12") != std::string::npos)
      << escapes;
  EXPECT_NE(escapes.find("\x1B[31m"), std::string::npos) << "red header: " << escapes;
  demo.Keys("Escape");
  EXPECT_EQ(demo.ExitCode(), 0);
}

TEST_F(TerminalConsoleTest, TurnsTerminalKeysIntoPcCodes) {
  DemoSession demo(80, 25);
  ASSERT_TRUE(demo.WaitForText("Terminal Demo"));
  const struct {
    const char* keys;  // as tmux names them
    const char* codes;
  } cases[] = {
      {"x", "78"},
      {"F1", "78 00 3B"},
      {"Up", "78 00 3B 00 48"},
      {"M-n", "00 48 00 31"},
      {"M-2", "00 31 00 79"},
      {"F12", "00 79 00 86"},
      {"Enter", "00 86 0D"},
      {"BSpace", "0D 08"},
      {"C-z", "08 1A"},
      {"C-s", "1A 13"},
      {"Home", "13 00 47"},
      {"DC", "00 47 00 53"},
      {"é", "00 53 82"},
  };
  for (const auto& c : cases) {
    demo.Keys(ShellQuoted(c.keys));
    EXPECT_TRUE(demo.WaitForKeys(c.codes)) << "after " << c.keys << ":\n" << demo.Text();
  }
  demo.Keys("Escape");
  EXPECT_EQ(demo.ExitCode(), 0);
  demo.ExpectTerminalAsBefore();
}

// Over a slow link the last byte of a cursor key comes after the wait for
// it has run out: it must not arrive as a typed letter.
TEST_F(TerminalConsoleTest, TheLateEndOfACursorKeyIsNotTyped) {
  DemoSession demo(80, 25);
  ASSERT_TRUE(demo.WaitForText("Terminal Demo"));
  const struct {
    const char* start;  // as hex bytes for tmux
    const char* codes;  // after y, the start, a pause, D and x
  } cases[] = {
      {"1b 5b", "79 78"},        // ESC [ D: Left, of which nothing is left
      {"1b 4f", "79 00 18 78"},  // ESC O D: Alt+O, and no D
      {"1b 5b 5b", "79 78"},     // ESC [ [ D: the Linux console's F4
  };
  for (const auto& c : cases) {
    demo.Keys("y");
    ASSERT_TRUE(demo.WaitForKeys("79")) << demo.Text();
    demo.Keys(std::string("-H ") + c.start);
    // Well past the wait for the rest of a sequence.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    demo.Keys("D x");
    EXPECT_TRUE(demo.WaitForKeys(c.codes)) << "after " << c.start << ":\n" << demo.Text();
  }
  demo.Keys("Escape");
  EXPECT_EQ(demo.ExitCode(), 0);
}

TEST_F(TerminalConsoleTest, KeysTypedDuringAPauseStayQueued) {
  DemoSession demo(80, 25);
  ASSERT_TRUE(demo.WaitForText("Terminal Demo"));
  demo.Keys("p");
  ASSERT_TRUE(demo.WaitForText("Pausing..."));
  demo.Keys("a b");
  // The pause shows "Pausing..." until it is over; only then are the keys read.
  const std::u32string keys = demo.Row(kKeysRow);
  if (demo.Row(kStatusRow).find(U"Pausing") != std::u32string::npos) {
    EXPECT_EQ(keys.find(U"61"), std::u32string::npos) << "read during the pause";
  }
  EXPECT_TRUE(demo.WaitForKeys("70 61 62")) << demo.Text();
  demo.Keys("C-c");
  EXPECT_EQ(demo.ExitCode(), 255);
}

TEST_F(TerminalConsoleTest, CtrlCEndsWith255AndGivesTheTerminalBack) {
  DemoSession demo(80, 25);
  ASSERT_TRUE(demo.WaitForText("Terminal Demo"));
  EXPECT_EQ(demo.Format("#{alternate_on}"), "1");
  demo.Keys("C-c");
  EXPECT_EQ(demo.ExitCode(), 255);
  demo.ExpectTerminalAsBefore();
}

TEST_F(TerminalConsoleTest, SignalsEndItAsTheySayAndGiveTheTerminalBack) {
  for (const int sig : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE("signal " + std::to_string(sig));
    DemoSession demo(80, 25);
    ASSERT_TRUE(demo.WaitForText("Terminal Demo"));
    const int pid = demo.DemoPid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, sig), 0);
    EXPECT_EQ(demo.ExitCode(), 128 + sig);
    demo.ExpectTerminalAsBefore();
  }
}

// A key changes a few cells of the keys row: only they are sent, with no
// move of the hidden cursor after them and nothing of the rest of the screen.
TEST_F(TerminalConsoleTest, AnUpdateSendsOnlyTheChangedCells) {
  DemoSession demo(80, 25, {"TERM=xterm-256color"});
  ASSERT_TRUE(demo.WaitForText("Terminal Demo")) << demo.Text();
  const fs::path output = demo.CopyOutput();
  demo.Keys("x");
  ASSERT_TRUE(demo.WaitForKeys("78")) << demo.Text();
  ASSERT_TRUE(
      DemoSession::WaitFor([&] { return ReadText(output).find("78") != std::string::npos; }));
  const std::string sent = ReadText(output);
  // "Keys: 78" and the blanks after it, placed once, in their colours, and
  // the terminal's attributes set back to normal after them.
  EXPECT_LT(sent.size(), 100u) << sent;
  EXPECT_EQ(sent.find("\x1B[16;4H"), 0u) << sent;
  EXPECT_EQ(sent.find("\x1B[", 1), sent.find("\x1B[30m")) << sent;
  EXPECT_EQ(sent.find("H", sent.find("78")), std::string::npos) << "a cursor move after: " << sent;
  EXPECT_EQ(sent.find("Terminal Demo"), std::string::npos) << sent;
  demo.Keys("Escape");
  EXPECT_EQ(demo.ExitCode(), 0);
}

TEST_F(TerminalConsoleTest, SmallTerminalShowsANoticeUntilEnlarged) {
  DemoSession demo(80, 23);
  ASSERT_TRUE(demo.WaitForText("Please enlarge the terminal to at least 80 x 24 characters."))
      << demo.Text();
  EXPECT_TRUE(demo.WaitForText("Press Ctrl-C to leave.")) << demo.Text();
  EXPECT_EQ(demo.Text().find("Terminal Demo"), std::string::npos);
  demo.Keys("z");  // dropped: nobody can see what it would answer
  // 24 rows: the screen but its bottom frame.
  demo.Resize(80, 24);
  ASSERT_TRUE(demo.WaitForText("Terminal Demo")) << demo.Text();
  EXPECT_EQ(demo.Row(1)[0], U'╔');
  EXPECT_EQ(demo.Row(24)[0], U'║');
  demo.Resize(80, 25);
  ASSERT_TRUE(demo.WaitFor([&] { return demo.Row(25)[0] == U'╚'; })) << demo.Text();
  EXPECT_EQ(demo.Row(1)[0], U'╔');
  demo.Keys("x");
  EXPECT_TRUE(demo.WaitForKeys("78")) << demo.Text();

  // Larger: the PC screen in the middle, the rest blank.
  demo.Resize(100, 30);
  ASSERT_TRUE(demo.WaitFor([&] { return demo.Row(3).size() == 90 && demo.Row(3)[89] == U'╗'; }))
      << demo.Text();
  EXPECT_EQ(demo.Row(3).substr(0, 11), std::u32string(10, U' ') + U"╔");
  EXPECT_EQ(demo.Row(27)[10], U'╚');
  EXPECT_EQ(demo.Row(2), U"");
  EXPECT_EQ(demo.Row(28), U"");
  // Blank in the terminal's own colours, not in PC grey on black.
  const std::string escapes = demo.WithEscapes();
  EXPECT_EQ(escapes.find("\x1B[37m\x1B[40m"), std::string::npos) << escapes;
  demo.Keys("Escape");
  EXPECT_EQ(demo.ExitCode(), 0);
}

// xterm's own type, PuTTY's default, says 8 colours; such terminals show the
// bright ones through SGR 90-97 and 100-107, and so do screen and tmux.
TEST_F(TerminalConsoleTest, XtermTypesShowSixteenColoursThroughTheBrightCodes) {
  for (const char* type : {"TERM=xterm", "TERM=screen", "TERM=rxvt"}) {
    SCOPED_TRACE(type);
    DemoSession demo(80, 25, {type});
    ASSERT_TRUE(demo.WaitForText("Terminal Demo")) << demo.Text();
    const std::string escapes = demo.WithEscapes();
    // Light blue on yellow (0xE9), and the backgrounds 8 to 15 with blinking off.
    EXPECT_NE(escapes.find("\x1B[94m\x1B[103m"), std::string::npos) << escapes;
    for (const char* background : {"\x1B[100m", "\x1B[104m", "\x1B[101m", "\x1B[107m"}) {
      EXPECT_NE(escapes.find(background), std::string::npos) << background << "\n" << escapes;
    }
    EXPECT_EQ(escapes.find("\x1B[1m"), std::string::npos) << "bright as bold\n" << escapes;
    demo.Keys("Escape");
    EXPECT_EQ(demo.ExitCode(), 0);
    demo.ExpectTerminalAsBefore();
  }
}

TEST_F(TerminalConsoleTest, FallsBackOnTerminalsWithFewerColoursOrGlyphs) {
  const struct {
    const char* name;
    std::vector<std::string> environment;
    std::vector<std::string> present, absent;  // in the screen with its escapes
  } cases[] = {
      // Monochrome: the frame in reverse (0x70), no colours at all.
      {"NO_COLOR", {"NO_COLOR=1"}, {"\x1B[7m", "╔"}, {"\x1B[94m", "\x1B[103m", "\x1B[43m"}},
      // Eight colours, as the setting asks even of an entry with more: bright
      // foregrounds bold, bright backgrounds dark.
      {"DOVRIN_COLORS=8",
       {"TERM=xterm", "DOVRIN_COLORS=8"},
       {"\x1B[1m\x1B[34m\x1B[43m", "╔"},
       {"\x1B[103m", "\x1B[94m"}},
      {"DOVRIN_COLORS=8 on 256 colours",
       {"TERM=xterm-256color", "DOVRIN_COLORS=8"},
       {"\x1B[1m\x1B[34m\x1B[43m"},
       {"\x1B[103m", "\x1B[94m"}},
      // A locale without the glyphs: plain ASCII frames.
      {"LC_ALL=C", {"LANG=C", "LC_ALL=C"}, {"+-----", "< Terminal Demo >", "|"}, {"╔", "═"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DemoSession demo(80, 25, c.environment);
    ASSERT_TRUE(demo.WaitForText("Terminal Demo")) << demo.Text();
    const std::string escapes = demo.WithEscapes();
    for (const std::string& text : c.present) {
      EXPECT_NE(escapes.find(text), std::string::npos) << "missing " << text << "\n" << escapes;
    }
    for (const std::string& text : c.absent) {
      EXPECT_EQ(escapes.find(text), std::string::npos) << "unexpected " << text << "\n" << escapes;
    }
    demo.Keys("Escape");
    EXPECT_EQ(demo.ExitCode(), 0);
  }
}

}  // namespace
