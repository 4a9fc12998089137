/*
 * Hashes bytes that arrive in pieces and gives the same 32-byte digest however they are split.
 * Update gathers blocks of 128 bytes and holds the newest one back, Compress folds a block into
 * the chaining words h_, and Final pads and compresses the block held back. counter_, the number
 * of bytes hashed so far, has to be raised before each Compress, which mixes it in.
 */
#include "core/dictionary/Blake2b.h"

#include <bit>
#include <cstring>
#include <utility>

namespace sorivant {
namespace {

constexpr std::array<std::uint64_t, 8> kIv = {
    0x6A09E667F3BCC908ull, 0xBB67AE8584CAA73Bull, 0x3C6EF372FE94F82Bull, 0xA54FF53A5F1D36F1ull,
    0x510E527FADE682D1ull, 0x9B05688C2B3E6C1Full, 0x1F83D9ABFB41BD6Bull, 0x5BE0CD19137E2179ull};

// Rows 10 and 11 repeat rows 0 and 1, so that each of the 12 rounds can index its row by its own
// number.
constexpr std::uint8_t kSigma[12][16] = {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
                                         {14, 10, 4, 8, 9, 15, 13, 6, 1, 12, 0, 2, 11, 7, 5, 3},
                                         {11, 8, 12, 0, 5, 2, 15, 13, 10, 14, 3, 6, 7, 1, 9, 4},
                                         {7, 9, 3, 1, 13, 12, 11, 14, 2, 6, 5, 10, 4, 0, 15, 8},
                                         {9, 0, 5, 7, 2, 4, 10, 15, 14, 1, 11, 12, 6, 8, 3, 13},
                                         {2, 12, 6, 10, 0, 11, 8, 3, 4, 13, 7, 5, 15, 14, 1, 9},
                                         {12, 5, 1, 15, 14, 13, 4, 10, 0, 7, 6, 3, 9, 2, 8, 11},
                                         {13, 11, 7, 14, 12, 1, 3, 9, 5, 0, 15, 4, 8, 6, 2, 10},
                                         {6, 15, 14, 9, 11, 3, 0, 8, 12, 2, 13, 7, 1, 4, 10, 5},
                                         {10, 2, 8, 4, 7, 6, 1, 5, 15, 11, 9, 14, 3, 12, 13, 0},
                                         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
                                         {14, 10, 4, 8, 9, 15, 13, 6, 1, 12, 0, 2, 11, 7, 5, 3}};

constexpr std::uint64_t Rotr(std::uint64_t x, int n) { return (x >> n) | (x << (64 - n)); }

// Goes through memcpy because p may have any alignment: Update hands Compress pointers straight
// into the caller's bytes.
std::uint64_t LoadLittle(const std::uint8_t* p) {
    std::uint64_t v;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&v, p, sizeof v);
    } else {
        v = 0;
        for (int i = 7; i >= 0; --i) v = v << 8 | p[i];
    }
    return v;
}

inline void G(std::uint64_t& a, std::uint64_t& b, std::uint64_t& c, std::uint64_t& d,
              std::uint64_t x, std::uint64_t y) {
    a = a + b + x;
    d = Rotr(d ^ a, 32);
    c = c + d;
    b = Rotr(b ^ c, 24);
    a = a + b + y;
    d = Rotr(d ^ a, 16);
    c = c + d;
    b = Rotr(b ^ c, 63);
}

// One round with its message order known at compile time, so that the
// working words stay in registers and the message words are read in place.
template <std::size_t R>
inline void Round(std::uint64_t (&v)[16], const std::uint64_t (&m)[16]) {
    constexpr const std::uint8_t* s = kSigma[R];
    G(v[0], v[4], v[8], v[12], m[s[0]], m[s[1]]);
    G(v[1], v[5], v[9], v[13], m[s[2]], m[s[3]]);
    G(v[2], v[6], v[10], v[14], m[s[4]], m[s[5]]);
    G(v[3], v[7], v[11], v[15], m[s[6]], m[s[7]]);
    G(v[0], v[5], v[10], v[15], m[s[8]], m[s[9]]);
    G(v[1], v[6], v[11], v[12], m[s[10]], m[s[11]]);
    G(v[2], v[7], v[8], v[13], m[s[12]], m[s[13]]);
    G(v[3], v[4], v[9], v[14], m[s[14]], m[s[15]]);
}

template <std::size_t... R>
inline void Rounds(std::uint64_t (&v)[16], const std::uint64_t (&m)[16],
                   std::index_sequence<R...>) {
    (Round<R>(v, m), ...);
}

}  // namespace

Blake2b256::Blake2b256() : h_(kIv) {
    // Parameter block: a 32-byte digest, no key, fanout and depth 1.
    h_[0] ^= 0x01010000ull ^ 32u;
}

// Reads exactly 128 bytes at block. counter_ must already include this block's own bytes, but no
// padding.
void Blake2b256::Compress(const std::uint8_t* block, bool last) {
    std::uint64_t m[16];
    for (int i = 0; i < 16; ++i) m[i] = LoadLittle(block + 8 * i);
    std::uint64_t v[16];
    for (int i = 0; i < 8; ++i) v[i] = h_[i], v[i + 8] = kIv[i];
    // counter_ is the low half of a 128-bit count; v[13], which would take the high half, stays as
    // it is because that half is zero below 2^64 bytes.
    v[12] ^= counter_;
    if (last) v[14] = ~v[14];
    Rounds(v, m, std::make_index_sequence<12>{});
    for (int i = 0; i < 8; ++i) h_[i] ^= v[i] ^ v[i + 8];
}

void Blake2b256::Update(std::string_view bytes) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    std::size_t n = bytes.size();
    while (n > 0) {
        // A full buffer is compressed only once more bytes follow: the last
        // block is compressed differently.
        if (filled_ == buffer_.size()) {
            counter_ += buffer_.size();
            Compress(buffer_.data(), false);
            filled_ = 0;
        }
        // With nothing buffered, blocks are hashed in place without a copy. The test is > and not
        // >=, so that 1 to 128 bytes remain for the buffer: of 300 bytes two blocks go through
        // here and 44 are kept, of 256 only one goes through and 128 are kept.
        if (filled_ == 0) {
            while (n > buffer_.size()) {
                counter_ += buffer_.size();
                Compress(p, false);
                p += buffer_.size();
                n -= buffer_.size();
            }
        }
        const std::size_t take = std::min(n, buffer_.size() - filled_);
        std::memcpy(buffer_.data() + filled_, p, take);
        filled_ += take;
        p += take;
        n -= take;
    }
}

// Works on the live state without resetting it, so call it once, after the last Update. With no
// input, one block of zeros is compressed with a count of 0.
Digest256 Blake2b256::Final() {
    counter_ += filled_;
    std::memset(buffer_.data() + filled_, 0, buffer_.size() - filled_);
    Compress(buffer_.data(), true);
    Digest256 out;
    // Words go out lowest byte first on any machine: out[9] is bits 8 to 15 of h_[1].
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<std::uint8_t>(h_[i / 8] >> (8 * (i % 8)));
    return out;
}

Digest256 HashBlake2b256(std::string_view bytes) {
    Blake2b256 hash;
    hash.Update(bytes);
    return hash.Final();
}

}  // namespace sorivant
