#include "document/SystemFile.h"

#include <QString>
#include <cerrno>
#include <cstring>

namespace sorivant {
namespace {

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
        default:
            return "システムのエラーが起きたけぇ";
    }
}

}  // namespace

QString SystemReason(int error, const QString& whatFailed) {
    return QString::fromUtf8(JapaneseReason(error)) + u'、' + whatFailed + QStringLiteral("（") +
           QString::fromLocal8Bit(std::strerror(error)) + QStringLiteral("）");
}

}  // namespace sorivant
