/*
 * Runs fed bytes through the decoder and then the stepper, which appends the converted output.
 * Feed stays one piece behind, so Finish can pass the last piece marked as the end. The first
 * failure stops the converter and fixes the result.
 */
#include "core/stream/StreamConverter.h"

#include "core/engine/ConversionEngine.h"

namespace sorivant {

std::size_t ConvertStep::Step(std::u16string_view text, std::size_t until, std::u16string& out) {
    return ConvertTextUntil(dic_, text, until, out);
}

// stepper_ must be declared before decoder_, whose keep flag is asked of it.
StreamConverter::StreamConverter(const Dictionary& dic, std::optional<TextEncoding> force)
    : convert_(dic), stepper_(dic, convert_, true), decoder_(force, stepper_.TakesBytes()) {}

StreamConverter::StreamConverter(const Dictionary& dic, TextStep& step,
                                 std::optional<TextEncoding> force)
    : convert_(dic), stepper_(dic, step), decoder_(force) {}

bool StreamConverter::Feed(std::string_view bytes, std::string& out) {
    if (stopped_) return false;
    // An empty piece must not displace held_, or the real last bytes would go through unmarked.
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
    kept_.clear();
    const bool decoded = decoder_.Feed(bytes, end, text_, &kept_);
    result_.encoding = decoder_.Encoding();
    // The mark is unknown until the decoder has seen enough bytes, so an empty pass must not set
    // bomWritten_.
    if (!bomWritten_ && (!text_.empty() || !kept_.empty() || end || !decoded)) {
        out += decoder_.ByteOrderMark();
        bomWritten_ = true;
    }
    bool ok = decoded;
    std::size_t badByte = decoder_.BadByte();
    // A refusal ends the input: the bytes kept before it go out.
    const bool last = (end || !decoded) && decoder_.Keeps();
    // One pass can fill both buffers, ASCII in kept_ and then the deciding text in text_, so kept_
    // goes first.
    if ((!kept_.empty() || last) && !stepper_.TakeBytes(kept_, last, out)) {
        ok = false;
        badByte = stepper_.BadByte();
    }
    stepper_.Output(decoder_.Encoding(), &decoder_.Choices());
    if (!decoder_.Keeps() && (!text_.empty() || end || !decoded))
        stepper_.Take(text_, end || !decoded, !decoded, out);
    result_.unmappable = stepper_.Unmappable();
    if (!ok) {
        result_.status = StreamResult::Status::Undecodable;
        result_.badByte = badByte;
        if (!decoded) result_.unread = decoder_.Unread();
        stopped_ = true;
    }
    return ok;
}

}  // namespace sorivant
