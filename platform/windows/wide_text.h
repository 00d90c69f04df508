// Text as the Win32 wide calls take it: UTF-16 from and to UTF-8 (host paths
// and settings) and code page 437 (DOS names).
#pragma once

#include <string>
#include <string_view>

namespace platform::windows {

// Invalid input becomes U+FFFD in UTF-16 and EF BF BD in UTF-8.
std::wstring Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::wstring_view text);

// Each code page 437 byte as its glyph, and back; a character without a code
// becomes '?'.
std::wstring Cp437ToWide(std::string_view text);
std::string WideToCp437(std::wstring_view text);

}  // namespace platform::windows
