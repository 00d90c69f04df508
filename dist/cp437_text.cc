// cp437_text: turns a UTF-8 text file of the source tree into the DOS text file
// of the distribution, in code page 437 with CR LF line ends.
//
//   cp437_text INPUT OUTPUT
//
// Every line must consist of glyphs that code page 437 has (no tabs or other
// control characters); a line that does not is reported with its number and
// the output is not written. Exit code 0 on success, 1 on any failure.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "dos/code_page_437.h"

namespace {

bool ReadText(const char* path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// The DOS form of text, or false with the number of the first line that has a
// glyph outside code page 437.
bool Convert(const std::string& text, std::string& dosText, int& badLine) {
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string converted = dos::Utf8ToCp437(line);
    // The way back gives the same text only when every glyph had its own code.
    if (dos::Cp437ToUtf8(converted) != line) {
      badLine = number;
      return false;
    }
    dosText += converted;
    dosText += "\r\n";
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "Usage: cp437_text INPUT OUTPUT\n");
    return 1;
  }
  std::string text;
  if (!ReadText(argv[1], text)) {
    std::fprintf(stderr, "cp437_text: cannot read %s\n", argv[1]);
    return 1;
  }
  std::string dosText;
  int badLine = 0;
  if (!Convert(text, dosText, badLine)) {
    std::fprintf(stderr, "%s:%d: a character that code page 437 does not have\n", argv[1], badLine);
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(dosText.data(), static_cast<std::streamsize>(dosText.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "cp437_text: cannot write %s\n", argv[2]);
    std::remove(argv[2]);
    return 1;
  }
  return 0;
}
