/*
 * Turns the outcome of a dictionary load into sentences for the user. An escaped exception is
 * sorted by its type, and a loaded dictionary is checked for having no rows or for undecodable
 * lines; nullopt means there is nothing to tell.
 */
#include "document/DictionaryMessages.h"

#include <new>

#include "core/reasons/DamagedLineWords.h"

namespace sorivant {

QString DictionaryFailureText(const DictionaryError& error) {
    return QString::fromStdString(
        DictionaryFailureAccount(error.file(), error.line(), error.reason()));
}

QString StartupFailureMessage(const QString& failure) {
    return QStringLiteral("辞書が読めんけぇ、ソリバントを終わるで。\n\n") + failure;
}

QString SwitchFailureMessage(const QString& failure) {
    return QStringLiteral("辞書を読み込めんかったけぇ。\n") + failure;
}

QString UnexpectedFailureText(const std::exception_ptr& error) {
    try {
        // A null pointer throws nothing here and so ends at the general sentence below, as an
        // exception of an unlisted type does.
        if (error) std::rethrow_exception(error);
    } catch (const DictionaryError& e) {
        return DictionaryFailureText(e);
    } catch (const std::bad_alloc&) {
        return QStringLiteral("メモリが足りんけぇ、辞書を読み込めんかった。");
    } catch (...) {
    }
    return QStringLiteral("思いもよらんエラーが起きたけぇ、辞書を読み込めんかった。");
}

std::optional<QString> EmptyDictionaryText(const Dictionary& dic) {
    if (dic.DicCount() > 0) return std::nullopt;
    return QStringLiteral("辞書ファイル「%1」には行がひとつもないけぇ、何も変換されんよ。")
        .arg(QString::fromUtf8(dic.Report().file));
}

std::optional<QString> DamagedLinesText(const Dictionary& dic) {
    if (dic.UndecodableLines().empty()) return std::nullopt;
    const QString list = QString::fromStdString(DamagedLineList(dic.UndecodableLines(), "、"));
    // Both values go in at one pass, so a file name holding "%2" is not itself filled in.
    return QStringLiteral(
               "辞書ファイル「%1」の %2 "
               "に読めん文字があるけぇ、その行で置き換えたとこは文字化けするかもしれんで。")
        .arg(QString::fromUtf8(dic.Report().file), list);
}

}  // namespace sorivant
