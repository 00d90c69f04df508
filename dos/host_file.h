// One open file of a host behind a DOS handle of a DosCore (dos_core.h): the
// calls Dos makes on a handle, in the host's own terms. Each gives the DOS
// code that Dos states for the call of its name; what DosCore checks before it
// (an unknown handle, a read-only drive) never reaches the file.
//
// The file is the host's until it is closed: by Close, or else by the
// destructor, which gives no result.
#pragma once

#include <cstdint>

#include "dos/dos.h"

namespace dos {

class HostFile {
 public:
  virtual ~HostFile() = default;

  virtual ErrorCode Read(void* buffer, uint32_t count, uint32_t& got) = 0;
  virtual ErrorCode Write(const void* buffer, uint32_t count, uint32_t& written) = 0;
  virtual ErrorCode Seek(int64_t offset, SeekFrom from, int64_t& position) = 0;
  virtual ErrorCode Commit() = 0;
  virtual ErrorCode Lock() = 0;
  virtual ErrorCode Unlock() = 0;
  virtual ErrorCode GetStamp(uint32_t& stamp) = 0;
  // Gives the file the stamp (local time) now; DosCore gives it again at Close.
  virtual ErrorCode SetStamp(uint32_t stamp) = 0;
  virtual ErrorCode Identify(FileIdentity& identity) = 0;
  virtual ErrorCode GetExecutable(bool& executable) = 0;
  virtual ErrorCode SetExecutable(bool executable) = 0;
  // Ends the host's file; nothing may be asked of it after, whatever the code.
  virtual ErrorCode Close() = 0;
};

}  // namespace dos
