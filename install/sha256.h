// SHA-256 (FIPS 180-4) over bytes given in pieces, for the digests the
// installer reports of the files it installs and compares.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace install {

class Sha256 {
 public:
  Sha256();
  void Update(const uint8_t* bytes, size_t count);
  // The digest of everything given, as 64 lower-case hex digits. Ends the
  // digest: nothing more may be given afterwards.
  std::string HexDigest();

 private:
  void Block(const uint8_t* block);

  std::array<uint32_t, 8> state_;
  std::array<uint8_t, 64> pending_{};
  size_t pendingCount_ = 0;
  uint64_t totalBytes_ = 0;
};

}  // namespace install
