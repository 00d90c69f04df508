// Host paths as the programs keep them, in UTF-8 on every host, to and from
// std::filesystem paths: a path made from a plain string takes it in the
// host's narrow code page, which on Windows is not UTF-8.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace dos {

std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string Utf8FromPath(const std::filesystem::path& path);

}  // namespace dos
