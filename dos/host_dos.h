// Dos on the host file system: drive letters map to host folders (DriveMap),
// DOS names are matched case-insensitively against host names (an exact match
// first), and host errors become DOS error codes in one table.
//
// The current drive and each drive's current directory live in this object;
// the process's own working directory is never changed.
#pragma once

#include <map>
#include <string>

#include "dos/dos.h"
#include "dos/drive_map.h"

namespace dos {

class HostDos : public Dos {
 public:
  // Starts on the mounted drive whose root contains hostCwd most closely, in
  // the directory that hostCwd is on it; Z: (or the first mounted drive) and its
  // root when none does. hostCwd defaults to the process's working directory.
  explicit HostDos(DriveMap drives, std::string hostCwd = {});
  ~HostDos() override;

  ErrorCode Open(std::string_view path, Access access, Handle& handle) override;
  ErrorCode Create(std::string_view path, Handle& handle) override;
  ErrorCode Read(Handle handle, void* buffer, uint32_t count, uint32_t& got) override;
  ErrorCode Write(Handle handle, const void* buffer, uint32_t count, uint32_t& written) override;
  ErrorCode Seek(Handle handle, int64_t offset, SeekFrom from, int64_t& position) override;
  ErrorCode Commit(Handle handle) override;
  ErrorCode Close(Handle handle) override;
  ErrorCode GetStamp(Handle handle, uint32_t& stamp) override;
  ErrorCode SetStamp(Handle handle, uint32_t stamp) override;
  ErrorCode Delete(std::string_view path) override;
  ErrorCode GetExecutable(Handle handle, bool& executable) override;
  ErrorCode SetExecutable(Handle handle, bool executable) override;

  uint8_t CurrentDrive() override;
  ErrorCode SelectDrive(uint8_t drive) override;
  ErrorCode CurrentDir(uint8_t drive, std::string& path) override;
  ErrorCode ChangeDir(std::string_view path) override;
  ErrorCode MakeDir(std::string_view path) override;
  int32_t FreeBytes(uint8_t drive) override;

  DosDate Today() override;

  // The host path that a DOS path names (for tests and diagnostics), or the
  // DOS error code that refuses it.
  ErrorCode HostPath(std::string_view dosPath, std::string& hostPath);

 private:
  DriveMap drives_;
  uint8_t currentDrive_ = 25;
  std::map<uint8_t, std::string> currentDirs_;  // drive 0..25 -> "\PBOOK" form
  std::map<Handle, int> files_;                 // DOS handle -> host descriptor
  Handle nextHandle_ = 5;                       // 0..4 are the standard devices on DOS
};

}  // namespace dos
