// A parsed and indexed dictionary as one flat, position-independent image,
// so that a start maps it instead of parsing and indexing the file again.
// The image is named and headed by a strong hash of the file's bytes, and
// checked whole before it is used: anything else is simply not an image.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/dictionary/Blake2b.h"
#include "core/dictionary/Dictionary.h"

namespace sorivant {

class CompiledDictionary {
  public:
    // Raised whenever the parser, the indexes or the code tables would make
    // another image of the same bytes, so that older images go unused.
    static constexpr std::uint32_t kVersion = 9;

    // What names the image of a dictionary file's bytes (the version included).
    static Digest256 KeyOf(std::string_view dictionaryBytes);
    // The image's file name for key: its hash in hexadecimal.
    static std::string FileName(const Digest256& key);

    static std::string Write(const Dictionary& dic, const Digest256& key);
    // Stamps the checksum of image's body into its header, as Write does.
    static void Seal(std::string& image);
    // The dictionary image holds, its report naming fileName; null when the
    // image is cut short, of another version or key, or damaged anywhere.
    // The dictionary reads its indexes in image, in place, and keeps holder,
    // whatever keeps image's bytes, as long as it lives. With gate, its rows
    // are read from the image when DicTable is first asked for, else at once.
    static DictionaryPtr Read(std::shared_ptr<const void> holder, std::string_view image,
                              const Digest256& key, const std::string& fileName,
                              std::unique_ptr<const OnceGate> gate = nullptr);
    static DictionaryPtr Read(std::string image, const Digest256& key, const std::string& fileName);
};

}  // namespace sorivant
