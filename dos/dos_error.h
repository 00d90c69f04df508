// DOS error codes as the programs see them. 0 is success; every failing DOS
// service reports one of these, never a host errno.
#pragma once

#include <cstdint>

namespace dos {

using ErrorCode = uint16_t;

inline constexpr ErrorCode kOk = 0;
inline constexpr ErrorCode kInvalidFunction = 1;
inline constexpr ErrorCode kFileNotFound = 2;
inline constexpr ErrorCode kPathNotFound = 3;
inline constexpr ErrorCode kTooManyOpenFiles = 4;
inline constexpr ErrorCode kAccessDenied = 5;
inline constexpr ErrorCode kInvalidHandle = 6;
inline constexpr ErrorCode kInvalidDrive = 15;
inline constexpr ErrorCode kShortRead = 100;
inline constexpr ErrorCode kShortWrite = 101;
inline constexpr ErrorCode kFileNotOpen = 103;
// Critical errors: 150 plus the DOS critical-error number.
inline constexpr ErrorCode kCriticalBase = 150;
inline constexpr ErrorCode kWriteProtected = 150;
inline constexpr ErrorCode kDriveNotReady = 152;
inline constexpr ErrorCode kGeneralFailure = 162;

}  // namespace dos
