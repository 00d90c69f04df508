// A Dos that passes every call on to another Dos and injects the faults that
// real files cannot be made to show: a failing read, write, seek, commit or
// close, a read cut short, a refused rename, a lock a file system refuses, a
// disk that fills up, a chosen figure of free space, a file changed by
// another program at a chosen call. It overrides only the calls it can make
// faulty; the others go on through DosWrapper.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "dos/dos.h"
#include "dos/dos_wrapper.h"

namespace testing_support {

class FaultyDos : public dos::DosWrapper {
 public:
  enum class Op {
    Read, Write, Seek, Commit, Close, Replace, Lock, DeleteOnInterrupt, Open, IsFileAt
  };

  explicit FaultyDos(dos::Dos& inner) : DosWrapper(inner) {}

  // The nth call of op from now on (1: the next one) fails with code, once.
  // A failing Read, Write, Seek, Commit, Replace or Lock does nothing; a
  // failing Close still closes the file underneath, so no handle is left over.
  void FailNth(Op op, int n, dos::ErrorCode code) { faults_[Index(op)] = Fault{n, code}; }
  void FailNext(Op op, dos::ErrorCode code) { FailNth(op, 1, code); }
  // The disk takes only `bytes` more bytes in all: a write beyond them stores
  // what still fits and reports success with fewer bytes written, as a full disk does.
  void LimitWrites(uint64_t bytes) { writeRoom_ = bytes; }
  // Runs action with the path each time a call of op arrives, before it goes
  // on: for a test that changes the files at that moment, as another program
  // might. For the calls that take a path: a copy marks its temporary file
  // (DeleteOnInterrupt) just before making it, checks it is still its file
  // (IsFileAt) and renames it into place (Replace, given the temporary name),
  // and a patcher opens its file (Open) and asks IsFileAt first of all before
  // a store.
  void Before(Op op, std::function<void(std::string_view path)> action) {
    before_[Index(op)] = std::move(action);
  }
  // The nth Read from now on (1: the next one) asks for at most count bytes,
  // once, so it delivers what a read of a file cut short there meanwhile
  // delivers.
  void ShortenNthRead(int n, uint32_t count) { shortRead_ = std::pair{n, count}; }
  // FreeBytes gives this figure for every drive.
  void SetFreeBytes(int32_t bytes) { freeBytes_ = bytes; }
  // How many calls of op arrived here, failed ones included.
  int Calls(Op op) const { return calls_[Index(op)]; }

  dos::ErrorCode Read(dos::Handle handle, void* buffer, uint32_t count, uint32_t& got) override {
    if (const auto fault = Trip(Op::Read)) return *fault;
    return DosWrapper::Read(handle, buffer, Shortened(count), got);
  }
  // The search reads through Read here, so that its reads can be made faulty.
  dos::ErrorCode FindLast(dos::Handle handle, int64_t start, int64_t stop, const uint8_t* pattern,
                          uint16_t length, int64_t& found) override {
    return Dos::FindLast(handle, start, stop, pattern, length, found);
  }
  dos::ErrorCode Write(dos::Handle handle, const void* buffer, uint32_t count,
                       uint32_t& written) override {
    if (const auto fault = Trip(Op::Write)) {
      written = 0;
      return *fault;
    }
    if (writeRoom_ && *writeRoom_ < count) count = static_cast<uint32_t>(*writeRoom_);
    const dos::ErrorCode error = DosWrapper::Write(handle, buffer, count, written);
    if (writeRoom_) *writeRoom_ -= written;
    return error;
  }
  dos::ErrorCode Seek(dos::Handle handle, int64_t offset, dos::SeekFrom from,
                      int64_t& position) override {
    if (const auto fault = Trip(Op::Seek)) return *fault;
    return DosWrapper::Seek(handle, offset, from, position);
  }
  dos::ErrorCode Commit(dos::Handle handle) override {
    if (const auto fault = Trip(Op::Commit)) return *fault;
    return DosWrapper::Commit(handle);
  }
  dos::ErrorCode Close(dos::Handle handle) override {
    const dos::ErrorCode error = DosWrapper::Close(handle);
    if (const auto fault = Trip(Op::Close)) return *fault;
    return error;
  }
  dos::ErrorCode DeleteOnInterrupt(std::string_view path) override {
    Arrive(Op::DeleteOnInterrupt, path);
    return DosWrapper::DeleteOnInterrupt(path);
  }
  bool IsFileAt(dos::Handle handle, std::string_view path) override {
    Arrive(Op::IsFileAt, path);
    return DosWrapper::IsFileAt(handle, path);
  }
  dos::ErrorCode Lock(dos::Handle handle) override {
    if (const auto fault = Trip(Op::Lock)) return *fault;
    return DosWrapper::Lock(handle);
  }
  dos::ErrorCode Open(std::string_view path, dos::Access access, dos::Handle& handle) override {
    Arrive(Op::Open, path);
    return DosWrapper::Open(path, access, handle);
  }
  dos::ErrorCode Replace(std::string_view from, std::string_view to) override {
    if (before_[Index(Op::Replace)]) before_[Index(Op::Replace)](from);
    if (const auto fault = Trip(Op::Replace)) return *fault;
    return DosWrapper::Replace(from, to);
  }
  int32_t FreeBytes(uint8_t drive) override {
    return freeBytes_ ? *freeBytes_ : DosWrapper::FreeBytes(drive);
  }

 private:
  struct Fault {
    int countdown;
    dos::ErrorCode code;
  };
  static size_t Index(Op op) { return static_cast<size_t>(op); }
  // Counts a call that cannot fail here and runs what is to come before it.
  void Arrive(Op op, std::string_view path) {
    ++calls_[Index(op)];
    if (before_[Index(op)]) before_[Index(op)](path);
  }
  uint32_t Shortened(uint32_t count) {
    if (!shortRead_ || --shortRead_->first > 0) return count;
    const uint32_t shortened = std::min(count, shortRead_->second);
    shortRead_.reset();
    return shortened;
  }
  // Counts the call; the fault's code when this is the call that is to fail.
  std::optional<dos::ErrorCode> Trip(Op op) {
    ++calls_[Index(op)];
    std::optional<Fault>& fault = faults_[Index(op)];
    if (!fault || --fault->countdown > 0) return std::nullopt;
    const dos::ErrorCode code = fault->code;
    fault.reset();
    return code;
  }

  static constexpr size_t kOps = static_cast<size_t>(Op::IsFileAt) + 1;
  std::array<std::optional<Fault>, kOps> faults_;
  std::optional<std::pair<int, uint32_t>> shortRead_;
  std::array<int, kOps> calls_{};
  std::optional<uint64_t> writeRoom_;
  std::optional<int32_t> freeBytes_;
  std::array<std::function<void(std::string_view)>, kOps> before_;
};

}  // namespace testing_support
