// ZOV.EXE of this distribution: a stand-in for the resident phone book. It
// carries one settings block holding the built-in defaults, the block that the
// installer and ZOVCFIG find and rewrite, and when run it reads that block back
// from its own file and prints the settings it holds:
//
//   Dovrin Phone V4.4 (stand-in for the resident phone book)
//   Data file:        C:\*.D@T
//   Pop-up hot key:   0x0C19 CTRL-ALT-P
//   ...
//
// The identifier 05 "PHONE" occurs once in this program file, at the start of
// that block: the utilities patch the copy nearest the end of the file, so a
// second copy would take the changes instead. Nothing here links the defaults
// of common::SettingsBlock, and the identifier to search for is made at run
// time rather than written down a second time.
//
// Exit code 0 after printing; 1 when the file cannot be read or holds no whole
// block; 2 for an argument other than --help or --version, named on one line.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "common/settings_block.h"
#include "config/settings_report.h"
#include "dos/escaped_text.h"
#include "program/output_reader.h"
#include "program/program_file.h"

namespace {

using common::SettingsBlock;
using common::SettingsBlockSize;
using Bytes = std::vector<uint8_t>;

struct BlockImage {
  uint8_t bytes[SettingsBlockSize];
};

constexpr void PutText(BlockImage& image, size_t offset, std::string_view text) {
  image.bytes[offset] = static_cast<uint8_t>(text.size());
  for (size_t i = 0; i < text.size(); ++i)
    image.bytes[offset + 1 + i] = static_cast<uint8_t>(text[i]);
}

constexpr void PutWord(BlockImage& image, size_t offset, uint16_t value) {
  image.bytes[offset] = static_cast<uint8_t>(value & 0xFF);
  image.bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

constexpr BlockImage DefaultBlock() {
  BlockImage image{};
  PutText(image, SettingsBlock::kIdOffset, "PHONE");
  PutWord(image, SettingsBlock::kOpaque2Offset, 0x0457);
  PutText(image, SettingsBlock::kDataFilePathOffset, "C:\\*.D@T");
  PutWord(image, SettingsBlock::kOpaque3Offset, 0x4301);
  PutWord(image, SettingsBlock::kPopupHotKeyOffset, 0x0C19);
  PutWord(image, SettingsBlock::kPasteHotKeyOffset, 0x0C1E);
  image.bytes[SettingsBlock::kModemPresentOffset] = 0;
  image.bytes[SettingsBlock::kComPortOffset] = 2;
  image.bytes[SettingsBlock::kComIrqOffset] = 3;
  PutText(image, SettingsBlock::kDialPrefixOffset, "ATDP");
  return image;
}

// Initialised data, so it lies in the program file as a whole; volatile so the
// compiler neither folds it into code nor describes its value a second time.
[[gnu::used]] constinit const volatile BlockImage kBuiltInBlock = DefaultBlock();

// Read at run time, so the compiler cannot put the identifier together at build
// time and leave a copy of it in the code.
volatile char caseShift = 'a' - 'A';

Bytes Identifier() {
  Bytes id{0x05};
  for (const char letter : std::string_view("phone"))
    id.push_back(static_cast<uint8_t>(letter - caseShift));
  return id;
}

bool ReadFile(const std::string& path, Bytes& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

void PrintSettings(const uint8_t* block) {
  std::printf("Dovrin Phone V4.4 (stand-in for the resident phone book)\n%s",
              config::SettingsReport(block).c_str());
}

// 0 when everything printed reached stdout or its reader went away, else 1
// with the reason on stderr.
int FinishOutput() {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  const int error = errno;
  if (program::OutputReaderGone(error)) return 0;
  std::fprintf(stderr, "ZOV.EXE: cannot write the output: %s\n", std::strerror(error));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    const std::string_view arg = argv[1];
    if (argc == 2 && arg == "--help") {
      std::printf(
          "Usage: ZOV.EXE\n"
          "A stand-in for the Dovrin Phone resident phone book: prints the settings\n"
          "that the settings block of this file holds, as the installer and ZOVCFIG\n"
          "left them. It takes no other arguments.\n");
      return FinishOutput();
    }
    if (argc == 2 && arg == "--version") {
      std::printf("ZOV.EXE (Dovrin Phone) V4.4\n");
      return FinishOutput();
    }
    // As the utilities say it: the first argument not understood, by name.
    std::string problem = "--help and --version take nothing else";
    for (int i = 1; i < argc; ++i) {
      const std::string_view refused = argv[i];
      if (refused == "--help" || refused == "--version") continue;
      problem = dos::EscapedText(refused) +
                (refused.starts_with("-") ? ": unknown option" : ": unexpected argument");
      break;
    }
    std::fprintf(stderr, "ZOV.EXE: %s; usage: ZOV.EXE [--help | --version]\n", problem.c_str());
    return 2;
  }

  const std::string self = program::ProgramFilePath(argv[0]);
  Bytes file;
  if (!ReadFile(self, file)) {
    std::fprintf(stderr, "ZOV.EXE: cannot read the program file %s\n",
                 dos::EscapedText(self).c_str());
    return 1;
  }
  const Bytes id = Identifier();
  const auto found = std::find_end(file.begin(), file.end(), id.begin(), id.end());
  if (found == file.end() || static_cast<size_t>(file.end() - found) < SettingsBlockSize) {
    std::fprintf(stderr, "ZOV.EXE: no settings block in the program file %s\n",
                 dos::EscapedText(self).c_str());
    return 1;
  }
  PrintSettings(&*found);
  return FinishOutput();
}
