// The 745-byte settings record inside ZOV.EXE.
//
// The block is kept as its raw bytes and every field is read and written at
// its fixed offset, little-endian, so the bytes that no program interprets
// travel from a load to a store unchanged.
//
//   0x000   6  Id            text, capacity 5: 05 "PHONE", the search pattern
//   0x006 122  Opaque1
//   0x080   2  Opaque2       57 04
//   0x082 256  DataFilePath  text, capacity 255: "C:\*.D@T"
//   0x182 336  Opaque3       01 43, then zeros
//   0x2D2   2  PopupHotKey   0x0C19 (Ctrl+Alt+P)
//   0x2D4   2  PasteHotKey   0x0C1E (Ctrl+Alt+A)
//   0x2D6   1  ModemPresent  0 or 1
//   0x2D7   1  ComPort       1 to 4, default 2
//   0x2D8   1  ComIrq        1 to 15, default 3
//   0x2D9  16  DialPrefix    text, capacity 15: "ATDP"
//
// A text field is one length byte and then its capacity of characters.
// Writing a text sets the length byte and the characters it covers, cut at the
// capacity; the bytes behind it stay as they were.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace common {

inline constexpr size_t SettingsBlockSize = 745;
inline constexpr size_t IdSize = 6;

// Shift-state mask (0x01 right Shift, 0x02 left Shift, 0x04 Ctrl, 0x08 Alt) in
// the high byte, keyboard scan code in the low byte.
using HotKeyCode = uint16_t;

// The IRQ a serial port uses unless told otherwise: 4 for ports 1 and 3, 3 for
// ports 2 and 4. Shown to the user, never stored by itself.
constexpr uint8_t DefaultIrq(uint8_t comPort) {
  return comPort == 1 || comPort == 3 ? 4 : 3;
}

class SettingsBlock {
 public:
  static constexpr size_t kIdOffset = 0x000;
  static constexpr size_t kOpaque1Offset = 0x006;
  static constexpr size_t kOpaque2Offset = 0x080;
  static constexpr size_t kDataFilePathOffset = 0x082;
  static constexpr size_t kDataFilePathCapacity = 255;
  static constexpr size_t kOpaque3Offset = 0x182;
  static constexpr size_t kPopupHotKeyOffset = 0x2D2;
  static constexpr size_t kPasteHotKeyOffset = 0x2D4;
  static constexpr size_t kModemPresentOffset = 0x2D6;
  static constexpr size_t kComPortOffset = 0x2D7;
  static constexpr size_t kComIrqOffset = 0x2D8;
  static constexpr size_t kDialPrefixOffset = 0x2D9;
  static constexpr size_t kDialPrefixCapacity = 15;

  // The built-in defaults.
  SettingsBlock();

  uint8_t* data() { return bytes_.data(); }
  const uint8_t* data() const { return bytes_.data(); }
  static constexpr size_t size() { return SettingsBlockSize; }
  const std::array<uint8_t, SettingsBlockSize>& Bytes() const { return bytes_; }
  // The search pattern: the first IdSize bytes, length byte included.
  const uint8_t* Id() const { return bytes_.data(); }

  std::string DataFilePath() const;
  void SetDataFilePath(std::string_view path);
  HotKeyCode PopupHotKey() const;
  void SetPopupHotKey(HotKeyCode code);
  HotKeyCode PasteHotKey() const;
  void SetPasteHotKey(HotKeyCode code);
  uint8_t ModemPresent() const;
  void SetModemPresent(uint8_t present);
  uint8_t ComPort() const;
  void SetComPort(uint8_t port);
  uint8_t ComIrq() const;
  void SetComIrq(uint8_t irq);
  std::string DialPrefix() const;
  void SetDialPrefix(std::string_view prefix);

 private:
  std::array<uint8_t, SettingsBlockSize> bytes_;
};

}  // namespace common
