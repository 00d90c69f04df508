// Whether a file on the target holds the distribution's bytes, and what a
// file is (its size and SHA-256), read through the Dos as any file is.
//
// For ZOV.EXE the settings block is what the installer and ZOVCFIG write, so
// a ZOV.EXE is the distribution's when every byte outside its 745-byte block
// is: the same size, the block found at the same offset, all else equal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/settings_block.h"
#include "dos/dos.h"

namespace install {

enum class Match : uint8_t {
  Missing,     // nothing of that name (or no way to it)
  Same,        // the distribution's bytes
  Differs,     // a file that can be read, with other bytes
  Unreadable,  // something of that name that cannot be opened and read
};

// target against source, byte for byte; for a name of "ZOV.EXE" outside the
// settings block only (a ZOV.EXE without a block in either file differs).
// A source that cannot be read makes every existing target differ: nothing
// can be proved the distribution's then.
Match MatchDistributionFile(dos::Dos& dos, std::string_view name, std::string_view source,
                            std::string_view target);

// Whether anything, of any kind, is there under path.
bool AnythingAt(dos::Dos& dos, std::string_view path);

struct FileFacts {
  int64_t size = 0;
  std::string sha256;  // 64 lower-case hex digits
};

// The size and digest of the file path as it is now; nullopt when it cannot
// be opened or read to its end.
std::optional<FileFacts> ReadFileFacts(dos::Dos& dos, std::string_view path);

// The settings block of the executable path, read without writing it;
// nullopt when it cannot be opened or holds no whole block.
std::optional<common::SettingsBlock> ReadSettings(dos::Dos& dos, std::string_view path);

}  // namespace install
