// Text files of the host read whole on Windows, as host_text_file.h asks: one
// CreateFileW that shares the file with every other program and waits on
// nothing, GetFileType and GetFileInformationByHandle of that handle for the
// type and the size, and the reading through it.
#pragma once

#include <string>

#include "dos/host_text_file.h"

namespace platform::windows {

// The type of what handle (a HANDLE) reaches.
dos::HostFileType HostFileTypeOf(void* handle);

// A dos::ReadHostText; path in UTF-8.
bool ReadWindowsTextFile(const std::string& path, std::string& text, std::string& error);

}  // namespace platform::windows
