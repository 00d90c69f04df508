// The configuration utility's run: C:, the current directory, may hold a
// ZOV.EXE; and the checks that read a text, its place and its attribute off
// the program's window.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/settings_block.h"
#include "config/config_utility.h"
#include "test_helpers.h"

namespace config_test {

namespace fs = std::filesystem;
using testing_support::BlockIn;
using testing_support::Bytes;
using testing_support::Event;
using testing_support::EventKind;
using testing_support::ExpectScreenRestored;
using testing_support::MakeExeBytes;
using testing_support::OnScreen;
using testing_support::WithBlock;

inline constexpr size_t kExeSize = 20000;
inline constexpr size_t kBlockOffset = 12345;

// A block as a ZOV.EXE might hold it: every byte that no program interprets
// differs from the built-in defaults, and the modem fields are set, so that a
// store of the built-in copy or a shifted block would show.
inline common::SettingsBlock LoadedBlock() {
  common::SettingsBlock block;
  for (size_t i = common::IdSize; i < common::SettingsBlock::kPopupHotKeyOffset; ++i) {
    block.data()[i] = static_cast<uint8_t>(0x60 + (i * 7) % 0x60);  // never 0x05
  }
  block.SetModemPresent(1);
  block.SetComPort(3);
  block.SetComIrq(5);
  block.SetDialPrefix("ATDT");
  for (size_t i = common::SettingsBlock::kDialPrefixOffset + 5; i < common::SettingsBlockSize; ++i)
    block.data()[i] = 0x77;
  return block;
}

class ConfigRun : public testing_support::ProgramRun {
 public:
  explicit ConfigRun(bool monochrome = false) : ProgramRun(config::RunConfigUtility, monochrome) {}

  fs::path ExePath() const { return drives.Root() / "ZOV.EXE"; }

  // Writes a ZOV.EXE holding block at offset, dated long ago so that a write
  // shows in its modification time; returns the file's bytes.
  Bytes PlaceExe(const common::SettingsBlock& block = LoadedBlock(), size_t size = kExeSize,
                 size_t offset = kBlockOffset) {
    Bytes bytes = MakeExeBytes(size, offset, block);
    PlaceExeBytes(bytes);
    return bytes;
  }
  void PlaceExeBytes(const Bytes& bytes) {
    testing_support::WriteFile(ExePath(), bytes);
    fs::last_write_time(ExePath(), fs::file_time_type::clock::now() - std::chrono::hours(24 * 400));
    writeTime_ = fs::last_write_time(ExePath());
  }
  Bytes ExeBytes() const { return testing_support::ReadFile(ExePath()); }
  bool ExeWritten() const { return fs::last_write_time(ExePath()) != writeTime_; }

  std::vector<const Event*> MessagePauses() const {
    return EventsOf(EventKind::Pause, config::kMessagePause);
  }

 private:
  fs::file_time_type writeTime_;
};

// text at a position of the program's window (interior from screen 2,2).
inline ::testing::AssertionResult InWindow(const screen::VideoMemory& video, int col, int row,
                                           std::string_view text,
                                           std::optional<uint8_t> attr = std::nullopt) {
  return OnScreen(video, col + 1, row + 1, text, attr);
}

// A window row that holds nothing but blanks.
inline ::testing::AssertionResult BlankWindowRow(const screen::VideoMemory& video, int row) {
  return InWindow(video, 1, row, std::string(78, ' '));
}

// A window row that holds text at col and blanks everywhere else.
inline ::testing::AssertionResult WindowRowIs(const screen::VideoMemory& video, int row, int col,
                                              std::string_view text) {
  std::string expected(78, ' ');
  expected.replace(static_cast<size_t>(col - 1), text.size(), text);
  return InWindow(video, 1, row, expected);
}

}  // namespace config_test
