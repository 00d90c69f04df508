#include "platform/windows/windows_text_file.h"

#include <windows.h>

#include "platform/windows/wide_text.h"
#include "platform/windows/windows_error_reason.h"

namespace platform::windows {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The whole of the open file into read; the reason when it is not taken.
std::string ReadOpened(HANDLE handle, std::string& read) {
  if (std::string why = dos::NotARegularFile(HostFileTypeOf(handle)); !why.empty()) return why;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(handle, &size)) return dos::CannotRead(WindowsErrorReason(GetLastError()));
  if (std::string why = dos::TooLarge(static_cast<uintmax_t>(size.QuadPart)); !why.empty())
    return why;
  // One byte more than is taken tells a file that grew meanwhile.
  read.resize(dos::kHostTextFileMaxSize + 1);
  size_t total = 0;
  while (total < read.size()) {
    DWORD got = 0;
    if (!ReadFile(handle, read.data() + total, static_cast<DWORD>(read.size() - total), &got,
                  nullptr)) {
      return dos::CannotRead(WindowsErrorReason(GetLastError()));
    }
    if (got == 0) break;
    total += got;
  }
  read.resize(total);
  return dos::TooLarge(total);
}

}  // namespace

dos::HostFileType HostFileTypeOf(void* handle) {
  switch (GetFileType(handle)) {
    case FILE_TYPE_DISK: {
      BY_HANDLE_FILE_INFORMATION info;
      if (!GetFileInformationByHandle(handle, &info)) return dos::HostFileType::Other;
      return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? dos::HostFileType::Folder
                                                                     : dos::HostFileType::Regular;
    }
    case FILE_TYPE_CHAR:
      return dos::HostFileType::Device;
    case FILE_TYPE_PIPE:
      return dos::HostFileType::Pipe;
    default:
      return dos::HostFileType::Other;
  }
}

bool ReadWindowsTextFile(const std::string& path, std::string& text, std::string& error) {
  // Backup semantics open a folder too, so that it is told by its type.
  const HANDLE handle = CreateFileW(Utf8ToWide(path).c_str(), GENERIC_READ, kShareAll, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    error = dos::CannotRead(WindowsErrorReason(GetLastError()));
    return false;
  }
  std::string read;
  std::string why = ReadOpened(handle, read);
  CloseHandle(handle);
  if (!why.empty()) {
    error = std::move(why);
    return false;
  }
  text = std::move(read);
  return true;
}

}  // namespace platform::windows
