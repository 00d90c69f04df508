// Finds a record inside an executable file by an identifier searched from the
// end of the file, and loads and stores it in place.
//
// Failures are values: a failed Open or OpenAndFind leaves its reason in the
// patcher's OpenFailureCode; Load, Store and the search leave 10000 plus the I/O error
// code in the status word, which TakeStatus reads and clears. A Store while the
// status holds an error writes nothing, so a file whose find or load failed is
// never written.
//
// Nor is a file that changed since it was read: before every Store the patcher
// checks that the name it opened still names the open file, that the file's
// size is the one it had, and that the bytes last found, loaded or stored are
// still there. If anything differs, nothing is written and the status is
// kFileChanged.
//
// A Store holds the file locked (Dos::Lock) while it checks and writes, so
// that no two programs' stores interleave; it waits up to LockWait for a lock
// another holds, then fails with 10000 + kLockViolation. Between the load and the
// store the file is not locked, so a program that keeps the patcher open for
// long (waiting for the user) keeps no other out: a store that comes after
// another program's is refused by the check above. A run that loads, changes
// and stores at once locks the file from before the load (HoldLock), so that
// two such runs take turns and each change is kept. On a file system that
// takes no locks (kNotSupported) the store goes on without the lock, the
// check above still guarding it, and LockUnavailable tells.
#pragma once

#include <chrono>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos.h"

namespace common {

enum class StampMode : uint8_t {
  KeepOriginal = 0,       // Close puts back the date and time read at open
  TodayOriginalTime = 1,  // Close sets today's date with the time read at open
  LeaveToSystem = 2,      // Close leaves the date and time alone
};

inline constexpr uint16_t kFindWindowSize = 4096;
inline constexpr uint16_t kMinWindowSize = 512;
inline constexpr uint16_t kNoMemory = 8;
inline constexpr uint16_t kIdNotFound = 7100;
inline constexpr uint16_t kFileChanged = 7101;
inline constexpr uint16_t kIoErrorOffset = 10000;
// Names longer than this cannot be opened (kPathNotFound), rather than being
// cut to a different, shorter path.
inline constexpr size_t kMaxFileNameLength = 79;
inline constexpr std::chrono::milliseconds kDefaultLockWait{5000};

class ExePatcher {
 public:
  explicit ExePatcher(dos::Dos& dos);
  // Closes the file as Close does when it is still open.
  ~ExePatcher();
  ExePatcher(const ExePatcher&) = delete;
  ExePatcher& operator=(const ExePatcher&) = delete;

  // The file is opened for reading and writing unless access says otherwise:
  // a patcher that only reads may take a read-only file, and its Store fails.
  // Opening takes no lock.
  bool Open(std::string_view name, StampMode mode, uint16_t windowSize,
            dos::Access access = dos::Access::ReadWrite);
  bool OpenAndFind(std::string_view name, StampMode mode, const uint8_t* id, uint16_t idLength,
                   dos::Access access = dos::Access::ReadWrite);
  // Searches backwards in windows that overlap by idLength; on success Position
  // is the offset of the identifier's first byte. A file cut short while it
  // is searched fails the search with kFileChanged.
  bool FindFromEnd(const uint8_t* id, uint16_t idLength, int32_t tailSkip);
  // Position, or 0 while the status holds an error.
  int32_t FoundOffset() const;
  void Load(int32_t offset, uint8_t* destination, uint16_t count);
  // Writes count bytes at offset and commits them to stable storage; a failed
  // commit is a failed store. Locks the file for the time it checks and
  // writes, unless HoldLock holds it already; a lock not had within LockWait
  // fails the store with 10000 + kLockViolation and writes nothing.
  void Store(int32_t offset, const uint8_t* source, uint16_t count);
  // Locks the open file now, waiting up to LockWait, and holds the lock until
  // Close. kOk also on a file system that takes no locks (LockUnavailable
  // then); kLockViolation after the wait; kFileNotOpen when no file is open.
  dos::ErrorCode HoldLock();
  // Whether a lock of the file opened last was refused as one the file
  // system does not take, so that its stores went without it.
  bool LockUnavailable() const { return lockUnavailable_; }
  uint16_t TakeStatus();
  // Releases the window, applies the stamp mode and closes the file. The status
  // becomes the close result: 0, or 103 when the file was not open.
  virtual void Close();

  // The reason of this patcher's last failed Open or OpenAndFind, 0 before
  // any; written only on failure, so a later success leaves it.
  uint16_t OpenFailureCode() const { return openFailureCode_; }
  // How long a lock waits for the lock of a file another holds.
  void SetLockWait(std::chrono::milliseconds wait) { lockWait_ = wait; }
  // Read-only views for tests and callers that need them.
  bool IsOpen() const { return open_; }
  // The open file's handle, -1 while none is open.
  dos::Handle FileHandle() const { return open_ ? file_ : -1; }
  uint16_t Status() const { return status_; }
  int32_t Position() const { return position_; }
  uint32_t OriginalStamp() const { return originalStamp_; }
  uint16_t BufferSize() const { return bufferSize_; }
  StampMode Mode() const { return mode_; }

 private:
  dos::Dos& dos_;
  dos::Handle file_ = -1;
  bool open_ = false;
  uint32_t originalStamp_ = 0;
  int32_t position_ = 0;
  uint16_t bufferSize_ = 0;
  StampMode mode_ = StampMode::LeaveToSystem;
  uint16_t status_ = 0;
  uint16_t openFailureCode_ = 0;
  std::chrono::milliseconds lockWait_ = kDefaultLockWait;
  bool locked_ = false;  // the lock is held
  bool lockUnavailable_ = false;
  std::unique_ptr<uint8_t[]> window_;

  // Locks the open file, trying again until lockWait_ has passed; a file
  // system without locks is kOk, noted in lockUnavailable_.
  dos::ErrorCode LockWaiting();
  // Ends a lock that is held.
  void Unlock();
  // Releases the window and leaves code as the reason; returns false.
  bool FailOpen(uint16_t code);
  // Leaves 10000 plus error in the status; returns false.
  bool FailSearch(dos::ErrorCode error);
  // As FailSearch, but a short read, of a file cut while it was searched,
  // leaves kFileChanged.
  bool FailFind(dos::ErrorCode error);

  // What the patcher knows of the file, checked before a store.
  // Remembers size and the bytes at offset as the file holds them now.
  void Know(int64_t size, int32_t offset, const uint8_t* bytes, size_t count);
  // 0 when the file is still as known (size is its size then), else
  // kFileChanged or 10000 plus the I/O error code.
  uint16_t CheckUnchanged(int64_t& size);
  std::string name_;        // as opened
  int64_t knownSize_ = -1;  // -1: not known yet
  int32_t knownOffset_ = 0;
  std::vector<uint8_t> known_;  // the bytes at knownOffset_
};

}  // namespace common
