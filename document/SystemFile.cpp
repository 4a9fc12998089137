/*
 * Converts names between QString and std::filesystem::path, through wide strings on Windows and
 * QFile's name encoding elsewhere, and puts a system error's reason in front of what it stopped.
 */
#include "document/SystemFile.h"

#include <QFile>
#include <QString>

#include "core/reasons/SystemReason.h"

namespace sorivant {

std::filesystem::path ToFileSystemPath(const QString& path) {
#ifdef _WIN32
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

QString FromFileSystemPath(const std::filesystem::path& path) {
#ifdef _WIN32
    return QString::fromStdWString(path.wstring());
#else
    // native() holds the name's own bytes, so this undoes encodeName.
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
#endif
}

QString SystemReason(int error, const QString& whatFailed) {
    return QString::fromStdString(SystemReasonInDialect(error)) + u'、' + whatFailed;
}

}  // namespace sorivant
