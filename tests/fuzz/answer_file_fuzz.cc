// The installer's answers file on any text: answers that parse, written out
// as a recording, parse back to the same answers; a refusal names a line of
// the text in one line of printable ASCII and leaves the answers as they were;
// CR LF line ends read as LF ones.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "install/answer_file.h"

namespace {

struct Result {
  bool parsed = false;
  install::AnswerFile answers;
  std::string error;
};

Result Parse(std::string_view text) {
  Result result;
  // Answers that a refusal must leave as they are.
  result.answers.port = "untouched";
  result.parsed = install::AnswerFile::Parse(text, result.answers, result.error);
  return result;
}

std::string Described(const Result& result) {
  return result.parsed ? "answers [" + fuzz::Escaped(result.answers.Text()) + "]"
                       : "refusal [" + fuzz::Escaped(result.error) + "]";
}

bool Same(const Result& a, const Result& b) {
  return a.parsed == b.parsed && a.error == b.error && a.answers.Text() == b.answers.Text() &&
         a.answers.recorded == b.answers.recorded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) +
                    (text.empty() || text.back() == '\n' ? 0 : 1);
  const Result result = Parse(text);
  const std::string context = "text [" + fuzz::Escaped(text) + "] gave " + Described(result);

  if (result.parsed) {
    const std::string recording = result.answers.Text();
    const Result again = Parse(recording);
    fuzz::Check(again.parsed && again.answers.recorded,
                "the recording of answers that parse parses as a recording",
                context + "; the recording gave " + Described(again));
    fuzz::Check(again.answers.Text() == recording,
                "the recording of answers that parse parses back to the same answers",
                context + "; the recording gave " + Described(again));
  } else {
    fuzz::Check(result.answers.port == "untouched" && !result.answers.target,
                "a refused text leaves the answers as they were", context);
    int line = 0;
    const bool named = std::sscanf(result.error.c_str(), "line %d: ", &line) == 1 &&
                       result.error.starts_with("line " + std::to_string(line) + ": ");
    fuzz::Check(named && line >= 1 && line <= lines, "a refusal names a line of the text", context);
    fuzz::Check(fuzz::IsOneLineOfPrintableAscii(result.error + "\n"),
                "a refusal is one line of printable ASCII", context);
  }

  std::string crlf;
  for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const Result withCrlf = Parse(crlf);
  fuzz::Check(Same(withCrlf, result), "CR LF line ends read as LF ones",
              context + "; with CR LF " + Described(withCrlf));
  return 0;
}
