#include "platform/windows/windows_host_draft.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "dos/host_text_file.h"
#include "platform/windows/full_path.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/windows_error_reason.h"
#include "platform/windows/windows_text_file.h"

namespace platform::windows {
namespace {

constexpr int kMaxDraftNames = 100;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

class WindowsHostDraft : public dos::HostDraft {
 public:
  WindowsHostDraft(HANDLE folder, HANDLE file, std::wstring target, std::string shownName)
      : folder_(folder),
        file_(file),
        target_(std::move(target)),
        shownName_(std::move(shownName)) {}
  ~WindowsHostDraft() override {
    if (!placed_) {
      FILE_DISPOSITION_INFO disposition{};
      disposition.DeleteFile = TRUE;
      SetFileInformationByHandle(file_, FileDispositionInfo, &disposition, sizeof disposition);
    }
    CloseHandle(file_);
    CloseHandle(folder_);
  }
  WindowsHostDraft(const WindowsHostDraft&) = delete;
  WindowsHostDraft& operator=(const WindowsHostDraft&) = delete;

  const std::string& Name() const override { return shownName_; }

  bool Write(std::string_view text, std::string& error) override {
    if (placed_) return false;
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(file_, start, nullptr, FILE_BEGIN)) {
      error = dos::CannotWrite(WindowsErrorReason(GetLastError()));
      return false;
    }
    size_t total = 0;
    while (total < text.size()) {
      DWORD written = 0;
      if (!WriteFile(file_, text.data() + total, static_cast<DWORD>(text.size() - total), &written,
                     nullptr) ||
          written == 0) {
        const DWORD failure = GetLastError();
        error = dos::CannotWrite(WindowsErrorReason(
            written == 0 && failure == ERROR_SUCCESS ? ERROR_DISK_FULL : failure));
        return false;
      }
      total += written;
    }
    if (!SetEndOfFile(file_)) {
      error = dos::CannotWrite(WindowsErrorReason(GetLastError()));
      return false;
    }
    return true;
  }

  bool Place(std::string& error) override {
    if (placed_) return false;
    if (!FlushFileBuffers(file_)) {
      error = dos::CannotWrite(WindowsErrorReason(GetLastError()));
      return false;
    }
    // Renamed through its handle: whatever names lead where meanwhile, it is
    // this file that takes target's name.
    const size_t bytes = target_.size() * sizeof(wchar_t);
    std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + bytes);
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->ReplaceIfExists = TRUE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(bytes);
    std::memcpy(rename->FileName, target_.data(), bytes);
    if (!SetFileInformationByHandle(file_, FileRenameInfo, rename,
                                    static_cast<DWORD>(buffer.size()))) {
      error = dos::CannotWrite(WindowsErrorReason(GetLastError()));
      return false;
    }
    placed_ = true;
    return true;
  }

 private:
  HANDLE folder_;
  HANDLE file_;
  std::wstring target_;
  std::string shownName_;
  bool placed_ = false;
};

}  // namespace

std::unique_ptr<dos::HostDraft> MakeWindowsHostDraft(const std::string& target,
                                                     std::string& error) {
  const size_t slash = target.find_last_of("/\\");
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  const std::string folderName = slash == std::string::npos ? "."
                                 : slash == 0               ? target.substr(0, 1)
                                                            : target.substr(0, slash);
  if (name.empty() || name == "." || name == ".." || name.back() == ':') {
    error = dos::CannotWrite("it names a folder, not a file");
    return nullptr;
  }
  // Held without sharing deletion, the folder can be neither renamed nor
  // removed while the draft is in it.
  const HANDLE folder =
      CreateFileW(Utf8ToWide(folderName).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (folder == INVALID_HANDLE_VALUE) {
    const DWORD failure = GetLastError();
    error = failure == ERROR_FILE_NOT_FOUND || failure == ERROR_PATH_NOT_FOUND
                ? dos::CannotWrite("the folder " + folderName + " does not exist")
                : dos::CannotWrite(WindowsErrorReason(failure));
    return nullptr;
  }
  if (HostFileTypeOf(folder) != dos::HostFileType::Folder) {
    error = dos::CannotWrite(folderName + " is not a folder");
    CloseHandle(folder);
    return nullptr;
  }
  const std::wstring wideTarget = Utf8ToWide(target);
  // What the rename may not replace is refused now, with its reason.
  if (const HANDLE existing = CreateFileW(wideTarget.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                          FILE_FLAG_BACKUP_SEMANTICS, nullptr);
      existing != INVALID_HANDLE_VALUE) {
    error = dos::NotARegularFile(HostFileTypeOf(existing));
    CloseHandle(existing);
  } else if (const DWORD failure = GetLastError();
             failure != ERROR_FILE_NOT_FOUND && failure != ERROR_PATH_NOT_FOUND) {
    error = dos::CannotWrite(WindowsErrorReason(failure));
  }
  if (!error.empty()) {
    CloseHandle(folder);
    return nullptr;
  }
  DWORD failure = ERROR_FILE_EXISTS;
  for (int n = 1; n <= kMaxDraftNames; ++n) {
    const std::string draftName = target + ".new" + (n == 1 ? "" : std::to_string(n));
    // CREATE_NEW fails on any name that exists, a link included, and the
    // reparse-point flag follows none.
    const HANDLE file = CreateFileW(
        Utf8ToWide(draftName).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_READ,
        nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file != INVALID_HANDLE_VALUE)
      return std::make_unique<WindowsHostDraft>(
          folder, file, FullPath(wideTarget).value_or(wideTarget), draftName);
    failure = GetLastError();
    if (failure != ERROR_FILE_EXISTS && failure != ERROR_ALREADY_EXISTS) break;
  }
  error = dos::CannotWrite(WindowsErrorReason(failure));
  CloseHandle(folder);
  return nullptr;
}

}  // namespace platform::windows
