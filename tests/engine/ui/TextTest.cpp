// Text with a real font found through fontconfig: Japanese and English measure
// and wrap, best fit shrinks to the box, characters no font has become boxes; several
// libraries (one per World) live side by side, also on several threads.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Text.h"

namespace {

using engine::Vec2;

TEST(FontLibrary, MeasuresJapaneseWithARealFont) {
    engine::FontLibrary fonts;
    ASSERT_TRUE(fonts.available()) << "install a Japanese font (scripts/setup installs fonts-ipafont-gothic)";
    engine::TextStyle st;
    st.sizePx = 32;
    const engine::TextLayout ja = fonts.Layout("こんにちは世界", st);
    EXPECT_EQ(ja.missingGlyphs, 0);
    ASSERT_EQ(ja.lines.size(), 1u);
    // Japanese characters are full width: seven of them take about seven ems.
    EXPECT_NEAR(ja.width, 7 * 32, 7 * 32 * 0.1);
    const engine::TextLayout en = fonts.Layout("Hello", st);
    EXPECT_GT(en.width, 32);
    EXPECT_LT(en.width, ja.width);
    EXPECT_GT(ja.lineHeight, 32 * 0.9f);
}

// Every World has its own library; the font engine beneath is the process's. A library that
// goes first must not stop the engine under the fonts another still has open.
TEST(FontLibrary, OneLibraryGoingFirstLeavesTheOthersWorking) {
    auto first = std::make_unique<engine::FontLibrary>();
    engine::FontLibrary second;
    ASSERT_TRUE(first->available());
    ASSERT_TRUE(second.available());
    engine::TextStyle st;
    st.sizePx = 24;
    const engine::TextLayout before = second.Layout("Kelvarin ゴルフ", st);
    first.reset();
    const engine::TextLayout after = second.Layout("Kelvarin ゴルフ", st);
    EXPECT_EQ(after.width, before.width);
    EXPECT_EQ(after.missingGlyphs, 0);
    const engine::Bitmap b = second.Render(after, st);
    EXPECT_GT(b.width, 0);
    EXPECT_GT(b.height, 0);
}

TEST(FontLibrary, LibrariesOnSeveralThreadsMeasureAlike) {
    engine::TextStyle st;
    st.sizePx = 20;
    const float expected = engine::FontLibrary().Layout("こんにちは Hello", st).width;
    std::vector<float> widths(6, -1);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < widths.size(); ++i) {
        threads.emplace_back([&, i] {
            for (int round = 0; round < 3; ++round) {
                engine::FontLibrary fonts;
                widths[i] = fonts.Layout("こんにちは Hello", st).width;
            }
        });
    }
    for (auto& t : threads) t.join();
    for (float w : widths) EXPECT_EQ(w, expected);
}

TEST(FontLibrary, WrapsAtSpacesAndBetweenJapaneseCharacters) {
    engine::FontLibrary fonts;
    engine::TextStyle st;
    st.sizePx = 20;
    st.wrapWidthPx = 100;  // five full-width characters
    // Twelve characters at five to a line wrap as 5 + 5 + 2, hence three lines. The text size
    // counts code points, not UTF-8 bytes.
    const auto ja = fonts.Layout("あいうえおかきくけこさし", st);
    ASSERT_EQ(ja.lines.size(), 3u);
    EXPECT_EQ(ja.lines[0].text.size(), 5u);
    EXPECT_LE(ja.width, 100.5f);
    const auto en = fonts.Layout("one two three four five", st);
    ASSERT_GE(en.lines.size(), 2u);
    for (const auto& l : en.lines) {
        // The space at which a line breaks must belong to neither line, or it would shift centred
        // text and add to the width.
        EXPECT_NE(l.text.front(), U' ');
        EXPECT_NE(l.text.back(), U' ');
        EXPECT_LE(l.width, 100.5f);
    }
    // The empty line between the two line breaks counts too: a, b, nothing, c.
    EXPECT_EQ(fonts.Layout("a\nb\n\nc", st).lines.size(), 4u);
}

TEST(FontLibrary, MissingCharactersAreCountedAndDrawnAsBoxes) {
    engine::FontLibrary fonts;
    engine::TextStyle st;
    st.sizePx = 20;
    // The \U escape takes exactly eight hex digits, so the final B is a letter of its own.
    // U+10FFFD is a private-use code point, which ordinary fonts leave empty.
    const std::string missing = engine::EncodeUtf8(U"A\U0010FFFDB");
    const auto l = fonts.Layout(missing, st);
    EXPECT_EQ(l.missingGlyphs, 1);
    const engine::Bitmap bmp = fonts.Render(l, st);
    EXPECT_GT(bmp.width, 20);
    // Broken UTF-8 decodes to replacement characters instead of failing.
    EXPECT_EQ(engine::DecodeUtf8("a\xff\xc3").size(), 3u);
    EXPECT_EQ(engine::DecodeUtf8("日本"), U"日本");
}

TEST(FontLibrary, UnknownFamilyFallsBackToTheDefaultChain) {
    engine::FontLibrary fonts;
    EXPECT_FALSE(fonts.ChainFiles("No Such Font Family 12345").empty());
    engine::TextStyle st;
    st.family = "No Such Font Family 12345";
    EXPECT_EQ(fonts.Layout("漢字", st).missingGlyphs, 0);
}

TEST_F(UiFixture, TextComponentBestFitsAndReportsItsSize) {
    auto& canvas = engine::CreateCanvas(world, "Canvas", Vec2(540, 960), 0);
    auto& go = engine::CreateUiObject(world, "Label", canvas, Vec2(0.5f), Vec2(0), Vec2(200, 40));
    auto& t = go.AddComponent<engine::Text>();
    // Eighteen full-width characters at 30 px need about 540 px. In a box 200 wide that is three
    // lines, too tall for 40, so best fit has to go below 30.
    t.text = "これはとても長い日本語のテキストです";
    t.fontSize = 30;
    t.resizeTextForBestFit = true;
    t.resizeTextMinSize = 6;
    t.resizeTextMaxSize = 30;
    Frame();
    EXPECT_LT(t.displayedFontSize(), 30);
    EXPECT_GE(t.displayedFontSize(), 6);
    EXPECT_LE(t.preferredSize().y, 40.5f);
    EXPECT_EQ(t.missingGlyphs(), 0);
    EXPECT_EQ(ui.drawList().quadCount(), 1);
    // With best fit off the size returns to fontSize on the next frame, and two characters at 30
    // px measure about 60.
    t.resizeTextForBestFit = false;
    t.text = "短い";
    Frame();
    EXPECT_EQ(t.displayedFontSize(), 30);
    EXPECT_NEAR(t.preferredSize().x, 60, 6);
}

// Without wrapping, best fit must find a size whose one line fits the width: fitting a
// wrapped layout into a box tall enough for two lines would pass a size whose single line
// then runs out of the box (a seven-digit count over the icon beside it).
TEST_F(UiFixture, TextBestFitWithoutWrappingKeepsItsLineInsideTheBox) {
    auto& canvas = engine::CreateCanvas(world, "Canvas", Vec2(540, 960), 0);
    auto& go = engine::CreateUiObject(world, "Count", canvas, Vec2(0.5f), Vec2(0), Vec2(44, 52));
    auto& t = go.AddComponent<engine::Text>();
    t.text = "9,999,999";
    t.fontSize = 28;
    t.wrap = false;
    t.resizeTextForBestFit = true;
    t.resizeTextMinSize = 4;
    t.resizeTextMaxSize = 28;
    Frame();
    EXPECT_LE(t.preferredSize().x, 44.5f);
    EXPECT_GE(t.preferredSize().x, 30) << "the largest size that fits, not the smallest";
    EXPECT_LT(t.preferredSize().y, 26) << "one line";
}

}  // namespace
