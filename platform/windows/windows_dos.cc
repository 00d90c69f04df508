#include "platform/windows/windows_dos.h"

#include <windows.h>

#include <algorithm>
#include <climits>

#include "dos/dos_path.h"
#include "platform/windows/close_cleanup.h"
#include "platform/windows/full_path.h"
#include "platform/windows/wide_text.h"

namespace platform::windows {

using namespace dos;

namespace {

constexpr size_t kNameMax = 255;  // UTF-16 units of one name
// Sharing is left open to other programs and to this one, so a file held here can still be looked
// at, renamed or deleted by name. Keeping others out is the job of Lock.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// substr stops at the end of text, so a text shorter than the prefix compares unequal instead of
// reading past its end.
bool StartsWith(std::wstring_view text, std::wstring_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The "\\?\" form of a full path: Windows takes it as it is, with no device
// names, no dropped dots and no length limit of 260.
std::wstring LongForm(const std::wstring& full) {
  // This test has to come first: the long form also starts with two backslashes and would
  // otherwise be taken for a network path by the next line.
  if (StartsWith(full, L"\\\\?\\")) return full;
  // A network path loses its two leading backslashes: \\server\share becomes \\?\UNC\server\share.
  if (StartsWith(full, L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

// A "\\?\" path as the user writes it, as LongForm's way back.
std::wstring ShortForm(const std::wstring& path) {
  if (StartsWith(path, L"\\\\?\\UNC\\")) return L"\\\\" + path.substr(8);
  if (StartsWith(path, L"\\\\?\\")) return path.substr(4);
  return path;
}

// Adds a backslash only where the folder has none, because a long-form path is not tidied by
// Windows and a doubled separator would stay in it. An empty name gives the folder with a
// backslash at its end, which FreeBytes relies on.
std::wstring Join(const std::wstring& folder, const std::wstring& name) {
  return !folder.empty() && folder.back() == L'\\' ? folder + name : folder + L'\\' + name;
}

// Where an open file or folder really is, links and junctions followed.
std::optional<std::wstring> FinalPath(HANDLE handle) {
  // MAX_PATH is only a first guess. A longer path makes the first attempt report the size it
  // needs, and the second attempt uses it; if the path has grown yet again by then, the result is
  // empty.
  std::wstring path(MAX_PATH, L'\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    const DWORD length = GetFinalPathNameByHandleW(
        handle, path.data(), static_cast<DWORD>(path.size()), VOLUME_NAME_DOS);
    if (length == 0) return std::nullopt;
    // On success the length leaves out the terminating zero, so it is strictly below the buffer
    // size. An equal or larger value is a request for more room.
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(length);  // the length asked for, its terminating zero included
  }
  return std::nullopt;
}

// Opened for nothing but asking about it, so no sharing is refused.
HANDLE OpenToLookAt(const std::wstring& path) {
  // Backup semantics are what lets CreateFileW open a folder as well as a file. Links are
  // followed, so the handle stands for what the path leads to.
  return CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                     nullptr);
}

std::optional<std::wstring> FinalPathOf(const std::wstring& path) {
  const HANDLE handle = OpenToLookAt(path);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  std::optional<std::wstring> result = FinalPath(handle);
  CloseHandle(handle);
  return result;
}

bool EqualIgnoringCase(std::wstring_view a, std::wstring_view b) {
  // The comparison is ordinal, so the user's language settings cannot change which names count as
  // equal.
  return a.size() == b.size() &&
         CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// Whether path is folder or lies below it; both final paths, compared without
// regard to case as Windows names are.
bool LiesIn(const std::wstring& path, const std::wstring& folder) {
  // An empty folder contains nothing; without this test it would be a prefix of any path.
  if (folder.empty() || path.size() < folder.size()) return false;
  if (!EqualIgnoringCase(std::wstring_view(path).substr(0, folder.size()), folder)) return false;
  // The matching prefix must end at a separator: \\?\C:\GAMES holds \\?\C:\GAMES\A but not
  // \\?\C:\GAMES2\A. A folder that is a volume's root, such as \\?\C:\, already ends in the
  // backslash.
  return path.size() == folder.size() || folder.back() == L'\\' || path[folder.size()] == L'\\';
}

// Names that Windows takes for its devices, whatever extension follows them.
bool IsWindowsDeviceName(const std::wstring& name) {
  // Only the part before the first dot counts, less the blanks at its end: both "nul.txt" and "con
  // .txt" are device names. With no dot, find returns npos and the whole name is taken.
  std::wstring base = name.substr(0, name.find(L'.'));
  while (!base.empty() && base.back() == L' ') base.pop_back();
  for (wchar_t& c : base) {
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
  }
  // DOS's own come again, as ParseDosPath refuses them already.
  for (const wchar_t* device : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$", L"CLOCK$"}) {
    if (base == device) return true;
  }
  if (base.size() != 4 || (base.substr(0, 3) != L"COM" && base.substr(0, 3) != L"LPT"))
    return false;
  const wchar_t digit = base[3];
  // Windows also takes the superscript digits one to three as port numbers.
  return (digit >= L'0' && digit <= L'9') || digit == L'\u00B9' || digit == L'\u00B2' ||
         digit == L'\u00B3';
}

// The Windows name of one DOS name, as ParseDosPath took it: with no blank or
// dot at its end that Windows would drop.
ErrorCode WindowsName(const std::string& dosName, std::wstring& name) {
  name = Cp437ToWide(dosName);
  if (name.empty() || name.size() > kNameMax) return kPathNotFound;
  // The long form would let Windows make an ordinary file of such a name, which programs using
  // plain paths could then hardly open or delete, so it is refused beforehand.
  if (IsWindowsDeviceName(name)) return kAccessDenied;
  return kOk;
}

// A file on a disk (no folder, pipe or device) that lies in folder.
bool IsFileIn(HANDLE handle, const std::wstring& folder) {
  // Type, attributes and place are all asked of the open handle and not of a name, so the answer
  // holds for the very file that will be used, even if its name now leads elsewhere.
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return false;
  }
  const std::optional<std::wstring> finalPath = FinalPath(handle);
  return finalPath && LiesIn(*finalPath, folder);
}

// Must come straight after the call that failed: another Windows call in between, even
// CloseHandle, may replace the error.
ErrorCode LastError(HostOp op) {
  return WindowsErrorToDos(GetLastError(), op);
}

LocalTime LocalTimeOf(const SYSTEMTIME& local) {
  return LocalTime{local.wYear,   local.wMonth,  local.wDay,      local.wHour,
                   local.wMinute, local.wSecond, local.wDayOfWeek};
}

ErrorCode ApplyStamp(HANDLE handle, uint32_t stamp) {
  // Sets only the time of the last write; the null pointers leave the creation and access times
  // alone. The stamp is local time and the file system wants UTC. A date Windows cannot convert,
  // such as one with month 0, ends in kInvalidFunction before the file is touched.
  const DosDateTime t = UnpackStamp(stamp);
  SYSTEMTIME local{};
  local.wYear = t.year;
  local.wMonth = t.month;
  local.wDay = t.day;
  local.wHour = t.hour;
  local.wMinute = t.minute;
  local.wSecond = t.second;
  SYSTEMTIME utc;
  FILETIME time;
  // The zone's rule for that date decides whether summer time applied then.
  if (!TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc) || !SystemTimeToFileTime(&utc, &time))
    return kInvalidFunction;
  return SetFileTime(handle, nullptr, nullptr, &time) ? kOk : LastError(HostOp::Stamp);
}

// The volume serial number is 0 where Wine gives none (FileIdentity).
ErrorCode IdentityOf(HANDLE handle, FileIdentity& identity) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(handle, &info)) return LastError(HostOp::Attributes);
  identity =
      FileIdentity{info.dwVolumeSerialNumber,
                   (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow, info.nNumberOfLinks};
  return kOk;
}

bool IsFolder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

class WindowsDos::OpenFile : public HostFile {
 public:
  OpenFile(HANDLE open, bool canWrite) : handle(open), writable(canWrite) {}
  ~OpenFile() override {
    if (handle != nullptr) CloseHandle(handle);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  ErrorCode Read(void* buffer, uint32_t count, uint32_t& got) override {
    auto* bytes = static_cast<char*>(buffer);
    uint32_t total = 0;
    while (total < count) {
      DWORD n = 0;
      if (!ReadFile(handle, bytes + total, count - total, &n, nullptr))
        return LastError(HostOp::Read);
      if (n == 0) break;
      total += n;
    }
    got = total;
    return kOk;
  }

  ErrorCode Write(const void* buffer, uint32_t count, uint32_t& written) override {
    const auto* bytes = static_cast<const char*>(buffer);
    uint32_t total = 0;
    uint32_t piece = count;
    ErrorCode error = kOk;
    while (total < count) {
      const DWORD asked = std::min(piece, count - total);
      DWORD n = 0;
      if (WriteFile(handle, bytes + total, asked, &n, nullptr)) {
        if (n == 0) break;
        total += n;
        continue;
      }
      total += n;
      error = LastError(HostOp::Write);
      // Windows refuses a whole write that does not fit; smaller pieces fill
      // what room is left, as DOS's write stores what fits.
      if (error != kOk || asked == 1) break;
      piece = asked / 2;
    }
    written = total;
    return error;
  }

  ErrorCode Seek(int64_t offset, SeekFrom from, int64_t& position) override {
    const DWORD method = from == SeekFrom::Start     ? FILE_BEGIN
                         : from == SeekFrom::Current ? FILE_CURRENT
                                                     : FILE_END;
    LARGE_INTEGER distance, result;
    distance.QuadPart = offset;
    if (!SetFilePointerEx(handle, distance, &result, method)) return LastError(HostOp::Seek);
    position = result.QuadPart;
    return kOk;
  }

  ErrorCode Commit() override {
    // Windows refuses to flush a handle that cannot write; it has nothing to flush.
    if (!writable) return kOk;
    return FlushFileBuffers(handle) ? kOk : LastError(HostOp::Commit);
  }

  ErrorCode Lock() override {
    // The whole file, however far it grows; the lock ends when the handle is closed.
    OVERLAPPED from{};
    if (LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                   MAXDWORD, &from)) {
      locked_ = true;
      return kOk;
    }
    const DWORD error = GetLastError();
    return error == ERROR_LOCK_VIOLATION ? kLockViolation : WindowsErrorToDos(error, HostOp::Lock);
  }

  ErrorCode Unlock() override {
    // Windows refuses to end a lock that is not there; DOS has nothing to end.
    if (!locked_) return kOk;
    OVERLAPPED from{};
    if (!UnlockFileEx(handle, 0, MAXDWORD, MAXDWORD, &from))
      return WindowsErrorToDos(GetLastError(), HostOp::Lock);
    locked_ = false;
    return kOk;
  }

  ErrorCode GetStamp(uint32_t& stamp) override {
    FILETIME time;
    SYSTEMTIME utc, local;
    if (!GetFileTime(handle, nullptr, nullptr, &time)) return LastError(HostOp::Stamp);
    if (!FileTimeToSystemTime(&time, &utc) ||
        !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
      return LastError(HostOp::Stamp);
    stamp = PackStamp(StampTimeOf(LocalTimeOf(local)));
    return kOk;
  }

  ErrorCode SetStamp(uint32_t stamp) override { return ApplyStamp(handle, stamp); }

  ErrorCode Identify(FileIdentity& identity) override { return IdentityOf(handle, identity); }

  ErrorCode GetExecutable(bool& executable) override {
    const std::optional<std::wstring> path = FinalPath(handle);
    if (!path) return LastError(HostOp::Attributes);
    const size_t dot = path->rfind(L'.');
    const std::wstring extension =
        dot == std::wstring::npos || path->find(L'\\', dot) != std::wstring::npos
            ? L""
            : path->substr(dot);
    executable = false;
    for (const wchar_t* runnable : {L".EXE", L".COM", L".BAT", L".CMD"}) {
      if (EqualIgnoringCase(extension, runnable)) executable = true;
    }
    return kOk;
  }

  ErrorCode SetExecutable(bool) override {
    // Windows runs a file by its name; there is nothing to set (a drive that
    // takes no writes refuses even that before it comes here).
    return kOk;
  }

  ErrorCode Close() override {
    const HANDLE closing = handle;
    handle = nullptr;
    return CloseHandle(closing) ? kOk : LastError(HostOp::Close);
  }

  HANDLE handle = nullptr;
  bool writable = false;

 private:
  bool locked_ = false;  // by Lock, until Unlock or Close
};

// C: until the start finds better.
WindowsDos::WindowsDos(DriveMap drives, std::string hostCwd) : DosCore(std::move(drives), 2) {
  // A drive without a disk answers with an error code, never with a dialog.
  SetErrorMode(GetErrorMode() | SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  // Before any console handler, so that those are asked first (close_cleanup.h).
  InstallCloseCleanup();

  std::wstring cwd;
  if (hostCwd.empty()) {
    const DWORD size = GetCurrentDirectoryW(0, nullptr);
    cwd.resize(size);
    cwd.resize(GetCurrentDirectoryW(size, cwd.data()));
  } else {
    cwd = Utf8ToWide(hostCwd);
  }
  const std::optional<std::wstring> cwdFinal = cwd.empty() ? std::nullopt : FinalPathOf(cwd);

  Start(
      [&](uint8_t drive) -> std::optional<StartPlace> {
        const std::optional<Root> root = cwdFinal ? RootOf(drive) : std::nullopt;
        if (!root || !LiesIn(*cwdFinal, root->finalPath)) return std::nullopt;
        StartPlace place{root->finalPath.size(), {}};
        const std::wstring rest = cwdFinal->substr(root->finalPath.size());
        size_t start = 0;
        while (start < rest.size()) {
          size_t end = rest.find(L'\\', start);
          if (end == std::wstring::npos) end = rest.size();
          if (end > start) place.names.push_back(WideToCp437(rest.substr(start, end - start)));
          start = end + 1;
        }
        return place;
      },
      2);
}

std::optional<WindowsDos::Root> WindowsDos::RootOf(uint8_t drive) {
  const auto mountPoint = Drives().MountPoint(static_cast<char>('A' + drive));
  if (!mountPoint) return std::nullopt;
  const std::optional<std::wstring> full = FullPath(Utf8ToWide(*mountPoint));
  if (!full) return std::nullopt;
  Root root;
  root.path = LongForm(*full);
  if (!IsFolder(root.path)) return std::nullopt;
  std::optional<std::wstring> finalPath = FinalPathOf(root.path);
  if (!finalPath) return std::nullopt;
  root.finalPath = std::move(*finalPath);
  return root;
}

ErrorCode WindowsDos::Resolve(std::string_view dosPath, HostOp op, Resolved& resolved) {
  DosPath parsed;
  if (const ErrorCode error = Parse(dosPath, parsed); error != kOk) return error;
  const std::optional<Root> root = RootOf(parsed.drive);
  if (!root) return kPathNotFound;

  Resolved result;
  result.drive = parsed.drive;
  result.hostPath = root->path;
  result.hostFolder = root->path;
  result.rootFinalPath = root->finalPath;
  result.attributes = FILE_ATTRIBUTE_DIRECTORY;
  result.exists = true;
  for (size_t i = 0; i < parsed.names.size(); ++i) {
    std::wstring name;
    if (const std::optional<std::string> named = NamedHostName(parsed, i)) {
      name = Utf8ToWide(*named);
    } else if (const ErrorCode nameError = WindowsName(parsed.names[i], name); nameError != kOk) {
      return nameError;
    }
    const bool last = i + 1 == parsed.names.size();
    result.hostFolder = result.hostPath;
    result.hostPath = Join(result.hostPath, name);
    const DWORD attributes = GetFileAttributesW(result.hostPath.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      const DWORD lookError = GetLastError();
      if (lookError != ERROR_FILE_NOT_FOUND && lookError != ERROR_PATH_NOT_FOUND)
        return WindowsErrorToDos(lookError, op);
      if (!last) return kPathNotFound;
      result.exists = false;
      result.attributes = 0;
      break;
    }
    if (!last && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return kPathNotFound;
    result.attributes = attributes;
  }
  // Names hold no separators and ".." was applied above, but a link or a
  // junction on the way can still lead anywhere: where it leads must lie in the
  // drive's folder.
  const std::optional<std::wstring> folder = FinalPathOf(result.hostFolder);
  if (!folder || !LiesIn(*folder, root->finalPath)) return kAccessDenied;
  if (result.exists && !parsed.names.empty()) {
    const std::optional<std::wstring> reached = FinalPathOf(result.hostPath);
    if (!reached || !LiesIn(*reached, root->finalPath)) return kAccessDenied;
  }
  result.names = std::move(parsed.names);
  resolved = std::move(result);
  return kOk;
}

ErrorCode WindowsDos::HostPath(std::string_view dosPath, std::string& hostPath) {
  Resolved resolved;
  const ErrorCode error = Resolve(dosPath, HostOp::Open, resolved);
  if (error == kOk) hostPath = WideToUtf8(ShortForm(resolved.hostPath));
  return error;
}

// Files -----------------------------------------------------------------------

// A path found in its drive's folder, by its Windows path.
class WindowsDos::Name : public HostName {
 public:
  explicit Name(Resolved found) : resolved(std::move(found)) {}

  const std::vector<std::string>& DosNames() const override { return resolved.names; }
  ErrorCode Open(Access access, const NameFlow& flow, std::unique_ptr<HostFile>& file) override;
  // A link that leads out was refused like any other use of it: Windows
  // would delete the link itself, but Wine deletes the host file it leads to.
  ErrorCode Delete() override {
    return DeleteFileW(resolved.hostPath.c_str()) ? kOk : LastError(HostOp::Delete);
  }
  ErrorCode MakeFolder() override {
    return CreateDirectoryW(resolved.hostPath.c_str(), nullptr) ? kOk : LastError(HostOp::MakeDir);
  }
  // RemoveDirectory would remove a link or junction to a folder itself, and
  // Wine what a host link leads to: the flow refused both (NameLook::link).
  ErrorCode RemoveFolder() override {
    return RemoveDirectoryW(resolved.hostPath.c_str()) ? kOk : LastError(HostOp::Delete);
  }
  ErrorCode RenameTo(HostName& target) override {
    return MoveFileExW(resolved.hostPath.c_str(),
                       static_cast<Name&>(target).resolved.hostPath.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? kOk
               : LastError(HostOp::Rename);
  }
  ErrorCode List(std::vector<DirEntry>& entries) override;
  ErrorCode Identify(FileIdentity& identity) override {
    const HANDLE handle = OpenToLookAt(resolved.hostPath);
    if (handle == INVALID_HANDLE_VALUE) return LastError(HostOp::Open);
    const ErrorCode error = IdentityOf(handle, identity);
    CloseHandle(handle);
    return error;
  }

  Resolved resolved;
};

ErrorCode WindowsDos::FindName(std::string_view path, NameFlow& flow,
                               std::unique_ptr<HostName>& found) {
  Resolved resolved;
  if (const ErrorCode error = Resolve(path, flow.Op(), resolved); error != kOk) return error;
  if (const ErrorCode error = flow.OnFound(resolved.drive, resolved.exists); error != kOk)
    return error;
  // Folders follow their access rights only: Windows gives a folder's
  // read-only attribute no meaning for its files.
  const DWORD attributes = resolved.attributes;
  NameLook look;
  look.exists = resolved.exists;
  look.root = resolved.names.empty();
  look.folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  look.plainFile = resolved.exists && !look.folder;
  look.link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  look.readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  if (const ErrorCode error = flow.OnLook(look); error != kOk) return error;
  found = std::make_unique<Name>(std::move(resolved));
  return kOk;
}

ErrorCode WindowsDos::Name::Open(Access access, const NameFlow& flow,
                                 std::unique_ptr<HostFile>& file) {
  const bool make = !resolved.exists && flow.MakesFile();
  const bool cut = resolved.exists && flow.MakesFile();
  // An existing file is opened as it is and only cut once it is known to lie
  // in the drive; a new name must not be there at all, not even as a link
  // that leads nowhere. A new file may have to go again (below), so its
  // handle may delete it.
  const DWORD desired = (access == Access::ReadOnly    ? GENERIC_READ
                         : access == Access::WriteOnly ? GENERIC_WRITE
                                                       : GENERIC_READ | GENERIC_WRITE) |
                        (make ? DELETE : 0);
  const HANDLE opened =
      CreateFileW(resolved.hostPath.c_str(), desired, kShareAll, nullptr,
                  make ? CREATE_NEW : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (opened == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) return flow.OnTaken();
    return WindowsErrorToDos(error, flow.Op());
  }
  // Checked again on what was opened, in case the name was moved meanwhile.
  if (!IsFileIn(opened, resolved.rootFinalPath)) {
    if (make) {
      FILE_DISPOSITION_INFO remove{TRUE};
      SetFileInformationByHandle(opened, FileDispositionInfo, &remove, sizeof remove);
    }
    CloseHandle(opened);
    return kAccessDenied;
  }
  LARGE_INTEGER start{};
  if (cut && (!SetFilePointerEx(opened, start, nullptr, FILE_BEGIN) || !SetEndOfFile(opened))) {
    const ErrorCode error = LastError(flow.Op());
    CloseHandle(opened);
    return error;
  }
  file = std::make_unique<OpenFile>(opened, access != Access::ReadOnly);
  return kOk;
}

ErrorCode WindowsDos::Name::List(std::vector<DirEntry>& entries) {
  WIN32_FIND_DATAW data;
  const std::wstring pattern = Join(resolved.hostPath, L"*");
  HANDLE search =
      FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return LastError(HostOp::Open);
  std::vector<DirEntry> found;
  do {
    const std::wstring name = data.cFileName;
    if (name == L"." || name == L"..") continue;
    DirEntry listed{WideToUtf8(name), DirEntry::Kind::File};
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
      listed.kind = DirEntry::Kind::Folder;
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
      listed.kind = DirEntry::Kind::Link;
    found.push_back(std::move(listed));
  } while (FindNextFileW(search, &data));
  FindClose(search);
  entries = std::move(found);
  return kOk;
}

void WindowsDos::ClearInterruptMark() {
  MarkForDeletionOnClose({});
}

ErrorCode WindowsDos::MarkForInterrupt(std::string_view path) {
  Resolved resolved;
  if (const ErrorCode error = Resolve(path, HostOp::Delete, resolved); error != kOk) return error;
  return MarkForDeletionOnClose(resolved.hostPath) ? kOk : kPathNotFound;
}

// Drives and directories --------------------------------------------------------

std::optional<uint64_t> WindowsDos::HostFreeBytes(uint8_t drive) {
  const std::optional<Root> root = RootOf(drive);
  ULARGE_INTEGER available;
  if (!root || !GetDiskFreeSpaceExW(Join(root->path, L"").c_str(), &available, nullptr, nullptr))
    return std::nullopt;
  return available.QuadPart;
}

// System ------------------------------------------------------------------------

bool WindowsDos::LocalNow(LocalTime& now) {
  SYSTEMTIME local;
  GetLocalTime(&local);
  now = LocalTimeOf(local);
  return true;
}

}  // namespace platform::windows
