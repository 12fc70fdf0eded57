// The dialog and sound showcase headless: its buttons open each dialog, switch the
// language, simulate screen shapes and play the generated sound, as a player's
// clicks would.
#include "HeadlessScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/shell/DialogScript.h"
#include "game/sound/SoundManager.h"

namespace {

struct DialogShowcase : HeadlessScene {
    void SetUp() override { Open("DialogShowcase"); }
    // A click that finds no target is a fatal failure, but it leaves only this helper; the calling
    // test goes on. The two frames let the scene react before the caller looks at it.
    void Click(const std::string& path) {
        ASSERT_TRUE(input->InjectClickOn(path)) << path;
        Frames(2);
    }
    // A missing object yields a height far outside the layout instead of a null access.
    float Y(const char* path) {
        engine::GameObject* go = world.Find(path);
        return go ? go->GetComponent<engine::RectTransform>()->anchoredPosition.y : -1e9f;
    }
    game::SoundManager& Sound() { return *game::SoundManager::Instance(world); }
    // Each playing source adds 1, so the result is the number of effects sounding at this moment.
    int SoundingEffects() {
        int n = 0;
        for (auto* s : Sound().SEsources) n += s->isPlaying();
        return n;
    }
};

TEST_F(DialogShowcase, DialogsOpenAndCloseByClicks) {
    Click("Canvas/Buttons/BtnDialog");
    engine::GameObject* dialog = world.Find("CanvasDialog/Dialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->GetComponent<game::DialogScript>()->IsDialogOpened());
    // Counted right after the two frames of Click, while the short effect is still sounding and
    // before the longer wait for the dialog.
    EXPECT_EQ(SoundingEffects(), 1) << "the button sound";
    Frames(20);
    Click("CanvasDialog/Dialog/ButtonClose");
    Frames(20);
    EXPECT_EQ(world.Find("CanvasDialog/Dialog"), nullptr) << "hidden after its close animation";

    Click("Canvas/Buttons/BtnMessage");
    Frames(20);
    EXPECT_EQ(TextAt("CanvasDialogMessage(Clone)/PanelDialog/ImageDialogFrame/TextMessage"),
              "Your progress was saved.");
    Click("CanvasDialogMessage(Clone)/PanelDialog/ImageDialogFrame/ButtonOK");
    // Together with the two frames inside Click, the message gets 27 frames to close and
    // disappear.
    Frames(25);
    EXPECT_EQ(world.Find("CanvasDialogMessage(Clone)"), nullptr);

    Click("Canvas/Buttons/BtnHelp");
    Frames(20);
    ASSERT_NE(world.Find("CanvasDialogHelp(Clone)/PanelDialog"), nullptr);
    Click("CanvasDialogHelp(Clone)/PanelDialog/ImageDialogFrame/ButtonOK");
    Frames(20);
    EXPECT_EQ(world.Find("CanvasDialogHelp(Clone)"), nullptr);

    Click("Canvas/Buttons/BtnShare");
    ASSERT_NE(world.Find("ShareSheetCanvas/ShareSheet"), nullptr);
    Frames(20);
    Click("ShareSheetCanvas/ShareSheet/ButtonClose");
    Frames(30);
    EXPECT_EQ(world.Find("ShareSheetCanvas"), nullptr);
}

TEST_F(DialogShowcase, LanguageAndScreenShapesRebuildTheScene) {
    // Measured before anything changes: it is the base for the tall screen's offset and the height
    // that the normal shape must bring back at the end.
    const float headerY = Y("Canvas/Header");
    Click("Canvas/Buttons/BtnLanguage");
    EXPECT_EQ(TextAt("Canvas/Header/Title"), "ダイアログとサウンド");
    EXPECT_NE(world.Find("Canvas/Header/FlagJP"), nullptr);
    EXPECT_EQ(world.Find("Canvas/Header/FlagEN"), nullptr);

    Click("Canvas/Buttons/BtnTall");
    EXPECT_FLOAT_EQ(Y("Canvas/Header"), headerY - 210);
    EXPECT_NEAR(world.Find("Main Camera")->GetComponent<engine::Camera>()->fieldOfView, 73.125f, 1e-3f);
    EXPECT_EQ(TextAt("Canvas/Header/Title"), "ダイアログとサウンド") << "the language stays";

    // Read while the tall shape is already active, so the difference of 83 below comes from the
    // notch alone.
    const float badgeY = Y("Canvas/Badge");
    Click("Canvas/Buttons/BtnNotch");
    EXPECT_FLOAT_EQ(Y("Canvas/Badge"), badgeY + 83);  // 102 px * 1920 / 2340 = 83.7, truncated

    Click("Canvas/Buttons/BtnNormal");
    EXPECT_FLOAT_EQ(Y("Canvas/Header"), headerY);
}

TEST_F(DialogShowcase, EveryEffectAndTrackPlaysFromTheGeneratedFiles) {
    // Kept to compare addresses after the reload at the end; a second manager would have another
    // one.
    game::SoundManager* first = &Sound();
    for (int i = 0; i < game::kSECount; ++i) {
        ASSERT_NE(Sound().SE[static_cast<size_t>(i)], nullptr) << i;
        // Injected directly with a single frame, not through Click with its two, to catch the
        // effect as early as possible.
        ASSERT_TRUE(input->InjectClickOn("Canvas/Buttons/BtnSE" + std::to_string(i)));
        Frames(1);
        bool sounding = false;
        // Effects from earlier rounds may still be sounding, so a source counts only if it is
        // playing and also holds this round's clip.
        for (auto* s : Sound().SEsources) sounding |= s->isPlaying() && s->clip == Sound().SE[static_cast<size_t>(i)];
        EXPECT_TRUE(sounding) << "effect " << i;
    }
    for (int t = 0; t < game::kBGMCount; ++t) {
        Click("Canvas/Buttons/BtnBGM" + std::to_string(t));
        EXPECT_EQ(Sound().BGMsource->clip, Sound().BGM[static_cast<size_t>(t)]);
        EXPECT_TRUE(Sound().BGMsource->isPlaying());
    }
    Click("Canvas/Buttons/BtnLanguage");  // a reload keeps the one manager and its music
    EXPECT_EQ(&Sound(), first);
    EXPECT_EQ(Sound().BGMsource->clip, Sound().BGM[game::kTitleBGM]);
}

}  // namespace
