// The Windows side of every program's main (program/host_platform.h): the
// Windows file system and console.
#include <windows.h>

#include <filesystem>
#include <system_error>

#include "platform/windows/close_cleanup.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/windows_console.h"
#include "platform/windows/windows_dos.h"
#include "platform/windows/windows_drive_map.h"
#include "platform/windows/windows_host_draft.h"
#include "platform/windows/windows_text_file.h"
#include "program/host_platform.h"

namespace program {
namespace {

// Goes through the wide form because path.string() would give the Windows code page, which cannot
// hold every name.
std::string Utf8(const std::filesystem::path& path) {
  return platform::windows::WideToUtf8(path.wstring());
}

}  // namespace

const std::string_view kHostDriveHelp =
    "Drives, each way over the one before:\n"
    "  without settings, every drive of Windows under its own letter;\n"
    "  DOS_DRIVES_FROM=<DOSBox configuration> takes the drives from the mount\n"
    "  lines of its [autoexec] section, a drive mounted with -t cdrom read-only;\n"
    "  DOS_DRIVE_<LETTER>=<folder> maps one drive letter to a folder (for\n"
    "  example DOS_DRIVE_C=D:\\dos\\c; empty: no such drive).\n";

dos::DriveMap HostDrives() {
  return platform::windows::WindowsDriveMap();
}

void InstallInterruptCleanup() {
  platform::windows::InstallCloseCleanup();
}

// GetCurrentDirectoryW returns the length without the final null when the path fits, but the size
// needed with it when it does not. For a path of 300 characters the first call, with room for 260,
// returns 301; the second returns 300, which is below 301, and the text is cut to that.
std::string HostWorkingDirectory() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(path.size()), path.data());
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return platform::windows::WideToUtf8(path);
    }
    // Another thread may move to a longer directory between two calls, so the loop tries again
    // until the path fits.
    path.resize(length);
  }
}

std::unique_ptr<dos::Dos> MakeHostDos(const dos::DriveMap& drives) {
  return std::make_unique<platform::windows::WindowsDos>(drives);
}

std::unique_ptr<dos::Dos> MakeHostFileDos(std::string_view hostPath, std::string& dosPath) {
  namespace fs = std::filesystem;
  // The command line comes in the Windows code page, as a narrow path does.
  std::error_code error;
  // The path is only worked out as text; nothing here checks that the file exists.
  const fs::path path = fs::absolute(fs::path(std::string(hostPath)), error).lexically_normal();
  // A path ending in a separator has no filename and is refused; dosPath is then left as it was.
  if (error || hostPath.empty() || !path.has_filename()) return nullptr;
  dos::DriveMap map;
  // With D:\work as working directory, "tools\zov[1].exe" puts C: on D:\work\tools, and C:\ZOV.EXE
  // stands for zov[1].exe there.
  map.Mount('C', Utf8(path.parent_path()));
  // Giving the same folder as hostCwd makes the Dos start in the root of C:, wherever the process
  // itself is.
  auto dos = std::make_unique<platform::windows::WindowsDos>(map, Utf8(path.parent_path()));
  dos->NameHostFile(2, std::string(kHostFileDosName), Utf8(path.filename()));
  dosPath = std::string("C:\\") + std::string(kHostFileDosName);
  return dos;
}

bool ReadHostTextFile(const std::string& path, std::string& text, std::string& error) {
  return platform::windows::ReadWindowsTextFile(path, text, error);
}

std::unique_ptr<dos::HostDraft> MakeHostDraft(const std::string& target, std::string& error) {
  return platform::windows::MakeWindowsHostDraft(target, error);
}

std::unique_ptr<screen::Console> StartHostConsole(std::string& error) {
  auto console = std::make_unique<platform::windows::WindowsConsole>();
  // On failure Start has the error to fill in, and the console object is destroyed on return.
  if (!console->Start(error)) return nullptr;
  return console;
}

}  // namespace program
