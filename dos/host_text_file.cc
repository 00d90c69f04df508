/*
 * Reads a file in one go into a buffer of its own, after its type has been looked at, and hands
 * the text over only once the size is known to fit.
 */
#include "dos/host_text_file.h"

#include <fstream>
#include <system_error>

namespace dos {

namespace fs = std::filesystem;

std::string NotARegularFile(const fs::file_status& status) {
  switch (status.type()) {
    case fs::file_type::regular:
    case fs::file_type::not_found:
    case fs::file_type::none:
      return {};
    case fs::file_type::directory:
      return "is a folder, not a regular file";
    case fs::file_type::fifo:
      return "is a pipe, not a regular file";
    case fs::file_type::character:
    case fs::file_type::block:
      return "is a device, not a regular file";
    default:
      return "is not a regular file";
  }
}

bool ReadHostTextFile(const fs::path& path, std::string& text, std::string& error) {
  std::error_code code;
  const fs::file_status status = fs::status(path, code);
  // Also false when the status could not be found out, so the two types that NotARegularFile lets
  // through besides a regular file end here.
  if (!fs::exists(status)) {
    error = "cannot read it";
    return false;
  }
  if (error = NotARegularFile(status); !error.empty()) return false;
  std::ifstream in(path, std::ios::binary);
  // One byte more than is taken tells a file that is too large, even one
  // that grew after its type was looked at.
  std::string read(kHostTextFileMaxSize + 1, '\0');
  in.read(read.data(), static_cast<std::streamsize>(read.size()));
  // A file shorter than the buffer sets the fail and end bits, which is the normal case; only
  // bad() means a read error.
  if (!in.is_open() || in.bad()) {
    error = "cannot read it";
    return false;
  }
  read.resize(static_cast<size_t>(in.gcount()));
  if (read.size() > kHostTextFileMaxSize) {
    error = "is larger than 1 MiB";
    return false;
  }
  text = std::move(read);
  return true;
}

}  // namespace dos
