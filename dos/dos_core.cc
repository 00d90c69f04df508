/*
 * Carries out DOS file, directory and drive calls by way of HostName and HostFile objects. A path
 * call builds a NameFlow for its NameCall, hands it to the virtual FindName and acts on the
 * resulting HostName only after kOk. Open, Create and CreateNew go on to turn that name into a
 * HostFile kept in files_, where the handle calls look it up until Close takes it out. Relative
 * paths are parsed against current_, which Start sets up and SelectDrive and ChangeDir move.
 */
#include "dos/dos_core.h"

#include <algorithm>
#include <climits>

namespace dos {

// Out-of-range times are clamped, not refused: 14:30:61 gives 14:30:58, and any time in 1975 gives
// 1980-01-01 at midnight.
DosDateTime StampTimeOf(const LocalTime& local) {
  return ClampedDateTime(local.year, local.month, local.day, local.hour, local.minute,
                         local.second);
}

DosCore::DosCore(DriveMap drives, uint8_t drive) : drives_(std::move(drives)), current_(drive) {}

void DosCore::Start(const PlaceOf& placeOf, uint8_t fallback) {
  std::optional<uint8_t> best;
  StartPlace bestPlace;
  for (uint8_t drive = 0; drive < 26; ++drive) {
    if (!drives_.IsMounted(static_cast<char>('A' + drive))) continue;
    std::optional<StartPlace> place = placeOf(drive);
    // The test is strict, so of two equally long roots the lower drive letter stays. With C: at
    // length 5 and D: at length 12, D: wins. Testing best first lets even a root of length 0 be
    // taken.
    if (place && (!best || place->rootLength > bestPlace.rootLength)) {
      best = drive;
      bestPlace = std::move(*place);
    }
  }
  if (best) {
    current_.SetDrive(*best);
    current_.Enter(*best, bestPlace.names);
  } else if (const auto first = CurrentDirs::FirstMounted(drives_, fallback)) {
    current_.SetDrive(*first);
  }
}

// The directory asked for is that of the path's drive, not of the current one: with C: current and
// D: in \PBOOK, "D:X" calls Dir(3) and gives PBOOK, X on drive 3. On an error parsed keeps its old
// value.
ErrorCode DosCore::Parse(std::string_view dosPath, DosPath& parsed) const {
  return ParseDosPath(
      dosPath, current_.Drive(), [this](uint8_t drive) { return current_.Dir(drive); }, parsed);
}

std::optional<std::string> DosCore::NamedHostName(const DosPath& parsed, size_t index) const {
  // The size test confines the match to the drive's root, and with it index can only be 0. Parsed
  // names keep the case they were typed in, so the name is raised before it is compared with the
  // upper-case dosName.
  if (named_ && parsed.drive == named_->drive && parsed.names.size() == 1 &&
      DosUpperCase(parsed.names[index]) == named_->dosName) {
    return named_->hostName;
  }
  return std::nullopt;
}

ErrorCode DosCore::Open(std::string_view path, Access access, Handle& handle) {
  const NameCall call = access == Access::ReadOnly ? NameCall::OpenToRead : NameCall::OpenToWrite;
  return OpenPath(path, access, call, handle);
}

ErrorCode DosCore::Create(std::string_view path, Handle& handle) {
  return OpenPath(path, Access::ReadWrite, NameCall::Create, handle);
}

ErrorCode DosCore::CreateNew(std::string_view path, Handle& handle) {
  return OpenPath(path, Access::ReadWrite, NameCall::CreateNew, handle);
}

// One flow serves both steps, so name->Open can go by what FindName settled in it. handle is
// written only on success.
ErrorCode DosCore::OpenPath(std::string_view path, Access access, NameCall call, Handle& handle) {
  NameFlow flow = FlowOf(call);
  std::unique_ptr<HostName> name;
  std::unique_ptr<HostFile> file;
  ErrorCode error = FindName(path, flow, name);
  if (error == kOk) error = name->Open(access, flow, file);
  if (error != kOk) return error;
  // FlowOf is given no path, so the flow can answer for the drive only after FindName. The answer
  // is stored with the file, because FindToChange later has just the handle to go by.
  handle = Adopt(std::move(file), flow.OnReadOnlyDrive());
  return kOk;
}

ErrorCode DosCore::Find(std::string_view path, NameCall call, std::unique_ptr<HostName>& found) {
  NameFlow flow = FlowOf(call);
  return FindName(path, flow, found);
}

ErrorCode DosCore::Delete(std::string_view path) {
  std::unique_ptr<HostName> name;
  const ErrorCode error = Find(path, NameCall::Delete, name);
  return error != kOk ? error : name->Delete();
}

// The source is looked up first, so when both paths are bad the caller gets the error of from.
ErrorCode DosCore::Replace(std::string_view from, std::string_view to) {
  std::unique_ptr<HostName> source, target;
  ErrorCode error = Find(from, NameCall::RenameFrom, source);
  if (error == kOk) error = Find(to, NameCall::RenameTo, target);
  return error != kOk ? error : source->RenameTo(*target);
}

// The table keeps ownership; the pointer must not be used after the handle is closed.
HostFile* DosCore::FindFile(Handle handle) {
  HandleTable::Entry* entry = files_.Find(handle);
  return entry == nullptr ? nullptr : entry->file.get();
}

ErrorCode DosCore::Read(Handle handle, void* buffer, uint32_t count, uint32_t& got) {
  HostFile* file = FindFile(handle);
  return file == nullptr ? kInvalidHandle : file->Read(buffer, count, got);
}

ErrorCode DosCore::Write(Handle handle, const void* buffer, uint32_t count, uint32_t& written) {
  HostFile* file = FindFile(handle);
  return file == nullptr ? kInvalidHandle : file->Write(buffer, count, written);
}

ErrorCode DosCore::Seek(Handle handle, int64_t offset, SeekFrom from, int64_t& position) {
  HostFile* file = FindFile(handle);
  return file == nullptr ? kInvalidHandle : file->Seek(offset, from, position);
}

ErrorCode DosCore::Commit(Handle handle) {
  HostFile* file = FindFile(handle);
  return file == nullptr ? kInvalidHandle : file->Commit();
}

ErrorCode DosCore::Close(Handle handle) {
  // The entry leaves the table before the host closes the file, so the handle is gone even if that
  // close fails, and a second Close gives kInvalidHandle. Only the result of the file's Close is
  // reported, not that of setting the stamp again.
  std::optional<HandleTable::Entry> closing = files_.Take(handle);
  if (!closing) return kInvalidHandle;
  // DOS keeps a date and time that was set even when the file was written
  // after it; the host may have moved it with the write, so it is given again.
  if (closing->stamp) closing->file->SetStamp(*closing->stamp);
  return closing->file->Close();
}

ErrorCode DosCore::Lock(Handle handle) {
  HostFile* file = FindFile(handle);
  return file == nullptr ? kInvalidHandle : file->Lock();
}

ErrorCode DosCore::Unlock(Handle handle) {
  HostFile* file = FindFile(handle);
  return file == nullptr ? kInvalidHandle : file->Unlock();
}

ErrorCode DosCore::GetStamp(Handle handle, uint32_t& stamp) {
  HostFile* file = FindFile(handle);
  return file == nullptr ? kInvalidHandle : file->GetStamp(stamp);
}

// On kAccessDenied entry still points at the open file; on kInvalidHandle it is nullptr. Callers
// go on only after kOk.
ErrorCode DosCore::FindToChange(Handle handle, HandleTable::Entry*& entry) {
  entry = files_.Find(handle);
  if (entry == nullptr) return kInvalidHandle;
  return entry->readOnlyDrive ? kAccessDenied : kOk;
}

ErrorCode DosCore::SetStamp(Handle handle, uint32_t stamp) {
  HandleTable::Entry* entry = nullptr;
  if (const ErrorCode error = FindToChange(handle, entry); error != kOk) return error;
  if (const ErrorCode error = entry->file->SetStamp(stamp); error != kOk) return error;
  // Remembered only once the host has accepted it, so a failed call leaves an earlier stamp in
  // force for Close.
  entry->stamp = stamp;
  return kOk;
}

bool DosCore::IdentifyPath(std::string_view path, FileIdentity& identity) {
  std::unique_ptr<HostName> name;
  return Find(path, NameCall::Identify, name) == kOk && name->Identify(identity) == kOk;
}

// A path that cannot be identified matches nothing, not even itself: two equal paths to a missing
// file give false.
bool DosCore::SameFile(std::string_view first, std::string_view second) {
  FileIdentity a, b;
  return IdentifyPath(first, a) && IdentifyPath(second, b) && a.SameFileAs(b);
}

// Compares the file held open with what path names now, so the path it was opened by plays no
// part.
bool DosCore::IsFileAt(Handle handle, std::string_view path) {
  HostFile* file = FindFile(handle);
  FileIdentity open, named;
  return file != nullptr && file->Identify(open) == kOk && IdentifyPath(path, named) &&
         open.SameFileAs(named);
}

ErrorCode DosCore::DeleteOnInterrupt(std::string_view path) {
  // An empty path is the request to drop the mark, not an error.
  if (!path.empty()) return MarkForInterrupt(path);
  ClearInterruptMark();
  return kOk;
}

ErrorCode DosCore::Identify(Handle handle, FileIdentity& identity) {
  HostFile* file = FindFile(handle);
  return file == nullptr ? kInvalidHandle : file->Identify(identity);
}

ErrorCode DosCore::GetExecutable(Handle handle, bool& executable) {
  HostFile* file = FindFile(handle);
  return file == nullptr ? kInvalidHandle : file->GetExecutable(executable);
}

ErrorCode DosCore::SetExecutable(Handle handle, bool executable) {
  HandleTable::Entry* entry = nullptr;
  const ErrorCode error = FindToChange(handle, entry);
  return error != kOk ? error : entry->file->SetExecutable(executable);
}

uint8_t DosCore::CurrentDrive() {
  return current_.Drive();
}

ErrorCode DosCore::SelectDrive(uint8_t drive) {
  // The range test comes first, so HasFolder is asked only about 0 to 25. A refused drive leaves
  // the current one as it was.
  if (drive >= 26 || !HasFolder(drive)) return kInvalidDrive;
  current_.SetDrive(drive);
  return kOk;
}

ErrorCode DosCore::CurrentDir(uint8_t drive, std::string& path) {
  // The caller's number goes through Index before HasFolder, which counts from 0 for A:;
  // SelectDrive's argument is already in that form.
  const auto index = current_.Index(drive);
  if (!index || !HasFolder(*index)) return kInvalidDrive;
  path = current_.Path(*index);
  return kOk;
}

ErrorCode DosCore::ChangeDir(std::string_view path) {
  NameFlow flow = FlowOf(NameCall::FindFolder);
  std::unique_ptr<HostName> folder;
  if (const ErrorCode error = FindName(path, flow, folder); error != kOk) return error;
  // Reached only when the folder was found, so a failed call moves nothing. The names come from
  // the folder found, not from the text typed.
  current_.Enter(flow.Drive(), folder->DosNames());
  // A path with a drive letter selects that drive too.
  if (path.size() >= 2 && path[1] == ':') current_.SetDrive(flow.Drive());
  return kOk;
}

ErrorCode DosCore::MakeDir(std::string_view path) {
  std::unique_ptr<HostName> name;
  const ErrorCode error = Find(path, NameCall::MakeDir, name);
  return error != kOk ? error : name->MakeFolder();
}

ErrorCode DosCore::RemoveDir(std::string_view path) {
  std::unique_ptr<HostName> name;
  const ErrorCode error = Find(path, NameCall::RemoveDir, name);
  return error != kOk ? error : name->RemoveFolder();
}

ErrorCode DosCore::ListDir(std::string_view path, std::vector<DirEntry>& entries) {
  std::unique_ptr<HostName> folder;
  // Asks with the same NameCall as ChangeDir, so both look for the folder by the same rules.
  const ErrorCode error = Find(path, NameCall::FindFolder, folder);
  return error != kOk ? error : folder->List(entries);
}

int32_t DosCore::FreeBytes(uint8_t drive) {
  const auto index = current_.Index(drive);
  if (!index) return -1;
  const std::optional<uint64_t> available = HostFreeBytes(*index);
  if (!available) return -1;
  // Comes after the host was asked, so a read-only drive whose space cannot be told gives -1, not
  // 0.
  if (IsReadOnlyDrive(*index)) return 0;
  // The minimum is taken in 64 bits before narrowing: 5,000,000,000 free bytes become
  // 2,147,483,647 and cannot turn negative, which would read as a failure.
  return static_cast<int32_t>(std::min<uint64_t>(*available, INT32_MAX));
}

DosDate DosCore::Today() {
  DosDate date;
  LocalTime now;
  // Without a clock the caller gets the default date, 1980-01-01.
  if (!LocalNow(now)) return date;
  const DosDateTime t = StampTimeOf(now);
  date.year = t.year;
  date.month = t.month;
  date.day = t.day;
  date.dayOfWeek = static_cast<uint8_t>(now.dayOfWeek);
  return date;
}

}  // namespace dos
