// OpenAndFind, the backward search for the settings block's identifier,
// through the host Dos, against three reads of the bytes the search goes
// through (from the block to the end of the file) that bypass the DOS layer: a
// plain forward read in 128 KiB host reads; the device's own limit, direct
// reads (O_DIRECT) of 4 MiB into aligned huge-page memory, one after another;
// and those direct reads with each one's bytes looked at once before the next
// read begins. The last is what any reader that must see every byte is held
// to: on some hosts (a virtual machine whose disk is a process of the host)
// the disk's transfers slow down when the processor has just read the memory
// they land in, which the direct reads alone never do. On a
// 256 MiB file once with the block near the start, so nearly all of it is
// searched, once with it 16 MiB before the end; and on a 1 GiB file with the
// block near the start, so the whole file is read. Each with a warm page
// cache and with a cold one.
//
// The file is filled with the bytes of a real executable (this program's own,
// unless another is named on the command line) laid end to end, so every byte
// value, the identifier's first one among them, comes at the rate it has in a
// program; copies of the whole identifier are broken, so the only one is the
// block's.
//
// Every search pass is paired with a pass of each read over the same bytes,
// run right after or right before it (the order turns round from one pair to
// the next), so a moment when the machine is slow weighs on all four; each
// pair gives a ratio for each read, its time over the search's: 1 is as fast
// as that read, above 1 faster. A cold pass starts right after its own
// emptying of the page cache: a read that starts later finds the disk in
// another state and takes several times as long.
//
// Printed per case: the least, median and greatest of each ratio, and the
// median times and speeds. Where the file system refuses direct reads
// (tmpfs) the device's limit is left out, with a note. Cold passes need the right to write
// /proc/sys/vm/drop_caches (root); where that is not allowed they are
// skipped, with a note.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/exe_patcher.h"
#include "common/settings_block.h"
#include "test_helpers.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int64_t kFileSize = int64_t{256} << 20;
constexpr int64_t kWholeFileSize = int64_t{1} << 30;
constexpr size_t kChunkSize = size_t{1} << 20;
constexpr size_t kReadSize = size_t{128} << 10;
constexpr size_t kDirectReadSize = size_t{4} << 20;
constexpr size_t kDirectAlignment = 4096;
constexpr size_t kHugePage = size_t{2} << 20;
constexpr int kWarmPairs = 17;
constexpr int kColdPairs = 9;
constexpr int kWarmUpPairs = 2;

struct Placement {
  const char* label;
  const char* fileName;
  int64_t fileSize;
  int64_t blockOffset;
};
constexpr Placement kPlacements[] = {
    {"256 MiB, block near the start", "ZOVSTART.EXE", kFileSize, 1000},
    {"256 MiB, block near the end", "ZOVEND.EXE", kFileSize,
     kFileSize - (int64_t{16} << 20) + 1000},
    {"1 GiB, block near the start", "ZOVWHOLE.EXE", kWholeFileSize, 1000},
};

// The first place at or after from where chunk holds id, or npos.
size_t FindId(const std::vector<uint8_t>& chunk, size_t from, const uint8_t* id) {
  const auto at = std::search(chunk.begin() + static_cast<std::ptrdiff_t>(from), chunk.end(), id,
                              id + common::IdSize);
  return at == chunk.end() ? std::string::npos : static_cast<size_t>(at - chunk.begin());
}

// Writes fileSize bytes of filler, tiled from its start, with block at
// blockOffset. A copy of the identifier anywhere else, within the filler or
// where the filler meets the block, loses its last byte's value: that byte
// always lies in the chunk being written, whose start keeps the last bytes of
// the one before so a copy across chunks is seen too. False when the file
// cannot be written.
bool WriteBigExe(const fs::path& path, const std::vector<uint8_t>& filler,
                 const common::SettingsBlock& block, int64_t fileSize, int64_t blockOffset) {
  const uint8_t* id = block.Id();
  constexpr size_t kCarry = common::IdSize - 1;
  std::vector<uint8_t> chunk(kCarry + kChunkSize);
  size_t tile = 0;  // the place in filler of the byte at done
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (int64_t done = 0; done < fileSize && out; done += static_cast<int64_t>(kChunkSize)) {
    // chunk[kCarry] is the byte at done; chunk[0, kCarry) the bytes before it.
    std::copy(chunk.end() - kCarry, chunk.end(), chunk.begin());
    for (size_t i = 0; i < kChunkSize; ++i) {
      chunk[kCarry + i] = filler[tile];
      if (++tile == filler.size()) tile = 0;
    }
    for (size_t i = 0; i < block.size(); ++i) {
      const int64_t at = blockOffset + static_cast<int64_t>(i) - done;
      if (at >= 0 && at < static_cast<int64_t>(kChunkSize))
        chunk[kCarry + static_cast<size_t>(at)] = block.data()[i];
    }
    const size_t firstScan = done == 0 ? kCarry : 0;
    for (size_t at = FindId(chunk, firstScan, id); at != std::string::npos;
         at = FindId(chunk, at + 1, id)) {
      if (done + static_cast<int64_t>(at) - static_cast<int64_t>(kCarry) == blockOffset) continue;
      chunk[at + common::IdSize - 1] ^= 0x20;
    }
    out.write(reinterpret_cast<const char*>(chunk.data() + kCarry),
              static_cast<std::streamsize>(kChunkSize));
  }
  out.flush();
  return static_cast<bool>(out);
}

std::vector<uint8_t> ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Empties the host's page cache; false when this process may not.
bool DropCaches() {
  sync();
  std::ofstream control("/proc/sys/vm/drop_caches");
  control << "1\n";
  control.flush();
  return static_cast<bool>(control);
}

double Milliseconds(Clock::duration elapsed) {
  return std::chrono::duration<double, std::milli>(elapsed).count();
}

// One search pass: its time in ms, or a negative number when the block was not
// found where it lies.
double TimeSearch(dos::Dos& dos, const common::SettingsBlock& block, const Placement& where) {
  const std::string name = std::string("C:\\") + where.fileName;
  const Clock::time_point start = Clock::now();
  common::ExePatcher patcher(dos);
  const bool found = patcher.OpenAndFind(name, common::StampMode::LeaveToSystem, block.Id(),
                                         static_cast<uint16_t>(common::IdSize));
  const bool right = found && patcher.FoundOffset() == where.blockOffset;
  if (found) patcher.Close();
  const Clock::time_point end = Clock::now();
  return right ? Milliseconds(end - start) : -1;
}

// One read pass over the bytes the search goes through: its time in ms, or a
// negative number when the file cannot be read whole.
double TimeRead(const fs::path& path, const Placement& where) {
  static std::vector<uint8_t> buffer(kReadSize);
  const Clock::time_point start = Clock::now();
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return -1;
  int64_t total = 0;
  ssize_t got = 0;
  while ((got = pread(descriptor, buffer.data(), kReadSize, where.blockOffset + total)) > 0)
    total += got;
  close(descriptor);
  const Clock::time_point end = Clock::now();
  return got == 0 && total == where.fileSize - where.blockOffset ? Milliseconds(end - start) : -1;
}

// Memory for direct reads, aligned on a huge page and asked to be made of
// them, where the disk's transfers land fastest; null when there is none.
uint8_t* DirectBuffer() {
  static uint8_t* buffer = []() -> uint8_t* {
    void* const map = mmap(nullptr, kDirectReadSize + kHugePage, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED) return nullptr;
    auto* const aligned = reinterpret_cast<uint8_t*>(
        (reinterpret_cast<uintptr_t>(map) + kHugePage - 1) / kHugePage * kHugePage);
#ifdef MADV_HUGEPAGE
    madvise(aligned, kDirectReadSize, MADV_HUGEPAGE);
#endif
    return aligned;
  }();
  return buffer;
}

// Where the folds go, so the loads that make them are kept.
volatile uint64_t gSeen = 0;

// Loads every byte of bytes[0, count) once, as a reader that looks at them
// must.
uint64_t LookAt(const uint8_t* bytes, size_t count) {
  uint64_t fold = 0;
  for (size_t i = 0; i + sizeof fold <= count; i += sizeof fold) {
    uint64_t word;
    std::memcpy(&word, bytes + i, sizeof word);
    fold ^= word;
  }
  return fold;
}

// One pass of the device's limit: the same bytes, from the aligned offset at
// or below the block, read straight from the disk, each read's bytes looked at
// before the next read when look is set. Its time in ms, 0 when the file
// system refuses direct reads, or a negative number when the file cannot be
// read whole.
double TimeDirectRead(const fs::path& path, const Placement& where, bool look) {
  uint8_t* const buffer = DirectBuffer();
  if (buffer == nullptr) return -1;
  const Clock::time_point start = Clock::now();
  const int descriptor = open(path.c_str(), O_RDONLY | O_DIRECT | O_CLOEXEC);
  if (descriptor < 0) return errno == EINVAL ? 0 : -1;
  const int64_t from = where.blockOffset / int64_t{kDirectAlignment} * int64_t{kDirectAlignment};
  int64_t total = 0;
  ssize_t got = 0;
  uint64_t fold = 0;
  while ((got = pread(descriptor, buffer, kDirectReadSize, from + total)) > 0) {
    if (look) fold ^= LookAt(buffer, static_cast<size_t>(got));
    total += got;
  }
  gSeen = fold;
  const bool refused = got < 0 && errno == EINVAL && total == 0;
  close(descriptor);
  const Clock::time_point end = Clock::now();
  if (refused) return 0;
  return got == 0 && total == where.fileSize - from ? Milliseconds(end - start) : -1;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t half = values.size() / 2;
  return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

// The times of one pair, in ms; direct and looked are 0 where direct reads
// are refused.
struct Pair {
  double search;
  double read;
  double direct;
  double looked;  // the direct reads with their bytes looked at
};

// Runs count pairs, the order of the four passes turned round by one from
// each pair to the next; a cold pass empties the page cache right before it.
// False when a pass fails.
bool RunPairs(dos::Dos& dos, const common::SettingsBlock& block, const fs::path& path,
              const Placement& where, bool cold, int count, std::vector<Pair>& pairs) {
  for (int i = 0; i < count; ++i) {
    Pair pair{};
    for (int pass = 0; pass < 4; ++pass) {
      if (cold) DropCaches();
      switch ((pass + i) % 4) {
        case 0:
          pair.search = TimeSearch(dos, block, where);
          break;
        case 1:
          pair.read = TimeRead(path, where);
          break;
        case 2:
          pair.direct = TimeDirectRead(path, where, false);
          break;
        default:
          pair.looked = TimeDirectRead(path, where, true);
          break;
      }
    }
    if (pair.search <= 0 || pair.read <= 0 || pair.direct < 0 || pair.looked < 0) return false;
    pairs.push_back(pair);
  }
  return true;
}

// Gigabytes a second of bytes read in ms.
double Speed(int64_t bytes, double ms) {
  return static_cast<double>(bytes) / ms / 1e6;
}

// Prints the least, median and greatest of ratios, and the median of times
// with its speed over bytes.
void PrintRatios(const char* label, const std::vector<double>& ratios,
                 const std::vector<double>& times, const char* what, int64_t bytes) {
  std::printf("  %-24s ratio min %.2f / median %.2f / max %.2f (%s %.1f ms %.2f GB/s)\n", label,
              *std::min_element(ratios.begin(), ratios.end()), Median(ratios),
              *std::max_element(ratios.begin(), ratios.end()), what, Median(times),
              Speed(bytes, Median(times)));
}

void Report(const std::string& name, const Placement& where, const std::vector<Pair>& pairs) {
  std::vector<double> toRead, toDirect, toLooked, searches, reads, directs, looked;
  for (const Pair& pair : pairs) {
    toRead.push_back(pair.read / pair.search);
    searches.push_back(pair.search);
    reads.push_back(pair.read);
    if (pair.direct > 0 && pair.looked > 0) {
      toDirect.push_back(pair.direct / pair.search);
      directs.push_back(pair.direct);
      toLooked.push_back(pair.looked / pair.search);
      looked.push_back(pair.looked);
    }
  }
  const int64_t bytes = where.fileSize - where.blockOffset;
  std::printf("%s (%zu pairs, search %.1f ms %.2f GB/s):\n", name.c_str(), pairs.size(),
              Median(searches), Speed(bytes, Median(searches)));
  PrintRatios("to the plain read:", toRead, reads, "read", bytes);
  if (toDirect.empty()) {
    std::printf("  to the device limit: not measured, the file system refuses direct reads\n");
  } else {
    PrintRatios("to the device limit:", toDirect, directs, "direct reads", bytes);
    PrintRatios("to it, bytes looked at:", toLooked, looked, "direct reads", bytes);
  }
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2) {
    std::fprintf(stderr, "usage: %s [EXECUTABLE-TO-FILL-WITH]\n", argv[0]);
    return 2;
  }
  const fs::path fillerPath = argc == 2 ? fs::path(argv[1]) : fs::path("/proc/self/exe");
  const std::vector<uint8_t> filler = ReadWhole(fillerPath);
  if (filler.size() < common::IdSize) {
    std::fprintf(stderr, "cannot read %s to fill the test files with\n", fillerPath.c_str());
    return 1;
  }
  std::printf("filler: %s, %zu bytes, byte 0x05 %.2f per KiB\n", fillerPath.c_str(), filler.size(),
              static_cast<double>(std::count(filler.begin(), filler.end(), uint8_t{5})) * 1024 /
                  static_cast<double>(filler.size()));

  testing_support::TempDrives drives;
  const auto dos = drives.MakeDos();
  const common::SettingsBlock block;
  for (const Placement& where : kPlacements) {
    if (!WriteBigExe(drives.Root() / where.fileName, filler, block, where.fileSize,
                     where.blockOffset)) {
      std::fprintf(stderr, "cannot write the %lld-byte test file\n",
                   static_cast<long long>(where.fileSize));
      return 1;
    }
  }
  sync();

  const bool coldAllowed = access("/proc/sys/vm/drop_caches", W_OK) == 0 && DropCaches();
  for (const Placement& where : kPlacements) {
    const fs::path path = drives.Root() / where.fileName;
    for (const bool cold : {false, true}) {
      const std::string name = std::string(where.label) + (cold ? ", cold" : ", warm");
      if (cold && !coldAllowed) {
        std::printf("%s: skipped, the page cache cannot be dropped here (needs root)\n",
                    name.c_str());
        continue;
      }
      // The warm-up also brings the whole file back into the page cache after
      // a cold case emptied it.
      std::vector<Pair> pairs;
      if (!cold) {
        std::ifstream whole(path, std::ios::binary);
        std::vector<char> buffer(kReadSize);
        while (whole.read(buffer.data(), static_cast<std::streamsize>(buffer.size()))) {
        }
      }
      if (!RunPairs(*dos, block, path, where, cold, kWarmUpPairs, pairs)) {
        std::fprintf(stderr, "%s: the block was not found where it lies, or a read failed\n",
                     name.c_str());
        return 1;
      }
      pairs.clear();
      if (!RunPairs(*dos, block, path, where, cold, cold ? kColdPairs : kWarmPairs, pairs)) {
        std::fprintf(stderr, "%s: the block was not found where it lies, or a read failed\n",
                     name.c_str());
        return 1;
      }
      Report(name, where, pairs);
    }
  }
  return 0;
}
