/*
 * Checks the Japanese sentences built from dictionary errors, from stray exceptions and from
 * parsed dictionaries. The dictionaries are parsed from bytes in memory, so names such as
 * /d/empty.dic need no file behind them and only have to turn up in the message. The two functions
 * that judge a parsed dictionary return nullopt when there is nothing to report.
 */
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "document/DictionaryMessages.h"
#include "tests/support/TestText.h"

namespace sorivant {
namespace {

TEST(DictionaryMessages, TheCoresErrorIsShownAsItStands) {
    const DictionaryError error("d.dic", 2, "カンマ「,」がありません。");
    EXPECT_EQ(DictionaryFailureText(error), QString::fromUtf8(error.what()));
    EXPECT_EQ(UnexpectedFailureText(std::make_exception_ptr(error)),
              QString::fromUtf8(error.what()));
}

TEST(DictionaryMessages, UnexpectedErrorsAreJapaneseNeverTheLibrarysText) {
    const QString memory = UnexpectedFailureText(std::make_exception_ptr(std::bad_alloc()));
    EXPECT_TRUE(memory.contains(QStringLiteral("メモリ"))) << memory.toStdString();
    EXPECT_FALSE(memory.contains(QStringLiteral("bad_alloc")));
    // A foreign library text, a thrown value that is no std::exception and a null exception_ptr
    // must all end in the general wording.
    for (const std::exception_ptr& e :
         {std::make_exception_ptr(std::runtime_error("basic_ios::clear: iostream error")),
          std::make_exception_ptr(42), std::exception_ptr()}) {
        const QString text = UnexpectedFailureText(e);
        EXPECT_TRUE(text.contains(QStringLiteral("エラー"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("iostream")));
    }
}

TEST(DictionaryMessages, AnEmptyDictionaryIsSaidToConvertNothing) {
    EXPECT_EQ(EmptyDictionaryText(*ParseDictionary(test::Sjis("だ,じゃ\r\n"), "ok.dic")),
              std::nullopt);
    // A file holding only the UTF-8 byte order mark counts as empty too.
    for (const std::string bytes : {"", "\xEF\xBB\xBF"}) {
        const auto text = EmptyDictionaryText(*ParseDictionary(bytes, "/d/empty.dic"));
        ASSERT_TRUE(text);
        EXPECT_TRUE(text->contains(QStringLiteral("「/d/empty.dic」には行がひとつもない")))
            << text->toStdString();
        EXPECT_TRUE(text->contains(QStringLiteral("何も変換されん")));
    }
}

TEST(DictionaryMessages, DamagedLinesAreNamedWithTheirFile) {
    EXPECT_EQ(DamagedLinesText(*ParseDictionary(test::Sjis("だ,じゃ\r\n"), "ok.dic")),
              std::nullopt);

    const std::string first = test::Sjis("だ,じゃ\r\n");
    const auto one = ParseDictionary(first + "\xFD,x\r\n", "/dics/bad.dic");
    const auto text = DamagedLinesText(*one);
    ASSERT_TRUE(text);
    // The byte offset counts from 1 over the whole file: the first line takes 2+1+4+2 = 9 bytes,
    // so the damaged one starts at byte 10.
    EXPECT_TRUE(text->contains(
        QStringLiteral("「/dics/bad.dic」の 2 行目 (%1 バイト目)").arg(first.size() + 1)))
        << text->toStdString();

    std::string many;
    for (int i = 0; i < 12; ++i) many += "\xFD,x\r\n";
    const auto listed = DamagedLinesText(*ParseDictionary(many, "m.dic"));
    ASSERT_TRUE(listed);
    // Ten lines are named and the rest only counted: 12 damaged lines leave 2.
    EXPECT_TRUE(listed->contains(QStringLiteral("10 行目")));
    EXPECT_FALSE(listed->contains(QStringLiteral("11 行目")));
    EXPECT_TRUE(listed->contains(QStringLiteral("ほか 2 行"))) << listed->toStdString();
}

}  // namespace
}  // namespace sorivant
