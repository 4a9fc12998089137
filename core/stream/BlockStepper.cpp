#include "core/stream/BlockStepper.h"

#include <algorithm>

#include "core/codecs/Utf16.h"

namespace sorivant {
namespace {

// How far past a position the engine looks: the longest source, and never
// less than the three characters its filter reads.
std::size_t Reach(const Dictionary& dic) { return std::max<std::size_t>(3, dic.LongestSource()); }

}  // namespace

BlockStepper::BlockStepper(const Dictionary& dic, TextStep& step, bool converts)
    : step_(step),
      index_(dic.Cp932Index()),
      reach_(Reach(dic)),
      cutAtLineEnds_(!dic.SourcesHoldLineEnds()),
      takesBytes_(converts && cutAtLineEnds_ && index_.Usable()) {}

void BlockStepper::Output(TextEncoding encoding, const Cp932Choices* choices) {
    encoding_ = encoding;
    choices_ = choices;
}

void BlockStepper::Take(std::u16string_view more, bool end, bool broken, std::string& out) {
    // Bytes taken before are ASCII, which no source starts with and every
    // encoding here writes alike.
    out += bytes_;
    bytes_.clear();
    text_ += more;
    const std::u16string_view text = text_;
    const std::size_t lineEnd =
        end || !cutAtLineEnds_ ? std::u16string_view::npos : text.find_last_of(u"\r\n");
    // Nothing held over from a cut without a line end: the text to write
    // ends at a line end or at the end of the input, and splits freely.
    if (step_.Independent() && (end || lineEnd != std::u16string_view::npos) &&
        converted_.empty()) {
        const std::size_t upTo = end ? text.size() : lineEnd + 1;
        StepLines(text.substr(0, upTo), out);
        text_.erase(0, upTo);
        return;
    }
    std::size_t done = 0;
    if (end) {
        done = step_.Step(text, text.size(), converted_);
        if (!broken) step_.Finish(converted_);
    } else if (lineEnd != std::u16string_view::npos) {
        done = step_.Step(text.substr(0, lineEnd + 1), lineEnd + 1, converted_);
    } else if (text.size() > reach_) {
        done = step_.Step(text, text.size() - reach_ + 1, converted_);
    }
    text_.erase(0, done);
    // The two halves of a surrogate pair are written together.
    char16_t held = 0;
    if (!end && !converted_.empty() && IsHighSurrogate(converted_.back())) {
        held = converted_.back();
        converted_.pop_back();
    }
    EncodeTextAppend(converted_, encoding_, out, &unmappable_, Choices());
    converted_.clear();
    if (held != 0) converted_.push_back(held);
}

bool BlockStepper::TakeBytes(std::string_view more, bool end, std::string& out) {
    if (badByte_ != 0) return false;
    if (!bytes_.empty()) {
        // The line held from before is completed in a copy; the rest of more
        // is worked on where it lies.
        const std::size_t lineEnd = more.find_first_of("\r\n");
        if (lineEnd == std::string_view::npos) {
            bytes_ += more;
            return ScanBytes(bytes_, end, out);
        }
        bytes_.append(more.substr(0, lineEnd + 1));
        more.remove_prefix(lineEnd + 1);
        const std::string line = std::move(bytes_);
        bytes_.clear();
        if (!ScanBytes(line, end && more.empty(), out)) return false;
    }
    return ScanBytes(more, end, out);
}

bool BlockStepper::ScanBytes(std::string_view bytes, bool end, std::string& out) {
    // 0x0A and 0x0D are never part of a double-byte character.
    const std::size_t lineEnd = end ? std::string_view::npos : bytes.find_last_of("\r\n");
    Cp932Scan scan;
    if (end || lineEnd != std::string_view::npos) {
        scan = StepByteLines(bytes.substr(0, end ? bytes.size() : lineEnd + 1), out);
    } else if (const std::size_t reach = 2 * reach_; bytes.size() > reach) {
        scan = ConvertCp932Until(index_, bytes, bytes.size() - reach + 1, out);
        unmappable_ += scan.unmappable;
    }
    if (scan.badByte == Cp932Scan::kNone) {
        // What waits for more is checked now, so a bad byte stops the stream
        // when it comes, as the decoder would; the text then ends there.
        const std::string_view rest = bytes.substr(scan.stopped);
        if (const std::size_t bad = FirstUndecodableCp932(rest); bad != Cp932Scan::kNone) {
            const Cp932Scan before = StepByteLines(rest.substr(0, bad), out);
            scan.badByte =
                scan.stopped + (before.badByte == Cp932Scan::kNone ? bad : before.badByte);
        }
    }
    if (scan.badByte != Cp932Scan::kNone) {
        badByte_ = bytesOffset_ + scan.badByte + 1;
        bytes_.clear();
        return false;
    }
    bytesOffset_ += scan.stopped;
    const std::string rest(bytes.substr(scan.stopped));
    bytes_ = rest;
    return true;
}

Cp932Scan BlockStepper::StepByteLines(std::string_view bytes, std::string& out) {
    const Cp932Scan scan = ConvertCp932Until(index_, bytes, bytes.size(), out);
    unmappable_ += scan.unmappable;
    return scan;
}

void BlockStepper::StepLines(std::u16string_view text, std::string& out) {
    // Nothing is held over here, so the buffer for it serves, kept from block to block.
    step_.Step(text, text.size(), converted_);
    EncodeTextAppend(converted_, encoding_, out, &unmappable_, Choices());
    converted_.clear();
}

}  // namespace sorivant
