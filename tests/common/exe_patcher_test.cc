#include "common/exe_patcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/settings_block.h"
#include "faulty_dos.h"
#include "test_helpers.h"

namespace common {
namespace {

using testing_support::Bytes;
using testing_support::FaultyDos;
using testing_support::MakeExeBytes;
using testing_support::ReadFile;
using testing_support::TempDrives;
using testing_support::WriteFile;
namespace fs = std::filesystem;

constexpr uint16_t kBlock = SettingsBlockSize;
// Far enough in the past that a file touched by a test cannot carry it by chance. The seconds are
// even because a DOS stamp counts them in steps of two.
constexpr uint32_t kOldStamp = dos::PackStamp({2001, 2, 3, 4, 5, 6});

// A block as a ZOV.EXE carries it: every byte differs from the built-in copy
// except the identifier, so a load shows in every region.
SettingsBlock FileBlock() {
  SettingsBlock block;
  // The remainder is taken before the addition, so the filler stays within 0x80..0xEF: i = 20
  // gives 140 % 112 = 28, hence 0x9C. The loop starts at IdSize to leave the identifier intact for
  // the search.
  for (size_t i = IdSize; i < SettingsBlockSize; ++i)
    block.data()[i] = static_cast<uint8_t>(0x80 + i * 7 % 0x70);
  // Known values for the two fields that StoreRewritesExactlyTheChangedBytes edits later; its new
  // values differ from these in one byte each.
  block.SetPopupHotKey(0x0A19);
  block.SetDialPrefix("ATDT");
  return block;
}

// Looks only at the length both have in common, so a caller must compare the sizes separately.
std::vector<size_t> ChangedOffsets(const Bytes& before, const Bytes& after) {
  std::vector<size_t> changed;
  for (size_t i = 0; i < std::min(before.size(), after.size()); ++i)
    if (before[i] != after[i]) changed.push_back(i);
  return changed;
}

class ExePatcherTest : public ::testing::Test {
 protected:
  fs::path HostExe() const { return drives_.Root() / "ZOV.EXE"; }

  // Writes C:\ZOV.EXE with the block at offset and returns its bytes.
  Bytes MakeExe(size_t size, size_t offset, uint32_t seed = 1) {
    const SettingsBlock block = FileBlock();
    Bytes bytes = MakeExeBytes(size, offset, block, seed);
    WriteFile(HostExe(), bytes);
    return bytes;
  }

  // The file's packed stamp as the DOS layer reports it.
  uint32_t StampOf(const char* name = "C:\\ZOV.EXE") {
    dos::Handle handle = -1;
    uint32_t stamp = 0;
    EXPECT_EQ(dos_->Open(name, dos::Access::ReadOnly, handle), dos::kOk);
    EXPECT_EQ(dos_->GetStamp(handle, stamp), dos::kOk);
    dos_->Close(handle);
    return stamp;
  }
  // A failed ASSERT leaves only this helper; the calling test goes on.
  void SetStampOf(uint32_t stamp, const char* name = "C:\\ZOV.EXE") {
    dos::Handle handle = -1;
    ASSERT_EQ(dos_->Open(name, dos::Access::ReadWrite, handle), dos::kOk);
    ASSERT_EQ(dos_->SetStamp(handle, stamp), dos::kOk);
    ASSERT_EQ(dos_->Close(handle), dos::kOk);
  }

  // The order of these members matters: dos_ is made from drives_, so drives_ must be built before
  // it and destroyed after it.
  TempDrives drives_;
  std::unique_ptr<platform::posix::HostDos> dos_ = drives_.MakeDos();
  SettingsBlock block_;  // the program's working copy, built-in defaults
};

// The cases put the identifier on either side of, and across, a border 4096 bytes before the end.
// In a file of 20000 bytes that border is at 15904, so an identifier at 15901 has three bytes
// before it and the rest behind it. A search that did not overlap its windows would miss that one.
TEST_F(ExePatcherTest, FindsAndLoadsTheBlockWhereverItLies) {
  struct Case {
    const char* name;
    size_t size, offset;
  };
  const std::vector<Case> cases = {
      {"file of one block", kBlock, 0},
      {"short file, block at 0", 3000, 0},
      {"short file, block inside", 3000, 1234},
      {"exactly one window", 4096, 4096 - kBlock},
      {"identifier across the border of the last two windows", 20000, 20000 - 4096 - 3},
      {"identifier just before the last window", 20000, 20000 - 4096 - IdSize},
      {"identifier starting the last window", 20000, 20000 - 4096},
      {"far from the end", 100000, 17},
      {"at offset 0 of a long file", 100000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes original = MakeExe(c.size, c.offset);
    ExePatcher patcher(*dos_);
    ASSERT_TRUE(patcher.OpenAndFind("C:\\ZOV.EXE", StampMode::LeaveToSystem, block_.Id(), IdSize));
    EXPECT_EQ(patcher.FoundOffset(), static_cast<int32_t>(c.offset));
    EXPECT_EQ(patcher.Status(), 0);

    patcher.Load(patcher.FoundOffset(), block_.data(), kBlock);
    EXPECT_EQ(patcher.TakeStatus(), 0);
    EXPECT_EQ(0, std::memcmp(block_.data(), original.data() + c.offset, kBlock));
    patcher.Close();
    EXPECT_EQ(patcher.Status(), 0);
    EXPECT_FALSE(patcher.IsOpen());
    // The file was opened for writing, yet finding and loading must not alter it.
    EXPECT_EQ(ReadFile(HostExe()), original);
    // Back to the built-in values, or the next case could pass its comparison on bytes left from
    // this one.
    block_ = SettingsBlock();
  }
}

// Offsets are signed 32-bit: in a file larger than 2 GiB the search starts
// below 2 GiB, and a block beyond is not seen. The file is sparse, so it
// takes no room on the disk.
TEST_F(ExePatcherTest, TheSearchStartsBelowTwoGiB) {
  constexpr int64_t kLimit = int64_t{1} << 31;
  // 2147483648 - 12288 = 2147471360, which still fits a signed 32-bit offset. The second block, at
  // the limit + 10, does not, although it is nearer the end of the file and would otherwise be the
  // one found.
  const int64_t below = kLimit - 3 * 4096;
  {
    // The inner scope closes the stream, so that both blocks are in the file before its size is
    // read and the patcher opens it.
    std::ofstream out(HostExe(), std::ios::binary);
    for (const int64_t at : {below, kLimit + 10}) {
      out.seekp(at);
      out.write(reinterpret_cast<const char*>(block_.data()), kBlock);
    }
  }
  ASSERT_GT(static_cast<int64_t>(fs::file_size(HostExe())), kLimit + 10);
  ExePatcher patcher(*dos_);
  ASSERT_TRUE(patcher.OpenAndFind("C:\\ZOV.EXE", StampMode::LeaveToSystem, block_.Id(), IdSize));
  EXPECT_EQ(patcher.FoundOffset(), below);
}

TEST_F(ExePatcherTest, StoreRewritesExactlyTheChangedBytes) {
  const size_t offset = 30000;
  const Bytes original = MakeExe(50000, offset);
  ExePatcher patcher(*dos_);
  ASSERT_TRUE(patcher.OpenAndFind("C:\\ZOV.EXE", StampMode::LeaveToSystem, block_.Id(), IdSize));
  patcher.Load(patcher.FoundOffset(), block_.data(), kBlock);
  ASSERT_EQ(patcher.TakeStatus(), 0);

  // Stores what was just loaded, which must leave the file as it was. This also shows that the
  // load brought back every byte unaltered.
  patcher.Store(patcher.FoundOffset(), block_.data(), kBlock);
  EXPECT_EQ(patcher.TakeStatus(), 0);
  EXPECT_EQ(ReadFile(HostExe()), original) << "a store without changes altered the file";

  block_.SetPopupHotKey(0x0C19);
  block_.SetDialPrefix("ATDP");
  patcher.Store(patcher.FoundOffset(), block_.data(), kBlock);
  EXPECT_EQ(patcher.TakeStatus(), 0);
  patcher.Close();
  EXPECT_EQ(patcher.TakeStatus(), 0);

  const Bytes stored = ReadFile(HostExe());
  ASSERT_EQ(stored.size(), original.size());
  // The hot key is stored low byte first, so going from 0x0A19 to 0x0C19 changes only its second
  // byte. The prefix has one byte ahead of its text, which puts the fourth character, changed from
  // T to P, at offset + 4.
  const size_t popup = offset + SettingsBlock::kPopupHotKeyOffset;
  const size_t pulse = offset + SettingsBlock::kDialPrefixOffset + 4;
  EXPECT_EQ(ChangedOffsets(original, stored), (std::vector<size_t>{popup + 1, pulse}));
  EXPECT_EQ(stored[popup + 1], 0x0C);
  EXPECT_EQ(stored[pulse], 'P');
}

// Each store becomes what the next one checks the file against: a second
// block stored after the first is no change made by another program.
TEST_F(ExePatcherTest, TwoStoresOfDifferentBlocksBothSucceed) {
  // The same block lies at two places. The search starts from the end and finds the one at 30000;
  // the one at 1000 is then written without having been loaded. The two stores carry different
  // edits, so the final comparison would show a block written to the wrong place.
  const size_t size = 40000, earlier = 1000, later = 30000;
  const SettingsBlock file = FileBlock();
  Bytes original = MakeExeBytes(size, earlier, file);
  std::memcpy(original.data() + later, file.data(), kBlock);
  WriteFile(HostExe(), original);
  ExePatcher patcher(*dos_);
  ASSERT_TRUE(patcher.OpenAndFind("C:\\ZOV.EXE", StampMode::LeaveToSystem, block_.Id(), IdSize));
  ASSERT_EQ(patcher.FoundOffset(), static_cast<int32_t>(later));
  patcher.Load(patcher.FoundOffset(), block_.data(), kBlock);
  ASSERT_EQ(patcher.TakeStatus(), 0);

  SettingsBlock first = block_, second = block_;
  first.SetPopupHotKey(0x0C19);
  second.SetDialPrefix("ATDP");
  patcher.Store(static_cast<int32_t>(later), first.data(), kBlock);
  EXPECT_EQ(patcher.TakeStatus(), 0);
  patcher.Store(static_cast<int32_t>(earlier), second.data(), kBlock);
  EXPECT_EQ(patcher.TakeStatus(), 0);
  patcher.Close();

  Bytes expected = original;
  std::memcpy(expected.data() + later, first.data(), kBlock);
  std::memcpy(expected.data() + earlier, second.data(), kBlock);
  EXPECT_EQ(ReadFile(HostExe()), expected);
}

// Another program that changes the file in place between the load and the
// store, anywhere: the store writes nothing and says so.
TEST_F(ExePatcherTest, AFileChangedInPlaceAfterTheLoadIsRefused) {
  const size_t size = 20000, offset = 12000;
  const Bytes original = MakeExeBytes(size, offset, FileBlock());
  // One case changes only the length at each end of the range, longer or shorter, and one keeps
  // the length but alters the block. XOR with 0xFF makes sure that the byte really differs.
  Bytes grown = original, cut = original, rewritten = original;
  grown.insert(grown.end(), 100, 0x55);
  cut.resize(size - 10);
  rewritten[offset + SettingsBlock::kPopupHotKeyOffset] ^= 0xFF;
  const struct {
    const char* name;
    Bytes now;
  } cases[] = {
      {"grown at the end", grown}, {"cut at the end", cut}, {"block rewritten", rewritten}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(HostExe(), original);
    ExePatcher patcher(*dos_);
    ASSERT_TRUE(patcher.OpenAndFind("C:\\ZOV.EXE", StampMode::LeaveToSystem, block_.Id(), IdSize));
    patcher.Load(patcher.FoundOffset(), block_.data(), kBlock);
    ASSERT_EQ(patcher.TakeStatus(), 0);
    {
      // Opening with in and out keeps the same file and its contents instead of starting an empty
      // one. The scope ends before the store, so the change has reached the file by then.
      std::ofstream inPlace(HostExe(), std::ios::binary | std::ios::in | std::ios::out);
      inPlace.write(reinterpret_cast<const char*>(c.now.data()),
                    static_cast<std::streamsize>(c.now.size()));
    }
    // Writing fewer bytes over the file leaves the old tail in place, so the shorter case has to
    // be cut separately.
    if (c.now.size() < original.size()) fs::resize_file(HostExe(), c.now.size());
    // Gives the store a real change to write, so that the refusal is not just a store with nothing
    // to do.
    block_.SetPopupHotKey(0x0C19);
    patcher.Store(patcher.FoundOffset(), block_.data(), kBlock);
    EXPECT_EQ(patcher.TakeStatus(), kFileChanged);
    patcher.Close();
    // Compared with c.now and not with original: the other program's change must survive.
    EXPECT_EQ(ReadFile(HostExe()), c.now) << "nothing written";
  }
}

// A patcher left open between its load and its store (a user at the menu)
// keeps no other program out: the other one loads, stores and is done at
// once, and the first one's store, now stale, is refused. A store leaves the
// file unlocked behind it.
TEST_F(ExePatcherTest, APatcherLocksTheFileOnlyWhileItStores) {
  const Bytes original = MakeExe(5000, 100);
  const auto otherDos = drives_.MakeDos();
  ExePatcher waiting(*dos_);
  ASSERT_TRUE(waiting.OpenAndFind("C:\\ZOV.EXE", StampMode::LeaveToSystem, block_.Id(), IdSize));
  waiting.Load(waiting.FoundOffset(), block_.data(), kBlock);
  ASSERT_EQ(waiting.TakeStatus(), 0);

  ExePatcher other(*otherDos);
  other.SetLockWait(std::chrono::milliseconds(0));
  SettingsBlock theirs;
  ASSERT_TRUE(other.OpenAndFind("C:\\ZOV.EXE", StampMode::LeaveToSystem, theirs.Id(), IdSize));
  other.Load(other.FoundOffset(), theirs.data(), kBlock);
  theirs.SetComIrq(7);
  other.Store(other.FoundOffset(), theirs.data(), kBlock);
  EXPECT_EQ(other.TakeStatus(), 0) << "no lock stood in its way";
  dos::Handle probe = -1;
  ASSERT_EQ(otherDos->Open("C:\\ZOV.EXE", dos::Access::ReadWrite, probe), dos::kOk);
  EXPECT_EQ(otherDos->Lock(probe), dos::kOk) << "the store let the lock go";
  otherDos->Close(probe);
  other.Close();

  block_.SetComIrq(3);
  waiting.Store(waiting.FoundOffset(), block_.data(), kBlock);
  EXPECT_EQ(waiting.TakeStatus(), kFileChanged);
  waiting.Close();
  Bytes expected = original;
  std::memcpy(expected.data() + 100, theirs.data(), kBlock);
  EXPECT_EQ(ReadFile(HostExe()), expected) << "the other one's change is kept";
}

// HoldLock keeps the file from before the load until Close: another
// patcher's store waits for it and gives up after its wait, writing nothing;
// released while the other waits, it goes on as soon as it can.
TEST_F(ExePatcherTest, AHeldLockMakesOtherStoresWaitTheirTurn) {
  const Bytes original = MakeExe(5000, 100);
  const auto otherDos = drives_.MakeDos();
  auto holder = std::make_unique<ExePatcher>(*dos_);
  ASSERT_TRUE(holder->OpenAndFind("C:\\ZOV.EXE", StampMode::LeaveToSystem, block_.Id(), IdSize));
  ASSERT_EQ(holder->HoldLock(), dos::kOk);
  EXPECT_EQ(holder->HoldLock(), dos::kOk) << "held already";

  ExePatcher reader(*otherDos);
  EXPECT_TRUE(reader.OpenAndFind("C:\\ZOV.EXE", StampMode::LeaveToSystem, block_.Id(), IdSize,
                                 dos::Access::ReadOnly))
      << "reading takes no lock";
  reader.Close();

  ExePatcher waiter(*otherDos);
  waiter.SetLockWait(std::chrono::milliseconds(200));
  ASSERT_TRUE(waiter.OpenAndFind("C:\\ZOV.EXE", StampMode::LeaveToSystem, block_.Id(), IdSize))
      << "opening takes no lock";
  waiter.Load(waiter.FoundOffset(), block_.data(), kBlock);
  ASSERT_EQ(waiter.TakeStatus(), 0);
  block_.SetComIrq(7);
  const auto start = std::chrono::steady_clock::now();
  waiter.Store(waiter.FoundOffset(), block_.data(), kBlock);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
  EXPECT_EQ(waiter.TakeStatus(), kIoErrorOffset + dos::kLockViolation);
  EXPECT_EQ(ReadFile(HostExe()), original);
  EXPECT_EQ(waiter.HoldLock(), dos::kLockViolation);

  waiter.SetLockWait(kDefaultLockWait);
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    holder.reset();
  });
  waiter.Store(waiter.FoundOffset(), block_.data(), kBlock);
  release.join();
  EXPECT_EQ(waiter.TakeStatus(), 0);
  waiter.Close();
  Bytes expected = original;
  std::memcpy(expected.data() + 100, block_.data(), kBlock);
  EXPECT_EQ(ReadFile(HostExe()), expected);
}

// A file system that takes no locks (NFS without its lock daemon) stores as
// before there were locks, and says so; the check of a changed file still
// refuses a stale store there.
TEST_F(ExePatcherTest, WithoutLocksTheStoreGoesOnAndTheCheckStillGuards) {
  for (const bool held : {false, true}) {
    SCOPED_TRACE(held ? "locked from the load" : "locked by the store");
    const Bytes original = MakeExe(5000, 100);
    FaultyDos faulty(*dos_);
    faulty.FailNext(FaultyDos::Op::Lock, dos::kNotSupported);
    ExePatcher patcher(faulty);
    ASSERT_TRUE(patcher.OpenAndFind("C:\\ZOV.EXE", StampMode::LeaveToSystem, block_.Id(), IdSize));
    if (held) {
      EXPECT_EQ(patcher.HoldLock(), dos::kOk);
    }
    patcher.Load(patcher.FoundOffset(), block_.data(), kBlock);
    block_.SetComIrq(7);
    patcher.Store(patcher.FoundOffset(), block_.data(), kBlock);
    EXPECT_EQ(patcher.TakeStatus(), 0);
    EXPECT_TRUE(patcher.LockUnavailable());

    Bytes changed = ReadFile(HostExe());
    changed[100 + 50] ^= 0xFF;
    WriteFile(HostExe(), changed);
    patcher.Store(patcher.FoundOffset(), block_.data(), kBlock);
    EXPECT_EQ(patcher.TakeStatus(), kFileChanged);
    patcher.Close();
    EXPECT_EQ(ReadFile(HostExe()), changed);
  }
}

// Only the identifiers are placed in the file, as nothing is loaded here. The windows are taken
// from the end backwards, but within a window the lowest match wins: 39000 is chosen over 39100 in
// the same window, and 39000 over 29000, which lies in an earlier one.
TEST_F(ExePatcherTest, ChoosesAmongSeveralCopies) {
  struct Case {
    const char* name;
    size_t earlier, later;  // offsets of two copies
    size_t expected;
  };
  const size_t size = 40000;
  const std::vector<Case> cases = {
      {"100 bytes apart in the last window: the lower one", size - 1000, size - 900, size - 1000},
      {"10000 bytes apart: the one nearer the end", size - 11000, size - 1000, size - 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes bytes = MakeExeBytes(size, c.earlier, block_.data(), IdSize);
    std::memcpy(bytes.data() + c.later, block_.data(), IdSize);
    WriteFile(HostExe(), bytes);
    ExePatcher patcher(*dos_);
    ASSERT_TRUE(patcher.OpenAndFind("C:\\ZOV.EXE", StampMode::LeaveToSystem, block_.Id(), IdSize));
    EXPECT_EQ(patcher.FoundOffset(), static_cast<int32_t>(c.expected));
    patcher.Close();
  }
}

TEST_F(ExePatcherTest, BlockCutShortByTheEndOfTheFileIsNeverWritten) {
  const size_t size = 10000;
  // Starts the block one byte too late to fit: the identifier is found, but a full load comes up
  // short.
  const Bytes original = MakeExe(size, size - (kBlock - 1));
  FaultyDos faulty(*dos_);
  ExePatcher patcher(faulty);
  ASSERT_TRUE(patcher.OpenAndFind("C:\\ZOV.EXE", StampMode::LeaveToSystem, block_.Id(), IdSize));
  EXPECT_EQ(patcher.FoundOffset(), static_cast<int32_t>(size - (kBlock - 1)));

  patcher.Load(patcher.FoundOffset(), block_.data(), kBlock);
  EXPECT_EQ(patcher.Status(), 10100);
  // With an error pending the offset reads as 0, so the store below is aimed at the very start of
  // the program file. The pending status is what stops it, and the count of write calls shows that
  // nothing was even tried.
  EXPECT_EQ(patcher.FoundOffset(), 0);
  // The bytes that arrived stay in the destination.
  EXPECT_EQ(0, std::memcmp(block_.data(), original.data() + size - (kBlock - 1), kBlock - 1));

  patcher.Store(patcher.FoundOffset(), block_.data(), kBlock);
  EXPECT_EQ(patcher.TakeStatus(), 10100);
  EXPECT_EQ(faulty.Calls(FaultyDos::Op::Write), 0);
  patcher.Close();
  EXPECT_EQ(ReadFile(HostExe()), original);
}

TEST_F(ExePatcherTest, FileWithoutTheIdentifierIsNeverWritten) {
  const SettingsBlock file = FileBlock();
  Bytes wrongLengthByte = MakeExeBytes(8000, 2000, file);
  wrongLengthByte[2000] = 0x04;  // "PHONE" behind another byte
  // Only five bytes fit before the end of the file, fewer than the identifier has.
  Bytes cutIdentifier = MakeExeBytes(8000, 8000 - 5, file);
  struct Case {
    const char* name;
    Bytes bytes;
  };
  const std::vector<Case> cases = {
      {"no identifier", MakeExeBytes(20000, 0, nullptr, 0)},
      {"PHONE behind another byte", wrongLengthByte},
      {"identifier cut by the end of the file", cutIdentifier},
      {"empty file", {}},
      {"shorter than the identifier", {0x05, 'P', 'H'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(HostExe(), c.bytes);
    // Set after the file is written, since writing gives it the current time. The old stamp at the
    // end then shows that the patcher left the file's time alone too.
    SetStampOf(kOldStamp);
    ExePatcher patcher(*dos_);
    EXPECT_FALSE(patcher.OpenAndFind("C:\\ZOV.EXE", StampMode::LeaveToSystem, block_.Id(), IdSize));
    EXPECT_EQ(patcher.OpenFailureCode(), kIdNotFound);
    // A missing identifier is a failed open, not a failed transfer, so no status is pending. The
    // store that follows has to report an error of its own.
    EXPECT_EQ(patcher.Status(), 0);
    EXPECT_FALSE(patcher.IsOpen());

    patcher.Store(patcher.FoundOffset(), block_.data(), kBlock);
    EXPECT_NE(patcher.TakeStatus(), 0);
    patcher.Close();
    EXPECT_EQ(ReadFile(HostExe()), c.bytes);
    EXPECT_EQ(StampOf(), kOldStamp);
  }
}

TEST_F(ExePatcherTest, OpenFailuresLeaveTheirCode) {
  MakeExe(5000, 100);
  fs::create_directories(drives_.Root() / "RO");
  WriteFile(drives_.Root() / "RO" / "ZOV.EXE", ReadFile(HostExe()));
  // Removes the write permission for everyone, because the patcher opens for writing unless told
  // otherwise.
  fs::permissions(drives_.Root() / "RO" / "ZOV.EXE",
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);

  // A name of 79 characters is used whole; one character more is refused, and
  // not cut to the name of the 79.
  std::string dirs = "C:\\";
  // The length adds up to the limit: 3 for the drive, 7 * 9 = 63 for the directories, 4 for the
  // last one and 9 for the file name make 79.
  for (int i = 0; i < 7; ++i) dirs += "DIRECTRY\\";
  dirs += "ABC\\";
  const std::string longest = dirs + "ZOV123.EX";
  ASSERT_EQ(longest.size(), kMaxFileNameLength);
  std::string hostDirs = dirs.substr(3);
  std::replace(hostDirs.begin(), hostDirs.end(), '\\', '/');
  // Both names exist on the disk. With 80 characters, a name cut to 79 would open the first file
  // and a name used whole would open the second, so the refusal cannot come from a file that is
  // not there.
  WriteFile(drives_.Root() / hostDirs / "ZOV123.EX", ReadFile(HostExe()));
  WriteFile(drives_.Root() / hostDirs / "ZOV123.EXE", ReadFile(HostExe()));
  {
    ExePatcher patcher(*dos_);
    EXPECT_TRUE(patcher.OpenAndFind(longest, StampMode::LeaveToSystem, block_.Id(), IdSize));
    patcher.Close();
  }

  struct Case {
    const char* name;
    std::string path;
    uint16_t window;
    uint16_t code;
  };
  const std::vector<Case> cases = {
      {"missing file", "C:\\NONE.EXE", 4096, dos::kFileNotFound},
      {"missing directory", "C:\\NODIR\\ZOV.EXE", 4096, dos::kPathNotFound},
      {"read-only file", "C:\\RO\\ZOV.EXE", 4096, dos::kAccessDenied},
      {"name over 79 characters", longest + "E", 4096, dos::kPathNotFound},
      {"window below 512 bytes", "C:\\ZOV.EXE", 511, kNoMemory},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This is the file a shortened name would hit; it is compared again after the store.
    const Bytes before = ReadFile(drives_.Root() / hostDirs / "ZOV123.EX");
    ExePatcher patcher(*dos_);
    EXPECT_FALSE(patcher.Open(c.path, StampMode::LeaveToSystem, c.window));
    EXPECT_EQ(patcher.OpenFailureCode(), c.code);
    EXPECT_FALSE(patcher.IsOpen());

    patcher.Store(patcher.FoundOffset(), block_.data(), kBlock);
    // 10103 is what a transfer without an open file leaves. The reason for the failed open stays
    // in OpenFailureCode.
    EXPECT_EQ(patcher.TakeStatus(), 10103);
    EXPECT_EQ(ReadFile(drives_.Root() / hostDirs / "ZOV123.EX"), before);
  }

  ExePatcher patcher(*dos_);
  EXPECT_FALSE(patcher.OpenAndFind("C:\\NONE.EXE", StampMode::LeaveToSystem, block_.Id(), IdSize));
  EXPECT_EQ(patcher.OpenFailureCode(), dos::kFileNotFound);
  // 512 is the smallest window accepted, one more than the case refused above.
  EXPECT_TRUE(patcher.Open("C:\\ZOV.EXE", StampMode::KeepOriginal, 512));
  EXPECT_EQ(patcher.BufferSize(), 512);
  EXPECT_EQ(patcher.Mode(), StampMode::KeepOriginal);
  patcher.Close();
}

TEST_F(ExePatcherTest, OpenFailureCodeIsWrittenOnlyOnFailure) {
  MakeExe(5000, 100);
  ExePatcher patcher(*dos_);
  ASSERT_FALSE(patcher.Open("C:\\ZOV.EXE", StampMode::LeaveToSystem, 511));
  ASSERT_EQ(patcher.OpenFailureCode(), kNoMemory);
  EXPECT_EQ(ExePatcher(*dos_).OpenFailureCode(), 0) << "each patcher keeps its own";
  ASSERT_TRUE(patcher.OpenAndFind("C:\\ZOV.EXE", StampMode::LeaveToSystem, block_.Id(), IdSize));
  patcher.Close();
  // A successful open does not reset the code. Callers must go by the result of the open and read
  // the code only when that is false.
  EXPECT_EQ(patcher.OpenFailureCode(), kNoMemory);
}

TEST_F(ExePatcherTest, StatusRules) {
  // The block is one byte short of fitting, so a load of kBlock bytes fails with 10100 while a
  // load of 10 bytes succeeds. The test switches between the two to set and clear the pending
  // error.
  const Bytes original = MakeExe(5000, 5000 - kBlock + 1);
  ExePatcher patcher(*dos_);

  patcher.Load(0, block_.data(), kBlock);
  EXPECT_EQ(patcher.Status(), 10103) << "load before open";
  patcher.Close();
  // Close replaces the pending 10103 with its own result, and its codes come without the 10000
  // that transfers add.
  EXPECT_EQ(patcher.Status(), 103) << "close before open";

  ASSERT_TRUE(patcher.OpenAndFind("C:\\ZOV.EXE", StampMode::LeaveToSystem, block_.Id(), IdSize));
  // Kept in a variable because FoundOffset() gives 0 as soon as an error is pending.
  const int32_t found = patcher.FoundOffset();
  patcher.Load(found, block_.data(), kBlock);
  EXPECT_EQ(patcher.Status(), 10100);
  EXPECT_EQ(patcher.FoundOffset(), 0) << "no offset while an error is pending";
  // Ten bytes would fit in the file, so only the pending error can keep this store from being
  // carried out.
  patcher.Store(found, block_.data(), 10);
  EXPECT_EQ(patcher.Status(), 10100) << "a store never replaces an error";

  patcher.Load(found, block_.data(), 10);
  EXPECT_EQ(patcher.Status(), 0) << "a load replaces an error";
  EXPECT_EQ(patcher.FoundOffset(), found);
  patcher.Load(found, block_.data(), kBlock);
  EXPECT_EQ(patcher.TakeStatus(), 10100);
  EXPECT_EQ(patcher.Status(), 0) << "TakeStatus clears";

  patcher.Close();
  EXPECT_EQ(patcher.Status(), 0);
  patcher.Store(found, block_.data(), 10);
  EXPECT_EQ(patcher.Status(), 10103) << "store after close";
  patcher.Load(found, block_.data(), 10);
  EXPECT_EQ(patcher.Status(), 10103) << "load after close";
  patcher.Close();
  EXPECT_EQ(patcher.Status(), 103) << "second close";
  EXPECT_EQ(ReadFile(HostExe()), original);
}

TEST_F(ExePatcherTest, StampModes) {
  const dos::DosDate today = dos_->Today();
  struct Case {
    const char* name;
    StampMode mode;
    bool store;
    bool keepsOldStamp;
  };
  const std::vector<Case> cases = {
      {"left to the system, only read", StampMode::LeaveToSystem, false, true},
      {"left to the system, written", StampMode::LeaveToSystem, true, false},
      {"original kept after a write", StampMode::KeepOriginal, true, true},
      {"today with the original time", StampMode::TodayOriginalTime, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeExe(9000, 1000);
    SetStampOf(kOldStamp);
    // Finer than the DOS stamp with its two-second steps, so it also catches a file that was
    // written and then given its old stamp back.
    const auto mtimeBefore = fs::last_write_time(HostExe());

    ExePatcher patcher(*dos_);
    ASSERT_TRUE(patcher.OpenAndFind("C:\\ZOV.EXE", c.mode, block_.Id(), IdSize));
    EXPECT_EQ(patcher.OriginalStamp(), kOldStamp);
    patcher.Load(patcher.FoundOffset(), block_.data(), kBlock);
    if (c.store) {
      block_.SetComPort(1);
      patcher.Store(patcher.FoundOffset(), block_.data(), kBlock);
      ASSERT_EQ(patcher.TakeStatus(), 0);
    }
    // The stamp is checked only after the close, when the patcher has finished with the file.
    patcher.Close();
    ASSERT_EQ(patcher.TakeStatus(), 0);

    const uint32_t stamp = StampOf();
    if (c.keepsOldStamp) {
      EXPECT_EQ(stamp, kOldStamp);
      if (!c.store) {
        EXPECT_EQ(fs::last_write_time(HostExe()), mtimeBefore);
      }
    } else if (c.mode == StampMode::TodayOriginalTime) {
      const dos::DosDateTime t = dos::UnpackStamp(stamp);
      EXPECT_EQ(t.year, today.year);
      EXPECT_EQ(t.month, today.month);
      EXPECT_EQ(t.day, today.day);
      // The low 16 bits of a stamp hold the time and the high 16 bits the date. 4:05:06 packs to 4
      // * 2048 + 5 * 32 + 6 / 2 = 8355, or 0x20A3, and must come through unchanged.
      EXPECT_EQ(stamp & 0xFFFF, kOldStamp & 0xFFFF) << "time of day";
      // In this mode the patcher takes the new stamp over as its original one.
      EXPECT_EQ(patcher.OriginalStamp(), stamp);
    } else {
      // A minute either way allows for a slow run and for coarse file times, yet is far from the
      // year 2001.
      const auto age = fs::file_time_type::clock::now() - fs::last_write_time(HostExe());
      EXPECT_LT(std::chrono::abs(age), std::chrono::minutes(1)) << "carries the time of the write";
    }
  }
}

TEST_F(ExePatcherTest, FailedSeekOrReadDuringTheSearchClosesTheFile) {
  struct Case {
    const char* name;
    FaultyDos::Op op;
    int nth;
    dos::ErrorCode code;
  };
  // nth counts the calls of one kind from the opening of the file, so this table depends on the
  // order of the patcher's seeks and reads. A change to the search that adds or saves a call needs
  // new numbers here.
  const std::vector<Case> cases = {
      {"seek to learn the size", FaultyDos::Op::Seek, 1, dos::kDriveNotReady},
      {"seek of the search", FaultyDos::Op::Seek, 2, dos::kGeneralFailure},
      {"read of the search", FaultyDos::Op::Read, 1, dos::kAccessDenied},
      {"seek to the window found", FaultyDos::Op::Seek, 3, dos::kGeneralFailure},
      {"read of the window found", FaultyDos::Op::Read, 2, dos::kDriveNotReady},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes original = MakeExe(40000, 10);
    FaultyDos faulty(*dos_);
    faulty.FailNth(c.op, c.nth, c.code);
    ExePatcher patcher(faulty);
    EXPECT_FALSE(patcher.OpenAndFind("C:\\ZOV.EXE", StampMode::LeaveToSystem, block_.Id(), IdSize));
    EXPECT_EQ(patcher.OpenFailureCode(), c.code);
    EXPECT_EQ(patcher.Status(), 10000 + c.code);
    EXPECT_FALSE(patcher.IsOpen());
    // The patcher must close the file itself when the search fails, and only once.
    EXPECT_EQ(faulty.Calls(FaultyDos::Op::Close), 1);

    patcher.Store(patcher.FoundOffset(), block_.data(), kBlock);
    // The error of the search is still pending, so the store leaves it in place and does not
    // report 10103.
    EXPECT_EQ(patcher.TakeStatus(), 10000 + c.code);
    EXPECT_EQ(faulty.Calls(FaultyDos::Op::Write), 0);
    EXPECT_EQ(ReadFile(HostExe()), original);
  }
}

// Each case breaks one call inside a load or a store. A disk that takes only part of the bytes, or
// none, gives no DOS error code; both leave 10101.
TEST_F(ExePatcherTest, FailedTransfersLeaveTheirStatus) {
  enum class Step { Load, Store };
  struct Case {
    const char* name;
    Step step;
    std::function<void(FaultyDos&)> inject;
    uint16_t status;
  };
  const std::vector<Case> cases = {
      {"seek of a load", Step::Load,
       [](FaultyDos& f) { f.FailNext(FaultyDos::Op::Seek, dos::kDriveNotReady); }, 10152},
      {"read of a load", Step::Load,
       [](FaultyDos& f) { f.FailNext(FaultyDos::Op::Read, dos::kGeneralFailure); }, 10162},
      {"seek of a store", Step::Store,
       [](FaultyDos& f) { f.FailNext(FaultyDos::Op::Seek, dos::kDriveNotReady); }, 10152},
      {"write-protected disk", Step::Store,
       [](FaultyDos& f) { f.FailNext(FaultyDos::Op::Write, dos::kWriteProtected); }, 10150},
      {"disk full after 100 bytes", Step::Store, [](FaultyDos& f) { f.LimitWrites(100); }, 10101},
      {"disk already full", Step::Store, [](FaultyDos& f) { f.LimitWrites(0); }, 10101},
      {"commit to the disk", Step::Store,
       [](FaultyDos& f) { f.FailNext(FaultyDos::Op::Commit, dos::kGeneralFailure); }, 10162},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeExe(9000, 1000);
    FaultyDos faulty(*dos_);
    ExePatcher patcher(faulty);
    ASSERT_TRUE(patcher.OpenAndFind("C:\\ZOV.EXE", StampMode::LeaveToSystem, block_.Id(), IdSize));
    const int32_t found = patcher.FoundOffset();
    // A store gets a clean load and a changed setting first, so that the injected fault is the
    // only thing that can go wrong.
    if (c.step == Step::Store) {
      patcher.Load(found, block_.data(), kBlock);
      ASSERT_EQ(patcher.Status(), 0);
      block_.SetComIrq(5);
    }
    // Injected only now, because the search also seeks and reads and would otherwise use up the
    // fault.
    c.inject(faulty);
    if (c.step == Step::Load) {
      patcher.Load(found, block_.data(), kBlock);
    } else {
      patcher.Store(found, block_.data(), kBlock);
    }
    EXPECT_EQ(patcher.TakeStatus(), c.status);
    patcher.Close();
  }

  // A store that succeeds has put the bytes on the disk.
  MakeExe(9000, 1000);
  FaultyDos faulty(*dos_);
  ExePatcher patcher(faulty);
  ASSERT_TRUE(patcher.OpenAndFind("C:\\ZOV.EXE", StampMode::LeaveToSystem, block_.Id(), IdSize));
  // No load comes before this store: writing a block that was never read from the file is allowed.
  patcher.Store(patcher.FoundOffset(), block_.data(), kBlock);
  EXPECT_EQ(patcher.TakeStatus(), 0);
  // One store commits once, before it returns, so the bytes do not wait for the close.
  EXPECT_EQ(faulty.Calls(FaultyDos::Op::Commit), 1);

  faulty.FailNext(FaultyDos::Op::Close, dos::kDriveNotReady);
  patcher.Close();
  EXPECT_EQ(patcher.Status(), dos::kDriveNotReady) << "the close result, without 10000";
}

}  // namespace
}  // namespace common
