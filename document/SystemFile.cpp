/*
 * Carries file names between QString and the system's path type, and words the message for a
 * failed file operation. Names pass as wide strings on Windows and through Qt's file name encoding
 * elsewhere, the same encoding the POSIX reads and writes use. A message starts from an errno,
 * which picks a fixed clause for the caller's text to complete.
 */
#include "document/SystemFile.h"

#include <QFile>
#include <QString>
#include <cerrno>
#include <cstring>

namespace sorivant {
namespace {

// Each clause ends in けぇ, "because", so that whatFailed can follow it after a comma.
const char* JapaneseReason(int error) {
    switch (error) {
        case ENOSPC:
            return "ディスクがいっぱいじゃけぇ";
#ifdef EDQUOT
        case EDQUOT:
            return "ディスクの割り当てを使い切っとるけぇ";
#endif
        case EACCES:
        case EPERM:
            return "そこを使う許可がないけぇ";
        case EROFS:
            return "読み取り専用の場所じゃけぇ";
        case EFBIG:
            return "ファイルが大きすぎるけぇ";
        case ENOENT:
        case ENOTDIR:
            return "ファイルかフォルダーが見つからんけぇ";
        case EISDIR:
            return "ファイルじゃのうてフォルダーじゃけぇ";
        case ENAMETOOLONG:
            return "名前が長すぎるけぇ";
        case ELOOP:
            return "リンクがぐるぐる回っとるけぇ";
        case EMFILE:
        case ENFILE:
            return "開いとるファイルが多すぎるけぇ";
        case EBUSY:
        case ETXTBSY:
            return "ほかで使われとるけぇ";
        case ENOMEM:
            return "メモリが足らんけぇ";
        case EIO:
            return "ディスクの読み書きでエラーが起きたけぇ";
        // The system's own text, added by SystemReason, still tells unlisted errors apart.
        default:
            return "システムのエラーが起きたけぇ";
    }
}

}  // namespace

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
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
#endif
}

QString SystemReason(int error, const QString& whatFailed) {
    return QString::fromUtf8(JapaneseReason(error)) + u'、' + whatFailed + QStringLiteral("（") +
           QString::fromLocal8Bit(std::strerror(error)) + QStringLiteral("）");
}

}  // namespace sorivant
