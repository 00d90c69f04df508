#include "dos/dosbox_config.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

#include "dos/utf8_path.h"

namespace dos {
namespace {

namespace fs = std::filesystem;

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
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

std::string Folder(const std::string& word, const std::string& home,
                   const std::string& workingDir) {
  std::string folder = word;
  if (folder == "~" || folder.starts_with("~/")) folder = home + folder.substr(1);
  fs::path path = PathFromUtf8(folder);
  if (path.is_relative()) path = PathFromUtf8(workingDir) / path;
  std::string normal = Utf8FromPath(path.lexically_normal());
  if (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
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
    const std::string option = Lower(words[i]);
    if (!option.starts_with("-") || option.size() == 1) {
      line.positional.push_back(words[i]);
    } else if (option == "-u") {
      line.unmount = true;
    } else if (std::find(kWithValue.begin(), kWithValue.end(), option) != kWithValue.end()) {
      if (i + 1 == words.size()) {
        reason = words[i] + " needs a value";
        return std::nullopt;
      }
      if (option == "-t") line.type = Lower(words[i + 1]);
      ++i;
    }
  }
  return line;
}

}  // namespace

bool ReadDosboxMounts(std::string_view text, const std::string& home, const std::string& workingDir,
                      std::vector<DosboxMount>& mounts, std::string& error) {
  std::array<std::optional<DosboxMount>, 26> drives;
  bool inAutoexec = false;
  int number = 0;
  while (!text.empty()) {
    ++number;
    const size_t end = text.find('\n');
    const std::string_view line = Trimmed(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.starts_with("[")) {
      inAutoexec = Lower(Trimmed(line)) == "[autoexec]";
      continue;
    }
    if (!inAutoexec || line.empty() || line.starts_with("#")) continue;

    const std::string at = "line " + std::to_string(number) + ": ";
    const auto words = Words(line);
    if (!words) {
      const std::string first = Lower(line.substr(0, line.find_first_of(" \t")));
      if (first != "mount" && first != "@mount") continue;
      error = at + "a quote is not closed";
      return false;
    }
    if (words->empty()) continue;
    const std::string command = Lower((*words)[0]);
    if (command != "mount" && command != "@mount") continue;

    std::string reason;
    const auto parsed = Options(*words, reason);
    if (!parsed) {
      error = at + reason;
      return false;
    }
    const auto letter = parsed->positional.empty() ? std::nullopt : Letter(parsed->positional[0]);
    if (!letter) {
      error = at + "mount needs a drive letter first, as in mount c ~/dos";
      return false;
    }
    std::optional<DosboxMount>& drive = drives[static_cast<size_t>(*letter - 'A')];
    if (parsed->unmount) {
      drive.reset();
      continue;
    }
    if (parsed->positional.size() != 2) {
      error = at + (parsed->positional.size() < 2
                        ? "mount needs a folder after the letter"
                        : "a word too many; put a folder with blanks in double quotes");
      return false;
    }
    if (parsed->type != "dir" && parsed->type != "floppy" && parsed->type != "cdrom") {
      error = at + "-t " + parsed->type + " is not a type of folder drive (dir, floppy, cdrom)";
      return false;
    }
    if (drive) {
      error = at + *letter + ": is mounted already, on line " + std::to_string(drive->line);
      return false;
    }
    const std::string folder = Folder(parsed->positional[1], home, workingDir);
    std::error_code status;
    if (!fs::is_directory(PathFromUtf8(folder), status)) {
      error = at + folder + " is not a folder";
      return false;
    }
    drive = DosboxMount{*letter, folder, parsed->type == "cdrom", number};
  }
  mounts.clear();
  for (const auto& drive : drives)
    if (drive) mounts.push_back(*drive);
  return true;
}

bool ReadDosboxConfigFile(const std::string& path, const std::string& home,
                          const std::string& workingDir, std::vector<DosboxMount>& mounts,
                          std::string& error) {
  std::ifstream in(PathFromUtf8(path), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::error_code status;
  if (!in || !fs::is_regular_file(PathFromUtf8(path), status)) {
    error = "cannot read it";
    return false;
  }
  return ReadDosboxMounts(text.str(), home, workingDir, mounts, error);
}

}  // namespace dos
