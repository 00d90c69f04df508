#include "platform/windows/windows_host_draft.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/windows/full_path.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/windows_error_reason.h"
#include "platform/windows/windows_text_file.h"

namespace platform::windows {
namespace {

using Outcome = dos::DraftCalls::Outcome;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

class WindowsDraftCalls : public dos::DraftCalls {
 public:
  ~WindowsDraftCalls() override {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
    if (folder_ != INVALID_HANDLE_VALUE) CloseHandle(folder_);
  }

  // "C:" is the current folder of drive C.
  bool NamesAFolder(std::string_view name) const override { return name.back() == ':'; }

  Outcome OpenFolder(const std::string& folder) override {
    // Held without sharing deletion, the folder can be neither renamed nor
    // removed while the draft is in it.
    folder_ = CreateFileW(Utf8ToWide(folder).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE,
                          nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder_ == INVALID_HANDLE_VALUE) return IsMissing() ? Outcome::Missing : Outcome::Failed;
    return HostFileTypeOf(folder_) == dos::HostFileType::Folder ? Outcome::Done
                                                                : Outcome::NotAFolder;
  }

  Outcome LookAtTarget(const std::string& path, const std::string&,
                       dos::HostFileType& type) override {
    const std::wstring target = Utf8ToWide(path);
    target_ = FullPath(target).value_or(target);
    const HANDLE existing = CreateFileW(target.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (existing == INVALID_HANDLE_VALUE) return IsMissing() ? Outcome::Missing : Outcome::Failed;
    type = HostFileTypeOf(existing);
    CloseHandle(existing);
    return Outcome::Done;
  }

  Outcome Create(const std::string& path, const std::string&) override {
    // CREATE_NEW fails on any name that exists, a link included, and the
    // reparse-point flag follows none. Held without sharing writes or
    // deletion, the draft can be neither written, renamed nor deleted by
    // another program, so its name leads to it while it is held.
    file_ = CreateFileW(Utf8ToWide(path).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                        FILE_SHARE_READ, nullptr, CREATE_NEW,
                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file_ != INVALID_HANDLE_VALUE) return Outcome::Done;
    const DWORD failure = GetLastError();
    return failure == ERROR_FILE_EXISTS || failure == ERROR_ALREADY_EXISTS ? Outcome::Taken
                                                                           : Outcome::Failed;
  }

  size_t WriteAt(uint64_t offset, std::string_view bytes) override {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    const DWORD size = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    // Nothing written and no error: the disk is full.
    if (WriteFile(file_, bytes.data(), size, &written, &at) && written == 0)
      SetLastError(ERROR_DISK_FULL);
    return written;
  }

  bool Cut(uint64_t size) override {
    LARGE_INTEGER end{};
    end.QuadPart = static_cast<LONGLONG>(size);
    return SetFilePointerEx(file_, end, nullptr, FILE_BEGIN) && SetEndOfFile(file_);
  }

  bool Flush() override { return FlushFileBuffers(file_); }
  bool IsStillNamed() override { return true; }

  bool Rename() override {
    // Renamed through its handle: whatever names lead where meanwhile, it is
    // this file that takes target's name.
    const size_t bytes = target_.size() * sizeof(wchar_t);
    std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + bytes);
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->ReplaceIfExists = TRUE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(bytes);
    std::memcpy(rename->FileName, target_.data(), bytes);
    return SetFileInformationByHandle(file_, FileRenameInfo, rename,
                                      static_cast<DWORD>(buffer.size()));
  }

  void Delete() override {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    SetFileInformationByHandle(file_, FileDispositionInfo, &disposition, sizeof disposition);
  }

  std::string Reason() const override { return WindowsErrorReason(GetLastError()); }

 private:
  static bool IsMissing() {
    const DWORD failure = GetLastError();
    return failure == ERROR_FILE_NOT_FOUND || failure == ERROR_PATH_NOT_FOUND;
  }

  HANDLE folder_ = INVALID_HANDLE_VALUE;
  HANDLE file_ = INVALID_HANDLE_VALUE;
  std::wstring target_;
};

}  // namespace

std::unique_ptr<dos::HostDraft> MakeWindowsHostDraft(const std::string& target,
                                                     std::string& error) {
  return dos::MakeDraft(target, "/\\", std::make_unique<WindowsDraftCalls>(), error);
}

}  // namespace platform::windows
