/*
 * Turns the text of an answer file into an AnswerFile and back again. Parse cuts the text into
 * lines, splits each at its equals sign, checks the name and hands the value to Take, which
 * validates it and stores it in one normalised form. Text writes the stored answers in a form that
 * Parse accepts, quoting a target where blanks or a comment sign would otherwise be lost. Parse
 * fills a local AnswerFile and moves it to the caller at the end, so an error on a late line
 * discards the answers read before it.
 */
#include "install/answer_file.h"

#include <array>
#include <map>

#include "common/setting_values.h"
#include "dos/ascii_case.h"
#include "dos/code_page_437.h"
#include "dos/escaped_text.h"
#include "install/target_dir.h"

namespace install {
namespace {

// Parse lets only these names through to Take, whose last branch treats whatever is left as dial.
// A name added here therefore needs its own branch in Take, and a place in the error text that
// Parse spells out by hand.
constexpr std::array<std::string_view, 9> kNames = {
    "install", "target", "existing", "root", "dialing", "modem", "port", "irq", "dial"};

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The recording's first line; the second says what it means for a replay.
constexpr std::string_view kRecordedHeading =
    "# Answers for INSTALL.EXE --answers, recorded by INSTALL.EXE --record.";

// The carriage return counts as a blank, so a file with CRLF line ends reads the same as one with
// LF.
std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// The line without its comment: "#" opening the line or following a blank.
std::string_view WithoutComment(std::string_view line) {
  for (size_t i = 0; i < line.size(); ++i) {
    // A "#" inside a word stays: C:\A#B is kept whole, while "yes # note" is cut to "yes " and
    // left for the caller to trim.
    if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t'))
      return line.substr(0, i);
  }
  return line;
}

// Sets the answer of name from value; false with what the name takes.
bool Take(AnswerFile& answers, const std::string& name, std::string_view value,
          std::string& takes) {
  const std::string lower = dos::AsciiLower(value);
  auto yesNo = [&](std::optional<bool>& field) {
    if (lower != "yes" && lower != "no") {
      takes = "yes or no";
      return false;
    }
    field = lower == "yes";
    return true;
  };
  if (name == "target") {
    // Converted first, so that the check sees the code page 437 text that is stored, one byte for
    // each character. It works from value, not lower, so the path keeps its case.
    const std::string target = dos::Utf8ToCp437(value);
    if (!IsTargetEntry(target)) {
      takes = "a full DOS path of at most 50 characters, such as C:\\PBOOK";
      return false;
    }
    answers.target = target;
    return true;
  }
  if (name == "install") return yesNo(answers.install);
  if (name == "existing") return yesNo(answers.existing);
  if (name == "root") return yesNo(answers.root);
  if (name == "dialing") return yesNo(answers.dialing);
  if (name == "modem") return yesNo(answers.modem);
  // Each value in the form a recording writes it, which the keys give.
  if (name == "port") {
    const std::optional<uint8_t> port = common::ComPortOf(value);
    if (!port) {
      takes = "a number from 1 to 4";
      return false;
    }
    // Stored as digits whichever form was given, so COM3 becomes "3".
    answers.port = std::to_string(*port);
    return true;
  }
  if (name == "irq") {
    const std::optional<uint8_t> irq = common::ComIrqOf(value);
    if (lower != "default" && !irq) {
      takes = "default or a number from 1 to 15";
      return false;
    }
    // Without a number, the check above has left "default" as the only possible text of lower.
    answers.irq = irq ? std::to_string(*irq) : lower;
    return true;
  }
  // dial
  const std::optional<common::DialMethod> method = common::DialMethodOf(value);
  if (!method) {
    takes = "tone or pulse";
    return false;
  }
  // The prefix ends in the letter that dial holds: ATDT gives 'T' and ATDP gives 'P'.
  answers.dial = common::DialPrefixOf(*method).back();
  return true;
}

std::string YesNo(bool yes) {
  return yes ? "yes" : "no";
}

// A value as Parse reads it back: in double quotes when blanks at its ends or
// a comment sign after a blank would otherwise change it. (No DOS name holds
// a double quote, so a value never needs one inside the quotes.)
std::string Written(const std::string& value) {
  // A shorter result from WithoutComment means that Parse would cut the value: "C:\A #B" is
  // quoted, C:\A#B is not.
  const bool quoted =
      !value.empty() && (value.front() == ' ' || value.front() == '\t' || value.back() == ' ' ||
                         value.back() == '\t' || WithoutComment(value).size() != value.size());
  return quoted ? "\"" + value + "\"" : value;
}

}  // namespace

bool AnswerFile::Parse(std::string_view text, AnswerFile& answers, std::string& error) {
  AnswerFile parsed;
  // Must come before the heading test, or a recording saved with the mark would not be recognised
  // as one.
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  parsed.recorded = text.starts_with(kRecordedHeading);
  std::map<std::string, int> seen;  // name -> line
  int number = 0;
  while (!text.empty()) {
    ++number;
    const size_t end = text.find('\n');
    // On a last line without a newline, end is npos and substr takes all that remains.
    const std::string_view raw = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    const std::string_view line = Trimmed(WithoutComment(raw));
    if (line.empty()) continue;
    const std::string at = "line " + std::to_string(number) + ": ";
    // The first equals sign splits the line, so a value may itself contain one.
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      error = at + "\"" + dos::EscapedText(line) + "\" is not name = value";
      return false;
    }
    const std::string_view written = Trimmed(line.substr(0, equals));
    const std::string name = dos::AsciiLower(written);
    std::string_view value = Trimmed(line.substr(equals + 1));
    bool known = false;
    for (const std::string_view candidate : kNames) known = known || candidate == name;
    if (!known) {
      error = at + "unknown name \"" + dos::EscapedText(written) +
              "\"; the names are install, target, existing, root, dialing, modem, port, irq "
              "and dial";
      return false;
    }
    if (const auto first = seen.find(name); first != seen.end()) {
      error = at + name + " is given twice (first on line " + std::to_string(first->second) + ")";
      return false;
    }
    seen[name] = number;
    if (!value.empty() && value.front() == '"') {
      // Taken as it stands between the quotes, "#" and blanks included.
      const std::string_view quoted = Trimmed(raw.substr(raw.find('=') + 1));
      const size_t close = quoted.find('"', 1);
      if (close == std::string_view::npos) {
        error = at + name + ": the value has no closing quote";
        return false;
      }
      // The rest may only be blanks or a comment, and a "#" directly after the closing quote
      // counts as one, since it opens this piece.
      if (!Trimmed(WithoutComment(quoted.substr(close + 1))).empty()) {
        error = at + name + ": text follows the quoted value";
        return false;
      }
      // The opening quote is at 0, so close - 1 characters lie between the two; "" has close at 1
      // and gives an empty value.
      value = quoted.substr(1, close - 1);
    }
    std::string takes;
    if (!Take(parsed, name, value, takes)) {
      error = at + name + " = " + dos::EscapedText(value) + ": " + name + " takes " + takes;
      return false;
    }
  }
  answers = std::move(parsed);
  return true;
}

// Answers that were not given are left out, and the heading is written whatever recorded holds, so
// parsing the result sets recorded.
std::string AnswerFile::Text() const {
  std::string text = std::string(kRecordedHeading) +
                     "\n# A question without an answer here stops the installation there.\n";
  if (install) text += "install = " + YesNo(*install) + "\n";
  if (target) text += "target = " + Written(dos::Cp437ToUtf8(*target)) + "\n";
  if (existing) text += "existing = " + YesNo(*existing) + "\n";
  if (root) text += "root = " + YesNo(*root) + "\n";
  if (dialing) text += "dialing = " + YesNo(*dialing) + "\n";
  if (modem) text += "modem = " + YesNo(*modem) + "\n";
  if (port) text += "port = " + *port + "\n";
  if (irq) text += "irq = " + *irq + "\n";
  if (dial) {
    const auto method = common::DialMethodOfKey(static_cast<uint8_t>(*dial));
    if (method) text += "dial = " + std::string(common::DialMethodName(*method)) + "\n";
  }
  return text;
}

}  // namespace install
