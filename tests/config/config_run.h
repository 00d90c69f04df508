// One run of the configuration utility on the headless console, in a temporary
// folder mounted as C: that is the current directory and may hold a ZOV.EXE;
// and the checks that read a text, its place and its attribute off a screen.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/settings_block.h"
#include "config/config_utility.h"
#include "dos/program_end.h"
#include "faulty_dos.h"
#include "screen/headless_console.h"
#include "screen/screen.h"
#include "test_helpers.h"

namespace config_test {

namespace fs = std::filesystem;
using testing_support::Bytes;
using Event = screen::HeadlessConsole::Event;
using EventKind = screen::HeadlessConsole::EventKind;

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

// The file with the block at offset replaced by block's bytes.
inline Bytes WithBlock(Bytes file, const common::SettingsBlock& block,
                       size_t offset = kBlockOffset) {
  std::memcpy(file.data() + offset, block.data(), common::SettingsBlockSize);
  return file;
}

inline common::SettingsBlock BlockIn(const Bytes& file, size_t offset = kBlockOffset) {
  common::SettingsBlock block;
  if (file.size() >= offset + common::SettingsBlockSize)
    std::memcpy(block.data(), file.data() + offset, common::SettingsBlockSize);
  return block;
}

class ConfigRun {
 public:
  explicit ConfigRun(bool monochrome = false) : console(monochrome), screen(console) {}

  fs::path ExePath() const { return drives.Root() / "ZOV.EXE"; }

  // Writes a ZOV.EXE holding block at offset, dated long ago so that a write
  // shows in its modification time; returns the file's bytes.
  Bytes PlaceExe(const common::SettingsBlock& block = LoadedBlock(), size_t size = kExeSize,
                 size_t offset = kBlockOffset) {
    Bytes bytes =
        testing_support::MakeExeBytes(size, offset, block.data(), common::SettingsBlockSize);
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

  // Runs the program on the keys pushed so far plus keys; faults, when given,
  // prepares the faults of a FaultyDos that the program then runs on.
  dos::ProgramEnd Run(std::string_view keys = {},
                      const std::function<void(testing_support::FaultyDos&)>& faults = {}) {
    console.PushKeys(keys);
    before = screen.Video();
    auto dos = drives.MakeDos();
    if (!faults) return config::RunConfigUtility(screen, *dos);
    testing_support::FaultyDos faulty(*dos);
    faults(faulty);
    return config::RunConfigUtility(screen, faulty);
  }

  // The events of one kind, in order; pauses only of the given length.
  std::vector<const Event*> Events(EventKind kind, int ms = -1) const {
    std::vector<const Event*> found;
    for (const Event& event : console.Events())
      if (event.kind == kind && (ms < 0 || event.ms == ms)) found.push_back(&event);
    return found;
  }
  std::vector<const Event*> KeyReads() const { return Events(EventKind::KeyRead); }
  std::vector<const Event*> MessagePauses() const {
    return Events(EventKind::Pause, config::kMessagePause);
  }
  // The first event of kind after the given one, or null.
  const Event* Next(const Event* after, EventKind kind, int ms = -1) const {
    const auto& all = console.Events();
    for (size_t i = static_cast<size_t>(after - all.data()) + 1; i < all.size(); ++i)
      if (all[i].kind == kind && (ms < 0 || all[i].ms == ms)) return &all[i];
    return nullptr;
  }

  testing_support::TempDrives drives;
  screen::HeadlessConsole console;
  screen::Screen screen;
  screen::VideoMemory before;  // the screen as the program found it

 private:
  fs::file_time_type writeTime_;
};

// text at screen column col, row row, every cell in attr when one is given.
inline ::testing::AssertionResult OnScreen(const screen::VideoMemory& video, int col, int row,
                                           std::string_view text,
                                           std::optional<uint8_t> attr = std::nullopt) {
  const std::string shown = video.Text(row, col, static_cast<int>(text.size()));
  if (shown != text) {
    return ::testing::AssertionFailure()
           << "screen row " << row << " from column " << col << " shows \"" << shown << "\", not \""
           << text << "\"; the row: \"" << video.Text(row) << "\"";
  }
  for (size_t i = 0; attr && i < text.size(); ++i) {
    const uint8_t got = video.At(col + static_cast<int>(i), row).attr;
    if (got != *attr) {
      return ::testing::AssertionFailure()
             << "\"" << text << "\" at screen column " << col << ", row " << row << ": column "
             << col + static_cast<int>(i) << " has attribute 0x" << std::hex << int(got)
             << ", not 0x" << int(*attr);
    }
  }
  return ::testing::AssertionSuccess();
}

// The same at a position of the program's window (interior from screen 2,2).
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
