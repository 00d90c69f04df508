// The full form of a Windows path (GetFullPathName): a relative one taken
// from the current directory, "." and ".." applied as text.
#pragma once

#include <optional>
#include <string>

namespace platform::windows {

// nullopt where Windows gives none.
std::optional<std::wstring> FullPath(const std::wstring& path);

}  // namespace platform::windows
