#include "core/stream/StreamConverter.h"

#include "core/engine/ConversionEngine.h"

namespace sorivant {

std::size_t ConvertStep::Step(std::u16string_view text, std::size_t until, std::u16string& out) {
    return ConvertTextUntil(dic_, text, until, out);
}

StreamConverter::StreamConverter(const Dictionary& dic, std::optional<TextEncoding> force)
    : convert_(dic), decoder_(force), stepper_(dic, convert_) {}

StreamConverter::StreamConverter(const Dictionary& dic, TextStep& step,
                                 std::optional<TextEncoding> force)
    : convert_(dic), decoder_(force), stepper_(dic, step) {}

bool StreamConverter::Feed(std::string_view bytes, std::string& out) {
    if (stopped_) return false;
    if (bytes.empty()) return true;
    const bool ok = Pass(held_, false, out);
    held_.assign(bytes);
    return ok;
}

const StreamResult& StreamConverter::Finish(std::string& out) {
    if (!stopped_) Pass(held_, true, out);
    held_.clear();
    stopped_ = true;
    return result_;
}

bool StreamConverter::Pass(std::string_view bytes, bool end, std::string& out) {
    text_.clear();
    const bool ok = decoder_.Feed(bytes, end, text_);
    result_.encoding = decoder_.Encoding();
    if (!bomWritten_ && (!text_.empty() || end || !ok)) {
        out += decoder_.ByteOrderMark();
        bomWritten_ = true;
    }
    stepper_.Output(decoder_.Encoding(), &decoder_.Choices());
    if (!text_.empty() || end || !ok) stepper_.Take(text_, end || !ok, !ok, out);
    result_.unmappable = stepper_.Unmappable();
    if (!ok) {
        result_.status = StreamResult::Status::Undecodable;
        result_.badByte = decoder_.BadByte();
        stopped_ = true;
    }
    return ok;
}

}  // namespace sorivant
