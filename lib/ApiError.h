// The library's one exception, made from what the core throws.
#pragma once

#include <cstddef>
#include <string>

#include "core/dictionary/Dictionary.h"
#include "sorivant/sorivant.h"

namespace sorivant::lib {

api::Error FromDictionaryError(const DictionaryError& e);

// The text handed in is not valid in its encoding; badByte is 1-based.
api::Error MalformedText(std::size_t badByte, TextEncoding encoding);

}  // namespace sorivant::lib
