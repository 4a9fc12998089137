#include "lib/ApiError.h"

#include "cli/Messages.h"

namespace sorivant::api {
namespace {

std::string Account(const std::string& file, std::size_t line, const std::string& reason) {
    std::string text;
    if (!file.empty()) text += file + ": ";
    if (line > 0) text += std::to_string(line) + " 行目: ";
    return text + reason;
}

}  // namespace

Error::Error(Code code, std::string file, std::size_t line, std::string reason)
    : std::runtime_error(Account(file, line, reason)),
      code_(code),
      file_(std::move(file)),
      line_(line),
      reason_(std::move(reason)) {}

}  // namespace sorivant::api

namespace sorivant::lib {

api::Error FromDictionaryError(const DictionaryError& e) {
    return api::Error(api::Error::Code::Other, e.file(), e.line(), e.reason());
}

api::Error MalformedText(std::size_t badByte, TextEncoding encoding) {
    return api::Error(api::Error::Code::MalformedText, "", 0,
                      std::to_string(badByte) + " バイト目は " + cli::EncodingWords(encoding) +
                          " の文字ではありません。");
}

}  // namespace sorivant::lib
