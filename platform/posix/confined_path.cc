#include "platform/posix/confined_path.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <deque>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "platform/posix/real_path.h"

namespace platform::posix {
namespace {

constexpr int kMaxLinks = 40;  // as the host allows in one path

// A descriptor closed with the object.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      if (fd_ >= 0) close(fd_);
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

std::deque<std::string> Split(const std::string& path) {
  std::deque<std::string> names;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t end = std::min(path.find('/', start), path.size());
    if (end > start) names.emplace_back(path, start, end - start);
    start = end + 1;
  }
  return names;
}

// The folder on the way as the kernel finds it: names before the last one,
// beneath rootFd; -1 where openat2 is missing or refuses.
int KernelFolder(int rootFd, const std::deque<std::string>& names) {
  std::string folder;
  for (size_t i = 0; i + 1 < names.size(); ++i) folder += (i == 0 ? "" : "/") + names[i];
  if (folder.empty()) return fcntl(rootFd, F_DUPFD_CLOEXEC, 0);
  open_how how{};
  how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  return static_cast<int>(syscall(SYS_openat2, rootFd, folder.c_str(), &how, sizeof how));
}

// The walk: one name at a time from the root, each opened without following
// links; a link's target is read and walked in its place.
// The names that lead from the drive's folder to an absolute link target, by
// either name of the folder (canonical, or as the drive was given); nullopt
// for a target outside it.
std::optional<std::filesystem::path> Inside(const std::filesystem::path& target,
                                            const std::filesystem::path (&roots)[2]) {
  for (const std::filesystem::path& root : roots) {
    const std::filesystem::path inside = target.lexically_normal().lexically_relative(root);
    if (!inside.empty() && *inside.begin() != "..") return inside;
  }
  return std::nullopt;
}

int Walk(Fd root, const std::filesystem::path (&roots)[2], std::deque<std::string> pending,
         bool followLast, ConfinedEntry& entry) {
  std::vector<Fd> folders;  // from the root down to the folder reached
  folders.push_back(std::move(root));
  int links = 0;
  while (!pending.empty()) {
    const std::string name = std::move(pending.front());
    pending.pop_front();
    const bool last = pending.empty();
    if (name == ".") {
      if (!last) continue;
    } else if (name == "..") {
      if (folders.size() == 1) return EXDEV;
      folders.pop_back();
      if (!last) continue;
    }
    if (name == "." || name == "..") {
      // The path ends in the folder reached.
      entry.folder = folders.back().release();
      entry.name = ".";
      return 0;
    }
    const int folder = folders.back().get();
    struct stat info;
    if (fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT || !last) return errno;
      entry.folder = folders.back().release();
      entry.name = name;
      return 0;
    }
    if (S_ISLNK(info.st_mode) && (followLast || !last)) {
      if (++links > kMaxLinks) return ELOOP;
      char target[PATH_MAX];
      const ssize_t length = readlinkat(folder, name.c_str(), target, sizeof target - 1);
      if (length < 0) return errno;
      const std::filesystem::path path(std::string(target, static_cast<size_t>(length)));
      std::deque<std::string> names;
      if (path.is_absolute()) {
        const auto inside = Inside(path, roots);
        if (!inside) return EXDEV;
        folders.resize(1);
        names = Split(inside->string());
      } else {
        names = Split(path.string());
      }
      if (names.empty()) names.push_back(".");
      pending.insert(pending.begin(), names.begin(), names.end());
      continue;
    }
    if (last) {
      entry.folder = folders.back().release();
      entry.name = name;
      return 0;
    }
    if (!S_ISDIR(info.st_mode)) return ENOTDIR;
    // O_NOFOLLOW: a link put in its place meanwhile is refused, not followed.
    const int next = openat(folder, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) return errno;
    folders.emplace_back(next);
  }
  entry.folder = folders.back().release();
  entry.name = ".";
  return 0;
}

}  // namespace

ConfinedEntry::~ConfinedEntry() {
  if (folder >= 0) close(folder);
}

ConfinedEntry::ConfinedEntry(ConfinedEntry&& other) noexcept
    : folder(std::exchange(other.folder, -1)), name(std::move(other.name)) {}

ConfinedEntry& ConfinedEntry::operator=(ConfinedEntry&& other) noexcept {
  if (this != &other) {
    if (folder >= 0) close(folder);
    folder = std::exchange(other.folder, -1);
    name = std::move(other.name);
  }
  return *this;
}

int FindBeneath(const std::string& root, const std::string& relative, bool followLast,
                LinkConfinement how, ConfinedEntry& entry) {
  Fd rootFd(open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (rootFd.get() < 0) return errno;
  const std::deque<std::string> names = Split(relative);
  ConfinedEntry found;
  if (names.empty()) {
    found.folder = rootFd.release();
    found.name = ".";
    entry = std::move(found);
    return 0;
  }
  if (how == LinkConfinement::Kernel) {
    Fd folder(KernelFolder(rootFd.get(), names));
    struct stat info;
    // A last name that is a link is left to the walk, which knows the way back up.
    if (folder.get() >= 0 &&
        (fstatat(folder.get(), names.back().c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0
             ? errno == ENOENT
             : !(S_ISLNK(info.st_mode) && followLast))) {
      found.folder = folder.release();
      found.name = names.back();
      entry = std::move(found);
      return 0;
    }
  }
  const std::optional<std::string> real = RealPath(root);
  if (!real) return errno;
  const std::filesystem::path roots[2] = {*real, std::filesystem::path(root).lexically_normal()};
  const int error = Walk(std::move(rootFd), roots, names, followLast, found);
  if (error == 0) entry = std::move(found);
  return error;
}

}  // namespace platform::posix
