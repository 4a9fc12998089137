#include <gtest/gtest.h>

#include <string>

#include "analysis/MorphemeReader.h"
#include "analysis/SentenceRegisters.h"
#include "tests/support/TestText.h"

namespace sorivant::analysis {
namespace {

using test::U;

// The register at the first letter of `at` in text.
Register RegisterOf(MorphemeReader& reader, const std::string& text, const std::string& at) {
    const std::u16string line = U(text);
    const std::size_t place = line.find(U(at));
    EXPECT_NE(place, std::u16string::npos) << at;
    const auto registers = SentenceRegisters({line, reader.Read(line)});
    EXPECT_EQ(registers.size(), line.size());
    return registers.at(place);
}

TEST(SentenceRegisters, ReadsEachSentenceFromItsWords) {
    struct Case {
        const char* text;
        const char* at;
        Register expected;
    };
    const Case cases[] = {
        // Keigo, before anything else.
        {"ご案内いたします。", "ご案内", kFormal},
        {"少々お待ちくださいませ。こちらでございます。", "こちら", kFormal},
        {"担当者が伺います。", "担当者", kFormal},
        {"資料を送らせていただきます。", "資料", kFormal},
        {"父は出かけております。", "父", kFormal},
        // Plain polite speech and manuals that ask.
        {"今日は寒いですね。", "今日", kPolite},
        {"設定を保存してください。", "設定", kPolite},
        {"雨が降りますか。", "雨", kPolite},
        // Spoken markers.
        {"今日は寒いね。", "今日", kCasual},
        {"それ、いいじゃん！", "それ", kCasual},
        {"昨日どこ行ったっけ", "昨日", kCasual},
        {"もう食べちゃった。", "もう", kCasual},
        {"何を見てるの？", "何", kCasual},
        {"俺が行く。", "俺", kCasual},
        {"早く寝ろ。", "早く", kCasual},
        {"一緒に帰ろう。", "一緒", kCasual},
        {"ほら、雨が降ってきた。", "雨", kCasual},
        {"そんなの嘘じゃない。", "嘘", kCasual},
        {"本当に行くんだ。", "本当", kCasual},
        {"半分まで読んだけど、難しくなってきた。", "半分", kCasual},
        {"お父さんは今日遅くなるって。", "お父さん", kCasual},
        {"もう寝なきゃ。", "もう", kCasual},
        {"やっぱり無理。", "無理", kCasual},
        // Report, essay and manual prose.
        {"この方法は有効である。", "方法", kWritten},
        {"理由を知らずに答えた。", "理由", kWritten},
        {"詳しくは man ページを参照せよ。", "詳しく", kWritten},
        {"このオプションは出力を圧縮する。", "オプション", kWritten},
        {"ファイルが見つからない場合の動作。", "ファイル", kWritten},
        {"grep は一致した行を表示する。", "一致", kWritten},
        // Narration outside quotations, speech inside them.
        {"湖がひっそりと広がっていた。", "湖", kWritten},
        {"「もう帰ろうよ」と彼女は言った。", "彼女", kWritten},
        {"「もう帰ろうよ」と彼女は言った。", "もう", kCasual},
        {"「雨が降っている」と彼は言った。", "雨", kCasual},
        {"「お待たせいたしました」と店員が言った。", "お待たせ", kFormal},
        {"「保存」を押す。", "保存", kWritten},
        // A plain sentence with no marker of its own reads as its neighbours.
        {"昨日は雨が降っていた。傘を忘れちゃったよ。", "昨日", kCasual},
        {"明日は晴れる。楽しみだね。", "明日", kCasual},
        {"会議は十時に始まります。資料は三部ある。", "資料", kPolite},
        {"この方法は有効である。結果を表に示す。", "結果", kWritten},
        {"今日は寒い。", "今日", kCasual},
        // Alone, a plain sentence leans by its cues: news, essays, manuals and
        // narration in the present as well as the past, speech short and plain.
        {"物価の上昇が家計を圧迫している。", "物価", kWritten},
        {"大切なものを見失ってはいないだろうか。", "大切", kWritten},
        {"母は台所で黙って野菜を切っている。", "母", kWritten},
        {"出力先のディレクトリがなければ作成する。", "出力", kWritten},
        {"お腹すいた。", "お腹", kCasual},
        {"テレビ消して。", "テレビ", kCasual},
        {"このケーキ、すごくおいしい。", "ケーキ", kCasual},
        {"「保存」を押す。", "を押す", kWritten},
        // でしょ guesses and ください asks in speech too, when it speaks.
        {"もう食べちゃったでしょ。", "もう", kCasual},
        {"明日は雨が降るでしょう。", "明日", kPolite},
        {"ちょっと待ってください。", "ちょっと", kCasual},
        {"お母さん、これ見てください。", "これ", kCasual},
        {"しばらくお待ちください。", "しばらく", kPolite},
        {"お大事にしてくださいね。", "お大事", kPolite},
        {"いらっしゃいませ。", "いらっしゃい", kPolite},
        {"設定を確かめて下さい。", "設定", kPolite},
        // Not the spoken markers IPAdic may read there.
        {"input または output を指定しない場合、両方の暗号化を停止する。", "両方", kWritten},
        {"snmpconf を実行してみよ。", "実行", kWritten},
        {"(したがって rcfile は使われなかった)", "rcfile", kWritten},
        // A quotation inside a sentence that no one says is the sentence's.
        {"POSIX スレッド API はエラーの場合に errno を設定「しない」点に注意すること。", "しない",
         kWritten},
        {"「もう帰ろうよ」", "もう", kCasual},
        {"彼は「もう帰ろう」とつぶやいた。", "もう", kCasual},
        // Each sentence on its own.
        {"とても寒いです。とても寒いよ。", "寒いよ", kCasual},
        {"とても寒いよ。とても寒いです。", "寒いです", kPolite},
    };
    MorphemeReader reader;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " @ " + c.at);
        EXPECT_EQ(RegisterOf(reader, c.text, c.at), c.expected);
    }
}

}  // namespace
}  // namespace sorivant::analysis
