// cp437_text: turns a UTF-8 text file of the source tree into the DOS text file
// of the distribution for one host, in code page 437 with CR LF line ends.
//
//   cp437_text INPUT OUTPUT HOST
//
// HOST is linux or windows. The lines between a line "@@linux" or "@@windows"
// and the next line "@@end" are kept for that host only; the marker lines
// themselves are not. Every line must consist of glyphs that code page 437
// has (no tabs or other control characters); a line that does not, or a
// marker out of place, is reported with its number and the output is not
// written. Exit code 0 on success, 1 on any failure.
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

// The DOS form of text for host, or false with the number of the first line
// that has a glyph outside code page 437 or is a marker out of place, and
// which of the two.
bool Convert(const std::string& text, const std::string& host, std::string& dosText, int& badLine,
             const char*& fault) {
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  std::string block;  // the host of the block the line is in, or empty
  while (std::getline(lines, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with("@@")) {
      const std::string marker = line.substr(2);
      const bool opens = marker == "linux" || marker == "windows";
      if (opens == !block.empty() || (!opens && marker != "end")) {
        badLine = number;
        fault = "a marker out of place";
        return false;
      }
      block = opens ? marker : "";
      continue;
    }
    if (!block.empty() && block != host) continue;
    const std::string converted = dos::Utf8ToCp437(line);
    // The way back gives the same text only when every glyph had its own code.
    if (dos::Cp437ToUtf8(converted) != line) {
      badLine = number;
      fault = "a character that code page 437 does not have";
      return false;
    }
    dosText += converted;
    dosText += "\r\n";
  }
  if (!block.empty()) {
    badLine = number;
    fault = "a block without its @@end";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string host = argc == 4 ? argv[3] : "";
  if (host != "linux" && host != "windows") {
    std::fprintf(stderr, "Usage: cp437_text INPUT OUTPUT linux|windows\n");
    return 1;
  }
  std::string text;
  if (!ReadText(argv[1], text)) {
    std::fprintf(stderr, "cp437_text: cannot read %s\n", argv[1]);
    return 1;
  }
  std::string dosText;
  int badLine = 0;
  const char* fault = "";
  if (!Convert(text, host, dosText, badLine, fault)) {
    std::fprintf(stderr, "%s:%d: %s\n", argv[1], badLine, fault);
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
