// The one rule per modem value that every program and option shares, with
// what careless typing gives.
#include "common/setting_values.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using common::DialMethod;

// The text is read as a whole: leading zeros are skipped however many there are, while a sign, a
// blank, a letter or a hex prefix gives no value. The range is judged on the full number before it
// is narrowed to a byte, so 256 and 271 are refused like 16.
TEST(SettingValues, ComIrqOfTakesWholeNumbersFrom1To15) {
  const struct {
    std::string text;
    std::optional<uint8_t> irq;
  } cases[] = {
      {"1", 1},
      {"15", 15},
      {"7", 7},
      {"07", 7},
      {"000015", 15},
      {"0000000000000000000012", 12},
      {"0", std::nullopt},
      {"00", std::nullopt},
      {"16", std::nullopt},
      {"016", std::nullopt},
      {"256", std::nullopt},  // would wrap to 0 in a byte
      {"271", std::nullopt},  // would wrap to 15
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"-1", std::nullopt},
      {"+5", std::nullopt},
      {" 5", std::nullopt},
      {"5 ", std::nullopt},
      {"5x", std::nullopt},
      {"0x5", std::nullopt},
      {"IRQ5", std::nullopt},
      {"\xEF\xBC\x95", std::nullopt},
  };
  // The brackets show a blank at either end of a failing text, which tells " 5" from "5 ".
  for (const auto& c : cases) EXPECT_EQ(common::ComIrqOf(c.text), c.irq) << "[" << c.text << "]";
}

// COM may be written in either case, once, with the number right behind it. 260 is here because
// its low byte is 4, a valid port.
TEST(SettingValues, ComPortOfTakesANumberFrom1To4AloneOrAfterCom) {
  const struct {
    std::string text;
    std::optional<uint8_t> port;
  } cases[] = {
      {"1", 1},
      {"4", 4},
      {"04", 4},
      {"COM3", 3},
      {"com2", 2},
      {"Com01", 1},
      {"0", std::nullopt},
      {"5", std::nullopt},
      {"260", std::nullopt},
      {"COM", std::nullopt},
      {"COM5", std::nullopt},
      {"COM 3", std::nullopt},
      {"3 ", std::nullopt},
      {"COMCOM3", std::nullopt},
      {"LPT1", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(common::ComPortOf(c.text), c.port) << "[" << c.text << "]";
  // The counter is an int because a uint8_t never reaches 256 and the loop would not end. Going
  // through every byte value also covers the neighbours '0' and '5'.
  for (int key = 0; key < 256; ++key) {
    const bool digit = key >= '1' && key <= '4';
    EXPECT_EQ(common::ComPortOfKey(static_cast<uint8_t>(key)),
              digit ? std::optional<uint8_t>(key - '0') : std::nullopt)
        << key;
  }
}

// A text must be a whole word or prefix: "t" is refused here although the key t is taken below,
// and "ATDT9" is refused for the digit behind the prefix.
TEST(SettingValues, DialMethodsByWordPrefixOrKey) {
  const struct {
    std::string text;
    std::optional<DialMethod> method;
  } cases[] = {
      {"tone", DialMethod::Tone}, {"TONE", DialMethod::Tone},   {"atdt", DialMethod::Tone},
      {"ATDT", DialMethod::Tone}, {"Pulse", DialMethod::Pulse}, {"AtDp", DialMethod::Pulse},
      {"t", std::nullopt},        {"ATDT9", std::nullopt},      {" tone", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(common::DialMethodOf(c.text), c.method) << "[" << c.text << "]";
  for (int key = 0; key < 256; ++key) {
    const std::optional<DialMethod> method = common::DialMethodOfKey(static_cast<uint8_t>(key));
    if (key == 'T' || key == 't') {
      EXPECT_EQ(method, DialMethod::Tone);
    } else if (key == 'P' || key == 'p') {
      EXPECT_EQ(method, DialMethod::Pulse);
    } else {
      EXPECT_EQ(method, std::nullopt) << key;
    }
  }
  // The prefix comes out in capitals, whatever case was read.
  EXPECT_EQ(common::DialPrefixOf(DialMethod::Tone), "ATDT");
  EXPECT_EQ(common::DialPrefixOf(DialMethod::Pulse), "ATDP");
  // The names read back as the methods they name.
  for (const DialMethod method : {DialMethod::Tone, DialMethod::Pulse}) {
    EXPECT_EQ(common::DialMethodOf(common::DialMethodName(method)), method);
    EXPECT_EQ(common::DialMethodOf(common::DialPrefixOf(method)), method);
  }
}

}  // namespace
