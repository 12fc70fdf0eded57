/*
 * Builds a canvas with one working sample of each common UI control, wired to sound, music,
 * particles and the sky. BuildShowcaseUI creates the objects from top to bottom through the small
 * helpers Ui, Label and Box, and attaches listeners that do the work on each click or change. What
 * must change without a click goes through ShowcaseController, whose pointers are filled in during
 * the build. The dialog is driven by one animator flag, "flagOpen", which the opener sets and both
 * the close button and the Escape key clear. Listeners keep references to components, so those
 * components must outlive the controls.
 */
#include "app/ShowcaseUI.h"

#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiBuild.h"

namespace app {

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec4;
using engine::World;

// Colours are red, green, blue, alpha; the panel's 0.88 lets a little of the scene show through.
const Vec4 kPanel(0.10f, 0.12f, 0.20f, 0.88f);
const Vec4 kOrange(0.95f, 0.45f, 0.15f, 1);
const Vec4 kBlue(0.20f, 0.45f, 0.85f, 1);
const Vec4 kTrack(0.30f, 0.32f, 0.40f, 1);

// A white rounded frame for sliced images: 12-pixel corners that keep their size.
std::shared_ptr<const engine::Texture> FrameTexture() {
    // Each pixel is measured from the nearest point of the inner square 12..35, which gives
    // straight sides and round corners from one formula. In the middle of the left side x = 0 has
    // d = 12 and is transparent, x = 1 and 2 form the 0.75 grey rim, and from x = 3 on the frame
    // is white. White lets the image colour tint it.
    const int n = 48, r = 12;
    engine::Bitmap img(n, n, 4);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const float cx = static_cast<float>(std::clamp(x, r, n - 1 - r)),
                        cy = static_cast<float>(std::clamp(y, r, n - 1 - r));
            const float d = std::hypot(x - cx, y - cy);
            // The one-pixel ramp from opaque to transparent smooths the corners.
            const float a = std::clamp(r - d, 0.0f, 1.0f);
            const float edge = d > r - 3 ? 0.75f : 1.0f;
            img.Set(x, y, Vec4(edge, edge, edge, a));
        }
    }
    return std::make_shared<const engine::Texture>(std::move(img), engine::Texture::Wrap::Clamp);
}

// A short looping tune for the music channel: four notes, generated.
std::shared_ptr<const engine::AudioClip> Tune() {
    // A quarter of a second per note is 22050 / 4 = 5512 samples, so the four notes last about one
    // second.
    const int rate = 22050;
    const float notes[] = {523.25f, 659.25f, 783.99f, 659.25f};
    std::vector<float> v;
    for (float hz : notes) {
        for (int i = 0; i < rate / 4; ++i) {
            // Time restarts with each note, so each one begins at full strength and fades to
            // exp(-0.75), about 0.47 of it, by its end.
            const float t = static_cast<float>(i) / rate;
            v.push_back(0.15f * std::sin(6.2831853f * hz * t) * std::exp(-3.0f * t));
        }
    }
    return engine::AudioClip::FromFloats(v, rate, "tune");
}

// Creates a child at `pos` from its parent's anchor point and then sets the pivot, the point of
// the child's own rectangle that `pos` refers to. The panel's rows use the same value for anchor
// and pivot, so their offsets are distances from the panel's edge.
GameObject& Ui(World& w, const char* name, GameObject& parent, Vec2 anchor, Vec2 pos, Vec2 size,
               Vec2 pivot = Vec2(0.5f)) {
    GameObject& go = engine::CreateUiObject(w, name, parent, anchor, pos, size);
    go.GetComponent<engine::RectTransform>()->pivot = pivot;
    return go;
}

// The text object is stretched over its parent, so the parent's size decides the text area.
// Callers that need a margin change the returned text's RectTransform afterwards.
engine::Text& Label(World& w, GameObject& parent, const char* name, const std::string& text, int size,
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter) {
    GameObject& go = engine::CreateStretchedUiObject(w, name, parent);
    auto& t = go.AddComponent<engine::Text>();
    t.text = text;
    t.fontSize = size;
    t.alignment = align;
    return t;
}

// Without a frame the image is a plain rectangle of one colour. With one it is sliced, and the
// border of 12 must equal the corner radius `r` in FrameTexture, or the round corners would be
// stretched with the middle.
engine::Image& Box(GameObject& go, Vec4 color, const std::shared_ptr<const engine::Texture>& frame = nullptr) {
    auto& img = go.AddComponent<engine::Image>();
    img.color = color;
    if (frame) {
        img.sprite.texture = frame;
        img.sprite.border = Vec4(12);
        img.sprite.pixelsPerUnit = 0.5f;  // corners 24 canvas units
        img.type = engine::Image::Type::Sliced;
    }
    return img;
}

// Updates the parts of the showcase that change every frame and answers the back key.
class ShowcaseController : public engine::Component {
public:
    // Not owned. The build functions set these after the component has been added, so the code
    // below checks each one before use.
    engine::Image* progress = nullptr;
    engine::Text* holdState = nullptr;
    engine::Button* holdButton = nullptr;
    engine::Animator* dialog = nullptr;
    engine::Animator* badge = nullptr;

protected:
    void Start() override {
        // The name must match the clip that BuildShowcaseUI adds to the badge's animator.
        if (badge) badge->Play("Pulse");
    }
    void Update() override {
        const float t = static_cast<float>(world().time().time());
        // A full turn takes four seconds and then starts again from empty: at t = 5 the amount is
        // 1.25 modulo 1, which is 0.25.
        if (progress) progress->fillAmount = std::fmod(t * 0.25f, 1.0f);
        if (holdState && holdButton)
            holdState->text = holdButton->isPointerDown() ? "押している / Holding" : "離している / Released";
        auto* input = world().GetSystem<engine::Input>();
        // Escape counts only while the flag is set. Clearing the flag, instead of hiding the
        // object here, takes the same path as the close button, so the closing clip plays.
        if (dialog && input && input->GetKeyDown(engine::Key::Escape) && dialog->GetBool("flagOpen")) {
            dialog->SetBool("flagOpen", false);
        }
    }
};

// Builds the notice dialog hidden and stores its animator in `ctl`, where the Escape handling and
// the opener button find it. `frame` and `click` are shared with the rest of the canvas.
void BuildDialog(World& w, GameObject& canvas, const std::shared_ptr<const engine::Texture>& frame,
                 engine::AudioSource& sfx, const std::shared_ptr<const engine::AudioClip>& click,
                 ShowcaseController& ctl) {
    GameObject& dlg = Ui(w, "Dialog", canvas, Vec2(0.5f), Vec2(0, 100), Vec2(860, 560));
    auto& group = dlg.AddComponent<engine::CanvasGroup>();
    // Matches the first key of the "Open" clip, so the dialog does not flash at full opacity
    // before its fade begins.
    group.alpha = 0;
    Box(dlg, Vec4(0.97f, 0.95f, 0.90f, 1), frame);
    auto& title = Label(w, dlg, "Title", "お知らせ / Notice", 48, engine::TextAnchor::UpperCenter);
    title.color = Vec4(0.15f, 0.15f, 0.2f, 1);
    // On a stretched object a negative sizeDelta is a margin: the title is 60 units narrower than
    // the dialog, 30 on each side.
    title.gameObject().GetComponent<engine::RectTransform>()->sizeDelta = Vec2(-60, -50);
    auto& msg = Label(w, dlg, "Message",
                      "これは長い日本語のメッセージで、ダイアログの幅で折り返されます。\nThis "
                      "English line wraps at the dialog's width "
                      "as well.",
                      34, engine::TextAnchor::MiddleCenter);
    msg.color = Vec4(0.2f, 0.2f, 0.25f, 1);
    msg.gameObject().GetComponent<engine::RectTransform>()->sizeDelta = Vec2(-80, -200);
    GameObject& close = Ui(w, "CloseButton", dlg, Vec2(0.5f, 0), Vec2(0, 70), Vec2(360, 100));
    Box(close, kBlue, frame);
    auto& closeBtn = close.AddComponent<engine::Button>();
    closeBtn.transition = engine::Selectable::Transition::Scale;
    Label(w, close, "Label", "閉じる / Close", 40);

    auto& anim = dlg.AddComponent<engine::Animator>();
    anim.useUnscaledTime = true;
    // The fade ends at 0.2 s while the scale runs on to 0.3 s; OutBack shoots a little past full
    // size before it settles, which gives the pop.
    engine::AnimationClip open;
    open.name = "Open";
    open.tracks.push_back({"", engine::AnimatedProperty::GroupAlpha, {{0, 0}, {0.2f, 1}}, engine::Ease::Linear});
    open.tracks.push_back({"", engine::AnimatedProperty::Scale, {{0, 0.6f}, {0.3f, 1}}, engine::Ease::OutBack});
    anim.AddClip(open);
    // Both tracks end at 0.15 s, so the dialog is already fully transparent when onEnd deactivates
    // it.
    engine::AnimationClip shut;
    shut.name = "Close";
    shut.tracks.push_back({"", engine::AnimatedProperty::GroupAlpha, {{0, 1}, {0.15f, 0}}, engine::Ease::Linear});
    shut.tracks.push_back({"", engine::AnimatedProperty::Scale, {{0, 1}, {0.15f, 0.8f}}, engine::Ease::InQuad});
    // The close clip's end hides the dialog, as a dialog's fade-out does.
    shut.onEnd = [&dlg] { dlg.SetActive(false); };
    anim.AddClip(shut);
    // Ties the flag to the two clips by name: set plays "Open", cleared plays "Close". The strings
    // must equal the clip names given above.
    anim.AddBool("flagOpen", "Open", "Close");
    // The clip is captured by value, so the listener shares its ownership; the animator and the
    // audio source are captured by reference and belong to their game objects.
    closeBtn.onClick.AddListener([&anim, &sfx, click] {
        sfx.PlayOneShot(click);
        anim.SetBool("flagOpen", false);
    });
    // Starts inactive, in the state that the closing clip leaves behind; whoever opens it must
    // activate the object first.
    dlg.SetActive(false);
    ctl.dialog = &anim;
}

}  // namespace

// Expects the objects and systems it connects to, such as "Confetti", to be in the world already,
// because it looks them up once while building. Where one is absent the controls still appear and
// their listeners skip that effect.
void BuildShowcaseUI(World& w) {
    auto frame = FrameTexture();
    auto click = engine::AudioClip::Tone(880, 0.08f, 0.4f);
    GameObject& canvas = engine::CreateCanvas(w, "Canvas", Vec2(1080, 1920), 0.5f);
    auto& sfx = canvas.AddComponent<engine::AudioSource>();
    // Added before the parts it drives exist; its pointers are filled in further down, as each
    // part is built.
    auto& ctl = canvas.AddComponent<ShowcaseController>();
    // 1048 of the canvas's 1080 units leaves 16 on each side, the same as the gap at the top.
    GameObject& panel = Ui(w, "Panel", canvas, Vec2(0.5f, 1), Vec2(0, -16), Vec2(1048, 1120), Vec2(0.5f, 1));
    Box(panel, kPanel, frame);

    auto& title = Label(w, Ui(w, "TitleRow", panel, Vec2(0.5f, 1), Vec2(0, -20), Vec2(1000, 90), Vec2(0.5f, 1)),
                        "Title", "UIショーケース / UI Showcase", 52);
    title.effect = engine::TextStyle::Effect::Outline;
    title.effectColor = Vec4(0, 0, 0, 1);
    title.effectDistance = Vec2(3, -3);

    // Buttons: a click counter and a press-and-hold button.
    GameObject& play = Ui(w, "PlayButton", panel, Vec2(0.5f, 1), Vec2(-260, -130), Vec2(440, 120), Vec2(0.5f, 1));
    Box(play, kOrange, frame);
    auto& playBtn = play.AddComponent<engine::Button>();
    Label(w, play, "Label", "プレイ / Play", 46);
    GameObject& hold = Ui(w, "HoldButton", panel, Vec2(0.5f, 1), Vec2(250, -130), Vec2(420, 120), Vec2(0.5f, 1));
    Box(hold, kBlue, frame);
    auto& holdBtn = hold.AddComponent<engine::Button>();
    holdBtn.transition = engine::Selectable::Transition::Scale;
    Label(w, hold, "Label", "長押し / Hold", 46);
    // The play button ends at -130 - 120 = -250, so this row starts 12 units below it. The hold
    // button's row uses the same offsets.
    GameObject& counts = Ui(w, "Counts", panel, Vec2(0.5f, 1), Vec2(-260, -262), Vec2(440, 56), Vec2(0.5f, 1));
    auto& countText = Label(w, counts, "Text", "クリック 0 回 / Clicks: 0", 32);
    GameObject& holdRow = Ui(w, "HoldRow", panel, Vec2(0.5f, 1), Vec2(250, -262), Vec2(420, 56), Vec2(0.5f, 1));
    ctl.holdState = &Label(w, holdRow, "Text", "離している / Released", 32);
    ctl.holdButton = &holdBtn;
    // The count lives on the heap and is owned by the listener, since a local int would be gone
    // once this function returns.
    auto clicks = std::make_shared<int>(0);
    engine::GameObject* confetti = w.Find("Confetti");
    auto* burst = confetti ? confetti->GetComponent<engine::ParticleBurst>() : nullptr;
    playBtn.onClick.AddListener([clicks, &countText, &sfx, click, burst] {
        ++*clicks;
        if (burst) burst->Emit(60);
        countText.text = "クリック " + std::to_string(*clicks) + " 回 / Clicks: " + std::to_string(*clicks);
        sfx.PlayOneShot(click);
    });
    // Unlike the click sound this fires on the press, not on the release, and makes its tone anew
    // each time.
    holdBtn.onPointerDown.AddListener([&sfx] { sfx.PlayOneShot(engine::AudioClip::Tone(440, 0.1f, 0.3f)); });

    // Toggle for the music, slider for its volume.
    auto* audio = w.GetSystem<engine::AudioSystem>();
    // Generated once here; the toggle's listener keeps the clip alive between presses.
    auto tune = Tune();
    GameObject& toggle = Ui(w, "MusicToggle", panel, Vec2(0, 1), Vec2(40, -340), Vec2(330, 80), Vec2(0, 1));
    Box(toggle, Vec4(0, 0, 0, 0));  // invisible, but the whole row takes the press
    GameObject& box = Ui(w, "Box", toggle, Vec2(0, 0.5f), Vec2(40, 0), Vec2(70, 70));
    Box(box, Vec4(0.95f, 0.95f, 0.95f, 1), frame);
    GameObject& check = engine::CreateStretchedUiObject(w, "Check", box, 14);
    auto& checkImg = Box(check, Vec4(0.15f, 0.65f, 0.3f, 1));
    auto& tog = toggle.AddComponent<engine::Toggle>();
    // The box is the part that reacts to the pointer, the check mark the part that shows the on
    // state. GetComponent finds the image because Box added it above.
    tog.targetGraphic = box.GetComponent<engine::Image>();
    tog.graphic = &checkImg;
    tog.SetIsOnWithoutNotify(false);
    auto& togLabel = Label(w, toggle, "Label", "音楽 / Music", 36, engine::TextAnchor::MiddleLeft);
    // The square is centred at 40 and 70 wide, so it ends at 75; the text starts 15 units after
    // it.
    togLabel.gameObject().GetComponent<engine::RectTransform>()->anchoredPosition.x = 90;
    tog.onValueChanged.AddListener([audio, tune](bool on) {
        if (!audio) return;
        if (on)
            audio->PlayMusic(tune);
        else
            audio->StopMusic();
    });
    GameObject& slider = Ui(w, "VolumeSlider", panel, Vec2(1, 1), Vec2(-40, -378), Vec2(520, 40), Vec2(1, 1));
    Box(slider, kTrack, frame);
    GameObject& fill = engine::CreateStretchedUiObject(w, "Fill", slider);
    Box(fill, kOrange, frame);
    GameObject& handleArea = engine::CreateStretchedUiObject(w, "HandleArea", slider);
    GameObject& handle = Ui(w, "Handle", handleArea, Vec2(0.5f), Vec2(0), Vec2(50, 0));
    Box(handle, Vec4(1), frame);
    auto& sl = slider.AddComponent<engine::Slider>();
    sl.fillRect = fill.GetComponent<engine::RectTransform>();
    sl.handleRect = handle.GetComponent<engine::RectTransform>();
    // No listener hears this starting value, so the caption below has to spell out the matching
    // 80% itself.
    sl.SetValueWithoutNotify(0.8f);
    GameObject& volRow = Ui(w, "VolumeLabel", panel, Vec2(1, 1), Vec2(-40, -326), Vec2(520, 46), Vec2(1, 1));
    auto& volText = Label(w, volRow, "Text", "音量 / Volume 80%", 30);
    // Rounds to the nearest percent: 0.456 shows as 46%, where a plain cast would cut it to 45%.
    // The caption follows the slider even without an audio system.
    sl.onValueChanged.AddListener([audio, &volText](float v) {
        volText.text = "音量 / Volume " + std::to_string(static_cast<int>(std::lround(v * 100))) + "%";
        if (audio) audio->SetMusicVolume(v);
    });

    // Text entry.
    GameObject& field = Ui(w, "NameField", panel, Vec2(0.5f, 1), Vec2(0, -450), Vec2(960, 90), Vec2(0.5f, 1));
    Box(field, Vec4(0.95f, 0.95f, 0.97f, 1), frame);
    auto& fieldText = Label(w, field, "Text", "", 38, engine::TextAnchor::MiddleLeft);
    fieldText.color = Vec4(0.1f, 0.1f, 0.15f, 1);
    fieldText.wrap = false;
    // Leaves 20 units free at each end. The placeholder gets the same margin and alignment, so
    // typed text appears exactly where the hint stood.
    fieldText.gameObject().GetComponent<engine::RectTransform>()->sizeDelta = Vec2(-40, 0);
    auto& placeholder =
        Label(w, field, "Placeholder", "名前を入力 / Type your name", 38, engine::TextAnchor::MiddleLeft);
    placeholder.color = Vec4(0.5f, 0.5f, 0.55f, 1);
    placeholder.gameObject().GetComponent<engine::RectTransform>()->sizeDelta = Vec2(-40, 0);
    auto& input = field.AddComponent<engine::InputField>();
    input.textComponent = &fieldText;
    input.placeholder = &placeholder;
    input.characterLimit = 24;

    // Scroll view of a level grid, with its scroll bar.
    GameObject& view = Ui(w, "LevelScroll", panel, Vec2(0, 1), Vec2(40, -570), Vec2(640, 400), Vec2(0, 1));
    Box(view, Vec4(0, 0, 0, 0.35f));
    view.AddComponent<engine::RectMask2D>();
    // Hangs from the top edge of the view and is as wide as it; the 400 is just a starting height,
    // as the grid fits the height to its cells.
    GameObject& content = Ui(w, "Content", view, Vec2(0.5f, 1), Vec2(0), Vec2(640, 400), Vec2(0.5f, 1));
    auto& grid = content.AddComponent<engine::GridLayoutGroup>();
    // Four columns fit: 4 * 140 + 3 * 12 = 596 of the 616 units inside the padding. The 24 cells
    // then make six rows, 6 * 100 + 5 * 12 + 24 = 684 units high, more than the view's 400, so
    // there is something to scroll.
    grid.cellSize = Vec2(140, 100);
    grid.spacing = Vec2(12, 12);
    grid.padding = Vec4(12, 12, 12, 12);
    grid.centerHorizontally = true;
    grid.fitHeightToContent = true;
    for (int i = 0; i < 24; ++i) {
        // The zero position is a placeholder, because the grid places its children.
        GameObject& cell = Ui(w, ("Lv" + std::to_string(i + 1)).c_str(), content, Vec2(0.5f), Vec2(0), Vec2(140, 100));
        Box(cell, i % 3 == 0 ? kOrange : kBlue, frame);
        auto& b = cell.AddComponent<engine::Button>();
        // Levels 1 to 10 can be pressed; 11 to 24 show the disabled look.
        b.interactable = i < 10;
        Label(w, cell, "Label", "Lv " + std::to_string(i + 1), 34);
        b.onClick.AddListener([&sfx, click] { sfx.PlayOneShot(click); });
    }
    // The view ends at 40 + 640 = 680, so the bar stands 10 units to its right, with the same top
    // and height.
    GameObject& bar = Ui(w, "LevelScrollbar", panel, Vec2(0, 1), Vec2(690, -570), Vec2(30, 400), Vec2(0, 1));
    Box(bar, kTrack, frame);
    GameObject& barHandle = engine::CreateStretchedUiObject(w, "Handle", bar);
    Box(barHandle, Vec4(0.9f, 0.9f, 0.95f, 1), frame);
    auto& sb = bar.AddComponent<engine::Scrollbar>();
    sb.handleRect = barHandle.GetComponent<engine::RectTransform>();
    // Comes last because it connects the content and the bar, which must both exist by now.
    auto& sr = view.AddComponent<engine::ScrollRect>();
    sr.content = content.GetComponent<engine::RectTransform>();
    sr.horizontal = false;
    sr.verticalScrollbar = &sb;

    // A radial fill that loops, and its caption.
    GameObject& ring = Ui(w, "Progress", panel, Vec2(1, 1), Vec2(-90, -600), Vec2(220, 220), Vec2(1, 1));
    auto& ringImg = Box(ring, Vec4(0.3f, 0.85f, 0.45f, 1));
    ringImg.type = engine::Image::Type::Filled;
    ringImg.fillMethod = engine::Image::FillMethod::Radial360;
    // From here on the controller sets the fill amount every frame.
    ctl.progress = &ringImg;
    GameObject& ringLabel = Ui(w, "ProgressLabel", panel, Vec2(1, 1), Vec2(-60, -840), Vec2(280, 60), Vec2(1, 1));
    Label(w, ringLabel, "Text", "進行 / Progress", 32);

    // The sky switch: the gradient or the starfield cube map.
    GameObject& sky = Ui(w, "SkyButton", panel, Vec2(1, 1), Vec2(-40, -905), Vec2(300, 80), Vec2(1, 1));
    Box(sky, Vec4(0.35f, 0.38f, 0.5f, 1), frame);
    auto& skyBtn = sky.AddComponent<engine::Button>();
    Label(w, sky, "Label", "空 / Sky", 36);
    auto* render = w.GetSystem<engine::RenderSystem>();
    skyBtn.onClick.AddListener([render, &sfx, click] {
        sfx.PlayOneShot(click);
        if (!render) return;
        engine::SkySettings& s = render->settings().sky;
        // The cube map is made on the first click and kept in the settings, so later clicks only
        // switch between the two kinds.
        if (!s.cubeMap) s.cubeMap = engine::MakeStarfieldCubeMap(256, 7);
        s.kind = s.kind == engine::SkyKind::Gradient ? engine::SkyKind::CubeMap : engine::SkyKind::Gradient;
    });

    // A Japanese sample on the dark panel (the screenshot test reads its pixels) and the
    // dialog opener with a pulsing badge.
    GameObject& sample = Ui(w, "JapaneseSample", panel, Vec2(0, 1), Vec2(40, -1000), Vec2(480, 100), Vec2(0, 1));
    auto& sampleText = Label(w, sample, "Text", "日本語の文字", 72, engine::TextAnchor::MiddleLeft);
    sampleText.wrap = false;
    GameObject& open = Ui(w, "DialogButton", panel, Vec2(1, 1), Vec2(-40, -1000), Vec2(420, 100), Vec2(1, 1));
    Box(open, kOrange, frame);
    auto& openBtn = open.AddComponent<engine::Button>();
    Label(w, open, "Label", "ダイアログ / Dialog", 40);
    GameObject& badge = Ui(w, "NewBadge", open, Vec2(0, 1), Vec2(10, -10), Vec2(110, 56));
    // The badge overlaps the corner of the dialog button; not being a raycast target, it lets
    // presses there reach the button.
    Box(badge, Vec4(0.9f, 0.15f, 0.2f, 1), frame).raycastTarget = false;
    Label(w, badge, "Text", "NEW", 30);
    auto& pulse = badge.AddComponent<engine::Animator>();
    engine::AnimationClip p;
    p.name = "Pulse";
    p.loop = true;
    // In both tracks the last key repeats the first, so the loop restarts at 0.8 s without a jump.
    p.tracks.push_back(
        {"", engine::AnimatedProperty::Scale, {{0, 1}, {0.4f, 1.15f}, {0.8f, 1}}, engine::Ease::InOutSine});
    p.tracks.push_back(
        {"", engine::AnimatedProperty::RotationZ, {{0, -6}, {0.4f, 6}, {0.8f, -6}}, engine::Ease::InOutSine});
    pulse.AddClip(p);
    // The controller starts the pulse in Start, so this must be set before that runs.
    ctl.badge = &pulse;

    // Must run before the next line, which reads the animator that BuildDialog stores in `ctl`.
    BuildDialog(w, canvas, frame, sfx, click, ctl);
    engine::Animator* dialogAnim = ctl.dialog;
    // The object is activated before the flag is set, because the dialog is inactive at first and
    // again after each close, and the opening clip has to play on an active object.
    openBtn.onClick.AddListener([dialogAnim, &sfx, click] {
        sfx.PlayOneShot(click);
        dialogAnim->gameObject().SetActive(true);
        dialogAnim->SetBool("flagOpen", true);
    });
}

}  // namespace app
