/*
 * Supplies the POSIX calls with which dos::MakeDraft prepares a new file beside a target and puts
 * it in the target's place. OpenFolder comes first, since the other steps on names are relative to
 * its descriptor. LookAtTarget and Create then keep the names that Rename needs, and Create opens
 * the descriptor that the writes go through. A failed call leaves its cause in errno, which Reason
 * turns into text, so it must be asked before another call changes errno.
 */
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

  Outcome OpenFolder(const std::string& folder) override {
    folder_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return folder_ >= 0       ? Outcome::Done
           : errno == ENOENT  ? Outcome::Missing
           : errno == ENOTDIR ? Outcome::NotAFolder
                              : Outcome::Failed;
  }

  Outcome LookAtTarget(const std::string&, const std::string& name,
                       dos::HostFileType& type) override {
    target_ = name;
    struct stat info;
    // Flag 0 follows links, so type describes what a link leads to, and a link to nothing counts
    // as Missing.
    if (fstatat(folder_, name.c_str(), &info, 0) != 0)
      return errno == ENOENT ? Outcome::Missing : Outcome::Failed;
    type = HostFileTypeOf(info.st_mode);
    return Outcome::Done;
  }

  Outcome Create(const std::string&, const std::string& name) override {
    // O_EXCL with O_NOFOLLOW: whatever holds the name, a link that leads
    // nowhere included, fails the open.
    descriptor_ = openat(folder_, name.c_str(),
                         O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
    if (descriptor_ < 0) return errno == EEXIST ? Outcome::Taken : Outcome::Failed;
    draft_ = name;
    return Outcome::Done;
  }

  size_t WriteAt(uint64_t offset, std::string_view bytes) override {
    ssize_t n = 0;
    do n = pwrite(descriptor_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    while (n < 0 && errno == EINTR);
    // A write that stores nothing without failing sets no errno, so one is given here for Reason.
    // A short write returns its smaller count, and the rest is the caller's to write.
    if (n == 0) errno = ENOSPC;
    return n > 0 ? static_cast<size_t>(n) : 0;
  }

  bool Cut(uint64_t size) override { return ftruncate(descriptor_, static_cast<off_t>(size)) == 0; }
  bool Flush() override { return fsync(descriptor_) == 0; }

  bool IsStillNamed() override {
    struct stat named, open;
    // Device and inode together identify a file. Without following links, a link put at the name
    // compares as itself and not as the file it leads to.
    return fstatat(folder_, draft_.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           fstat(descriptor_, &open) == 0 && named.st_dev == open.st_dev &&
           named.st_ino == open.st_ino;
  }

  bool Rename() override {
    // Both names are in one folder, so the rename replaces an existing target in a single step. A
    // target that is a link is itself replaced, not the file it names.
    if (renameat(folder_, draft_.c_str(), folder_, target_.c_str()) != 0) return false;
    // The new name is part of the folder only once the folder is on the disk.
    fsync(folder_);
    return true;
  }

  void Delete() override { unlinkat(folder_, draft_.c_str(), 0); }
  std::string Reason() const override { return ErrorReason(errno); }

 private:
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
