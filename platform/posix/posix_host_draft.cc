#include "platform/posix/posix_host_draft.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/error_reason.h"
#include "platform/posix/posix_text_file.h"

namespace platform::posix {
namespace {

using Outcome = dos::DraftCalls::Outcome;

class PosixDraftCalls : public dos::DraftCalls {
 public:
  ~PosixDraftCalls() override {
    if (descriptor_ >= 0) close(descriptor_);
    if (folder_ >= 0) close(folder_);
  }

  bool NamesAFolder(std::string_view) const override { return false; }

  Outcome OpenFolder(const std::string& folder, std::string& reason) override {
    folder_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_ >= 0) return Outcome::Done;
    return Failed(errno == ENOENT    ? Outcome::Missing
                  : errno == ENOTDIR ? Outcome::NotAFolder
                                     : Outcome::Failed,
                  reason);
  }

  Outcome LookAtTarget(const std::string&, const std::string& name, dos::HostFileType& type,
                       std::string& reason) override {
    target_ = name;
    struct stat info;
    if (fstatat(folder_, name.c_str(), &info, 0) != 0)
      return Failed(errno == ENOENT ? Outcome::Missing : Outcome::Failed, reason);
    type = HostFileTypeOf(info.st_mode);
    return Outcome::Done;
  }

  Outcome Create(const std::string&, const std::string& name, std::string& reason) override {
    // O_EXCL with O_NOFOLLOW: whatever holds the name, a link that leads
    // nowhere included, fails the open.
    descriptor_ = openat(folder_, name.c_str(),
                         O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
    if (descriptor_ >= 0) {
      draft_ = name;
      return Outcome::Done;
    }
    return Failed(errno == EEXIST ? Outcome::Taken : Outcome::Failed, reason);
  }

  size_t WriteAt(uint64_t offset, std::string_view bytes, std::string& reason) override {
    for (;;) {
      const ssize_t n = pwrite(descriptor_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
      if (n > 0) return static_cast<size_t>(n);
      if (n < 0 && errno == EINTR) continue;
      reason = ErrorReason(n < 0 ? errno : ENOSPC);
      return 0;
    }
  }

  bool Cut(uint64_t size, std::string& reason) override {
    return ftruncate(descriptor_, static_cast<off_t>(size)) == 0 || Failed(false, reason);
  }

  bool Flush(std::string& reason) override {
    return fsync(descriptor_) == 0 || Failed(false, reason);
  }

  bool IsStillNamed() override {
    struct stat named, open;
    return fstatat(folder_, draft_.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           fstat(descriptor_, &open) == 0 && named.st_dev == open.st_dev &&
           named.st_ino == open.st_ino;
  }

  bool Rename(std::string& reason) override {
    if (renameat(folder_, draft_.c_str(), folder_, target_.c_str()) != 0)
      return Failed(false, reason);
    // The new name is part of the folder only once the folder is on the disk.
    fsync(folder_);
    return true;
  }

  void Delete() override { unlinkat(folder_, draft_.c_str(), 0); }

 private:
  // outcome, with errno's reason.
  template <typename Result>
  static Result Failed(Result outcome, std::string& reason) {
    reason = ErrorReason(errno);
    return outcome;
  }

  int folder_ = -1;
  int descriptor_ = -1;
  std::string target_;
  std::string draft_;
};

}  // namespace

std::unique_ptr<dos::HostDraft> MakePosixHostDraft(const std::string& target, std::string& error) {
  return dos::MakeDraft(target, "/", std::make_unique<PosixDraftCalls>(), error);
}

}  // namespace platform::posix
