// OpenAndFind on a 256 MiB file beside a plain sequential read of the part of
// the file the search goes through (from the settings block to the end), in
// 128 KiB host reads that bypass the DOS layer: its read-ahead would copy each
// byte twice and flatter the search. Once with the block near the start of
// the file, so nearly all of it is searched backwards, once with it 16 MiB
// before the end; each with a warm page cache and with a cold one.
// Prints for each case the search time, the read time and their ratio (read
// time over search time: 1 is as fast as reading) on lines of their own.
//
// A cold cache needs the right to write /proc/sys/vm/drop_caches (root); the
// cold figures are skipped, with a note, where that is not allowed.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/exe_patcher.h"
#include "common/settings_block.h"
#include "test_helpers.h"

namespace {

constexpr int64_t kFileSize = int64_t{256} << 20;
constexpr int64_t kChunkSize = int64_t{1} << 20;
constexpr uint32_t kReadSize = uint32_t{128} << 10;

struct Placement {
  const char* label;
  const char* dosName;
  int64_t blockOffset;
};
constexpr Placement kPlacements[] = {
    {"block near the start", "C:\\ZOVSTART.EXE", 1000},
    {"block near the end", "C:\\ZOVEND.EXE", kFileSize - (int64_t{16} << 20) + 1000},
};

struct Setup {
  testing_support::TempDrives drives;
  std::unique_ptr<platform::posix::HostDos> dos;
  common::SettingsBlock block;
};
Setup* setup = nullptr;

bool WriteBigExe(const std::filesystem::path& path, const common::SettingsBlock& block,
                 int64_t blockOffset) {
  const testing_support::Bytes plain = testing_support::MakeExeBytes(kChunkSize, 0, nullptr, 0, 2);
  const int64_t blockChunk = blockOffset / kChunkSize * kChunkSize;
  const testing_support::Bytes withBlock = testing_support::MakeExeBytes(
      kChunkSize, static_cast<size_t>(blockOffset - blockChunk), block.data(), block.size(), 1);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (int64_t done = 0; done < kFileSize && out; done += kChunkSize) {
    const testing_support::Bytes& chunk = done == blockChunk ? withBlock : plain;
    out.write(reinterpret_cast<const char*>(chunk.data()), kChunkSize);
  }
  return static_cast<bool>(out);
}

// Whether the page cache was emptied since the files were last read whole.
bool cacheDropped = false;

// Empties the host's page cache; false when this process may not.
bool DropCaches() {
  sync();
  std::ofstream control("/proc/sys/vm/drop_caches");
  control << "1\n";
  control.flush();
  cacheDropped = cacheDropped || static_cast<bool>(control);
  return static_cast<bool>(control);
}

// Reads every test file once, so that all of them are in the page cache.
void WarmCaches() {
  static std::vector<char> buffer(kReadSize);
  for (const Placement& where : kPlacements) {
    std::ifstream in(setup->drives.Root() / std::string(where.dosName).substr(3), std::ios::binary);
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()))) {
    }
  }
  cacheDropped = false;
}

// Before each timed pass: a cold pass empties the page cache; a warm one
// first reads the files again if a cold pass (they take turns) emptied it.
bool Prepare(benchmark::State& state, bool cold) {
  state.PauseTiming();
  bool ready = true;
  if (cold) {
    ready = DropCaches();
    if (!ready) state.SkipWithError("the page cache cannot be dropped here (needs root)");
  } else if (cacheDropped) {
    WarmCaches();
  }
  state.ResumeTiming();
  return ready;
}

void Search(benchmark::State& state, const Placement& where, bool cold) {
  for (auto _ : state) {
    if (!Prepare(state, cold)) break;
    common::ExePatcher patcher(*setup->dos);
    if (!patcher.OpenAndFind(where.dosName, common::StampMode::LeaveToSystem, setup->block.Id(),
                             common::IdSize) ||
        patcher.FoundOffset() != where.blockOffset) {
      state.SkipWithError("the block was not found where it lies");
      break;
    }
    patcher.Close();
  }
}

void SequentialRead(benchmark::State& state, const Placement& where, bool cold) {
  static std::vector<uint8_t> buffer(kReadSize);
  const int64_t span = kFileSize - where.blockOffset;
  const std::string path = (setup->drives.Root() / std::string(where.dosName).substr(3)).string();
  for (auto _ : state) {
    if (!Prepare(state, cold)) break;
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
      state.SkipWithError("cannot open the file");
      break;
    }
    int64_t total = 0;
    ssize_t got = 0;
    while ((got = pread(descriptor, buffer.data(), kReadSize, where.blockOffset + total)) > 0)
      total += got;
    close(descriptor);
    if (total != span) {
      state.SkipWithError("short read");
      break;
    }
    benchmark::DoNotOptimize(buffer.data());
  }
}

// The console report, then per case the median real time of a pass and the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // The median of the repetitions: one slow pass on a busy machine moves it least.
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median" ||
          run.error_occurred || run.iterations == 0)
        continue;
      const std::string name = run.run_name.function_name;
      seconds_[name] = run.real_accumulated_time / run.iterations;
    }
  }

  void PrintRatios(bool coldAllowed) const {
    for (const Placement& where : kPlacements) {
      for (const char* cache : {"warm", "cold"}) {
        const std::string name = std::string(where.label) + ", " + cache;
        if (std::string(cache) == "cold" && !coldAllowed) {
          std::printf("%s: skipped, the page cache cannot be dropped without root\n", name.c_str());
          continue;
        }
        const auto search = seconds_.find("search, " + name);
        const auto read = seconds_.find("read, " + name);
        if (search == seconds_.end() || read == seconds_.end()) continue;
        std::printf("%s: search %.1f ms\n", name.c_str(), search->second * 1e3);
        std::printf("%s: sequential 128 KiB reads %.1f ms\n", name.c_str(), read->second * 1e3);
        std::printf("%s: ratio %.2f\n", name.c_str(), read->second / search->second);
      }
    }
  }

 private:
  std::map<std::string, double> seconds_;
};

bool MayDropCaches() {
  return access("/proc/sys/vm/drop_caches", W_OK) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Repetitions of the searches and the reads take turns, so a disk or a host
  // that is busy for a while (writing back the test files, say) slows both.
  std::vector<char*> args(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave.data());
  argc = static_cast<int>(args.size());
  argv = args.data();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  Setup owned;
  owned.dos = owned.drives.MakeDos();
  for (const Placement& where : kPlacements) {
    const std::string file = std::string(where.dosName).substr(3);
    if (!WriteBigExe(owned.drives.Root() / file, owned.block, where.blockOffset)) {
      std::fprintf(stderr, "cannot write the %lld-byte test file\n",
                   static_cast<long long>(kFileSize));
      return 1;
    }
  }
  setup = &owned;

  const bool coldAllowed = MayDropCaches();
  for (const Placement& where : kPlacements) {
    for (const bool cold : {false, true}) {
      if (cold && !coldAllowed) continue;
      const std::string name = std::string(where.label) + (cold ? ", cold" : ", warm");
      for (const bool search : {true, false}) {
        auto* bench = benchmark::RegisterBenchmark(
            ((search ? "search, " : "read, ") + name).c_str(),
            [where, cold, search](benchmark::State& state) {
              search ? Search(state, where, cold) : SequentialRead(state, where, cold);
            });
        bench->Unit(benchmark::kMillisecond)->UseRealTime();
        bench->Repetitions(5);
        if (cold) bench->Iterations(3);
      }
    }
  }

  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios(coldAllowed);
  benchmark::Shutdown();
  setup = nullptr;
  return 0;
}
