#include "screen/terminal_key_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "dos/code_page_437.h"
#include "key_press_printer.h"

namespace screen {

std::ostream& operator<<(std::ostream& out, InputContinues continues) {
  switch (continues) {
    case InputContinues::Nothing:
      return out << "Nothing";
    case InputContinues::DroppedSequence:
      return out << "DroppedSequence";
    case InputContinues::AltO:
      return out << "AltO";
  }
  return out << static_cast<int>(continues);
}

namespace {

using namespace screen;

using namespace std::string_literals;

// "ESC [ 1 ; 5 A" for the bytes of a sequence.
std::string Shown(const std::string& bytes) {
  std::string out;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (!out.empty()) out += ' ';
    if (b == 0x1B) {
      out += "ESC";
    } else if (b > 0x20 && b < 0x7F) {
      out += c;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
    }
  }
  return out;
}

KeyPress Ext(uint8_t scan) {
  return KeyPress{0, scan};
}
KeyPress Char(uint8_t ch) {
  return KeyPress{ch, 0};
}
const KeyPress kBreak{0, 0, true};

struct WholeKey {
  std::string bytes;
  KeyPress key;
};

// Every key the way terminals send it: xterm, tmux, rxvt and the Linux console.
const std::vector<WholeKey> kWholeKeys = {
    {"a", Char('a')},
    {"Z", Char('Z')},
    {"7", Char('7')},
    {" ", Char(' ')},
    {"\r", Char(kEnter)},
    {"\n", Char(kEnter)},
    {"\x7F", Char(kBackspace)},
    {"\x08", Char(kBackspace)},
    {"\t", Char(kTab)},
    {"\x03", kBreak},
    {"\x1A", Char(0x1A)},  // Ctrl-Z and Ctrl-S are keys, not job or flow control
    {"\x13", Char(0x13)},
    {"\x12", Char(kCtrlR)},
    {"\x00"s, Ext(0x03)},
    // Cursor keys in normal and application mode.
    {"\x1B[A", Ext(scan::kUp)},
    {"\x1B[B", Ext(scan::kDown)},
    {"\x1B[C", Ext(scan::kRight)},
    {"\x1B[D", Ext(scan::kLeft)},
    {"\x1BOA", Ext(scan::kUp)},
    {"\x1BOD", Ext(scan::kLeft)},
    {"\x1B[H", Ext(scan::kHome)},
    {"\x1B[F", Ext(scan::kEnd)},
    {"\x1BOH", Ext(scan::kHome)},
    {"\x1BOF", Ext(scan::kEnd)},
    {"\x1B[1~", Ext(scan::kHome)},
    {"\x1B[4~", Ext(scan::kEnd)},
    {"\x1B[7~", Ext(scan::kHome)},
    {"\x1B[8~", Ext(scan::kEnd)},
    {"\x1B[2~", Ext(scan::kIns)},
    {"\x1B[3~", Ext(scan::kDel)},
    {"\x1B[5~", Ext(scan::kPgUp)},
    {"\x1B[6~", Ext(scan::kPgDn)},
    // Function keys.
    {"\x1BOP", Ext(scan::kF1)},
    {"\x1BOQ", Ext(scan::kF2)},
    {"\x1BOR", Ext(scan::kF3)},
    {"\x1BOS", Ext(scan::kF4)},
    {"\x1B[11~", Ext(scan::kF1)},
    {"\x1B[12~", Ext(scan::kF2)},
    {"\x1B[13~", Ext(scan::kF3)},
    {"\x1B[14~", Ext(scan::kF4)},
    {"\x1B[15~", Ext(scan::kF5)},
    {"\x1B[[A", Ext(scan::kF1)},
    {"\x1B[[B", Ext(scan::kF2)},
    {"\x1B[[C", Ext(scan::kF3)},
    {"\x1B[[D", Ext(scan::kF4)},
    {"\x1B[[E", Ext(scan::kF5)},
    {"\x1B[17~", Ext(scan::kF6)},
    {"\x1B[18~", Ext(scan::kF7)},
    {"\x1B[19~", Ext(scan::kF8)},
    {"\x1B[20~", Ext(scan::kF9)},
    {"\x1B[21~", Ext(scan::kF10)},
    {"\x1B[23~", Ext(scan::kF11)},
    {"\x1B[24~", Ext(scan::kF12)},
    // The xterm modifier parameter and rxvt's endings.
    {"\x1B[1;2A", Ext(scan::kUp)},
    {"\x1B[1;5A", Ext(0x8D)},
    {"\x1B[1;3A", Ext(0x98)},
    {"\x1B[1;7A", Ext(0x98)},
    {"\x1B[1;5D", Ext(0x73)},
    {"\x1B[1;5C", Ext(0x74)},
    {"\x1B[1;5H", Ext(0x77)},
    {"\x1B[5;5~", Ext(0x84)},
    {"\x1B[1;2P", Ext(0x54)},
    {"\x1B[15;5~", Ext(0x62)},
    {"\x1B[21;3~", Ext(0x71)},
    {"\x1B[24;3~", Ext(0x8C)},
    {"\x1BO5P", Ext(0x5E)},
    {"\x1B[3$", Ext(scan::kDel)},
    {"\x1B[5^", Ext(0x84)},
    {"\x1B[Z", Ext(0x0F)},
    // Alt arrives as an Esc prefix.
    {"\x1B"
     "a",
     Ext(0x1E)},
    {"\x1Bn", Ext(0x31)},
    {"\x1BN", Ext(0x31)},
    {"\x1Bq", Ext(0x10)},
    {"\x1Bp", Ext(0x19)},
    {"\x1Bl", Ext(0x26)},
    {"\x1Bz", Ext(0x2C)},
    {"\x1Bm", Ext(0x32)},
    {"\x1B"
     "1",
     Ext(0x78)},
    {"\x1B"
     "2",
     Ext(0x79)},
    {"\x1B"
     "9",
     Ext(0x80)},
    {"\x1B"
     "0",
     Ext(0x81)},
    {"\x1B-", Ext(0x82)},
    {"\x1B=", Ext(0x83)},
    {"\x1B\x1B[A", Ext(0x98)},
    {"\x1B\x1BOP", Ext(0x68)},
    // The keypad in application mode.
    {"\x1BOM", Char(kEnter)},
    {"\x1BOp", Char('0')},
    {"\x1BOy", Char('9')},
    {"\x1BOk", Char('+')},
    // Typed characters beyond ASCII, as code page 437.
    {"\xC3\xA4", Char(0x84)},      // ä
    {"\xC3\xA9", Char(0x82)},      // é
    {"\xC2\xAB", Char(0xAE)},      // «
    {"\xC2\xBB", Char(0xAF)},      // »
    {"\xC3\x9F", Char(0xE1)},      // ß
    {"\xE2\x96\x91", Char(0xB0)},  // ░
    {"\xC2\xA0", Char(0xFF)},      // no-break space
};

TEST(TerminalKeyDecoderTest, DecodesEachKeyWithoutWaiting) {
  for (const WholeKey& c : kWholeKeys) {
    SCOPED_TRACE("bytes: " + Shown(c.bytes));
    const DecodedKey alone = DecodeTerminalKey(c.bytes, false);
    EXPECT_EQ(alone.key, std::optional<KeyPress>(c.key));
    EXPECT_EQ(alone.consumed, c.bytes.size());
    // A key typed right after it is left for the next call.
    const DecodedKey followed = DecodeTerminalKey(c.bytes + "x", false);
    EXPECT_EQ(followed.key, std::optional<KeyPress>(c.key));
    EXPECT_EQ(followed.consumed, c.bytes.size());
  }
}

TEST(TerminalKeyDecoderTest, WaitsForTheRestOfASplitSequence) {
  for (const WholeKey& c : kWholeKeys) {
    for (size_t n = 1; n < c.bytes.size(); ++n) {
      const std::string part = c.bytes.substr(0, n);
      SCOPED_TRACE("bytes: " + Shown(part) + " of " + Shown(c.bytes));
      EXPECT_EQ(DecodeTerminalKey(part, false).consumed, 0u);
    }
  }
}

struct EdgeCase {
  std::string bytes;
  bool endOfInput;
  std::optional<KeyPress> key;
  size_t consumed;
  InputContinues continues = InputContinues::Nothing;
};

TEST(TerminalKeyDecoderTest, DecodesWhatStandsWhenNoMoreBytesCome) {
  const std::vector<EdgeCase> cases = {
      // The short wait ran out: the bytes are decoded as they stand.
      {"\x1B", true, Char(kEsc), 1},
      {"\x1B\x1B", true, Char(kEsc), 1},
      {"\x1BO", true, Ext(0x18), 2, InputContinues::AltO},  // Alt+O, or an arrow cut short
      {"\x1B\x1BO", true, Ext(0x18), 3, InputContinues::AltO},
      {"\x1B[", true, std::nullopt, 2, InputContinues::DroppedSequence},
      {"\x1B[1;", true, std::nullopt, 4, InputContinues::DroppedSequence},
      {"\x1B[[", true, std::nullopt, 3, InputContinues::DroppedSequence},
      {"\x1B\x1B[", true, std::nullopt, 3, InputContinues::DroppedSequence},
      {"\xE2\x96", true, std::nullopt, 2},
      // Two keys in a row.
      {"\x1B\x1B", false, std::nullopt, 0},
      {"\x1B\x1B"
       "a",
       false, Char(kEsc), 1},
      {"\x1B\x03", false, Char(kEsc), 1},
      {"\x1B\r", false, Char(kEsc), 1},
      // Sequences that are no key are dropped whole.
      {"\x1B[200~", false, std::nullopt, 6},   // start of a paste
      {"\x1B[?1;2c", false, std::nullopt, 7},  // a terminal's identification
      {"\x1B[99~", false, std::nullopt, 5},
      {"\x1B[[Z", false, std::nullopt, 4},
      {"\x1B[[1A", false, std::nullopt, 5},
      {"\x1B[1;5X", false, std::nullopt, 6},
      {"\x1BOz", false, std::nullopt, 3},
      {"\x1B;", false, std::nullopt, 2},  // Alt with a key the BIOS gives nothing for
      {"\x1B[" + std::string(40, '1'), false, std::nullopt, 42, InputContinues::DroppedSequence},
      // The longest key has 32 bytes; with its final byte the 33rd, a sequence is none.
      {"\x1B[" + std::string(29, '1') + "A", false, Ext(scan::kUp), 32},
      {"\x1B[" + std::string(30, '1') + "A", false, std::nullopt, 33},
      // A control byte breaks a sequence off; it is decoded on its own next.
      {"\x1B[1\x03", false, std::nullopt, 3},
      {"\x1B[[\r", false, std::nullopt, 3},
      // Malformed UTF-8 and glyphs without a useful code.
      {"\xFF", false, std::nullopt, 1},
      {"\x80", false, std::nullopt, 1},
      {"\xC0\x80", false, std::nullopt, 1},
      {"\xE2(", false, std::nullopt, 1},
      {"\xE0\x80\x80", false, std::nullopt, 3},  // overlong
      {"\xE0\x83\xA9", false, std::nullopt, 3},  // é, overlong
      {"\xED\xA0\x80", false, std::nullopt, 3},  // a surrogate
      {"\xE2\x82\xAC", false, std::nullopt, 3},  // €: not in code page 437
      {"\xE2\x98\xBA", false, std::nullopt, 3},  // ☺ would be Ctrl-A
      {"", false, std::nullopt, 0},
      {"", true, std::nullopt, 0},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE("bytes: " + Shown(c.bytes) + (c.endOfInput ? " (end of input)" : ""));
    const DecodedKey d = DecodeTerminalKey(c.bytes, c.endOfInput);
    EXPECT_EQ(d.key, c.key);
    EXPECT_EQ(d.consumed, c.consumed);
    EXPECT_EQ(d.continues, c.continues);
  }
}

TEST(TerminalKeyDecoderTest, EveryCodePageGlyphTypedGivesItsCode) {
  for (int code = 0x80; code <= 0xFF; ++code) {
    const std::string utf8 = dos::Cp437ToUtf8(std::string(1, static_cast<char>(code)));
    SCOPED_TRACE("code " + std::to_string(code) + ", bytes " + Shown(utf8));
    const DecodedKey d = DecodeTerminalKey(utf8, false);
    EXPECT_EQ(d.key, std::optional<KeyPress>(Char(static_cast<uint8_t>(code))));
    EXPECT_EQ(d.consumed, utf8.size());
  }
}

// Bytes arriving in reads, as the backend gets them, with the wait running out
// after the last one.
std::vector<KeyPress> DecodeReads(const std::vector<std::string>& reads) {
  std::vector<KeyPress> keys;
  TerminalKeyDecoder decoder;
  for (const std::string& read : reads) decoder.Add(read, keys);
  decoder.Flush(keys);
  return keys;
}

// Bursts of bytes with a pause after each, longer than the wait for the rest
// of a key: a slow or congested link.
std::vector<KeyPress> DecodeBursts(const std::vector<std::string>& bursts) {
  std::vector<KeyPress> keys;
  TerminalKeyDecoder decoder;
  for (const std::string& burst : bursts) {
    decoder.Add(burst, keys);
    decoder.Flush(keys);
    EXPECT_FALSE(decoder.Pending()) << "after " << Shown(burst);
  }
  return keys;
}

TEST(TerminalKeyDecoderTest, APauseInsideAControlSequenceDropsItsTailToo) {
  const std::string digits32(32, '1');
  const struct {
    std::vector<std::string> bursts;
    std::vector<KeyPress> keys;
  } cases[] = {
      {{"\x1B[" + digits32, "1;3Y", "n"}, {Char('n')}},
      {{"\x1B[" + digits32 + "1", "1", "1;3Y", "n"}, {Char('n')}},
      {{"\x1B[1;", "5A", "n"}, {Char('n')}},
      {{"\x1B[1", ";", "5", "A", "n"}, {Char('n')}},
      {{"\x1B[ ", "q", "n"}, {Char('n')}},
      {{"\x1B\x1B[2", "~n"}, {Char('n')}},
      {{"a\x1B[?1;2", "c", "n"}, {Char('a'), Char('n')}},
      // A byte that no sequence holds ends it and is a key of its own.
      {{"\x1B[1", "\r"}, {Char(kEnter)}},
      {{"\x1B[1", "\x1Bn"}, {Ext(0x31)}},
      // A bare "ESC [" or "ESC [ [" is a sequence already: Left is not a D.
      {{"\x1B[", "D", "n"}, {Char('n')}},
      {{"\x1B[", "1;5", "D", "n"}, {Char('n')}},
      {{"\x1B\x1B[", "D", "n"}, {Char('n')}},
      {{"\x1B[[", "A", "n"}, {Char('n')}},
      {{"\x1B[", "\r"}, {Char(kEnter)}},
      // "ESC O" may be Alt+O; only the byte right after it can be its end.
      {{"\x1BO", "D", "n"}, {Ext(0x18), Char('n')}},
      {{"\x1B\x1BO", "A", "n"}, {Ext(0x18), Char('n')}},
      {{"\x1BO", "DD"}, {Ext(0x18), Char('D')}},
      {{"\x1BO", "\x1B", "[D"}, {Ext(0x18), Char(kEsc), Char('['), Char('D')}},
      {{"\x1BO", "\x1B[D"}, {Ext(0x18), Ext(scan::kLeft)}},
      // A lone Esc is decided by the pause.
      {{"\x1B", "[A"}, {Char(kEsc), Char('['), Char('A')}},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const std::string& burst : c.bursts) shown += "[" + Shown(burst) + "] ";
    SCOPED_TRACE(shown);
    EXPECT_EQ(DecodeBursts(c.bursts), c.keys);
  }
}

TEST(TerminalKeyDecoderTest, AfterALateEscOOnlyTheEndOfAnArrowOrF1ToF4IsDropped) {
  const std::string cursorAndPfFinals = "ABCDPQRS";
  for (int c = 0x20; c < 0x7F; ++c) {
    const std::string late(1, static_cast<char>(c));
    SCOPED_TRACE("ESC O, a pause, then " + late);
    std::vector<KeyPress> expected = {Ext(0x18)};
    if (cursorAndPfFinals.find(late) == std::string::npos) {
      expected.push_back(*DecodeTerminalKey(late + "x", false).key);
    }
    expected.push_back(Char('x'));
    EXPECT_EQ(DecodeBursts({"\x1BO", late + "x"}), expected);
  }
}

TEST(TerminalKeyDecoderTest, KeysSplitAcrossReadsComeOutWholeAndInOrder) {
  const std::vector<KeyPress> keys =
      DecodeReads({"\x1B", "[1;", "5A", "x\x1B", "O", "P\xC3", "\xA4\x1B"});
  const std::vector<KeyPress> expected = {Ext(0x8D), Char('x'), Ext(scan::kF1), Char(0x84),
                                          Char(kEsc)};
  EXPECT_EQ(keys, expected);
}

TEST(TerminalKeyDecoderTest, LongAndMalformedSequencesAreDroppedWholeWhereverTheyAreCut) {
  // ESC [, 36 zeros, "1;3A": far longer than any key, ending in a letter.
  const std::string overLong = "\x1B[" + std::string(36, '0') + "1;3A";
  const std::vector<std::string> sequences = {
      overLong,
      "\x1B[1!2Y",                               // a parameter after an intermediate
      "\x1B\x1B[" + std::string(40, ';') + "N",  // with Alt
      "\x1BO" + std::string(33, '5') + "n",
  };
  for (const std::string& sequence : sequences) {
    for (size_t cut = 0; cut <= sequence.size(); ++cut) {
      SCOPED_TRACE(Shown(sequence) + " cut after " + std::to_string(cut));
      const std::vector<KeyPress> keys =
          DecodeReads({"a", sequence.substr(0, cut), sequence.substr(cut), "b"});
      EXPECT_EQ(keys, (std::vector<KeyPress>{Char('a'), Char('b')}));
    }
  }
}

// Bytes that make keys, sequences and their broken forms likely.
std::string RandomInput(std::mt19937& rng) {
  static const std::vector<std::string> pieces = {
      "\x1B",     "[",     "O",        "[",    "1",    "5",    "0",
      ";",        "~",     "$",        "!",    "?",    "A",    "Z",
      "y",        "p",     "\x03",     "\r",   " ",    "\x7F", "\xC3",
      "\xA4",     "\xE2",  "\x96",     "\x91", "\xFF", "\x80", std::string(30, '1'),
      "\x1B[1;5", "\x1BO", "\x1B\x1B["};
  std::string input;
  const size_t count = rng() % 40;
  for (size_t i = 0; i < count; ++i) input += pieces[rng() % pieces.size()];
  return input;
}

TEST(TerminalKeyDecoderTest, RandomBytesCutAtRandomPointsGiveTheKeysOfOnePiece) {
  std::mt19937 rng(20261222);
  for (int round = 0; round < 20000; ++round) {
    const std::string input = RandomInput(rng);
    const std::vector<KeyPress> whole = DecodeReads({input});
    std::vector<std::string> reads;
    size_t at = 0;
    while (at < input.size()) {
      const size_t length = std::min<size_t>(input.size() - at, rng() % 12);
      reads.push_back(input.substr(at, length));
      at += length;
    }
    ASSERT_EQ(DecodeReads(reads), whole) << "round " << round << ": " << Shown(input);
  }
}

}  // namespace
}  // namespace screen
