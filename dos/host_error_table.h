// The shape of a host's two tables of its error numbers (errno, GetLastError
// values): one to DOS codes, one to reasons in words for the user. Each host
// keeps its own rows; they are looked up alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "dos/dos_error.h"
#include "dos/host_op.h"

namespace dos {

// Host errors whose DOS code every host tells alike by the operation.
enum class HostFailure : uint8_t {
  // A missing final name is "file not found" where a file is looked for; the
  // folders on the way are checked before, so elsewhere it is the path.
  MissingName,
  // A full disk: DOS's write stores fewer bytes and reports no error (the
  // count tells); data that did not reach the disk at a commit or close is a
  // short write; a file or folder that cannot be made is refused, as DOS
  // refuses one in a full directory.
  FullDisk,
  // A file that would grow past what may be written: as a full disk, for
  // the data.
  FileTooLarge,
  // Handles map to live host handles, so a refused one was opened without the
  // access asked for, as when writing to a read-only handle.
  RefusedHandle,
};

// The DOS code of failure in op.
constexpr ErrorCode DosCodeOf(HostFailure failure, HostOp op) {
  const bool reads = op == HostOp::Read, writes = op == HostOp::Write,
             makes = op == HostOp::Create || op == HostOp::MakeDir;
  switch (failure) {
    case HostFailure::MissingName:
      return op == HostOp::Open || op == HostOp::Delete ? kFileNotFound : kPathNotFound;
    case HostFailure::FullDisk:
      return writes ? kOk : makes ? kAccessDenied : kShortWrite;
    case HostFailure::FileTooLarge:
      return writes ? kOk : kShortWrite;
    case HostFailure::RefusedHandle:
      return reads || writes ? kAccessDenied : kInvalidHandle;
  }
  return kGeneralFailure;
}

// A row of a table from host errors to DOS codes: the code for op (every
// operation not listed before when none), or what failure means in each.
template <typename HostError>
struct DosCodeRow {
  constexpr DosCodeRow(HostError hostError, std::optional<HostOp> op, ErrorCode code)
      : hostError(hostError), op(op), code(code) {}
  constexpr DosCodeRow(HostError hostError, HostFailure failure)
      : hostError(hostError), failure(failure) {}

  HostError hostError;
  std::optional<HostOp> op;
  ErrorCode code = kGeneralFailure;
  std::optional<HostFailure> failure;
};

// The code of the first row that matches error and op; whatever else the host
// reports is, to DOS, a failure of the device: kGeneralFailure.
template <typename HostError, size_t N>
constexpr ErrorCode DosCodeOf(const DosCodeRow<HostError> (&rows)[N], HostError error, HostOp op) {
  for (const DosCodeRow<HostError>& row : rows) {
    if (row.hostError != error) continue;
    if (row.failure) return DosCodeOf(*row.failure, op);
    if (!row.op || *row.op == op) return row.code;
  }
  return kGeneralFailure;
}

// A row of a table from host errors to reasons ("permission is denied").
template <typename HostError>
struct ReasonRow {
  HostError hostError;
  const char* text;
};

// The reason of error; nullptr when the table does not know it.
template <typename HostError, size_t N>
constexpr const char* ReasonOf(const ReasonRow<HostError> (&rows)[N], HostError error) {
  for (const ReasonRow<HostError>& row : rows) {
    if (row.hostError == error) return row.text;
  }
  return nullptr;
}

}  // namespace dos
