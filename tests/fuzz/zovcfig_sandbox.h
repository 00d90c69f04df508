// ZOVCFIG's options run in-process on a ZOV.EXE in a temporary folder, for the
// fuzz targets of its arguments: the folder is drive C: and the current
// directory, and a FILE argument is a path inside it; one that would lead
// out of it (absolute, or through "..") names no file, so no input reaches a
// file of the machine.
//
// One sandbox serves a process: each run starts from the ZOV.EXE placed last,
// and a run that leaves a file open (more open descriptors after it than
// before) is a finding.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "common/settings_block.h"
#include "config/config_options.h"
#include "fuzz_check.h"
#include "test_helpers.h"
#include "test_host.h"

namespace fuzz {

class ZovcfigSandbox {
 public:
  static constexpr size_t kExeSize = 3000;
  static constexpr size_t kBlockOffset = 1234;

  struct Run {
    std::optional<int> code;
    std::string out, err;
  };

  explicit ZovcfigSandbox(const common::SettingsBlock& block = common::SettingsBlock())
      : dos_(drives_.MakeDos()), host_(*dos_, drives_.Root()) {
    FoldersToRemove().push_back(drives_.Root());
    Place(block);
  }

  // Makes ZOV.EXE hold block at kBlockOffset, among bytes that never form
  // its identifier.
  void Place(const common::SettingsBlock& block) {
    placed_ = testing_support::MakeExeBytes(kExeSize, kBlockOffset, block);
    testing_support::WriteFile(ExePath(), placed_);
  }
  // ZOV.EXE as the last Place left it, written again only if a run changed it.
  void Restore() {
    if (Bytes() != placed_) testing_support::WriteFile(ExePath(), placed_);
  }
  // Read in one piece: byte by byte, as the tests' helper reads, costs most of
  // a run's time under the fuzzer's instrumentation.
  testing_support::Bytes Bytes() const {
    std::ifstream in(ExePath(), std::ios::binary | std::ios::ate);
    testing_support::Bytes bytes(static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0)));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
  }
  const testing_support::Bytes& Placed() const { return placed_; }
  // The block that ZOV.EXE holds where Place put it.
  common::SettingsBlock Block() const { return testing_support::BlockIn(Bytes(), kBlockOffset); }

  Run RunOptions(const std::vector<std::string>& args) {
    host_.out.str("");
    host_.err.str("");
    const long openFiles = OpenFiles();
    Run run;
    run.code = config::RunConfigOptions(args, host_);
    run.out = host_.out.str();
    run.err = host_.err.str();
    Check(OpenFilesAre(openFiles), "a run closes every file it opened", [&] {
      return "after " + Described(args) + ", " + std::to_string(openFiles) +
             " open before, now:" + OpenFileList();
    });
    return run;
  }

  static std::string Described(const std::vector<std::string>& args) {
    std::string text = "ZOVCFIG.EXE";
    for (const std::string& arg : args) text += " [" + Escaped(arg) + "]";
    return text;
  }

 private:
  // Host files inside the folder only.
  class Host : public testing_support::TestHost {
   public:
    Host(dos::Dos& drives, const std::filesystem::path& root) : TestHost(drives), root_(root) {}
    std::unique_ptr<dos::Dos> HostFile(std::string_view hostPath, std::string& dosPath) override {
      const std::filesystem::path path(hostPath);
      if (path.is_absolute()) return nullptr;
      for (const auto& part : path)
        if (part == "..") return nullptr;
      return TestHost::HostFile(testing_support::Utf8(root_ / path), dosPath);
    }

   private:
    std::filesystem::path root_;
  };

  std::filesystem::path ExePath() const { return drives_.Root() / "ZOV.EXE"; }

  static long OpenFiles() {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                         std::filesystem::directory_iterator());
  }
  static std::string OpenFileList() {
    std::string list;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
      std::error_code error;
      list += " " + entry.path().filename().string() + "->" +
              std::filesystem::read_symlink(entry.path(), error).string();
    }
    return list;
  }
  // libFuzzer's own threads open files now and then for a moment; a file that
  // a run left open stays.
  static bool OpenFilesAre(long count) {
    for (int attempt = 0; attempt < 20; ++attempt) {
      if (OpenFiles() == count) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  testing_support::TempDrives drives_;
  std::unique_ptr<testing_support::NativeDos> dos_;
  Host host_;
  testing_support::Bytes placed_;
};

}  // namespace fuzz
