/*
 * Cuts the text to the limit first, then escapes byte by byte, so the limit counts input bytes and
 * the result can be longer.
 */
#include "dos/escaped_text.h"

namespace dos {

std::string EscapedText(std::string_view text) {
  constexpr char kHex[] = "0123456789ABCDEF";
  const std::string_view kept = text.substr(0, kEscapedTextMaxBytes);
  std::string escaped;
  escaped.reserve(kept.size());
  for (const char c : kept) {
    // Unsigned, so that 0xE9 gives the indexes 14 and 9, never a negative one.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      escaped += c;
    } else {
      escaped += "\\x";
      escaped += kHex[byte >> 4];
      escaped += kHex[byte & 0x0F];
    }
  }
  if (kept.size() < text.size())
    escaped += "... (" + std::to_string(text.size() - kept.size()) + " more bytes)";
  return escaped;
}

}  // namespace dos
