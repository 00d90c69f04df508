/*
 * Tells whether a file range is in memory, asking cachestat about the descriptor first and mincore
 * about the mapping when that fails. ENOSYS is remembered process-wide, so later calls skip the
 * first route; another error falls back for that call only. Both routes widen the range down to a
 * page start and count a partly covered last page as whole.
 */
#include "platform/posix/page_cache.h"

#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <memory>
#include <new>

namespace platform::posix {

namespace {

// cachestat(2), from Linux 6.5; the C library has no wrapper for it yet.
#ifndef SYS_cachestat
#define SYS_cachestat 451
#endif
// The kernel reads this struct and fills the next by layout, so field order and widths must stay.
struct CachestatRange {
  uint64_t offset;
  uint64_t length;
};
struct Cachestat {
  uint64_t cached;
  uint64_t dirty;
  uint64_t writeback;
  uint64_t evicted;
  uint64_t recentlyEvicted;
};
// Relaxed order suffices: a thread that sees the old value just makes one more failing call.
std::atomic<bool> cachestatMissing{false};

// mincore(2) on the mapping: reliable for files the process may write; for
// others newer kernels only tell which pages are mapped already.
bool ResidentInMapping(const uint8_t* mapped, size_t count) {
  const size_t page = PageSize();
  const auto address = reinterpret_cast<uintptr_t>(mapped);
  const uintptr_t begin = address & ~(page - 1);
  const size_t length = address + count - begin;
  const size_t pages = (length + page - 1) / page;
  const std::unique_ptr<unsigned char[]> resident(new (std::nothrow) unsigned char[pages]);
  if (!resident || mincore(reinterpret_cast<void*>(begin), length, resident.get()) != 0) {
    return true;
  }
  for (size_t i = 0; i < pages; ++i) {
    if ((resident[i] & 1) == 0) return false;
  }
  return true;
}

}  // namespace

size_t PageSize() {
  static const size_t size = [] {
    const long page = sysconf(_SC_PAGESIZE);
    return page > 0 ? static_cast<size_t>(page) : size_t{4096};
  }();
  return size;
}

bool InPageCache(int descriptor, const uint8_t* mapped, int64_t offset, size_t count) {
  if (count == 0) return true;
  if (!cachestatMissing.load(std::memory_order_relaxed)) {
    const size_t page = PageSize();
    const auto first = static_cast<uint64_t>(offset) / page * page;
    // With 4096-byte pages, offset 5000 and count 4000 give first 4096 and length 4904, so two
    // cached pages are needed.
    CachestatRange range{first, static_cast<uint64_t>(offset) + count - first};
    Cachestat stat{};
    if (syscall(SYS_cachestat, descriptor, &range, &stat, 0) == 0) {
      return stat.cached >= (range.length + page - 1) / page;
    }
    if (errno == ENOSYS) cachestatMissing.store(true, std::memory_order_relaxed);
  }
  return ResidentInMapping(mapped, count);
}

}  // namespace platform::posix
