#include "dos/dos_path.h"

#include <algorithm>
#include <array>

#include "dos/code_page_437.h"

namespace dos {
namespace {

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

bool IsRefusedCharacter(unsigned char c) {
  constexpr std::string_view kRefused = "\"*+,/:;<=>?[\\]|";
  return c < 0x20 || kRefused.find(static_cast<char>(c)) != std::string_view::npos;
}

// DOS takes these names for its devices whatever extension follows them.
bool IsDeviceName(std::string_view name) {
  constexpr std::array<std::string_view, 11> kDevices = {
      "CON", "NUL", "PRN", "AUX", "COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3"};
  const std::string base = DosUpperCase(name.substr(0, name.find('.')));
  for (std::string_view device : kDevices) {
    if (base == device) return true;
  }
  return false;
}

// The name DOS takes written as written: the blanks around its name and its
// extension dropped (DOS pads both with blanks: " A " is A, "NUL .TXT" is
// NUL.TXT; blanks within them stay), and the dot of a name without an
// extension ("A." is A). A name of dots only ("...") or one that
// ends in a dot after an extension ("A.B.") DOS refuses: as a file not found
// when it ends the path (last), as a path not found on the way. Other names
// DOS would not hold, too long or with more dots ("ZOV.EXE.PARTIAL-COPY"),
// are the host's, whole. "." and ".." stay as they are.
ErrorCode TakeDosName(std::string_view written, bool last, std::string& name) {
  for (unsigned char c : written) {
    if (IsRefusedCharacter(c)) return kPathNotFound;
  }
  name.clear();
  for (size_t start = 0;;) {
    const size_t dot = std::min(written.find('.', start), written.size());
    std::string_view part = written.substr(start, dot - start);
    part.remove_prefix(std::min(part.find_first_not_of(' '), part.size()));
    part.remove_suffix(part.size() - (part.find_last_not_of(' ') + 1));
    name += part;
    if (dot == written.size()) break;
    name += '.';
    start = dot + 1;
  }
  if (name.empty()) return kPathNotFound;
  if (name == "." || name == "..") return kOk;
  if (name.back() == '.') {
    if (name.find('.') != name.size() - 1) return last ? kFileNotFound : kPathNotFound;
    name.pop_back();
  }
  return IsDeviceName(name) ? kAccessDenied : kOk;
}

// Splits the part after the drive into names and applies them to names; last
// tells whether text ends the path (it does not for the current directory).
ErrorCode ApplyNames(std::string_view text, bool last, std::vector<std::string>& names) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = start;
    while (end < text.size() && !IsSeparator(text[end])) ++end;
    std::string name;
    if (const ErrorCode error =
            TakeDosName(text.substr(start, end - start), last && end >= text.size(), name);
        error != kOk) {
      return error;
    }
    if (name == "..") {
      if (!names.empty()) names.pop_back();
    } else if (name != ".") {
      names.push_back(std::move(name));
    }
    start = end + 1;
  }
  return kOk;
}

}  // namespace

std::string DosUpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(Cp437UpperCase(static_cast<unsigned char>(c)));
  return upper;
}

ErrorCode CheckDosName(std::string_view name) {
  std::string taken;
  if (const ErrorCode error = TakeDosName(name, true, taken); error != kOk) return error;
  return taken == name ? kOk : kPathNotFound;
}

ErrorCode ParseDosPath(std::string_view path, uint8_t currentDrive,
                       const CurrentDirOf& currentDirOf, DosPath& result) {
  if (path.empty()) return kPathNotFound;
  // DOS ends a path at a blank before it has begun, and finds no such file.
  if (path.front() == ' ') return kFileNotFound;
  DosPath parsed;
  parsed.drive = currentDrive;
  if (path.size() >= 2 && path[1] == ':') {
    const char letter = static_cast<char>(Cp437UpperCase(static_cast<unsigned char>(path[0])));
    if (letter < 'A' || letter > 'Z') return kPathNotFound;
    parsed.drive = static_cast<uint8_t>(letter - 'A');
    path.remove_prefix(2);
  }
  if (path.empty() || !IsSeparator(path.front())) {
    const std::string current = currentDirOf(parsed.drive);
    if (!current.empty() && IsSeparator(current.front())) {
      if (const ErrorCode error = ApplyNames(current.substr(1), false, parsed.names);
          error != kOk) {
        return error;
      }
    }
  } else {
    path.remove_prefix(1);
  }
  // One separator may close the path: "C:\PBOOK\" names the folder C:\PBOOK.
  // A second one before it closes an empty name, as in "C:\A\\B".
  if (path.size() > 1 && IsSeparator(path.back())) {
    path.remove_suffix(1);
    if (IsSeparator(path.back())) return kPathNotFound;
  }
  if (const ErrorCode error = ApplyNames(path, true, parsed.names); error != kOk) return error;
  result = std::move(parsed);
  return kOk;
}

}  // namespace dos
