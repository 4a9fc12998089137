// Decoded blocks handed from the reading thread to the converting one, a few
// at a time, their buffers going back to be filled again.
#pragma once

#include <string>

#include "core/codecs/TextEncoding.h"
#include "lib/HandOverQueue.h"

namespace sorivant::lib {

struct DecodedBlock {
    std::u16string text;
    std::string bytes;  // code page 932 bytes taken as they are, before text

    bool end = false;     // no block follows
    bool broken = false;  // and the input stopped at an undecodable byte after this one
    bool keeps = false;   // every byte so far was taken as it is (StreamDecoder::Keeps)
    // The encoding to write the text in: until a byte decides it, the text is
    // ASCII, which every encoding here writes alike.
    TextEncoding encoding = TextEncoding::Cp932;
    Cp932Choices choices;  // the codes the input chose, as far as it has been read
};

// Keeps the text and byte buffers' room; everything else starts afresh.
inline void RecycleBlock(DecodedBlock& block) {
    DecodedBlock fresh;
    fresh.text = std::move(block.text);
    fresh.text.clear();
    fresh.bytes = std::move(block.bytes);
    fresh.bytes.clear();
    block = std::move(fresh);
}

using BlockQueue = HandOverQueue<DecodedBlock, RecycleBlock>;

}  // namespace sorivant::lib
