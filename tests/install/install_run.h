// The installer's run: C:\DIST, the current directory, holds the distribution
// files; and the checks the flow tests read the screen and the installed
// files with.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/settings_block.h"
#include "install/installer.h"
#include "test_helpers.h"

namespace install_test {

namespace fs = std::filesystem;
using testing_support::BlockIn;
using testing_support::Bytes;
using testing_support::Event;
using testing_support::EventKind;
using testing_support::MakeExeBytes;
using testing_support::PushKeys;

inline constexpr size_t kZovSize = 12000;
inline constexpr size_t kBlockOffset = 5000;
// MessageWindow's interior in screen positions.
inline constexpr screen::Rect kMessage{6, 10, 74, 15};

inline Bytes Pattern(size_t size, uint8_t seed) {
  Bytes bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 31 + seed);
  return bytes;
}

// A block as an installed ZOV.EXE holds it: the bytes no program interprets
// differ from the built-in defaults, so a store of the built-in copy shows.
inline common::SettingsBlock ShippedBlock() {
  common::SettingsBlock block;
  for (size_t i = common::IdSize; i < common::SettingsBlock::kDataFilePathOffset; ++i)
    block.data()[i] = static_cast<uint8_t>(0x60 + i % 0x60);
  for (size_t i = common::SettingsBlock::kOpaque3Offset;
       i < common::SettingsBlock::kPopupHotKeyOffset; ++i)
    block.data()[i] = static_cast<uint8_t>(0x61 + i % 0x50);
  return block;
}

// The eight files of a distribution, small but with the sizes that matter to
// the copy loop: empty, exactly two buffers, one byte over a buffer.
inline std::map<std::string, Bytes> DistributionFiles() {
  const common::SettingsBlock block = ShippedBlock();
  std::string doc;
  for (int i = 1; i <= 60; ++i) doc += "Line " + std::to_string(i) + " of the documentation.\r\n";
  return {
      {"INSTALL.EXE", Pattern(9000, 1)},
      {"EXAMPLE.D@T", Bytes{}},
      {"README.1ST", Pattern(8192, 2)},
      {"ZOVCFIG.EXE", Pattern(4097, 3)},
      {"README.DOC", Bytes(doc.begin(), doc.end())},
      {"ZOVREG.FRM", Pattern(100, 4)},
      {"SITEZOV.FRM", Pattern(4096, 5)},
      {"ZOV.EXE", MakeExeBytes(kZovSize, kBlockOffset, block)},
  };
}

// Writes the files of a distribution into folder.
inline void PlaceDistribution(const fs::path& folder) {
  for (const auto& [name, bytes] : DistributionFiles())
    testing_support::WriteFile(folder / name, bytes);
}

// The entry field starts with "C:\PBOOK" and the cursor behind it: the keys
// that replace it with text and press Enter.
inline std::string Typed(std::string_view text) {
  return std::string(8, '\b') + std::string(text) + "\r";
}

// The rows of MessageWindow that hold anything, trimmed, joined with " | ".
inline std::string Message(const screen::VideoMemory& video) {
  std::string all;
  for (int row = kMessage.top; row <= kMessage.bottom; ++row) {
    std::string text = video.Text(row, kMessage.left, kMessage.Width());
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    if (!all.empty()) all += " | ";
    all += text;
  }
  return all;
}

// Whether row of MessageWindow holds text where WriteCentred puts it, in attr.
inline ::testing::AssertionResult ShowsCentred(const screen::VideoMemory& video, int row,
                                               std::string_view text, uint8_t attr) {
  const int col = kMessage.left + kMessage.Width() / 2 - static_cast<int>(text.size()) / 2;
  return testing_support::OnScreen(video, col, kMessage.top + row - 1, text, attr);
}

class InstallRun : public testing_support::ProgramRun {
 public:
  explicit InstallRun(bool monochrome = false) : ProgramRun(install::RunInstaller, monochrome) {
    fs::create_directories(Dist());
    hostCwd = Dist();
  }

  fs::path Dist() const { return drives.Root() / "DIST"; }
  fs::path Target() const { return drives.Root() / "PBOOK"; }

  void PlaceDistribution() { install_test::PlaceDistribution(Dist()); }

  std::string Waiting() const { return Message(console.Shown()); }

  // The first wait (key read, key wait or pause) at which MessageWindow showed
  // message; null when none did.
  const Event* Showing(std::string_view message) const {
    for (const Event& event : console.Events())
      if (event.kind != EventKind::Beep && Message(event.screen) == message) return &event;
    return nullptr;
  }
  // The pauses of the copying step and the messages: the long ones.
  std::vector<const Event*> LongPauses() const {
    std::vector<const Event*> found;
    for (const Event* event : EventsOf(EventKind::Pause))
      if (event->ms >= 1000) found.push_back(event);
    return found;
  }
};

// Every file and folder under root by its path from root, with its bytes
// (folders as "/"): two trees are equal when they hold the same files with the
// same contents, whatever their dates.
inline std::map<std::string, Bytes> Tree(const fs::path& root) {
  std::map<std::string, Bytes> tree;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = fs::relative(entry.path(), root).string();
    tree[name] = entry.is_directory() ? Bytes{'/'} : testing_support::ReadFile(entry.path());
  }
  return tree;
}

// After an end the program chose: exit code 0 and the screen as it was found.
inline void ExpectOrderlyEnd(const InstallRun& run) {
  EXPECT_EQ(run.end.code, 0);
  EXPECT_TRUE(run.end.report.empty());
  testing_support::ExpectScreenRestored(run);
  EXPECT_EQ(run.screen.TextAttr(), run.screen.StartupAttr());
}

}  // namespace install_test
