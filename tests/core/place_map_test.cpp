// Places in a text found again in its conversion.
#include <gtest/gtest.h>

#include "core/engine/ConversionEngine.h"
#include "core/engine/PlaceMap.h"
#include "tests/support/TestText.h"

namespace sorivant {
namespace {

DictionaryPtr Dic() {
    return ParseDictionary(test::Sjis("ですね,じゃのう\r\nです,じゃ\r\nとても,ぶち\r\n"
                                      "いけません,いけん\r\nて,\r\n"),
                           "t.dic");
}

TEST(PlaceMap, PlacesBetweenInsideAndAtTheEnds) {
    const auto dic = Dic();
    // とても暑いですね。来て -> ぶち暑いじゃのう。来て
    const std::u16string text = test::U("とても暑いですね。来て");
    struct Case {
        std::size_t place;
        MappedPlace expected;
    };
    const std::vector<Case> cases = {
        {0, {0, 0}},     // the start
        {1, {0, 2}},     // inside とても: the bounds of ぶち
        {3, {2, 2}},     // right after it
        {5, {4, 4}},     // before ですね
        {7, {4, 8}},     // inside it
        {8, {8, 8}},     // after it
        {10, {10, 10}},  // inside 来て: て has an empty dialect text, so nothing is replaced
        {11, {11, 11}},  // the end
        {99, {11, 11}},  // past the end
    };
    std::vector<std::size_t> places;
    for (const Case& c : cases) places.push_back(c.place);
    const std::vector<MappedPlace> mapped = MapPlaces(dic, text, places);
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(mapped[i], cases[i].expected) << "place " << cases[i].place;
}

// Where a place lands exactly, the output before it is the conversion of the
// input before it, and the rest converts on its own.
TEST(PlaceMap, ExactPlacesSplitTheConversion) {
    const auto dic = Dic();
    const std::u16string text =
        test::U("とてもいけませんですね。\nですです、とてもですね").append(3, u'x');
    const std::u16string out = ConvertText(dic, text);
    std::vector<std::size_t> places;
    for (std::size_t p = 0; p <= text.size(); ++p) places.push_back(p);
    const std::vector<MappedPlace> mapped = MapPlaces(dic, text, places);
    std::size_t exact = 0;
    for (std::size_t p = 0; p <= text.size(); ++p) {
        const MappedPlace m = mapped[p];
        ASSERT_LE(m.start, m.end);
        ASSERT_LE(m.end, out.size());
        if (m.start != m.end) continue;
        ++exact;
        std::u16string before;
        EXPECT_EQ(ConvertTextUntil(*dic, text, p, before), p);
        EXPECT_EQ(out.substr(0, m.start), before) << "place " << p;
        EXPECT_EQ(out.substr(m.start), ConvertText(dic, text.substr(p))) << "place " << p;
    }
    EXPECT_GT(exact, text.size() / 2);
}

// In slices, out of order, repeated and far apart, the same as all at once.
TEST(PlaceMap, SlicedAndUnorderedAsAllAtOnce) {
    const auto dic = Dic();
    std::u16string text;
    for (int i = 0; i < 30000; ++i) text += test::U("とてもですね");
    const std::vector<std::size_t> places = {text.size(), 7, 100001, 7, 0, 150000, 2};
    PlaceMapper mapper(dic, text, places);
    int slices = 0;
    while (!mapper.Run(std::chrono::seconds(0))) ++slices;
    EXPECT_GT(slices, 1);
    const std::vector<MappedPlace> whole = MapPlaces(dic, text, places);
    for (std::size_t i = 0; i < places.size(); ++i) EXPECT_EQ(mapper.Mapped(i), whole[i]);
    // とてもですね (6) -> ぶちじゃのう (6): every place keeps its offset when it
    // falls between two repeats.
    EXPECT_EQ(whole[0], (MappedPlace{text.size(), text.size()}));
    EXPECT_EQ(whole[5], (MappedPlace{150000, 150000}));
    EXPECT_EQ(whole[2], (MappedPlace{99998, 100002}));  // inside ですね
}

}  // namespace
}  // namespace sorivant
