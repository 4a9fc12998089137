// What the windows tell the user about a dictionary load, built apart from
// the widgets so it can be tested alone.
#pragma once

#include <QString>
#include <exception>
#include <optional>

#include "core/dictionary/Dictionary.h"

namespace sorivant {

// The account of a failed load: file, line and reason, in plain Japanese.
QString DictionaryFailureText(const DictionaryError& error);

// What the window says around a failure's account: at start-up, after which
// the program ends, and when the About dialog could not switch dictionaries.
QString StartupFailureMessage(const QString& failure);
QString SwitchFailureMessage(const QString& failure);

// Anything else that escaped a load, in Japanese; a library's own (English)
// text never reaches the user.
QString UnexpectedFailureText(const std::exception_ptr& error);

// That a dictionary without rows converts nothing; nullopt when it has rows.
std::optional<QString> EmptyDictionaryText(const Dictionary& dic);

// Which lines of which file could not be decoded, once per load; nullopt
// for a clean dictionary.
std::optional<QString> DamagedLinesText(const Dictionary& dic);

}  // namespace sorivant
