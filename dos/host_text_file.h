// A small text file of the host read whole (an installer's answers, a DOSBox
// configuration), and what is said of one that cannot be read or written.
//
// Each host opens such a file in its own way and reads it with ReadTextFile
// (ReadHostText) under one contract: the name is opened once, without
// waiting, and the type and size are those of what that open reached, so a
// folder, a pipe or a device is refused even when it took the file's place a
// moment before, and nothing waits on a pipe's writer that never comes.
// Nothing larger than kHostTextFileMaxSize is taken, so no read grows without
// end, even of a file that grows while it is read. The texts below are the
// same on every host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace dos {

inline constexpr std::uintmax_t kHostTextFileMaxSize = std::uintmax_t{1} << 20;

// What a host name leads to, as far as a text file of the host cares.
enum class HostFileType : uint8_t { Regular, Folder, Pipe, Device, Other };

// Why a file of type is no regular file ("is a folder, not a regular file",
// "is a pipe, ...", "is a device, ..."); empty for a regular file.
std::string NotARegularFile(HostFileType type);
// Why a file was not read or written, as it follows the file's name:
// "cannot read it (reason)", "cannot write it (reason)"; reason is the host's
// own words for its error ("there is no such file").
std::string CannotRead(std::string_view reason);
std::string CannotWrite(std::string_view reason);
// Why a file of the given size is not taken whole; empty when it may be.
std::string TooLarge(std::uintmax_t size);

// The whole of the regular file at path (a host path in UTF-8, relative to
// the working directory) into text, then unchanged on failure; false with the
// reason as it follows the file's name: CannotRead, NotARegularFile or
// TooLarge.
using ReadHostText =
    std::function<bool(const std::string& path, std::string& text, std::string& error)>;

// The calls a host makes to read a text file: one open of its name, then
// each call on what that open reached. The object closes it when it goes.
class TextFileCalls {
 public:
  TextFileCalls() = default;
  virtual ~TextFileCalls() = default;
  TextFileCalls(const TextFileCalls&) = delete;
  TextFileCalls& operator=(const TextFileCalls&) = delete;

  // Opens path for reading, waiting on nothing.
  virtual bool Open(const std::string& path) = 0;
  // The type of what was opened and, for a regular file, its size.
  virtual bool Look(HostFileType& type, std::uintmax_t& size) = 0;
  // Reads at most size bytes into buffer: how many in got, 0 at the end.
  virtual bool Read(char* buffer, size_t size, size_t& got) = 0;
  // Why the last call failed, in the host's own words.
  virtual std::string Reason() const = 0;
};

// The whole of the regular file at path into text through calls, then
// unchanged on failure, as ReadHostText takes it.
bool ReadTextFile(TextFileCalls& calls, const std::string& path, std::string& text,
                  std::string& error);

}  // namespace dos
