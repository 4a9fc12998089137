// One word of a line as MeCab with IPAdic reads it.
#pragma once

#include <cstdint>
#include <string_view>

namespace sorivant::analysis {

struct Morpheme {
    std::uint32_t start = 0;  // its first UTF-16 unit in the line
    std::uint32_t end = 0;    // one past its last
    // IPAdic's fields in UTF-8, empty where it writes *. They point into the
    // analyser's dictionary or into fixed texts, and live as long as the
    // reader that produced them has not read another line.
    std::string_view pos1, pos2;  // part of speech and its first subdivision
    std::string_view ctype;    // conjugation type (活用型), empty when the word does not inflect
    std::string_view cform;    // conjugation form (活用形)
    std::string_view base;     // the base form as written (原形)
    std::string_view reading;  // in katakana, of the surface
    // For a part of a unit split in two or more (ちょっとした), the unit's
    // own base form and part of speech as IPAdic reads it; empty otherwise.
    std::string_view unitBase, unitPos1;

    bool Inflects() const {
        return (pos1 == "動詞" || pos1 == "形容詞" || pos1 == "助動詞") && !ctype.empty() &&
               ctype != "不変化型";
    }
    bool Adjective() const { return pos1 == "形容詞"; }
};

}  // namespace sorivant::analysis
