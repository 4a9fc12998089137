#include "document/DictionaryMessages.h"

#include <QStringList>
#include <new>

namespace sorivant {
namespace {

constexpr std::size_t kLinesNamed = 10;

}  // namespace

QString DictionaryFailureText(const DictionaryError& error) {
    return QString::fromUtf8(error.what());
}

QString UnexpectedFailureText(const std::exception_ptr& error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const DictionaryError& e) {
        return DictionaryFailureText(e);
    } catch (const std::bad_alloc&) {
        return QStringLiteral("メモリが足りんけぇ、辞書を読み込めんかった。");
    } catch (...) {
    }
    return QStringLiteral("思いもよらんエラーが起きたけぇ、辞書を読み込めんかった。");
}

std::optional<QString> DamagedLinesText(const Dictionary& dic) {
    const std::vector<DamagedLine>& damaged = dic.UndecodableLines();
    if (damaged.empty()) return std::nullopt;
    QStringList lines;
    for (std::size_t i = 0; i < damaged.size() && i < kLinesNamed; ++i)
        lines << QStringLiteral("%1 行目 (%2 バイト目)")
                     .arg(damaged[i].line)
                     .arg(damaged[i].firstBadByte);
    QString list = lines.join(QStringLiteral("、"));
    if (damaged.size() > kLinesNamed)
        list += QStringLiteral(" ほか %1 行").arg(damaged.size() - kLinesNamed);
    return QStringLiteral(
               "辞書ファイル「%1」の %2 "
               "に読めん文字があるけぇ、その行で置き換えたとこは文字化けするかもしれんで。")
        .arg(QString::fromUtf8(dic.Report().file), list);
}

}  // namespace sorivant
