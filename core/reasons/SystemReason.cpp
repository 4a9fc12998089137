/*
 * Looks an errno value up in one table and returns its words, plain or in dialect. Both public
 * functions go through Find, so they know the same codes, and a code without a row gets a sentence
 * with its number instead. Nothing here reads errno itself: the caller passes the value it kept.
 */
#include "core/reasons/SystemReason.h"

#include <cerrno>
#include <string>

namespace sorivant {
namespace {

// One row of the table. Both texts must be filled in, as each is turned into a std::string without
// a null check. Different codes may share their words, as EACCES and EPERM do, so the code can't
// be told from the text.
struct ReasonWords {
    int code;
    const char* plain;
    const char* dialect;
};

// clang-format off
constexpr ReasonWords kReasons[] = {
    {ENOENT,       "ファイルが見つかりません",                     "ファイルかフォルダーが見つからんけぇ"},
    {ENOTDIR,      "パスの途中にフォルダーでないものがあります",   "途中のフォルダーが見つからんけぇ"},
    {EACCES,       "アクセスする権限がありません",                 "そこを使う許可がないけぇ"},
    {EPERM,        "アクセスする権限がありません",                 "そこを使う許可がないけぇ"},
    {EISDIR,       "ファイルではなくフォルダーです",               "ファイルじゃのうてフォルダーじゃけぇ"},
    {EIO,          "読み書きの途中で入出力エラーが起きました",     "ディスクの読み書きでエラーが起きたけぇ"},
    {ENOSPC,       "ディスクの空きがありません",                   "ディスクがいっぱいじゃけぇ"},
#ifdef EDQUOT
    {EDQUOT,       "ディスクの割り当てを使い切りました",           "ディスクの割り当てを使い切っとるけぇ"},
#endif
    {EROFS,        "読み取り専用の場所です",                       "読み取り専用の場所じゃけぇ"},
    {EBADF,        "閉じられています",                             "もう閉じられとるけぇ"},
    {ENAMETOOLONG, "名前が長すぎます",                             "名前が長すぎるけぇ"},
    {ELOOP,        "シンボリックリンクが循環しています",           "リンクがぐるぐる回っとるけぇ"},
    {EMFILE,       "開いているファイルが多すぎます",               "開いとるファイルが多すぎるけぇ"},
    {ENFILE,       "開いているファイルが多すぎます",               "開いとるファイルが多すぎるけぇ"},
    {ENOMEM,       "メモリが足りません",                           "メモリが足らんけぇ"},
    {EPIPE,        "書き込み先が閉じられました",                   "書き込み先が閉じられたけぇ"},
    {EFBIG,        "ファイルが大きすぎます",                       "ファイルが大きすぎるけぇ"},
    {EBUSY,        "ほかで使われています",                         "ほかで使われとるけぇ"},
    {ETXTBSY,      "ほかで使われています",                         "ほかで使われとるけぇ"},
    {EXDEV,        "別のドライブへは移せません",                   "別のドライブへは移せんけぇ"},
    {EEXIST,       "同じ名前のものが既にあります",                 "同じ名前のものがもうあるけぇ"},
    {ENOTEMPTY,    "フォルダーが空ではありません",                 "フォルダーが空じゃないけぇ"},
    {EAGAIN,       "今は使えません。少し待ってください",           "今は使えんけぇ"},
    {EINTR,        "途中で止められました",                         "途中で止められたけぇ"},
    {EINVAL,       "この場所では使えない名前か操作です",           "ここでは使えん名前か操作じゃけぇ"},
    {ENXIO,        "読み手のいないパイプか、つながっていない装置です", "読み手のおらんパイプか、つながっとらん装置じゃけぇ"},
    {ESPIPE,       "普通のファイルではありません",                 "普通のファイルじゃないけぇ"},
    {ENODEV,       "装置が見つかりません",                         "装置が見つからんけぇ"},
    {ETIMEDOUT,    "時間切れになりました",                         "時間切れになったけぇ"},
#ifdef ESTALE
    {ESTALE,       "ネットワーク上のファイルが古くなっています",   "ネットワークのファイルが古うなっとるけぇ"},
#endif
#ifdef ENOLCK
    {ENOLCK,       "ファイルをロックできません",                   "ファイルをロックできんけぇ"},
#endif
};
// clang-format on

const ReasonWords* Find(int e) {
    // The first row with the code wins, so a second row for the same value would never be used.
    // The pointer leads into the constant table and stays valid; null means the code has no row.
    for (const ReasonWords& words : kReasons)
        if (words.code == e) return &words;
    return nullptr;
}

}  // namespace

std::string SystemReason(int e) {
    if (const ReasonWords* words = Find(e)) return words->plain;
    // Also reached for 0, which has no row, so call this only after a failure. Like the plain
    // texts in the table, it has no final 。, which leaves the caller free to go on or close the
    // sentence.
    return "システムのエラーです（エラー番号 " + std::to_string(e) + "）";
}

std::string SystemReasonInDialect(int e) {
    // The dialect texts end in けぇ, giving a cause that what follows can lean on. The sentence for
    // unknown codes below ends the same way, and a new row should too, or the joined message would
    // break off in the middle.
    if (const ReasonWords* words = Find(e)) return words->dialect;
    return "システムのエラー（エラー番号 " + std::to_string(e) + "）が起きたけぇ";
}

}  // namespace sorivant
