// The decisions of the calls on a DOS path, over every kind of name a host
// may find: also those that one host never gives (a junction, a read-only
// folder), which its contract tests cannot show.
#include "dos/name_flow.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace dos {
namespace {

constexpr NameCall kCalls[] = {
    NameCall::OpenToRead, NameCall::OpenToWrite, NameCall::Create,   NameCall::CreateNew,
    NameCall::Delete,     NameCall::RenameFrom,  NameCall::RenameTo, NameCall::MakeDir,
    NameCall::RemoveDir,  NameCall::FindFolder,  NameCall::Identify,
};
constexpr size_t kCallCount = std::size(kCalls);
using Codes = std::array<ErrorCode, kCallCount>;  // in the order of kCalls

constexpr ErrorCode F = kFileNotFound, P = kPathNotFound, A = kAccessDenied, E = kFileExists,
                    o = kOk;

// C: takes changes, E: is read-only.
DriveMap Drives() {
  DriveMap drives;
  drives.Mount('C', "/c");
  drives.Mount('E', "/e", false, /*readOnly=*/true);
  return drives;
}

TEST(NameFlowTest, AFoundPathGivesAMissingNameBeforeARefusedDrive) {
  const DriveMap drives = Drives();
  const std::function<void()> none;
  const struct {
    uint8_t drive;
    bool exists;
    Codes codes;
  } cases[] = {
      {2, false, {F, F, o, o, F, F, o, o, P, P, F}},
      {2, true, {o, o, o, o, o, o, o, o, o, o, o}},
      {4, false, {F, F, A, A, F, F, A, A, P, P, F}},
      {4, true, {o, A, A, A, A, A, A, A, A, o, o}},
  };
  for (const auto& c : cases) {
    for (size_t i = 0; i < kCallCount; ++i) {
      NameFlow flow(kCalls[i], drives, none);
      EXPECT_EQ(flow.OnFound(c.drive, c.exists), c.codes[i])
          << "call " << i << " on drive " << int{c.drive} << (c.exists ? "" : ", missing");
      EXPECT_EQ(flow.Drive(), c.drive);
      EXPECT_EQ(flow.OnReadOnlyDrive(), c.drive == 4);
    }
  }
}

constexpr struct {
  const char* what;
  NameLook look;
} kLooks[] = {
    {"a free name", {}},
    {"a free name in a read-only folder", {.inReadOnlyFolder = true}},
    {"a file", {.exists = true, .plainFile = true}},
    {"a read-only file", {.exists = true, .plainFile = true, .readOnly = true}},
    {"a file in a read-only folder", {.exists = true, .plainFile = true, .inReadOnlyFolder = true}},
    {"a folder", {.exists = true, .folder = true}},
    {"a read-only folder in a read-only folder",
     {.exists = true, .folder = true, .readOnly = true, .inReadOnlyFolder = true}},
    {"the drive's root", {.exists = true, .root = true, .folder = true}},
    {"a link taken as it is", {.exists = true, .link = true}},
    {"a junction", {.exists = true, .folder = true, .link = true}},
    {"a pipe", {.exists = true}},
};

// A file is made only where the look let it be, and the hook of the tests
// runs just then: never for a name that is refused or for any other call.
TEST(NameFlowTest, EachCallTakesOnlyTheNamesItMayUse) {
  const DriveMap drives = Drives();
  int made = 0;
  const std::function<void()> beforeMaking = [&made] { ++made; };
  const struct {
    NameCall call;
    std::array<ErrorCode, std::size(kLooks)> codes;  // in the order of kLooks
  } cases[] = {
      {NameCall::OpenToRead, {F, F, o, o, o, A, A, A, A, A, A}},
      {NameCall::OpenToWrite, {F, F, o, A, o, A, A, A, A, A, A}},
      {NameCall::Create, {o, A, o, A, o, A, A, A, A, A, A}},
      {NameCall::CreateNew, {o, A, E, E, E, E, E, E, E, E, E}},
      {NameCall::Delete, {F, F, o, A, A, A, A, A, o, A, o}},
      {NameCall::RenameFrom, {F, F, o, o, A, A, A, A, A, A, A}},
      {NameCall::RenameTo, {o, A, o, A, A, A, A, A, A, A, A}},
      {NameCall::MakeDir, {o, A, A, A, A, A, A, A, A, A, A}},
      {NameCall::RemoveDir, {P, P, A, A, A, o, A, A, A, A, A}},
      {NameCall::FindFolder, {P, P, P, P, P, o, o, o, P, o, P}},
      {NameCall::Identify, {F, F, o, o, o, o, o, o, o, o, o}},
  };
  for (const auto& c : cases) {
    const bool makes = c.call == NameCall::Create || c.call == NameCall::CreateNew;
    for (size_t i = 0; i < std::size(kLooks); ++i) {
      const NameFlow flow(c.call, drives, beforeMaking);
      made = 0;
      EXPECT_EQ(flow.OnLook(kLooks[i].look), c.codes[i])
          << "call " << static_cast<int>(c.call) << " on " << kLooks[i].what;
      EXPECT_EQ(made, makes && c.codes[i] == kOk ? 1 : 0)
          << "call " << static_cast<int>(c.call) << " on " << kLooks[i].what;
    }
  }
}

TEST(NameFlowTest, ANameTakenSinceTheLookAndLinksInTheLastPlace) {
  const DriveMap drives = Drives();
  const std::function<void()> none;
  // Which calls go through a link in the last place: never one that removes
  // or moves the name itself, nor MakeDir.
  const bool follows[] = {true, true, true, true, false, false, true, false, false, true, true};
  for (size_t i = 0; i < kCallCount; ++i) {
    const NameFlow flow(kCalls[i], drives, none);
    EXPECT_EQ(flow.OnTaken(), kCalls[i] == NameCall::CreateNew ? kFileExists : kAccessDenied)
        << "call " << i;
    EXPECT_EQ(flow.FollowsLink(), follows[i]) << "call " << i;
  }
}

}  // namespace
}  // namespace dos
