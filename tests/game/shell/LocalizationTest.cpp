/*
 * Each test sets the device language on the shared fixture, builds UI objects under one canvas,
 * runs a frame and then reads what the localizing components left behind. Text, font size and font
 * are checked on labels that start with designed values, so a kept value can be told from a
 * written one. The image tests read the active state instead. The language must be set before the
 * frame runs.
 */
#include "ShellFixture.h"
#include "engine/ui/Text.h"
#include "game/shell/ImageOnOffByLang.h"
#include "game/shell/TextLocalizer.h"

namespace {

struct LocalizationTest : ShellFixture {
    engine::GameObject& canvas = engine::CreateCanvas(world, "Canvas", {1080, 1920}, 0.5f);
};

TEST_F(LocalizationTest, TextFollowsTheLanguageWithLineBreaks) {
    // A size of 0 keeps the designed 30. An empty English string blanks the label and still
    // applies its size, whereas an empty Japanese one keeps both the designed text and 30,
    // although sizeJp is 40; the font changes either way.
    struct Case {
        bool jp;
        const char *en, *ja;
        int sizeEn, sizeJp;
        const char* wantText;
        int wantSize;
        const char* wantFont;
    } cases[] = {
        {false, "Good◆shot", "ナイス", 0, 0, "Good\nshot", 30, "EnFont"},
        {false, "", "ナイス", 20, 40, "", 20, "EnFont"},
        {true, "Good", "ナイス◆ショット◆!", 20, 40, "ナイス\nショット\n!", 40, "JpFont"},
        {true, "Good", "", 20, 40, "designed", 30, "JpFont"},
        {true, "Good", "ナイス", 0, 0, "ナイス", 30, "JpFont"},
    };
    for (const Case& c : cases) {
        device.isJP = c.jp;
        engine::GameObject& go = engine::CreateUiObject(world, "Label", canvas, {0.5f, 0.5f}, {0, 0}, {400, 100});
        auto& text = go.AddComponent<engine::Text>();
        text.text = "designed";
        text.fontSize = 30;
        auto& loc = go.AddComponent<game::TextLocalizer>();
        loc.sEnglish = c.en;
        loc.sJapanese = c.ja;
        loc.fontSizeEn = c.sizeEn;
        loc.fontSizeJp = c.sizeJp;
        loc.fontEnglish = "EnFont";
        loc.fontJapanese = "JpFont";
        Frame();
        EXPECT_EQ(text.text, c.wantText) << c.en << " / " << c.ja << " jp=" << c.jp;
        EXPECT_EQ(text.fontSize, c.wantSize) << c.en << " / " << c.ja;
        EXPECT_EQ(text.font, c.wantFont);
    }
}

// Passes if the frame survives a localizer with no Text beside it and its size field is still 0.
TEST_F(LocalizationTest, WithoutATextNothingHappens) {
    engine::GameObject& go = engine::CreateUiObject(world, "NoText", canvas, {0.5f, 0.5f}, {0, 0}, {1, 1});
    auto& loc = go.AddComponent<game::TextLocalizer>();
    Frame();
    EXPECT_EQ(loc.fontSizeEn, 0);
}

TEST_F(LocalizationTest, ImagesShowOnlyForTheirLanguage) {
    // Both flag values run in both languages, so each image is seen shown once and hidden once.
    for (bool jp : {false, true}) {
        device.isJP = jp;
        engine::GameObject& forJa = engine::CreateUiObject(world, "Ja", canvas, {0.5f, 0.5f}, {0, 0}, {1, 1});
        forJa.AddComponent<game::ImageOnOffByLang>().forJapanese = true;
        engine::GameObject& forEn = engine::CreateUiObject(world, "En", canvas, {0.5f, 0.5f}, {0, 0}, {1, 1});
        forEn.AddComponent<game::ImageOnOffByLang>().forJapanese = false;
        Frame();
        EXPECT_EQ(forJa.activeSelf(), jp);
        EXPECT_EQ(forEn.activeSelf(), !jp);
    }
}

}  // namespace
