/*
 * Asks Windows twice, first for the size needed, then for the text.
 */
#include "platform/windows/full_path.h"

#include <windows.h>

namespace platform::windows {

std::optional<std::wstring> FullPath(const std::wstring& path) {
  const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return std::nullopt;
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
  // The size counts the ending null, the length does not: length >= size means the path no longer
  // fitted.
  if (length == 0 || length >= size) return std::nullopt;
  full.resize(length);
  return full;
}

}  // namespace platform::windows
