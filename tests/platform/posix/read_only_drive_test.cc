// A drive mounted read-only, as a DOSBox CD-ROM drive is: everything that
// would change it is refused with access denied, reading works as on any
// drive, and it has no free space.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/posix/host_dos.h"
#include "test_helpers.h"

namespace dos {
namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

TEST(ReadOnlyDrive, RefusesEveryWriteWithAccessDenied) {
  TempDir c, cd;
  testing_support::WriteFile(cd / "README.DOC", "read me");
  fs::create_directories(cd / "SUB");
  DriveMap map;
  map.Mount('C', c.path().string());
  map.Mount('E', cd.path().string(), /*createOnFirstUse=*/false, /*readOnly=*/true);
  HostDos dos(map, c.path().string());

  Handle handle = -1;
  EXPECT_EQ(dos.Open("E:\\README.DOC", Access::ReadWrite, handle), kAccessDenied);
  EXPECT_EQ(dos.Open("E:\\README.DOC", Access::WriteOnly, handle), kAccessDenied);
  EXPECT_EQ(dos.Open("E:\\MISSING.DOC", Access::ReadWrite, handle), kFileNotFound);
  EXPECT_EQ(dos.Create("E:\\NEW.TXT", handle), kAccessDenied);
  EXPECT_EQ(dos.Create("E:\\README.DOC", handle), kAccessDenied);
  EXPECT_EQ(dos.Delete("E:\\README.DOC"), kAccessDenied);
  EXPECT_EQ(dos.MakeDir("E:\\NEWDIR"), kAccessDenied);
  EXPECT_EQ(dos.MakeDir("E:\\SUB\\NEWDIR"), kAccessDenied);
  EXPECT_EQ(dos.FreeBytes(5), 0);
  EXPECT_GT(dos.FreeBytes(3), 0);

  ASSERT_EQ(dos.Open("E:\\README.DOC", Access::ReadOnly, handle), kOk);
  char text[16] = {};
  uint32_t got = 0;
  EXPECT_EQ(dos.Read(handle, text, sizeof text, got), kOk);
  EXPECT_EQ(std::string(text, got), "read me");
  EXPECT_EQ(dos.SetStamp(handle, 0x5A210000), kAccessDenied);
  EXPECT_EQ(dos.SetExecutable(handle, true), kAccessDenied);
  EXPECT_EQ(dos.Close(handle), kOk);
  EXPECT_EQ(dos.ChangeDir("E:\\SUB"), kOk);

  EXPECT_EQ(testing_support::ReadFile(cd / "README.DOC"),
            testing_support::Bytes({'r', 'e', 'a', 'd', ' ', 'm', 'e'}));
  EXPECT_FALSE(fs::exists(cd / "NEW.TXT"));
  EXPECT_FALSE(fs::exists(cd / "NEWDIR"));

  // The same folder through a writable letter takes writes.
  map.Mount('F', cd.path().string());
  HostDos writable(map, c.path().string());
  ASSERT_EQ(writable.Create("F:\\NEW.TXT", handle), kOk);
  EXPECT_EQ(writable.SetStamp(handle, 0x5A210000), kOk);
  EXPECT_EQ(writable.Close(handle), kOk);
}

}  // namespace
}  // namespace dos
