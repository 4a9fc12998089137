// BLAKE2b (RFC 7693) with a 32-byte digest: a strong hash of a file's bytes,
// fast enough in portable code to be taken at every start (rounds unrolled,
// so the working words stay in registers).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace sorivant {

using Digest256 = std::array<std::uint8_t, 32>;

class Blake2b256 {
  public:
    Blake2b256();
    void Update(std::string_view bytes);
    Digest256 Final();

  private:
    void Compress(const std::uint8_t* block, bool last);

    std::array<std::uint64_t, 8> h_;
    std::uint64_t counter_ = 0;
    std::array<std::uint8_t, 128> buffer_{};
    std::size_t filled_ = 0;
};

Digest256 HashBlake2b256(std::string_view bytes);

}  // namespace sorivant
