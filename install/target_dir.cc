#include "install/target_dir.h"

#include <algorithm>
#include <limits>

#include "install/file_copier.h"
#include "screen/key_press.h"

namespace install {
namespace {

constexpr uint8_t kTextAttr = 0x8F;
constexpr uint8_t kPathAttr = 0x0F;
constexpr uint8_t kWarningAttr = 0x8E;
constexpr int kCannotCreatePause = 2000;

// Shows the default path and returns true when the user wants to type another.
bool AskDefaultPath(Installer& in) {
  in.TargetDir = DefaultTargetDir;
  in.ClearWindow();
  in.WriteCentred("The default path for installation of Dovrin Phone is:", 2, kTextAttr);
  in.WriteCentred(in.TargetDir, 3, kPathAttr);
  in.WriteCentred("Is this acceptable?(Y/N)... ", 4, kTextAttr);
  in.screen.HiddenCursor();
  return IsNo(in.Ask(Question::DefaultPath));
}

void EnterPath(Installer& in) {
  in.ClearWindow();
  in.WriteCentred("Enter the full pathname for installation of Dovrin Phone:", 2, kTextAttr);
  // An abandoned entry leaves TargetDir as it was, the default path.
  in.answers.EditTarget(in, in.TargetDir);
  in.TargetDir = NormaliseTargetDir(in.TargetDir);
}

// Asks whether to go on after a typed path whose parent does not exist; true
// means propose the default path again.
bool AskInvalidParent(Installer& in) {
  for (;;) {
    in.ClearWindow();
    in.WriteCentred(in.TargetDir, 2, kPathAttr);
    in.WriteCentred("is NOT a valid path! Continue Installation?(Y/N)... ", 3, kTextAttr);
    const uint8_t key = in.Ask(Question::InvalidParent);
    if (IsNo(key)) in.CloseScreenAndExit();
    if (IsYes(key)) return true;
  }
}

// Asks whether to install into a drive's root; true means proceed, false
// propose the default path again.
bool AskRoot(Installer& in) {
  for (;;) {
    in.ClearWindow();
    in.WriteCentred(in.TargetDir, 2, kPathAttr);
    in.WriteCentred("is the root directory. Proceed with installation?(Y/N)", 3, kPathAttr);
    const uint8_t key = in.Ask(Question::Root);
    if (key == screen::kEsc) in.CloseScreenAndExit();
    if (IsNo(key)) return false;
    if (IsYes(key)) return true;
  }
}

// Returns when the user wants to install into the existing directory.
void AskExisting(Installer& in) {
  for (;;) {
    in.ClearWindow();
    in.WriteCentred(in.TargetDir, 2, kPathAttr);
    in.WriteCentred("already exists! Continue installation?(Y/N)... ", 3, kTextAttr);
    const uint8_t key = in.Ask(Question::Existing);
    if (IsNo(key)) in.CloseScreenAndExit();
    if (IsYes(key)) return;
  }
}

void ShowCannotCreate(Installer& in) {
  in.ClearWindow();
  in.WriteCentred("Cannot create ", 2, kTextAttr);
  in.WriteCentred(in.TargetDir, 3, kPathAttr);
  in.WriteCentred("Invalid path...", 4, kTextAttr);
  in.Tell(Event::CannotCreate, in.TargetDir);
  in.screen.Delay(kCannotCreatePause);
}

// One round from the default-path question on; true when TargetDir exists and
// is accepted, false when the default path is to be proposed again.
bool ChooseTargetDir(Installer& in) {
  if (AskDefaultPath(in)) {
    EnterPath(in);
    if (!IsDirectory(in.dos, DeriveParentDir(in.TargetDir))) return !AskInvalidParent(in);
  }
  const bool exists = IsDirectory(in.dos, in.TargetDir);
  // Any existing directory of three characters counts as a drive's root.
  if (exists && in.TargetDir.size() == 3) return AskRoot(in);
  if (exists) {
    AskExisting(in);
    return true;
  }
  // A dry run makes nothing: the folder is only noted as one to make.
  if (in.plan && in.plan->dryRun) {
    in.plan->folderMade = true;
    return true;
  }
  if (in.dos.MakeDir(in.TargetDir) == dos::kOk) {
    if (in.plan) in.plan->folderMade = true;
    return true;
  }
  ShowCannotCreate(in);
  return false;
}

void CheckFreeSpace(Installer& in) {
  in.ClearWindow();
  if (HasFreeSpace(in.dos, in.TargetDir, NeededFreeBytes(in.dos))) return;
  in.WriteCentred("WARNING...not enough space to install Dovrin Phone.", 2, kWarningAttr);
  in.WriteCentred("You must have approximately 500K free disk space...", 3, kTextAttr);
  in.WriteCentred("Press any key to end installation.", 5, kTextAttr);
  in.Ask(Question::NoSpace);
  in.CloseScreenAndExit();
}

}  // namespace

void SettleTargetDir(Installer& installer) {
  while (!ChooseTargetDir(installer)) {
  }
  CheckFreeSpace(installer);
}

std::string NormaliseTargetDir(std::string_view entry) {
  std::string dir(entry);
  if (dir.size() == 1) dir += ":\\";
  if (dir.size() == 2) dir += "\\";
  return screen::UpCaseString(dir);
}

std::string DeriveParentDir(std::string_view target) {
  for (size_t i = target.size(); i-- > 0;) {
    if (target[i] != '\\') continue;
    const bool last = i + 1 == target.size();
    const bool afterColon = i > 0 && target[i - 1] == ':';
    if (last && !afterColon) continue;
    std::string parent(target.substr(0, i));
    if (parent.size() < 3) parent += '\\';
    return parent;
  }
  return {};
}

bool IsDirectory(dos::Dos& dos, std::string_view path) {
  std::string startDir;
  dos.CurrentDir(0, startDir);
  const uint8_t startDrive = dos.CurrentDrive();

  bool otherDrive = false;
  std::string otherDir;
  if (path.size() >= 2 && path[1] == ':' && path[0] != 'A' + startDrive) {
    if (path[0] < 'A' || path[0] > 'Z') return false;
    if (dos.SelectDrive(static_cast<uint8_t>(path[0] - 'A')) != dos::kOk) return false;
    otherDrive = true;
    dos.CurrentDir(0, otherDir);
  }
  const bool changed = !path.empty() && dos.ChangeDir(path) == dos::kOk;
  // Failures while changing back cannot be helped; the answer stands.
  if (otherDrive) dos.ChangeDir(otherDir);
  dos.ChangeDir(startDir);
  return changed;
}

uint8_t DriveOfPath(std::string_view path) {
  if (path.size() < 2 || path[1] != ':') return 0;
  return static_cast<uint8_t>(screen::UpCase(static_cast<uint8_t>(path[0])) - 64);
}

int32_t NeededFreeBytes(dos::Dos& dos) {
  const int64_t needed = std::max<int64_t>(RequiredFreeBytes, InstallFilesSize(dos));
  return static_cast<int32_t>(std::min<int64_t>(needed, std::numeric_limits<int32_t>::max()));
}

bool HasFreeSpace(dos::Dos& dos, std::string_view targetDir, int32_t needed) {
  return dos.FreeBytes(DriveOfPath(targetDir)) >= needed;
}

}  // namespace install
