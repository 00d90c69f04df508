// DOS error codes as the programs see them. 0 is success; every failing DOS
// service reports one of these, never a host errno.
#pragma once

#include <cstdint>
#include <string_view>

namespace dos {

using ErrorCode = uint16_t;

inline constexpr ErrorCode kOk = 0;
inline constexpr ErrorCode kInvalidFunction = 1;
inline constexpr ErrorCode kFileNotFound = 2;
inline constexpr ErrorCode kPathNotFound = 3;
inline constexpr ErrorCode kTooManyOpenFiles = 4;
inline constexpr ErrorCode kAccessDenied = 5;
inline constexpr ErrorCode kInvalidHandle = 6;
inline constexpr ErrorCode kInsufficientMemory = 8;
inline constexpr ErrorCode kInvalidDrive = 15;
inline constexpr ErrorCode kLockViolation = 33;
// A request the file system does not carry out, as one without locks.
inline constexpr ErrorCode kNotSupported = 50;
inline constexpr ErrorCode kFileExists = 80;
inline constexpr ErrorCode kShortRead = 100;
inline constexpr ErrorCode kShortWrite = 101;
inline constexpr ErrorCode kFileNotOpen = 103;
// Critical errors: 150 plus the DOS critical-error number.
inline constexpr ErrorCode kCriticalBase = 150;
inline constexpr ErrorCode kWriteProtected = 150;
inline constexpr ErrorCode kDriveNotReady = 152;
inline constexpr ErrorCode kGeneralFailure = 162;

// A few words for a code, for messages outside the screen ("file not found");
// "DOS error" for a code without words of its own.
constexpr std::string_view ErrorText(ErrorCode code) {
  switch (code) {
    case kFileNotFound:
      return "file not found";
    case kPathNotFound:
      return "path not found";
    case kTooManyOpenFiles:
      return "too many open files";
    case kAccessDenied:
      return "access denied";
    case kInvalidHandle:
      return "invalid handle";
    case kInsufficientMemory:
      return "insufficient memory";
    case kInvalidDrive:
      return "invalid drive";
    case kLockViolation:
      return "lock violation";
    case kNotSupported:
      return "not supported";
    case kFileExists:
      return "file exists";
    case kShortRead:
      return "the file ends too soon";
    case kShortWrite:
      return "the disk is full";
    case kFileNotOpen:
      return "file not open";
    case kWriteProtected:
      return "write-protected disk";
    case kDriveNotReady:
      return "drive not ready";
    case kGeneralFailure:
      return "general failure";
    default:
      return "DOS error";
  }
}

}  // namespace dos
