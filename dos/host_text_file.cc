/*
 * Reads one host file whole through TextFileCalls and words the reasons for refusing it. An empty
 * string means no objection throughout: ReadWhole returns a reason or nothing, and ReadTextFile
 * turns that into its bool and error. Type and size are judged before a byte is read.
 */
#include "dos/host_text_file.h"

namespace dos {

std::string NotARegularFile(HostFileType type) {
  switch (type) {
    case HostFileType::Regular:
      return {};
    case HostFileType::Folder:
      return "is a folder, not a regular file";
    case HostFileType::Pipe:
      return "is a pipe, not a regular file";
    case HostFileType::Device:
      return "is a device, not a regular file";
    case HostFileType::Other:
      break;
  }
  return "is not a regular file";
}

std::string CannotRead(std::string_view reason) {
  return "cannot read it (" + std::string(reason) + ")";
}

std::string CannotWrite(std::string_view reason) {
  return "cannot write it (" + std::string(reason) + ")";
}

std::string TooLarge(std::uintmax_t size) {
  return size > kHostTextFileMaxSize ? "is larger than 1 MiB" : std::string();
}

namespace {

// The whole of the file at path into read; the reason when it is not taken.
std::string ReadWhole(TextFileCalls& calls, const std::string& path, std::string& read) {
  HostFileType type = HostFileType::Other;
  std::uintmax_t size = 0;
  // The || stops at the first call that fails, so Reason still speaks of that one.
  if (!calls.Open(path) || !calls.Look(type, size)) return CannotRead(calls.Reason());
  if (std::string why = NotARegularFile(type); !why.empty()) return why;
  if (std::string why = TooLarge(size); !why.empty()) return why;
  // One byte more than is taken tells a file that grew after the look.
  read.resize(kHostTextFileMaxSize + 1);
  size_t total = 0;
  // got starts at 1 only to enter the loop. A read may bring fewer bytes than asked, so only 0
  // counts as the end.
  for (size_t got = 1; got != 0 && total < read.size(); total += got) {
    if (!calls.Read(read.data() + total, read.size() - total, got))
      return CannotRead(calls.Reason());
  }
  read.resize(total);
  // A full buffer makes total 1048577, which is refused; a file of exactly 1048576 bytes passes.
  return TooLarge(total);
}

}  // namespace

bool ReadTextFile(TextFileCalls& calls, const std::string& path, std::string& text,
                  std::string& error) {
  std::string read;
  if (std::string why = ReadWhole(calls, path, read); !why.empty()) {
    error = std::move(why);
    return false;
  }
  text = std::move(read);
  return true;
}

}  // namespace dos
