// A Dos that passes every call on, unchanged, to another Dos: the base of the
// Dos classes that change only some calls (showing the screen first, injecting
// a fault), which override those and leave the others to it. Every call of
// Dos is forwarded, FindLast too, so the target's own search stays in use.
//
// The wrapper owns nothing: the target must outlive it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dos/dos.h"

namespace dos {

// Calls that the target makes on itself do not come back through the wrapper. A derived class that
// overrides Read therefore does not see the reads of the target's FindLast, and one that overrides
// Open does not see Create or CreateNew; each such call needs its own override. A virtual of Dos
// that has a body would compile without a forwarder here, but would then run on the wrapper
// instead of the target.
class DosWrapper : public Dos {
 public:
  // To stack wrappers, pass the inner one as a Dos&; an argument of type DosWrapper selects the
  // copy constructor instead of this one.
  explicit DosWrapper(Dos& target) : target_(target) {}

  // The Dos the calls go to.
  Dos& Target() const { return target_; }

  // The handle is the target's own number, so it works on the target directly as well as through
  // any other wrapper over it.
  ErrorCode Open(std::string_view path, Access access, Handle& handle) override {
    return target_.Open(path, access, handle);
  }
  ErrorCode Create(std::string_view path, Handle& handle) override {
    return target_.Create(path, handle);
  }
  ErrorCode CreateNew(std::string_view path, Handle& handle) override {
    return target_.CreateNew(path, handle);
  }
  ErrorCode Read(Handle handle, void* buffer, uint32_t count, uint32_t& got) override {
    return target_.Read(handle, buffer, count, got);
  }
  ErrorCode FindLast(Handle handle, int64_t start, int64_t stop, const uint8_t* pattern,
                     uint16_t length, int64_t& found) override {
    return target_.FindLast(handle, start, stop, pattern, length, found);
  }
  ErrorCode Write(Handle handle, const void* buffer, uint32_t count, uint32_t& written) override {
    return target_.Write(handle, buffer, count, written);
  }
  ErrorCode Seek(Handle handle, int64_t offset, SeekFrom from, int64_t& position) override {
    return target_.Seek(handle, offset, from, position);
  }
  ErrorCode Commit(Handle handle) override { return target_.Commit(handle); }
  // No record of open handles is kept here, so a file left open when the wrapper ends stays open
  // in the target.
  ErrorCode Close(Handle handle) override { return target_.Close(handle); }
  ErrorCode Lock(Handle handle) override { return target_.Lock(handle); }
  ErrorCode Unlock(Handle handle) override { return target_.Unlock(handle); }
  ErrorCode GetStamp(Handle handle, uint32_t& stamp) override {
    return target_.GetStamp(handle, stamp);
  }
  ErrorCode SetStamp(Handle handle, uint32_t stamp) override {
    return target_.SetStamp(handle, stamp);
  }
  ErrorCode Delete(std::string_view path) override { return target_.Delete(path); }
  ErrorCode Replace(std::string_view from, std::string_view to) override {
    return target_.Replace(from, to);
  }
  ErrorCode DeleteOnInterrupt(std::string_view path) override {
    return target_.DeleteOnInterrupt(path);
  }
  // The target identifies the files itself; overriding Identify changes neither this answer nor
  // that of IsFileAt.
  bool SameFile(std::string_view first, std::string_view second) override {
    return target_.SameFile(first, second);
  }
  bool IsFileAt(Handle handle, std::string_view path) override {
    return target_.IsFileAt(handle, path);
  }
  ErrorCode Identify(Handle handle, FileIdentity& identity) override {
    return target_.Identify(handle, identity);
  }
  ErrorCode GetExecutable(Handle handle, bool& executable) override {
    return target_.GetExecutable(handle, executable);
  }
  ErrorCode SetExecutable(Handle handle, bool executable) override {
    return target_.SetExecutable(handle, executable);
  }

  // The current drive and directories live in the target, so wrappers over one target share them,
  // and a ChangeDir through one shows in the others.
  uint8_t CurrentDrive() override { return target_.CurrentDrive(); }
  ErrorCode SelectDrive(uint8_t drive) override { return target_.SelectDrive(drive); }
  ErrorCode CurrentDir(uint8_t drive, std::string& path) override {
    return target_.CurrentDir(drive, path);
  }
  ErrorCode ChangeDir(std::string_view path) override { return target_.ChangeDir(path); }
  ErrorCode MakeDir(std::string_view path) override { return target_.MakeDir(path); }
  ErrorCode RemoveDir(std::string_view path) override { return target_.RemoveDir(path); }
  ErrorCode ListDir(std::string_view path, std::vector<DirEntry>& entries) override {
    return target_.ListDir(path, entries);
  }
  ErrorCode HostPath(std::string_view path, std::string& hostPath) override {
    return target_.HostPath(path, hostPath);
  }
  // There is no ErrorCode here; an override that reports a failure has to return -1.
  int32_t FreeBytes(uint8_t drive) override { return target_.FreeBytes(drive); }

  DosDate Today() override { return target_.Today(); }

 private:
  // A reference cannot be bound anew, so the target is fixed for the wrapper's life and wrappers
  // cannot be assigned.
  Dos& target_;
};

}  // namespace dos
