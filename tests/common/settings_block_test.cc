/*
 * Checks the layout of a 745-byte settings block by comparing what its getters return with the raw
 * bytes that Bytes() shows. The tests start from a default block, and those for setters copy the
 * bytes first, call the setter and compare, so a write outside the field shows as well as a wrong
 * value. Texts are stored as a length byte followed by characters in a field of fixed size, and
 * bytes behind the current text must survive a change.
 */
#include "common/settings_block.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace common {
namespace {

using Block = std::array<uint8_t, SettingsBlockSize>;

// The offsets at which two blocks differ.
std::vector<size_t> ChangedOffsets(const Block& before, const Block& after) {
  std::vector<size_t> changed;
  for (size_t i = 0; i < SettingsBlockSize; ++i)
    if (before[i] != after[i]) changed.push_back(i);
  return changed;
}

// Writes without a bounds check, so offset plus the number of bytes must stay within the block.
void Put(Block& block, size_t offset, std::initializer_list<uint8_t> bytes) {
  for (uint8_t b : bytes) block[offset++] = b;
}

// Copies the characters alone, with neither a length byte nor a terminator; the caller puts the
// length in front, as 0x08 at 0x082 for the eight characters at 0x083.
void Put(Block& block, size_t offset, const std::string& text) {
  std::memcpy(block.data() + offset, text.data(), text.size());
}

TEST(SettingsBlockTest, DefaultsAreTheBuiltInBytes) {
  Block expected{};  // every byte the table does not name is zero, Opaque1 included
  Put(expected, 0x000, {0x05, 'P', 'H', 'O', 'N', 'E'});
  Put(expected, 0x080, {0x57, 0x04});
  Put(expected, 0x082, {0x08});
  Put(expected, 0x083, std::string("C:\\*.D@T"));
  Put(expected, 0x182, {0x01, 0x43});
  Put(expected, 0x2D2, {0x19, 0x0C, 0x1E, 0x0C, 0x00, 0x02, 0x03, 0x04, 'A', 'T', 'D', 'P'});

  const SettingsBlock block;
  for (size_t i = 0; i < SettingsBlockSize; ++i)
    ASSERT_EQ(block.Bytes()[i], expected[i]) << "at offset 0x" << std::hex << i;

  EXPECT_EQ(block.DataFilePath(), "C:\\*.D@T");
  EXPECT_EQ(block.PopupHotKey(), 0x0C19);
  EXPECT_EQ(block.PasteHotKey(), 0x0C1E);
  EXPECT_EQ(block.ModemPresent(), 0);
  EXPECT_EQ(block.ComPort(), 2);
  EXPECT_EQ(block.ComIrq(), 3);
  EXPECT_EQ(block.DialPrefix(), "ATDP");
  EXPECT_EQ(block.data(), block.Id());
  // The dial prefix ends the block: its length byte at 729 and 15 characters make 745.
  EXPECT_EQ(SettingsBlock::size(), 745u);
}

TEST(SettingsBlockTest, NumberFieldsAreWrittenAtTheirOffsetsLittleEndian) {
  struct Case {
    const char* field;
    std::function<void(SettingsBlock&)> set;
    std::function<unsigned(const SettingsBlock&)> get;
    unsigned value;
    size_t offset;
    std::vector<uint8_t> bytes;
  };
  // Each value differs from the default, so a setter that did nothing would fail. The two bytes of
  // a word differ as well, which exposes a swapped order: 0x0A2E must lie as 2E 0A.
  const std::vector<Case> cases = {
      {"PopupHotKey",
       [](SettingsBlock& b) { b.SetPopupHotKey(0x0A2E); },
       [](const SettingsBlock& b) { return unsigned{b.PopupHotKey()}; },
       0x0A2E,
       722,
       {0x2E, 0x0A}},
      {"PasteHotKey",
       [](SettingsBlock& b) { b.SetPasteHotKey(0x0913); },
       [](const SettingsBlock& b) { return unsigned{b.PasteHotKey()}; },
       0x0913,
       724,
       {0x13, 0x09}},
      {"ModemPresent",
       [](SettingsBlock& b) { b.SetModemPresent(1); },
       [](const SettingsBlock& b) { return unsigned{b.ModemPresent()}; },
       1,
       726,
       {0x01}},
      {"ComPort",
       [](SettingsBlock& b) { b.SetComPort(4); },
       [](const SettingsBlock& b) { return unsigned{b.ComPort()}; },
       4,
       727,
       {0x04}},
      {"ComIrq",
       [](SettingsBlock& b) { b.SetComIrq(15); },
       [](const SettingsBlock& b) { return unsigned{b.ComIrq()}; },
       15,
       728,
       {0x0F}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    SettingsBlock block;
    // A copy, not a reference, since the setter changes the bytes it is compared with.
    const Block before = block.Bytes();
    c.set(block);
    EXPECT_EQ(c.get(block), c.value);
    std::vector<uint8_t> bytes(
        block.Bytes().begin() + static_cast<std::ptrdiff_t>(c.offset),
        block.Bytes().begin() + static_cast<std::ptrdiff_t>(c.offset + c.bytes.size()));
    EXPECT_EQ(bytes, c.bytes);
    for (size_t changed : ChangedOffsets(before, block.Bytes())) {
      EXPECT_TRUE(changed >= c.offset && changed < c.offset + c.bytes.size())
          << "byte 0x" << std::hex << changed << " changed outside the field";
    }
  }
}

TEST(SettingsBlockTest, ToneOverPulseChangesOnlyTheLastCharacter) {
  // The fill runs from the byte after the fourth character to the end of the block, 5 + 11 = 16
  // bytes from the length byte. ATDP and ATDT have the same length, so P to T is the one
  // difference.
  SettingsBlock block;
  // Bytes behind the text that a loaded block may carry.
  std::memset(block.data() + SettingsBlock::kDialPrefixOffset + 5, 0xEE, 11);
  const Block before = block.Bytes();

  block.SetDialPrefix("ATDT");

  EXPECT_EQ(block.DialPrefix(), "ATDT");
  EXPECT_EQ(ChangedOffsets(before, block.Bytes()),
            std::vector<size_t>{SettingsBlock::kDialPrefixOffset + 4});
}

TEST(SettingsBlockTest, LongDataFilePathIsCutAtTheCapacity) {
  SettingsBlock block;
  const std::string path = "C:\\" + std::string(297, 'D');
  ASSERT_EQ(path.size(), 300u);

  block.SetDataFilePath(path);

  EXPECT_EQ(block.DataFilePath(), path.substr(0, 255));
  // The length byte can count no further than 255, and character 255 lies at 0x082 + 255 = 0x181,
  // directly before Opaque3 at 0x182.
  EXPECT_EQ(block.Bytes()[SettingsBlock::kDataFilePathOffset], 255);
  EXPECT_EQ(block.Bytes()[SettingsBlock::kOpaque3Offset], 0x01) << "Opaque3 was overwritten";
  EXPECT_EQ(block.Bytes()[SettingsBlock::kOpaque3Offset + 1], 0x43) << "Opaque3 was overwritten";
}

TEST(SettingsBlockTest, ShorterTextKeepsTheBytesBehindIt) {
  SettingsBlock block;
  const std::string longer = "D:\\PHONES\\EXAMPLE.D@T";
  block.SetDataFilePath(longer);
  const Block before = block.Bytes();

  block.SetDataFilePath("A:\\X");

  EXPECT_EQ(block.DataFilePath(), "A:\\X");
  const size_t field = SettingsBlock::kDataFilePathOffset;
  EXPECT_EQ(block.Bytes()[field], 4);
  // The new text fills characters 1 to 4; characters 5 to 21 must still be those of the longer
  // path.
  for (size_t i = 5; i <= longer.size(); ++i)
    EXPECT_EQ(block.Bytes()[field + i], before[field + i]) << "character " << i;

  // An empty text sets the length to 0 and leaves even the first character in place.
  block.SetDialPrefix("");
  EXPECT_EQ(block.DialPrefix(), "");
  EXPECT_EQ(block.Bytes()[SettingsBlock::kDialPrefixOffset + 1], 'A');
}

TEST(SettingsBlockTest, LengthBeyondTheCapacityReadsOnlyTheField) {
  SettingsBlock block;
  // A length of 255 taken at its word would read far past the end of the block; the getter has to
  // stop at the 15 characters the field holds.
  block.data()[SettingsBlock::kDialPrefixOffset] = 0xFF;  // as a damaged file may hold
  std::memset(block.data() + SettingsBlock::kDialPrefixOffset + 1, 'X', 15);

  EXPECT_EQ(block.DialPrefix(), std::string(15, 'X'));
}

}  // namespace
}  // namespace common
