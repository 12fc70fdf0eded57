// The showcase scene headless: every control answers injected pointer and keyboard
// events exactly as a player's, with no window, GPU or sound card.
#include "HeadlessScene.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UISystem.h"

namespace {

// GoogleTest builds a new fixture for each test and runs SetUp before its body, so the scene is
// opened again for every test here.
struct Showcase : HeadlessScene {
    void SetUp() override { Open("UIShowcase"); }
};

// Each click gets a frame of its own before the next one, and the label is read only after both.
// The ASSERTs stop the test if a click finds no target, since the count of 2 would then mean
// nothing.
TEST_F(Showcase, ButtonsCountClicksAndReportHolding) {
    ASSERT_TRUE(input->InjectClickOn("Canvas/Panel/PlayButton"));
    Frames(1);
    ASSERT_TRUE(input->InjectClickOn("Canvas/Panel/PlayButton"));
    Frames(1);
    EXPECT_EQ(TextAt("Canvas/Panel/Counts/Text"), "クリック 2 回 / Clicks: 2");
    // Down and up are injected apart, unlike a click, so the label can be read while the pointer
    // is still held.
    ASSERT_TRUE(input->InjectPointerDownOn("Canvas/Panel/HoldButton"));
    Frames(3);
    EXPECT_EQ(TextAt("Canvas/Panel/HoldRow/Text"), "押している / Holding");
    ASSERT_TRUE(input->InjectPointerUpOn("Canvas/Panel/HoldButton"));
    Frames(1);
    EXPECT_EQ(TextAt("Canvas/Panel/HoldRow/Text"), "離している / Released");
}

TEST_F(Showcase, MusicToggleAndVolumeSliderDriveTheMusicChannel) {
    auto* audio = world.GetSystem<engine::AudioSystem>();
    ASSERT_TRUE(audio);
    EXPECT_FALSE(audio->isMusicPlaying());
    ASSERT_TRUE(input->InjectClickOn("Canvas/Panel/MusicToggle"));
    Frames(1);
    EXPECT_TRUE(world.Find("Canvas/Panel/MusicToggle")->GetComponent<engine::Toggle>()->isOn());
    EXPECT_TRUE(audio->isMusicPlaying());
    // No position is given, so the click lands at the slider's centre and should set half the
    // range; 0.48 to 0.52 passes.
    ASSERT_TRUE(input->InjectClickOn("Canvas/Panel/VolumeSlider"));  // the middle: 50 %
    Frames(1);
    EXPECT_NEAR(world.Find("Canvas/Panel/VolumeSlider")->GetComponent<engine::Slider>()->value(), 0.5f, 0.02f);
    EXPECT_EQ(TextAt("Canvas/Panel/VolumeLabel/Text"), "音量 / Volume 50%");
    input->InjectClickOn("Canvas/Panel/MusicToggle");
    Frames(1);
    EXPECT_FALSE(audio->isMusicPlaying());
}

TEST_F(Showcase, DialogOpensWithItsAnimationAndTheBackKeyClosesIt) {
    // Find skips inactive objects, so null means the dialog is not showing. The pointer must be
    // looked up again once it opens.
    engine::GameObject* dialog = world.Find("Canvas/Dialog");
    EXPECT_EQ(dialog, nullptr);  // hidden until opened
    ASSERT_TRUE(input->InjectClickOn("Canvas/Panel/DialogButton"));
    // The alpha is compared with its final value, so the opening animation needs these frames to
    // run to its end first.
    Frames(30);
    dialog = world.Find("Canvas/Dialog");
    ASSERT_TRUE(dialog);
    EXPECT_FLOAT_EQ(dialog->GetComponent<engine::CanvasGroup>()->alpha, 1.0f);
    // Press and release are queued with a frame between them, so the scene sees the key held for
    // one frame.
    input->QueueKey(engine::Key::Escape, true);
    Frames(1);
    input->QueueKey(engine::Key::Escape, false);
    Frames(30);
    EXPECT_EQ(world.Find("Canvas/Dialog"), nullptr);
    // Opened again, its close button closes it too.
    input->InjectClickOn("Canvas/Panel/DialogButton");
    Frames(30);
    ASSERT_TRUE(input->InjectClickOn("Canvas/Dialog/CloseButton"));
    Frames(30);
    EXPECT_EQ(world.Find("Canvas/Dialog"), nullptr);
}

TEST_F(Showcase, NameFieldTakesJapaneseAndTheLevelListScrolls) {
    // The click gives the field the focus; without it the queued text would have nowhere to go.
    ASSERT_TRUE(input->InjectClickOn("Canvas/Panel/NameField"));
    Frames(1);
    input->QueueText("山田");
    Frames(1);
    auto* field = world.Find("Canvas/Panel/NameField")->GetComponent<engine::InputField>();
    EXPECT_EQ(field->text(), "山田");
    EXPECT_EQ(TextAt("Canvas/Panel/NameField/Text"), "山田");

    auto* scroll = world.Find("Canvas/Panel/LevelScroll")->GetComponent<engine::ScrollRect>();
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-3);
    auto* ui = world.GetSystem<engine::UISystem>();
    const auto centre = ui->ScreenPositionOf("Canvas/Panel/LevelScroll");
    // The position is dereferenced below, so a missing one must end the test here.
    ASSERT_TRUE(centre);
    input->InjectPointerMove(*centre);
    input->InjectPointerDown(*centre);
    Frames(1);
    // The drag goes in ten steps of 20, from 20 to 200, with a frame after each. The release comes
    // at the last position, 200, and so adds no movement.
    for (int i = 1; i <= 10; ++i) {
        input->InjectPointerMove(*centre + engine::Vec2(0, 20.0f * i));
        Frames(1);
    }
    input->InjectPointerUp(*centre + engine::Vec2(0, 200));
    // Leaves the list time to settle after the release before its position is read.
    Frames(120);
    EXPECT_LT(scroll->verticalNormalizedPosition(), 0.5f);
    // Locked levels do not react; open ones do.
    EXPECT_TRUE(input->InjectClickOn("Canvas/Panel/LevelScroll/Content/Lv24"));
}

}  // namespace
