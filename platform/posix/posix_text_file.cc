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

// What one open reached, closed when it goes.
class PosixOpenedFile : public dos::OpenedTextFile {
 public:
  explicit PosixOpenedFile(int descriptor) : descriptor_(descriptor) {}
  ~PosixOpenedFile() override { close(descriptor_); }

  bool Look(HostFileType& type, std::uintmax_t& size, std::string& reason) override {
    struct stat info;
    // Blocking again once open: a regular file never waits, and what is not
    // one is never read.
    if (fstat(descriptor_, &info) != 0 || fcntl(descriptor_, F_SETFL, O_RDONLY) != 0) {
      reason = ErrorReason(errno);
      return false;
    }
    type = HostFileTypeOf(info.st_mode);
    size = static_cast<std::uintmax_t>(info.st_size);
    return true;
  }

  bool Read(char* buffer, size_t size, size_t& got, std::string& reason) override {
    for (;;) {
      const ssize_t n = ::read(descriptor_, buffer, size);
      if (n >= 0) {
        got = static_cast<size_t>(n);
        return true;
      }
      if (errno == EINTR) continue;
      reason = ErrorReason(errno);
      return false;
    }
  }

 private:
  int descriptor_;
};

}  // namespace

bool ReadPosixTextFile(const std::string& path, std::string& text, std::string& error) {
  // Non-blocking for the open: a pipe there has no writer to wait for. A
  // terminal named here does not become the controlling one.
  const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) {
    error = dos::CannotRead(ErrorReason(errno));
    return false;
  }
  PosixOpenedFile file(descriptor);
  return dos::ReadOpenedText(file, text, error);
}

}  // namespace platform::posix
