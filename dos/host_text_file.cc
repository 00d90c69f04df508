#include "dos/host_text_file.h"

namespace dos {

std::string NotARegularFile(HostFileType type) {
  switch (type) {
    case HostFileType::Regular:
      return {};
    case HostFileType::Folder:
      return "is a folder, not a regular file";
    case HostFileType::Pipe:
      return "is a pipe, not a regular file";
    case HostFileType::Device:
      return "is a device, not a regular file";
    case HostFileType::Other:
      break;
  }
  return "is not a regular file";
}

std::string CannotRead(std::string_view reason) {
  return "cannot read it (" + std::string(reason) + ")";
}

std::string CannotWrite(std::string_view reason) {
  return "cannot write it (" + std::string(reason) + ")";
}

std::string TooLarge(std::uintmax_t size) {
  return size > kHostTextFileMaxSize ? "is larger than 1 MiB" : std::string();
}

}  // namespace dos
