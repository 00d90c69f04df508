#include "platform/posix/posix_text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/error_reason.h"

namespace platform::posix {

using dos::HostFileType;

HostFileType HostFileTypeOf(mode_t mode) {
  if (S_ISREG(mode)) return HostFileType::Regular;
  if (S_ISDIR(mode)) return HostFileType::Folder;
  if (S_ISFIFO(mode) || S_ISSOCK(mode)) return HostFileType::Pipe;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return HostFileType::Device;
  return HostFileType::Other;
}

namespace {

class PosixTextFileCalls : public dos::TextFileCalls {
 public:
  ~PosixTextFileCalls() override {
    if (descriptor_ >= 0) close(descriptor_);
  }

  bool Open(const std::string& path) override {
    // Non-blocking for the open: a pipe there has no writer to wait for. A
    // terminal named here does not become the controlling one.
    descriptor_ = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    return descriptor_ >= 0;
  }

  bool Look(HostFileType& type, std::uintmax_t& size) override {
    struct stat info;
    // Blocking again once open: what is read is a regular file.
    if (fstat(descriptor_, &info) != 0 || fcntl(descriptor_, F_SETFL, O_RDONLY) != 0) return false;
    type = HostFileTypeOf(info.st_mode);
    size = static_cast<std::uintmax_t>(info.st_size);
    return true;
  }

  bool Read(char* buffer, size_t size, size_t& got) override {
    ssize_t n = 0;
    do n = ::read(descriptor_, buffer, size);
    while (n < 0 && errno == EINTR);
    got = n > 0 ? static_cast<size_t>(n) : 0;
    return n >= 0;
  }

  std::string Reason() const override { return ErrorReason(errno); }

 private:
  int descriptor_ = -1;
};

}  // namespace

bool ReadPosixTextFile(const std::string& path, std::string& text, std::string& error) {
  PosixTextFileCalls calls;
  return dos::ReadTextFile(calls, path, text, error);
}

}  // namespace platform::posix
