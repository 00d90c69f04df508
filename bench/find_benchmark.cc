// OpenAndFind on a 256 MiB file whose settings block lies near its start, so
// nearly the whole file is searched backwards, beside a plain sequential read
// of the same file in 4096-byte reads through the same DOS layer. Prints both
// throughputs and their ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "common/exe_patcher.h"
#include "common/settings_block.h"
#include "test_helpers.h"

namespace {

constexpr int64_t kFileSize = int64_t{256} << 20;
constexpr int64_t kChunkSize = int64_t{1} << 20;
constexpr int64_t kBlockOffset = 1000;
constexpr char kExeName[] = "C:\\ZOV.EXE";

struct Setup {
  testing_support::TempDrives drives;
  std::unique_ptr<dos::HostDos> dos;
  common::SettingsBlock block;
};
Setup* setup = nullptr;

bool WriteBigExe(const std::filesystem::path& path, const common::SettingsBlock& block) {
  const testing_support::Bytes first =
      testing_support::MakeExeBytes(kChunkSize, kBlockOffset, block.data(), block.size(), 1);
  const testing_support::Bytes rest = testing_support::MakeExeBytes(kChunkSize, 0, nullptr, 0, 2);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (int64_t done = 0; done < kFileSize && out; done += kChunkSize) {
    const testing_support::Bytes& chunk = done == 0 ? first : rest;
    out.write(reinterpret_cast<const char*>(chunk.data()), kChunkSize);
  }
  return static_cast<bool>(out);
}

void BM_OpenAndFind(benchmark::State& state) {
  for (auto _ : state) {
    common::ExePatcher patcher(*setup->dos);
    if (!patcher.OpenAndFind(kExeName, common::StampMode::LeaveToSystem, setup->block.Id(),
                             common::IdSize) ||
        patcher.FoundOffset() != kBlockOffset) {
      state.SkipWithError("the block was not found where it lies");
      break;
    }
    patcher.Close();
  }
  state.SetBytesProcessed(state.iterations() * (kFileSize - kBlockOffset));
}

void BM_SequentialRead(benchmark::State& state) {
  static uint8_t buffer[4096];
  for (auto _ : state) {
    dos::Handle handle = -1;
    if (setup->dos->Open(kExeName, dos::Access::ReadOnly, handle) != dos::kOk) {
      state.SkipWithError("cannot open the file");
      break;
    }
    int64_t total = 0;
    uint32_t got = 0;
    while (setup->dos->Read(handle, buffer, sizeof buffer, got) == dos::kOk && got > 0)
      total += got;
    setup->dos->Close(handle);
    if (total != kFileSize) {
      state.SkipWithError("short read");
      break;
    }
    benchmark::DoNotOptimize(buffer);
  }
  state.SetBytesProcessed(state.iterations() * kFileSize);
}

BENCHMARK(BM_OpenAndFind)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SequentialRead)->Unit(benchmark::kMillisecond)->UseRealTime();

// The console report, plus the throughput of each benchmark for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const auto rate = run.counters.find("bytes_per_second");
      if (run.run_type != Run::RT_Iteration || run.error_occurred || rate == run.counters.end())
        continue;
      const std::string name = run.benchmark_name();
      bytesPerSecond_[name.substr(0, name.find('/'))] = rate->second.value;
    }
  }

  void PrintRatio() const {
    const auto find = bytesPerSecond_.find("BM_OpenAndFind");
    const auto read = bytesPerSecond_.find("BM_SequentialRead");
    if (find == bytesPerSecond_.end() || read == bytesPerSecond_.end()) return;
    const double mib = 1024.0 * 1024.0;
    std::printf("OpenAndFind %.1f MiB/s, sequential read %.1f MiB/s, ratio %.2f\n",
                find->second / mib, read->second / mib, find->second / read->second);
  }

 private:
  std::map<std::string, double> bytesPerSecond_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  Setup owned;
  owned.dos = owned.drives.MakeDos();
  if (!WriteBigExe(owned.drives.Root() / "ZOV.EXE", owned.block)) {
    std::fprintf(stderr, "cannot write the %lld-byte test file\n",
                 static_cast<long long>(kFileSize));
    return 1;
  }
  setup = &owned;

  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio();
  benchmark::Shutdown();
  setup = nullptr;
  return 0;
}
