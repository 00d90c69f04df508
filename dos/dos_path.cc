#include "dos/dos_path.h"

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

// Splits the part after the drive into names and applies them to names.
ErrorCode ApplyNames(std::string_view text, std::vector<std::string>& names) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = start;
    while (end < text.size() && !IsSeparator(text[end])) ++end;
    const std::string_view name = text.substr(start, end - start);
    if (name.empty()) return kPathNotFound;
    if (name == "..") {
      if (!names.empty()) names.pop_back();
    } else if (name != ".") {
      if (const ErrorCode error = CheckDosName(name); error != kOk) return error;
      names.emplace_back(name);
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
  if (name.empty()) return kPathNotFound;
  for (unsigned char c : name) {
    if (IsRefusedCharacter(c)) return kPathNotFound;
  }
  return IsDeviceName(name) ? kAccessDenied : kOk;
}

ErrorCode ParseDosPath(std::string_view path, uint8_t currentDrive,
                       const CurrentDirOf& currentDirOf, DosPath& result) {
  if (path.empty()) return kPathNotFound;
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
      if (const ErrorCode error = ApplyNames(current.substr(1), parsed.names); error != kOk) {
        return error;
      }
    }
  } else {
    path.remove_prefix(1);
  }
  // One separator may close the path: "C:\PBOOK\" names the folder C:\PBOOK.
  if (path.size() > 1 && IsSeparator(path.back())) path.remove_suffix(1);
  if (const ErrorCode error = ApplyNames(path, parsed.names); error != kOk) return error;
  result = std::move(parsed);
  return kOk;
}

}  // namespace dos
