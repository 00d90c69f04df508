/*
 * Checks that a console close event deletes the file marked last and no other, and that an empty
 * name clears the mark. The mark is not passed to the handler, so it is state shared between the
 * marking calls and the event, and each test sets it before calling the handler. The second test
 * sets it through WindowsDos, which first turns a DOS path into the name of the host file.
 */
#include "platform/windows/close_cleanup.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/windows/windows_dos.h"
#include "test_helpers.h"

namespace dos {
namespace {

using namespace platform::windows;

namespace fs = std::filesystem;
using testing_support::TempDir;
using testing_support::WriteFile;

// The handler is called here as Windows calls it when the console window
// closes; the event itself cannot be made without ending the test.
TEST(CloseCleanup, TheMarkedFileGoesWhenTheProgramIsEnded) {
  TempDir folder;
  WriteFile(folder / L"part.tmp", "p");
  WriteFile(folder / L"older.tmp", "o");
  WriteFile(folder / L"kept.txt", "k");
  ASSERT_TRUE(MarkForDeletionOnClose((folder / L"older.tmp").wstring()));
  ASSERT_TRUE(MarkForDeletionOnClose((folder / L"part.tmp").wstring())) << "replaces the mark";
  EXPECT_FALSE(DeleteMarkedFileOnClose(CTRL_CLOSE_EVENT)) << "the other handlers follow";
  EXPECT_FALSE(fs::exists(folder / L"part.tmp"));
  EXPECT_TRUE(fs::exists(folder / L"older.tmp"));

  // older.tmp lived through the first event because part.tmp had taken over the mark. Marked again
  // and then cleared, it has to outlive this event too.
  ASSERT_TRUE(MarkForDeletionOnClose((folder / L"older.tmp").wstring()));
  ASSERT_TRUE(MarkForDeletionOnClose(L"")) << "clears the mark";
  EXPECT_FALSE(DeleteMarkedFileOnClose(CTRL_LOGOFF_EVENT));
  EXPECT_TRUE(fs::exists(folder / L"older.tmp"));
  EXPECT_TRUE(fs::exists(folder / L"kept.txt"));
  EXPECT_FALSE(MarkForDeletionOnClose(std::wstring(40000, L'x'))) << "too long to keep";
}

TEST(CloseCleanup, WindowsDosMarksTheFileItsDosPathNames) {
  TempDir c;
  WriteFile(c / L"pbook/zov.$$$", "partial");
  WriteFile(c / L"pbook/zov.exe", "old");
  DriveMap map;
  map.Mount('C', c.Utf8());
  WindowsDos dos(map, c.Utf8());
  // The upper-case path has to find the lower-case pbook/zov.$$$ in the folder mounted as C.
  EXPECT_EQ(dos.DeleteOnInterrupt("C:\\PBOOK\\ZOV.$$$"), kOk);
  DeleteMarkedFileOnClose(CTRL_CLOSE_EVENT);
  EXPECT_FALSE(fs::exists(c / L"pbook/zov.$$$"));
  EXPECT_TRUE(fs::exists(c / L"pbook/zov.exe"));

  WriteFile(c / L"pbook/zov.$$$", "partial");
  EXPECT_EQ(dos.DeleteOnInterrupt("C:\\PBOOK\\ZOV.$$$"), kOk);
  EXPECT_EQ(dos.DeleteOnInterrupt({}), kOk);
  DeleteMarkedFileOnClose(CTRL_CLOSE_EVENT);
  EXPECT_TRUE(fs::exists(c / L"pbook/zov.$$$")) << "the copy ended and cleared its mark";
  // A missing folder is reported by the marking call itself, not at the event.
  EXPECT_EQ(dos.DeleteOnInterrupt("C:\\NOFOLDER\\ZOV.$$$"), kPathNotFound);
}

}  // namespace
}  // namespace dos
