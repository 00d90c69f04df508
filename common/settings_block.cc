/*
 * Builds the default settings record and moves single values between callers and its raw byte
 * array. The accessors share four helpers: words pass through GetWord and PutWord, texts through
 * GetText and PutText, while one-byte fields are indexed directly. A setter touches no byte
 * outside its own field, so whatever else a load put into the block is still there when it is
 * stored. The field layout is checked at compile time.
 */
#include "common/settings_block.h"

#include <algorithm>

namespace common {

namespace {

constexpr size_t kIdWidth = 6;
constexpr size_t kOpaque1Width = 122;
constexpr size_t kOpaque2Width = 2;
constexpr size_t kDataFilePathWidth = 1 + SettingsBlock::kDataFilePathCapacity;
constexpr size_t kOpaque3Width = 336;
constexpr size_t kHotKeyWidth = 2;
constexpr size_t kByteWidth = 1;
constexpr size_t kDialPrefixWidth = 1 + SettingsBlock::kDialPrefixCapacity;

static_assert(kIdWidth == IdSize);
// The sum is 6 + 122 + 2 + 256 + 336 + 4 + 3 + 16 = 745. Widening one field without adjusting the
// rest stops the build here, before shifted fields could reach a program file.
static_assert(kIdWidth + kOpaque1Width + kOpaque2Width + kDataFilePathWidth + kOpaque3Width +
                  2 * kHotKeyWidth + 3 * kByteWidth + kDialPrefixWidth ==
              SettingsBlockSize);
// Every field starts where the one before it ends.
static_assert(SettingsBlock::kOpaque1Offset == SettingsBlock::kIdOffset + kIdWidth);
static_assert(SettingsBlock::kOpaque2Offset == SettingsBlock::kOpaque1Offset + kOpaque1Width);
static_assert(SettingsBlock::kDataFilePathOffset == SettingsBlock::kOpaque2Offset + kOpaque2Width);
static_assert(SettingsBlock::kOpaque3Offset ==
              SettingsBlock::kDataFilePathOffset + kDataFilePathWidth);
static_assert(SettingsBlock::kPopupHotKeyOffset == SettingsBlock::kOpaque3Offset + kOpaque3Width);
static_assert(SettingsBlock::kPasteHotKeyOffset ==
              SettingsBlock::kPopupHotKeyOffset + kHotKeyWidth);
static_assert(SettingsBlock::kModemPresentOffset ==
              SettingsBlock::kPasteHotKeyOffset + kHotKeyWidth);
static_assert(SettingsBlock::kComPortOffset == SettingsBlock::kModemPresentOffset + kByteWidth);
static_assert(SettingsBlock::kComIrqOffset == SettingsBlock::kComPortOffset + kByteWidth);
static_assert(SettingsBlock::kDialPrefixOffset == SettingsBlock::kComIrqOffset + kByteWidth);
static_assert(SettingsBlock::kDialPrefixOffset + kDialPrefixWidth == SettingsBlockSize);

using Block = std::array<uint8_t, SettingsBlockSize>;

// The low byte comes first: the bytes 19 0C read as 0x0C19. Both offset and offset + 1 must lie
// inside the block, as the index is not checked.
uint16_t GetWord(const Block& bytes, size_t offset) {
  return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

void PutWord(Block& bytes, size_t offset, uint16_t value) {
  bytes[offset] = static_cast<uint8_t>(value & 0xFF);
  bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

std::string GetText(const Block& bytes, size_t offset, size_t capacity) {
  // A loaded block may carry a length byte beyond the capacity; the text never
  // reaches into the next field.
  const size_t length = std::min<size_t>(bytes[offset], capacity);
  const char* first = reinterpret_cast<const char*>(bytes.data() + offset + 1);
  // The length alone ends the text. No terminator is looked for, so a length byte of 0 gives an
  // empty string and a zero inside the length is kept as a character.
  return std::string(first, length);
}

// The capacity must not exceed 255, or the length would not fit its single byte. A path of 300
// characters is stored as length 255 followed by its first 255 characters.
void PutText(Block& bytes, size_t offset, size_t capacity, std::string_view text) {
  const size_t length = std::min(text.size(), capacity);
  bytes[offset] = static_cast<uint8_t>(length);
  std::copy_n(text.begin(), length, bytes.begin() + static_cast<std::ptrdiff_t>(offset) + 1);
}

}  // namespace

SettingsBlock::SettingsBlock() {
  // Zeros go in first because the writes below cover only part of the block: "ATDP" sets its
  // length byte and four characters, and the other 11 bytes of that field rely on this fill.
  bytes_.fill(0);
  PutText(bytes_, kIdOffset, kIdWidth - 1, "PHONE");
  bytes_[kOpaque2Offset] = 0x57;
  bytes_[kOpaque2Offset + 1] = 0x04;
  PutText(bytes_, kDataFilePathOffset, kDataFilePathCapacity, "C:\\*.D@T");
  bytes_[kOpaque3Offset] = 0x01;
  bytes_[kOpaque3Offset + 1] = 0x43;
  PutWord(bytes_, kPopupHotKeyOffset, 0x0C19);
  PutWord(bytes_, kPasteHotKeyOffset, 0x0C1E);
  bytes_[kModemPresentOffset] = 0;
  bytes_[kComPortOffset] = 2;
  bytes_[kComIrqOffset] = 3;
  PutText(bytes_, kDialPrefixOffset, kDialPrefixCapacity, "ATDP");
}

std::string SettingsBlock::DataFilePath() const {
  return GetText(bytes_, kDataFilePathOffset, kDataFilePathCapacity);
}

void SettingsBlock::SetDataFilePath(std::string_view path) {
  PutText(bytes_, kDataFilePathOffset, kDataFilePathCapacity, path);
}

HotKeyCode SettingsBlock::PopupHotKey() const {
  return GetWord(bytes_, kPopupHotKeyOffset);
}

void SettingsBlock::SetPopupHotKey(HotKeyCode code) {
  PutWord(bytes_, kPopupHotKeyOffset, code);
}

HotKeyCode SettingsBlock::PasteHotKey() const {
  return GetWord(bytes_, kPasteHotKeyOffset);
}

void SettingsBlock::SetPasteHotKey(HotKeyCode code) {
  PutWord(bytes_, kPasteHotKeyOffset, code);
}

uint8_t SettingsBlock::ModemPresent() const {
  return bytes_[kModemPresentOffset];
}

void SettingsBlock::SetModemPresent(uint8_t present) {
  bytes_[kModemPresentOffset] = present;
}

uint8_t SettingsBlock::ComPort() const {
  return bytes_[kComPortOffset];
}

// The byte is stored as given. ParseChange in config_options.cc holds a port to 1 to 4 and an IRQ
// to 1 to 15 before calling the setters.
void SettingsBlock::SetComPort(uint8_t port) {
  bytes_[kComPortOffset] = port;
}

uint8_t SettingsBlock::ComIrq() const {
  return bytes_[kComIrqOffset];
}

void SettingsBlock::SetComIrq(uint8_t irq) {
  bytes_[kComIrqOffset] = irq;
}

std::string SettingsBlock::DialPrefix() const {
  return GetText(bytes_, kDialPrefixOffset, kDialPrefixCapacity);
}

void SettingsBlock::SetDialPrefix(std::string_view prefix) {
  PutText(bytes_, kDialPrefixOffset, kDialPrefixCapacity, prefix);
}

}  // namespace common
