// Which host folder stands behind each drive letter.
//
// Each host starts from drives of its own (platform/posix/posix_drive_map.h,
// platform/windows/windows_drive_map.h) and applies the same settings over
// them (ApplySettings), each over the one before:
// - DOS_DRIVES_FROM=<DOSBox configuration file>: its mount lines
//   (dosbox_config.h), a CD-ROM drive read-only, and its unmount lines. The
//   drives are then those it mounts and Z:, as DOSBox has them: every other
//   default of the host (the hidden C: of POSIX) goes;
// - DOS_DRIVE_<LETTER>=<host folder> mounts that drive (an empty value
//   unmounts it).
// No other letter exists. A configuration file that cannot be read changes no
// drives here; ConfigurationError keeps why, for StartUpProblem
// (start_up_check.h) to say.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "dos/dosbox_config.h"

namespace dos {

class DriveMap {
 public:
  using GetEnv = std::function<const char*(const char* name)>;
  // The full form of a setting's folder, a relative one taken from the
  // working directory; nullopt when it has none.
  using FullPath = std::function<std::optional<std::string>(const std::string& folder)>;

  DriveMap() = default;
  // Applies the DOS_DRIVES_FROM and DOS_DRIVE_<LETTER> settings read through
  // getenv over the drives mounted now; a letter whose folder has no full
  // form is unmounted. readText reads the configuration; homeOf writes out
  // "~" in its folders (none when empty).
  void ApplySettings(const GetEnv& getenv, const FullPath& fullPath, const ReadHostText& readText,
                     const HomeOf& homeOf = {});
  // Whether the drives are those of a DOSBox configuration that was read.
  bool FromConfiguration() const { return fromConfiguration_; }
  // Why the DOSBox configuration was not read; empty when it was, or when
  // there is none.
  const std::string& ConfigurationError() const { return configurationError_; }

  // letter is 'A'..'Z' (either case). root is an absolute host folder. A
  // read-only drive takes no writes of any kind: the Dos layers refuse them
  // with kAccessDenied, as DOS does on a CD-ROM drive.
  void Mount(char letter, std::string root, bool createOnFirstUse = false, bool readOnly = false);
  void Unmount(char letter);
  bool IsMounted(char letter) const;
  bool IsReadOnly(char letter) const;
  // The host folder of a drive, made if it was mounted to be created on first
  // use; nullopt when the letter is not mounted or its folder cannot be had.
  std::optional<std::string> Root(char letter);
  // The host folder a drive is mounted on, whether or not it exists yet.
  std::optional<std::string> MountPoint(char letter) const;

 private:
  struct Drive {
    std::string root;
    bool createOnFirstUse = false;
    bool readOnly = false;
  };
  std::array<std::optional<Drive>, 26> drives_;
  std::string configurationError_;
  bool fromConfiguration_ = false;
};

}  // namespace dos
