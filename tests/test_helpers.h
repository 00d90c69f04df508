// Fixtures shared by the tests: temporary folders mounted as drives, ZOV.EXE
// files with a settings block at a chosen offset, reading the screen and the
// console's events back, and a program run on the headless console.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/settings_block.h"
#include "dos/drive_map.h"
#include "dos/program_end.h"
#include "faulty_dos.h"
#include "program/program_host.h"
#include "screen/headless_console.h"
#include "screen/screen.h"

// The Dos of the host the tests are built for, the one the programs run on.
#ifdef _WIN32
#include "platform/windows/windows_dos.h"
#else
#include "platform/posix/host_dos.h"
#endif

namespace testing_support {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

#ifdef _WIN32
using NativeDos = platform::windows::WindowsDos;
#else
using NativeDos = platform::posix::HostDos;
#endif

// A host path as the drive map and the Dos take it: UTF-8 (on Windows the
// narrow string() would be the ANSI code page).
inline std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// A fresh folder under the system's temporary directory, of a random name that
// no one else had, open to its owner only; removed with everything in it
// (read-only parts included) when the object goes.
class TempDir {
 public:
  TempDir() : TempDir(fs::temp_directory_path()) {}
  // A fresh folder inside base, for a test that needs a file system of its own kind.
  explicit TempDir(const fs::path& base) {
    std::random_device seed;
    std::mt19937_64 random((uint64_t{seed()} << 32) ^ seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::string name = "dovrin-test-" + std::to_string(random());
      std::error_code error;
      // True only for the call that made the folder, so two tests never share one.
      if (fs::create_directory(base / name, error)) {
        path_ = base / name;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::replace, error);
        return;
      }
      if (error) break;
    }
    std::abort();
  }
  ~TempDir() {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(path_, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }
  fs::path operator/(const fs::path& name) const { return path_ / name; }
  std::string Utf8() const { return testing_support::Utf8(path_); }

 private:
  fs::path path_;
};

inline void WriteFile(const fs::path& path, const Bytes& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}
inline void WriteFile(const fs::path& path, const std::string& text) {
  WriteFile(path, Bytes(text.begin(), text.end()));
}
inline Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
inline std::string ReadText(const fs::path& path) {
  const Bytes bytes = ReadFile(path);
  return std::string(bytes.begin(), bytes.end());
}

// Drive letters mounted on temporary folders. Without letters, C: alone.
class TempDrives {
 public:
  TempDrives() { Add('C'); }
  // Mounts another letter on its own temporary folder.
  void Add(char letter) {
    dirs_.push_back(std::make_unique<TempDir>());
    letters_.push_back(letter);
    map_.Mount(letter, dirs_.back()->Utf8());
  }
  // Mounts a letter on a folder that is already on another drive, so one file
  // can be reached through two letters; read-only as a CD-ROM drive is, if asked.
  void MountAt(char letter, const fs::path& folder, bool readOnly = false) {
    map_.Mount(letter, Utf8(folder), /*createOnFirstUse=*/false, readOnly);
  }
  fs::path Root(char letter = 'C') const {
    for (size_t i = 0; i < letters_.size(); ++i)
      if (letters_[i] == letter) return dirs_[i]->path();
    std::abort();
  }
  const dos::DriveMap& Map() const { return map_; }
  // A Dos whose current directory is the given host folder (a drive's root by default).
  std::unique_ptr<NativeDos> MakeDos(const fs::path& hostCwd = {}) const {
    return std::make_unique<NativeDos>(map_, Utf8(hostCwd.empty() ? Root('C') : hostCwd));
  }

 private:
  std::vector<std::unique_ptr<TempDir>> dirs_;
  std::vector<char> letters_;
  dos::DriveMap map_;
};

// Bytes of a file of the given size filled with pseudo-random bytes that never
// form the identifier 05 "PHONE", with block copied in at blockOffset.
inline Bytes MakeExeBytes(size_t size, size_t blockOffset, const uint8_t* block, size_t blockSize,
                          uint32_t seed = 1) {
  Bytes bytes(size);
  std::mt19937 rng(seed);
  for (auto& b : bytes) b = static_cast<uint8_t>(rng() % 0x60 + 0x60);  // never 0x05
  for (size_t i = 0; i < blockSize && blockOffset + i < size; ++i)
    bytes[blockOffset + i] = block[i];
  return bytes;
}

// The same with a whole settings block at blockOffset.
inline Bytes MakeExeBytes(size_t size, size_t blockOffset, const common::SettingsBlock& block,
                          uint32_t seed = 1) {
  return MakeExeBytes(size, blockOffset, block.data(), common::SettingsBlockSize, seed);
}

// file with the bytes at offset replaced by block's.
inline Bytes WithBlock(Bytes file, const common::SettingsBlock& block, size_t offset) {
  std::memcpy(file.data() + offset, block.data(), common::SettingsBlockSize);
  return file;
}

// The block that file holds at offset; the built-in defaults when the file
// ends before the block would.
inline common::SettingsBlock BlockIn(const Bytes& file, size_t offset) {
  common::SettingsBlock block;
  if (file.size() >= offset + common::SettingsBlockSize)
    std::memcpy(block.data(), file.data() + offset, common::SettingsBlockSize);
  return block;
}

// Reading the screen back ---------------------------------------------------

// The characters of screen row row (code-page-437 bytes), all 80 of them.
inline std::string RowText(const screen::VideoMemory& video, int row) {
  return video.Text(row);
}

// The characters of row row (from 1) of a window's interior, its whole width.
inline std::string WindowRowText(const screen::VideoMemory& video, const screen::Rect& interior,
                                 int row) {
  return video.Text(interior.top + row - 1, interior.left, interior.Width());
}

// The attribute at a screen position.
inline uint8_t AttrAt(const screen::VideoMemory& video, int col, int row) {
  return video.At(col, row).attr;
}

using Event = screen::HeadlessConsole::Event;
using EventKind = screen::HeadlessConsole::EventKind;

// The console's events of one kind, in order; pauses and beeps only of ms
// milliseconds when ms is given.
inline std::vector<const Event*> EventsOf(const screen::HeadlessConsole& console, EventKind kind,
                                          int ms = -1) {
  std::vector<const Event*> found;
  for (const Event& event : console.Events())
    if (event.kind == kind && (ms < 0 || event.ms == ms)) found.push_back(&event);
  return found;
}

// The first event of kind (and of ms, when given) after the given one, or null.
inline const Event* NextEvent(const screen::HeadlessConsole& console, const Event* after,
                              EventKind kind, int ms = -1) {
  const std::vector<Event>& all = console.Events();
  for (size_t i = static_cast<size_t>(after - all.data()) + 1; i < all.size(); ++i)
    if (all[i].kind == kind && (ms < 0 || all[i].ms == ms)) return &all[i];
  return nullptr;
}

// The first event of a kind, or null.
inline const Event* FirstEvent(const screen::HeadlessConsole& console, EventKind kind) {
  for (const Event& event : console.Events())
    if (event.kind == kind) return &event;
  return nullptr;
}

// The last key read, or null: its screen is the one the program waited on.
inline const Event* LastKeyRead(const screen::HeadlessConsole& console) {
  const std::vector<Event>& events = console.Events();
  for (auto it = events.rbegin(); it != events.rend(); ++it)
    if (it->kind == EventKind::KeyRead) return &*it;
  return nullptr;
}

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

// A Screen on a headless console, for tests that drive the screen layer.
struct HeadlessScreen {
  explicit HeadlessScreen(bool monochrome = false) : console(monochrome), screen(console) {}
  screen::HeadlessConsole console;
  screen::Screen screen;
};

// Running a program -----------------------------------------------------------

// Keys as text, where "\0" followed by a byte is a key without a character
// with that scan code.
inline void PushKeys(screen::HeadlessConsole& console, std::string_view keys) {
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == '\0' && i + 1 < keys.size()) {
      console.PushExtended(static_cast<uint8_t>(keys[++i]));
    } else {
      console.PushKeys(keys.substr(i, 1));
    }
  }
}

// A program routine run on the headless console with scripted keys, on C:
// mounted on a temporary folder (more drives may be added), through a
// FaultyDos. What it leaves to check: its end, the console's events and the
// files on the drives.
class ProgramRun {
 public:
  explicit ProgramRun(program::ProgramRoutine program, bool monochrome = false)
      : console(monochrome), screen(console), program_(std::move(program)) {}
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  // The Dos of the run, made on first use with the current directory at
  // hostCwd (C:'s root unless set); add drives and set hostCwd before.
  FaultyDos& Dos() {
    if (!faulty_) {
      host_ = drives.MakeDos(hostCwd);
      faulty_ = std::make_unique<FaultyDos>(*host_);
    }
    return *faulty_;
  }

  // Runs the program on the keys pushed so far plus keys (as PushKeys takes
  // them). Its exit code when it ended, its whole end then in end; none when
  // it waited for a key after the last one (the screen it waited on is
  // console.Shown()).
  std::optional<int> Run(std::string_view keys = {}) {
    PushKeys(console, keys);
    before = screen.Video();
    try {
      end = program_(screen, Dos());
      return end.code;
    } catch (const screen::HeadlessConsole::OutOfKeys&) {
      return std::nullopt;
    }
  }

  // The events of a kind, in order; pauses and beeps only of ms when given.
  std::vector<const Event*> EventsOf(EventKind kind, int ms = -1) const {
    return testing_support::EventsOf(console, kind, ms);
  }
  std::vector<const Event*> KeyReads() const { return EventsOf(EventKind::KeyRead); }
  const Event* Next(const Event* after, EventKind kind, int ms = -1) const {
    return NextEvent(console, after, kind, ms);
  }

  TempDrives drives;
  fs::path hostCwd;
  screen::HeadlessConsole console;
  screen::Screen screen;
  screen::VideoMemory before = screen.Video();  // the screen as the program found it
  dos::ProgramEnd end{-1, {}};

 private:
  program::ProgramRoutine program_;
  std::unique_ptr<NativeDos> host_;
  std::unique_ptr<FaultyDos> faulty_;
};

// After an end the program chose: the screen as the program found it, with
// blinking on and the normal cursor.
inline void ExpectScreenRestored(const ProgramRun& run) {
  EXPECT_EQ(run.screen.Video(), run.before) << "the screen is restored";
  EXPECT_TRUE(run.screen.BlinkOn());
  EXPECT_EQ(run.screen.GetCursorShape(), screen::CursorShape::Normal);
}

}  // namespace testing_support
