/*
 * The UTF-8 conversions ask Windows for the length first and then convert into a string of that
 * size, while the code page 437 ones map one unit at a time through the dos tables.
 */
#include "platform/windows/wide_text.h"

#include <windows.h>

#include "dos/code_page_437.h"

namespace platform::windows {

using dos::Cp437ToUnicode;
using dos::UnicodeToCp437;

std::wstring Utf8ToWide(std::string_view text) {
  // The Windows call rejects a length of zero, so empty text is answered here.
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  // With an explicit size, no terminator is counted: the two bytes C3 A9 give a length of 1.
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
  return wide;
}

std::string WideToUtf8(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
  return narrow;
}

// Bytes are taken as unsigned, so 0x82 is looked up as 130 and not as a negative number.
std::wstring Cp437ToWide(std::string_view text) {
  std::wstring wide;
  wide.reserve(text.size());
  // Every glyph of code page 437 lies in the Basic Multilingual Plane.
  for (unsigned char c : text) wide += static_cast<wchar_t>(Cp437ToUnicode(c));
  return wide;
}

std::string WideToCp437(std::wstring_view text) {
  std::string narrow;
  narrow.reserve(text.size());
  // One byte comes out per UTF-16 unit, so the result is as long as the input.
  for (wchar_t c : text) narrow += static_cast<char>(UnicodeToCp437(c).value_or('?'));
  return narrow;
}

}  // namespace platform::windows
