// Fixtures of the Windows tests: read-only files and links made as the host
// makes them, and links removed again. Temporary folders and the files in them
// are the shared ones of test_helpers.h.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/windows/wide_text.h"

namespace windows_testing {

namespace fs = std::filesystem;

inline void MakeReadOnly(const fs::path& path) {
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
}

// Whether anything, a link that leads nowhere included, stands at path.
inline bool NameExists(const fs::path& path) {
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW(path.c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    FindClose(search);
    return true;
  }
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The host's own name of a Windows path when the tests run under Wine; empty
// on Windows.
inline std::string WineHostPath(const fs::path& path) {
  using ToUnix = char*(CDECL*)(const wchar_t*);
  const auto toUnix = reinterpret_cast<ToUnix>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (toUnix == nullptr) return {};
  char* unixPath = toUnix(path.c_str());
  if (unixPath == nullptr) return {};
  std::string result(unixPath);
  HeapFree(GetProcessHeap(), 0, unixPath);
  return result;
}

// Runs a program of the host under Wine (program and arguments are host
// names), and waits until done() holds: Wine does not wait for a host program
// to end, so what it leaves behind tells. False when it cannot be started or
// done() does not hold within a few seconds.
template <typename Done>
bool RunOnWineHost(const std::wstring& program, const std::vector<std::string>& arguments,
                   Done done) {
  std::wstring command = program;
  for (const std::string& argument : arguments)
    command += L" \"" + platform::windows::Utf8ToWide(argument) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process;
  const std::wstring image = L"Z:" + program;
  if (!CreateProcessW(image.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return false;
  }
  WaitForSingleObject(process.hProcess, 10000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  for (int i = 0; i < 500 && !done(); ++i) Sleep(10);
  return done();
}

// A symbolic link at link that leads to target, an existing file or folder.
// Windows makes it itself where it can; Wine's Windows side does not make host
// links, so under Wine the host's own ln makes one, which Wine then shows as
// the file or folder it leads to. False when neither can.
inline bool MakeLink(const fs::path& link, const fs::path& target, bool folder) {
  const DWORD flags =
      (folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE;
  if (CreateSymbolicLinkW(link.c_str(), target.c_str(), flags) && NameExists(link)) return true;
  const std::string hostLink = WineHostPath(link), hostTarget = WineHostPath(target);
  if (hostLink.empty() || hostTarget.empty()) return false;
  return RunOnWineHost(L"/bin/ln", {"-s", hostTarget, hostLink}, [&] { return NameExists(link); });
}

// Removes a folder that holds links made by MakeLink, before its TempDir goes:
// under Wine a host link looks like what it leads to, and removing it through
// Windows would empty that; the host's rm takes links as links. Elsewhere the
// TempDir removes the folder itself.
inline void RemoveWithHostLinks(const fs::path& folder) {
  const std::string hostPath = WineHostPath(folder);
  if (!hostPath.empty()) {
    RunOnWineHost(L"/bin/rm", {"-rf", hostPath}, [&] { return !NameExists(folder); });
  }
}

}  // namespace windows_testing
