// The copying step of the installer: the eight distribution files go from the
// current directory into TargetDir, one after the other, through one 4096-byte
// buffer, with the file's name, a 50-cell progress bar and a percentage in
// MessageWindow.
//
// A file that cannot be opened or created, and a destination that takes fewer
// bytes than it is given (a full disk), end the installation with the
// "Error transferring file" screen, one key and CloseScreenAndExit (exit code
// 0). A read, write, commit or close that DOS refuses ends it at once with that
// DOS error code as exit code and a report naming the file and the code.
//
// Each file is copied into a temporary file beside its destination (its name
// and kPartialCopySuffix), committed to the disk, and only then renamed over
// the destination, so an existing destination stays as it was until the new
// copy is whole. The temporary file is always made new (CreateNew), so no
// file or link found under its name is written through; one found there is
// deleted first. The temporary file is deleted on every other end, a signal
// from outside included; one left by a kill that nothing can catch is deleted
// by the next installation into the folder. A destination that exists but
// cannot be written (read-only) is a transfer error, as it always was. Run
// from TargetDir itself, a file is its own destination and stays as it is.
//
// Before the rename, and again after it, the name must lead to the file the
// copy wrote through its handle, with no other name (a hard link) on the
// host: another program that put another file under the temporary name or
// the destination meanwhile ends the installation at once with exit code 1
// and a report naming the file, so nothing configures a file the installer
// did not write. The identity of the copied ZOV.EXE is kept in CopiedExe for
// the settings step.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "install/installer.h"

namespace install {

struct InstallFile {
  std::string_view name;
  uint16_t weight;  // share of the whole installation done after this file, of 33
  int pauseMs;      // the pause after it
};

inline constexpr uint16_t InstallTotalWeight = 33;
// Ends the name of the temporary file a copy goes into: "ZOV.EXE.PARTIAL-COPY".
inline constexpr std::string_view kPartialCopySuffix = ".PARTIAL-COPY";
inline constexpr std::array<InstallFile, 8> InstallFileList{{
    {"INSTALL.EXE", 4, 2000},
    {"EXAMPLE.D@T", 8, 2000},
    {"README.1ST", 12, 2000},
    {"ZOVCFIG.EXE", 16, 2000},
    {"README.DOC", 20, 2000},
    {"ZOVREG.FRM", 23, 2000},
    {"SITEZOV.FRM", 26, 2000},
    {"ZOV.EXE", 33, 3000},
}};

// A file of targetDir: the name appended directly when targetDir ends with a
// backslash (a drive's root such as "C:\", or a path typed with one), else
// after a backslash.
std::string JoinToTarget(std::string_view targetDir, std::string_view name);

// A file of the current directory, where the installer copies from.
std::string SourcePath(dos::Dos& dos, std::string_view name);

// The total size in bytes of the files of InstallFileList in the current
// directory as they are now; a file that cannot be opened counts 0 (its copy
// fails on its own).
int64_t InstallFilesSize(dos::Dos& dos);

struct UnreadableFile {
  std::string_view name;
  dos::ErrorCode code;  // of the open that failed: kFileNotFound for one not there
};

// The files of InstallFileList that the current directory does not hold ready
// to be read, in the list's order, each with the code its open gave; empty
// when all eight are there.
std::vector<UnreadableFile> UnreadableInstallFiles(dos::Dos& dos);

// weight * 100 / total, rounded to the nearest whole number (61 for 20 of 33).
int ProgressPercent(uint16_t weight, uint16_t total);

class FileCopier {
 public:
  static constexpr uint32_t kBufferSize = 4096;

  // MessageWindow must be active and just cleared.
  explicit FileCopier(Installer& installer);

  // Copies InstallFileList in order with its pauses; returns when all eight
  // files are in TargetDir, and does not return otherwise.
  void CopyInstallFiles();
  // Copies one file of the current directory into TargetDir and shows the
  // progress reached with weight of total.
  void CopyInstallFile(std::string_view name, uint16_t weight, uint16_t total);
  // Takes the pending I/O error code; when it is not 0, shows the error screen
  // naming CurrentFileName, reads one key and ends with CloseScreenAndExit.
  void CheckTransferError();

  std::string CurrentFileName;
  bool ProgressBarDrawn = false;

 private:
  // Copies source to destination and commits it; a short write leaves
  // kShortWrite pending, and closes both. Otherwise destination stays open.
  void CopyData(dos::Handle source, dos::Handle destination, const std::string& destinationPath);
  // Ends the program unless path leads to the open file, which has no other
  // name; returns the file's identity.
  dos::FileIdentity CheckWritten(dos::Handle file, const std::string& path);
  // Makes the temporary file path new, deleting what holds the name first.
  dos::ErrorCode CreatePartial(const std::string& path, dos::Handle& file);
  // Deletes the temporary files that an interrupted installation left in TargetDir.
  void RemoveLeftovers();
  // Closes what is open, deletes the incomplete destination and ends the
  // program with the DOS error code.
  [[noreturn]] void FailCopy(dos::ErrorCode code, dos::Handle source, dos::Handle destination,
                             const std::string& destinationPath);
  void ShowProgress(uint16_t weight, uint16_t total, FileAction action = FileAction::Copied);

  Installer& in_;
  dos::ErrorCode pending_ = dos::kOk;
  std::array<uint8_t, kBufferSize> buffer_{};
};

}  // namespace install
