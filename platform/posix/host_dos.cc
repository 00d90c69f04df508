#include "platform/posix/host_dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "dos/code_page_437.h"
#include "dos/dos_path.h"
#include "platform/posix/host_error.h"
#include "platform/posix/interrupt_cleanup.h"
#include "platform/posix/mapped_search.h"
#include "platform/posix/real_path.h"

namespace platform::posix {

using namespace dos;

namespace {

// Counted in bytes after the conversion to UTF-8, where one code page 437 character can take up to
// three.
constexpr size_t kHostNameMax = 255;

std::string Join(const std::string& folder, const std::string& name) {
  return !folder.empty() && folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The read-only attribute of DOS is a file or folder without any write
// permission. Checked here as well as by the host, because the host lets the
// superuser write anyway.
bool IsReadOnly(const struct stat& info) {
  return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// stat follows links, so a link to a folder counts as a folder; a failed stat counts as no folder.
bool IsFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The host name in folder that stands for a DOS name: the name itself when it
// is there, else the smallest host name equal to it but for case; hostName is
// left empty when there is neither. Fails when the folder cannot be listed.
ErrorCode FindHostName(const std::string& folder, const std::string& dosName, HostOp op,
                       std::string& hostName) {
  // The exact spelling is tried first, which saves listing the folder. lstat lets a link count as
  // present even when its target is missing.
  const std::string exact = Cp437ToUtf8(dosName);
  struct stat info;
  if (lstat(Join(folder, exact).c_str(), &info) == 0) {
    hostName = exact;
    return kOk;
  }
  DIR* listing = opendir(folder.c_str());
  if (listing == nullptr) return HostErrorToDos(errno, op);
  const std::string wanted = DosUpperCase(dosName);
  hostName.clear();
  while (const dirent* entry = readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (DosUpperCase(Utf8ToCp437(name)) != wanted) continue;
    // The smallest name in byte order wins, so the choice does not hang on the order readdir
    // gives: for README.TXT, "Readme.txt" is taken before "readme.txt".
    if (hostName.empty() || name < hostName) hostName = name;
  }
  closedir(listing);
  return kOk;
}

// Whether path is folder or lies below it; both canonical.
bool LiesIn(const std::string& path, const std::string& folder) {
  // A matching prefix is not enough: "/srv/dos2" begins with "/srv/dos" but does not lie in it,
  // because the character after the prefix is no slash. A folder that ends in a slash, such as
  // "/", needs no such test.
  if (path.compare(0, folder.size(), folder) != 0) return false;
  return path.size() == folder.size() || folder.back() == '/' || path[folder.size()] == '/';
}

LocalTime LocalTimeOf(const std::tm& local) {
  return LocalTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                   local.tm_min,         local.tm_sec,     local.tm_wday};
}

// The reverse of StampTimeOf: tm counts years from 1900 and months from 0, and mktime reads the
// fields as local time.
timespec StampToTime(uint32_t stamp) {
  const DosDateTime t = UnpackStamp(stamp);
  std::tm local{};
  local.tm_year = t.year - 1900;
  local.tm_mon = t.month - 1;
  local.tm_mday = t.day;
  local.tm_hour = t.hour;
  local.tm_min = t.minute;
  local.tm_sec = t.second;
  local.tm_isdst = -1;  // the host knows whether summer time applied then
  return timespec{mktime(&local), 0};
}

FileIdentity IdentityOf(const struct stat& info) {
  return FileIdentity{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
                      static_cast<uint32_t>(info.st_nlink)};
}

ErrorCode ApplyStamp(int descriptor, uint32_t stamp) {
  // The first entry is the access time, which stays as it is; the second is the modification time,
  // the one DOS knows.
  const timespec times[2] = {{0, UTIME_OMIT}, StampToTime(stamp)};
  return futimens(descriptor, times) == 0 ? kOk : HostErrorToDos(errno, HostOp::Stamp);
}

}  // namespace

class HostDos::OpenFile : public HostFile {
 public:
  OpenFile(HostDos& owner, int open) : descriptor(open), owner_(owner) {
    struct stat info;
    if (fstat(descriptor, &info) == 0) {
      device = info.st_dev;
      inode = info.st_ino;
    }
  }

  ~OpenFile() override {
    if (descriptor >= 0) close(descriptor);
  }

  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  ErrorCode Read(void* buffer, uint32_t count, uint32_t& got) override {
    size_t total = 0;
    const uint8_t* lent = nullptr;
    const int error = readAhead.Lend(descriptor, position_, buffer, count, lent, total);
    if (error != 0) return HostErrorToDos(error, HostOp::Read);
    position_ += static_cast<int64_t>(total);
    if (total > 0 && lent != buffer) std::memcpy(buffer, lent, total);
    got = static_cast<uint32_t>(total);
    return kOk;
  }

  ErrorCode Write(const void* buffer, uint32_t count, uint32_t& written) override {
    owner_.ForgetReadAheadOf(*this);
    const auto* bytes = static_cast<const char*>(buffer);
    uint32_t total = 0;
    ErrorCode error = kOk;
    while (total < count) {
      const ssize_t n =
          pwrite(descriptor, bytes + total, count - total, static_cast<off_t>(position_));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        error = HostErrorToDos(errno, HostOp::Write);
        break;
      }
      if (n == 0) break;
      total += static_cast<uint32_t>(n);
      position_ += n;
    }
    written = total;
    return error;
  }

  ErrorCode Seek(int64_t offset, SeekFrom from, int64_t& position) override {
    int64_t origin = 0;
    if (from == SeekFrom::Current) {
      origin = position_;
    } else if (from == SeekFrom::End) {
      struct stat info;
      if (fstat(descriptor, &info) != 0) return HostErrorToDos(errno, HostOp::Seek);
      origin = info.st_size;
    }
    // As the host's own seek: no position before the start or beyond what an offset holds.
    if ((offset > 0 && origin > INT64_MAX - offset) || origin + offset < 0) {
      return HostErrorToDos(offset > 0 ? EOVERFLOW : EINVAL, HostOp::Seek);
    }
    position_ = origin + offset;
    position = position_;
    return kOk;
  }

  ErrorCode Commit() override {
    return fsync(descriptor) == 0 ? kOk : HostErrorToDos(errno, HostOp::Commit);
  }

  ErrorCode Lock() override {
    // Closing the handle ends the lock.
    while (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
      if (errno == EINTR) continue;
      return errno == EWOULDBLOCK ? kLockViolation : HostErrorToDos(errno, HostOp::Lock);
    }
    return kOk;
  }

  ErrorCode Unlock() override {
    while (flock(descriptor, LOCK_UN) != 0) {
      if (errno != EINTR) return HostErrorToDos(errno, HostOp::Lock);
    }
    return kOk;
  }

  ErrorCode GetStamp(uint32_t& stamp) override {
    struct stat info;
    if (fstat(descriptor, &info) != 0) return HostErrorToDos(errno, HostOp::Stamp);
    std::tm local{};
    if (localtime_r(&info.st_mtime, &local) == nullptr)
      return HostErrorToDos(EOVERFLOW, HostOp::Stamp);
    stamp = PackStamp(StampTimeOf(LocalTimeOf(local)));
    return kOk;
  }

  ErrorCode SetStamp(uint32_t stamp) override { return ApplyStamp(descriptor, stamp); }

  ErrorCode Identify(FileIdentity& identity) override {
    struct stat info;
    if (fstat(descriptor, &info) != 0) return HostErrorToDos(errno, HostOp::Attributes);
    identity = IdentityOf(info);
    return kOk;
  }

  ErrorCode GetExecutable(bool& executable) override {
    struct stat info;
    if (fstat(descriptor, &info) != 0) return HostErrorToDos(errno, HostOp::Attributes);
    executable = (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
    return kOk;
  }

  ErrorCode SetExecutable(bool executable) override {
    struct stat info;
    if (fstat(descriptor, &info) != 0) return HostErrorToDos(errno, HostOp::Attributes);
    mode_t mode = info.st_mode & 07777;
    // Whoever may read the file may run it, as chmod +x does under the usual umask.
    mode = executable ? mode | ((mode & (S_IRUSR | S_IRGRP | S_IROTH)) >> 2) | S_IXUSR
                      : mode & ~static_cast<mode_t>(S_IXUSR | S_IXGRP | S_IXOTH);
    return fchmod(descriptor, mode) == 0 ? kOk : HostErrorToDos(errno, HostOp::Attributes);
  }

  ErrorCode Close() override {
    const int closing = descriptor;
    descriptor = -1;
    // The descriptor is gone even when close reports EINTR.
    if (close(closing) != 0 && errno != EINTR) return HostErrorToDos(errno, HostOp::Close);
    return kOk;
  }

  int descriptor = -1;
  // Which host file it is, so that a write drops what other handles of the
  // same file hold read ahead, and only that; 0 and 0 when unknown.
  dev_t device = 0;
  ino_t inode = 0;
  ReadAhead readAhead;

 private:
  HostDos& owner_;
  // The file pointer is kept here: reads and writes name their offset, so a
  // read served from the read-ahead costs no host call.
  int64_t position_ = 0;
};

// Z: until the start finds better.
HostDos::HostDos(DriveMap drives, std::string hostCwd) : DosCore(std::move(drives), 25) {
  if (hostCwd.empty()) {
    if (char* cwd = getcwd(nullptr, 0)) {
      hostCwd = cwd;
      free(cwd);
    }
  }
  const std::string cwd = RealPath(hostCwd).value_or(hostCwd);

  Start(
      [&](uint8_t drive) -> std::optional<StartPlace> {
        const auto mountPoint = Drives().MountPoint(static_cast<char>('A' + drive));
        if (!mountPoint) return std::nullopt;
        const std::string root = RealPath(*mountPoint).value_or(*mountPoint);
        if (!LiesIn(cwd, root)) return std::nullopt;
        StartPlace place{root.size(), {}};
        for (const auto& name : std::filesystem::path(cwd.substr(root.size())).relative_path())
          place.names.push_back(Utf8ToCp437(name.string()));
        return place;
      },
      25);
}

void HostDos::ForgetReadAheadOf(const OpenFile& written) {
  const bool known = written.device != 0 || written.inode != 0;
  ForEachFile([&](HostFile& open) {
    auto& file = static_cast<OpenFile&>(open);
    if (!known || (file.device == written.device && file.inode == written.inode))
      file.readAhead.Forget();
  });
}

HostDos::OpenFile* HostDos::Find(Handle handle) {
  return static_cast<OpenFile*>(FindFile(handle));
}

ErrorCode HostDos::Resolve(std::string_view dosPath, HostOp op, Resolved& resolved) {
  DosPath parsed;
  if (const ErrorCode error = Parse(dosPath, parsed); error != kOk) return error;
  const auto root = Drives().Root(static_cast<char>('A' + parsed.drive));
  if (!root) return kPathNotFound;

  // Names come from DOS and hold no separators, and ".." was applied above,
  // so every step stays inside the drive's folder.
  Resolved result;
  result.drive = parsed.drive;
  result.hostPath = *root;
  result.hostFolder = *root;
  result.root = *root;
  result.exists = true;
  for (size_t i = 0; i < parsed.names.size(); ++i) {
    const std::string& name = parsed.names[i];
    if (Cp437ToUtf8(name).size() > kHostNameMax) return kPathNotFound;
    const bool last = i + 1 == parsed.names.size();
    result.hostFolder = result.hostPath;
    std::string hostName;
    if (const std::optional<std::string> named = NamedHostName(parsed, i)) {
      hostName = *named;
    } else if (const ErrorCode error = FindHostName(result.hostPath, name, op, hostName);
               error != kOk) {
      return error;
    }
    if (hostName.empty()) {
      if (!last) return kPathNotFound;
      hostName = Cp437ToUtf8(name);
      result.exists = false;
    }
    result.hostPath = Join(result.hostPath, hostName);
    result.relative += (result.relative.empty() ? "" : "/") + hostName;
    if (!result.exists) break;
    if (!last && !IsFolder(result.hostPath)) return kPathNotFound;
  }
  result.names = std::move(parsed.names);
  resolved = std::move(result);
  return kOk;
}

ErrorCode HostDos::Confine(const Resolved& resolved, bool followLast, HostOp op,
                           ConfinedEntry& entry) {
  // The entry holds the folder open by descriptor, so the *at calls made on it keep to that folder
  // even if its path is renamed or replaced in between. With followLast a link in the last place
  // is followed, otherwise it is the entry itself.
  const int error = FindBeneath(resolved.root, resolved.relative, followLast, confinement_, entry);
  return error == 0 ? kOk : HostErrorToDos(error, op);
}

ErrorCode HostDos::HostPath(std::string_view dosPath, std::string& hostPath) {
  Resolved resolved;
  const ErrorCode error = Resolve(dosPath, HostOp::Open, resolved);
  if (error == kOk) hostPath = resolved.hostPath;
  return error;
}

// Files -----------------------------------------------------------------------

// A link that leads out of its drive is followed too: this only compares.
bool HostDos::SameFile(std::string_view first, std::string_view second) {
  // Files are the same when device and inode agree, so two spellings, a link and its target, or
  // two hard links all match. If either path cannot be resolved or does not exist, the answer is
  // false.
  std::string firstHost, secondHost;
  struct stat a, b;
  return HostPath(first, firstHost) == kOk && HostPath(second, secondHost) == kOk &&
         stat(firstHost.c_str(), &a) == 0 && stat(secondHost.c_str(), &b) == 0 &&
         a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A path found beneath its drive's folder: the folder of its last name,
// open, and the name in it.
class HostDos::Name : public HostName {
 public:
  explicit Name(HostDos& owner) : owner_(owner) {}

  const std::vector<std::string>& DosNames() const override { return resolved.names; }
  ErrorCode Open(Access access, const NameFlow& flow, std::unique_ptr<HostFile>& file) override;
  ErrorCode Delete() override { return Unlink(0); }
  ErrorCode MakeFolder() override {
    return mkdirat(entry.folder, entry.name.c_str(), 0777) == 0
               ? kOk
               : HostErrorToDos(errno, HostOp::MakeDir);
  }
  // The name is never followed (NameFlow::FollowsLink): a link to a folder is
  // an entry like a file, which this does not remove.
  ErrorCode RemoveFolder() override { return Unlink(AT_REMOVEDIR); }
  ErrorCode RenameTo(HostName& target) override;
  ErrorCode List(std::vector<DirEntry>& entries) override;
  ErrorCode Identify(FileIdentity& identity) override {
    struct stat info;
    if (fstatat(entry.folder, entry.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
      return HostErrorToDos(errno, HostOp::Open);
    identity = IdentityOf(info);
    return kOk;
  }

  Resolved resolved;
  ConfinedEntry entry;
  bool exists = false;  // when the flow looked

 private:
  ErrorCode Unlink(int flags) {
    return unlinkat(entry.folder, entry.name.c_str(), flags) == 0
               ? kOk
               : HostErrorToDos(errno, HostOp::Delete);
  }

  HostDos& owner_;
};

ErrorCode HostDos::FindName(std::string_view path, NameFlow& flow,
                            std::unique_ptr<HostName>& found) {
  auto name = std::make_unique<Name>(*this);
  Resolved& resolved = name->resolved;
  if (const ErrorCode error = Resolve(path, flow.Op(), resolved); error != kOk) return error;
  if (const ErrorCode error = flow.OnFound(resolved.drive, resolved.exists); error != kOk)
    return error;
  ConfinedEntry& entry = name->entry;
  if (const ErrorCode error = Confine(resolved, flow.FollowsLink(), flow.Op(), entry); error != kOk)
    return error;
  struct stat info, folder;
  NameLook look;
  look.root = resolved.names.empty();
  look.exists = fstatat(entry.folder, entry.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
  if ((!look.exists && errno != ENOENT) || fstat(entry.folder, &folder) != 0)
    return HostErrorToDos(errno, flow.Op());
  look.plainFile = look.exists && S_ISREG(info.st_mode);
  look.folder = look.exists && S_ISDIR(info.st_mode);
  look.link = look.exists && S_ISLNK(info.st_mode);
  look.readOnly = look.exists && IsReadOnly(info);
  look.inReadOnlyFolder = IsReadOnly(folder);
  if (const ErrorCode error = flow.OnLook(look); error != kOk) return error;
  name->exists = look.exists;
  found = std::move(name);
  return kOk;
}

ErrorCode HostDos::Name::Open(Access access, const NameFlow& flow,
                              std::unique_ptr<HostFile>& file) {
  const bool make = !exists && flow.MakesFile();
  const bool cut = exists && flow.MakesFile();
  const int flags = access == Access::ReadOnly    ? O_RDONLY
                    : access == Access::WriteOnly ? O_WRONLY
                                                  : O_RDWR;
  // Non-blocking only while opening, so a FIFO put in the file's place cannot
  // hang us; no link put there meanwhile is followed. A free name is made
  // with O_EXCL, which makes the look one step with the creation: a name put
  // there meanwhile, a link included, fails it.
  const int descriptor = openat(
      entry.folder, entry.name.c_str(),
      flags | (make ? O_CREAT | O_EXCL : 0) | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK, 0666);
  if (descriptor < 0) return errno == EEXIST ? flow.OnTaken() : HostErrorToDos(errno, flow.Op());
  entry = ConfinedEntry();  // its folder's descriptor is not needed any more
  // What was opened is checked again, and only then cut: whatever took the
  // name meanwhile (a pipe, or a read-only file linked there) is refused as it
  // stands. A file made just now may be read-only by the umask; it is ours.
  struct stat info;
  if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode) ||
      (exists && access != Access::ReadOnly && IsReadOnly(info)) ||
      fcntl(descriptor, F_SETFL, flags) != 0) {
    close(descriptor);
    return kAccessDenied;
  }
  if (cut && ftruncate(descriptor, 0) != 0) {
    const ErrorCode error = HostErrorToDos(errno, flow.Op());
    close(descriptor);
    return error;
  }
  auto opened = std::make_unique<OpenFile>(owner_, descriptor);
  // Cutting the file took away what other handles of it hold read ahead.
  if (cut) owner_.ForgetReadAheadOf(*opened);
  file = std::move(opened);
  return kOk;
}

ErrorCode HostDos::Name::RenameTo(HostName& target) {
  const ConfinedEntry& to = static_cast<Name&>(target).entry;
  if (renameat(entry.folder, entry.name.c_str(), to.folder, to.name.c_str()) != 0)
    return HostErrorToDos(errno, HostOp::Rename);
  // The new name is part of the folder only once the folder is on the disk.
  // No test sees this: the rename shows at once in the running system, and
  // only a crash or a power cut before the folder is written would lose it.
  const int folderFd = openat(to.folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd >= 0) {
    fsync(folderFd);
    close(folderFd);
  }
  return kOk;
}

ErrorCode HostDos::Name::List(std::vector<DirEntry>& entries) {
  // What took the folder's name since the look is no folder to list either.
  const int descriptor =
      openat(entry.folder, entry.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (descriptor < 0) return HostErrorToDos(errno, HostOp::ChangeDir);
  DIR* folder = fdopendir(descriptor);
  if (folder == nullptr) {
    const int error = errno;
    close(descriptor);
    return HostErrorToDos(error, HostOp::ChangeDir);
  }
  std::vector<DirEntry> listed;
  while (const dirent* item = readdir(folder)) {
    const std::string name = item->d_name;
    if (name == "." || name == "..") continue;
    DirEntry found{name, DirEntry::Kind::Other};
    struct stat info;
    // An entry gone since it was listed is passed over, as if listed before.
    if (fstatat(descriptor, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISREG(info.st_mode)) found.kind = DirEntry::Kind::File;
    if (S_ISDIR(info.st_mode)) found.kind = DirEntry::Kind::Folder;
    if (S_ISLNK(info.st_mode)) found.kind = DirEntry::Kind::Link;
    listed.push_back(std::move(found));
  }
  closedir(folder);
  entries = std::move(listed);
  return kOk;
}

ErrorCode HostDos::FindLast(Handle handle, int64_t start, int64_t stop, const uint8_t* pattern,
                            uint16_t length, int64_t& found) {
  OpenFile* file = Find(handle);
  if (file == nullptr) return kInvalidHandle;
  int64_t at = -1;
  bool cut = false;
  if (const int error = MappedFindLast(file->descriptor, start, stop, pattern, length, at, cut))
    return HostErrorToDos(error, HostOp::Read);
  // The file became shorter while it was searched, so the result is not to be relied on; found
  // keeps the caller's value here as on any error.
  if (cut) return kShortRead;
  found = at;
  return kOk;
}

void HostDos::ClearInterruptMark() {
  MarkForRemovalOnSignal({});
}

ErrorCode HostDos::MarkForInterrupt(std::string_view path) {
  Resolved resolved;
  if (const ErrorCode error = Resolve(path, HostOp::Delete, resolved); error != kOk) return error;
  MarkForRemovalOnSignal(resolved.hostPath);
  return kOk;
}

// Drives and directories --------------------------------------------------------

bool HostDos::HasFolder(uint8_t drive) {
  return Drives().Root(static_cast<char>('A' + drive)).has_value();
}

std::optional<uint64_t> HostDos::HostFreeBytes(uint8_t drive) {
  const auto root = Drives().Root(static_cast<char>('A' + drive));
  struct statvfs info;
  if (!root || statvfs(root->c_str(), &info) != 0) return std::nullopt;
  const uint64_t unit = info.f_frsize != 0 ? info.f_frsize : info.f_bsize;
  if (unit != 0 && info.f_bavail > UINT64_MAX / unit) return UINT64_MAX;
  return info.f_bavail * unit;
}

// System ------------------------------------------------------------------------

bool HostDos::LocalNow(LocalTime& now) {
  const time_t clock = time(nullptr);
  std::tm local{};
  if (localtime_r(&clock, &local) == nullptr) return false;
  now = LocalTimeOf(local);
  return true;
}

}  // namespace platform::posix
