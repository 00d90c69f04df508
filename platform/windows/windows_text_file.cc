/*
 * Reads a host text file by lending dos::ReadTextFile the Windows calls for it. One handle carries
 * the work: Open obtains it, Look and Read use it, and the destructor closes it. HostFileTypeOf
 * stands apart from that class and also serves the drafts of host files, which pass handles of
 * their own.
 */
#include "platform/windows/windows_text_file.h"

#include <windows.h>

#include <algorithm>

#include "platform/windows/wide_text.h"
#include "platform/windows/windows_error_reason.h"

namespace platform::windows {
namespace {

// Without write sharing, the open would fail while another program has the file open for writing.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

class WindowsTextFileCalls : public dos::TextFileCalls {
 public:
  ~WindowsTextFileCalls() override {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }

  bool Open(const std::string& path) override {
    // Backup semantics open a folder too, so that it is told by its type.
    handle_ = CreateFileW(Utf8ToWide(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                          FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    return handle_ != INVALID_HANDLE_VALUE;
  }

  bool Look(dos::HostFileType& type, std::uintmax_t& size) override {
    type = HostFileTypeOf(handle_);
    LARGE_INTEGER length{};
    // Only a regular file is asked for its size; for the other types length stays zero and size
    // becomes 0.
    if (type == dos::HostFileType::Regular && !GetFileSizeEx(handle_, &length)) return false;
    size = static_cast<std::uintmax_t>(length.QuadPart);
    return true;
  }

  bool Read(char* buffer, size_t size, size_t& got) override {
    DWORD read = 0;
    // ReadFile counts in 32 bits: a size of 4 GiB would be cast to 0 and look like the end of the
    // file, so one call asks for at most 1 GiB.
    const bool done = ReadFile(
        handle_, buffer, static_cast<DWORD>(std::min<size_t>(size, 1u << 30)), &read, nullptr);
    got = read;
    return done;
  }

  // Reads the thread's last error, so it has to be called before another Windows call changes it.
  std::string Reason() const override { return WindowsErrorReason(GetLastError()); }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

}  // namespace

dos::HostFileType HostFileTypeOf(void* handle) {
  switch (GetFileType(handle)) {
    case FILE_TYPE_DISK: {
      // Folders count as FILE_TYPE_DISK too, so only the attributes tell them from files.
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
  WindowsTextFileCalls calls;
  return dos::ReadTextFile(calls, path, text, error);
}

}  // namespace platform::windows
