// The terminal's key decoder on any bytes: the keys from the bytes in one
// piece equal the keys from the same bytes in random pieces, with the same
// pauses (Flush) between them; after a pause nothing is held.
//
// Input: two bytes that seed where the pieces and the pauses fall, then the
// bytes the terminal sends.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "screen/terminal_key_decoder.h"

namespace {

using screen::KeyPress;
using screen::TerminalKeyDecoder;

// A small generator of its own, so a finding replays alike on every machine.
struct Random {
  uint32_t state;
  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
};

std::string Described(const std::vector<KeyPress>& keys) {
  std::string text;
  for (const KeyPress& key : keys)
    text += " " + std::to_string(key.ch) + "/" + std::to_string(key.scan) +
            (key.ctrlBreak ? "/break" : "");
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  Random random{(static_cast<uint32_t>(data[0]) << 8 | data[1]) + 1u};
  const std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);

  // The pauses: each ends a stretch of bytes that arrives before it.
  std::vector<std::string_view> stretches;
  for (size_t start = 0; start < bytes.size();) {
    const size_t length = 1 + random.Next() % 24;
    stretches.push_back(bytes.substr(start, length));
    start += length;
  }

  TerminalKeyDecoder whole;
  TerminalKeyDecoder pieces;
  std::vector<KeyPress> wholeKeys, pieceKeys;
  std::string pieceTrace;
  for (const std::string_view stretch : stretches) {
    whole.Add(stretch, wholeKeys);
    for (size_t start = 0; start < stretch.size();) {
      const size_t length = 1 + random.Next() % 4;
      pieces.Add(stretch.substr(start, length), pieceKeys);
      pieceTrace += "[" + fuzz::Escaped(stretch.substr(start, length)) + "]";
      start += length;
    }
    pieceTrace += " pause ";
    whole.Flush(wholeKeys);
    pieces.Flush(pieceKeys);
    fuzz::Check(!whole.Pending() && !pieces.Pending(), "after a pause no byte is held",
                "bytes [" + fuzz::Escaped(bytes) + "]");
  }
  fuzz::Check(wholeKeys == pieceKeys,
              "the keys from one piece equal the keys from the same bytes in pieces",
              "pieces " + pieceTrace + "\nkeys in one piece:" + Described(wholeKeys) +
                  "\nkeys in pieces:   " + Described(pieceKeys));
  return 0;
}
