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

// The whole of the open file into read; the reason when it is not taken.
std::string ReadOpened(int descriptor, std::string& read) {
  struct stat info;
  if (fstat(descriptor, &info) != 0) return dos::CannotRead(ErrorReason(errno));
  if (std::string why = dos::NotARegularFile(HostFileTypeOf(info.st_mode)); !why.empty())
    return why;
  if (std::string why = dos::TooLarge(static_cast<uintmax_t>(info.st_size)); !why.empty())
    return why;
  if (fcntl(descriptor, F_SETFL, O_RDONLY) != 0) return dos::CannotRead(ErrorReason(errno));
  // One byte more than is taken tells a file that grew after fstat.
  read.resize(dos::kHostTextFileMaxSize + 1);
  size_t total = 0;
  while (total < read.size()) {
    const ssize_t n = ::read(descriptor, read.data() + total, read.size() - total);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return dos::CannotRead(ErrorReason(errno));
    if (n == 0) break;
    total += static_cast<size_t>(n);
  }
  read.resize(total);
  return dos::TooLarge(total);
}

}  // namespace

bool ReadPosixTextFile(const std::string& path, std::string& text, std::string& error) {
  // Non-blocking for the open: a pipe there has no writer to wait for. A
  // terminal named here does not become the controlling one.
  const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) {
    error = dos::CannotRead(ErrorReason(errno));
    return false;
  }
  std::string read;
  std::string why = ReadOpened(descriptor, read);
  close(descriptor);
  if (!why.empty()) {
    error = std::move(why);
    return false;
  }
  text = std::move(read);
  return true;
}

}  // namespace platform::posix
