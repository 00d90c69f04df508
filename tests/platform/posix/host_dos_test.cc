/*
 * Runs the shared DOS contract on HostDos, then tests what only a POSIX host can set up: write
 * permissions, pipes, links, resource limits and the file marked for removal on a signal. A
 * typical test builds a temporary host tree, mounts it as a drive, calls the DOS with DOS paths
 * and then looks at the host tree for what changed and what had to stay. Limits, signal
 * dispositions and the marked file belong to the whole process, so the tests that lower a limit
 * put it back before they check their results.
 */
#include "platform/posix/host_dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "dos/dos_contract_test.h"
#include "platform/posix/interrupt_cleanup.h"
#include "platform/posix/posix_drive_map.h"
#include "test_helpers.h"

namespace dos {
namespace {

using namespace platform::posix;

namespace fs = std::filesystem;
using contract::DosContractTest;
using contract::ExpectPathCalls;
using contract::LocalTime;
using contract::PathCall;
using testing_support::ReadFile;
using testing_support::ReadText;
using testing_support::TempDir;
using testing_support::TempDrives;
using testing_support::WriteFile;

// Clears the three write bits and keeps all others, so 0755 becomes 0555: a folder treated this
// way can still be searched and its files read.
void MakeReadOnly(const fs::path& path) {
  fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
}

// The count takes in ".", ".." and the descriptor that opendir itself holds, so only the
// difference between two calls has a meaning.
int OpenDescriptors() {
  int count = 0;
  if (DIR* fds = opendir("/proc/self/fd")) {
    while (readdir(fds) != nullptr) ++count;
    closedir(fds);
  }
  return count;
}

// localtime_r fills the caller's struct, where localtime would hand out a static buffer that the
// next call overwrites.
std::tm LocalTm(time_t time) {
  std::tm local{};
  localtime_r(&time, &local);
  return local;
}

// The contract over HostDos: a read-only file is one without write permission,
// and a file's time is its modification time as stat and localtime show it.
class PosixHost : public contract::DosHost {
 public:
  const char* Name() const override { return "HostDos"; }
  std::unique_ptr<Dos> MakeDos(const DriveMap& drives, const fs::path& hostCwd) const override {
    return std::make_unique<HostDos>(drives, testing_support::Utf8(hostCwd));
  }
  // The dos:: is needed: the bare name would find this member first and call itself without end.
  void MakeReadOnly(const fs::path& path) const override { dos::MakeReadOnly(path); }
  LocalTime LocalWriteTime(const fs::path& path) const override {
    struct stat info;
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    const std::tm local = LocalTm(info.st_mtime);
    // A tm counts years from 1900 and months from 0, so 124 and 0 come out as 2024 and 1.
    // SetLocalWriteTime takes the same steps backwards.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
  }
  void SetLocalWriteTime(const fs::path& path, const LocalTime& time) const override {
    std::tm local{};
    local.tm_year = time.year - 1900;
    local.tm_mon = time.month - 1;
    local.tm_mday = time.day;
    local.tm_hour = time.hour;
    local.tm_min = time.minute;
    local.tm_sec = time.second;
    // With -1 mktime works out for itself whether summer time holds at that moment; a fixed 0
    // would put summer times an hour off.
    local.tm_isdst = -1;
    // The first entry is the access time, which UTIME_OMIT leaves as it is; the second is the
    // modification time, in whole seconds.
    const timespec times[2] = {{0, UTIME_OMIT}, {mktime(&local), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
  }
  DosDate Today() const override {
    const std::tm local = LocalTm(time(nullptr));
    // tm_wday goes over unchanged, with Sunday as 0.
    return {static_cast<uint16_t>(local.tm_year + 1900), static_cast<uint8_t>(local.tm_mon + 1),
            static_cast<uint8_t>(local.tm_mday), static_cast<uint8_t>(local.tm_wday)};
  }
};

// Lives at namespace scope because the suite below keeps its address as the parameter and uses it
// when the tests run, long after the registration.
const PosixHost kPosixHost;
INSTANTIATE_TEST_SUITE_P(Posix, DosContractTest, testing::Values(&kPosixHost));

// Drives C: and D: on temporary folders; the DOS starts in C:\.
class HostDosTest : public ::testing::Test {
 protected:
  HostDosTest() {
    drives_.Add('D');
    dos_ = drives_.MakeDos();
  }
  fs::path C() const { return drives_.Root('C'); }
  fs::path D() const { return drives_.Root('D'); }

  // Declared before dos_ so that it is destroyed after it: the DOS closes its open files before
  // the drives they lie on go away.
  TempDrives drives_;
  std::unique_ptr<HostDos> dos_;
};

// Files ------------------------------------------------------------------------

// A folder takes new names and gives up old ones only with write permission,
// and only plain files open, whatever else the host can put under a name.
TEST_F(HostDosTest, FoldersWithoutWritePermissionAndSpecialFilesAreRefused) {
  // Written while the folder still takes new names; once MakeReadOnly has run, an ordinary user
  // could not put the file there.
  WriteFile(C() / "sealed/inner.txt", "i");
  fs::create_directories(C() / "empty");
  MakeReadOnly(C() / "sealed");
  MakeReadOnly(C() / "empty");
  // An ordinary blocking open of a pipe for reading waits for a writer, and none comes here, so
  // the refusal has to arrive without such a wait or the test would hang.
  ASSERT_EQ(mkfifo((C() / "pipe").c_str(), 0666), 0);
  ExpectPathCalls(*dos_, {
                             {"C:\\PIPE", PathCall::OpenRead, kAccessDenied},
                             {"C:\\SEALED\\NEW.TXT", PathCall::Create, kAccessDenied},
                             {"SEALED\\INNER.TXT", PathCall::Delete, kAccessDenied},
                             {"C:\\EMPTY\\X", PathCall::MakeDir, kAccessDenied},
                         });
  EXPECT_FALSE(fs::exists(C() / "sealed/NEW.TXT"));
  EXPECT_TRUE(fs::exists(C() / "sealed/inner.txt"));
  EXPECT_TRUE(fs::is_empty(C() / "empty"));
  // A replacing rename from a writable folder into one without write
  // permission, and out of one into a writable folder, even as the superuser.
  WriteFile(C() / "new.tmp", "n");
  EXPECT_EQ(dos_->Replace("C:\\NEW.TMP", "C:\\SEALED\\INNER.TXT"), kAccessDenied);
  EXPECT_EQ(dos_->Replace("C:\\NEW.TMP", "C:\\EMPTY\\NEW.TXT"), kAccessDenied);
  EXPECT_EQ(dos_->Replace("C:\\SEALED\\INNER.TXT", "C:\\OUT.TXT"), kAccessDenied);
  EXPECT_EQ(ReadText(C() / "sealed/inner.txt"), "i");
  EXPECT_TRUE(fs::is_empty(C() / "empty"));
  EXPECT_TRUE(fs::exists(C() / "new.tmp"));
  EXPECT_FALSE(fs::exists(C() / "out.txt"));
}

TEST_F(HostDosTest, WriteStoppedByAFullFileSizeLimitIsAShortCount) {
  // The file-size limit makes the host refuse bytes past it, as a full disk does.
  struct sigaction ignore = {}, previous;
  // A write past the limit raises SIGXFSZ, which by default ends the process. With the signal
  // ignored the write fails with an error instead, and that is what the DOS has to turn into a
  // count.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &previous);
  rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  Handle handle;
  ASSERT_EQ(dos_->Create("FULL.DAT", handle), kOk);
  rlimit limited = saved;
  // Only the soft limit goes down; the hard one stays, so the process may raise the soft limit
  // again without privileges.
  limited.rlim_cur = 10;
  setrlimit(RLIMIT_FSIZE, &limited);
  uint32_t written = 99;
  // The file may hold 10 bytes, so of these 16 the first 10 fit and the call reports success with
  // a count of 10. The next write starts at offset 10, where nothing fits, and has to report
  // success with 0.
  const ErrorCode first = dos_->Write(handle, "0123456789abcdef", 16, written);
  // Kept apart because the second write overwrites the count.
  const uint32_t firstWritten = written;
  const ErrorCode second = dos_->Write(handle, "more", 4, written);
  // The limit goes back before the first check: it holds for every file the process writes, so a
  // failure message sent to a log file could be cut off by it too.
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &previous, nullptr);

  EXPECT_EQ(first, kOk);
  EXPECT_EQ(firstWritten, 10u);
  EXPECT_EQ(second, kOk);
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(dos_->Close(handle), kOk);
  EXPECT_EQ(ReadFile(C() / "FULL.DAT").size(), 10u);
}

TEST_F(HostDosTest, DestructionClosesWhatIsStillOpen) {
  WriteFile(C() / "o.dat", "o");
  // Taken before the DOS is made, so the later "before + 2" also says that the DOS holds no
  // descriptor beyond the one for each open file.
  const int before = OpenDescriptors();
  {
    auto dos = drives_.MakeDos();
    Handle handle;
    ASSERT_EQ(dos->Open("O.DAT", Access::ReadOnly, handle), kOk);
    // Overwrites the first handle without closing it; both files are left for the destructor on
    // purpose.
    ASSERT_EQ(dos->Create("P.DAT", handle), kOk);
    EXPECT_EQ(OpenDescriptors(), before + 2);
  }
  EXPECT_EQ(OpenDescriptors(), before);
}

TEST_F(HostDosTest, RunningOutOfHostDescriptorsIsTooManyOpenFiles) {
  WriteFile(C() / "m.dat", "m");
  rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  // New descriptors take the lowest free numbers: allow three above the lowest.
  const int lowestFree = dup(0);
  // dup returned the lowest free number, which is free again after the close. The limit is one
  // above the highest number allowed: with 5 as the lowest, a limit of 8 leaves 5, 6 and 7.
  ASSERT_GE(lowestFree, 0);
  close(lowestFree);
  rlimit limited = saved;
  limited.rlim_cur = static_cast<rlim_t>(lowestFree + 3);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limited), 0);
  std::vector<Handle> handles;
  ErrorCode code = kOk;
  // The bound of 64 ends the loop if the limit never bites; the code is then still kOk and the
  // check below fails.
  for (int i = 0; i < 64 && code == kOk; ++i) {
    Handle handle;
    code = dos_->Open("M.DAT", Access::ReadOnly, handle);
    if (code == kOk) handles.push_back(handle);
  }
  Handle created = -1;
  // Tried while the opened handles still occupy their descriptors, so Create meets the same
  // shortage as Open.
  const ErrorCode createCode = dos_->Create("N.DAT", created);
  setrlimit(RLIMIT_NOFILE, &saved);
  EXPECT_EQ(code, kTooManyOpenFiles);
  EXPECT_EQ(createCode, kTooManyOpenFiles);
  // Three is a ceiling, not the exact number: descriptors above the lowest free one may have been
  // taken already.
  EXPECT_LE(handles.size(), 3u);
  for (Handle handle : handles) EXPECT_EQ(dos_->Close(handle), kOk);
}

TEST_F(HostDosTest, SameFileKnowsAFileThroughAHostLink) {
  WriteFile(C() / "pbook/zov.exe", "z");
  fs::create_directories(D() / "links");
  fs::create_symlink(C() / "pbook", D() / "links/pbook");
  // The two names differ in drive and folder, so comparing them as text is not enough. The link
  // also leads out of D:, a case in which opening a file is refused with access denied, yet
  // SameFile has to see through it.
  EXPECT_TRUE(dos_->SameFile("C:\\PBOOK\\ZOV.EXE", "D:\\LINKS\\PBOOK\\ZOV.EXE"));
}

// Host links inside drive C:, over a folder that holds C: and files beside it.
// Links whose targets stay inside C: are followed; every other arrangement is
// refused with access denied and touches nothing outside, by the kernel's
// confinement and by the walk of hosts without it alike.
// A listing shows links, pipes and folders as what they are, never what a
// link leads to; RemoveDir removes neither an empty folder's link nor the
// folder it leads to, inside the drive or out of it.
TEST_F(HostDosTest, ListDirAndRemoveDirTakeLinksForThemselves) {
  fs::create_directories(C() / "PBOOK/EMPTY");
  fs::create_directories(D() / "OUTSIDE");
  fs::create_directory_symlink(C() / "PBOOK/EMPTY", C() / "PBOOK/INLINK");
  fs::create_directory_symlink(D() / "OUTSIDE", C() / "PBOOK/OUTLINK");
  ASSERT_EQ(mkfifo((C() / "PBOOK/PIPE").c_str(), 0666), 0);
  std::vector<dos::DirEntry> entries;
  ASSERT_EQ(dos_->ListDir("C:\\PBOOK", entries), kOk);
  std::map<std::string, dos::DirEntry::Kind> kinds;
  // Gathered by name, so the comparison does not depend on the order of the listing. It also fails
  // on any extra entry, such as "." or "..".
  for (const dos::DirEntry& entry : entries) kinds[entry.name] = entry.kind;
  EXPECT_EQ(kinds, (std::map<std::string, dos::DirEntry::Kind>{
                       {"EMPTY", dos::DirEntry::Kind::Folder},
                       {"INLINK", dos::DirEntry::Kind::Link},
                       {"OUTLINK", dos::DirEntry::Kind::Link},
                       {"PIPE", dos::DirEntry::Kind::Other},
                   }));
  // The folder behind INLINK is empty and inside the drive, so nothing but the link itself stands
  // in the way of its removal.
  EXPECT_EQ(dos_->RemoveDir("C:\\PBOOK\\INLINK"), kAccessDenied);
  EXPECT_EQ(dos_->RemoveDir("C:\\PBOOK\\OUTLINK"), kAccessDenied);
  EXPECT_EQ(dos_->RemoveDir("C:\\PBOOK\\PIPE"), kAccessDenied);
  EXPECT_TRUE(fs::is_symlink(C() / "PBOOK/INLINK"));
  EXPECT_TRUE(fs::is_symlink(C() / "PBOOK/OUTLINK"));
  EXPECT_TRUE(fs::is_directory(C() / "PBOOK/EMPTY"));
  EXPECT_TRUE(fs::is_directory(D() / "OUTSIDE"));
  // OUTLINK is shown in its parent's listing, but listing through it would leave the drive and is
  // refused.
  EXPECT_EQ(dos_->ListDir("C:\\PBOOK\\OUTLINK", entries), kAccessDenied);
}

// Each row of the table is one call on a freshly built tree, made once under each kind of
// confinement; both have to give the same code. A null "changed" means that the row expects no
// file to hold new text.
TEST(HostDosLinkTest, LinksAreFollowedOnlyWhileTheyStayInsideTheDrive) {
  const struct {
    const char* path;
    PathCall call;
    ErrorCode code;
    const char* changed;  // the host file under the top folder that now holds "new"
  } cases[] = {
      // Followed: relative, absolute, chained, a folder link, ".." staying inside.
      {"C:\\REL_IN", PathCall::OpenRead, kOk, nullptr},
      {"C:\\REL_IN", PathCall::OpenBoth, kOk, "c/real/file.txt"},
      {"C:\\ABS_IN", PathCall::Create, kOk, "c/real/file.txt"},
      {"C:\\CHAIN_IN", PathCall::OpenBoth, kOk, "c/real/file.txt"},
      {"C:\\DIR_IN\\FILE.TXT", PathCall::Create, kOk, "c/real/file.txt"},
      {"C:\\REAL\\UP_IN", PathCall::OpenBoth, kOk, "c/real/file.txt"},
      {"C:\\DANGLING_IN", PathCall::Create, kOk, "c/real/new.txt"},
      {"C:\\DANGLING_IN", PathCall::OpenRead, kFileNotFound, nullptr},
      {"C:\\DIR_IN\\NEW", PathCall::MakeDir, kOk, nullptr},
      {"C:\\DIR_IN", PathCall::ChangeDir, kOk, nullptr},
      {"C:\\ABS_OUT", PathCall::Delete, kOk, nullptr},  // the link itself goes
      // An absolute target elsewhere in the drive, from a link in a folder.
      {"C:\\SUB\\ABS_IN", PathCall::OpenRead, kOk, nullptr},
      {"C:\\SUB\\ABS_IN", PathCall::OpenBoth, kOk, "c/real/file.txt"},
      // A link to a name in a folder that is not there makes no folder.
      {"C:\\NO_FOLDER", PathCall::Create, kPathNotFound, nullptr},
      // Refused: out by absolute and relative targets, chains, folder links, "..".
      {"C:\\ABS_OUT", PathCall::OpenRead, kAccessDenied, nullptr},
      {"C:\\ABS_OUT", PathCall::OpenBoth, kAccessDenied, nullptr},
      {"C:\\REL_OUT", PathCall::Create, kAccessDenied, nullptr},
      {"C:\\CHAIN_OUT", PathCall::OpenBoth, kAccessDenied, nullptr},
      {"C:\\REAL\\UP_OUT", PathCall::Create, kAccessDenied, nullptr},
      {"C:\\DANGLING_OUT", PathCall::Create, kAccessDenied, nullptr},
      {"C:\\DIR_OUT\\SECRET.TXT", PathCall::OpenRead, kAccessDenied, nullptr},
      {"C:\\DIR_OUT\\SECRET.TXT", PathCall::Create, kAccessDenied, nullptr},
      {"C:\\DIR_OUT\\SECRET.TXT", PathCall::Delete, kAccessDenied, nullptr},
      {"C:\\DIR_OUT\\NEW", PathCall::MakeDir, kAccessDenied, nullptr},
      {"C:\\DIR_OUT", PathCall::ChangeDir, kAccessDenied, nullptr},
      {"C:\\ETC\\PASSWD", PathCall::OpenRead, kAccessDenied, nullptr},
      {"C:\\LOOP", PathCall::OpenRead, kAccessDenied, nullptr},
      {"C:\\LOOP", PathCall::Create, kAccessDenied, nullptr},
  };
  for (const LinkConfinement how : {LinkConfinement::Kernel, LinkConfinement::Walk}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << (how == LinkConfinement::Kernel ? "kernel: " : "walk: ")
                                      << c.path << ": " << c.call);
      // A new tree for each row, because rows overwrite files, delete a link and make folders that
      // would change the outcome of later ones.
      TempDir top;
      // Made canonical so that the absolute targets below hold no link from the path to the
      // temporary folder. A drive mounted under a second name has its own test below.
      const fs::path drive = fs::canonical(top.path()) / "c";
      WriteFile(top / "victim.txt", "victim");
      WriteFile(top / "outdir/secret.txt", "secret");
      WriteFile(drive / "real/file.txt", "inside");
      fs::create_symlink("real/file.txt", drive / "rel_in");
      fs::create_symlink(drive / "real/file.txt", drive / "abs_in");
      // chain_in passes through chain_in2 and rel_in before it reaches the file. chain_out below
      // is built alike, and only its last link leaves the drive, so checking the first target
      // alone would let it through.
      fs::create_symlink("chain_in2", drive / "chain_in");
      fs::create_symlink("rel_in", drive / "chain_in2");
      fs::create_directory_symlink("real", drive / "dir_in");
      // A relative target counts from the link's own folder. From c/real, "../real/file.txt"
      // climbs to c and comes down again, while up_out's "../../victim.txt" climbs one step more
      // and lands beside the drive.
      fs::create_symlink("../real/file.txt", drive / "real/up_in");
      // The folder is there but the file is not: Create makes real/new.txt through the link, and a
      // read finds no file. With no_folder even the folder is absent, which gives path not found.
      fs::create_symlink("real/new.txt", drive / "dangling_in");
      fs::create_directory(drive / "sub");
      fs::create_symlink(drive / "real/file.txt", drive / "sub/abs_in");
      fs::create_symlink("missing/new.txt", drive / "no_folder");
      fs::create_symlink(top / "victim.txt", drive / "abs_out");
      fs::create_symlink("../victim.txt", drive / "rel_out");
      fs::create_symlink("chain_out2", drive / "chain_out");
      fs::create_symlink("rel_out", drive / "chain_out2");
      fs::create_symlink("../../victim.txt", drive / "real/up_out");
      // Nothing exists at the target, so a create that followed the link would leave a new file
      // outside the drive; newvictim.txt is looked for below.
      fs::create_symlink("../newvictim.txt", drive / "dangling_out");
      fs::create_directory_symlink(top / "outdir", drive / "dir_out");
      fs::create_directory_symlink("/etc", drive / "etc");
      // The two links point at each other and never reach a file, so following them has to end in
      // a refusal, not in an endless walk.
      fs::create_symlink("loop2", drive / "loop");
      fs::create_symlink("loop", drive / "loop2");

      DriveMap map;
      map.Mount('C', drive.string());
      HostDos dos(map, drive.string());
      // Has to come before the call, which is the one that follows the links.
      dos.SetLinkConfinement(how);
      Handle handle = -1;
      const ErrorCode code = contract::Call(dos, c.call, c.path, handle);
      EXPECT_EQ(code, c.code);
      // The handle starts at -1, so this block runs only when the call succeeded and handed out an
      // open file.
      if (code == kOk && handle >= 0) {
        uint32_t count = 0;
        char text[8] = {};
        if (c.call == PathCall::OpenRead) {
          EXPECT_EQ(dos.Read(handle, text, 6, count), kOk);
          // Both rows that succeed in reading lead to real/file.txt, whose whole text is these six
          // bytes.
          EXPECT_EQ(std::string(text, count), "inside");
        } else {
          EXPECT_EQ(dos.Write(handle, "new", 3, count), kOk);
        }
        EXPECT_EQ(dos.Close(handle), kOk);
      }
      if (c.changed) {
        // Only the first three bytes are compared, because OpenBoth keeps the rest of the old
        // text: "inside" turns into "newide", while a created file holds just "new".
        EXPECT_EQ(ReadText(top / c.changed).substr(0, 3), "new");
      }
      EXPECT_EQ(ReadText(top / "victim.txt"), "victim");
      EXPECT_EQ(ReadText(top / "outdir/secret.txt"), "secret");
      EXPECT_FALSE(fs::exists(top / "newvictim.txt"));
      EXPECT_FALSE(fs::exists(top / "outdir/new"));
      // Deleting ABS_OUT removes the link and leaves victim.txt alone, so rows with Delete are
      // exempt; after any other call the link has to be there still.
      EXPECT_TRUE(fs::is_symlink(drive / "abs_out") || c.call == PathCall::Delete);
      EXPECT_FALSE(fs::exists(drive / "missing"));
    }
  }
}

// A drive given by a path through a host link: absolute link targets inside it
// count whichever of its two names they use.
TEST(HostDosLinkTest, AbsoluteTargetsMayNameTheDriveAsItWasGiven) {
  for (const LinkConfinement how : {LinkConfinement::Kernel, LinkConfinement::Walk}) {
    TempDir top;
    // One folder with two names, top/c and top/alias, mounted under the second. by_given's target
    // starts with the alias and by_real's with the real path, so comparing targets with just one
    // of them would refuse the other.
    const fs::path real = fs::canonical(top.path()) / "c", given = top / "alias";
    WriteFile(real / "file.txt", "inside");
    fs::create_directory_symlink(real, given);
    fs::create_symlink(given / "file.txt", real / "by_given");
    fs::create_symlink(real / "file.txt", real / "by_real");
    DriveMap map;
    map.Mount('C', given.string());
    HostDos dos(map, given.string());
    dos.SetLinkConfinement(how);
    for (const char* path : {"C:\\BY_GIVEN", "C:\\BY_REAL"}) {
      Handle handle = -1;
      EXPECT_EQ(dos.Open(path, Access::ReadOnly, handle), kOk) << path;
      if (handle >= 0) dos.Close(handle);
    }
  }
}

// Replace over a host link: what it leads to is replaced while that stays
// inside the drive.
TEST(HostDosLinkTest, ReplaceRenamesOverALinkOnlyWhileItStaysInsideTheDrive) {
  const struct {
    const char* name;
    const char* to;
    ErrorCode code;
    const char* replaced;  // the host file under the drive that now holds "new", if any
  } cases[] = {
      {"a link that stays inside", "C:\\LINK_IN", kOk, "real/file.txt"},
      {"a link out of the drive", "C:\\LINK_OUT", kAccessDenied, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir top;
    const fs::path drive = top / "c";
    WriteFile(drive / "TEMP.TMP", "new");
    WriteFile(drive / "real/file.txt", "inside");
    WriteFile(top / "victim.txt", "victim");
    fs::create_symlink("real/file.txt", drive / "LINK_IN");
    fs::create_symlink(top / "victim.txt", drive / "LINK_OUT");
    DriveMap map;
    map.Mount('C', drive.string());
    HostDos dos(map, drive.string());

    EXPECT_EQ(dos.Replace("C:\\TEMP.TMP", c.to), c.code);
    // A successful rename takes the name TEMP.TMP away; a refused one has to leave the new file
    // where it was, so the caller loses nothing.
    EXPECT_EQ(fs::exists(drive / "TEMP.TMP"), c.code != kOk) << "the new file stays until renamed";
    if (c.replaced) {
      EXPECT_EQ(ReadText(drive / c.replaced), "new");
    }
    EXPECT_EQ(ReadText(top / "victim.txt"), "victim");
    // The rename has to land on the file behind the link. The host's rename on the link's own name
    // would have put a plain file in the link's place.
    EXPECT_TRUE(fs::is_symlink(drive / "LINK_IN"));
  }
}

TEST(HostDosReplaceTest, TheFileMarkedForASignalIsWhatTheHandlerRemoves) {
  TempDrives drives;
  WriteFile(drives.Root() / "COPY.TMP", "partial");
  WriteFile(drives.Root() / "KEEP.TXT", "keep");
  auto dos = drives.MakeDos();
  ASSERT_EQ(dos->DeleteOnInterrupt("C:\\KEEP.TXT"), kOk);
  ASSERT_EQ(dos->DeleteOnInterrupt("COPY.TMP"), kOk) << "a new mark replaces the last";
  // Called directly, since raising a real fatal signal would end the test process. It takes no
  // argument: the mark is kept outside the DOS object.
  RemoveMarkedFile();  // what the fatal-signal handler calls
  EXPECT_FALSE(fs::exists(drives.Root() / "COPY.TMP"));
  EXPECT_TRUE(fs::exists(drives.Root() / "KEEP.TXT"));
  ASSERT_EQ(dos->DeleteOnInterrupt("C:\\KEEP.TXT"), kOk);
  ASSERT_EQ(dos->DeleteOnInterrupt(""), kOk);
  RemoveMarkedFile();
  EXPECT_TRUE(fs::exists(drives.Root() / "KEEP.TXT")) << "a cleared mark removes nothing";
}

TEST_F(HostDosTest, ExecutableBitFollowsTheReadBits) {
  WriteFile(C() / "run.exe", "r");
  fs::permissions(C() / "run.exe",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  Handle handle;
  ASSERT_EQ(dos_->Open("RUN.EXE", Access::ReadWrite, handle), kOk);
  // Starts as true, so the false checked below has to come from the call.
  bool executable = true;
  ASSERT_EQ(dos_->GetExecutable(handle, executable), kOk);
  EXPECT_FALSE(executable);
  ASSERT_EQ(dos_->SetExecutable(handle, true), kOk);
  ASSERT_EQ(dos_->GetExecutable(handle, executable), kOk);
  EXPECT_TRUE(executable);
  // From 0640 to 0750: execute is added for owner and group, who may read, and not for others, who
  // may not. Taking it away again gives back 0640.
  EXPECT_EQ(fs::status(C() / "run.exe").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::owner_exec |
                fs::perms::group_read | fs::perms::group_exec);
  ASSERT_EQ(dos_->SetExecutable(handle, false), kOk);
  EXPECT_EQ(fs::status(C() / "run.exe").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  dos_->Close(handle);
}

// Drives and directories ---------------------------------------------------------

TEST(HostDosStartTest, StartsWhereTheHostWorkingDirectoryIs) {
  TempDir outer;
  fs::create_directories(outer / "c/pbook/sub");
  fs::create_directories(outer / "c/inner/deep");
  // The two bytes are the UTF-8 form of a small e with an acute accent. The DOS path shows the
  // capital letter as the single byte 0x90, as code pages 437 and 850 have it.
  fs::create_directories(outer / "c/caf\xC3\xA9");
  fs::create_directories(outer / "elsewhere");
  fs::create_directories(outer / "cee");
  DriveMap map;
  map.Mount('C', (outer / "c").string());
  // E: lies within C: and both lie within Z:, so a folder under c/inner belongs to all three
  // drives and the deepest root has to be picked, whatever the order of mounting.
  map.Mount('E', (outer / "c/inner").string());
  map.Mount('Z', "/");
  const struct {
    fs::path hostCwd;
    std::string expected;
  } cases[] = {
      {outer / "c", "C:\\"},
      {outer / "c/", "C:\\"},
      {outer / "c/pbook/sub", "C:\\PBOOK\\SUB"},
      {outer / "c/pbook/../pbook", "C:\\PBOOK"},
      {outer / "c/caf\xC3\xA9", "C:\\CAF\x90"},
      {outer / "c/inner/deep", "E:\\DEEP"},  // the closest root wins
      {"/", "Z:\\"},
  };
  for (const auto& c : cases) {
    HostDos dos(map, c.hostCwd.string());
    std::string path;
    // Drive 0 stands for the current drive here, unlike in CurrentDrive and SelectDrive, where 0
    // would be A:.
    ASSERT_EQ(dos.CurrentDir(0, path), kOk) << c.hostCwd;
    EXPECT_EQ(path, c.expected) << c.hostCwd;
  }
  // A folder whose name only begins like C:'s root lies outside it.
  HostDos beside(map, (outer / "cee").string());
  // Counted from A: as 0, so 25 is Z: and the 2 below is C:. Comparing bare text would take "cee"
  // for a folder in "c"; a root has to end at a path separator.
  EXPECT_EQ(beside.CurrentDrive(), 25);

  // Z: is mounted on the host's root and so holds every folder; only without it can a working
  // directory lie outside all drives.
  map.Unmount('Z');
  HostDos outside(map, (outer / "elsewhere").string());
  EXPECT_EQ(outside.CurrentDrive(), 2) << "the first mounted drive when Z: is not there";
  std::string path;
  EXPECT_EQ(outside.CurrentDir(0, path), kOk);
  EXPECT_EQ(path, "C:\\");
}

TEST(HostDosStartTest, AWorkingDirectoryDosCannotNameRefusesRelativePaths) {
  TempDir c;
  WriteFile(c / "c++/zov.exe", "z");
  // A file of the same name in the root: if a relative path fell back to the root, the first open
  // below would succeed and be noticed.
  WriteFile(c / "zov.exe", "root");
  DriveMap map;
  map.Mount('C', c.path().string());
  HostDos dos(map, (c / "c++").string());
  std::string path;
  ASSERT_EQ(dos.CurrentDir(0, path), kOk);
  EXPECT_EQ(path, "C:\\C++");
  Handle handle = -1;
  // DOS names do not allow "+", so the folder can be reported but not used in a path, neither as
  // the current one nor written out in full. A path from the root still works.
  EXPECT_EQ(dos.Open("ZOV.EXE", Access::ReadWrite, handle), kPathNotFound);
  EXPECT_EQ(dos.Open(path + "\\ZOV.EXE", Access::ReadWrite, handle), kPathNotFound);
  EXPECT_EQ(handle, -1);
  EXPECT_EQ(dos.Open("\\ZOV.EXE", Access::ReadOnly, handle), kOk);
  dos.Close(handle);
}

TEST(HostDosStartTest, TheDefaultDriveCIsMadeOnlyWhenUsed) {
  TempDir data, elsewhere;
  const std::string dataHome = data.path().string();
  // The lambda stands in for the environment and knows one variable. It returns a pointer into
  // dataHome, which therefore has to be a named string that outlives the call.
  DriveMap map = PosixDriveMap([&](const char* name) -> const char* {
    return std::string_view(name) == "XDG_DATA_HOME" ? dataHome.c_str() : nullptr;
  });
  HostDos dos(map, elsewhere.path().string());
  EXPECT_EQ(dos.CurrentDrive(), 25);
  // Building the map, starting the DOS and asking for its drive leave the host untouched; the
  // folder appears with the selection of C:.
  EXPECT_FALSE(fs::exists(data / "dovrin-phone"));
  EXPECT_EQ(dos.SelectDrive(2), kOk);
  EXPECT_TRUE(fs::is_directory(data / "dovrin-phone/drive_c"));
  EXPECT_EQ(dos.MakeDir("PBOOK"), kOk);
  EXPECT_TRUE(fs::is_directory(data / "dovrin-phone/drive_c/PBOOK"));
}

// Create checks what it opened, not only what the name held a moment before:
// whatever takes the name between the look and the open (a pipe, a read-only
// file linked there, a link, a new file where the name was free) is refused,
// never cut or written as the file created.
TEST(HostDosCreate, TakesOnlyARegularFileItMayWriteWhateverIsSwappedIn) {
  struct Case {
    const char* name;
    bool existed;  // a file holds the name when Create looks
    // Run by the DOS between its look at the name and its open, to put something else there. An
    // empty function leaves the name alone.
    std::function<void(const fs::path& name, const fs::path& dir)> swap;
    ErrorCode code;
  };
  const Case cases[] = {
      {"a pipe", true,
       [](const fs::path& name, const fs::path&) {
         fs::remove(name);
         mkfifo(name.c_str(), 0600);
       },
       kAccessDenied},
      {"a read-only file linked there", true,
       [](const fs::path& name, const fs::path& dir) {
         fs::remove(name);
         // The name now leads to a file with mode 0444. A superuser could open it for writing all
         // the same, so the refusal cannot be left to the host's open alone.
         fs::create_hard_link(dir / "other", name);
       },
       kAccessDenied},
      {"a link", true,
       [](const fs::path& name, const fs::path& dir) {
         fs::remove(name);
         // The target is writable and inside the drive, where Create follows a link that was there
         // from the start. This one appeared after the look, and that is why it is refused.
         fs::create_symlink(dir / "writable", name);
       },
       kAccessDenied},
      {"a file where the name was free", false,
       [](const fs::path& name, const fs::path&) { WriteFile(name, "planted"); }, kAccessDenied},
      {"nothing swapped", true, nullptr, kOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDrives drives;
    const fs::path dir = drives.Root(), name = dir / "ZOV.EXE";
    WriteFile(dir / "other", "someone else's");
    fs::permissions(dir / "other", fs::perms(0444));
    WriteFile(dir / "writable", "someone else's");
    if (c.existed) WriteFile(name, "x");
    auto dos = drives.MakeDos();
    // The lambda holds references to this round's case and paths, which stay alive until after
    // Create has run it.
    if (c.swap) dos->SetBeforeCreate([&] { c.swap(name, dir); });
    Handle handle = -1;
    EXPECT_EQ(dos->Create("C:\\ZOV.EXE", handle), c.code);
    if (handle != -1) {
      uint32_t written = 0;
      int64_t size = -1;
      EXPECT_EQ(dos->Write(handle, "new", 3, written), kOk);
      // An offset of 0 from the end gives the file's size: the three bytes written from its start.
      EXPECT_EQ(dos->Seek(handle, 0, SeekFrom::End, size), kOk);
      EXPECT_EQ(size, 3);
      EXPECT_EQ(dos->Close(handle), kOk);
    }
    // Checked in every case, since a file could have been emptied by the open even though the call
    // then reported a refusal.
    EXPECT_EQ(ReadText(dir / "other"), "someone else's");
    EXPECT_EQ(ReadText(dir / "writable"), "someone else's");
  }
}

}  // namespace
}  // namespace dos
