/*
 * Builds the inputs the benchmarks run on: generated code page 932 text, and dictionary rows
 * either read from the shipped file or made up. The generators seed std::mt19937 with a constant
 * and take plain remainders of its output, so a given size yields the same data on every run as
 * long as the golden files stay the same. Files are looked up under SORIVANT_SOURCE_DIR, not the
 * working directory.
 */
#include "bench/BenchText.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "core/codecs/Cp932.h"
#include "core/codecs/Utf8.h"

namespace sorivant::bench {
namespace {

std::u16string U(const char* utf8) { return *DecodeUtf8(utf8); }

// Everyday sentences: the standard-Japanese side of the golden files.
std::vector<std::u16string> Sentences() {
    std::vector<std::u16string> out;
    for (const char* name : {"hiroshima.tsv", "bingo.tsv"}) {
        // A file that can't be opened simply yields no lines; the fallback after the loop keeps
        // the list non-empty, which MakeText needs for its remainder by sentences.size().
        std::ifstream in(std::filesystem::path(SORIVANT_SOURCE_DIR) / "tests" / "golden" / name);
        for (std::string line; std::getline(in, line);) {
            const auto tab = line.find('\t');
            if (line.empty() || line[0] == '#' || tab == std::string::npos) continue;
            if (auto s = DecodeUtf8(line.substr(0, tab))) out.push_back(*s);
        }
    }
    if (out.empty()) out.push_back(U("今日はとても寒いから、早く帰ろう。"));
    return out;
}

}  // namespace

std::string MakeText(std::size_t bytes) {
    std::mt19937 rng(932);
    const std::vector<std::u16string> sentences = Sentences();
    const std::u16string kana =
        U("あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわ"
          "をん");
    const std::u16string kanji =
        U("日本語広島市町村川山海空雨雪風花人子供学校会社電車駅店食事時間今明昨年月");
    const std::u16string ascii = u"abcdefghijklmnopqrstuvwxyz0123456789 .,";
    const std::u16string halfKana = U("ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄ");
    std::u16string text;
    auto pickFrom = [&](const std::u16string& pool, int n) {
        for (int i = 0; i < n; ++i) text.push_back(pool[rng() % pool.size()]);
    };
    std::string out;
    while (out.size() < bytes) {
        // Cases 0 to 3 come up once in twelve draws each, so about eight chunks in twelve are
        // sentences.
        text.clear();
        // Mostly real sentences, with some noise of every kind between them.
        switch (rng() % 12) {
            case 0:
                pickFrom(kana, 6);
                break;
            case 1:
                pickFrom(kanji, 4);
                break;
            case 2:
                pickFrom(ascii, 20);
                break;
            case 3:
                pickFrom(halfKana, 6);
                break;
            default:
                text += sentences[rng() % sentences.size()];
        }
        if (rng() % 3 == 0) text += u"\r\n";
        out += EncodeCp932(text);
    }
    // The last chunk usually overshoots, so the text is cut to the exact size. A lead byte left
    // without its trail byte becomes a one-byte '.', which keeps the length.
    out.resize(bytes);
    // Never cut a double-byte character in half.
    if (!out.empty() && DecodeCp932(out).back() == kReplacementChar) out.back() = '.';
    return out;
}

std::string ShippedBytes() {
    std::ifstream in(ShippedPath(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::filesystem::path ShippedPath() {
    return std::filesystem::path(SORIVANT_SOURCE_DIR) / "data" /
           std::filesystem::path(u"広島弁.dic");
}

std::vector<DicRow> ShippedRows(std::size_t maxRows) {
    const DictionaryPtr dic = ParseDictionary(ShippedBytes(), ShippedPath().string());
    const auto& all = dic->DicTable();
    if (all.size() <= maxRows) return all;
    // An even sample keeps the mix of long and short rows, in file order.
    std::vector<DicRow> rows;
    // Multiplying before dividing spreads the picks over the whole table: 1000 rows sampled to 300
    // give indexes 0, 3, 6 and so on up to 996, where a fixed step of 3 would end at 897.
    for (std::size_t i = 0; i < maxRows; ++i) rows.push_back(all[i * all.size() / maxRows]);
    return rows;
}

std::vector<DicRow> SyntheticRows(std::size_t rows) {
    std::mt19937 rng(10000);
    const std::u16string pool =
        U("あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわ"
          "をん日本語広島市町村川山海空雨雪風花人子供学校会社電車駅店食事時間今明昨年月");
    std::vector<DicRow> out;
    while (out.size() < rows) {
        DicRow row;
        // The length is drawn once, in the initializer: 2 to 6 characters here, 1 to 6 for the
        // dialect side.
        for (std::size_t n = 2 + rng() % 5; n > 0; --n)
            row.SourceText.push_back(pool[rng() % pool.size()]);
        for (std::size_t n = 1 + rng() % 6; n > 0; --n)
            row.DialectText.push_back(pool[rng() % pool.size()]);
        out.push_back(std::move(row));
    }
    return out;
}

}  // namespace sorivant::bench
