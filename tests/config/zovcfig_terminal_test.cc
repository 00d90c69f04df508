// ZOVCFIG.EXE itself on a real terminal: tmux at 80 x 25 runs the program in a
// folder mounted as C: that holds a ZOV.EXE; keys go in through send-keys and
// the screen comes back through capture-pane.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "common/settings_block.h"
#include "config_run.h"

namespace config_test {
namespace {

// Runs a shell command and returns what it printed.
std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  std::array<char, 4096> buffer;
  size_t got;
  while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), got);
  pclose(pipe);
  return out;
}

std::string Quoted(const std::string& text) {
  return "'" + text + "'";
}

class TmuxSession {
 public:
  TmuxSession() : socket_("zovcfig-test-" + std::to_string(getpid())) {}
  ~TmuxSession() { Output(Tmux("kill-server") + " 2>/dev/null"); }

  std::string Tmux(const std::string& args) const {
    return "tmux -L " + socket_ + " -f /dev/null " + args;
  }
  bool Start(const fs::path& dir, const std::string& command) const {
    return std::system((Tmux("new-session -d -s zovcfig -x 80 -y 25 -c " + Quoted(dir.string())) +
                        " " + Quoted(command))
                           .c_str()) == 0;
  }
  void SendKeys(const std::string& keys) const { Output(Tmux("send-keys -t zovcfig " + keys)); }
  std::string Screen() const { return Output(Tmux("capture-pane -p -t zovcfig") + " 2>/dev/null"); }

  // Polls until the screen shows text (and, when given, no longer shows gone).
  bool WaitFor(const std::string& text, const std::string& gone = {},
               std::chrono::seconds timeout = std::chrono::seconds(15)) const {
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
  std::string socket_;
};

bool WaitForFile(const fs::path& path, std::chrono::seconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    if (fs::exists(path) && fs::file_size(path) > 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

TEST(ZovcfigTerminal, ChangesThePopupHotKeyInZovExe) {
  if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";

  testing_support::TempDir dir;
  const common::SettingsBlock block;
  const Bytes original = testing_support::MakeExeBytes(kExeSize, kBlockOffset, block.data(),
                                                       common::SettingsBlockSize);
  testing_support::WriteFile(dir / "ZOV.EXE", original);
  const fs::path exitFile = dir / "exit-code";

  TmuxSession tmux;
  ASSERT_TRUE(tmux.Start(dir.path(), "env LANG=C.UTF-8 DOS_DRIVE_C=" + dir.path().string() + " " +
                                         ZOVCFIG_PROGRAM + "; echo $? > " + exitFile.string()));

  ASSERT_TRUE(tmux.WaitFor("<S> to save configuration changes")) << tmux.Screen();
  tmux.SendKeys("P");
  ASSERT_TRUE(tmux.WaitFor("H)  ALT-LEFT SHIFT-P")) << tmux.Screen();
  tmux.SendKeys("H");
  ASSERT_TRUE(tmux.WaitFor("One moment please...")) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("ALT-LEFT SHIFT-P"), std::string::npos);
  ASSERT_TRUE(tmux.WaitFor("<S> to save configuration changes", "One moment please..."))
      << tmux.Screen();
  tmux.SendKeys("S");
  ASSERT_TRUE(tmux.WaitFor("Configuration data stored successfully!")) << tmux.Screen();
  ASSERT_TRUE(WaitForFile(exitFile, std::chrono::seconds(15))) << tmux.Screen();

  EXPECT_EQ(testing_support::ReadFile(exitFile), Bytes({'0', '\n'}));
  common::SettingsBlock changed = block;
  changed.SetPopupHotKey(0x0A19);
  EXPECT_EQ(testing_support::ReadFile(dir / "ZOV.EXE"), WithBlock(original, changed));
}

}  // namespace
}  // namespace config_test
