#include "common/setting_values.h"

#include <algorithm>
#include <string>

#include "dos/ascii_case.h"

namespace common {
namespace {

// text as a number from low to high in decimal digits only. The leading zeros
// are passed over before the digits are counted, so no count of them
// overflows, and a number of more than two digits is none of ours.
std::optional<uint8_t> NumberFromTo(std::string_view text, uint8_t low, uint8_t high) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  text.remove_prefix(std::min(text.find_first_not_of('0'), text.size()));
  if (text.size() > 2) return std::nullopt;
  unsigned number = 0;
  for (const char c : text) number = number * 10 + static_cast<unsigned>(c - '0');
  if (number < low || number > high) return std::nullopt;
  return static_cast<uint8_t>(number);
}

}  // namespace

std::optional<uint8_t> ComPortOfKey(uint8_t key) {
  if (key < '0' + kLowestComPort || key > '0' + kHighestComPort) return std::nullopt;
  return static_cast<uint8_t>(key - '0');
}

std::optional<uint8_t> ComPortOf(std::string_view text) {
  if (dos::AsciiLower(text.substr(0, 3)) == "com") text.remove_prefix(3);
  return NumberFromTo(text, kLowestComPort, kHighestComPort);
}

std::optional<uint8_t> ComIrqOf(std::string_view text) {
  return NumberFromTo(text, kLowestComIrq, kHighestComIrq);
}

std::optional<DialMethod> DialMethodOfKey(uint8_t key) {
  if (key == 'T' || key == 't') return DialMethod::Tone;
  if (key == 'P' || key == 'p') return DialMethod::Pulse;
  return std::nullopt;
}

std::optional<DialMethod> DialMethodOf(std::string_view text) {
  const std::string lower = dos::AsciiLower(text);
  if (lower == "tone" || lower == "atdt") return DialMethod::Tone;
  if (lower == "pulse" || lower == "atdp") return DialMethod::Pulse;
  return std::nullopt;
}

std::string_view DialPrefixOf(DialMethod method) {
  return method == DialMethod::Tone ? "ATDT" : "ATDP";
}

std::string_view DialMethodName(DialMethod method) {
  return method == DialMethod::Tone ? "tone" : "pulse";
}

}  // namespace common
