// A home folder holding the folders that the DOSBox configuration of the
// tests (fixtures/dosbox-site.conf) mounts, for the tests that read it on its
// own and those that take a host's drives from it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "dos/dosbox_config.h"
#include "test_helpers.h"

namespace testing_support {

struct DosboxHome {
  DosboxHome() {
    for (const char* folder :
         {"dos/c", "dos/Phone Book", "dos/cd", "dos/a", "dos/gone", "work", "users/pat"})
      std::filesystem::create_directories(dir / folder);
  }
  // The home is this folder; pat's is users/pat; no one else has one.
  dos::HomeOf homeOf() const {
    return [this](const std::string& user) -> std::optional<std::string> {
      if (user.empty()) return path();
      if (user == "pat") return *this / "users/pat";
      return std::nullopt;
    };
  }
  std::string operator/(const std::string& name) const { return (dir / name).string(); }
  std::string path() const { return dir.path().string(); }
  TempDir dir;
};

}  // namespace testing_support
