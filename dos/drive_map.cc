/*
 * Keeps one optional slot per letter and answers from it which host folder a drive has.
 * ApplySettings fills the slots in two passes, the configuration's mounts first and the DOS_DRIVE_
 * variables after, so a variable wins for its letter. Mounting, unmounting and the queries go
 * through IndexOf, which turns a character that is no letter into a no-op or an empty answer. Root
 * looks at the disk and may create the folder, while MountPoint reports the slot as it stands.
 */
#include "dos/drive_map.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "dos/utf8_path.h"

namespace dos {
namespace {

std::optional<size_t> IndexOf(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'Z') return std::nullopt;
  return static_cast<size_t>(letter - 'A');
}

bool IsFolder(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

}  // namespace

void DriveMap::ApplySettings(const GetEnv& getenv, const FullPath& fullPath,
                             const ReadHostText& readText, const HomeOf& homeOf) {
  // An empty value counts as unset here, unlike an empty DOS_DRIVE_ value, which unmounts its
  // letter.
  if (const char* config = getenv("DOS_DRIVES_FROM"); config != nullptr && config[0] != '\0') {
    std::vector<DosboxMount> mounts;
    std::error_code cwdError;
    const std::string cwd = Utf8FromPath(std::filesystem::current_path(cwdError));
    configurationError_.clear();
    if (ReadDosboxConfigFile(config, readText, homeOf, cwd, mounts, configurationError_)) {
      // No drive the configuration does not name is kept hidden behind it: a
      // configuration without C: has no C:, so nothing lands in a default
      // folder the user never asked for. Z: stays, DOSBox's own drive.
      for (char letter = 'A'; letter < 'Z'; ++letter) Unmount(letter);
      fromConfiguration_ = true;
      for (const DosboxMount& mount : mounts) {
        // An empty folder is how the reader passes on "mount -u", so fullPath is not asked about
        // it.
        const auto root = mount.folder.empty() ? std::nullopt : fullPath(mount.folder);
        if (root) {
          Mount(mount.letter, *root, /*createOnFirstUse=*/false, mount.readOnly);
        } else {
          Unmount(mount.letter);
        }
      }
    }
  }
  // Runs to Z, unlike the loop above, so a variable can remount or unmount Z: too.
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::string name = std::string("DOS_DRIVE_") + letter;
    const char* value = getenv(name.c_str());
    if (value == nullptr) continue;
    const std::optional<std::string> root = value[0] == '\0' ? std::nullopt : fullPath(value);
    if (root) {
      // Replaces the whole slot with default flags: a letter the configuration mounted read-only
      // becomes writable.
      Mount(letter, *root);
    } else {
      Unmount(letter);
    }
  }
}

void DriveMap::Mount(char letter, std::string root, bool createOnFirstUse, bool readOnly) {
  if (const auto index = IndexOf(letter))
    drives_[*index] = Drive{std::move(root), createOnFirstUse, readOnly};
}

bool DriveMap::IsReadOnly(char letter) const {
  const auto index = IndexOf(letter);
  return index && drives_[*index] && drives_[*index]->readOnly;
}

void DriveMap::Unmount(char letter) {
  if (const auto index = IndexOf(letter)) drives_[*index].reset();
}

bool DriveMap::IsMounted(char letter) const {
  const auto index = IndexOf(letter);
  return index && drives_[*index].has_value();
}

std::optional<std::string> DriveMap::MountPoint(char letter) const {
  const auto index = IndexOf(letter);
  if (!index || !drives_[*index]) return std::nullopt;
  return drives_[*index]->root;
}

std::optional<std::string> DriveMap::Root(char letter) {
  const auto index = IndexOf(letter);
  if (!index || !drives_[*index]) return std::nullopt;
  const Drive& drive = *drives_[*index];
  if (drive.createOnFirstUse && !IsFolder(drive.root)) {
    std::error_code error;
    std::filesystem::create_directories(drive.root, error);
  }
  // The error from create_directories is not looked at; this check decides, and it also catches a
  // folder that has gone since it was mounted.
  if (!IsFolder(drive.root)) return std::nullopt;
  return drive.root;
}

}  // namespace dos
