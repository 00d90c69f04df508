/*
 * Works on host files by path through std::filesystem and streams, bypassing any Dos. Lookups,
 * renames and removals take an error_code, so their failures come back as results instead of
 * exceptions. Writing first passes the check in CanWriteHostFile, which also supplies the reason
 * for a refusal.
 */
#include "program/program_host.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "dos/host_text_file.h"

namespace program {
namespace {

namespace fs = std::filesystem;

fs::path HostPath(std::string_view hostPath) {
  return fs::path(std::string(hostPath));
}

}  // namespace

bool ProgramHost::ReadHostFile(std::string_view hostPath, std::string& text, std::string& error) {
  return dos::ReadHostTextFile(HostPath(hostPath), text, error);
}

// symlink_status does not follow links, so a link whose target is missing still counts as
// existing.
bool ProgramHost::HostFileExists(std::string_view hostPath) {
  std::error_code code;
  return fs::exists(fs::symlink_status(HostPath(hostPath), code));
}

bool ProgramHost::CanWriteHostFile(std::string_view hostPath, std::string& error) {
  const fs::path path = HostPath(hostPath);
  std::error_code code;
  const fs::file_status status = fs::status(path, code);
  if (fs::exists(status)) {
    error = dos::NotARegularFile(status);
    return error.empty();
  }
  // A bare name such as "a.txt" has no parent path, so the working directory is checked; "dir/"
  // has an empty filename and is refused.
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
  // Flushed before the test, since a full disk may show only when buffered text goes out.
  out.flush();
  if (out) return true;
  error = "cannot write it";
  return false;
}

bool ProgramHost::ReplaceHostFile(std::string_view from, std::string_view to) {
  std::error_code code;
  fs::rename(HostPath(from), HostPath(to), code);
  return !code;
}

void ProgramHost::RemoveHostFile(std::string_view hostPath) {
  std::error_code code;
  fs::remove(HostPath(hostPath), code);
}

}  // namespace program
