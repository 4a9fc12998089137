// Why a dictionary could not be loaded: which file, which line, what went
// wrong and what the system said, for each front end to word its message from.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace sorivant {

class DictionaryError : public std::runtime_error {
  public:
    enum class Why {
        Described,      // a reason given in words by whoever threw
        NoName,         // no dictionary file chosen
        NameNotText,    // the name holds characters no file name can
        NameHasFolder,  // a bare name was wanted
        NotFound,       // detail: the folders searched, when there were several
        CannotOpen,     // systemError says why
        CannotRead,     // systemError says why
        TooLarge,       // more bytes than kMaxRows lines of kMaxLineBytes can hold
        LineTooLong,    // line holds more than kMaxLineBytes
        EmptyLine,
        NoComma,
        EmptySource,  // the line starts with a comma and has a dialect text
        TooManyRows,  // line is the first row past the limit
    };

    DictionaryError(Why why, std::string file, std::size_t line = 0, int systemError = 0,
                    std::string detail = {});
    // A reason in words of the thrower's own (Why::Described).
    DictionaryError(std::string file, std::size_t line, std::string reason);

    Why why() const { return why_; }
    const std::string& file() const { return file_; }  // as messages name it; may be empty
    std::size_t line() const { return line_; }         // 1-based; 0 when not about a line
    int systemError() const { return systemError_; }   // errno, 0 when the system said nothing
    const std::string& detail() const { return detail_; }
    // The reason in plain Japanese, without file or line.
    const std::string& reason() const { return reason_; }

  private:
    Why why_;
    std::string file_;
    std::size_t line_;
    int systemError_;
    std::string detail_;
    std::string reason_;
};

// The plain Japanese reason for error's why, systemError and detail: the one
// wording of each reason, which the window and the command line both show.
std::string DictionaryReasonText(DictionaryError::Why why, int systemError,
                                 const std::string& detail);

// "辞書ファイル「file」の n 行目: reason", or less where there is no file or
// line: the plain account of a failure.
std::string DictionaryFailureAccount(const std::string& file, std::size_t line,
                                     const std::string& reason);

}  // namespace sorivant
