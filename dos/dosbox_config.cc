#include "dos/dosbox_config.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <system_error>

#include "dos/ascii_case.h"
#include "dos/escaped_text.h"
#include "dos/utf8_path.h"

namespace dos {
namespace {

namespace fs = std::filesystem;

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The words of a line; a double-quoted part belongs to its word without the
// quotes. nullopt for an unclosed quote.
std::optional<std::vector<std::string>> Words(std::string_view line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i == line.size()) break;
    std::string word;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
      if (line[i] == '"') {
        const size_t close = line.find('"', i + 1);
        if (close == std::string_view::npos) return std::nullopt;
        word += line.substr(i + 1, close - i - 1);
        i = close + 1;
      } else {
        word += line[i++];
      }
    }
    words.push_back(std::move(word));
  }
  return words;
}

std::optional<char> Letter(std::string_view word) {
  if (word.empty() || word.size() > 2 || (word.size() == 2 && word[1] != ':')) return std::nullopt;
  const char c = word[0];
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return c;
  return std::nullopt;
}

// The line without the redirections the shell takes off it: "> file",
// ">> file", "< file", and "|" with all after it. Quoted parts are kept.
std::string WithoutRedirections(std::string_view line) {
  std::string kept;
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') quoted = !quoted;
    if (quoted || (c != '>' && c != '<' && c != '|')) {
      kept += c;
      continue;
    }
    if (c == '|') break;
    if (c == '>' && i + 1 < line.size() && line[i + 1] == '>') ++i;
    ++i;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    while (i < line.size() && line[i] != ' ' && line[i] != '<' && line[i] != '|') ++i;
    --i;
  }
  return kept;
}

// The program a command word runs: "mount" for MOUNT, mount.com, z:mount and
// z:\mount.com, all of which the shell finds on DOSBox's own drive.
std::string Program(std::string_view word) {
  std::string program = AsciiLower(word);
  if (program.starts_with("z:")) program.erase(0, 2);
  if (program.starts_with("\\")) program.erase(0, 1);
  if (program.ends_with(".com")) program.erase(program.size() - 4);
  return program;
}

// word with "~", "~/..." or "~user/..." at its start written out ("\\" ends
// the name as well as "/", as on Windows); nullopt when it has none or the
// user has no home.
std::optional<std::string> HomeWrittenOut(const std::string& word, const HomeOf& homeOf) {
  if (!word.starts_with("~") || !homeOf) return std::nullopt;
  const size_t slash = std::min(word.find_first_of("/\\"), word.size());
  const auto home = homeOf(word.substr(1, slash - 1));
  if (!home || home->empty()) return std::nullopt;
  return *home + word.substr(slash);
}

// The folder as the host's kernel finds it, links and ".." taken in the order
// they come (a "link/.." is the folder above the link's target, not the
// folder the text shows); as written where it is not there.
std::string Absolute(const std::string& folder, const std::string& workingDir) {
  fs::path path = PathFromUtf8(folder);
  if (path.is_relative()) path = PathFromUtf8(workingDir) / path;
  std::error_code error;
  const fs::path found = fs::canonical(path, error);
  std::string full = Utf8FromPath(error ? path : found);
  if (full.size() > 1 && full.back() == '/') full.pop_back();
  return full;
}

bool IsFolder(const std::string& folder) {
  std::error_code status;
  return fs::is_directory(PathFromUtf8(folder), status);
}

// The folder a mount line names, as DOSBox finds it: as written when that is
// a folder, else with the home written out.
std::string Folder(const std::string& word, const HomeOf& homeOf, const std::string& workingDir) {
  const std::string written = Absolute(word, workingDir);
  if (IsFolder(written)) return written;
  const auto expanded = HomeWrittenOut(word, homeOf);
  return expanded ? Absolute(*expanded, workingDir) : written;
}

struct Line {
  std::vector<std::string> positional;
  std::string type = "dir";
  bool unmount = false;
};

// Splits a mount command's words (after "mount") into options and the rest;
// the reason when an option lacks its value.
std::optional<Line> Options(const std::vector<std::string>& words, std::string& reason) {
  constexpr std::array<std::string_view, 5> kWithValue = {"-t", "-label", "-size", "-freesize",
                                                          "-usecd"};
  Line line;
  for (size_t i = 1; i < words.size(); ++i) {
    const std::string option = AsciiLower(words[i]);
    if (!option.starts_with("-") || option.size() == 1) {
      line.positional.push_back(words[i]);
    } else if (option == "-u") {
      line.unmount = true;
    } else if (std::find(kWithValue.begin(), kWithValue.end(), option) != kWithValue.end()) {
      if (i + 1 == words.size()) {
        reason = EscapedText(words[i]) + " needs a value";
        return std::nullopt;
      }
      if (option == "-t") line.type = AsciiLower(words[i + 1]);
      ++i;
    }
  }
  return line;
}

// The sections of a DOSBox 0.74 configuration; a header naming another one
// changes nothing.
bool IsSection(const std::string& name) {
  constexpr std::array<std::string_view, 14> kSections = {
      "sdl", "dosbox",  "render",   "cpu",    "mixer", "midi", "sblaster",
      "gus", "speaker", "joystick", "serial", "dos",   "ipx",  "autoexec"};
  return std::find(kSections.begin(), kSections.end(), name) != kSections.end();
}

// What one line of [autoexec] does to the drives; false with the reason when
// it is refused. Sets exited on "exit".
bool RunLine(std::string_view line, int number, const HomeOf& homeOf, const std::string& workingDir,
             std::array<std::optional<DosboxMount>, 26>& drives, bool& exited,
             std::string& reason) {
  if (line.starts_with("@")) line = Trimmed(line.substr(1));
  const std::string command = WithoutRedirections(line);
  const std::string program = Program(command.substr(0, command.find_first_of(" \t")));
  if (program == "exit") {
    exited = true;
    return true;
  }
  if (program == "imgmount") {
    reason = "imgmount mounts a disk image, which these programs cannot read: mount a folder";
    return false;
  }
  if (program != "mount") return true;
  const auto words = Words(command);
  if (!words) {
    reason = "a quote is not closed";
    return false;
  }
  const auto parsed = Options(*words, reason);
  if (!parsed) return false;
  // Only lists the drives.
  if (parsed->positional.empty() && !parsed->unmount) return true;
  const auto letter = parsed->positional.empty() ? std::nullopt : Letter(parsed->positional[0]);
  if (!letter) {
    reason = "mount needs a drive letter first, as in mount c ~/dos";
    return false;
  }
  if (*letter == 'Z') {
    reason = "Z: is DOSBox's own drive, which mount does not change";
    return false;
  }
  std::optional<DosboxMount>& drive = drives[static_cast<size_t>(*letter - 'A')];
  if (parsed->unmount) {
    drive = DosboxMount{*letter, "", false, number};
    return true;
  }
  if (parsed->positional.size() != 2) {
    reason = parsed->positional.size() < 2
                 ? "mount needs a folder after the letter"
                 : "a word too many; put a folder with blanks in double quotes";
    return false;
  }
  if (parsed->type != "dir" && parsed->type != "floppy" && parsed->type != "cdrom") {
    reason =
        "-t " + EscapedText(parsed->type) + " is not a type of folder drive (dir, floppy, cdrom)";
    return false;
  }
  if (drive && !drive->folder.empty()) {
    reason =
        std::string(1, *letter) + ": is mounted already, on line " + std::to_string(drive->line);
    return false;
  }
  const std::string folder = Folder(parsed->positional[1], homeOf, workingDir);
  if (!IsFolder(folder)) {
    reason = EscapedText(folder) + " is not a folder";
    return false;
  }
  drive = DosboxMount{*letter, folder, parsed->type == "cdrom", number};
  return true;
}

}  // namespace

bool ReadDosboxMounts(std::string_view text, const HomeOf& homeOf, const std::string& workingDir,
                      std::vector<DosboxMount>& mounts, std::string& error) {
  std::array<std::optional<DosboxMount>, 26> drives;
  bool inAutoexec = false;
  bool exited = false;
  int number = 0;
  while (!text.empty() && !exited) {
    ++number;
    const size_t end = text.find('\n');
    const std::string_view line = Trimmed(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty() || line.starts_with("#") || line.starts_with("%")) continue;
    if (line.starts_with("[")) {
      if (const size_t close = line.find(']'); close != std::string_view::npos) {
        const std::string name = AsciiLower(line.substr(1, close - 1));
        if (IsSection(name)) inAutoexec = name == "autoexec";
      }
      continue;
    }
    if (!inAutoexec) continue;
    std::string reason;
    if (!RunLine(line, number, homeOf, workingDir, drives, exited, reason)) {
      error = "line " + std::to_string(number) + ": " + reason;
      return false;
    }
  }
  mounts.clear();
  for (const auto& drive : drives)
    if (drive) mounts.push_back(*drive);
  return true;
}

bool ReadDosboxConfigFile(const std::string& path, const ReadHostText& readText,
                          const HomeOf& homeOf, const std::string& workingDir,
                          std::vector<DosboxMount>& mounts, std::string& error) {
  std::string text;
  if (!readText) {
    error = "it cannot be read on this host";
    return false;
  }
  if (!readText(path, text, error)) {
    // "is a pipe, ..." follows the file's name; here it follows a colon.
    if (error.starts_with("is ")) error = "it " + error;
    return false;
  }
  return ReadDosboxMounts(text, homeOf, workingDir, mounts, error);
}

}  // namespace dos
