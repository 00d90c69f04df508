/*
 * Matches a typed key or an option's text against the rows of a hot-key table. HotKeyOf tries its
 * readings in a fixed order: a single character is a row letter and nothing else, a longer text is
 * first a code, then a name, and last a code and a name split at the first blank. A reading that
 * fails gives nullopt, which lets the next one try.
 */
#include "config/hot_key_choices.h"

#include <charconv>
#include <string>

#include "dos/ascii_case.h"

namespace config {
namespace {

// Upper case without blanks: "alt-left shift- page up" and "ALT-LEFT SHIFT-PAGE UP" meet.
std::string Squeezed(std::string_view text) {
  std::string squeezed;
  for (const char c : dos::AsciiUpper(text))
    if (c != ' ') squeezed += c;
  return squeezed;
}

std::optional<unsigned> Number(std::string_view text, int base) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // from_chars stops at the first character it cannot use, so "3097x" fails on end, and a number
  // too large for unsigned fails on error. A bare "0x" arrives here as an empty text.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A key code as --show and --show --json write it: "0x0C19" or "3097".
std::optional<unsigned> CodeNumber(std::string_view text) {
  if (text.starts_with("0x") || text.starts_with("0X")) return Number(text.substr(2), 16);
  return Number(text, 10);
}

std::optional<common::HotKeyCode> ByCode(const HotKeyTable& table, std::string_view text) {
  const auto code = CodeNumber(text);
  // The typed number is compared unnarrowed, so 0x10C19 does not pass for 0x0C19.
  for (const HotKeyChoice& choice : table)
    if (code && choice.code == *code) return choice.code;
  return std::nullopt;
}

std::optional<common::HotKeyCode> ByName(const HotKeyTable& table, std::string_view text) {
  for (const HotKeyChoice& choice : table)
    if (Squeezed(choice.confirmation) == Squeezed(text)) return choice.code;
  return std::nullopt;
}

}  // namespace

const HotKeyChoice* ChoiceOfKey(const HotKeyTable& table, uint8_t key) {
  const uint8_t upper = key >= 'a' && key <= 'z' ? static_cast<uint8_t>(key - 'a' + 'A') : key;
  for (const HotKeyChoice& choice : table)
    if (static_cast<uint8_t>(choice.letter) == upper) return &choice;
  return nullptr;
}

std::optional<common::HotKeyCode> HotKeyOf(const HotKeyTable& table, std::string_view value) {
  if (value.size() == 1) {
    const HotKeyChoice* choice = ChoiceOfKey(table, static_cast<uint8_t>(value[0]));
    return choice ? std::optional(choice->code) : std::nullopt;
  }
  if (const auto code = ByCode(table, value)) return code;
  if (const auto code = ByName(table, value)) return code;
  // A code holds no blank but a name may, so the first blank is where the code ends.
  const size_t blank = value.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  const auto code = ByCode(table, value.substr(0, blank));
  // Both halves must name the same row: "0x0C19 CTRL-ALT-M" gives 0x0C19 against 0x0C32, hence
  // nullopt.
  return code && code == ByName(table, value.substr(blank + 1)) ? code : std::nullopt;
}

}  // namespace config
