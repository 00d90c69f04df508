// What the fuzz targets assert with: a property that does not hold prints
// itself and what it was checked on, then aborts, which libFuzzer reports as a
// finding and keeps the input of.
#pragma once

#include <concepts>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace fuzz {

// text with every byte outside printable ASCII as \xHH, so a report shows
// exactly what a property saw.
inline std::string Escaped(std::string_view text) {
  std::string escaped;
  for (const unsigned char c : text) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      escaped += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      escaped += hex;
    }
  }
  return escaped;
}

// The temporary folders of a target, which an abort would leave behind: Fail
// removes them first, so that replaying a finding leaves nothing.
inline std::vector<std::filesystem::path>& FoldersToRemove() {
  static std::vector<std::filesystem::path> folders;
  return folders;
}

[[noreturn]] inline void Fail(std::string_view property, std::string_view detail) {
  std::fprintf(stderr, "\nProperty failed: %.*s\n", static_cast<int>(property.size()),
               property.data());
  if (!detail.empty()) std::fprintf(stderr, "%s\n", std::string(detail).c_str());
  for (const std::filesystem::path& folder : FoldersToRemove()) {
    std::error_code error;
    std::filesystem::remove_all(folder, error);
  }
  std::abort();
}

inline void Check(bool holds, std::string_view property, std::string_view detail = {}) {
  if (!holds) Fail(property, detail);
}

// The same with the detail made only when the property fails, for checks
// that run many times an input.
template <typename Detail>
requires std::invocable<Detail>
inline void Check(bool holds, std::string_view property, Detail&& detail) {
  if (!holds) Fail(property, detail());
}

// A message for a person: one line, its line feed last, of printable ASCII
// only, so no byte that it quotes breaks the line or reaches the terminal as
// a control.
inline bool IsOneLineOfPrintableAscii(std::string_view message) {
  if (message.empty() || message.back() != '\n') return false;
  message.remove_suffix(1);
  for (const unsigned char c : message)
    if (c < 0x20 || c >= 0x7F) return false;
  return true;
}

// The lines of text, without their line feeds; a last line without one
// counts too.
inline std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    lines.emplace_back(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  return lines;
}

}  // namespace fuzz
