// What a settings block holds, as --show and --show --json print it, on any
// block: the report is its seven labelled lines of UTF-8 without control
// bytes; the JSON is one object on one line that says what the report says;
// the changes between two blocks are exactly the report lines that differ,
// each with its old and its new value.
//
// Input: the block's bytes (the defaults where it is short), then bytes laid
// over the end of a copy of it, the second block of the changes.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/settings_block.h"
#include "config/settings_report.h"
#include "fuzz_check.h"
#include "json_reader.h"

namespace {

using common::SettingsBlock;
using common::SettingsBlockSize;

constexpr std::array<std::string_view, 7> kLabels = {
    "Data file:        ", "Pop-up hot key:   ", "Paste hot key:    ", "Modem present:    ",
    "Serial port:      ", "IRQ:              ", "Dial prefix:      "};

// Whether text is UTF-8 without any control byte but the line feed.
bool IsCleanUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = lead < 0x80                   ? 1
                    : lead >= 0xF0 && lead < 0xF5 ? 4
                    : lead >= 0xE0                ? 3
                    : lead >= 0xC2                ? 2
                                                  : 0;
    if (length == 0 || i + length > text.size()) return false;
    if (length == 1 && ((lead < 0x20 && lead != '\n') || lead == 0x7F)) return false;
    for (size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

std::string Code(common::HotKeyCode code) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%04X", code);
  return hex;
}

void CheckJsonSaysWhatTheReportSays(const SettingsBlock& block,
                                    const std::vector<std::string>& lines) {
  const std::string json = config::SettingsJson(block.data());
  const std::string context = "JSON [" + fuzz::Escaped(json) + "]";
  fuzz::Check(
      json.ends_with("}\n") && std::count(json.begin(), json.end(), '\n') == 1 && IsCleanUtf8(json),
      "the JSON is one line of UTF-8 without control bytes", context);
  const auto values = fuzz::JsonReader(std::string_view(json).substr(0, json.size() - 1)).Read();
  fuzz::Check(values.has_value(), "the JSON is one JSON object", context);
  const auto value = [&](const std::string& name) {
    const auto it = values->find(name);
    return it == values->end() ? std::string("(none)") : it->second;
  };
  const auto valueOf = [&](size_t line) { return lines[line].substr(kLabels[line].size()); };
  // The report's way of writing a hot key, from the JSON's code and name.
  const auto hotKey = [&](const std::string& name) {
    const std::string code = value(name + ".code");
    const std::string jsonName = value(name + ".name");
    unsigned number = 0;
    const auto [end, error] = std::from_chars(code.data() + 1, code.data() + code.size(), number);
    if (code.size() < 2 || error != std::errc() || end != code.data() + code.size() ||
        number > 0xFFFF)
      return std::string("(no code)");
    const std::string shown = Code(static_cast<common::HotKeyCode>(number));
    return jsonName == "=null" ? shown : shown + " " + jsonName;
  };
  fuzz::Check(values->size() == 9 && value("data_file") == valueOf(0) &&
                  hotKey("popup_hot_key") == valueOf(1) && hotKey("paste_hot_key") == valueOf(2) &&
                  value("modem_present") == (valueOf(3) == "no" ? "=false" : "=true") &&
                  "COM" + value("serial_port").substr(1) == valueOf(4) &&
                  value("irq").substr(1) == valueOf(5) && value("dial_prefix") == valueOf(6),
              "the JSON says what the report says", context);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SettingsBlock block;
  std::memcpy(block.data(), data, std::min(size, SettingsBlockSize));
  const std::string report = config::SettingsReport(block.data());
  const std::vector<std::string> lines = fuzz::Lines(report);
  const std::string context = "report [" + fuzz::Escaped(report) + "]";
  fuzz::Check(report.ends_with("\n") && lines.size() == kLabels.size() && IsCleanUtf8(report),
              "the report is seven lines of UTF-8 without control bytes", context);
  for (size_t i = 0; i < kLabels.size(); ++i)
    fuzz::Check(lines[i].starts_with(kLabels[i]), "each line of the report has its label", context);
  CheckJsonSaysWhatTheReportSays(block, lines);

  fuzz::Check(config::SettingsChanges(block.data(), block.data()).empty(),
              "a block has no changes from itself", context);
  SettingsBlock other = block;
  if (size > SettingsBlockSize) {
    const size_t over = std::min(size - SettingsBlockSize, SettingsBlockSize);
    std::memcpy(other.data() + SettingsBlockSize - over, data + SettingsBlockSize, over);
  }
  const std::vector<std::string> otherLines = fuzz::Lines(config::SettingsReport(other.data()));
  std::string expected;
  for (size_t i = 0; i < kLabels.size(); ++i) {
    if (lines[i] != otherLines[i])
      expected += lines[i] + " -> " + otherLines[i].substr(kLabels[i].size()) + "\n";
  }
  const std::string changes = config::SettingsChanges(block.data(), other.data());
  fuzz::Check(
      changes == expected, "the changes are the lines of the report that differ, old value and new",
      "changes [" + fuzz::Escaped(changes) + "], expected [" + fuzz::Escaped(expected) + "]");
  return 0;
}
