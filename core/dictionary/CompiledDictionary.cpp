/*
 * Turns a loaded Dictionary into one flat block of bytes and back, so that a later start need not
 * parse the dictionary text again. Write lays out a fixed header, the load report, the rows, the
 * same-source links and the two indexes, and Seal then fills in the checksum. Read takes the parts
 * in that same order and answers nullptr when a check fails, so a change to one side needs the
 * same change to the other. KeyOf ties an image to the dictionary bytes it was made from, and
 * FileName derives its file name from that key.
 */
#include "core/dictionary/CompiledDictionary.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "core/dictionary/Cp932PrefixIndex.h"
#include "core/dictionary/FlatImage.h"
#include "core/dictionary/PrefixIndex.h"

namespace sorivant {
namespace {

constexpr std::array<char, 8> kMagic = {'S', 'R', 'V', 'D', 'I', 'C', 'T', '\x1A'};
// Written in the machine's byte order; an image from a machine of the other
// order reads as another number.
constexpr std::uint32_t kByteOrder = 0x01020304;

struct Header {
    std::array<char, 8> magic;
    std::uint32_t version;
    std::uint32_t byteOrder;
    std::uint64_t size;  // the whole image, header included
    Digest256 key;
    std::uint64_t checksum;  // of everything after the header
};
// 8 + 4 + 4 + 8 + 32 + 8 bytes: the struct has no padding, so copying it whole writes only defined
// bytes.
static_assert(sizeof(Header) == 64);

// Damage, not tampering, is what the checksum is for (the checks on every
// array keep a forged image from reading astray): eight lanes of running
// sums and sums of sums (Fletcher's), which catch a changed, lost or moved
// word, are only additions the compiler spreads over vector registers, and
// are mixed at the end.
std::uint64_t Checksum(std::string_view bytes) {
    constexpr std::size_t kLanes = 8;
    std::uint64_t sum[kLanes] = {}, sumOfSums[kLanes] = {};
    std::size_t i = 0;
    for (; i + 8 * kLanes <= bytes.size(); i += 8 * kLanes)
        for (std::size_t k = 0; k < kLanes; ++k) {
            std::uint64_t word;
            std::memcpy(&word, bytes.data() + i + 8 * k, sizeof word);
            sum[k] += word;
            // Makes the order of words count. Words 1 then 2 in a lane give sum 3 and sumOfSums 1
            // + 3 = 4; swapped, the sum is still 3 but sumOfSums is 2 + 3 = 5.
            sumOfSums[k] += sum[k];
        }
    // The last 0 to 63 bytes go one to a lane. The + 1 lets a zero byte change the sums too.
    for (std::size_t k = 0; i < bytes.size(); ++i, k = (k + 1) % kLanes) {
        sum[k] += static_cast<unsigned char>(bytes[i]) + 1;
        sumOfSums[k] += sum[k];
    }
    constexpr std::uint64_t kPrime = 0x9E3779B97F4A7C15ull;
    std::uint64_t h = bytes.size();
    auto mix = [&](std::uint64_t word) {
        h ^= word * 0xC2B2AE3D27D4EB4Full;
        h = (h << 31 | h >> 33) * kPrime;
    };
    for (std::size_t k = 0; k < kLanes; ++k) mix(sum[k]), mix(sumOfSums[k]);
    return h ^ (h >> 29);
}

}  // namespace

// Hashing the version ahead of the bytes gives the same dictionary another key, and so another
// file name, once kVersion changes.
Digest256 CompiledDictionary::KeyOf(std::string_view dictionaryBytes) {
    Blake2b256 hash;
    const std::uint32_t version = kVersion;
    hash.Update(std::string_view(reinterpret_cast<const char*>(&version), sizeof version));
    hash.Update(dictionaryBytes);
    return hash.Final();
}

std::string CompiledDictionary::FileName(const Digest256& key) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string name;
    for (const std::uint8_t b : key) name += kHex[b >> 4], name += kHex[b & 15];
    return name + ".dicimage";
}

std::string CompiledDictionary::Write(const Dictionary& dic, const Digest256& key) {
    ImageWriter image;
    // Room for the header, which is written last because it holds the final size.
    image.Bytes().resize(sizeof(Header));
    const LoadReport& report = dic.Report();
    image.Value(static_cast<std::uint32_t>(report.encoding));
    std::vector<std::uint64_t> damaged;
    for (const DamagedLine& d : report.damaged) {
        damaged.push_back(d.line);
        damaged.push_back(d.firstBadByte);
    }
    image.Array(damaged);
    // Widened to 64 bits, so that the layout does not depend on the width of size_t.
    const std::vector<std::uint64_t> cut(report.cutLines.begin(), report.cutLines.end());
    image.Array(cut);
    // Each row's two lengths, then all their text.
    std::vector<std::uint32_t> lengths;
    std::u16string text;
    // No offsets are stored: a row's text starts at the sum of all lengths before it. With lengths
    // 3, 5, 2, 4 the second row's SourceText starts at unit 8 and its DialectText at 10.
    for (const DicRow& row : dic.DicTable()) {
        lengths.push_back(static_cast<std::uint32_t>(row.SourceText.size()));
        lengths.push_back(static_cast<std::uint32_t>(row.DialectText.size()));
        text += row.SourceText;
        text += row.DialectText;
    }
    image.Array(lengths);
    image.Array(text);
    image.Array(dic.sameSourceView_);
    image.Value<std::uint8_t>(dic.sourcesHoldLineEnds_ ? 1 : 0);
    dic.index_->Save(image);
    dic.cp932Index_->Save(image);

    std::string& bytes = image.Bytes();
    const Header header{kMagic, kVersion, kByteOrder, bytes.size(), key, 0};
    std::memcpy(bytes.data(), &header, sizeof header);
    Seal(bytes);
    // bytes is a reference into image, so without the move the return would copy the whole image.
    return std::move(bytes);
}

// Has to run again after any change behind the header, or Read rejects the image. An image too
// short for a header is left alone.
void CompiledDictionary::Seal(std::string& image) {
    if (image.size() < sizeof(Header)) return;
    const std::uint64_t sum = Checksum(std::string_view(image).substr(sizeof(Header)));
    std::memcpy(image.data() + offsetof(Header, checksum), &sum, sizeof sum);
}

// holder owns the memory image points into and is handed on to the Dictionary, whose rows are read
// from that memory later.
DictionaryPtr CompiledDictionary::Read(std::shared_ptr<const void> holder, std::string_view image,
                                       const Digest256& key, const std::string& fileName,
                                       std::unique_ptr<const OnceGate> gate) {
    if (image.size() < sizeof(Header)) return nullptr;
    Header header;
    std::memcpy(&header, image.data(), sizeof header);
    // The checksum comes last because it reads the whole image; a wrong version, size or key is
    // rejected before that cost.
    if (header.magic != kMagic || header.version != kVersion || header.byteOrder != kByteOrder ||
        header.size != image.size() || header.key != key ||
        header.checksum != Checksum(image.substr(sizeof(Header))))
        return nullptr;
    try {
        ImageReader in(image, sizeof(Header));
        LoadReport report;
        report.file = fileName;
        const auto encoding = in.Value<std::uint32_t>();
        // Checked before the cast, and relies on Utf16BeBom being the last enumerator.
        if (encoding > static_cast<std::uint32_t>(TextEncoding::Utf16BeBom)) return nullptr;
        report.encoding = static_cast<TextEncoding>(encoding);
        const auto damaged = in.View<std::uint64_t>(2 * Dictionary::kMaxRows);
        const auto cut = in.View<std::uint64_t>(Dictionary::kMaxRows);
        if (damaged.size() % 2 != 0) return nullptr;
        for (std::size_t i = 0; i < damaged.size(); i += 2)
            report.damaged.push_back(
                {static_cast<std::size_t>(damaged[i]), static_cast<std::size_t>(damaged[i + 1])});
        report.cutLines.assign(cut.begin(), cut.end());

        const auto lengths = in.View<std::uint32_t>(2 * Dictionary::kMaxRows);
        const auto text = in.View<char16_t>(Dictionary::kMaxFileBytes);
        if (lengths.size() % 2 != 0) return nullptr;
        const std::size_t rows = lengths.size() / 2;
        // The rows are read from the text only when asked for: here only
        // their lengths are checked, against the text and the rule on rows.
        std::uint64_t units = 0;
        // units has 64 bits so that the sum of many 32-bit lengths cannot wrap around and match
        // text.size() by accident.
        for (std::size_t r = 0; r < rows; ++r) {
            Dictionary::CheckRowLengths(lengths[2 * r], lengths[2 * r + 1], r + 1, fileName);
            units += std::uint64_t{lengths[2 * r]} + lengths[2 * r + 1];
        }
        if (units != text.size()) return nullptr;

        const auto sameSource = in.View<std::uint32_t>(rows);
        if (sameSource.size() != rows) return nullptr;
        // Each link leads further down, so following them ends.
        for (std::uint32_t r = 0; r < sameSource.size(); ++r)
            if (sameSource[r] != PrefixIndex::kNoRow &&
                (sameSource[r] <= r || sameSource[r] >= rows))
                return nullptr;
        const auto lineEnds = in.Value<std::uint8_t>();
        if (lineEnds > 1) return nullptr;
        // Both constructors read on from where in stands, so the two must stay in the order of the
        // Save calls in Write.
        auto index = std::make_unique<PrefixIndex>(in, rows);
        auto cp932Index = std::make_unique<Cp932PrefixIndex>(in, rows);
        // Bytes left over mean that the image does not have the layout read here, even if each
        // part passed.
        if (!in.AtEnd()) return nullptr;
        return DictionaryPtr(
            new Dictionary(ImageRows{lengths, std::u16string_view(text.data(), text.size())},
                           std::move(report), std::move(index), std::move(cp932Index), sameSource,
                           lineEnds == 1, std::move(holder), std::move(gate)));
    } catch (const BadImage&) {
        return nullptr;
    } catch (const DictionaryError&) {
        return nullptr;
    }
}

DictionaryPtr CompiledDictionary::Read(std::string image, const Digest256& key,
                                       const std::string& fileName) {
    // The string moves to its final place before the view is taken: a short string keeps its
    // characters inside the object, so a view of the parameter could be left pointing at the old
    // place. Moving held afterwards moves only the pointer, and bytes stays valid.
    auto held = std::make_shared<const std::string>(std::move(image));
    const std::string_view bytes = *held;
    return Read(std::move(held), bytes, key, fileName);
}

}  // namespace sorivant
