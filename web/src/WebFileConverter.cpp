/*
 * Gathers a file's bytes in pending_ and converts them in one go at Finish, so Feed yields no
 * output. The encoding is the forced one, or is detected from the whole input.
 */
#include "web/src/WebFileConverter.h"

#include "core/engine/ConversionEngine.h"

namespace sorivant::web {

WebFileConverter::WebFileConverter(DictionaryPtr dic, std::optional<TextEncoding> forced)
    : dic_(std::move(dic)), forced_(forced) {}

void WebFileConverter::Feed(std::string_view bytes, std::string&) { pending_.append(bytes); }

void WebFileConverter::Finish(std::string& out) {
    const TextEncoding encoding = forced_ ? *forced_ : DetectEncoding(pending_);
    result_.encoding = encoding;
    std::string_view body(pending_);
    // A forced encoding leaves any leading mark in the body, and none is written back below.
    if (!forced_) body.remove_prefix(BomLength(encoding));
    DecodeProblems problems;
    Cp932Choices choices;
    std::u16string text;
    DecodeTextAppend(body, encoding, text, &problems, 0, &choices);
    if (!problems.empty()) {
        result_.undecodable = true;
        // Counts from 1 in the whole input: offset 4 after a 3-byte mark gives 8.
        result_.badByte = problems.offsets.front() + 1 + (pending_.size() - body.size());
        // The second decode appends, so both are emptied before only the part ahead of the bad
        // byte is read.
        text.clear();
        choices = Cp932Choices();
        DecodeTextAppend(body.substr(0, problems.offsets.front()), encoding, text, nullptr, 0,
                         &choices);
    }
    if (!forced_) out += ByteOrderMark(encoding);
    EncodeTextAppend(ConvertText(dic_, std::move(text)), encoding, out, &result_.unmappable,
                     encoding == TextEncoding::Cp932 ? &choices : nullptr);
    pending_.clear();
}

}  // namespace sorivant::web
