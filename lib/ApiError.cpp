/*
 * Turns failures into the library's one exception, api::Error. A DictionaryError keeps its file,
 * line and reason, while CodeFor narrows its cause to a public code; text with a bad byte gets a
 * code and a sentence of its own. The functions return the error and leave the throw to the
 * caller.
 */
#include "lib/ApiError.h"

#include <cerrno>

#include "core/dictionary/DictionaryError.h"
#include "core/reasons/EncodingWords.h"

namespace sorivant::api {

// The base class is built before the members, so the message is made before file and reason are
// moved from.
Error::Error(Code code, std::string file, std::size_t line, std::string reason)
    : std::runtime_error(DictionaryFailureAccount(file, line, reason)),
      code_(code),
      file_(std::move(file)),
      line_(line),
      reason_(std::move(reason)) {}

}  // namespace sorivant::api

namespace sorivant::lib {
namespace {

api::Error::Code CodeFor(const DictionaryError& e) {
    using Why = DictionaryError::Why;
    using Code = api::Error::Code;
    switch (e.why()) {
        case Why::Described:
            return Code::Other;
        case Why::NoName:
            return Code::NoName;
        case Why::NameNotText:
        case Why::NameHasFolder:
            return Code::BadName;
        case Why::NotFound:
            return Code::NotFound;
        case Why::CannotOpen:
            // A path that does not exist gets the same code as a name that was not found.
            return e.systemError() == ENOENT ? Code::NotFound : Code::CannotRead;
        case Why::CannotRead:
            return Code::CannotRead;
        case Why::EmptyLine:
        case Why::NoComma:
        case Why::EmptySource:
        case Why::LineTooLong:
            return Code::BadLine;
        case Why::TooManyRows:
        case Why::TooLarge:
            return Code::TooManyRows;
    }
    return Code::Other;
}

}  // namespace

api::Error FromDictionaryError(const DictionaryError& e) {
    return api::Error(CodeFor(e), e.file(), e.line(), e.reason());
}

api::Error MalformedText(std::size_t badByte, TextEncoding encoding) {
    return api::Error(api::Error::Code::MalformedText, "", 0,
                      UndecodableByteWords(badByte, encoding) + "。");
}

}  // namespace sorivant::lib
