#include "config/settings_report.h"

#include <algorithm>
#include <cstdio>

#include "config/hot_key_choices.h"
#include "dos/code_page_437.h"

namespace config {
namespace {

using common::SettingsBlock;

std::string Text(const uint8_t* field, size_t capacity) {
  const size_t length = std::min<size_t>(field[0], capacity);
  return dos::Cp437ToUtf8(std::string_view(reinterpret_cast<const char*>(field + 1), length));
}

common::HotKeyCode Word(const uint8_t* field) {
  return static_cast<common::HotKeyCode>(field[0] | field[1] << 8);
}

std::string Hex(common::HotKeyCode code) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%04X", code);
  return hex;
}

std::string HotKeyText(common::HotKeyCode code) {
  const auto name = HotKeyName(code);
  return name ? Hex(code) + " " + std::string(*name) : Hex(code);
}

std::string JsonString(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

std::string JsonHotKey(common::HotKeyCode code) {
  const auto name = HotKeyName(code);
  return "{\"code\": " + std::to_string(code) +
         ", \"name\": " + (name ? JsonString(*name) : std::string("null")) + "}";
}

}  // namespace

std::optional<std::string_view> HotKeyName(common::HotKeyCode code) {
  for (const HotKeyTable* table : {&PopupKeyChoices, &PasteKeyChoices}) {
    for (const HotKeyChoice& choice : *table)
      if (choice.code == code) return choice.confirmation;
  }
  return std::nullopt;
}

std::string SettingsReport(const uint8_t* block) {
  const uint8_t present = block[SettingsBlock::kModemPresentOffset];
  const std::string modem = present == 0 ? "no" : present == 1 ? "yes" : std::to_string(present);
  std::string report;
  report += "Data file:        " +
            Text(block + SettingsBlock::kDataFilePathOffset, SettingsBlock::kDataFilePathCapacity) +
            "\n";
  report +=
      "Pop-up hot key:   " + HotKeyText(Word(block + SettingsBlock::kPopupHotKeyOffset)) + "\n";
  report +=
      "Paste hot key:    " + HotKeyText(Word(block + SettingsBlock::kPasteHotKeyOffset)) + "\n";
  report += "Modem present:    " + modem + "\n";
  report += "Serial port:      COM" + std::to_string(block[SettingsBlock::kComPortOffset]) + "\n";
  report += "IRQ:              " + std::to_string(block[SettingsBlock::kComIrqOffset]) + "\n";
  report += "Dial prefix:      " +
            Text(block + SettingsBlock::kDialPrefixOffset, SettingsBlock::kDialPrefixCapacity) +
            "\n";
  return report;
}

std::string SettingsJson(const uint8_t* block) {
  std::string json = "{";
  json += "\"data_file\": " + JsonString(Text(block + SettingsBlock::kDataFilePathOffset,
                                              SettingsBlock::kDataFilePathCapacity));
  json += ", \"popup_hot_key\": " + JsonHotKey(Word(block + SettingsBlock::kPopupHotKeyOffset));
  json += ", \"paste_hot_key\": " + JsonHotKey(Word(block + SettingsBlock::kPasteHotKeyOffset));
  json += std::string(", \"modem_present\": ") +
          (block[SettingsBlock::kModemPresentOffset] != 0 ? "true" : "false");
  json += ", \"serial_port\": " + std::to_string(block[SettingsBlock::kComPortOffset]);
  json += ", \"irq\": " + std::to_string(block[SettingsBlock::kComIrqOffset]);
  json += ", \"dial_prefix\": " + JsonString(Text(block + SettingsBlock::kDialPrefixOffset,
                                                  SettingsBlock::kDialPrefixCapacity));
  return json + "}\n";
}

}  // namespace config
