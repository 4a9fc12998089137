#include "core/reasons/SystemReason.h"

#include <cerrno>
#include <system_error>

namespace sorivant {

std::string SystemReason(int e) {
    switch (e) {
        case ENOENT:
            return "ファイルが見つかりません";
        case EACCES:
        case EPERM:
            return "アクセスする権限がありません";
        case EISDIR:
            return "ファイルではなくフォルダーです";
        case ENOTDIR:
            return "パスの途中にフォルダーでないものがあります";
        case EIO:
            return "読み書きの途中で入出力エラーが起きました";
        case ENOSPC:
            return "ディスクの空きがありません";
        case EROFS:
            return "読み取り専用の場所です";
        case EBADF:
            return "閉じられています";
        case ENAMETOOLONG:
            return "名前が長すぎます";
        case ELOOP:
            return "シンボリックリンクが循環しています";
        case EMFILE:
        case ENFILE:
            return "開いているファイルが多すぎます";
        case ENOMEM:
            return "メモリが足りません";
        case EPIPE:
            return "書き込み先が閉じられました";
        case EFBIG:
            return "ファイルが大きすぎます";
        default:
            break;
    }
    return "システムのエラーです (" + std::generic_category().message(e) + ", errno " +
           std::to_string(e) + ")";
}

}  // namespace sorivant
