#include "platform/posix/posix_text_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "test_helpers.h"

namespace {

namespace fs = std::filesystem;
using platform::posix::ReadPosixTextFile;
using testing_support::TempDir;

// What the reader says of each kind of thing a careless user or an unfriendly
// folder gives it.
TEST(PosixTextFile, TakesOnlyARegularFileOfAtMostOneMebibyte) {
  TempDir dir;
  testing_support::WriteFile(dir / "small", "install = yes\n");
  testing_support::WriteFile(dir / "largest", std::string(dos::kHostTextFileMaxSize, '#'));
  testing_support::WriteFile(dir / "large", std::string(dos::kHostTextFileMaxSize + 1, '#'));
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  fs::create_symlink(dir / "small", dir / "link");
  fs::create_symlink(dir / "gone", dir / "dangling");
  const struct {
    fs::path path;
    std::string error;  // empty: read
  } cases[] = {
      {dir / "small", ""},
      {dir / "largest", ""},
      {dir / "link", ""},
      {dir / "large", "is larger than 1 MiB"},
      {dir / "fifo", "is a pipe, not a regular file"},
      {dir.path(), "is a folder, not a regular file"},
      {"/dev/zero", "is a device, not a regular file"},
      {"/dev/tty", ""},  // whatever it gives, it is never waited on
      {dir / "none", "cannot read it (there is no such file)"},
      {dir / "dangling", "cannot read it (there is no such file)"},
      {dir / "small" / "x", "cannot read it (a name on its way is no folder)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.string());
    std::string text = "before", error;
    const bool read = ReadPosixTextFile(c.path.string(), text, error);
    if (c.path == "/dev/tty") continue;
    EXPECT_EQ(read, c.error.empty());
    EXPECT_EQ(error, c.error);
    if (!read) {
      EXPECT_EQ(text, "before") << "unchanged on failure";
    }
  }
}

// A regular file swapped for a pipe under its name, over and over, while it is
// read: each read takes either the file or refuses the pipe, and none waits
// for a writer. The pipe is always the same one, kept under a name of its own,
// so that a read that hangs can be freed by opening it for writing; the first
// ends the test.
TEST(PosixTextFile, AFileSwappedForAPipeWhileItIsReadNeverHangsTheRead) {
  TempDir dir;
  const fs::path name = dir / "site.ans", file = dir / "file", fifo = dir / "fifo",
                 pipeLink = dir / "pipe";
  testing_support::WriteFile(name, "install = yes\n");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::atomic<bool> stop = false;
  std::thread swapper([&] {
    // Each turn makes a new name for the one or the other and renames it over
    // the name read.
    for (bool pipe = true; !stop; pipe = !pipe) {
      if (pipe) {
        link(fifo.c_str(), pipeLink.c_str());
        rename(pipeLink.c_str(), name.c_str());
      } else {
        testing_support::WriteFile(file, "install = yes\n");
        rename(file.c_str(), name.c_str());
      }
    }
  });
  int hangs = 0, files = 0, pipes = 0;
  for (int run = 0; run < 300 && hangs == 0; ++run) {
    std::string text, error;
    auto read = std::async(std::launch::async,
                           [&] { return ReadPosixTextFile(name.string(), text, error); });
    while (read.wait_for(std::chrono::milliseconds(500)) != std::future_status::ready) {
      ++hangs;
      const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (writer >= 0) close(writer);
    }
    if (read.get()) {
      EXPECT_EQ(text, "install = yes\n");
      ++files;
    } else {
      EXPECT_TRUE(error == "is a pipe, not a regular file" ||
                  error == "cannot read it (there is no such file)")
          << error;
      ++pipes;
    }
  }
  stop = true;
  swapper.join();
  EXPECT_EQ(hangs, 0) << files << " files read, " << pipes << " pipes refused";
}

}  // namespace
