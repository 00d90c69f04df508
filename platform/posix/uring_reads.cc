#include "platform/posix/uring_reads.h"

#include <cerrno>

namespace platform::posix {

UringReads::~UringReads() {
  if (state_ != Ring::Ready) return;
  for (int tag = 0; tag < kTags; ++tag) {
    while (inFlight_[static_cast<size_t>(tag)]) {
      if (Reap() != 0) break;
    }
  }
  io_uring_queue_exit(&ring_);
}

bool UringReads::Ready() {
  if (state_ != Ring::Untried) return state_ == Ring::Ready;
  // The ends of the reads are seen to only when the thread waits for one:
  // nothing interrupts it while it looks at other bytes, and the end of a
  // read it waits for wakes it at once. Kernels before 6.1 have only the
  // ring that interrupts.
  state_ = Ring::Unavailable;
  for (const unsigned flags : {IORING_SETUP_SINGLE_ISSUER | IORING_SETUP_DEFER_TASKRUN, 0u}) {
    if (io_uring_queue_init(kTags, &ring_, flags) == 0) {
      state_ = Ring::Ready;
      break;
    }
  }
  return state_ == Ring::Ready;
}

bool UringReads::Begin(int tag, int descriptor, void* buffer, size_t count, int64_t offset) {
  const auto t = static_cast<size_t>(tag);
  if (tag < 0 || tag >= kTags || inFlight_[t] || ended_[t] || !Ready()) return false;
  io_uring_sqe* const sqe = io_uring_get_sqe(&ring_);
  if (sqe == nullptr) return false;
  io_uring_prep_read(sqe, descriptor, buffer, static_cast<unsigned>(count),
                     static_cast<uint64_t>(offset));
  io_uring_sqe_set_data64(sqe, t);
  if (io_uring_submit(&ring_) != 1) return false;
  inFlight_[t] = true;
  return true;
}

int UringReads::Wait(int tag) {
  const auto t = static_cast<size_t>(tag);
  while (inFlight_[t]) {
    if (const int error = Reap()) return error;
  }
  if (!ended_[t]) return -ENOENT;  // no read was begun with tag
  ended_[t] = false;
  return result_[t];
}

int UringReads::Reap() {
  io_uring_cqe* cqe = nullptr;
  int error = 0;
  do {
    error = io_uring_wait_cqe(&ring_, &cqe);
  } while (error == -EINTR);
  if (error != 0) return error;
  const uint64_t t = io_uring_cqe_get_data64(cqe);
  if (t < kTags) {
    inFlight_[t] = false;
    ended_[t] = true;
    result_[t] = cqe->res;
  }
  io_uring_cqe_seen(&ring_, cqe);
  return 0;
}

}  // namespace platform::posix
