// Driving programs on a real terminal: shell commands and their output, and a
// tmux server of its own whose socket lives in a temporary folder, so that no
// socket is left behind and parallel tests never share a server.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "test_helpers.h"

namespace testing_support {

struct CommandResult {
  int exitCode = -1;  // -1 when the command did not end normally
  std::string out;
};

// Runs a shell command and collects what it writes to stdout.
inline CommandResult RunCommand(const std::string& command) {
  CommandResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  std::array<char, 4096> buffer;
  size_t got;
  while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    result.out.append(buffer.data(), got);
  const int status = pclose(pipe);
  if (status != -1 && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

// text as one word of a shell command, whatever characters it holds.
inline std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Words for env that make a program's clocks, and with them its pauses and
// window effects, run kFastClockRate times faster. The tests on a real
// terminal check screens, keys and files; how long the pauses really last is
// measured on the terminal by bench/pause_timing. Without libfaketime the
// words are empty and the program keeps real time. ASan must be told that
// the preloaded library comes before its own.
inline constexpr int kFastClockRate = 5;
inline std::string FastClock() {
  const std::string library = DOVRIN_FAKETIME_LIBRARY;
  if (library.empty()) return {};
  return "LD_PRELOAD=" + ShellQuoted(library) + " FAKETIME='+0 x" + std::to_string(kFastClockRate) +
         "' ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\" ";
}

inline bool TmuxAvailable() {
  return RunCommand("command -v tmux >/dev/null 2>&1").exitCode == 0;
}

// Polls until the file exists and is not empty.
inline bool WaitForFile(const fs::path& path, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    std::error_code ec;
    if (fs::file_size(path, ec) > 0 && !ec) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// A tmux server of its own, killed with the object. Each Start opens a new
// session beside the earlier ones; the other calls act on the latest.
class TmuxSession {
 public:
  // The socket goes into a temporary folder of the session's own.
  TmuxSession() : ownDir_(std::make_unique<TempDir>()), socket_(ownDir_->path() / "tmux.socket") {}
  // The socket goes into socketDir, which must outlive the session.
  explicit TmuxSession(const fs::path& socketDir) : socket_(socketDir / "tmux.socket") {}
  ~TmuxSession() { Tmux("kill-server"); }
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Runs command (through the shell) in workingDir on a new cols x rows terminal.
  bool Start(const fs::path& workingDir, const std::string& command, int cols = 80, int rows = 25) {
    name_ = "session-" + std::to_string(++sessions_);
    // stderr stays visible: it says why a session did not start.
    return RunCommand(Prefix() + "new-session -d -s " + name_ + " -x " + std::to_string(cols) +
                      " -y " + std::to_string(rows) + " -c " + ShellQuoted(workingDir.string()) +
                      " " + ShellQuoted(command))
               .exitCode == 0;
  }
  // keys are send-keys arguments: key names, or quoted text.
  void SendKeys(const std::string& keys) const { Tmux("send-keys -t " + name_ + " " + keys); }
  std::string Screen() const { return Tmux("capture-pane -p -t " + name_); }
  // The screen with the escape sequences of its colours and attributes.
  std::string ScreenWithEscapes() const { return Tmux("capture-pane -p -e -t " + name_); }
  void Resize(int cols, int rows) const {
    Tmux("resize-window -t " + name_ + " -x " + std::to_string(cols) + " -y " +
         std::to_string(rows));
  }
  // Sets a window option of the latest session ("alternate-screen", "off").
  void SetWindowOption(const std::string& option, const std::string& value) const {
    Tmux("set-option -w -t " + name_ + " " + option + " " + value);
  }
  // From now on, every byte the program sends to the pane is appended to file.
  void CopyOutputTo(const fs::path& file) const {
    Tmux("pipe-pane -o -t " + name_ + " " + ShellQuoted("cat >> " + ShellQuoted(file.string())));
  }
  // The value of a tmux format such as "#{alternate_on}" for the pane.
  std::string Format(const std::string& format) const {
    std::string value = Tmux("display-message -p -t " + name_ + " " + ShellQuoted(format));
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
  }

  // Polls until the screen shows text (and, when given, no longer shows gone).
  bool WaitFor(const std::string& text, const std::string& gone = {},
               std::chrono::milliseconds timeout = std::chrono::seconds(15)) const {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
      const std::string screen = Screen();
      if (screen.find(text) != std::string::npos &&
          (gone.empty() || screen.find(gone) == std::string::npos))
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

 private:
  // A tmux of our own even when the tests run inside tmux, in a UTF-8 locale
  // whatever the caller's, so that glyphs come back from capture-pane intact.
  std::string Prefix() const {
    return "env -u TMUX LC_ALL=C.UTF-8 tmux -S " + ShellQuoted(socket_.string()) + " -f /dev/null ";
  }
  std::string Tmux(const std::string& args) const {
    return RunCommand(Prefix() + args + " 2>/dev/null").out;
  }

  std::unique_ptr<TempDir> ownDir_;
  fs::path socket_;
  std::string name_;
  int sessions_ = 0;
};

// One step of a run: the text to wait for, then the keys that answer it (none
// for a step that only waits).
struct Step {
  std::string text;
  std::string keys;
  std::chrono::seconds timeout = std::chrono::seconds(30);
};

// Plays steps in order; a text that does not come fails with the screen.
inline void Play(const TmuxSession& terminal, const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    ASSERT_TRUE(terminal.WaitFor(step.text, {}, step.timeout))
        << "waiting for: " << step.text << "\n"
        << terminal.Screen();
    if (!step.keys.empty()) terminal.SendKeys(step.keys);
  }
}

}  // namespace testing_support
