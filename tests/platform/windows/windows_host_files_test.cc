// Text files of the host on Windows: the reader takes only a regular file
// through the handle it opened, and a draft is made new, held so that no other
// program can write, rename or delete it, and renamed into place through its
// own handle.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/windows/wide_text.h"
#include "platform/windows/windows_host_draft.h"
#include "platform/windows/windows_text_file.h"
#include "test_helpers.h"

namespace platform::windows {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadText;
using testing_support::TempDir;

// Goes through the wide form because path.string() on Windows converts to the narrow code page,
// which cannot hold every name.
std::string Utf8(const fs::path& path) {
  return WideToUtf8(path.wstring());
}

// Holds full paths, as dir / name builds them; the set removes the directory iterator's
// unspecified order, so listings compare directly.
std::set<fs::path> Listing(const fs::path& dir) {
  return std::set<fs::path>(fs::directory_iterator(dir), {});
}

TEST(WindowsTextFile, TakesOnlyARegularFileOfAtMostOneMebibyte) {
  TempDir dir;
  testing_support::WriteFile(dir / "small", "install = yes\n");
  // One byte over the limit, the smallest size that must be refused.
  testing_support::WriteFile(dir / "large", std::string(dos::kHostTextFileMaxSize + 1, '#'));
  const struct {
    std::string path;
    std::string error;  // empty: read
  } cases[] = {
      {Utf8(dir / "small"), ""},
      {Utf8(dir / "large"), "is larger than 1 MiB"},
      {Utf8(dir.path()), "is a folder, not a regular file"},
      {"NUL", "is a device, not a regular file"},
      {Utf8(dir / "none"), "cannot read it (there is no such file)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // The text starts out filled so that a refused read can be seen to leave it untouched.
    std::string text = "before", error;
    EXPECT_EQ(ReadWindowsTextFile(c.path, text, error), c.error.empty());
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(text, c.error.empty() ? "install = yes\n" : "before");
  }
}

TEST(WindowsHostDraft, IsMadeNewHeldAgainstOthersAndTakesTheFilesPlace) {
  TempDir dir;
  const fs::path target = dir / "site.ans";
  testing_support::WriteFile(target, "old\n");
  testing_support::WriteFile(dir / "site.ans.new", "the user's own\n");
  std::string error;
  auto draft = MakeWindowsHostDraft(Utf8(target), error);
  ASSERT_NE(draft, nullptr) << error;
  // The user already has site.ans.new, so the draft moves on to the next name instead of
  // overwriting it.
  EXPECT_EQ(draft->Name(), Utf8(target) + ".new2");
  // The first text is 20 bytes and the second 7, so any tail left over from the first write would
  // show in the final file.
  ASSERT_TRUE(draft->Write("a longer first text\n", error)) << error;
  ASSERT_TRUE(draft->Write("second\n", error)) << error;

  // Another program can neither write it, nor put something else under its
  // name, nor move its folder away meanwhile.
  const std::wstring name = (dir / "site.ans.new2").wstring();
  // Shares everything, so the refusal comes from what the draft's own handle denies and not from a
  // sharing mode asked for here.
  const HANDLE writer = CreateFileW(name.c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
  EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
  if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
  EXPECT_FALSE(MoveFileExW((dir / "site.ans.new").wstring().c_str(), name.c_str(),
                           MOVEFILE_REPLACE_EXISTING));
  EXPECT_FALSE(DeleteFileW(name.c_str()));

  ASSERT_TRUE(draft->Place(error)) << error;
  // Destroying a placed draft must leave the target standing; without Place the same step deletes
  // the file, as the next test shows.
  draft.reset();
  EXPECT_EQ(ReadText(target), "second\n");
  EXPECT_EQ(ReadText(dir / "site.ans.new"), "the user's own\n");
  // The exact listing also proves that no site.ans.new2 is left behind.
  EXPECT_EQ(Listing(dir.path()), (std::set<fs::path>{target, dir / "site.ans.new"}));
}

TEST(WindowsHostDraft, IsDeletedUnlessPlacedAndRefusesWhatItCannotReplace) {
  TempDir dir;
  std::string error;
  auto draft = MakeWindowsHostDraft(Utf8(dir / "site.ans"), error);
  ASSERT_NE(draft, nullptr) << error;
  ASSERT_TRUE(draft->Write("text\n", error));
  // Place was never called, so the folder must end up empty.
  draft.reset();
  EXPECT_EQ(Listing(dir.path()), std::set<fs::path>{});

  fs::create_directories(dir / "folder");
  const struct {
    std::string target;
    std::string error;
  } cases[] = {
      {Utf8(dir / "folder"), "is a folder, not a regular file"},
      {Utf8(dir / "no" / "x.ans"),
       "cannot write it (the folder " + Utf8(dir / "no") + " does not exist)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    // Both rows share one error string, so the second passes only if the call replaces the message
    // left by the first.
    EXPECT_EQ(MakeWindowsHostDraft(c.target, error), nullptr);
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace platform::windows
