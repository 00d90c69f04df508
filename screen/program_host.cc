/*
 * Reads, checks, writes, renames and removes files on the host for ProgramHost through
 * std::filesystem and file streams. Reading and writing first look at the file's type, following
 * links, so that a folder, pipe or device is refused before it is opened. Those that can explain a
 * refusal return false with a short phrase in error. The file system calls take an error_code, so
 * their failures come back as results and not as exceptions.
 */
#include "screen/program_host.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace screen {
namespace {

namespace fs = std::filesystem;

fs::path HostPath(std::string_view hostPath) {
  return fs::path(std::string(hostPath));
}

// Why status is no file to read or write whole; empty for a regular file.
std::string NotARegularFile(const fs::file_status& status) {
  switch (status.type()) {
    case fs::file_type::regular:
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

}  // namespace

bool ProgramHost::ReadHostFile(std::string_view hostPath, std::string& text, std::string& error) {
  const fs::path path = HostPath(hostPath);
  std::error_code code;
  const fs::file_status status = fs::status(path, code);
  if (!fs::exists(status)) {
    error = "cannot read it";
    return false;
  }
  // Checked before opening, since opening a pipe could wait for a writer. For a regular file this
  // also empties error.
  if (error = NotARegularFile(status); !error.empty()) return false;
  std::ifstream in(path, std::ios::binary);
  // One byte more than is taken tells a file that is too large, even one
  // that grew after its type was looked at.
  std::string read(kHostFileMaxSize + 1, '\0');
  in.read(read.data(), static_cast<std::streamsize>(read.size()));
  // A file shorter than the buffer sets eofbit and failbit, so fail() would refuse every ordinary
  // file; only badbit means a failed read.
  if (!in.is_open() || in.bad()) {
    error = "cannot read it";
    return false;
  }
  read.resize(static_cast<size_t>(in.gcount()));
  if (read.size() > kHostFileMaxSize) {
    error = "is larger than 1 MiB";
    return false;
  }
  text = std::move(read);
  return true;
}

bool ProgramHost::HostFileExists(std::string_view hostPath) {
  std::error_code code;
  // The link itself is looked at, not its target, so a link that points nowhere still counts as
  // existing.
  return fs::exists(fs::symlink_status(HostPath(hostPath), code));
}

bool ProgramHost::CanWriteHostFile(std::string_view hostPath, std::string& error) {
  const fs::path path = HostPath(hostPath);
  std::error_code code;
  const fs::file_status status = fs::status(path, code);
  if (fs::exists(status)) {
    error = NotARegularFile(status);
    return error.empty();
  }
  // A bare name such as notes.txt has no parent path, so the current folder is checked; a path
  // ending in a slash has no filename and is refused.
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  if (fs::is_directory(folder, code) && !path.filename().empty()) return true;
  error = "cannot write it";
  return false;
}

bool ProgramHost::WriteHostFile(std::string_view hostPath, std::string_view text,
                                std::string& error) {
  if (!CanWriteHostFile(hostPath, error)) return false;
  std::ofstream out(HostPath(hostPath), std::ios::binary | std::ios::trunc);
  out << text;
  // Pushes out the buffered bytes so that a late failure, such as a full disk, shows in the test
  // below; the destructor would swallow it.
  out.flush();
  if (out) return true;
  error = "cannot write it";
  return false;
}

bool ProgramHost::ReplaceHostFile(std::string_view from, std::string_view to) {
  std::error_code code;
  // Takes the place of an existing file at to; a rename does not copy, so it fails between file
  // systems.
  fs::rename(HostPath(from), HostPath(to), code);
  return !code;
}

void ProgramHost::RemoveHostFile(std::string_view hostPath) {
  std::error_code code;
  fs::remove(HostPath(hostPath), code);
}

}  // namespace screen
