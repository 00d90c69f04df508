#include "dos/escaped_text.h"

#include <gtest/gtest.h>

#include <string>

namespace dos {
namespace {

TEST(EscapedTextTest, EveryByteOutsidePrintableAsciiIsWrittenInHex) {
  const struct {
    std::string text;
    std::string escaped;
  } cases[] = {
      {"", ""},
      {"C:\\PBOOK\\ZOV.EXE", "C:\\PBOOK\\ZOV.EXE"},
      {" !~", " !~"},  // both ends of the printable range stay
      {"a\nb", "a\\x0Ab"},
      {"\r\n", "\\x0D\\x0A"},
      {"mount c /x\x1B[31m", "mount c /x\\x1B[31m"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"\x1F\x7F", "\\x1F\\x7F"},
      {"\xC3\xA9t\xC3\xA9", "\\xC3\\xA9t\\xC3\\xA9"},  // UTF-8 too: no locale decides
      {"\xFF\xFE\x80", "\\xFF\\xFE\\x80"},             // and bytes that are no UTF-8
      {"\t", "\\x09"},
  };
  for (const auto& c : cases) EXPECT_EQ(EscapedText(c.text), c.escaped) << c.escaped;
}

TEST(EscapedTextTest, ALongTextIsCutWithAMark) {
  const std::string limit(kEscapedTextMaxBytes, 'a');
  EXPECT_EQ(EscapedText(limit), limit);
  EXPECT_EQ(EscapedText(limit + "b"), limit + "... (1 more bytes)");

  // A 1 MiB line of control bytes: the 200 bytes kept are escaped, the rest
  // only counted.
  const std::string line(1 << 20, '\x1B');
  std::string kept;
  for (size_t i = 0; i < kEscapedTextMaxBytes; ++i) kept += "\\x1B";
  EXPECT_EQ(EscapedText(line), kept + "... (" + std::to_string((1 << 20) - 200) + " more bytes)");
}

TEST(EscapedTextTest, WhatItGivesIsPlainAsciiAndStaysAsItIs) {
  std::string all;
  for (int byte = 0; byte < 256; ++byte) all += static_cast<char>(byte);
  const std::string once = EscapedText(all.substr(0, 150));
  for (const char c : once) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << once;
  EXPECT_EQ(EscapedText(once.substr(0, 200)), once.substr(0, 200));
}

}  // namespace
}  // namespace dos
