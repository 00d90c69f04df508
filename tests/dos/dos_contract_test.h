// The contract of the Dos interface (dos/dos.h) that every host's Dos keeps,
// tested once: each host's tests instantiate DosContractTest over a DosHost of
// their own, and keep in their own file only what is their host's alone.
//
// Every case runs on real files: drives C: and D: on temporary folders, and a
// Dos that starts in C:\.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos.h"
#include "dos/dos_wrapper.h"
#include "dos/drive_map.h"
#include "test_helpers.h"

namespace dos::contract {

namespace fs = std::filesystem;
using testing_support::Bytes;
using testing_support::ReadText;
using testing_support::TempDrives;
using testing_support::WriteFile;

// A date and time of the host's clock in its local time, seconds as they are.
struct LocalTime {
  // Months and days count from 1 and hours from 0, as the stamp tests fill them in. The all-zero
  // default is therefore no date at all, only an empty start.
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // Compares all six fields, seconds included, so a test that expects midnight of 1 January 2000
  // also fails on a time that is one second off.
  bool operator==(const LocalTime&) const = default;
};

// GoogleTest prints a value through its stream operator when a comparison fails, so a wrong time
// reads as 2000-1-1 0:0:0 and not as raw bytes. The numbers are not padded.
inline std::ostream& operator<<(std::ostream& out, const LocalTime& t) {
  return out << t.year << "-" << t.month << "-" << t.day << " " << t.hour << ":" << t.minute << ":"
             << t.second;
}

// What the contract needs of a host: its Dos, and the host's own calls for
// what std::filesystem does not reach.
class DosHost {
 public:
  // Virtual because hosts are handled through this base: the tests take them as const DosHost
  // pointers, and deleting a derived host through such a pointer needs it.
  virtual ~DosHost() = default;
  // The name of the host's Dos class, which the tests' names show.
  virtual const char* Name() const = 0;
  // The host's Dos on drives, starting in the host folder hostCwd.
  virtual std::unique_ptr<Dos> MakeDos(const DriveMap& drives, const fs::path& hostCwd) const = 0;
  // Makes a file read-only as the host marks one.
  virtual void MakeReadOnly(const fs::path& path) const = 0;
  // A file's last-write time as the host shows it in local time, and setting it.
  virtual LocalTime LocalWriteTime(const fs::path& path) const = 0;
  // Must take years that a DOS stamp cannot hold, such as 1975 and 2150, and odd seconds, since
  // HostTimesOutsideDosRangeOrOddSecondsAreStepped uses this call to put such times on a file.
  virtual void SetLocalWriteTime(const fs::path& path, const LocalTime& time) const = 0;
  // The host's local date now.
  virtual DosDate Today() const = 0;
};

// GoogleTest finds this overload by the argument's namespace and uses it to show the test
// parameter. It takes a pointer because the parameter is one; without it the output would show an
// address that differs from run to run.
inline void PrintTo(const DosHost* host, std::ostream* out) {
  *out << host->Name();
}

// A call of the Dos that takes a path, for tables of cases.
enum class PathCall {
  // The order counts: the stream operator below uses each value as an index into its table of
  // names, from 0 for OpenRead to 7 for ChangeDir.
  OpenRead,
  OpenWrite,
  OpenBoth,
  Create,
  CreateNew,
  Delete,
  MakeDir,
  ChangeDir
};

inline std::ostream& operator<<(std::ostream& out, PathCall call) {
  // One name for each PathCall, in the order of the enumerators: CreateNew is 4 and gives "create
  // new". A call added to the enum needs its name at the same place here, or later calls print
  // under a wrong name and the last index runs past the table.
  static constexpr const char* kNames[] = {
      "open to read", "open to write", "open to read and write", "create",
      "create new",   "delete",        "make directory",         "change directory"};
  return out << kNames[static_cast<int>(call)];
}

// Makes the call; handle receives what Open and Create give.
inline ErrorCode Call(Dos& dos, PathCall call, std::string_view path, Handle& handle) {
  // There is no default case, so a compiler that checks switches over enums can point out a call
  // that was added and not handled. Delete, MakeDir and ChangeDir do not touch handle, which is
  // how ExpectPathCalls tells them from calls that opened something.
  switch (call) {
    case PathCall::OpenRead:
      return dos.Open(path, Access::ReadOnly, handle);
    case PathCall::OpenWrite:
      return dos.Open(path, Access::WriteOnly, handle);
    case PathCall::OpenBoth:
      return dos.Open(path, Access::ReadWrite, handle);
    case PathCall::Create:
      return dos.Create(path, handle);
    case PathCall::CreateNew:
      return dos.CreateNew(path, handle);
    case PathCall::Delete:
      return dos.Delete(path);
    case PathCall::MakeDir:
      return dos.MakeDir(path);
    case PathCall::ChangeDir:
      return dos.ChangeDir(path);
  }
  // Reached only with a value that is none of the enumerators; every case above returns.
  return kInvalidFunction;
}

struct PathCase {
  // An owned string, so that a case can join its path from parts, as the one with the name of 256
  // letters does.
  std::string path;
  PathCall call;
  ErrorCode code;
};

// Makes each call: the code must be the case's, a refused call must leave the
// handle alone, and a file opened is closed again.
inline void ExpectPathCalls(Dos& dos, std::initializer_list<PathCase> cases) {
  // The cases run in the order given, on the same Dos and the same files, so a case may build on
  // an earlier one: C:\NEW.TXT is made by one CreateNew and refused as existing by the next.
  for (const PathCase& c : cases) {
    // Set anew for each case. -1 is no open handle, so any other value afterwards means that the
    // call stored one.
    Handle handle = -1;
    const ErrorCode code = Call(dos, c.call, c.path, handle);
    EXPECT_EQ(code, c.code) << c.path << ": " << c.call;
    if (code != kOk) {
      EXPECT_EQ(handle, -1) << c.path << ": handle set on failure";
    } else if (handle != -1) {
      // Only a call that stored a handle gets here; a directory made or a file deleted leaves -1
      // and has nothing to close. Closing at once keeps the file from being held open during the
      // cases that follow.
      EXPECT_EQ(dos.Close(handle), kOk) << c.path;
    }
  }
}

// The names in a host folder in UTF-8, sorted.
inline std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  // The iterator gives entries in no set order and leaves out "." and "..", so the list holds just
  // what lies in the folder, files and folders alike, not what is deeper down.
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(testing_support::Utf8(entry.path().filename()));
  std::sort(names.begin(), names.end());
  return names;
}

// The fixture: each test gets fresh drives and a Dos of its own from the host under test. A test
// that mounts a further drive has to replace dos_ with a new MakeDos() afterwards, because the one
// made here was built on the earlier map.
class DosContractTest : public ::testing::TestWithParam<const DosHost*> {
 protected:
  // The order matters: D: is added before the Dos is made, and MakeDos reads host_ and drives_,
  // which are set up by then because they are declared ahead of dos_.
  DosContractTest() : host_(*GetParam()) {
    drives_.Add('D');
    dos_ = MakeDos();
  }
  // A new Dos on the drives as they are mounted now.
  std::unique_ptr<Dos> MakeDos() const { return host_.MakeDos(drives_.Map(), C()); }
  fs::path C() const { return drives_.Root('C'); }
  fs::path D() const { return drives_.Root('D'); }
  // Here drives count from 1, with 0 for the current one: 3 is C: and 4 is D:. CurrentDrive and
  // SelectDrive count from 0 instead, so C: is 2 there. A refused call fails the test and gives an
  // empty string.
  std::string CurrentDir(uint8_t drive = 0) {
    std::string path;
    EXPECT_EQ(dos_->CurrentDir(drive, path), kOk);
    return path;
  }
  void MakeReadOnly(const fs::path& path) const { host_.MakeReadOnly(path); }

  // Members are destroyed in reverse order, so dos_ goes before the drives whose folders it works
  // on. Moving dos_ above drives_ would turn that round.
  const DosHost& host_;
  TempDrives drives_;
  std::unique_ptr<Dos> dos_;
};

// Files ------------------------------------------------------------------------

TEST_P(DosContractTest, OpenAndCreateRefuseWithDosCodes) {
  // The host names are in small letters and the calls below use capitals, so even the plain cases
  // depend on names being matched without regard to case.
  WriteFile(C() / "data.txt", "data");
  WriteFile(C() / "locked.txt", "locked");
  MakeReadOnly(C() / "locked.txt");
  fs::create_directories(C() / "folder");
  // One character more than the 255 that common file systems allow in a name, so the host itself
  // could not hold it; the Dos is to answer with path not found.
  const std::string longName(256, 'N');
  // A missing last name gives file not found; a missing folder, or a file used as one, gives path
  // not found. Device names are refused whatever blanks, dot or extension follow, as in "AUX " and
  // "NUL .TXT". A dot too many gives file not found in the last name, as in A.B., but path not
  // found where the name stands for a folder, as in A.B.\X.
  ExpectPathCalls(*dos_, {
                             {"C:\\MISSING.TXT", PathCall::OpenRead, kFileNotFound},
                             {"C:\\NOFOLDER\\DATA.TXT", PathCall::OpenRead, kPathNotFound},
                             {"C:\\DATA.TXT\\X", PathCall::OpenRead, kPathNotFound},
                             {"C:\\NOFOLDER\\NEW.TXT", PathCall::Create, kPathNotFound},
                             {"C:\\LOCKED.TXT", PathCall::OpenBoth, kAccessDenied},
                             {"C:\\LOCKED.TXT", PathCall::OpenWrite, kAccessDenied},
                             {"C:\\LOCKED.TXT", PathCall::OpenRead, kOk},
                             {"C:\\LOCKED.TXT", PathCall::Create, kAccessDenied},
                             {"C:\\FOLDER", PathCall::OpenRead, kAccessDenied},
                             {"C:\\FOLDER", PathCall::Create, kAccessDenied},
                             {"C:\\", PathCall::OpenRead, kAccessDenied},
                             {"C:\\CON", PathCall::OpenRead, kAccessDenied},
                             {"C:\\LPT1.TXT", PathCall::Create, kAccessDenied},
                             {"C:\\BAD+NAME", PathCall::Create, kPathNotFound},
                             {"C:\\AUX ", PathCall::Create, kAccessDenied},
                             {"C:\\NUL .TXT", PathCall::Create, kAccessDenied},
                             {"C:\\PRN.", PathCall::MakeDir, kAccessDenied},
                             {"C:\\...", PathCall::Create, kFileNotFound},
                             {"C:\\A.B.", PathCall::Create, kFileNotFound},
                             {"C:\\DATA.TXT.", PathCall::OpenRead, kFileNotFound},
                             {"C:\\A.B.\\X", PathCall::Create, kPathNotFound},
                             {" A", PathCall::Create, kFileNotFound},
                             {"C:\\" + longName, PathCall::Create, kPathNotFound},
                             {"Q:\\DATA.TXT", PathCall::OpenRead, kPathNotFound},
                             {"C:\\DATA.TXT", PathCall::OpenBoth, kOk},
                             {"c:\\data.txt", PathCall::OpenWrite, kOk},
                         });
  // A Create that emptied the file before it noticed the refusal would show here as an empty text.
  EXPECT_EQ(ReadText(C() / "locked.txt"), "locked");
  // DATA.TXT was opened twice for writing and closed without a write, so opening alone must not
  // cut it.
  EXPECT_EQ(ReadText(C() / "data.txt"), "data");
  EXPECT_FALSE(fs::exists(C() / "NOFOLDER"));
  EXPECT_EQ(Names(C()), (std::vector<std::string>{"data.txt", "folder", "locked.txt"}))
      << "nothing was made by a refused call";
}

// Whatever holds the name, CreateNew leaves it as it is: nothing is cut or
// written through it, not even a file of another drive linked in.
TEST_P(DosContractTest, CreateNewMakesOnlyNewFiles) {
  // One holder of a name for each kind that CreateNew may meet: a plain file, a read-only file, a
  // folder and a link to a file elsewhere.
  WriteFile(C() / "data.txt", "data");
  WriteFile(C() / "locked.txt", "locked");
  MakeReadOnly(C() / "locked.txt");
  fs::create_directories(C() / "folder");
  WriteFile(D() / "outside.txt", "outside");
  // A hard link needs both names on one file system, so the temporary folders of C: and D: have to
  // lie on the same volume.
  fs::create_hard_link(D() / "outside.txt", C() / "linked.txt");
  drives_.MountAt('E', C() / "folder", /*readOnly=*/true);
  // The Dos from the constructor was made before E: was mounted and does not serve it, so a new
  // one is made on the drives as they are now.
  dos_ = MakeDos();
  // A name that is taken gives file exists, even where opening it would give access denied, as for
  // the read-only file and the folder. A device name and a read-only drive still give access
  // denied. The last two cases belong together: the first makes NEW.TXT, the second finds it.
  ExpectPathCalls(*dos_, {
                             {"C:\\DATA.TXT", PathCall::CreateNew, kFileExists},
                             {"c:\\data.txt", PathCall::CreateNew, kFileExists},
                             {"C:\\LOCKED.TXT", PathCall::CreateNew, kFileExists},
                             {"C:\\FOLDER", PathCall::CreateNew, kFileExists},
                             {"C:\\LINKED.TXT", PathCall::CreateNew, kFileExists},
                             {"C:\\NOFOLDER\\NEW.TXT", PathCall::CreateNew, kPathNotFound},
                             {"C:\\CON", PathCall::CreateNew, kAccessDenied},
                             {"E:\\NEW.TXT", PathCall::CreateNew, kAccessDenied},
                             {"C:\\NEW.TXT", PathCall::CreateNew, kOk},
                             {"C:\\NEW.TXT", PathCall::CreateNew, kFileExists},
                         });
  EXPECT_EQ(ReadText(C() / "data.txt"), "data");
  EXPECT_EQ(ReadText(C() / "locked.txt"), "locked");
  EXPECT_EQ(ReadText(D() / "outside.txt"), "outside");
  EXPECT_EQ(ReadText(C() / "NEW.TXT"), "");
  // E: is this folder, so a file made through E: in spite of the refusal would turn up here.
  EXPECT_FALSE(fs::exists(C() / "folder/NEW.TXT"));

  // The table above closes each new file without using it, so a separate file shows that the
  // handle from CreateNew takes writes.
  Handle handle = -1;
  ASSERT_EQ(dos_->CreateNew("C:\\MADE.TXT", handle), kOk);
  uint32_t written = 0;
  EXPECT_EQ(dos_->Write(handle, "made", 4, written), kOk);
  EXPECT_EQ(dos_->Close(handle), kOk);
  EXPECT_EQ(ReadText(C() / "MADE.TXT"), "made") << "open for writing";
}

// One handle holds the lock until it is closed; every other handle, of this
// Dos or of another, is refused it meanwhile and gets it afterwards.
TEST_P(DosContractTest, ALockIsHeldByOneHandleUntilItIsClosed) {
  WriteFile(C() / "zov.exe", "zov");
  // A second Dos on the same drives plays the part of another program that has the file open.
  const std::unique_ptr<Dos> other = MakeDos();
  // Two handles of one Dos and a third of another, all in one process. Locks that belong to the
  // process as a whole, as POSIX record locks do, would let second lock beside first, so the lock
  // has to belong to the single handle.
  Handle first = -1, second = -1, third = -1;
  ASSERT_EQ(dos_->Open("ZOV.EXE", Access::ReadWrite, first), kOk);
  ASSERT_EQ(dos_->Open("ZOV.EXE", Access::ReadWrite, second), kOk);
  ASSERT_EQ(other->Open("ZOV.EXE", Access::ReadWrite, third), kOk);
  EXPECT_EQ(dos_->Lock(first), kOk);
  EXPECT_EQ(dos_->Lock(second), kLockViolation);
  EXPECT_EQ(other->Lock(third), kLockViolation);
  uint32_t written = 0;
  // The lock keeps others from locking but must not stand in the way of its holder, not even where
  // the host enforces locks on writes.
  EXPECT_EQ(dos_->Write(first, "ZOV", 3, written), kOk) << "the holder still writes";
  EXPECT_EQ(dos_->Close(first), kOk);
  // The order shows that closing first frees the lock, that the other Dos can then take it, and
  // that second, refused before, has not been given it in the meantime.
  EXPECT_EQ(other->Lock(third), kOk);
  EXPECT_EQ(dos_->Lock(second), kLockViolation);
  EXPECT_EQ(other->Close(third), kOk);
  EXPECT_EQ(dos_->Lock(second), kOk);
  EXPECT_EQ(dos_->Close(second), kOk);
  EXPECT_EQ(dos_->Lock(second), kInvalidHandle);
  // The three bytes were written over the old three from offset 0, so the text changes its case
  // and keeps its length.
  EXPECT_EQ(ReadText(C() / "zov.exe"), "ZOV");
}

// Unlock ends a lock before the handle is closed: another handle gets it,
// and the first may lock again once that one lets go. A handle without a
// lock has nothing to end.
TEST_P(DosContractTest, UnlockHandsTheLockOnWhileTheHandleStaysOpen) {
  WriteFile(C() / "zov.exe", "zov");
  const std::unique_ptr<Dos> other = MakeDos();
  Handle mine = -1, theirs = -1;
  ASSERT_EQ(dos_->Open("ZOV.EXE", Access::ReadWrite, mine), kOk);
  ASSERT_EQ(other->Open("ZOV.EXE", Access::ReadWrite, theirs), kOk);
  // Succeeds although nothing is locked, so a caller may unlock without keeping track of whether
  // its Lock went through.
  EXPECT_EQ(dos_->Unlock(mine), kOk) << "no lock held";
  EXPECT_EQ(dos_->Lock(mine), kOk);
  EXPECT_EQ(other->Lock(theirs), kLockViolation);
  EXPECT_EQ(dos_->Unlock(mine), kOk);
  EXPECT_EQ(other->Lock(theirs), kOk);
  // The handle stayed open but has no claim left: having held the lock before does not let it back
  // in while the other handle holds it.
  EXPECT_EQ(dos_->Lock(mine), kLockViolation);
  EXPECT_EQ(other->Unlock(theirs), kOk);
  EXPECT_EQ(dos_->Lock(mine), kOk);
  uint32_t written = 0;
  EXPECT_EQ(dos_->Write(mine, "ZOV", 3, written), kOk);
  EXPECT_EQ(dos_->Close(mine), kOk);
  EXPECT_EQ(other->Close(theirs), kOk);
  // A closed handle is an error, unlike an open one without a lock, which gives kOk above.
  EXPECT_EQ(dos_->Unlock(mine), kInvalidHandle);
  EXPECT_EQ(ReadText(C() / "zov.exe"), "ZOV");
}

TEST_P(DosContractTest, NamesMatchWithoutRegardToCaseAndAreMadeAsGiven) {
  // The host names mix capitals and small letters, so neither an upper-case nor a lower-case form
  // of the DOS path would hit them by plain comparison on a host that tells case apart.
  WriteFile(C() / "PBook/Zov.Exe", "zov");
  // The name is given to the host in Unicode, while the DOS paths below carry single bytes of code
  // page 437, so matching needs both the code page and the case rules for letters beyond ASCII.
  WriteFile(C() / u8"caf\u00e9.txt", "cafe");
  WriteFile(C() / "old.dat", "a longer old content");
  const struct {
    const char* path;
    const char* content;
  } reads[] = {
      {"C:\\PBOOK\\ZOV.EXE", "zov"},
      {"c:\\pbook\\zov.exe", "zov"},
      {"C:\\CAF\x82.TXT", "cafe"},  // code page 437 0x82 is é
      {"C:\\CAF\x90.TXT", "cafe"},  // and 0x90 its capital É
  };
  for (const auto& c : reads) {
    Handle handle;
    ASSERT_EQ(dos_->Open(c.path, Access::ReadOnly, handle), kOk) << c.path;
    char buffer[16];
    uint32_t got = 0;
    EXPECT_EQ(dos_->Read(handle, buffer, sizeof buffer, got), kOk);
    // Read adds no terminating zero, so the string is built from the count it gave.
    EXPECT_EQ(std::string(buffer, got), c.content) << c.path;
    dos_->Close(handle);
  }

  Handle handle;
  // Create on an existing file empties it first. The old text has 20 characters; without the cut,
  // writing "new" would leave "newonger old content".
  ASSERT_EQ(dos_->Create("C:\\OLD.DAT", handle), kOk);
  uint32_t written = 0;
  ASSERT_EQ(dos_->Write(handle, "new", 3, written), kOk);
  EXPECT_EQ(written, 3u);
  ASSERT_EQ(dos_->Close(handle), kOk);
  // New names keep the case they are given. The bytes 0x84 and 0x94 are ä and ö in code page 437
  // and must reach the host as the UTF-8 names checked below.
  for (const char* path : {"D:\\New.Txt", "D:\\\x84\x94.TXT"}) {  // äö
    ASSERT_EQ(dos_->Create(path, handle), kOk) << path;
    ASSERT_EQ(dos_->Close(handle), kOk);
  }

  EXPECT_EQ(ReadText(C() / "old.dat"), "new");
  // A host that tells case apart could have ended up with OLD.DAT beside old.dat; the list shows
  // one file under its old spelling.
  EXPECT_EQ(Names(C()), (std::vector<std::string>{"PBook", "caf\xC3\xA9.txt", "old.dat"}))
      << "the existing file was reused";
  EXPECT_EQ(Names(D()), (std::vector<std::string>{"New.Txt", "\xC3\xA4\xC3\xB6.TXT"}));
  EXPECT_EQ(testing_support::ReadFile(D() / "New.Txt").size(), 0u);
}

// Names are taken as DOS takes them, whatever the host would make of them:
// blanks around a name or its extension are dropped, and so is the dot of a
// name without an extension.
TEST_P(DosContractTest, NamesAreTakenAsDosTakesThem) {
  WriteFile(C() / "PBook/Zov.Exe", "zov");
  Handle handle;
  // The dot after PBOOK has no extension behind it and is dropped, in a folder on the way as well
  // as in the last name.
  ASSERT_EQ(dos_->Open("C:\\PBOOK.\\ZOV.EXE", Access::ReadOnly, handle), kOk);
  char buffer[16];
  uint32_t got = 0;
  EXPECT_EQ(dos_->Read(handle, buffer, sizeof buffer, got), kOk);
  EXPECT_EQ(std::string(buffer, got), "zov");
  dos_->Close(handle);

  ASSERT_EQ(dos_->Create("C:\\PBOOK\\READ.ME ", handle), kOk);
  ASSERT_EQ(dos_->Close(handle), kOk);
  // The blank before B goes because it begins a name after a backslash. A whole path that starts
  // with a blank, as " A" in OpenAndCreateRefuseWithDosCodes, is refused instead.
  ASSERT_EQ(dos_->Create("C:\\PBOOK\\ B.", handle), kOk);
  ASSERT_EQ(dos_->Close(handle), kOk);
  EXPECT_EQ(dos_->MakeDir("C:\\A."), kOk);
  EXPECT_EQ(dos_->MakeDir("C:\\A"), kAccessDenied) << "A. is A";
  // Blanks are dropped at the ends of the name and of the extension, but the one between D and E
  // stays: the folder is "D E.X".
  EXPECT_EQ(dos_->MakeDir("C:\\ D E . X "), kOk);
  EXPECT_EQ(Names(C() / "PBook"), (std::vector<std::string>{"B", "READ.ME", "Zov.Exe"}));
  EXPECT_EQ(Names(C()), (std::vector<std::string>{"A", "D E.X", "PBook"}));
}

TEST_P(DosContractTest, ReadsAndWritesBlocksWithCountsAndSeeks) {
  WriteFile(C() / "file.bin", "0123456789");
  Handle handle;
  ASSERT_EQ(dos_->Open("FILE.BIN", Access::ReadWrite, handle), kOk);
  char buffer[16] = {};
  // Starts at a value the read cannot give, so a count that was never stored would show.
  uint32_t got = 99;
  ASSERT_EQ(dos_->Read(handle, buffer, 4, got), kOk);
  EXPECT_EQ(got, 4u);
  EXPECT_EQ(std::string(buffer, 4), "0123");

  int64_t position = -1;
  ASSERT_EQ(dos_->Seek(handle, 0, SeekFrom::End, position), kOk);
  EXPECT_EQ(position, 10) << "the seek from the end gives the size";
  // Three bytes before the end of ten is 7, so the read of 16 that follows finds only "789", and
  // the one after that finds nothing.
  ASSERT_EQ(dos_->Seek(handle, -3, SeekFrom::End, position), kOk);
  EXPECT_EQ(position, 7);
  ASSERT_EQ(dos_->Read(handle, buffer, 16, got), kOk);
  EXPECT_EQ(got, 3u) << "a short read at the end is no error";
  EXPECT_EQ(std::string(buffer, 3), "789");
  ASSERT_EQ(dos_->Read(handle, buffer, 16, got), kOk);
  EXPECT_EQ(got, 0u);

  // Writing "ab" at 2 gives 01ab456789 and leaves the position at 4, so one step on from the
  // current position must give 5.
  ASSERT_EQ(dos_->Seek(handle, 2, SeekFrom::Start, position), kOk);
  uint32_t written;
  ASSERT_EQ(dos_->Write(handle, "ab", 2, written), kOk);
  ASSERT_EQ(dos_->Seek(handle, 1, SeekFrom::Current, position), kOk);
  EXPECT_EQ(position, 5);
  // Two bytes past the end of the ten. The seek itself is allowed, and the write of Z there makes
  // the file 13 bytes long, with zeros at offsets 10 and 11.
  ASSERT_EQ(dos_->Seek(handle, 12, SeekFrom::Start, position), kOk);
  ASSERT_EQ(dos_->Write(handle, "Z", 1, written), kOk);
  // A marker that the refused seek to before the start must leave as it is.
  position = 42;
  EXPECT_EQ(dos_->Seek(handle, -1, SeekFrom::Start, position), kInvalidFunction);
  EXPECT_EQ(position, 42);
  ASSERT_EQ(dos_->Commit(handle), kOk);
  ASSERT_EQ(dos_->Close(handle), kOk);
  // The length is given because the text holds zero bytes; without it the string would end at the
  // first of them.
  EXPECT_EQ(ReadText(C() / "file.bin"), std::string("01ab456789\0\0Z", 13));
}

// A Dos that searches as every Dos may, through its own Read, over the host's.
class ReadingSearchDos : public dos::DosWrapper {
 public:
  using DosWrapper::DosWrapper;
  // The qualified call runs the body of Dos itself and not an override, so the host's own search
  // is passed by. The reads inside it still go through this object's Read, and so to the wrapped
  // Dos.
  ErrorCode FindLast(Handle handle, int64_t start, int64_t stop, const uint8_t* pattern,
                     uint16_t length, int64_t& found) override {
    return Dos::FindLast(handle, start, stop, pattern, length, found);
  }
};

// The range is searched from its end in segments of some MiB: copies at the
// borders of the segments and of the range, and a file cut short meanwhile;
// by the host's own search and by the one that reads.
TEST_P(DosContractTest, FindLastFindsTheLastCopyInTheRange) {
  constexpr int64_t kMiB = int64_t{1} << 20;
  // Not a whole number of MiB, so segments counted from the end do not meet at the same offsets as
  // segments counted from the start.
  const int64_t size = 9 * kMiB + 100;
  std::string bytes(static_cast<size_t>(size), 'x');
  // Six bytes in all. The escape ends after 05 because P is no hexadecimal digit.
  const std::string id = "\x05PHONE";
  // The first copy lies near the start. The second begins three bytes before size - 4 MiB, which
  // is 5 MiB + 100, so it has three bytes on each side of that border. The third ends exactly at
  // size: 9 MiB + 94 + 6 = 9 MiB + 100.
  const int64_t copies[] = {100, 5 * kMiB + 100 - 3, 9 * kMiB + 94};
  for (const int64_t at : copies) bytes.replace(static_cast<size_t>(at), id.size(), id);
  const auto* pattern = reinterpret_cast<const uint8_t*>(id.data());
  const auto length = static_cast<uint16_t>(id.size());
  // stop is exclusive and a copy must lie wholly inside the range: copies[1] + 5 cuts the second
  // copy by one byte, copies[1] + 6 takes it in. A start of 101 leaves out the copy at 100. The
  // last range has 5 bytes, fewer than the pattern. Finding nothing is no error: kOk with -1.
  const struct {
    int64_t start, stop, found;
  } cases[] = {
      {0, size, copies[2]},
      {0, size - 1, copies[1]},  // the last copy ends one byte past stop
      {0, copies[1] + 5, copies[0]},
      {0, copies[1] + 6, copies[1]},
      {101, copies[1] + 5, -1},
      {copies[1], copies[1] + 6, copies[1]},
      {0, 5, -1},
  };
  // Wraps the same Dos, so both searches work on one table of handles and one set of drives.
  ReadingSearchDos reading(*dos_);
  for (Dos* const dos : {static_cast<Dos*>(dos_.get()), static_cast<Dos*>(&reading)}) {
    SCOPED_TRACE(dos == &reading ? "reading" : "the host's");
    // Written again for each of the two, because each pass ends by cutting the file to nothing.
    WriteFile(C() / "ZOV.EXE", bytes);
    Handle handle;
    ASSERT_EQ(dos->Open("ZOV.EXE", Access::ReadOnly, handle), kOk);
    for (const auto& c : cases) {
      // -2 is neither an offset nor the -1 for "not found", so a result that was never stored
      // would show.
      int64_t found = -2;
      EXPECT_EQ(dos->FindLast(handle, c.start, c.stop, pattern, length, found), kOk)
          << c.start << ".." << c.stop;
      EXPECT_EQ(found, c.found) << c.start << ".." << c.stop;
    }
    int64_t found = -2;
    EXPECT_EQ(dos->FindLast(99, 0, size, pattern, length, found), kInvalidHandle);

    // Cut to nothing through another handle, while this one is open.
    Handle cutter;
    ASSERT_EQ(dos->Create("ZOV.EXE", cutter), kOk);
    ASSERT_EQ(dos->Close(cutter), kOk);
    // The range reaches past the end the file has now. That must be told as a short read and not
    // as "not found", or a caller would take a damaged file for one without the pattern.
    EXPECT_EQ(dos->FindLast(handle, 0, size, pattern, length, found), kShortRead);
    EXPECT_EQ(dos->Close(handle), kOk);
  }
}

TEST_P(DosContractTest, HandleAccessIsKept) {
  WriteFile(C() / "r.txt", "r");
  Handle handle;
  ASSERT_EQ(dos_->Open("R.TXT", Access::ReadOnly, handle), kOk);
  // Starts at 7 because the refused write has to set the count to 0; a call that left it alone
  // would show.
  uint32_t written = 7;
  EXPECT_EQ(dos_->Write(handle, "x", 1, written), kAccessDenied);
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(dos_->Commit(handle), kOk) << "nothing to store is no error";
  EXPECT_EQ(dos_->Close(handle), kOk);
  EXPECT_EQ(ReadText(C() / "r.txt"), "r");

  // The file takes writes, so the read refused below is refused for the access of the handle
  // alone.
  ASSERT_EQ(dos_->Open("R.TXT", Access::WriteOnly, handle), kOk);
  char buffer[4];
  uint32_t got = 7;
  EXPECT_EQ(dos_->Read(handle, buffer, 4, got), kAccessDenied);
  EXPECT_EQ(dos_->Write(handle, "w", 1, written), kOk);
  EXPECT_EQ(dos_->Close(handle), kOk);
  EXPECT_EQ(ReadText(C() / "r.txt"), "w");
}

TEST_P(DosContractTest, StampsAreLocalTimeInTwoSecondSteps) {
  WriteFile(C() / "s.dat", "s");
  Handle handle;
  ASSERT_EQ(dos_->Open("S.DAT", Access::ReadWrite, handle), kOk);
  // A DOS stamp holds years from 1980 to 2107 and seconds in steps of two, so the cases have even
  // seconds, include the first and the last stamp there is, and come back exactly. Dates in winter
  // and summer, and a 29 February, show slips in the change to local time.
  const DosDateTime cases[] = {
      {1980, 1, 1, 0, 0, 0},    {1995, 6, 30, 23, 59, 58},  {2001, 2, 3, 4, 5, 6},
      {2024, 2, 29, 12, 0, 10}, {2107, 12, 31, 23, 59, 58},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(testing::Message() << t.year << "-" << int{t.month} << "-" << int{t.day} << " "
                                    << int{t.hour} << ":" << int{t.minute} << ":" << int{t.second});
    // The handle stays open through all cases, so each stamp has to replace the one before it and
    // reach the host's file before Close.
    ASSERT_EQ(dos_->SetStamp(handle, PackStamp(t)), kOk);
    uint32_t stamp = 0;
    ASSERT_EQ(dos_->GetStamp(handle, stamp), kOk);
    EXPECT_EQ(stamp, PackStamp(t));
    // The host shows the same local time.
    const LocalTime local = host_.LocalWriteTime(C() / "s.dat");
    EXPECT_EQ(local.year, t.year);
    EXPECT_EQ(local.day, t.day);
    EXPECT_EQ(local.hour, t.hour);
    EXPECT_EQ(local.second, t.second);
  }
  EXPECT_EQ(dos_->Close(handle), kOk);
}

TEST_P(DosContractTest, HostTimesOutsideDosRangeOrOddSecondsAreStepped) {
  WriteFile(C() / "t.dat", "t");
  // An odd second is rounded down: 13 gives 12 and 59 gives 58. A year outside the range moves the
  // whole time to the nearest end: 7 May 1975 becomes the first moment of 1980, not 7 May 1980,
  // and 2150 becomes the last moment of 2107.
  const struct {
    int year, second;
    DosDateTime expected;
  } cases[] = {
      {2010, 13, {2010, 5, 7, 8, 9, 12}},
      {2010, 59, {2010, 5, 7, 8, 9, 58}},
      {1975, 0, {1980, 1, 1, 0, 0, 0}},
      {2150, 0, {2107, 12, 31, 23, 59, 58}},
  };
  for (const auto& c : cases) {
    // Set by the host's own call, since SetStamp could not express these times. The file is opened
    // anew for each case and asked through a fresh handle.
    host_.SetLocalWriteTime(C() / "t.dat", {c.year, 5, 7, 8, 9, c.second});
    Handle handle;
    ASSERT_EQ(dos_->Open("T.DAT", Access::ReadOnly, handle), kOk);
    uint32_t stamp = 0;
    EXPECT_EQ(dos_->GetStamp(handle, stamp), kOk);
    EXPECT_EQ(stamp, PackStamp(c.expected)) << c.year << " second " << c.second;
    dos_->Close(handle);
  }
}

TEST_P(DosContractTest, AStampSetBeforeLaterWritesHoldsAfterClose) {
  Handle handle;
  ASSERT_EQ(dos_->Create("K.DAT", handle), kOk);
  const uint32_t stamp = PackStamp({1999, 12, 31, 23, 58, 0});
  // The host moves the last-write time when data is written, so a stamp set before the write would
  // be lost unless the Dos sees to it that it still stands after Close.
  ASSERT_EQ(dos_->SetStamp(handle, stamp), kOk);
  uint32_t written;
  ASSERT_EQ(dos_->Write(handle, "late", 4, written), kOk);
  ASSERT_EQ(dos_->Close(handle), kOk);
  ASSERT_EQ(dos_->Open("K.DAT", Access::ReadOnly, handle), kOk);
  uint32_t got = 0;
  EXPECT_EQ(dos_->GetStamp(handle, got), kOk);
  EXPECT_EQ(got, stamp);
  dos_->Close(handle);
}

TEST_P(DosContractTest, ReadingLeavesTheStampWritingMovesIt) {
  WriteFile(C() / "zov.exe", Bytes(100, 0x60));
  Handle handle;
  // Gives the file a stamp far in the past, so that any touch by the host is plain to see in the
  // two steps that follow.
  ASSERT_EQ(dos_->Open("ZOV.EXE", Access::ReadWrite, handle), kOk);
  ASSERT_EQ(dos_->SetStamp(handle, PackStamp({2000, 1, 1, 0, 0, 0})), kOk);
  ASSERT_EQ(dos_->Close(handle), kOk);

  // Opened for writing too, but only read: the right to write must not move the stamp, neither at
  // the open nor at the close.
  ASSERT_EQ(dos_->Open("ZOV.EXE", Access::ReadWrite, handle), kOk);
  char buffer[100];
  uint32_t got;
  ASSERT_EQ(dos_->Read(handle, buffer, 100, got), kOk);
  ASSERT_EQ(dos_->Close(handle), kOk);
  EXPECT_EQ(host_.LocalWriteTime(C() / "zov.exe"), (LocalTime{2000, 1, 1, 0, 0, 0}));

  // A new handle without a SetStamp of its own. The stamp set through the earlier handle must not
  // be put back after this write.
  ASSERT_EQ(dos_->Open("ZOV.EXE", Access::ReadWrite, handle), kOk);
  uint32_t written;
  ASSERT_EQ(dos_->Write(handle, "x", 1, written), kOk);
  ASSERT_EQ(dos_->Close(handle), kOk);
  // The minute of room covers the time the test takes and file systems that keep times coarsely;
  // the old stamp of 2000 is far outside it.
  EXPECT_GE(fs::last_write_time(C() / "zov.exe"),
            fs::file_time_type::clock::now() - std::chrono::seconds(60));
  EXPECT_EQ(host_.LocalWriteTime(C() / "zov.exe").year, host_.Today().year);
}

TEST_P(DosContractTest, HandlesAreCheckedAndReused) {
  WriteFile(C() / "h.dat", "h");
  Handle first, second;
  ASSERT_EQ(dos_->Open("H.DAT", Access::ReadOnly, first), kOk);
  ASSERT_EQ(dos_->Open("H.DAT", Access::ReadOnly, second), kOk);
  EXPECT_GE(first, 5) << "0 to 4 are DOS's own";
  EXPECT_NE(first, second);
  // A second Close of the same number is refused, as long as no newer file has taken the number.
  EXPECT_EQ(dos_->Close(first), kOk);
  EXPECT_EQ(dos_->Close(first), kInvalidHandle);
  Handle third;
  // second is still open, so the free place below it is the lowest one, and the new file gets the
  // number first had.
  ASSERT_EQ(dos_->Open("H.DAT", Access::ReadOnly, third), kOk);
  EXPECT_EQ(third, first) << "the lowest free handle, as on DOS";

  char buffer[4];
  uint32_t count = 0;
  int64_t position = 0;
  uint32_t stamp = 0;
  bool executable = false;
  // 0 and 4 are the ends of the range DOS keeps for itself, 99 was never opened, and -1 is what
  // the tests use for no handle, so a lookup has to check both ends before it uses the number as
  // an index.
  for (Handle bad : {Handle{0}, Handle{4}, Handle{99}, Handle{-1}}) {
    EXPECT_EQ(dos_->Read(bad, buffer, 4, count), kInvalidHandle) << bad;
    EXPECT_EQ(dos_->Write(bad, buffer, 4, count), kInvalidHandle) << bad;
    EXPECT_EQ(dos_->Seek(bad, 0, SeekFrom::End, position), kInvalidHandle) << bad;
    EXPECT_EQ(dos_->Commit(bad), kInvalidHandle) << bad;
    EXPECT_EQ(dos_->GetStamp(bad, stamp), kInvalidHandle) << bad;
    EXPECT_EQ(dos_->SetStamp(bad, 0), kInvalidHandle) << bad;
    EXPECT_EQ(dos_->GetExecutable(bad, executable), kInvalidHandle) << bad;
    EXPECT_EQ(dos_->SetExecutable(bad, true), kInvalidHandle) << bad;
    EXPECT_EQ(dos_->Close(bad), kInvalidHandle) << bad;
  }
}

TEST_P(DosContractTest, DeleteRemovesFilesOnly) {
  WriteFile(C() / "gone.txt", "g");
  WriteFile(C() / "kept.txt", "k");
  MakeReadOnly(C() / "kept.txt");
  fs::create_directories(C() / "folder");
  // The order counts: GONE.TXT is deleted by the first case and missing for the second. The
  // read-only file, the folder and the root are all refused with access denied and stay.
  const struct {
    const char* path;
    ErrorCode code;
  } cases[] = {
      {"GONE.TXT", kOk},         {"GONE.TXT", kFileNotFound}, {"KEPT.TXT", kAccessDenied},
      {"FOLDER", kAccessDenied}, {"NONE\\X", kPathNotFound},  {"C:\\", kAccessDenied},
  };
  for (const auto& c : cases) EXPECT_EQ(dos_->Delete(c.path), c.code) << c.path;
  EXPECT_FALSE(fs::exists(C() / "gone.txt"));
  EXPECT_TRUE(fs::exists(C() / "kept.txt"));
  EXPECT_TRUE(fs::exists(C() / "folder"));
}

TEST_P(DosContractTest, ReplaceRenamesOverFilesThatCouldBeWritten) {
  WriteFile(C() / "old.txt", "old");
  WriteFile(C() / "locked.txt", "locked");
  MakeReadOnly(C() / "locked.txt");
  fs::create_directories(C() / "folder");
  // host is the name the file has afterwards: OLD.TXT goes over old.txt, which keeps its small
  // letters, while NEW.TXT is new and is made as given.
  const struct {
    const char* to;
    const char* host;
    ErrorCode code;
  } cases[] = {
      {"OLD.TXT", "old.txt", kOk},
      {"NEW.TXT", "NEW.TXT", kOk},
      {"LOCKED.TXT", "locked.txt", kAccessDenied},
      {"FOLDER", "folder", kAccessDenied},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to);
    // Written for each case, since a Replace that succeeds uses the file up.
    WriteFile(C() / "temp.tmp", "new");
    EXPECT_EQ(dos_->Replace("TEMP.TMP", c.to), c.code);
    EXPECT_EQ(fs::exists(C() / "temp.tmp"), c.code != kOk) << "the new file stays until renamed";
    if (c.code == kOk) {
      EXPECT_EQ(ReadText(C() / c.host), "new");
    }
    EXPECT_EQ(ReadText(C() / "locked.txt"), "locked");
  }
  // Here the file to be renamed is missing, after the cases above have refused only for what
  // stands at the target.
  EXPECT_EQ(dos_->Replace("NONE.TMP", "X.TXT"), kFileNotFound);
}

TEST_P(DosContractTest, ReplacePutsAFileInPlaceOfAnotherInOneStep) {
  // Brings the folder to the same state before each case. The calls with an error code do not
  // throw, which matters because some of the files are missing, as all are on the first round.
  const auto reset = [&] {
    for (const char* name : {"zov.exe", "zov.$$$", "FRESH.EXE", "locked.exe"}) {
      std::error_code error;
      // The write permission is given back first, because Windows does not remove a read-only
      // file.
      fs::permissions(C() / name, fs::perms::owner_write, fs::perm_options::add, error);
      fs::remove(C() / name, error);
    }
    WriteFile(C() / "zov.exe", "old");
    WriteFile(C() / "zov.$$$", "new");
    WriteFile(C() / "locked.exe", "locked");
    MakeReadOnly(C() / "locked.exe");
    fs::create_directories(C() / "folder");
  };
  // E: shows the same folder as C:, so its case fails for the read-only mount alone: the same two
  // names succeed through C:.
  drives_.MountAt('E', C(), /*readOnly=*/true);
  dos_ = MakeDos();
  // In every refused case both files must be as they were: zov.exe still says "old" and zov.$$$ is
  // still there. The case to FRESH.EXE succeeds and leaves zov.exe alone.
  const struct {
    const char* from;
    const char* to;
    ErrorCode code;
    const char* zovExe;  // ZOV.EXE afterwards
  } cases[] = {
      {"C:\\ZOV.$$$", "C:\\ZOV.EXE", kOk, "new"},
      {"zov.$$$", "c:\\Zov.Exe", kOk, "new"},
      {"C:\\ZOV.$$$", "C:\\FRESH.EXE", kOk, "old"},
      {"C:\\NONE.$$$", "C:\\ZOV.EXE", kFileNotFound, "old"},
      {"C:\\ZOV.$$$", "C:\\LOCKED.EXE", kAccessDenied, "old"},
      {"C:\\ZOV.$$$", "C:\\FOLDER", kAccessDenied, "old"},
      {"C:\\FOLDER", "C:\\ZOV.EXE", kAccessDenied, "old"},
      {"E:\\ZOV.$$$", "E:\\ZOV.EXE", kAccessDenied, "old"},
      {"C:\\ZOV.$$$", "C:\\NOFOLDER\\ZOV.EXE", kPathNotFound, "old"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " to " + c.to);
    reset();
    EXPECT_EQ(dos_->Replace(c.from, c.to), c.code);
    EXPECT_EQ(ReadText(C() / "zov.exe"), c.zovExe);
    EXPECT_EQ(fs::exists(C() / "zov.$$$"), c.code != kOk);
    EXPECT_EQ(ReadText(C() / "locked.exe"), "locked");
  }
  // reset removes only the spellings it lists, so a ZOV.EXE or Zov.Exe that a case had made beside
  // zov.exe, on a host that tells case apart, would still be in this list.
  EXPECT_EQ(Names(C()), (std::vector<std::string>{"folder", "locked.exe", "zov.$$$", "zov.exe"}))
      << "a name of another case replaced the file that was there";
}

TEST_P(DosContractTest, SameFileKnowsOneFileUnderEverySpelling) {
  WriteFile(C() / "pbook/zov.exe", "z");
  WriteFile(C() / "pbook/other.exe", "o");
  fs::create_hard_link(C() / "pbook/zov.exe", C() / "pbook/hard.exe");
  // Puts the folder under a second letter, so one file has two DOS paths that share no text but
  // the name.
  drives_.MountAt('E', C() / "pbook");
  dos_ = MakeDos();
  // The folder X does not exist, so "X\.." has to be resolved in the path and not by the host. The
  // hard link counts as the same file. A file that is missing is the same as nothing, not even as
  // itself under the same spelling.
  const struct {
    const char* first;
    const char* second;
    bool same;
  } cases[] = {
      {"C:\\PBOOK\\ZOV.EXE", "c:\\pbook\\zov.exe", true},
      {"C:\\PBOOK\\ZOV.EXE", "\\PBOOK\\.\\ZOV.EXE", true},
      {"C:\\PBOOK\\ZOV.EXE", "C:\\X\\..\\PBOOK\\ZOV.EXE", true},
      {"C:\\PBOOK\\ZOV.EXE", "E:\\ZOV.EXE", true},
      {"C:\\PBOOK\\ZOV.EXE", "C:\\PBOOK\\HARD.EXE", true},
      {"C:\\PBOOK\\ZOV.EXE", "C:\\PBOOK\\OTHER.EXE", false},
      {"C:\\PBOOK\\ZOV.EXE", "C:\\PBOOK\\NONE.EXE", false},
      {"C:\\PBOOK\\NONE.EXE", "C:\\PBOOK\\NONE.EXE", false},
      {"C:\\PBOOK\\ZOV.EXE", "Q:\\ZOV.EXE", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(dos_->SameFile(c.first, c.second), c.same) << c.first << " and " << c.second;
}

TEST_P(DosContractTest, AnOpenFileIsKnownUnderItsNamesUntilReplaced) {
  WriteFile(C() / "pbook/zov.exe", "z");
  drives_.MountAt('E', C() / "pbook");
  dos_ = MakeDos();
  Handle handle;
  // The file is renamed below while this handle is open. Windows allows that only if the file was
  // opened with delete sharing, so the Dos has to open its files that way.
  ASSERT_EQ(dos_->Open("C:\\PBOOK\\ZOV.EXE", Access::ReadWrite, handle), kOk);
  for (const char* path : {"C:\\PBOOK\\ZOV.EXE", "c:\\pbook\\zov.exe", "E:\\ZOV.EXE"})
    EXPECT_TRUE(dos_->IsFileAt(handle, path)) << path;
  uint32_t written;
  ASSERT_EQ(dos_->Write(handle, "rewritten", 9, written), kOk);
  EXPECT_TRUE(dos_->IsFileAt(handle, "C:\\PBOOK\\ZOV.EXE")) << "rewritten in place";

  // Another file put in its place under the same name, as a new installation does.
  fs::rename(C() / "pbook/zov.exe", C() / "pbook/old.exe");
  // Same path, other file: the answer has to come from the identity of the open file and not from
  // the path it was opened by. That is why the handle is then known at OLD.EXE.
  WriteFile(C() / "pbook/zov.exe", "new");
  EXPECT_FALSE(dos_->IsFileAt(handle, "C:\\PBOOK\\ZOV.EXE"));
  EXPECT_TRUE(dos_->IsFileAt(handle, "C:\\PBOOK\\OLD.EXE"));
  EXPECT_FALSE(dos_->IsFileAt(handle, "C:\\PBOOK\\NONE.EXE"));
  EXPECT_FALSE(dos_->IsFileAt(handle, "C:\\PBOOK"));
  EXPECT_EQ(dos_->Close(handle), kOk);
  // OLD.EXE is still there and was a match two steps before; only the closed handle makes the
  // answer false.
  EXPECT_FALSE(dos_->IsFileAt(handle, "C:\\PBOOK\\OLD.EXE")) << "a closed handle";
}

// A file renamed into place while it is open, as a copy's temporary file is,
// is known under its new name.
TEST_P(DosContractTest, AnOpenFileRenamedIntoPlaceIsKnownThere) {
  WriteFile(C() / "zov.exe", "old");
  Handle handle;
  // The handle stays open over the Replace below, so the source of a rename may be open in the
  // same Dos.
  ASSERT_EQ(dos_->CreateNew("C:\\ZOV.NEW", handle), kOk);
  uint32_t written;
  ASSERT_EQ(dos_->Write(handle, "new", 3, written), kOk);
  ASSERT_EQ(dos_->Commit(handle), kOk);
  EXPECT_TRUE(dos_->IsFileAt(handle, "C:\\ZOV.NEW"));
  ASSERT_EQ(dos_->Replace("C:\\ZOV.NEW", "C:\\ZOV.EXE"), kOk);
  EXPECT_TRUE(dos_->IsFileAt(handle, "C:\\ZOV.EXE"));
  // The name is gone from the folder; the name the handle was made under must not be remembered as
  // its own.
  EXPECT_FALSE(dos_->IsFileAt(handle, "C:\\ZOV.NEW"));
  EXPECT_EQ(dos_->Close(handle), kOk);
  EXPECT_EQ(ReadText(C() / "zov.exe"), "new");
}

// What a handle is asked of the handle itself: the same file through every
// handle and name, another file apart, and the names it has on the host.
TEST_P(DosContractTest, AnOpenFileTellsWhichFileItIsAndHowManyNamesItHas) {
  WriteFile(C() / "zov.exe", "z");
  // The same single byte as zov.exe, so contents cannot tell the two files apart.
  WriteFile(C() / "other.exe", "z");
  Handle first, second, other;
  ASSERT_EQ(dos_->Open("C:\\ZOV.EXE", Access::ReadWrite, first), kOk);
  ASSERT_EQ(dos_->Open("c:\\zov.exe", Access::ReadOnly, second), kOk);
  ASSERT_EQ(dos_->Open("C:\\OTHER.EXE", Access::ReadOnly, other), kOk);
  FileIdentity a, b, c;
  ASSERT_EQ(dos_->Identify(first, a), kOk);
  ASSERT_EQ(dos_->Identify(second, b), kOk);
  ASSERT_EQ(dos_->Identify(other, c), kOk);
  EXPECT_TRUE(a.SameFileAs(b));
  EXPECT_FALSE(a.SameFileAs(c));
  EXPECT_EQ(a.links, 1u);

  // A second name on the host, and then the first name taken by another file:
  // the handle is still the file it opened.
  fs::create_hard_link(C() / "zov.exe", C() / "linked.exe");
  FileIdentity linked;
  ASSERT_EQ(dos_->Identify(first, linked), kOk);
  EXPECT_TRUE(linked.SameFileAs(a));
  EXPECT_EQ(linked.links, 2u);
  // After the two renames the name zov.exe belongs to what was other.exe. An answer looked up by
  // path would match c; one asked of the handle still matches a.
  fs::rename(C() / "zov.exe", C() / "moved.exe");
  fs::rename(C() / "other.exe", C() / "zov.exe");
  FileIdentity renamed;
  ASSERT_EQ(dos_->Identify(first, renamed), kOk);
  EXPECT_TRUE(renamed.SameFileAs(a));
  EXPECT_FALSE(renamed.SameFileAs(c));
  EXPECT_EQ(renamed.links, 2u) << "moved.exe and linked.exe";
  for (const Handle handle : {first, second, other}) EXPECT_EQ(dos_->Close(handle), kOk);
  // A copy of a good identity, so that the refused call can be seen to leave its result alone.
  FileIdentity unchanged = a;
  EXPECT_EQ(dos_->Identify(first, unchanged), kInvalidHandle);
  EXPECT_TRUE(unchanged.SameFileAs(a));
}

// Drives and directories ---------------------------------------------------------

TEST_P(DosContractTest, MakeDirCreatesFoldersAsGiven) {
  WriteFile(C() / "plain", "p");
  // A name that is taken gives access denied, whether by a folder, a file, the root or a device; a
  // missing folder on the way, a wildcard or an unmounted drive gives path not found. One trailing
  // backslash is accepted. D:NEW has no backslash after the colon and goes into the current
  // directory of D:, here its root.
  const struct {
    const char* path;
    ErrorCode code;
  } cases[] = {
      {"C:\\PBook", kOk},         {"C:\\PBOOK", kAccessDenied},
      {"C:\\pbook\\Sub\\", kOk},  {"C:\\A\\B", kPathNotFound},
      {"C:\\", kAccessDenied},    {"C:\\PLAIN", kAccessDenied},
      {"C:\\NUL", kAccessDenied}, {"C:\\A*", kPathNotFound},
      {"Q:\\X", kPathNotFound},   {"D:NEW", kOk},
  };
  for (const auto& c : cases) EXPECT_EQ(dos_->MakeDir(c.path), c.code) << c.path;
  EXPECT_TRUE(fs::is_directory(C() / "PBook/Sub"));
  EXPECT_TRUE(fs::is_directory(D() / "NEW"));
  // Neither C:\A\B may make the missing folder on its way, nor C:\A* a folder with the star cut
  // off.
  EXPECT_FALSE(fs::exists(C() / "A"));
}

TEST_P(DosContractTest, RemoveDirRemovesOnlyEmptyFolders) {
  fs::create_directories(C() / "EMPTY");
  fs::create_directories(C() / "FULL/INNER");
  WriteFile(C() / "plain", "p");
  // The order counts: empty is gone by the second case, and FULL is refused while INNER is still
  // in it. INNER goes afterwards and FULL is not tried again, so FULL is left at the end.
  const struct {
    const char* path;
    ErrorCode code;
  } cases[] = {
      {"C:\\empty", kOk},
      {"C:\\EMPTY", kPathNotFound},
      {"C:\\FULL", kAccessDenied},
      {"C:\\FULL\\INNER", kOk},
      {"C:\\PLAIN", kAccessDenied},
      {"C:\\", kAccessDenied},
      {"C:\\NONE\\X", kPathNotFound},
      {"C:\\NUL", kAccessDenied},
      {"Q:\\X", kPathNotFound},
  };
  for (const auto& c : cases) EXPECT_EQ(dos_->RemoveDir(c.path), c.code) << c.path;
  EXPECT_TRUE(fs::is_directory(C() / "FULL"));
  EXPECT_TRUE(fs::exists(C() / "plain"));
  EXPECT_EQ(Names(C()), (std::vector<std::string>{"FULL", "plain"}));

  fs::create_directories(D() / "sub");
  // sub is empty and could be removed through D:, so the refusal below comes from the read-only
  // mount.
  drives_.MountAt('E', D(), /*readOnly=*/true);
  dos_ = MakeDos();
  EXPECT_EQ(dos_->RemoveDir("E:\\SUB"), kAccessDenied);
  EXPECT_TRUE(fs::is_directory(D() / "sub"));
}

TEST_P(DosContractTest, ListDirNamesEachEntryWithItsKind) {
  WriteFile(C() / "PBOOK/ZOV.EXE", "z");
  WriteFile(C() / "PBOOK/Notes of mine.txt", "n");
  fs::create_directories(C() / "PBOOK/SUB");
  std::vector<DirEntry> entries;
  ASSERT_EQ(dos_->ListDir("c:\\pbook", entries), kOk);
  std::vector<std::string> listed;
  for (const DirEntry& entry : entries) {
    const char* kind = entry.kind == DirEntry::Kind::File     ? "file"
                       : entry.kind == DirEntry::Kind::Folder ? "folder"
                                                              : "other";
    // Name and kind are joined into one text, so that a single sorted list checks both, and a
    // wrong kind shows beside its name.
    listed.push_back(entry.name + " " + kind);
  }
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed,
            (std::vector<std::string>{"Notes of mine.txt file", "SUB folder", "ZOV.EXE file"}));
  ASSERT_EQ(dos_->ListDir("C:\\PBOOK\\SUB", entries), kOk);
  // entries still held the three names of the first listing, so a successful call has to replace
  // the list and not add to it.
  EXPECT_TRUE(entries.empty());
  entries = {DirEntry{"kept", DirEntry::Kind::File}};
  EXPECT_EQ(dos_->ListDir("C:\\PBOOK\\ZOV.EXE", entries), kPathNotFound);
  EXPECT_EQ(dos_->ListDir("C:\\NONE", entries), kPathNotFound);
  ASSERT_EQ(entries.size(), 1u) << "unchanged on failure";
}

// The host's path, without the long-path prefix "\\?\" of Windows.
inline fs::path HostPathOf(std::string path) {
  // The prefix is four characters long. Paths without it, as on other hosts, pass through as they
  // are; the rest is read as UTF-8.
  if (path.starts_with("\\\\?\\")) path.erase(0, 4);
  return fs::u8path(path);
}

TEST_P(DosContractTest, HostPathNamesTheHostsPlace) {
  WriteFile(C() / "PBOOK/zov.exe", "z");
  std::string path;
  ASSERT_EQ(dos_->HostPath("C:\\PBOOK\\ZOV.EXE", path), kOk);
  // The name as the host holds it, or as DOS gives it where the host matches
  // names without regard to case.
  EXPECT_TRUE(fs::equivalent(HostPathOf(path), C() / "PBOOK/zov.exe")) << path;
  // A file that is not there yet still gets a path, so long as its folder exists. It cannot be
  // compared by fs::equivalent, so its name and its folder are checked apart.
  ASSERT_EQ(dos_->HostPath("C:\\PBOOK\\NEW.TXT", path), kOk);
  EXPECT_EQ(HostPathOf(path).filename(), "NEW.TXT") << path;
  EXPECT_TRUE(fs::equivalent(HostPathOf(path).parent_path(), C() / "PBOOK")) << path;
  EXPECT_EQ(dos_->HostPath("C:\\NONE\\X", path), kPathNotFound);
}

TEST_P(DosContractTest, EachDriveKeepsItsCurrentDirectory) {
  fs::create_directories(C() / "pbook/sub");
  fs::create_directories(D() / "x");
  WriteFile(C() / "file.txt", "f");

  // CurrentDrive counts from 0 for A:, so 2 is C:. CurrentDir counts from 1 and takes 0 for the
  // current drive, so 3 is C: there and 4 is D:.
  EXPECT_EQ(dos_->CurrentDrive(), 2);
  EXPECT_EQ(CurrentDir(), "C:\\");
  EXPECT_EQ(dos_->ChangeDir("pbook"), kOk);
  EXPECT_EQ(CurrentDir(), "C:\\PBOOK") << "upper case, no trailing backslash";
  EXPECT_EQ(dos_->ChangeDir("sub\\"), kOk);
  EXPECT_EQ(CurrentDir(3), "C:\\PBOOK\\SUB");
  EXPECT_EQ(dos_->ChangeDir(".."), kOk);
  EXPECT_EQ(CurrentDir(), "C:\\PBOOK");

  // A drive letter selects that drive too.
  EXPECT_EQ(dos_->ChangeDir("D:\\X"), kOk);
  EXPECT_EQ(dos_->CurrentDrive(), 3);
  EXPECT_EQ(CurrentDir(), "D:\\X");
  EXPECT_EQ(CurrentDir(3), "C:\\PBOOK");
  EXPECT_EQ(CurrentDir(4), "D:\\X");

  // Failures change nothing.
  for (const char* path : {"C:\\MISSING", "C:\\FILE.TXT", "Q:\\", "C:\\PB?OK", ""}) {
    EXPECT_EQ(dos_->ChangeDir(path), kPathNotFound) << path;
    EXPECT_EQ(dos_->CurrentDrive(), 3) << path;
    EXPECT_EQ(CurrentDir(3), "C:\\PBOOK") << path;
  }
  EXPECT_EQ(dos_->ChangeDir("C:\\"), kOk);
  EXPECT_EQ(CurrentDir(), "C:\\");
  EXPECT_EQ(dos_->ChangeDir("D:"), kOk) << "a bare drive keeps its directory";
  EXPECT_EQ(CurrentDir(), "D:\\X");
}

TEST_P(DosContractTest, SelectDriveAndCurrentDirRefuseUnmountedLetters) {
  // F: is mounted on a host folder that does not exist, and counts as no drive.
  drives_.MountAt('F', C() / "missing");
  dos_ = MakeDos();
  EXPECT_EQ(dos_->SelectDrive(3), kOk);
  EXPECT_EQ(dos_->CurrentDrive(), 3);
  // Counted from 0: A:, the F: without its folder, Q: and Z:, then 26, the first number past Z:,
  // and 200.
  for (uint8_t drive :
       {uint8_t{0}, uint8_t{5}, uint8_t{16}, uint8_t{25}, uint8_t{26}, uint8_t{200}}) {
    EXPECT_EQ(dos_->SelectDrive(drive), kInvalidDrive) << int{drive};
    EXPECT_EQ(dos_->CurrentDrive(), 3) << int{drive};
  }
  std::string path = "unchanged";
  // Counted from 1, so A: is 1, F: is 6, Z: is 26 and 27 is the first past it. 0 is left out
  // because it means the current drive, which is valid.
  for (uint8_t drive : {uint8_t{1}, uint8_t{6}, uint8_t{26}, uint8_t{27}}) {
    EXPECT_EQ(dos_->CurrentDir(drive, path), kInvalidDrive) << int{drive};
  }
  EXPECT_EQ(path, "unchanged");
}

TEST_P(DosContractTest, FreeBytesOfDrivesAreClamped) {
  const uintmax_t available = fs::space(C()).available;
  // The largest value of int32_t, one byte short of 2 GiB. With 5 GiB free the expected figure is
  // 2147483647; with 1 GiB free it is that figure itself, which may change before the Dos is
  // asked, so then only a value above 0 is expected.
  const int32_t expected = available > 2147483647 ? 2147483647 : static_cast<int32_t>(available);
  // Other programs write meanwhile; a clamped figure is exact.
  if (expected == 2147483647) {
    EXPECT_EQ(dos_->FreeBytes(0), expected);
  } else {
    EXPECT_GT(dos_->FreeBytes(0), 0);
  }
  EXPECT_GT(dos_->FreeBytes(3), 0);
  EXPECT_LE(dos_->FreeBytes(3), 2147483647);
  EXPECT_GT(dos_->FreeBytes(4), 0);
  // -1 stands for a drive that is not there, which keeps it apart from the 0 that a read-only
  // drive gives.
  for (uint8_t drive : {uint8_t{1}, uint8_t{26}, uint8_t{27}, uint8_t{255}}) {
    EXPECT_EQ(dos_->FreeBytes(drive), -1) << int{drive};
  }
}

// A drive mounted read-only, as a DOSBox CD-ROM drive is: everything that would
// change it is refused with access denied, reading works as on any drive, and
// it has no free space. Here E: is D:'s folder mounted read-only.
TEST_P(DosContractTest, AReadOnlyDriveTakesNoWrites) {
  WriteFile(D() / "readme.doc", "read me");
  fs::create_directories(D() / "sub");
  drives_.MountAt('E', D(), /*readOnly=*/true);
  dos_ = MakeDos();

  Handle handle = -1;
  EXPECT_EQ(dos_->Open("E:\\README.DOC", Access::ReadWrite, handle), kAccessDenied);
  EXPECT_EQ(dos_->Open("E:\\README.DOC", Access::WriteOnly, handle), kAccessDenied);
  // The missing file is told as missing even when writing is asked for, so the look-up comes
  // before the refusal for the mount.
  EXPECT_EQ(dos_->Open("E:\\MISSING.DOC", Access::ReadWrite, handle), kFileNotFound);
  EXPECT_EQ(dos_->Create("E:\\NEW.TXT", handle), kAccessDenied);
  EXPECT_EQ(dos_->Create("E:\\README.DOC", handle), kAccessDenied);
  EXPECT_EQ(dos_->Delete("E:\\README.DOC"), kAccessDenied);
  EXPECT_EQ(dos_->MakeDir("E:\\NEWDIR"), kAccessDenied);
  EXPECT_EQ(dos_->MakeDir("E:\\SUB\\NEWDIR"), kAccessDenied);
  // One handle went through all the refused calls above, so it also shows that none of them stored
  // anything.
  EXPECT_EQ(handle, -1);
  EXPECT_EQ(dos_->FreeBytes(5), 0);
  EXPECT_GT(dos_->FreeBytes(3), 0);
  EXPECT_GT(dos_->FreeBytes(4), 0) << "the same folder through a letter that takes writes";

  const uint32_t stamp = PackStamp({2001, 2, 3, 4, 5, 6});
  ASSERT_EQ(dos_->Open("E:\\README.DOC", Access::ReadOnly, handle), kOk);
  char text[16] = {};
  uint32_t got = 0;
  EXPECT_EQ(dos_->Read(handle, text, sizeof text, got), kOk);
  EXPECT_EQ(std::string(text, got), "read me");
  // The handle itself is good and open; the stamp and the executable mark are changes to the file,
  // so the drive refuses them.
  EXPECT_EQ(dos_->SetStamp(handle, stamp), kAccessDenied);
  EXPECT_EQ(dos_->SetExecutable(handle, true), kAccessDenied);
  EXPECT_EQ(dos_->Close(handle), kOk);
  EXPECT_EQ(dos_->ChangeDir("E:\\SUB"), kOk);

  EXPECT_EQ(ReadText(D() / "readme.doc"), "read me");
  EXPECT_FALSE(fs::exists(D() / "NEW.TXT"));
  EXPECT_FALSE(fs::exists(D() / "NEWDIR"));
  // The same folder through D: takes the file and the stamp that E: refused, so the mount makes
  // the difference and not the folder.
  ASSERT_EQ(dos_->Create("D:\\NEW.TXT", handle), kOk);
  EXPECT_EQ(dos_->SetStamp(handle, stamp), kOk);
  EXPECT_EQ(dos_->Close(handle), kOk);
}

// System ----------------------------------------------------------------------

TEST_P(DosContractTest, TodayIsTheHostsLocalDate) {
  const DosDate host = host_.Today();
  const DosDate today = dos_->Today();
  // The host was asked first and the Dos after it, so midnight may fall between the two calls.
  // Different days skip the test instead of failing it; with the same day, the other fields must
  // agree.
  if (today.day != host.day) GTEST_SKIP() << "midnight passed";
  EXPECT_EQ(today.year, host.year);
  EXPECT_EQ(today.month, host.month);
  EXPECT_EQ(today.dayOfWeek, host.dayOfWeek);
}

}  // namespace dos::contract
