// The target-directory stage of the installer: the default path "C:\PBOOK" or
// a typed one, the checks of its parent, the root and existing-directory
// questions, the making of the directory and the free-space test.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dos/dos.h"
#include "install/installer.h"

namespace install {

// The least room an installation asks for on the target drive, in bytes
// ("approximately 500K" on the screen).
inline constexpr int32_t RequiredFreeBytes = 500000;
// The longest entry the target directory field takes.
inline constexpr int TargetEntryMaxLength = 50;

// The room asked for: the larger of RequiredFreeBytes and the total size of
// the files to copy as they are now (InstallFilesSize), at most 2147483647.
int32_t NeededFreeBytes(dos::Dos& dos);

// Runs the questions in MessageWindow until TargetDir names a directory that
// exists and whose drive has NeededFreeBytes free; returns with MessageWindow
// cleared and the cursor hidden. Every refusal, and too little space, ends the
// program through CloseScreenAndExit.
void SettleTargetDir(Installer& installer);

// A typed entry as the installer keeps it: one character gets ":\" appended,
// then two characters get "\" appended, then the whole is upper-cased.
std::string NormaliseTargetDir(std::string_view entry);

// Whether entry, typed into the target field, names a full DOS path: at most
// TargetEntryMaxLength characters that NormaliseTargetDir makes a drive
// letter, a colon, a backslash and names that DOS takes ("d" and "D:" are the
// root of D:). What depends on the drives, a parent that exists or room on the
// disk, is not looked at. A file of answers takes only such a target, and a
// recording writes no other.
bool IsTargetEntry(std::string_view entry);

// The directory that must exist before target can be made: target up to its
// last backslash, a trailing backslash passed over unless it follows a colon,
// with a backslash appended when fewer than three characters remain
// ("C:\A\B" gives "C:\A", "C:\A\" and "C:\" give "C:\", "\A" gives "\").
// A target without such a backslash ("", "PBOOK", "C:PBOOK", "AB\") is not a
// full path: its parent is "", which is no directory.
std::string DeriveParentDir(std::string_view target);

// True exactly when the current directory can be changed to path. The current
// drive and the current directory of every drive are as they were afterwards.
bool IsDirectory(dos::Dos& dos, std::string_view path);

// 1 for "A:...", 2 for "B:...", and so on (either case); 0, the current drive,
// when the second character is not a colon.
uint8_t DriveOfPath(std::string_view path);

// Whether the drive of targetDir has at least needed free bytes, compared as
// signed 32-bit numbers; a drive that does not exist (-1) never has.
bool HasFreeSpace(dos::Dos& dos, std::string_view targetDir, int32_t needed);

}  // namespace install
