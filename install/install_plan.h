// What an installation from a file of answers does to the target, or in a dry
// run would do: whether it makes the folder, what becomes of each of the
// eight files, and the settings of ZOV.EXE before and after.
//
// With a plan the installation changes only what differs from what it would
// leave: a file that already holds the distribution's bytes is not copied
// again (ZOV.EXE when all but its settings block is the distribution's), and
// a settings block that already holds what the answers store is not written.
// A dry run goes through the same questions and decisions and changes
// nothing: no folder is made, no file copied or removed, no block stored.
//
// The data file is the user's phone book: once it differs from the
// distribution's EXAMPLE.D@T it is kept, with a plan or without one
// (ChooseCopy).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/settings_block.h"
#include "dos/dos.h"

namespace install {

enum class FileAction : uint8_t {
  Copied,  // copied from the distribution (in a dry run: would be)
  Same,    // already the distribution's; left as it is
  Kept,    // the user's changed data file; left as it is
};

// "copied", "same" or "kept".
std::string_view ActionWord(FileAction action);

inline constexpr std::string_view kDataFileName = "EXAMPLE.D@T";

// What becomes of the file name, copied from source to destination: Kept for
// a data file that differs from the distribution's; Same, where
// onlyWhatDiffers, for a file that already holds its bytes; else Copied.
FileAction ChooseCopy(dos::Dos& dos, std::string_view name, std::string_view source,
                      std::string_view destination, bool onlyWhatDiffers);

struct PlannedFile {
  std::string name;
  FileAction action = FileAction::Copied;
  bool existed = false;  // something of its name was there before
};

struct InstallPlan {
  explicit InstallPlan(bool dryRun) : dryRun(dryRun) {}

  bool dryRun;
  std::string targetDir;  // empty until the copying starts
  bool folderMade = false;
  std::vector<PlannedFile> files;  // in the order of the copy
  // The block of the ZOV.EXE that was in the target before, if one was.
  std::optional<common::SettingsBlock> settingsBefore;
  // The block as the settings step loaded it, and as it stored it (or would).
  std::optional<common::SettingsBlock> settingsLoaded;
  std::optional<common::SettingsBlock> settings;
  bool settingsWritten = false;

  const PlannedFile* File(std::string_view name) const;
  // Whether any byte or folder on the disk changed (would change).
  bool Changed() const;
};

}  // namespace install
