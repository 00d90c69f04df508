// A Dos that shows the screen before every call that may keep the program
// waiting on the host (opening, reading, writing, closing, anything that looks
// at a folder or a disk), so that what the program drew last, such as the
// name of the file being copied, is on the terminal while the call waits, and
// not only at the next key read or pause. Every call is passed on unchanged;
// those that only touch the Dos's own state (the file pointer, the file marked
// for an interrupt, the current drive and directory) and the date do not
// present, and go on through DosWrapper as they are; so do Lock and Unlock,
// which never wait.
//
// Every program's main (program_main.h) puts it between the program and the
// host's Dos, so the programs themselves stay free of any thought about when
// output goes out.
#pragma once

#include "dos/dos.h"
#include "dos/dos_wrapper.h"
#include "screen/screen.h"

namespace program {

class PresentingDos : public dos::DosWrapper {
 public:
  PresentingDos(dos::Dos& inner, screen::Screen& screen) : DosWrapper(inner), screen_(screen) {}

  dos::ErrorCode Open(std::string_view path, dos::Access access, dos::Handle& handle) override;
  dos::ErrorCode Create(std::string_view path, dos::Handle& handle) override;
  dos::ErrorCode CreateNew(std::string_view path, dos::Handle& handle) override;
  dos::ErrorCode Read(dos::Handle handle, void* buffer, uint32_t count, uint32_t& got) override;
  dos::ErrorCode FindLast(dos::Handle handle, int64_t start, int64_t stop, const uint8_t* pattern,
                          uint16_t length, int64_t& found) override;
  dos::ErrorCode Write(dos::Handle handle, const void* buffer, uint32_t count,
                       uint32_t& written) override;
  dos::ErrorCode Commit(dos::Handle handle) override;
  dos::ErrorCode Close(dos::Handle handle) override;
  dos::ErrorCode GetStamp(dos::Handle handle, uint32_t& stamp) override;
  dos::ErrorCode SetStamp(dos::Handle handle, uint32_t stamp) override;
  dos::ErrorCode Delete(std::string_view path) override;
  bool SameFile(std::string_view first, std::string_view second) override;
  bool IsFileAt(dos::Handle handle, std::string_view path) override;
  dos::ErrorCode Replace(std::string_view from, std::string_view to) override;
  dos::ErrorCode GetExecutable(dos::Handle handle, bool& executable) override;
  dos::ErrorCode SetExecutable(dos::Handle handle, bool executable) override;

  dos::ErrorCode ChangeDir(std::string_view path) override;
  dos::ErrorCode MakeDir(std::string_view path) override;
  int32_t FreeBytes(uint8_t drive) override;

 private:
  // What goes to the host next may wait: the screen goes out first.
  dos::Dos& Presented() {
    screen_.Present();
    return Target();
  }

  screen::Screen& screen_;
};

}  // namespace program
