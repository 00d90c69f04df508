// The PresentingDos of every program's main: which calls show the screen
// first, and what that gives the installer.
#include "program/presenting_dos.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "install/install_run.h"
#include "test_helpers.h"

namespace program {
namespace {

namespace fs = std::filesystem;
using install_test::DistributionFiles;
using install_test::InstallRun;
using install_test::Message;
using install_test::PushKeys;

// Every call that may wait on the host shows the screen first; those that only
// touch the Dos's own state, and the date, do not. Before each call a new mark
// is drawn, so the screen shown afterwards tells whether it went out.
TEST(PresentingDosTest, ShowsTheScreenBeforeEveryCallThatMayWait) {
  testing_support::TempDrives drives;
  testing_support::WriteFile(drives.Root() / "FILE.TXT", "text");
  const auto host = drives.MakeDos();
  testing_support::HeadlessScreen shown;
  PresentingDos dos(*host, shown.screen);
  dos::Handle file = -1, made = -1, fresh = -1;
  ASSERT_EQ(host->Open("FILE.TXT", dos::Access::ReadWrite, file), dos::kOk);
  char buffer[4];
  const uint8_t lent[] = {'x'};
  uint32_t count = 0, stamp = 0;
  int64_t position = 0;
  bool executable = false;
  std::string dir;
  const struct {
    const char* call;
    std::function<void()> make;
    bool presents;
  } cases[] = {
      {"Open", [&] { dos.Open("FILE.TXT", dos::Access::ReadOnly, made); }, true},
      {"Close", [&] { dos.Close(made); }, true},
      {"Create", [&] { dos.Create("NEW.TXT", made); }, true},
      {"Read", [&] { dos.Read(file, buffer, 4, count); }, true},
      {"FindLast", [&] { dos.FindLast(file, 0, 4, lent, 1, position); }, true},
      {"Write", [&] { dos.Write(made, "new", 3, count); }, true},
      {"Seek", [&] { dos.Seek(file, 0, dos::SeekFrom::Start, position); }, false},
      {"Commit", [&] { dos.Commit(made); }, true},
      {"CreateNew", [&] { dos.CreateNew("FRESH.TXT", fresh); }, true},
      {"Lock", [&] { dos.Lock(file); }, false},
      {"Unlock", [&] { dos.Unlock(file); }, false},
      {"GetStamp", [&] { dos.GetStamp(file, stamp); }, true},
      {"SetStamp", [&] { dos.SetStamp(file, stamp); }, true},
      {"GetExecutable", [&] { dos.GetExecutable(file, executable); }, true},
      {"SetExecutable", [&] { dos.SetExecutable(file, executable); }, true},
      {"IsFileAt", [&] { dos.IsFileAt(file, "FILE.TXT"); }, true},
      {"SameFile", [&] { dos.SameFile("FILE.TXT", "NEW.TXT"); }, true},
      {"DeleteOnInterrupt", [&] { dos.DeleteOnInterrupt(""); }, false},
      {"Replace", [&] { dos.Replace("NEW.TXT", "OLD.TXT"); }, true},
      {"Delete", [&] { dos.Delete("OLD.TXT"); }, true},
      {"MakeDir", [&] { dos.MakeDir("SUB"); }, true},
      {"ChangeDir", [&] { dos.ChangeDir("SUB"); }, true},
      {"CurrentDir", [&] { dos.CurrentDir(0, dir); }, false},
      {"CurrentDrive", [&] { dos.CurrentDrive(); }, false},
      {"SelectDrive", [&] { dos.SelectDrive(2); }, false},
      {"FreeBytes", [&] { dos.FreeBytes(0); }, true},
      {"Today", [&] { dos.Today(); }, false},
  };
  uint8_t mark = 'A';
  for (const auto& c : cases) {
    shown.screen.FastWrite(std::string(1, static_cast<char>(mark)), 1, 1, 0x07);
    c.make();
    EXPECT_EQ(shown.console.Shown().At(1, 1).ch == mark, c.presents) << c.call;
    ++mark;
  }
  EXPECT_EQ(host->Close(made), dos::kOk);
  EXPECT_EQ(host->Close(fresh), dos::kOk);
  EXPECT_EQ(host->Close(file), dos::kOk);
  EXPECT_TRUE(fs::is_directory(drives.Root() / "SUB")) << "the calls went on to the host";
}

// Under the installer: the copy line of a file is on the terminal while that
// file is opened and read, not only at the pause after it, so a slow copy shows
// which file it is on. The control case without it shows the screen going out
// late, as it did before.

// Passes every call on, and notes what the console showed when each source
// file of the copy was opened and when its first byte was read.
class WatchingDos : public testing_support::FaultyDos {
 public:
  WatchingDos(dos::Dos& inner, const screen::HeadlessConsole& console)
      : FaultyDos(inner), console_(console) {}

  std::map<std::string, std::string> shownAtOpen, shownAtFirstRead;

  dos::ErrorCode Open(std::string_view path, dos::Access access, dos::Handle& handle) override {
    const dos::ErrorCode error = FaultyDos::Open(path, access, handle);
    const size_t slash = path.rfind('\\');
    const std::string name(path.substr(slash == std::string_view::npos ? 0 : slash + 1));
    if (error == dos::kOk && path.starts_with("C:\\DIST\\")) {
      shownAtOpen[name] = Message(console_.Shown());
      sources_[handle] = name;
    }
    return error;
  }
  dos::ErrorCode Read(dos::Handle handle, void* buffer, uint32_t count, uint32_t& got) override {
    if (const auto source = sources_.find(handle); source != sources_.end()) {
      shownAtFirstRead.emplace(source->second, Message(console_.Shown()));
    }
    return FaultyDos::Read(handle, buffer, count, got);
  }
  dos::ErrorCode Close(dos::Handle handle) override {
    sources_.erase(handle);
    return FaultyDos::Close(handle);
  }

 private:
  const screen::HeadlessConsole& console_;
  std::map<dos::Handle, std::string> sources_;
};

TEST(PresentingDosTest, TheCopyLineIsShownBeforeTheFileIsOpenedAndRead) {
  for (const bool presenting : {true, false}) {
    SCOPED_TRACE(presenting ? "presenting" : "without it");
    InstallRun run;
    run.PlaceDistribution();
    WatchingDos watching(run.Dos(), run.console);
    PresentingDos presented(watching, run.screen);
    PushKeys(run.console, "YY");
    EXPECT_THROW(install::RunInstaller(run.screen, presenting ? static_cast<dos::Dos&>(presented)
                                                              : static_cast<dos::Dos&>(watching)),
                 screen::HeadlessConsole::OutOfKeys);

    ASSERT_EQ(watching.shownAtOpen.size(), DistributionFiles().size());
    for (const auto& file : DistributionFiles()) {
      const std::string& name = file.first;
      const std::string line = "Copying file " + name + "...";
      EXPECT_EQ(watching.shownAtOpen[name].find(line) != std::string::npos, presenting)
          << name << ": " << watching.shownAtOpen[name];
      ASSERT_EQ(watching.shownAtFirstRead.count(name), 1u) << name;
      EXPECT_EQ(watching.shownAtFirstRead[name].find(line) != std::string::npos, presenting)
          << name << ": " << watching.shownAtFirstRead[name];
    }
  }
}

}  // namespace
}  // namespace program
