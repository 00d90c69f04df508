/*
 * Takes drafts of a file through their life in real temporary folders: made under a free name
 * beside the target, written, then put in the target's place or deleted. A draft is made first,
 * may be written several times, is placed at most once, and cleans up when its pointer is reset.
 * Failures come back as a null pointer or false with the reason in a string, which the tests
 * compare word for word. Several tests end by listing the folder, so a leftover draft fails them
 * too.
 */
#include "platform/posix/posix_host_draft.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "test_helpers.h"

namespace {

namespace fs = std::filesystem;
using platform::posix::MakePosixHostDraft;
using testing_support::ReadText;
using testing_support::TempDir;

// The paths keep the folder in front, so they compare with dir / name. Links are listed as
// themselves, even when they lead nowhere.
std::set<fs::path> Listing(const fs::path& dir) {
  return std::set<fs::path>(fs::directory_iterator(dir), {});
}

TEST(PosixHostDraft, IsMadeNewBesideTheFileAndTakesItsPlace) {
  TempDir dir;
  const fs::path target = dir / "site.ans";
  testing_support::WriteFile(target, "old\n");
  // The user's own file under the first draft name stays as it was.
  testing_support::WriteFile(dir / "site.ans.new", "the user's own\n");
  // This link leads nowhere, so a check that follows links would call the name free. It counts as
  // taken, which makes .new3 the first free name.
  fs::create_symlink(dir / "nowhere", dir / "site.ans.new2");
  std::string error;
  auto draft = MakePosixHostDraft(target.string(), error);
  ASSERT_NE(draft, nullptr) << error;
  EXPECT_EQ(draft->Name(), target.string() + ".new3");
  ASSERT_TRUE(draft->Write("a longer first text\n", error)) << error;
  // Shorter than the first text, 7 bytes after 20, so a rewrite that did not cut the file would
  // leave 13 old bytes at the end.
  ASSERT_TRUE(draft->Write("second\n", error)) << error;
  EXPECT_EQ(ReadText(dir / "site.ans.new3"), "second\n") << "nothing of the first is left";
  ASSERT_TRUE(draft->Place(error)) << error;
  // Dropping a placed draft must leave the target alone.
  draft.reset();
  EXPECT_EQ(ReadText(target), "second\n");
  EXPECT_EQ(ReadText(dir / "site.ans.new"), "the user's own\n");
  EXPECT_TRUE(fs::is_symlink(dir / "site.ans.new2"));
  EXPECT_EQ(Listing(dir.path()),
            (std::set<fs::path>{target, dir / "site.ans.new", dir / "site.ans.new2"}));
}

// Every name that something already has is skipped, whatever it is, and
// left as it was; when a hundred are taken, no draft is made.
TEST(PosixHostDraft, TakesTheFirstFreeNameOfAHundred) {
  const struct {
    std::vector<std::string> taken;
    std::string draft;  // empty: none made
  } cases[] = {
      {{}, ".new"},
      {{".new2"}, ".new"},
      {{".new"}, ".new2"},
      {{".new", ".new2", ".new3"}, ".new4"},
      {{".new", ".new3"}, ".new2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.draft);
    TempDir dir;
    // Folders serve as the obstacles here. With .new and .new3 taken the draft gets .new2: the
    // first gap counts, not the number after the highest.
    for (const std::string& taken : c.taken) fs::create_directory(dir / ("site.ans" + taken));
    std::string error;
    auto draft = MakePosixHostDraft((dir / "site.ans").string(), error);
    ASSERT_NE(draft, nullptr) << error;
    EXPECT_EQ(draft->Name(), (dir / "site.ans").string() + c.draft);
    // The file is there before anything is written, which is what holds the name.
    EXPECT_TRUE(fs::is_regular_file(draft->Name()));
  }
  TempDir dir;
  // The first name has no number, so the hundred run .new, .new2 and on to .new100; there is no
  // .new1.
  for (int n = 1; n <= 100; ++n)
    fs::create_directory(dir / ("site.ans.new" + (n == 1 ? "" : std::to_string(n))));
  std::string error;
  EXPECT_EQ(MakePosixHostDraft((dir / "site.ans").string(), error), nullptr);
  EXPECT_EQ(error, "cannot write it (another file took its name)");
  EXPECT_EQ(Listing(dir.path()).size(), 100u) << "nothing is made past the hundredth";
  // Freeing only the last name shows that the hundredth is still tried.
  fs::remove(dir / "site.ans.new100");
  auto last = MakePosixHostDraft((dir / "site.ans").string(), error);
  ASSERT_NE(last, nullptr) << error;
  EXPECT_EQ(last->Name(), (dir / "site.ans").string() + ".new100");
}

TEST(PosixHostDraft, IsDeletedUnlessPlaced) {
  TempDir dir;
  const fs::path target = dir / "site.ans";
  std::string error;
  auto draft = MakePosixHostDraft(target.string(), error);
  ASSERT_NE(draft, nullptr) << error;
  ASSERT_TRUE(draft->Write("text\n", error));
  draft.reset();
  // The target never existed here: a draft can be made for a new file, and dropping it creates
  // nothing.
  EXPECT_EQ(Listing(dir.path()), std::set<fs::path>{});
}

// Another program puts a link, or a file of its own, under the draft's name
// while the user thinks: the next answers go into the draft the program made,
// not through the name; the draft is not placed, and what the other program
// put there stays.
TEST(PosixHostDraft, ANameSwappedMeanwhileIsNeitherWrittenNorPlacedNorDeleted) {
  for (const bool link : {true, false}) {
    SCOPED_TRACE(link ? "a link" : "a file");
    TempDir dir;
    const fs::path target = dir / "site.ans", victim = dir / "victim";
    testing_support::WriteFile(target, "old\n");
    testing_support::WriteFile(victim, "someone else's\n");
    std::string error;
    auto draft = MakePosixHostDraft(target.string(), error);
    ASSERT_NE(draft, nullptr) << error;
    ASSERT_TRUE(draft->Write("first\n", error));
    const fs::path name = draft->Name();
    // Removing the name does not end the file: an open descriptor keeps it alive, so the second
    // write can still succeed.
    fs::remove(name);
    if (link) {
      fs::create_symlink(victim, name);
    } else {
      testing_support::WriteFile(name, "planted\n");
    }
    ASSERT_TRUE(draft->Write("second answer\n", error)) << error;
    EXPECT_EQ(ReadText(victim), "someone else's\n");
    EXPECT_FALSE(draft->Place(error));
    EXPECT_EQ(error, "cannot write it (another program put another file in place of its draft " +
                         name.string() + ")");
    draft.reset();
    EXPECT_EQ(ReadText(target), "old\n");
    EXPECT_EQ(ReadText(victim), "someone else's\n");
    // The link is looked at without following it; the planted file is known by its text.
    EXPECT_EQ(link ? fs::is_symlink(name) : ReadText(name) == "planted\n", true);
  }
}

TEST(PosixHostDraft, RefusesWhatItCannotReplaceWithTheReason) {
  TempDir dir;
  fs::create_directories(dir / "folder");
  testing_support::WriteFile(dir / "file", "x");
  const struct {
    std::string target;
    std::string error;
  } cases[] = {
      {(dir / "folder").string(), "is a folder, not a regular file"},
      {"/dev/null", "is a device, not a regular file"},
      {(dir / "no" / "x.ans").string(),
       "cannot write it (the folder " + (dir / "no").string() + " does not exist)"},
      {(dir / "file" / "x.ans").string(),
       "cannot write it (" + (dir / "file").string() + " is not a folder)"},
      {(dir / "folder").string() + "/", "cannot write it (it names a folder, not a file)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    std::string error;
    EXPECT_EQ(MakePosixHostDraft(c.target, error), nullptr);
    EXPECT_EQ(error, c.error);
  }
  // A draft for the last row, whose target ends in a slash, would be named folder/.new and so land
  // in here.
  EXPECT_EQ(Listing(dir / "folder"), std::set<fs::path>{});
}

// A disk that takes no more (here the limit on the size of files a process
// may write, which fails a write as a full disk does) leaves no draft behind.
TEST(PosixHostDraft, ADraftThatCannotBeWrittenIsDeleted) {
  TempDir dir;
  const fs::path target = dir / "site.ans";
  // The limit is set in a child because it holds for the whole process, and a lowered hard limit
  // cannot be raised again without privilege.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // By default this signal ends the process; ignored, it lets the write fail with an error
    // instead.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit none = {0, 0};
    // A limit of zero still allows an empty file to be created, so the failure comes with the
    // first byte written.
    setrlimit(RLIMIT_FSIZE, &none);
    std::string error;
    auto draft = MakePosixHostDraft(target.string(), error);
    const bool written = draft && draft->Write("text\n", error);
    // Must come before _exit, which runs no destructors and would leave the draft for the parent
    // to find.
    draft.reset();
    // 0 means the expected error, 3 that the write went through, 4 any other failure, including no
    // draft at all.
    _exit(written                                                                             ? 3
          : error == "cannot write it (the file would be larger than this process may write)" ? 0
                                                                                              : 4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Listing(dir.path()), std::set<fs::path>{});
}

}  // namespace
