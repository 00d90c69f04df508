// Whether the host holds a part of a file in its page cache: a part that is
// there is read fastest through a mapping, one that is not through a direct
// read from the disk.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::posix {

// Whether every page of bytes [offset, offset + count) of descriptor's file
// is in the page cache. mapped is the same part in a mapping of the file,
// asked where the kernel cannot be asked of the file itself (before
// cachestat). True when neither answers.
bool InPageCache(int descriptor, const uint8_t* mapped, int64_t offset, size_t count);

// The host's page size, read once.
size_t PageSize();

}  // namespace platform::posix
