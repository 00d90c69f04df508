// The DOSBox configuration reader on any text, in a folder of a few real
// folders: what it mounts is a set of drives in letter order, each on an
// absolute, normal folder that is there, and named by a line of the text; a
// refusal names a line of the text in one line without control bytes and
// leaves the drives as they were; CR LF line ends read as LF ones.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dosbox_config.h"
#include "dos/utf8_path.h"
#include "fuzz_check.h"
#include "test_helpers.h"

namespace {

namespace fs = std::filesystem;

// The folder the lines count from, with folders to mount in it and homes beside it.
struct Setting {
  Setting() {
    for (const char* folder : {"work/dos/c", "work/Phone Book", "work/a", "home/dos", "user/c"})
      fs::create_directories(folders / folder);
    workingDir = testing_support::Utf8(folders / "work");
    fuzz::FoldersToRemove().push_back(folders.path());
  }
  testing_support::TempDir folders;
  std::string workingDir;
  dos::HomeOf homeOf = [this](const std::string& user) -> std::optional<std::string> {
    if (user.empty()) return testing_support::Utf8(folders / "home");
    if (user == "user") return testing_support::Utf8(folders / "user");
    return std::nullopt;
  };
};

struct Result {
  bool read = false;
  std::vector<dos::DosboxMount> mounts;
  std::string error;
  bool operator==(const Result&) const = default;
};

// A drive that no text mounts, to see that a refusal leaves mounts alone.
const dos::DosboxMount kUntouched{'Y', "untouched", true, 999};

Result Read(const Setting& setting, std::string_view text) {
  Result result;
  result.mounts = {kUntouched};
  result.read =
      dos::ReadDosboxMounts(text, setting.homeOf, setting.workingDir, result.mounts, result.error);
  return result;
}

std::string Described(const Result& result) {
  if (!result.read) return "refused: " + fuzz::Escaped(result.error);
  std::string text = "mounts:";
  for (const dos::DosboxMount& mount : result.mounts)
    text += std::string(" ") + mount.letter + "=[" + fuzz::Escaped(mount.folder) + "]" +
            (mount.readOnly ? " cdrom" : "") + " line " + std::to_string(mount.line);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Setting setting;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Lines as the reader counts them: a last line without its line feed counts too.
  const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) +
                    (text.empty() || text.back() == '\n' ? 0 : 1);
  const Result result = Read(setting, text);
  const std::string context = "text [" + fuzz::Escaped(text) + "] gave " + Described(result);

  if (result.read) {
    for (size_t i = 0; i < result.mounts.size(); ++i) {
      const dos::DosboxMount& mount = result.mounts[i];
      fuzz::Check(mount.letter >= 'A' && mount.letter <= 'Y' &&
                      (i == 0 || result.mounts[i - 1].letter < mount.letter),
                  "the drives are letters A to Y, each once, in letter order", context);
      fuzz::Check(mount.line >= 1 && mount.line <= lines, "each drive names a line of the text",
                  context);
      if (mount.folder.empty()) {
        fuzz::Check(!mount.readOnly, "an unmounted letter is no CD-ROM", context);
        continue;
      }
      const fs::path folder = dos::PathFromUtf8(mount.folder);
      fuzz::Check(folder.is_absolute() && folder == folder.lexically_normal() &&
                      (mount.folder == "/" || mount.folder.back() != '/') &&
                      fs::is_directory(folder),
                  "each drive's folder is absolute, normal and there", context);
    }
  } else {
    fuzz::Check(result.mounts.size() == 1 && result.mounts[0] == kUntouched,
                "a refused text leaves the drives as they were", context);
    int line = 0;
    const bool named = std::sscanf(result.error.c_str(), "line %d: ", &line) == 1 &&
                       result.error.starts_with("line " + std::to_string(line) + ": ");
    fuzz::Check(named && line >= 1 && line <= lines, "a refusal names a line of the text", context);
    fuzz::Check(std::none_of(result.error.begin(), result.error.end(),
                             [](char c) {
                               const auto byte = static_cast<unsigned char>(c);
                               return byte < 0x20 || byte == 0x7F;
                             }),
                "a refusal is one line without control bytes", context);
  }

  std::string crlf;
  for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const Result withCrlf = Read(setting, crlf);
  fuzz::Check(withCrlf == result, "CR LF line ends read as LF ones",
              context + "; with CR LF " + Described(withCrlf));
  return 0;
}
