/*
 * Turns the raw bytes of a settings block into text, reading each field at its SettingsBlock
 * offset. Fields renders a block as seven pairs of label and value; SettingsReport joins them into
 * lines, and SettingsChanges sets two such renderings side by side. SettingsJson does not go
 * through Fields: it reads the bytes again and writes numbers, true or false, and null where the
 * report has words.
 */
#include "config/settings_report.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "config/hot_key_choices.h"
#include "dos/code_page_437.h"

namespace config {
namespace {

using common::SettingsBlock;

// The field is a length byte followed by its characters. Capping the length at capacity keeps a
// damaged length byte, say 255, from carrying the read into the fields behind.
std::string Text(const uint8_t* field, size_t capacity) {
  const size_t length = std::min<size_t>(field[0], capacity);
  return dos::Cp437ToUtf8(std::string_view(reinterpret_cast<const char*>(field + 1), length));
}

// Low byte first: the bytes 0x19 0x0C give 0x0C19. Joining single bytes also means field needs no
// alignment.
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

// JSON has no hex numbers, so 0x0C19 goes out as 3097, a form HotKeyOf also accepts.
std::string JsonHotKey(common::HotKeyCode code) {
  const auto name = HotKeyName(code);
  return "{\"code\": " + std::to_string(code) +
         ", \"name\": " + (name ? JsonString(*name) : std::string("null")) + "}";
}

struct Field {
  std::string_view label;  // with the blanks that line the values up
  std::string value;
};

// The rows come in the same order for every block; SettingsChanges pairs them by index.
std::array<Field, 7> Fields(const uint8_t* block) {
  const uint8_t present = block[SettingsBlock::kModemPresentOffset];
  return {{
      {"Data file:        ",
       Text(block + SettingsBlock::kDataFilePathOffset, SettingsBlock::kDataFilePathCapacity)},
      {"Pop-up hot key:   ", HotKeyText(Word(block + SettingsBlock::kPopupHotKeyOffset))},
      {"Paste hot key:    ", HotKeyText(Word(block + SettingsBlock::kPasteHotKeyOffset))},
      {"Modem present:    ", present == 0   ? "no"
                             : present == 1 ? "yes"
                                            : std::to_string(present)},
      {"Serial port:      ", "COM" + std::to_string(block[SettingsBlock::kComPortOffset])},
      {"IRQ:              ", std::to_string(block[SettingsBlock::kComIrqOffset])},
      {"Dial prefix:      ",
       Text(block + SettingsBlock::kDialPrefixOffset, SettingsBlock::kDialPrefixCapacity)},
  }};
}

}  // namespace

std::string JsonString(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    // Where char is signed, the UTF-8 bytes from 0x80 up would be negative, pass the test below
    // 0x20 and be escaped; as unsigned they are copied unchanged.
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

// The view points into the constant tables, so it stays valid after the return. No code stands in
// both tables, so the order of the search does not affect the name.
std::optional<std::string_view> HotKeyName(common::HotKeyCode code) {
  for (const HotKeyTable* table : {&PopupKeyChoices, &PasteKeyChoices}) {
    for (const HotKeyChoice& choice : *table)
      if (choice.code == code) return choice.confirmation;
  }
  return std::nullopt;
}

std::string SettingsReport(const uint8_t* block) {
  std::string report;
  for (const Field& field : Fields(block)) report += std::string(field.label) + field.value + "\n";
  return report;
}

std::string SettingsChanges(const uint8_t* before, const uint8_t* after) {
  const std::array<Field, 7> old = Fields(before);
  const std::array<Field, 7> now = Fields(after);
  std::string changes;
  for (size_t i = 0; i < old.size(); ++i) {
    // Compares the rendered values, not the bytes: a difference behind the end of a stored text is
    // no change.
    if (old[i].value != now[i].value)
      changes += std::string(old[i].label) + old[i].value + " -> " + now[i].value + "\n";
  }
  return changes;
}

std::string SettingsJson(const uint8_t* block) {
  std::string json = "{";
  json += "\"data_file\": " + JsonString(Text(block + SettingsBlock::kDataFilePathOffset,
                                              SettingsBlock::kDataFilePathCapacity));
  json += ", \"popup_hot_key\": " + JsonHotKey(Word(block + SettingsBlock::kPopupHotKeyOffset));
  json += ", \"paste_hot_key\": " + JsonHotKey(Word(block + SettingsBlock::kPasteHotKeyOffset));
  // Any nonzero byte is true here, so a 2, which the report shows as its number, looks the same as
  // a 1.
  json += std::string(", \"modem_present\": ") +
          (block[SettingsBlock::kModemPresentOffset] != 0 ? "true" : "false");
  json += ", \"serial_port\": " + std::to_string(block[SettingsBlock::kComPortOffset]);
  json += ", \"irq\": " + std::to_string(block[SettingsBlock::kComIrqOffset]);
  json += ", \"dial_prefix\": " + JsonString(Text(block + SettingsBlock::kDialPrefixOffset,
                                                  SettingsBlock::kDialPrefixCapacity));
  return json + "}\n";
}

}  // namespace config
