// The settings block's fields on any 745 bytes: a block decoded and encoded
// gives its bytes (a text whose length byte passes its capacity comes back cut
// to the capacity, and only its length byte differs); a field written changes
// no byte outside itself and reads back as written, cut at its capacity.
//
// Input: the block's bytes (the defaults where it is short), then the values
// to write, if any: two bytes for each hot key, one for each modem field, and
// the rest split in two for the texts.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "common/settings_block.h"
#include "fuzz_check.h"

namespace {

using common::SettingsBlock;
using common::SettingsBlockSize;

struct Values {
  std::string dataFilePath, dialPrefix;
  common::HotKeyCode popup = 0, paste = 0;
  uint8_t modem = 0, port = 0, irq = 0;
  bool operator==(const Values&) const = default;
};

Values Decoded(const SettingsBlock& block) {
  return {block.DataFilePath(), block.DialPrefix(), block.PopupHotKey(), block.PasteHotKey(),
          block.ModemPresent(), block.ComPort(),    block.ComIrq()};
}

void Encode(const Values& values, SettingsBlock& block) {
  block.SetDataFilePath(values.dataFilePath);
  block.SetDialPrefix(values.dialPrefix);
  block.SetPopupHotKey(values.popup);
  block.SetPasteHotKey(values.paste);
  block.SetModemPresent(values.modem);
  block.SetComPort(values.port);
  block.SetComIrq(values.irq);
}

std::string Hex(const SettingsBlock& block) {
  std::string text;
  for (size_t i = 0; i < SettingsBlockSize; ++i) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", block.data()[i]);
    text += hex;
  }
  return text;
}

// Checks that set changed only [offset, offset + width) of block.
template <typename Set>
void CheckWritesOnlyItsField(const SettingsBlock& block, size_t offset, size_t width,
                             std::string_view field, Set set) {
  SettingsBlock written = block;
  set(written);
  size_t changed = 0;
  while (changed < SettingsBlockSize && (written.data()[changed] == block.data()[changed] ||
                                         (changed >= offset && changed < offset + width)))
    ++changed;
  fuzz::Check(changed == SettingsBlockSize, "a field written changes no other byte", [&] {
    return std::string(field) + " changed byte " + std::to_string(changed) + " of " + Hex(block);
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SettingsBlock block;
  std::memcpy(block.data(), data, std::min(size, SettingsBlockSize));
  const Values values = Decoded(block);

  // Encoded over a block whose fields hold other values, so that a field the
  // encoding missed shows; the texts empty, whose characters stay as they were.
  SettingsBlock encoded = block;
  Encode(Values{"", "", static_cast<common::HotKeyCode>(~values.popup),
                static_cast<common::HotKeyCode>(~values.paste), static_cast<uint8_t>(~values.modem),
                static_cast<uint8_t>(~values.port), static_cast<uint8_t>(~values.irq)},
         encoded);
  Encode(values, encoded);
  fuzz::Check(Decoded(encoded) == values, "a block decoded and encoded decodes the same",
              [&] { return Hex(block); });
  SettingsBlock expected = block;
  expected.data()[SettingsBlock::kDataFilePathOffset] = static_cast<uint8_t>(std::min<size_t>(
      block.data()[SettingsBlock::kDataFilePathOffset], SettingsBlock::kDataFilePathCapacity));
  expected.data()[SettingsBlock::kDialPrefixOffset] = static_cast<uint8_t>(std::min<size_t>(
      block.data()[SettingsBlock::kDialPrefixOffset], SettingsBlock::kDialPrefixCapacity));
  fuzz::Check(encoded.Bytes() == expected.Bytes(), "a block decoded and encoded gives its bytes",
              [&] { return Hex(block) + "\nencoded " + Hex(encoded); });

  if (size <= SettingsBlockSize) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + SettingsBlockSize,
                              size - SettingsBlockSize);
  const auto byteAt = [&](size_t i) -> uint8_t {
    return i < rest.size() ? static_cast<uint8_t>(rest[i]) : 0;
  };
  const auto word = static_cast<common::HotKeyCode>(byteAt(0) | byteAt(1) << 8);
  const auto word2 = static_cast<common::HotKeyCode>(byteAt(2) | byteAt(3) << 8);
  const std::string_view texts = rest.size() > 7 ? rest.substr(7) : std::string_view();
  const std::string_view path = texts.substr(0, texts.size() / 2);
  const std::string_view dial = texts.substr(texts.size() / 2);

  CheckWritesOnlyItsField(block, SettingsBlock::kPopupHotKeyOffset, 2, "PopupHotKey",
                          [&](SettingsBlock& b) { b.SetPopupHotKey(word); });
  CheckWritesOnlyItsField(block, SettingsBlock::kPasteHotKeyOffset, 2, "PasteHotKey",
                          [&](SettingsBlock& b) { b.SetPasteHotKey(word2); });
  CheckWritesOnlyItsField(block, SettingsBlock::kModemPresentOffset, 1, "ModemPresent",
                          [&](SettingsBlock& b) { b.SetModemPresent(byteAt(4)); });
  CheckWritesOnlyItsField(block, SettingsBlock::kComPortOffset, 1, "ComPort",
                          [&](SettingsBlock& b) { b.SetComPort(byteAt(5)); });
  CheckWritesOnlyItsField(block, SettingsBlock::kComIrqOffset, 1, "ComIrq",
                          [&](SettingsBlock& b) { b.SetComIrq(byteAt(6)); });
  // A text changes its length byte and the characters it covers, no more.
  CheckWritesOnlyItsField(block, SettingsBlock::kDataFilePathOffset,
                          1 + std::min(path.size(), SettingsBlock::kDataFilePathCapacity),
                          "DataFilePath", [&](SettingsBlock& b) { b.SetDataFilePath(path); });
  CheckWritesOnlyItsField(block, SettingsBlock::kDialPrefixOffset,
                          1 + std::min(dial.size(), SettingsBlock::kDialPrefixCapacity),
                          "DialPrefix", [&](SettingsBlock& b) { b.SetDialPrefix(dial); });

  SettingsBlock written = block;
  Encode(Values{std::string(path), std::string(dial), word, word2, byteAt(4), byteAt(5), byteAt(6)},
         written);
  const Values read = Decoded(written);
  fuzz::Check(read == Values{std::string(path.substr(0, SettingsBlock::kDataFilePathCapacity)),
                             std::string(dial.substr(0, SettingsBlock::kDialPrefixCapacity)), word,
                             word2, byteAt(4), byteAt(5), byteAt(6)},
              "a field reads back as written, a text cut at its capacity",
              [&] { return Hex(block); });
  return 0;
}
