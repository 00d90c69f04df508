// What keeping host links inside their drive costs: opening and closing a
// file four folders deep on drive C:, by the kernel's confinement (openat2),
// by the walk that hosts without it use, and as a plain open(2) and close(2)
// of the same host path beside them, and the matching of DOS names to host
// names that comes before any of it. One of the folders on the way is a host
// link that stays inside the drive, as an installation may hold.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "test_helpers.h"

namespace {

namespace fs = std::filesystem;

struct Setup {
  Setup() {
    const fs::path root = drives.Root();
    testing_support::WriteFile(root / "A/B/REAL/D/ZOV.EXE", "z");
    fs::create_directory_symlink("REAL", root / "A/B/C");
    hostPath = (root / "A/B/C/D/ZOV.EXE").string();
    dos = drives.MakeDos();
  }
  testing_support::TempDrives drives;
  std::unique_ptr<platform::posix::HostDos> dos;
  std::string hostPath;
};

Setup& TheSetup() {
  static Setup setup;
  return setup;
}

void OpenAndClose(benchmark::State& state, platform::posix::LinkConfinement how) {
  Setup& setup = TheSetup();
  setup.dos->SetLinkConfinement(how);
  for (auto _ : state) {
    dos::Handle handle = -1;
    if (setup.dos->Open("C:\\A\\B\\C\\D\\ZOV.EXE", dos::Access::ReadOnly, handle) != dos::kOk) {
      state.SkipWithError("the file did not open");
      break;
    }
    setup.dos->Close(handle);
  }
}

void BM_DosOpenKernel(benchmark::State& state) {
  OpenAndClose(state, platform::posix::LinkConfinement::Kernel);
}
void BM_DosOpenWalk(benchmark::State& state) {
  OpenAndClose(state, platform::posix::LinkConfinement::Walk);
}
// The DOS names matched to host names alone, which every call does first.
void BM_DosResolveOnly(benchmark::State& state) {
  Setup& setup = TheSetup();
  std::string host;
  for (auto _ : state) {
    if (setup.dos->HostPath("C:\\A\\B\\C\\D\\ZOV.EXE", host) != dos::kOk) {
      state.SkipWithError("the path did not resolve");
      break;
    }
  }
}
void BM_PlainOpen(benchmark::State& state) {
  const std::string& path = TheSetup().hostPath;
  for (auto _ : state) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      state.SkipWithError("the file did not open");
      break;
    }
    close(fd);
  }
}

BENCHMARK(BM_DosOpenKernel);
BENCHMARK(BM_DosOpenWalk);
BENCHMARK(BM_DosResolveOnly);
BENCHMARK(BM_PlainOpen);

}  // namespace

BENCHMARK_MAIN();
