// What every host's Dos does alike, written once over the calls of its host:
// - the handle table and the calls on a handle: an unknown or closed handle
//   gives kInvalidHandle; a file opened on a read-only drive refuses SetStamp
//   and SetExecutable with kAccessDenied; a stamp that SetStamp gave is given
//   again at Close, since a later write may have moved it;
// - the calls on a DOS path: Open, Create, CreateNew, Delete, Replace,
//   MakeDir, RemoveDir, ListDir and ChangeDir decide as NameFlow (name_flow.h)
//   says, which each host asks at each step as it finds the path; a file
//   opened on a read-only drive gets a handle that changes nothing: such a
//   drive (a CD-ROM) takes no writes of any kind, as DOS refuses them on a
//   CD-ROM, and has 0 bytes free;
// - the drive table and the current directories: CurrentDrive, SelectDrive,
//   CurrentDir, where a Dos starts, and what ChangeDir leaves; a file named
//   on the command line (NameHostFile);
// - the tails of FreeBytes and Today.
// A host's Dos derives from it and gives it only what asks its system: its
// open files (HostFile, host_file.h), the paths it found (HostName), whether
// a drive's folder can be had, the free bytes below it, and the local time.
//
// Drives are numbered as Dos numbers them (dos.h). Nothing here calls the host
// but through those hooks; a failed hook is a DOS result as Dos states it
// (kInvalidDrive, -1, the first stamp date). The files still open when the
// Dos ends are closed then.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/current_dirs.h"
#include "dos/dos.h"
#include "dos/dos_path.h"
#include "dos/drive_map.h"
#include "dos/handle_table.h"
#include "dos/host_file.h"
#include "dos/host_name.h"
#include "dos/name_flow.h"

namespace dos {

// A local calendar time as a host's clock gives it, before a stamp clamps it.
struct LocalTime {
  int year = 1980, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
  int dayOfWeek = 0;  // 0 Sunday to 6 Saturday
};

// The stamp's date and time of a local time (ClampedDateTime, dos_stamp.h).
DosDateTime StampTimeOf(const LocalTime& local);

class DosCore : public Dos {
 public:
  ErrorCode Open(std::string_view path, Access access, Handle& handle) override;
  ErrorCode Create(std::string_view path, Handle& handle) override;
  ErrorCode CreateNew(std::string_view path, Handle& handle) override;
  ErrorCode Read(Handle handle, void* buffer, uint32_t count, uint32_t& got) override;
  ErrorCode Write(Handle handle, const void* buffer, uint32_t count, uint32_t& written) override;
  ErrorCode Seek(Handle handle, int64_t offset, SeekFrom from, int64_t& position) override;
  ErrorCode Commit(Handle handle) override;
  ErrorCode Close(Handle handle) override;
  ErrorCode Lock(Handle handle) override;
  ErrorCode Unlock(Handle handle) override;
  ErrorCode GetStamp(Handle handle, uint32_t& stamp) override;
  ErrorCode SetStamp(Handle handle, uint32_t stamp) override;
  ErrorCode Delete(std::string_view path) override;
  ErrorCode Replace(std::string_view from, std::string_view to) override;
  // Both by the files that the paths name as every call finds them, host
  // links kept inside their drives (HostName::Identify).
  bool SameFile(std::string_view first, std::string_view second) override;
  bool IsFileAt(Handle handle, std::string_view path) override;
  ErrorCode DeleteOnInterrupt(std::string_view path) override;
  ErrorCode Identify(Handle handle, FileIdentity& identity) override;
  ErrorCode GetExecutable(Handle handle, bool& executable) override;
  ErrorCode SetExecutable(Handle handle, bool executable) override;

  uint8_t CurrentDrive() override;
  ErrorCode SelectDrive(uint8_t drive) override;
  ErrorCode CurrentDir(uint8_t drive, std::string& path) override;
  ErrorCode ChangeDir(std::string_view path) override;
  ErrorCode MakeDir(std::string_view path) override;
  ErrorCode RemoveDir(std::string_view path) override;
  ErrorCode ListDir(std::string_view path, std::vector<DirEntry>& entries) override;
  int32_t FreeBytes(uint8_t drive) override;
  DosDate Today() override;

  // Lets dosName (one name, in upper case) at the root of drive stand for the
  // host file hostName (UTF-8) there, whatever that name is: a file named on
  // the command line need not have a name DOS can hold.
  void NameHostFile(uint8_t drive, std::string dosName, std::string hostName) {
    named_ = NamedHostFile{drive, std::move(dosName), std::move(hostName)};
  }
  // For tests: runs in Create and CreateNew between the look at the name and
  // the making of the file, where another program may swap what the name
  // holds.
  void SetBeforeCreate(std::function<void()> hook) { beforeCreate_ = std::move(hook); }

 protected:
  // Every drive at its root; drive (0 A:, ...) is current until Start.
  DosCore(DriveMap drives, uint8_t drive);

  // Where a drive's folder holds the host's working directory: how long the
  // folder's host path is (the closest folder is the longest), and the names
  // of the working directory below it (code page 437).
  struct StartPlace {
    size_t rootLength = 0;
    std::vector<std::string> names;
  };
  using PlaceOf = std::function<std::optional<StartPlace>(uint8_t drive)>;
  // Starts on the mounted drive whose folder holds the working directory most
  // closely (placeOf gives nullopt for one that does not), in the directory
  // that it is on it; else on fallback (0 A:, ...), or the first mounted drive
  // from there, at its root. For the host's constructor.
  void Start(const PlaceOf& placeOf, uint8_t fallback);

  // dosPath taken apart against the current drive and directories (dos_path.h).
  ErrorCode Parse(std::string_view dosPath, DosPath& parsed) const;
  // The host name (UTF-8) that NameHostFile gave the name at index of parsed;
  // nullopt for every other name.
  std::optional<std::string> NamedHostName(const DosPath& parsed, size_t index) const;
  DriveMap& Drives() { return drives_; }

  // Gives an opened file its handle, the lowest free one.
  Handle Adopt(std::unique_ptr<HostFile> file, bool readOnlyDrive) {
    return files_.Add(std::move(file), readOnlyDrive);
  }
  // The open file of handle; nullptr for one not open.
  HostFile* FindFile(Handle handle);
  // Every open file.
  template <typename Visit>
  void ForEachFile(Visit visit) {
    files_.ForEach(visit);
  }

 private:
  // Finds path for the call of flow, asking flow at each step (name_flow.h)
  // and giving up with what it answers; found is then what the call uses.
  virtual ErrorCode FindName(std::string_view path, NameFlow& flow,
                             std::unique_ptr<HostName>& found) = 0;
  NameFlow FlowOf(NameCall call) const { return NameFlow(call, drives_, beforeCreate_); }
  // FindName with a flow of call, for the calls that ask no more of it.
  ErrorCode Find(std::string_view path, NameCall call, std::unique_ptr<HostName>& found);
  // Which file path names; false where it names none or cannot be asked.
  bool IdentifyPath(std::string_view path, FileIdentity& identity);
  // Open with the flow of call.
  ErrorCode OpenPath(std::string_view path, Access access, NameCall call, Handle& handle);
  bool IsReadOnlyDrive(uint8_t drive) const {
    return drives_.IsReadOnly(static_cast<char>('A' + drive));
  }
  // The entry of an open file that is to be changed: kInvalidHandle for a
  // handle not open, kAccessDenied for a file on a read-only drive.
  ErrorCode FindToChange(Handle handle, HandleTable::Entry*& entry);
  // Marks the host file that path (a DOS path, never empty) names for
  // DeleteOnInterrupt, in place of any mark before; the DOS code that refuses
  // path otherwise. ClearInterruptMark takes the mark away.
  virtual ErrorCode MarkForInterrupt(std::string_view path) = 0;
  virtual void ClearInterruptMark() = 0;
  // Whether the folder of drive (0 A:, ...) can be had now.
  virtual bool HasFolder(uint8_t drive) = 0;
  // The bytes a program may still write below drive's folder; nullopt when
  // the host cannot tell.
  virtual std::optional<uint64_t> HostFreeBytes(uint8_t drive) = 0;
  // The host's local time now; false when it cannot tell.
  virtual bool LocalNow(LocalTime& now) = 0;

  struct NamedHostFile {
    uint8_t drive = 0;
    std::string dosName;
    std::string hostName;
  };

  DriveMap drives_;
  std::optional<NamedHostFile> named_;
  CurrentDirs current_;
  HandleTable files_;
  std::function<void()> beforeCreate_;
};

}  // namespace dos
