/*
 * Compares a file on the target with the distribution's copy and reads what a file holds: its
 * size, digest or settings block. Plain reads go through OpenedFile, which owns one handle and
 * keeps the error of its open, so callers test Error before they read. The comparison and the
 * digest walk a file in chunks of kChunk bytes, while the settings block is found and loaded by
 * common::ExePatcher, opened read-only.
 */
#include "install/file_match.h"

#include <vector>

#include "common/exe_patcher.h"
#include "install/sha256.h"

namespace install {
namespace {

constexpr uint32_t kChunk = 65536;

// An open file, closed when it goes.
class OpenedFile {
 public:
  OpenedFile(dos::Dos& dos, std::string_view path) : dos_(dos) {
    error_ = dos_.Open(path, dos::Access::ReadOnly, handle_);
  }
  ~OpenedFile() {
    if (error_ == dos::kOk) dos_.Close(handle_);
  }
  OpenedFile(const OpenedFile&) = delete;
  OpenedFile& operator=(const OpenedFile&) = delete;
  dos::ErrorCode Error() const { return error_; }
  // Seeking to the end yields the length, and the second seek puts the position back to 0. Without
  // it the first Read would start at the end and report an empty file.
  bool Size(int64_t& size) {
    int64_t start = 0;
    return dos_.Seek(handle_, 0, dos::SeekFrom::End, size) == dos::kOk &&
           dos_.Seek(handle_, 0, dos::SeekFrom::Start, start) == dos::kOk;
  }
  // Fills buffer from the file; got < count only at its end.
  bool Read(uint8_t* buffer, uint32_t count, uint32_t& got) {
    got = 0;
    while (got < count) {
      uint32_t part = 0;
      if (dos_.Read(handle_, buffer + got, count - got, part) != dos::kOk) return false;
      // A read may give fewer bytes than asked, so the loop goes on until the buffer is full or a
      // read gives 0, which marks the end. Two files of equal length therefore come in equal
      // chunks.
      if (part == 0) break;
      got += part;
    }
    return true;
  }

 private:
  dos::Dos& dos_;
  dos::Handle handle_ = -1;
  dos::ErrorCode error_ = dos::kOk;
};

// Where the settings block of path lies; nullopt without one.
std::optional<int32_t> BlockOffset(dos::Dos& dos, std::string_view path) {
  const common::SettingsBlock defaults;
  common::ExePatcher patcher(dos);
  if (!patcher.OpenAndFind(path, common::StampMode::LeaveToSystem, defaults.Id(), common::IdSize,
                           dos::Access::ReadOnly))
    return std::nullopt;
  const int32_t offset = patcher.FoundOffset();
  patcher.Close();
  return offset;
}

}  // namespace

Match MatchDistributionFile(dos::Dos& dos, std::string_view name, std::string_view source,
                            std::string_view target) {
  OpenedFile theirs(dos, target);
  // The target is judged before the source, so a missing target is Missing even when the source
  // cannot be read either.
  if (theirs.Error() == dos::kFileNotFound || theirs.Error() == dos::kPathNotFound)
    return Match::Missing;
  if (theirs.Error() != dos::kOk) return Match::Unreadable;
  OpenedFile ours(dos, source);
  int64_t ourSize = 0, theirSize = 0;
  if (ours.Error() != dos::kOk || !ours.Size(ourSize)) return Match::Differs;
  if (!theirs.Size(theirSize)) return Match::Unreadable;
  if (ourSize != theirSize) return Match::Differs;

  // The bytes of the block, when they are passed over.
  int64_t skipFrom = 0, skipTo = 0;
  if (name == "ZOV.EXE") {
    const auto ourBlock = BlockOffset(dos, source);
    const auto theirBlock = BlockOffset(dos, target);
    if (!ourBlock || !theirBlock || *ourBlock != *theirBlock) return Match::Differs;
    skipFrom = *ourBlock;
    skipTo = skipFrom + common::SettingsBlockSize;
  }
  std::vector<uint8_t> a(kChunk), b(kChunk);
  for (int64_t at = 0;;) {
    uint32_t gotA = 0, gotB = 0;
    if (!ours.Read(a.data(), kChunk, gotA)) return Match::Differs;
    if (!theirs.Read(b.data(), kChunk, gotB)) return Match::Unreadable;
    if (gotA != gotB) return Match::Differs;  // one of them changed meanwhile
    for (uint32_t i = 0; i < gotA; ++i) {
      const int64_t offset = at + i;
      // With a block at 1000 and a size of 745, skipTo is 1745: differences at 1000 to 1744 pass,
      // one at 1745 counts. For other names both bounds are 0, so offset >= skipTo holds and no
      // byte is passed over.
      if (a[i] != b[i] && (offset < skipFrom || offset >= skipTo)) return Match::Differs;
    }
    if (gotA == 0) return Match::Same;
    at += gotA;
  }
}

bool AnythingAt(dos::Dos& dos, std::string_view path) {
  const OpenedFile file(dos, path);
  return file.Error() != dos::kFileNotFound && file.Error() != dos::kPathNotFound;
}

std::optional<FileFacts> ReadFileFacts(dos::Dos& dos, std::string_view path) {
  OpenedFile file(dos, path);
  if (file.Error() != dos::kOk) return std::nullopt;
  Sha256 digest;
  FileFacts facts;
  std::vector<uint8_t> buffer(kChunk);
  for (;;) {
    uint32_t got = 0;
    if (!file.Read(buffer.data(), kChunk, got)) return std::nullopt;
    if (got == 0) break;
    digest.Update(buffer.data(), got);
    // Adding up the bytes read keeps the size and the digest about the same bytes; an empty file
    // gives size 0 and the digest of no input.
    facts.size += got;
  }
  facts.sha256 = digest.HexDigest();
  return facts;
}

std::optional<common::SettingsBlock> ReadSettings(dos::Dos& dos, std::string_view path) {
  common::SettingsBlock block;
  common::ExePatcher patcher(dos);
  if (!patcher.OpenAndFind(path, common::StampMode::LeaveToSystem, block.Id(), common::IdSize,
                           dos::Access::ReadOnly))
    return std::nullopt;
  patcher.Load(patcher.FoundOffset(), block.data(), common::SettingsBlockSize);
  const bool loaded = patcher.Status() == 0;
  patcher.Close();
  if (!loaded) return std::nullopt;
  return block;
}

}  // namespace install
