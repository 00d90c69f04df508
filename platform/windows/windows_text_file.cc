#include "platform/windows/windows_text_file.h"

#include <windows.h>

#include <algorithm>

#include "platform/windows/wide_text.h"
#include "platform/windows/windows_error_reason.h"

namespace platform::windows {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// What one open reached, closed when it goes.
class WindowsOpenedFile : public dos::OpenedTextFile {
 public:
  explicit WindowsOpenedFile(HANDLE handle) : handle_(handle) {}
  ~WindowsOpenedFile() override { CloseHandle(handle_); }

  bool Look(dos::HostFileType& type, std::uintmax_t& size, std::string& reason) override {
    type = HostFileTypeOf(handle_);
    if (type != dos::HostFileType::Regular) return true;
    LARGE_INTEGER length;
    if (!GetFileSizeEx(handle_, &length)) return Failed(reason);
    size = static_cast<std::uintmax_t>(length.QuadPart);
    return true;
  }

  bool Read(char* buffer, size_t size, size_t& got, std::string& reason) override {
    DWORD read = 0;
    if (!ReadFile(handle_, buffer, static_cast<DWORD>(std::min<size_t>(size, 1u << 30)), &read,
                  nullptr))
      return Failed(reason);
    got = read;
    return true;
  }

 private:
  static bool Failed(std::string& reason) {
    reason = WindowsErrorReason(GetLastError());
    return false;
  }

  HANDLE handle_;
};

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
  WindowsOpenedFile file(handle);
  return dos::ReadOpenedText(file, text, error);
}

}  // namespace platform::windows
