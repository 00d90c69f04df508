// Text files of the host read whole on POSIX, as host_text_file.h asks: one
// open with O_NONBLOCK, so that a pipe put in the file's place is never waited
// on, fstat of that descriptor for the type and the size, and the reading
// through it.
#pragma once

#include <sys/stat.h>

#include <string>

#include "dos/host_text_file.h"

namespace platform::posix {

// The type of what st_mode describes.
dos::HostFileType HostFileTypeOf(mode_t mode);

// A dos::ReadHostText.
bool ReadPosixTextFile(const std::string& path, std::string& text, std::string& error);

}  // namespace platform::posix
