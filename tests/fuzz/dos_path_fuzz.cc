// ParseDosPath on any text: a path that parses, printed back in full, parses
// to the same drive and names; no empty name is taken; "/" is "\"; and case
// changes nothing but the case of the names.
//
// Input: the current directory of every drive ("\PBOOK"), a NUL, then the
// path; without a NUL the whole input is the path and the current directory
// is the root. The current drive is C:.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dos/dos_path.h"
#include "fuzz_check.h"

namespace {

constexpr uint8_t kCurrentDrive = 2;

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

std::string Printed(const dos::DosPath& path) {
  std::string text = std::string(1, static_cast<char>('A' + path.drive)) + ":\\";
  for (size_t i = 0; i < path.names.size(); ++i) text += (i == 0 ? "" : "\\") + path.names[i];
  return text;
}

std::string Described(const dos::DosPath& path) {
  std::string text = "drive " + std::to_string(path.drive) + ", names";
  for (const std::string& name : path.names) text += " [" + fuzz::Escaped(name) + "]";
  return text;
}

// Two separators in a row anywhere after the drive: a name between them is empty.
bool HasEmptyName(std::string_view path) {
  if (path.size() >= 2 && path[1] == ':') path.remove_prefix(2);
  for (size_t i = 1; i < path.size(); ++i)
    if (IsSeparator(path[i - 1]) && IsSeparator(path[i])) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t nul = input.find('\0');
  const std::string currentDir =
      nul == std::string_view::npos ? std::string("\\") : std::string(input.substr(0, nul));
  const std::string path(nul == std::string_view::npos ? input : input.substr(nul + 1));
  const auto currentDirOf = [&](uint8_t) { return currentDir; };
  const std::string context =
      "path [" + fuzz::Escaped(path) + "], current directory [" + fuzz::Escaped(currentDir) + "]";

  dos::DosPath parsed;
  const dos::ErrorCode code = dos::ParseDosPath(path, kCurrentDrive, currentDirOf, parsed);

  std::string backslashed = path;
  std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
  dos::DosPath parsedBackslashed;
  fuzz::Check(
      dos::ParseDosPath(backslashed, kCurrentDrive, currentDirOf, parsedBackslashed) == code &&
          (code != dos::kOk || parsedBackslashed == parsed),
      "\"/\" separates names as \"\\\" does", context);

  const auto upperDirOf = [&](uint8_t) { return dos::DosUpperCase(currentDir); };
  dos::DosPath parsedUpper;
  const dos::ErrorCode upperCode =
      dos::ParseDosPath(dos::DosUpperCase(path), kCurrentDrive, upperDirOf, parsedUpper);
  fuzz::Check(upperCode == code, "a path in upper case parses as it does in its own case", context);

  if (code != dos::kOk) return 0;
  fuzz::Check(!HasEmptyName(path), "a path with an empty name is refused",
              context + " gave " + Described(parsed));
  fuzz::Check(parsed.drive < 26, "the drive is a letter", context);
  for (const std::string& name : parsed.names) {
    fuzz::Check(
        !name.empty() && name != "." && name != ".." &&
            name.find_first_of("\\/") == std::string::npos && dos::CheckDosName(name) == dos::kOk,
        "every name taken stands in a path as itself", context + " gave " + Described(parsed));
  }
  dos::DosPath upperNames = parsed;
  for (std::string& name : upperNames.names) name = dos::DosUpperCase(name);
  fuzz::Check(
      parsedUpper == upperNames, "a path in upper case gives its names in upper case",
      context + " gave " + Described(parsed) + " and in upper case " + Described(parsedUpper));

  const std::string printed = Printed(parsed);
  dos::DosPath reparsed;
  const dos::ErrorCode again = dos::ParseDosPath(printed, kCurrentDrive, currentDirOf, reparsed);
  fuzz::Check(again == dos::kOk && reparsed == parsed,
              "a path that parses, printed back, parses the same",
              context + " gave " + Described(parsed) + "; printed back [" + fuzz::Escaped(printed) +
                  "] gave code " + std::to_string(again) + ", " + Described(reparsed));
  return 0;
}
