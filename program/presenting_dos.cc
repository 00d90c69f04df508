/*
 * Each method here gets its target from Presented(), which calls screen_.Present() and only then
 * returns Target(), so the drawing is out before the wrapped Dos starts the call. Arguments,
 * out-parameters and results pass through untouched, and nothing is retried or remembered between
 * calls. An override that used Target() directly would compile and work, but leave old output on
 * the terminal while the call waits.
 */
#include "program/presenting_dos.h"

namespace program {

using dos::ErrorCode;
using dos::Handle;

ErrorCode PresentingDos::Open(std::string_view path, dos::Access access, Handle& handle) {
  return Presented().Open(path, access, handle);
}

ErrorCode PresentingDos::Create(std::string_view path, Handle& handle) {
  return Presented().Create(path, handle);
}

ErrorCode PresentingDos::CreateNew(std::string_view path, Handle& handle) {
  return Presented().CreateNew(path, handle);
}

// Presents once per call, so in a loop over blocks whatever the caller draws after one read is
// shown before the next one can wait.
ErrorCode PresentingDos::Read(Handle handle, void* buffer, uint32_t count, uint32_t& got) {
  return Presented().Read(handle, buffer, count, got);
}

// The search goes down as a single call with one Present before it; rebuilding it here from Read
// calls would present again for each block.
ErrorCode PresentingDos::FindLast(Handle handle, int64_t start, int64_t stop,
                                  const uint8_t* pattern, uint16_t length, int64_t& found) {
  return Presented().FindLast(handle, start, stop, pattern, length, found);
}

ErrorCode PresentingDos::Write(Handle handle, const void* buffer, uint32_t count,
                               uint32_t& written) {
  return Presented().Write(handle, buffer, count, written);
}

ErrorCode PresentingDos::Commit(Handle handle) {
  return Presented().Commit(handle);
}

ErrorCode PresentingDos::Close(Handle handle) {
  return Presented().Close(handle);
}

ErrorCode PresentingDos::GetStamp(Handle handle, uint32_t& stamp) {
  return Presented().GetStamp(handle, stamp);
}

ErrorCode PresentingDos::SetStamp(Handle handle, uint32_t stamp) {
  return Presented().SetStamp(handle, stamp);
}

ErrorCode PresentingDos::Delete(std::string_view path) {
  return Presented().Delete(path);
}

bool PresentingDos::SameFile(std::string_view first, std::string_view second) {
  return Presented().SameFile(first, second);
}

bool PresentingDos::IsFileAt(Handle handle, std::string_view path) {
  return Presented().IsFileAt(handle, path);
}

ErrorCode PresentingDos::Replace(std::string_view from, std::string_view to) {
  return Presented().Replace(from, to);
}

ErrorCode PresentingDos::GetExecutable(Handle handle, bool& executable) {
  return Presented().GetExecutable(handle, executable);
}

ErrorCode PresentingDos::SetExecutable(Handle handle, bool executable) {
  return Presented().SetExecutable(handle, executable);
}

ErrorCode PresentingDos::ChangeDir(std::string_view path) {
  return Presented().ChangeDir(path);
}

ErrorCode PresentingDos::MakeDir(std::string_view path) {
  return Presented().MakeDir(path);
}

// The number is returned just as the wrapped Dos gives it, with no check of its sign here.
int32_t PresentingDos::FreeBytes(uint8_t drive) {
  return Presented().FreeBytes(drive);
}

}  // namespace program
