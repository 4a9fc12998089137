// Greedy left-to-right conversion, run in slices so a window can stay live.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "core/dictionary/Dictionary.h"
#include "core/engine/CandidateFilter.h"

namespace sorivant {

class AllowedMatch;

class ConversionEngine {
  public:
    // Holds its own reference: a reload during the run changes nothing here.
    ConversionEngine(DictionaryPtr dic, std::u16string input);
    // The scan asks filter before a row replaces text (the conversion that
    // reads words); null converts as the constructor above does.
    ConversionEngine(DictionaryPtr dic, std::u16string input,
                     std::unique_ptr<CandidateFilter> filter);
    ~ConversionEngine();
    ConversionEngine(const ConversionEngine&) = delete;
    ConversionEngine& operator=(const ConversionEngine&) = delete;

    // Converts until done or until about budget has passed; true when done.
    bool Run(std::chrono::steady_clock::duration budget);
    void RunToEnd();

    bool Done() const { return pos_ >= input_.size(); }
    std::size_t InputLength() const { return input_.size(); }
    std::u16string_view Input() const { return input_; }
    // Characters of the input converted so far, for the progress bar.
    std::size_t Converted() const { return pos_; }
    // Length of the output so far (DstText at the window's edge).
    std::size_t OutputLength() const { return output_.size(); }
    // Characters of the input not yet converted: SrcLen at the window's edge,
    // where a conversion step runs while it is at least 1.
    std::size_t SrcLen() const { return input_.size() - pos_; }

    // The whole output; call once Done().
    std::u16string TakeResult();

  private:
    void ConvertUnits(std::size_t maxUnits);

    DictionaryPtr dic_;
    std::u16string input_;
    std::size_t pos_ = 0;  // where the scan stands in input_
    std::u16string output_;
    std::unique_ptr<CandidateFilter> filter_;
    std::unique_ptr<AllowedMatch> match_;
};

// Whole text in one go (command line, tests). Each of these functions asks
// filter, when there is one, before a row replaces text, having started it
// on the text it is given.
std::u16string ConvertText(const DictionaryPtr& dic, std::u16string text,
                           CandidateFilter* filter = nullptr);

// ConvertText onto the end of out, reusing its capacity, for a stream
// converted block by block. No source holds a line end, so blocks cut just
// after one convert exactly as the whole text does.
void ConvertTextAppend(const Dictionary& dic, std::u16string_view text, std::u16string& out,
                       CandidateFilter* filter = nullptr);

// Converts the positions before until (at most text.size()) onto the end of
// out and returns where the scan stopped: until, or past it when a
// replacement that starts before until ends later. The rest of text is only
// looked at, so a text without line ends can be cut where no source reaching
// past the cut can start.
std::size_t ConvertTextUntil(const Dictionary& dic, std::u16string_view text, std::size_t until,
                             std::u16string& out, CandidateFilter* filter = nullptr);

// Converts text[pos, stop) onto the end of out and returns where it stopped,
// as ConvertTextUntil does; filter, when there is one, was started on text.
std::size_t ConvertTextRange(const Dictionary& dic, std::u16string_view text, std::size_t pos,
                             std::size_t stop, std::u16string& out, CandidateFilter* filter);

}  // namespace sorivant
