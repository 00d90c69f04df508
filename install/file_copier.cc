#include "install/file_copier.h"

#include <cmath>

#include "install/file_match.h"
#include "screen/screen.h"

namespace install {
namespace {

constexpr uint8_t kInstallingAttr = 0x8A;
constexpr uint8_t kProgressAttr = 0x8E;
constexpr uint8_t kBlankAttr = 0x88;  // blanks in the window's own background
constexpr uint8_t kErrorKeyAttr = 0x8F;
constexpr int kBarCol = 11, kBarRow = 4, kBarCells = 50;
constexpr uint8_t kEmptyCell = 176, kFilledCell = 178;
constexpr int kCopyingRow = 3, kPercentRow = 5;
// Wider than the longest copying line, so nothing of an earlier one remains.
constexpr size_t kCopyingBlanks = 34;

}  // namespace

std::string JoinToTarget(std::string_view targetDir, std::string_view name) {
  // A backslash already there is not doubled: "C:\PBOOK\\ZOV.EXE" names no
  // file, and "\ABZOV.EXE" would not lie in the directory "\AB".
  std::string path(targetDir);
  if (!path.ends_with('\\')) path += '\\';
  path += name;
  return path;
}

std::string SourcePath(dos::Dos& dos, std::string_view name) {
  std::string currentDir;
  dos.CurrentDir(0, currentDir);
  // Without the current directory the bare name still names the file in it.
  return currentDir.empty() ? std::string(name) : JoinToTarget(currentDir, name);
}

int64_t InstallFilesSize(dos::Dos& dos) {
  int64_t total = 0;
  for (const InstallFile& file : InstallFileList) {
    dos::Handle handle = -1;
    if (dos.Open(SourcePath(dos, file.name), dos::Access::ReadOnly, handle) != dos::kOk) continue;
    int64_t size = 0;
    if (dos.Seek(handle, 0, dos::SeekFrom::End, size) == dos::kOk) total += size;
    dos.Close(handle);
  }
  return total;
}

std::vector<UnreadableFile> UnreadableInstallFiles(dos::Dos& dos) {
  std::vector<UnreadableFile> unreadable;
  for (const InstallFile& file : InstallFileList) {
    dos::Handle handle = -1;
    const dos::ErrorCode code = dos.Open(SourcePath(dos, file.name), dos::Access::ReadOnly, handle);
    if (code == dos::kOk) {
      dos.Close(handle);
    } else {
      unreadable.push_back({file.name, code});
    }
  }
  return unreadable;
}

int ProgressPercent(uint16_t weight, uint16_t total) {
  const auto hundredths = static_cast<uint16_t>(weight * 100);
  return static_cast<int>(std::lround(static_cast<double>(hundredths) / total));
}

FileCopier::FileCopier(Installer& installer) : in_(installer) {}

// The temporary file of one copy: deleted, and no longer marked for deletion
// on a signal, however the copy ends, unless it was renamed into place.
class PartialCopy {
 public:
  PartialCopy(dos::Dos& dos, std::string path) : dos_(dos), path_(std::move(path)) {
    dos_.DeleteOnInterrupt(path_);
  }
  ~PartialCopy() {
    if (!renamed_) dos_.Delete(path_);
    dos_.DeleteOnInterrupt({});
  }
  PartialCopy(const PartialCopy&) = delete;
  PartialCopy& operator=(const PartialCopy&) = delete;
  const std::string& Path() const { return path_; }
  void Renamed() { renamed_ = true; }

 private:
  dos::Dos& dos_;
  std::string path_;
  bool renamed_ = false;
};

void FileCopier::RemoveLeftovers() {
  for (const InstallFile& file : InstallFileList) {
    in_.dos.Delete(
        JoinToTarget(in_.TargetDir, std::string(file.name) + std::string(kPartialCopySuffix)));
  }
}

void FileCopier::CopyInstallFiles() {
  in_.WriteCentred("Installing Dovrin Phone...", 1, kInstallingAttr);
  if (in_.plan) in_.plan->targetDir = in_.TargetDir;
  if (!in_.plan || !in_.plan->dryRun) RemoveLeftovers();
  ProgressBarDrawn = false;
  for (const InstallFile& file : InstallFileList) {
    CurrentFileName = file.name;
    CopyInstallFile(CurrentFileName, file.weight, InstallTotalWeight);
    in_.screen.Delay(file.pauseMs);
    ProgressBarDrawn = true;
  }
}

void FileCopier::CopyInstallFile(std::string_view name, uint16_t weight, uint16_t total) {
  screen::Screen& screen = in_.screen;
  if (!ProgressBarDrawn) {
    screen.GotoXY(kBarCol, kBarRow);
    screen.Write(std::string(kBarCells, static_cast<char>(kEmptyCell)));
    in_.WriteCentred("0% complete", kPercentRow, kProgressAttr);
  }
  const std::string source = SourcePath(in_.dos, name);
  const std::string destination = JoinToTarget(in_.TargetDir, name);
  if (in_.plan && name == "ZOV.EXE") in_.plan->settingsBefore = ReadSettings(in_.dos, destination);
  const bool existed = AnythingAt(in_.dos, destination);
  const FileAction action = ChooseCopy(in_.dos, name, source, destination, in_.plan != nullptr);

  screen.TextBackground(7);
  in_.WriteCentred(std::string(kCopyingBlanks, ' '), kCopyingRow, kBlankAttr);
  // A kept phone book is shown as such, in the place and length of the copy's line.
  in_.WriteCentred(
      (action == FileAction::Kept ? "Keeping file " : "Copying file ") + std::string(name) + "...",
      kCopyingRow, kProgressAttr);

  // Read access is all the copy needs, so a read-only medium installs too.
  dos::Handle sourceFile = -1, destinationFile = -1;
  pending_ = in_.dos.Open(source, dos::Access::ReadOnly, sourceFile);
  CheckTransferError();
  // Run from the target directory itself, the file is already in place;
  // creating it would cut the only copy to length 0.
  if (in_.dos.SameFile(source, destination) || action != FileAction::Copied) {
    in_.dos.Close(sourceFile);
    const FileAction left = action == FileAction::Kept ? action : FileAction::Same;
    if (in_.plan) in_.plan->files.push_back({std::string(name), left, existed});
    ShowProgress(weight, total, left);
    return;
  }
  // The rename below must not replace a destination that could not be
  // written: it is refused here as creating it would have been.
  dos::Handle probe = -1;
  pending_ = in_.dos.Open(destination, dos::Access::WriteOnly, probe);
  if (pending_ == dos::kOk) in_.dos.Close(probe);
  if (pending_ == dos::kFileNotFound) pending_ = dos::kOk;
  // A dry run made no folder, so nothing can be in it yet.
  if (in_.plan && in_.plan->dryRun && in_.plan->folderMade && pending_ == dos::kPathNotFound)
    pending_ = dos::kOk;
  if (pending_ != dos::kOk) in_.dos.Close(sourceFile);
  CheckTransferError();
  if (in_.plan) in_.plan->files.push_back({std::string(name), FileAction::Copied, existed});
  if (in_.plan && in_.plan->dryRun) {
    in_.dos.Close(sourceFile);
    ShowProgress(weight, total);
    return;
  }

  PartialCopy partial(in_.dos, destination + std::string(kPartialCopySuffix));
  pending_ = CreatePartial(partial.Path(), destinationFile);
  if (pending_ != dos::kOk) in_.dos.Close(sourceFile);
  CheckTransferError();

  CopyData(sourceFile, destinationFile, partial.Path());
  CheckTransferError();
  const dos::FileIdentity written = CheckWritten(destinationFile, partial.Path());
  pending_ = in_.dos.Replace(partial.Path(), destination);
  if (pending_ == dos::kOk) partial.Renamed();
  if (pending_ != dos::kOk) in_.dos.Close(destinationFile);
  CheckTransferError();
  // The rename took whatever the temporary name held at that moment.
  CheckWritten(destinationFile, destination);
  const dos::ErrorCode destinationClose = in_.dos.Close(destinationFile);
  if (destinationClose != dos::kOk) FailCopy(destinationClose, -1, -1, destination);
  if (name == "ZOV.EXE") in_.CopiedExe = written;
  ShowProgress(weight, total);
}

dos::ErrorCode FileCopier::CreatePartial(const std::string& path, dos::Handle& file) {
  // Anything already under the name, a link another program put there
  // included, is only ever removed, never written through: deleting a link
  // leaves what it leads to alone. A name taken again at once is a transfer
  // error, not a race to keep running.
  dos::ErrorCode error = in_.dos.CreateNew(path, file);
  if (error != dos::kFileExists) return error;
  error = in_.dos.Delete(path);
  return error == dos::kOk ? in_.dos.CreateNew(path, file) : error;
}

void FileCopier::CopyData(dos::Handle source, dos::Handle destination,
                          const std::string& destinationPath) {
  dos::Dos& dos = in_.dos;
  for (;;) {
    uint32_t got = 0;
    const dos::ErrorCode readError = dos.Read(source, buffer_.data(), kBufferSize, got);
    if (readError != dos::kOk) FailCopy(readError, source, destination, destinationPath);
    if (got == 0) break;
    uint32_t written = 0;
    const dos::ErrorCode writeError = dos.Write(destination, buffer_.data(), got, written);
    if (writeError != dos::kOk && writeError != dos::kShortWrite) {
      FailCopy(writeError, source, destination, destinationPath);
    }
    if (writeError == dos::kShortWrite || written < got) {
      // A full disk: a truncated copy must not stay behind looking installed.
      dos.Close(source);
      dos.Close(destination);
      dos.Delete(destinationPath);
      pending_ = dos::kShortWrite;
      return;
    }
  }
  // A copied program must stay runnable on the host; nothing else of the
  // source's attributes or its date goes with it. A host that cannot tell
  // leaves the destination as created.
  bool executable = false;
  if (dos.GetExecutable(source, executable) == dos::kOk) dos.SetExecutable(destination, executable);
  // Whole on the disk before it takes the destination's name.
  const dos::ErrorCode commit = dos.Commit(destination);
  if (commit != dos::kOk) FailCopy(commit, source, destination, destinationPath);

  const dos::ErrorCode sourceClose = dos.Close(source);
  if (sourceClose != dos::kOk) FailCopy(sourceClose, -1, destination, destinationPath);
}

dos::FileIdentity FileCopier::CheckWritten(dos::Handle file, const std::string& path) {
  dos::FileIdentity identity;
  if (in_.dos.Identify(file, identity) == dos::kOk && identity.links == 1 &&
      in_.dos.IsFileAt(file, path)) {
    return identity;
  }
  in_.dos.Close(file);
  // What the temporary name holds then is deleted as the copy ends: a name
  // another program put there goes, never the file it is another name of.
  dos::EndProgram(1, "another program put another file in place of " + path +
                         " while it was copied; the installation stopped there: check that "
                         "folder and install again");
}

void FileCopier::FailCopy(dos::ErrorCode code, dos::Handle source, dos::Handle destination,
                          const std::string& destinationPath) {
  dos::Dos& dos = in_.dos;
  if (source >= 0) dos.Close(source);
  if (destination >= 0) dos.Close(destination);
  dos.Delete(destinationPath);
  dos::EndProgram(code, "Error " + std::to_string(code) + " while copying " + CurrentFileName);
}

void FileCopier::ShowProgress(uint16_t weight, uint16_t total, FileAction action) {
  screen::Screen& screen = in_.screen;
  const int percent = ProgressPercent(weight, total);
  // With the light grey background set before the copy: 0x7E.
  screen.TextColor(14);
  screen.GotoXY(kBarCol, kBarRow);
  screen.Write(std::string(percent / 2, static_cast<char>(kFilledCell)));
  in_.WriteCentred(std::to_string(percent) + "% complete", kPercentRow, kProgressAttr);
  const Event event = action == FileAction::Copied ? Event::FileCopied
                      : action == FileAction::Same ? Event::FileSame
                                                   : Event::FileKept;
  in_.Tell(event, CurrentFileName, percent);
}

void FileCopier::CheckTransferError() {
  const dos::ErrorCode code = pending_;
  pending_ = dos::kOk;
  if (code == dos::kOk) return;
  in_.Tell(Event::TransferFailed, CurrentFileName);
  in_.ClearWindow();
  in_.WriteCentred("Error transferring file " + CurrentFileName + " to destination.", 2,
                   kProgressAttr);
  in_.WriteCentred("Check your drives and rerun installation.", 3, kProgressAttr);
  in_.WriteCentred("Press any key to abort... ", 5, kErrorKeyAttr);
  in_.Ask(Question::TransferError);
  in_.CloseScreenAndExit();
}

}  // namespace install
