// The byte search against the plainest search there is, on every way the
// processor offers, at every alignment of the bytes searched.
//
// Input: a length byte, a choice byte and two offset bytes, then the bytes
// searched. An even choice takes the pattern from the front of those bytes, an
// odd one copies it from inside them, so that matches are common and fall at
// every place of a wide step.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dos/byte_search.h"
#include "fuzz_check.h"

namespace {

int64_t PlainLastIndexOf(const uint8_t* bytes, size_t count, const uint8_t* pattern,
                         size_t length) {
  if (length == 0 || length > count) return -1;
  for (size_t start = count - length + 1; start-- > 0;) {
    size_t i = 0;
    while (i < length && bytes[start + i] == pattern[i]) ++i;
    if (i == length) return static_cast<int64_t>(start);
  }
  return -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const size_t length = data[0] % 48;
  const bool fromInside = data[1] % 2 == 1;
  const size_t offset = static_cast<size_t>(data[2]) << 8 | data[3];
  // A copy of its own, so that reading past its end is a finding.
  const std::vector<uint8_t> bytes(data + 4, data + size);
  std::vector<uint8_t> pattern;
  if (fromInside && !bytes.empty()) {
    const size_t start = offset % bytes.size();
    pattern.assign(
        bytes.begin() + static_cast<std::ptrdiff_t>(start),
        bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), start + length)));
  } else {
    pattern.assign(bytes.begin(),
                   bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), length)));
  }

  for (size_t skip = 0; skip < 4 && skip <= bytes.size(); ++skip) {
    // Ending where the heap block ends, so a read past the end is a finding,
    // and starting at each alignment.
    const uint8_t* run = bytes.data() + skip;
    const size_t count = bytes.size() - skip;
    const int64_t expected = PlainLastIndexOf(run, count, pattern.data(), pattern.size());
    for (const dos::ByteSearchWay way :
         {dos::ByteSearchWay::Widest, dos::ByteSearchWay::Common, dos::ByteSearchWay::Plain}) {
      const int64_t found = dos::LastIndexOf(way, run, count, pattern.data(), pattern.size());
      fuzz::Check(found == expected, "the byte search finds what a plain search finds",
                  "way " + std::to_string(static_cast<int>(way)) + ": found " +
                      std::to_string(found) + ", plain search " + std::to_string(expected) +
                      " in " + std::to_string(count) + " bytes for a pattern of " +
                      std::to_string(pattern.size()));
    }
    fuzz::Check(dos::LastIndexOf(run, count, pattern.data(), pattern.size()) == expected,
                "LastIndexOf finds what a plain search finds");
  }
  return 0;
}
