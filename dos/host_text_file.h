// A small text file of the host read whole (an installer's answers, a DOSBox
// configuration), refused by its type before it is opened: a folder, a pipe
// or a device is no such file, and opening a pipe would wait for a writer
// that may never come. Nothing larger than kHostTextFileMaxSize is taken, so
// no read grows without end, even of a file that grows while it is read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace dos {

inline constexpr std::uintmax_t kHostTextFileMaxSize = std::uintmax_t{1} << 20;

// Why status is no regular file ("is a folder, not a regular file", "is a
// pipe, ...", "is a device, ..."); empty for a regular file or nothing.
std::string NotARegularFile(const std::filesystem::file_status& status);

// The whole of the regular file at path into text (unchanged on failure);
// false with the reason as it follows the file's name: "cannot read it", a
// reason of NotARegularFile, or "is larger than 1 MiB".
bool ReadHostTextFile(const std::filesystem::path& path, std::string& text, std::string& error);

}  // namespace dos
