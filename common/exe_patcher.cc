#include "common/exe_patcher.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <thread>

namespace common {

namespace {

// The index of the first occurrence of id in bytes[0, count), or -1.
int32_t FindInWindow(const uint8_t* bytes, size_t count, const uint8_t* id, size_t idLength) {
  if (idLength == 0 || count < idLength) return -1;
  const uint8_t* const last = bytes + (count - idLength);
  for (const uint8_t* p = bytes; p <= last; ++p) {
    p = static_cast<const uint8_t*>(std::memchr(p, id[0], static_cast<size_t>(last - p) + 1));
    if (p == nullptr) return -1;
    if (std::memcmp(p, id, idLength) == 0) return static_cast<int32_t>(p - bytes);
  }
  return -1;
}

uint16_t IoStatus(dos::ErrorCode error) {
  return static_cast<uint16_t>(kIoErrorOffset + error);
}

}  // namespace

ExePatcher::ExePatcher(dos::Dos& dos) : dos_(dos) {}

ExePatcher::~ExePatcher() {
  if (open_) ExePatcher::Close();
}

bool ExePatcher::Open(std::string_view name, StampMode mode, uint16_t windowSize,
                      dos::Access access) {
  mode_ = mode;
  position_ = 0;
  window_.reset();
  status_ = 0;
  bufferSize_ = windowSize;

  if (windowSize < kMinWindowSize) return FailOpen(kNoMemory);
  window_.reset(new (std::nothrow) uint8_t[windowSize]);
  if (!window_) return FailOpen(kNoMemory);
  if (name.size() > kMaxFileNameLength) return FailOpen(dos::kPathNotFound);

  dos::Handle handle = -1;
  if (const dos::ErrorCode error = dos_.Open(name, access, handle)) {
    return FailOpen(error);
  }
  file_ = handle;
  open_ = true;
  locked_ = false;
  lockUnavailable_ = false;
  name_ = name;
  knownSize_ = -1;
  known_.clear();
  if (dos_.GetStamp(file_, originalStamp_) != dos::kOk) originalStamp_ = 0;
  return true;
}

bool ExePatcher::OpenAndFind(std::string_view name, StampMode mode, const uint8_t* id,
                             uint16_t idLength, dos::Access access) {
  if (!Open(name, mode, kFindWindowSize, access)) return false;
  if (FindFromEnd(id, idLength, 0)) return true;

  // The file was only read: closing it leaves its stamp as it was, whatever the mode.
  dos_.Close(file_);
  file_ = -1;
  open_ = false;
  if (status_ == 0) return FailOpen(kIdNotFound);
  return FailOpen(status_ == kFileChanged ? kFileChanged
                                          : static_cast<uint16_t>(status_ - kIoErrorOffset));
}

dos::ErrorCode ExePatcher::LockWaiting() {
  constexpr std::chrono::milliseconds kRetry{20};
  const auto giveUp = std::chrono::steady_clock::now() + lockWait_;
  for (;;) {
    const dos::ErrorCode error = dos_.Lock(file_);
    if (error == dos::kOk) locked_ = true;
    if (error == dos::kNotSupported) {
      // As before there were locks: the check of the file before the store
      // still keeps a stale block out.
      lockUnavailable_ = true;
      return dos::kOk;
    }
    if (error != dos::kLockViolation || std::chrono::steady_clock::now() >= giveUp) return error;
    std::this_thread::sleep_for(kRetry);
  }
}

dos::ErrorCode ExePatcher::HoldLock() {
  if (!open_) return dos::kFileNotOpen;
  if (locked_) return dos::kOk;
  return LockWaiting();
}

bool ExePatcher::FailOpen(uint16_t code) {
  window_.reset();
  openFailureCode_ = code;
  return false;
}

bool ExePatcher::FailSearch(dos::ErrorCode error) {
  status_ = IoStatus(error);
  return false;
}

bool ExePatcher::FindFromEnd(const uint8_t* id, uint16_t idLength, int32_t tailSkip) {
  if (!open_ || !window_) return FailSearch(dos::kFileNotOpen);
  position_ = 0;
  // With an identifier as long as the window the windows could not move on.
  if (idLength == 0 || idLength >= bufferSize_) return false;

  int64_t size = 0;
  if (const dos::ErrorCode error = dos_.Seek(file_, 0, dos::SeekFrom::End, size)) {
    return FailSearch(error);
  }
  // The windows step backwards from the end, each overlapping the one after
  // it by idLength bytes; the first window that holds the identifier decides,
  // and in it the first copy. That window is the one that holds the last copy
  // of all, so the file is searched for that copy and then only its window
  // for an earlier one.
  const int64_t window = bufferSize_;
  const int64_t step = window - idLength;
  // Offsets are signed 32-bit: the search never starts beyond what they can address.
  const int64_t end = std::min<int64_t>(size - tailSkip, std::numeric_limits<int32_t>::max());
  const int64_t first = std::max<int64_t>(end - window, 0);
  const int64_t firstStop = std::min(first + window, size);
  int64_t last = -1;
  if (const dos::ErrorCode error = dos_.FindLast(file_, 0, firstStop, id, idLength, last)) {
    return FailFind(error);
  }
  if (last < 0) return false;

  // The window of the last copy: the last one to start at or before it.
  const int64_t back = (first - last + step - 1) / step;
  const int64_t start = std::max<int64_t>(first - back * step, 0);
  const int64_t stop = back == 0 ? firstStop : first - (back - 1) * step + idLength;
  int64_t reached = 0;
  uint32_t got = 0;
  dos::ErrorCode error = dos_.Seek(file_, start, dos::SeekFrom::Start, reached);
  const auto count = static_cast<uint32_t>(stop - start);
  if (error == dos::kOk) error = dos_.Read(file_, window_.get(), count, got);
  if (error == dos::kOk && got < count) error = dos::kShortRead;
  if (error != dos::kOk) return FailFind(error);
  const int32_t match = FindInWindow(window_.get(), count, id, idLength);
  if (match < 0) {
    // The copy found a moment ago is gone: the file was rewritten meanwhile.
    status_ = kFileChanged;
    return false;
  }
  position_ = static_cast<int32_t>(start + match);
  Know(size, position_, id, idLength);
  return true;
}

bool ExePatcher::FailFind(dos::ErrorCode error) {
  // The size was read at the start: a file that ends sooner now was cut
  // while it was searched.
  if (error != dos::kShortRead) return FailSearch(error);
  status_ = kFileChanged;
  return false;
}

int32_t ExePatcher::FoundOffset() const {
  return status_ != 0 ? 0 : position_;
}

void ExePatcher::Load(int32_t offset, uint8_t* destination, uint16_t count) {
  status_ = 0;
  if (!open_) {
    status_ = IoStatus(dos::kFileNotOpen);
    return;
  }
  int64_t reached = 0;
  dos::ErrorCode error = dos_.Seek(file_, offset, dos::SeekFrom::Start, reached);
  if (error == dos::kOk) {
    uint32_t got = 0;
    error = dos_.Read(file_, destination, count, got);
    if (error == dos::kOk && got < count) error = dos::kShortRead;
  }
  int64_t size = 0;
  if (error == dos::kOk) error = dos_.Seek(file_, 0, dos::SeekFrom::End, size);
  if (error != dos::kOk) {
    status_ = IoStatus(error);
    return;
  }
  Know(size, offset, destination, count);
}

void ExePatcher::Know(int64_t size, int32_t offset, const uint8_t* bytes, size_t count) {
  knownSize_ = size;
  knownOffset_ = offset;
  known_.assign(bytes, bytes + count);
}

uint16_t ExePatcher::CheckUnchanged(int64_t& size) {
  // Another program may have rewritten the file in place, or put a new one
  // under its name (a reinstallation): the block here would then land on
  // bytes that are not the block.
  if (!dos_.IsFileAt(file_, name_)) return kFileChanged;
  if (const dos::ErrorCode error = dos_.Seek(file_, 0, dos::SeekFrom::End, size)) {
    return IoStatus(error);
  }
  if (knownSize_ >= 0 && size != knownSize_) return kFileChanged;
  if (known_.empty()) return 0;
  std::vector<uint8_t> now(known_.size());
  int64_t reached = 0;
  dos::ErrorCode error = dos_.Seek(file_, knownOffset_, dos::SeekFrom::Start, reached);
  uint32_t got = 0;
  if (error == dos::kOk)
    error = dos_.Read(file_, now.data(), static_cast<uint32_t>(now.size()), got);
  if (error != dos::kOk) return IoStatus(error);
  return got == now.size() && now == known_ ? 0 : kFileChanged;
}

void ExePatcher::Store(int32_t offset, const uint8_t* source, uint16_t count) {
  // An error still pending means the block in memory may not be the file's:
  // writing it could corrupt the file.
  if (status_ != 0) return;
  if (!open_) {
    status_ = IoStatus(dos::kFileNotOpen);
    return;
  }
  // A lock held since before the load stays for Close; one taken here is
  // this store's alone.
  const bool ownLock = !locked_;
  if (ownLock) {
    if (const dos::ErrorCode error = LockWaiting()) {
      status_ = IoStatus(error);
      return;
    }
  }
  int64_t size = 0;
  if (const uint16_t changed = CheckUnchanged(size); changed != 0) {
    status_ = changed;
    if (ownLock) Unlock();
    return;
  }
  int64_t reached = 0;
  dos::ErrorCode error = dos_.Seek(file_, offset, dos::SeekFrom::Start, reached);
  if (error == dos::kOk) {
    uint32_t written = 0;
    error = dos_.Write(file_, source, count, written);
    if (error == dos::kOk && written < count) error = dos::kShortWrite;
  }
  // Success is reported only once the bytes are on the disk.
  if (error == dos::kOk) error = dos_.Commit(file_);
  if (ownLock) Unlock();
  if (error != dos::kOk) {
    // Some bytes may have been written: the next check then finds them changed.
    status_ = IoStatus(error);
    return;
  }
  Know(std::max<int64_t>(size, int64_t{offset} + count), offset, source, count);
}

void ExePatcher::Unlock() {
  if (!locked_) return;
  dos_.Unlock(file_);
  locked_ = false;
}

uint16_t ExePatcher::TakeStatus() {
  const uint16_t status = status_;
  status_ = 0;
  return status;
}

void ExePatcher::Close() {
  window_.reset();
  if (!open_) {
    status_ = dos::kFileNotOpen;
    return;
  }
  switch (mode_) {
    case StampMode::KeepOriginal:
      dos_.SetStamp(file_, originalStamp_);
      break;
    case StampMode::TodayOriginalTime: {
      dos::DosDateTime stamp = dos::UnpackStamp(originalStamp_);
      const dos::DosDate today = dos_.Today();
      stamp.year = today.year;
      stamp.month = today.month;
      stamp.day = today.day;
      originalStamp_ = dos::PackStamp(stamp);
      dos_.SetStamp(file_, originalStamp_);
      break;
    }
    case StampMode::LeaveToSystem:
      break;
  }
  // Closing the file ends its lock.
  status_ = dos_.Close(file_);
  file_ = -1;
  open_ = false;
  locked_ = false;
}

}  // namespace common
