#include "platform/posix/posix_host_draft.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "dos/host_text_file.h"
#include "platform/posix/error_reason.h"
#include "platform/posix/posix_text_file.h"

namespace platform::posix {
namespace {

constexpr int kMaxDraftNames = 100;

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

class PosixHostDraft : public dos::HostDraft {
 public:
  PosixHostDraft(int folder, std::string name, std::string draftName, std::string shownName,
                 int descriptor)
      : folder_(folder),
        name_(std::move(name)),
        draftName_(std::move(draftName)),
        shownName_(std::move(shownName)),
        descriptor_(descriptor) {}
  ~PosixHostDraft() override {
    if (!placed_ && StillOurs()) unlinkat(folder_, draftName_.c_str(), 0);
    close(descriptor_);
    close(folder_);
  }
  PosixHostDraft(const PosixHostDraft&) = delete;
  PosixHostDraft& operator=(const PosixHostDraft&) = delete;

  const std::string& Name() const override { return shownName_; }

  bool Write(std::string_view text, std::string& error) override {
    if (placed_) return false;
    size_t total = 0;
    while (total < text.size()) {
      const ssize_t n =
          pwrite(descriptor_, text.data() + total, text.size() - total, static_cast<off_t>(total));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        error = dos::CannotWrite(ErrorReason(n < 0 ? errno : ENOSPC));
        return false;
      }
      total += static_cast<size_t>(n);
    }
    if (ftruncate(descriptor_, static_cast<off_t>(total)) != 0) {
      error = dos::CannotWrite(ErrorReason(errno));
      return false;
    }
    return true;
  }

  bool Place(std::string& error) override {
    if (placed_) return false;
    if (fsync(descriptor_) != 0) {
      error = dos::CannotWrite(ErrorReason(errno));
      return false;
    }
    if (!StillOurs()) {
      error =
          dos::CannotWrite("another program put another file in place of its draft " + shownName_);
      return false;
    }
    if (renameat(folder_, draftName_.c_str(), folder_, name_.c_str()) != 0) {
      error = dos::CannotWrite(ErrorReason(errno));
      return false;
    }
    placed_ = true;
    // The new name is part of the folder only once the folder is on the disk.
    fsync(folder_);
    return true;
  }

 private:
  // Whether the draft's name leads to the file this object made.
  bool StillOurs() const {
    struct stat named, open;
    return fstatat(folder_, draftName_.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           fstat(descriptor_, &open) == 0 && SameFile(named, open);
  }

  int folder_;
  std::string name_;
  std::string draftName_;
  std::string shownName_;
  int descriptor_;
  bool placed_ = false;
};

}  // namespace

std::unique_ptr<dos::HostDraft> MakePosixHostDraft(const std::string& target, std::string& error) {
  const size_t slash = target.rfind('/');
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  const std::string folderName = slash == std::string::npos ? "."
                                 : slash == 0               ? "/"
                                                            : target.substr(0, slash);
  if (name.empty() || name == "." || name == "..") {
    error = dos::CannotWrite("it names a folder, not a file");
    return nullptr;
  }
  const int folder = open(folderName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) {
    const int failure = errno;
    error = failure == ENOENT    ? dos::CannotWrite("the folder " + folderName + " does not exist")
            : failure == ENOTDIR ? dos::CannotWrite(folderName + " is not a folder")
                                 : dos::CannotWrite(ErrorReason(failure));
    return nullptr;
  }
  // The draft takes target's place by a rename, which replaces whatever the
  // name holds then: what may not be replaced is refused now, with its reason.
  struct stat info;
  if (fstatat(folder, name.c_str(), &info, 0) == 0) {
    error = dos::NotARegularFile(HostFileTypeOf(info.st_mode));
  } else if (errno != ENOENT) {
    error = dos::CannotWrite(ErrorReason(errno));
  }
  if (!error.empty()) {
    close(folder);
    return nullptr;
  }
  for (int n = 1; n <= kMaxDraftNames; ++n) {
    const std::string draftName = name + ".new" + (n == 1 ? "" : std::to_string(n));
    // O_EXCL with O_NOFOLLOW: whatever holds the name, a link that leads
    // nowhere included, is left as it is.
    const int descriptor =
        openat(folder, draftName.c_str(),
               O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
    if (descriptor >= 0) {
      return std::make_unique<PosixHostDraft>(folder, name, draftName,
                                              target + draftName.substr(name.size()), descriptor);
    }
    if (errno != EEXIST) break;
  }
  error = dos::CannotWrite(ErrorReason(errno));
  close(folder);
  return nullptr;
}

}  // namespace platform::posix
