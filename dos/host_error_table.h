// The shape of a host's two tables of its error numbers (errno, GetLastError
// values): one to DOS codes, one to reasons in words for the user. Each host
// keeps its own rows; they are looked up alike.
#pragma once

#include <cstddef>
#include <optional>

#include "dos/dos_error.h"
#include "dos/host_op.h"

namespace dos {

// A row of a table from host errors to DOS codes.
template <typename HostError>
struct DosCodeRow {
  HostError hostError;
  std::optional<HostOp> op;  // none: every operation not listed before
  ErrorCode code;
};

// The code of the first row that matches error and op; whatever else the host
// reports is, to DOS, a failure of the device: kGeneralFailure.
template <typename HostError, size_t N>
constexpr ErrorCode DosCodeOf(const DosCodeRow<HostError> (&rows)[N], HostError error, HostOp op) {
  for (const DosCodeRow<HostError>& row : rows) {
    if (row.hostError == error && (!row.op || *row.op == op)) return row.code;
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
