// QString and the core's UTF-16 strings hold the same code units: copy, never transcode.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace sorivant {

// Valid while s is alive and unchanged.
inline std::u16string_view AsU16View(const QString& s) {
    return {reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size())};
}

inline std::u16string ToU16(const QString& s) { return std::u16string(AsU16View(s)); }

inline QString ToQString(std::u16string_view s) {
    return QString(reinterpret_cast<const QChar*>(s.data()), static_cast<qsizetype>(s.size()));
}

}  // namespace sorivant
