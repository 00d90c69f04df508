// The composition root's PresentingDos under the installer: the copy line of
// a file is on the terminal while that file is opened and read, not only at
// the pause after it, so a slow copy shows which file it is on. The control
// case without it shows the screen going out late, as it did before.
#include "platform/presenting_dos.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "install_run.h"

namespace install_test {
namespace {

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
    platform::PresentingDos presented(watching, run.screen);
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
}  // namespace install_test
