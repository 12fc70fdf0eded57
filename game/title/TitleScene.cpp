/*
 * Registers the "Title" scene and builds it in one pass: the controller, the backdrop's course
 * maker, light, camera and ground sets, then the canvas with the decoration and the dialogs. Build
 * creates the world objects itself and leaves the interface to the local Builder, whose methods
 * make objects and store pointers to them in the TitleController. Course and ball buttons are not
 * made during the build; the controllers get maker functions for them. Those functions share
 * ownership of the Builder, which is moved into them at the end, so everything that uses it
 * directly has to come before.
 */
#include "game/title/TitleScene.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Sky.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "game/courses/CourseMakeController.h"
#include "game/online/MyWebRequest.h"
#include "game/play/BallPictures.h"
#include "game/play/CameraController.h"
#include "game/play/GameHudBuilder.h"
#include "game/play/HudArt.h"
#include "game/play/PaintScope.h"
#include "game/play/HudKit.h"
#include "game/play/Skies.h"
#include "game/player/Data.h"
#include "game/shell/AppManager.h"
#include "game/shell/CameraScreenAutoFix.h"
#include "game/shell/CanvasScreenAutoFix.h"
#include "game/shell/DeviceInfo.h"
#include "game/shell/DialogScript.h"
#include "game/shell/RewardTicketButton.h"
#include "game/shell/SafeAreaUIFullScreen.h"
#include "game/shell/SetCanvasBounds.h"
#include "game/title/AdsRewardSettingButton.h"
#include "game/title/BGMSettingButton.h"
#include "game/title/BallSelectButtoScript.h"
#include "game/title/LevelSelectButtonScript.h"
#include "game/title/RedoButtonSettingButton.h"
#include "game/title/SESettingButton.h"
#include "game/title/SelectController.h"
#include "game/title/TitleBackKey.h"
#include "game/title/TitleController.h"
#include "game/title/TitleDialogBuilder.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
using Anchor = engine::TextAnchor;

const Vec4 kStarOff(0.20f, 0.24f, 0.34f, 0.9f);
// The locked cover leaves the course number readable through it.
const Vec4 kLockedCard(0.36f, 0.40f, 0.50f, 0.86f);

// Four columns of course buttons, as the title's scroll formulas assume.
constexpr int kColumns = 4;
// Four cells of 108, three gaps of 10 and 8 of padding on each side make a grid 478 wide, which
// leaves room for the scrollbar in a card of 512. Wider cells would push the bar off the card.
const Vec2 kCell(108, 124);
const Vec2 kSpacing(10, 12);
// As wide as a course cell, so both grids get the same width, but taller to hold the hint under
// the ball.
const Vec2 kBallCell(108, 136);
const Vec4 kSelectFrame(1.0f, 0.80f, 0.25f, 1.0f);

// A padlock drawn as signed distances: a rounded body and a ring shackle above it.
engine::Sprite LockPicture() {
    const int n = 96;
    engine::Bitmap img(n, n, 4);
    // The picture spans -1 to 1 on both axes, so one pixel is 2/96 of a unit, about 0.021.
    const float px = 2.0f / static_cast<float>(n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Samples the pixel's centre and turns y upwards: pixel (0, 0), the top left one,
            // becomes about (-0.99, 0.99).
            const Vec2 p((static_cast<float>(x) + 0.5f) * px - 1, 1 - (static_cast<float>(y) + 0.5f) * px);
            // Distance to a rounded box centred at (0, -0.3), with half sizes 0.62 and 0.5 and a
            // corner radius of 0.14; the result is negative inside. The box reaches from y = -0.8
            // up to y = 0.2.
            const Vec2 d = glm::abs(p - Vec2(0, -0.3f)) - Vec2(0.62f, 0.5f) + Vec2(0.14f);
            const float body = glm::length(glm::max(d, Vec2(0))) + std::min(std::max(d.x, d.y), 0.0f) - 0.14f;
            // A ring round (0, 0.25) with its middle line at radius 0.36 and 0.11 of thickness to
            // each side, so it runs from radius 0.25 to 0.47.
            const float ring = std::abs(glm::length(p - Vec2(0, 0.25f)) - 0.36f) - 0.11f;
            // Below y = 0.1 the ring is dropped by giving it a huge distance, or its lower half
            // would count as part of the shape. The body reaches up to 0.2, so the two overlap and
            // no gap shows.
            const float shackle = p.y > 0.1f ? ring : 1e9f;
            const float sd = std::min(body, shackle);
            const float keyhole = glm::length(p - Vec2(0, -0.25f)) - 0.11f;
            // Turns distance into opacity over one pixel: half a pixel inside gives 1, the edge
            // itself 0.5 and half a pixel outside 0. Within the keyhole the opacity drops to a
            // quarter, so the card shows through.
            const float cover = std::clamp(0.5f - sd / px, 0.0f, 1.0f) * (keyhole < 0 ? 0.25f : 1.0f);
            // The colour is plain white, so the tint of the Image that shows the picture decides
            // the final colour.
            img.Set(x, y, Vec4(1, 1, 1, cover));
        }
    }
    engine::Sprite s;
    // Copies of the sprite share this one texture. Clamping keeps the opposite edge from bleeding
    // in when the picture is scaled.
    s.texture = std::make_shared<const engine::Texture>(std::move(img), engine::Texture::Wrap::Clamp);
    return s;
}

// Pictures drawn once per Builder and reused by every button it makes, so filling a grid doesn't
// paint them again for each cell.
struct Art {
    engine::Sprite star = HudArt::Star();
    engine::Sprite lock = LockPicture();
    engine::Sprite ball = HudArt::BallPicture(0);
};

// Build fills this struct with a brace list, so the order of the four fields is part of its use.
// It starts as a local and is later moved to shared ownership; the world is held by reference and
// has to outlive it.
struct Builder {
    engine::World& w;
    HudKit kit;
    Art art;
    bool jp;

    const char* T(const char* en, const char* ja) const { return jp ? ja : en; }

    // Pictures don't catch taps, so a tap on a star or a padlock goes to the button it lies on.
    engine::Image& Picture(GameObject& go, const engine::Sprite& s, Vec4 color) {
        auto& img = go.AddComponent<engine::Image>();
        img.sprite = s;
        img.color = color;
        img.raycastTarget = false;
        return img;
    }

    // One course button: a cream card with the number, three star slots and the best
    // strokes line; over a locked course a grey cover with the padlock takes its place.
    LevelSelectButtonScript& LevelButton(GameObject& content) {
        // The offset is left at zero because the grid's layout places the cell.
        GameObject& go = kit.Ui("LevelButton", content, Vec2(0.5f), Vec2(0), kCell);
        kit.Panel(go, HudKit::kCard);
        auto& button = go.AddComponent<engine::Button>();
        button.transition = engine::Selectable::Transition::Scale;
        auto& script = go.AddComponent<LevelSelectButtonScript>();
        script.buttonLevel = &button;

        GameObject& cap = kit.Ui("Caption", go, Vec2(0.5f, 1), Vec2(0, -6), Vec2(100, 20), Vec2(0.5f, 1));
        kit.Label(cap, "Text", "Lv", 16, HudKit::kGrey);
        GameObject& num = kit.Ui("Number", go, Vec2(0.5f, 1), Vec2(0, -22), Vec2(100, 44), Vec2(0.5f, 1));
        script.textLevelNum = &kit.Label(num, "TextLevelNum", "1", 38, HudKit::kInk);

        GameObject& stars = kit.Ui("Stars", go, Vec2(0.5f, 0), Vec2(0, 30), Vec2(96, 28), Vec2(0.5f, 0));
        for (int i = 0; i < 3; ++i) {
            // Slots sit at -30, 0 and 30; being 26 wide, they leave gaps of 4.
            GameObject& slot =
                kit.Ui("StarSlot", stars, Vec2(0.5f), Vec2(-30 + 30.0f * static_cast<float>(i), 0), Vec2(26));
            Picture(slot, art.star, kStarOff);
            // The gold star lies exactly over its dim slot, so hiding it uncovers the dim one.
            // imageStars is filled from left to right, so index 0 is the left star.
            GameObject& on = kit.Ui("Star", slot, Vec2(0.5f), Vec2(0), Vec2(26));
            script.imageStars.push_back(&Picture(on, art.star, HudKit::kGold));
        }

        GameObject& best = kit.Ui("Best", go, Vec2(0.5f, 0), Vec2(0, 6), Vec2(100, 22), Vec2(0.5f, 0));
        GameObject& bestCap = kit.Ui("BestCap", best, Vec2(0, 0.5f), Vec2(0, 0), Vec2(54, 22), Vec2(0, 0.5f));
        script.textBestCap =
            &kit.Label(bestCap, "TextBestCap", T("BEST", "ベスト"), 15, HudKit::kGrey, Anchor::MiddleRight);
        GameObject& hit = kit.Ui("Hit", best, Vec2(1, 0.5f), Vec2(-4, 0), Vec2(36, 22), Vec2(1, 0.5f));
        script.textHitNum = &kit.Label(hit, "TextHitNum", "0", 18, HudKit::kBlue, Anchor::MiddleLeft);

        // Made last and stretched over the whole card, so it covers the number, the stars and the
        // best line together. It doesn't catch taps itself.
        GameObject& lock = engine::CreateStretchedUiObject(w, "ImageLock", go);
        script.imageLock = &kit.Panel(lock, kLockedCard);
        script.imageLock->raycastTarget = false;
        GameObject& pad = kit.Ui("Padlock", lock, Vec2(0.5f, 0), Vec2(0, 32), Vec2(44), Vec2(0.5f, 0));
        Picture(pad, art.lock, Vec4(1, 1, 1, 0.92f));
        return script;
    }

    // A masked, vertically scrolling grid of `columns` cells inside `card`, with its bar.
    struct ScrollGrid {
        // Both pointers refer to objects of the scene; the struct owns nothing and just carries
        // them to the caller.
        GameObject* content;
        engine::Scrollbar* bar;
    };
    // `top` is the offset from the card's top edge, so it is negative, and `height` is the visible
    // part. The column count is the constant kColumns, not a parameter. The returned content is
    // where buttons are added, and the bar is for setting the scroll position.
    ScrollGrid Grid(GameObject& card, Vec2 cell, float top, float height) {
        // For cells of 108 this is 432 + 30 + 16 = 478; the last 16 are the padding set on the
        // grid below.
        const float gridWidth = kColumns * cell.x + (kColumns - 1) * kSpacing.x + 16;
        GameObject& view =
            kit.Ui("ScrollView", card, Vec2(0.5f, 1), Vec2(-10, top), Vec2(gridWidth, height), Vec2(0.5f, 1));
        view.AddComponent<engine::Image>().color = Vec4(0, 0, 0, 0.18f);
        view.AddComponent<engine::RectMask2D>();
        GameObject& content = kit.Ui("Content", view, Vec2(0.5f, 1), Vec2(0), Vec2(gridWidth, height), Vec2(0.5f, 1));
        auto& grid = content.AddComponent<engine::GridLayoutGroup>();
        grid.cellSize = cell;
        grid.spacing = kSpacing;
        grid.padding = Vec4(8, 8, 8, 8);
        grid.fixedColumnCount = kColumns;
        grid.centerHorizontally = true;
        // The content's height follows its rows. The 36 balls make 9 rows, or 9 * 136 + 8 * 12 +
        // 16 = 1336 units, about twice the 680 visible in the ball dialog.
        grid.fitHeightToContent = true;

        // The view is moved 10 to the left and ends at 229, and the bar spans 236 to 250, so both
        // stay within the card's half width of 256.
        GameObject& barGo =
            kit.Ui("Scrollbar", card, Vec2(0.5f, 1), Vec2(gridWidth / 2 + 4, top), Vec2(14, height), Vec2(0.5f, 1));
        kit.Panel(barGo, Vec4(1, 1, 1, 0.12f));
        GameObject& handle = engine::CreateStretchedUiObject(w, "Handle", barGo);
        kit.Panel(handle, HudKit::kSoftInk);
        auto& sb = barGo.AddComponent<engine::Scrollbar>();
        sb.handleRect = handle.GetComponent<engine::RectTransform>();
        auto& sr = view.AddComponent<engine::ScrollRect>();
        sr.content = content.GetComponent<engine::RectTransform>();
        sr.horizontal = false;
        sr.movementType = engine::ScrollRect::MovementType::Clamped;
        sr.verticalScrollbar = &sb;
        return {&content, &sb};
    }

    // One ball button: the ball on a card, a gold frame round the chosen one, and over a
    // locked ball a grey cover with the padlock and how to win it.
    BallSelectButtoScript& BallButton(GameObject& content) {
        GameObject& go = kit.Ui("BallButton", content, Vec2(0.5f), Vec2(0), kBallCell);
        // The frame fills the whole cell, while the card over it is 10 smaller each way, so a rim
        // of 5 units shows on all sides when the frame is on.
        GameObject& frame = engine::CreateStretchedUiObject(w, "ImageSelect", go);
        auto& select = kit.Panel(frame, kSelectFrame);
        select.raycastTarget = false;
        GameObject& cardGo = kit.Ui("Card", go, Vec2(0.5f), Vec2(0), kBallCell - Vec2(10));
        kit.Panel(cardGo, HudKit::kCard);
        auto& button = go.AddComponent<engine::Button>();
        button.transition = engine::Selectable::Transition::Scale;
        auto& script = go.AddComponent<BallSelectButtoScript>();
        script.buttonBallSelect = &button;
        script.imageSelect = &select;
        GameObject& ball = kit.Ui("ImageBall", cardGo, Vec2(0.5f, 1), Vec2(0, -12), Vec2(78), Vec2(0.5f, 1));
        script.imageBall = &Picture(ball, art.ball, HudKit::kWhite);

        // A child of the card and not of the button, so the cover hides the ball but leaves the
        // frame's rim free.
        GameObject& lock = engine::CreateStretchedUiObject(w, "ImageLock", cardGo);
        script.imageLock = &kit.Panel(lock, kLockedCard);
        script.imageLock->raycastTarget = false;
        GameObject& pad = kit.Ui("Padlock", lock, Vec2(0.5f, 1), Vec2(0, -22), Vec2(40), Vec2(0.5f, 1));
        Picture(pad, art.lock, Vec4(1, 1, 1, 0.92f));
        GameObject& hint = kit.Ui("Hint", lock, Vec2(0.5f, 0), Vec2(0, 6), Vec2(96, 48), Vec2(0.5f, 0));
        script.textUnlock = &kit.Label(hint, "TextUnlock", "", 15, HudKit::kWhite, Anchor::MiddleCenter, true);
        // "Treasure Chest" and the hole-in-one hints take two lines on a card.
        script.textUnlock->wrap = true;
        script.textUnlock->lineSpacing = 0.9f;
        return script;
    }

    // Made afresh on each call; it holds only references to the world and the kit, plus the
    // language flag. Nothing that lives on may keep a pointer to the result.
    TitleDialogBuilder Dialogs() { return TitleDialogBuilder(w, kit, jp); }
    GameObject& DialogCard(GameObject& canvas, const char* name, Vec2 size, const char* title) {
        return Dialogs().DialogCard(canvas, name, size, title);
    }

    // The grid is left empty here. The controller adds the ball buttons under
    // transformBallSelectScrollView, using ballButtonTemplate, which Build sets afterwards. The
    // list covers 84 to 764 below the card's top, which leaves 116 for the back button.
    void BallSelect(GameObject& canvas, TitleController& tc) {
        GameObject& card = DialogCard(canvas, "DialogBallSelect", Vec2(512, 880), T("BALLS", "ボール"));
        GameObject& panel = card.transform().parent()->gameObject();
        auto& dialog = panel.AddComponent<DialogScript>();
        tc.dialogBallSelect = &dialog;
        const ScrollGrid g = Grid(card, kBallCell, -84, 680);
        tc.transformBallSelectScrollView = &g.content->transform();
        tc.scrollbarBallSelect = g.bar;
        Dialogs().CloseButton(card, dialog, tc);
        panel.SetActive(false);
    }

    // An on/off picture pair: a round badge, green "ON" or grey "OFF".
    std::pair<engine::Image*, engine::Image*> OnOff(GameObject& row) {
        // Both badges take the same rectangle at the row's right end and both start active; the
        // setting's script has to show one and hide the other.
        GameObject& on = kit.Ui("ImageOn", row, Vec2(1, 0.5f), Vec2(0, 0), Vec2(76, 44), Vec2(1, 0.5f));
        auto& onImg = kit.Panel(on, HudKit::kGreen);
        kit.Label(on, "Text", "ON", 20, HudKit::kWhite);
        GameObject& off = kit.Ui("ImageOff", row, Vec2(1, 0.5f), Vec2(0, 0), Vec2(76, 44), Vec2(1, 0.5f));
        auto& offImg = kit.Panel(off, Vec4(0.45f, 0.47f, 0.52f, 1));
        kit.Label(off, "Text", "OFF", 20, HudKit::kWhite);
        onImg.raycastTarget = false;
        offImg.raycastTarget = false;
        // The order is on, then off; callers unpack it with std::tie in that order, so a swap
        // would turn the badges round without any compile error.
        return {&onImg, &offImg};
    }

    GameObject& Row(GameObject& card, const char* name, float y, const char* label) {
        GameObject& row = kit.Ui(name, card, Vec2(0.5f, 1), Vec2(0, y), Vec2(420, 60), Vec2(0.5f, 1));
        GameObject& cap = kit.Ui("Caption", row, Vec2(0, 0.5f), Vec2(0, 0), Vec2(200, 60), Vec2(0, 0.5f));
        kit.Label(cap, "Text", label, 24, HudKit::kWhite, Anchor::MiddleLeft);
        return row;
    }

    engine::Slider& VolumeSlider(GameObject& row) {
        // Ends 90 units before the row's right edge, which clears the 76 wide badge with 14 to
        // spare.
        GameObject& track = kit.Ui("Slider", row, Vec2(1, 0.5f), Vec2(-90, 0), Vec2(200, 26), Vec2(1, 0.5f));
        kit.Panel(track, Vec4(1, 1, 1, 0.18f));
        GameObject& fill = engine::CreateStretchedUiObject(w, "Fill", track);
        kit.Panel(fill, HudKit::kGold).raycastTarget = false;
        GameObject& area = engine::CreateStretchedUiObject(w, "HandleArea", track);
        GameObject& handle = kit.Ui("Handle", area, Vec2(0.5f), Vec2(0), Vec2(30, 0));
        kit.Panel(handle, HudKit::kWhite).raycastTarget = false;
        // The slider sits on the track, and the fill and the handle don't catch taps, so presses
        // on them go to the track.
        auto& sl = track.AddComponent<engine::Slider>();
        sl.fillRect = fill.GetComponent<engine::RectTransform>();
        sl.handleRect = handle.GetComponent<engine::RectTransform>();
        return sl;
    }

    // Rows stand 80 apart and are 60 high. In each row the script's pictures and slider are set
    // before the listener is added, so a callback can't meet a half-wired script during the build.
    void Settings(GameObject& canvas, TitleController& tc) {
        GameObject& card = DialogCard(canvas, "DialogSettings", Vec2(480, 560), T("SETTINGS", "設定"));
        GameObject& panel = card.transform().parent()->gameObject();
        auto& dialog = panel.AddComponent<DialogScript>();
        tc.dialogSettings = &dialog;

        GameObject& music = Row(card, "BGMSetting", -100, T("Music", "音楽"));
        auto& bgm = music.AddComponent<BGMSettingButton>();
        bgm.slider = &VolumeSlider(music);
        std::tie(bgm.imageOn, bgm.imageOff) = OnOff(music);
        // The slider's new value is dropped here; OnValueChanged gets no argument and has to look
        // it up for itself.
        bgm.slider->onValueChanged.AddListener([b = &bgm](float) { b->OnValueChanged(); });

        GameObject& effects = Row(card, "SESetting", -180, T("Effects", "効果音"));
        auto& se = effects.AddComponent<SESettingButton>();
        se.slider = &VolumeSlider(effects);
        std::tie(se.imageOn, se.imageOff) = OnOff(effects);
        se.slider->onValueChanged.AddListener([b = &se](float) { b->OnValueChanged(); });

        GameObject& redo = Row(card, "RedoButtonSetting", -260, T("Redo button", "やり直しボタン"));
        auto& redoSwitch = redo.AddComponent<RedoButtonSettingButton>();
        std::tie(redoSwitch.imageOn, redoSwitch.imageOff) = OnOff(redo);
        // The badges ignore taps, so an invisible button with the same place and size lies over
        // them. It works for both states, whichever badge is showing.
        GameObject& redoHit = kit.Ui("Switch", redo, Vec2(1, 0.5f), Vec2(0, 0), Vec2(76, 44), Vec2(1, 0.5f));
        redoHit.AddComponent<engine::Image>().color = Vec4(0);
        redoHit.AddComponent<engine::Button>().onClick.AddListener([b = &redoSwitch] { b->OnClickButton(); });

        GameObject& ads = Row(card, "AdsRewardSetting", -340, T("Reward videos", "動画広告"));
        auto& adsSwitch = ads.AddComponent<AdsRewardSettingButton>();
        std::tie(adsSwitch.imageOn, adsSwitch.imageOff) = OnOff(ads);
        // The same invisible switch as on the redo row; if the badge's size in OnOff changes, both
        // have to follow.
        GameObject& adsHit = kit.Ui("Switch", ads, Vec2(1, 0.5f), Vec2(0, 0), Vec2(76, 44), Vec2(1, 0.5f));
        adsHit.AddComponent<engine::Image>().color = Vec4(0);
        adsHit.AddComponent<engine::Button>().onClick.AddListener([b = &adsSwitch] { b->OnClickButton(); });
        tc.buttonAdsRewardSetting = &adsSwitch;

        Dialogs().CloseButton(card, dialog, tc);
        panel.SetActive(false);
    }

    // Everything here hangs under one object, so the controller can hide or show the title's own
    // screen with a single switch. The dialogs are siblings of that object and not children, or
    // they would vanish together with it.
    void Decoration(GameObject& safe, TitleController& tc) {
        GameObject& deco = engine::CreateStretchedUiObject(w, "TitleDecoration", safe);
        tc.objHideObjectAtDialogShown = &deco;

        GameObject& logo = kit.Ui("Logo", deco, Vec2(0.5f, 1), Vec2(0, -70), Vec2(500, 180), Vec2(0.5f, 1));
        GameObject& name = kit.Ui("TextLogo", logo, Vec2(0.5f, 1), Vec2(0, 0), Vec2(500, 120), Vec2(0.5f, 1));
        auto& title = kit.Label(name, "Text", "Kelvarin", 92, HudKit::kGold, Anchor::MiddleCenter, true);
        title.effectDistance = Vec2(4, -4);
        GameObject& sub = kit.Ui("Subtitle", logo, Vec2(0.5f, 0), Vec2(0, 8), Vec2(300, 46), Vec2(0.5f, 0));
        kit.Panel(sub, HudKit::kGlass);
        kit.Label(sub, "Text", T("MINI GOLF  100 COURSES", "ミニゴルフ  100コース"), 20, HudKit::kWhite);

        GameObject& rank = kit.Ui("Rank", deco, Vec2(0.5f, 1), Vec2(0, -270), Vec2(260, 46), Vec2(0.5f, 1));
        kit.Panel(rank, HudKit::kGlass);
        tc.textRank = &kit.Label(rank, "TextRank", "Rank: ----", 24, HudKit::kWhite);

        auto& play = kit.TextButton(deco, "ButtonPlay", Vec2(0.5f, 0), Vec2(0, 330), Vec2(300, 96), HudKit::kGreen,
                                    T("PLAY", "プレイ"), 46);
        play.onClick.AddListener([t = &tc] { t->OnClickPlayButton(); });

        GameObject& balls = kit.Ui("BallCollection", deco, Vec2(0.5f, 0), Vec2(-80, 200), Vec2(200, 80));
        kit.Panel(balls, HudKit::kGlass);
        balls.AddComponent<engine::Button>().onClick.AddListener([t = &tc] { t->OnClickBallCollection(); });
        GameObject& ball = kit.Ui("ImageBall", balls, Vec2(0, 0.5f), Vec2(12, 0), Vec2(56), Vec2(0, 0.5f));
        tc.imageBallCollection = &Picture(ball, HudArt::BallPicture(w.resources().root(), 0), HudKit::kWhite);
        GameObject& capBox = kit.Ui("Caption", balls, Vec2(1, 1), Vec2(-10, -6), Vec2(120, 24), Vec2(1, 1));
        kit.Label(capBox, "Text", T("BALLS", "ボール"), 16, HudKit::kSoftInk, Anchor::MiddleRight);
        GameObject& rate = kit.Ui("Rate", balls, Vec2(1, 0), Vec2(-10, 6), Vec2(120, 44), Vec2(1, 0));
        tc.textBallCompRate = &kit.Label(rate, "TextBallCompRate", "0%", 30, HudKit::kWhite, Anchor::MiddleRight);

        auto& lb = kit.TextButton(deco, "ButtonLeaderBoard", Vec2(0.5f, 0), Vec2(120, 200), Vec2(140, 80),
                                  HudKit::kBlue, T("RANKING", "ランキング"), 22);
        // A group on the button's own object lets the controller dim the plate and its label
        // together.
        tc.canvGpLBButton = &kit.Group(lb.gameObject(), 1);
        lb.onClick.AddListener([t = &tc] { t->OnClickLeaderBoard(); });

        auto& help = kit.TextButton(deco, "ButtonHelp", Vec2(1, 1), Vec2(-56, -44), Vec2(92, 56), HudKit::kBlue,
                                    T("HELP", "ヘルプ"), 22);
        help.onClick.AddListener([t = &tc] { t->OnClickHelpButton(); });
        auto& consent = kit.TextButton(deco, "ButtonAdsConsent", Vec2(0, 1), Vec2(64, -44), Vec2(108, 56),
                                       HudKit::kGrey, T("PRIVACY", "同意設定"), 20);
        consent.onClick.AddListener([t = &tc] { t->OnClickShowAdsConfirm(); });
        tc.objAdsConfirmButton = &consent.gameObject();
        // Hidden from the start; SetAdsConfirmButton on the controller decides whether it appears.
        consent.gameObject().SetActive(false);

        Banner(deco, tc);
        // Hands over the kit's frame and its scale, so this button, which is made by another
        // class, gets the same outline as the rest.
        RewardTicketButton::Style style;
        style.frame = kit.frame();
        style.framePixelsPerUnit = HudKit::kFramePixelsPerUnit;
        tc.objRewardTicketButton =
            &RewardTicketButton::Create(w, deco, Vec2(0.5f, 0), Vec2(0, 470), Vec2(260, 84), jp, style).gameObject();
        // The tickets beside the button that earns them, so a watched video is seen to pay.
        kit.TicketCounter(deco, "Tickets", Vec2(0.5f, 0), Vec2(202, 470), Vec2(116, 52), HudKit::kGlass,
                          HudKit::kWhite);

        auto& settings = kit.TextButton(deco, "ButtonSettings", Vec2(0.5f, 0), Vec2(0, 100), Vec2(220, 64),
                                        HudKit::kBlue, T("SETTINGS", "設定"), 24);
        settings.onClick.AddListener([t = &tc] { t->OnClickSettings(); });

        GameObject& ver = kit.Ui("Version", deco, Vec2(0.5f, 0), Vec2(0, 20), Vec2(140, 30), Vec2(0.5f, 0));
        kit.Panel(ver, HudKit::kGlass);
        tc.textVersion = &kit.Label(ver, "TextVersion", "ver.", 17, HudKit::kSoftInk);
        // The version line is a button as well: each tap goes to OnClickVersion, which counts
        // them.
        ver.AddComponent<engine::Button>().onClick.AddListener([t = &tc] { t->OnClickVersion(); });
    }

    // The sibling game's banner: hidden until the star total earns it.
    void Banner(GameObject& deco, TitleController& tc) {
        GameObject& banner = kit.Ui("BannerKelvarinPlus", deco, Vec2(0.5f, 0), Vec2(0, 572), Vec2(420, 76));
        kit.Panel(banner, HudKit::kOrange);
        banner.AddComponent<engine::Button>().onClick.AddListener([t = &tc] { t->OnClickKelvarinPlusBanner(); });
        GameObject& name = kit.Ui("Name", banner, Vec2(0.5f, 1), Vec2(0, -4), Vec2(400, 40), Vec2(0.5f, 1));
        kit.Label(name, "Text", "KelvarinPlus", 30, HudKit::kWhite, Anchor::MiddleCenter, true);
        GameObject& line = kit.Ui("Line", banner, Vec2(0.5f, 0), Vec2(0, 4), Vec2(400, 28), Vec2(0.5f, 0));
        kit.Label(line, "Text", T("More courses in our new game", "新作で もっと遊ぼう"), 18, HudKit::kInk);
        // The banner is hidden twice, by alpha 0 and by being inactive. To show it, the object has
        // to be activated and its alpha raised as well.
        tc.canvGpKelvarinPlus = &kit.Group(banner, 0);
        banner.SetActive(false);
    }

    // DialogCard returns just the card, but the star total here hangs in the header, so panel,
    // card and header are built in place with the same sizes and colour. DialogScript and
    // SelectController share the panel: one opens and closes it, the other fills it.
    void LevelSelect(GameObject& canvas, TitleController& tc) {
        GameObject& panel = engine::CreateStretchedUiObject(w, "DialogLevelSelect", canvas);
        panel.AddComponent<engine::Image>().color = HudKit::kDim;
        panel.AddComponent<SafeAreaUIFullScreen>();
        auto& dialog = panel.AddComponent<DialogScript>();
        tc.dialogLevelSelect = &dialog;
        auto& sc = panel.AddComponent<SelectController>();
        tc.selectController = &sc;

        GameObject& card = kit.Ui("Card", panel, Vec2(0.5f), Vec2(0, 0), Vec2(512, 880));
        kit.Panel(card, Vec4(0.10f, 0.15f, 0.28f, 0.96f));
        GameObject& head = kit.Ui("Header", card, Vec2(0.5f, 1), Vec2(0, -14), Vec2(480, 56), Vec2(0.5f, 1));
        kit.Label(head, "Title", T("SELECT COURSE", "コースを選ぶ"), 32, HudKit::kGold, Anchor::MiddleLeft, true);
        GameObject& total = kit.Ui("StarTotal", head, Vec2(1, 0.5f), Vec2(0, 0), Vec2(130, 44), Vec2(1, 0.5f));
        kit.Panel(total, HudKit::kGlass);
        GameObject& star = kit.Ui("Star", total, Vec2(0, 0.5f), Vec2(10, 0), Vec2(30), Vec2(0, 0.5f));
        Picture(star, art.star, HudKit::kGold);
        GameObject& count = kit.Ui("Count", total, Vec2(1, 0.5f), Vec2(-10, 0), Vec2(80, 40), Vec2(1, 0.5f));
        sc.textStarCount = &kit.Label(count, "TextStarCount", "0", 26, HudKit::kWhite, Anchor::MiddleRight, true);

        // This line fills the strip between the header, which ends at 70, and the grid, which
        // starts at 104: it covers 72 to 100.
        GameObject& strokes = kit.Ui("TotalStrokes", card, Vec2(0.5f, 1), Vec2(0, -72), Vec2(480, 28), Vec2(0.5f, 1));
        GameObject& strokesCap = kit.Ui("Caption", strokes, Vec2(0, 0.5f), Vec2(0, 0), Vec2(300, 28), Vec2(0, 0.5f));
        kit.Label(strokesCap, "Text", T("Total strokes", "合計打数"), 20, HudKit::kSoftInk, Anchor::MiddleLeft);
        GameObject& strokesNum = kit.Ui("Number", strokes, Vec2(1, 0.5f), Vec2(0, 0), Vec2(120, 28), Vec2(1, 0.5f));
        sc.textTotalStrokes =
            &kit.Label(strokesNum, "TextTotalStrokes", "0", 22, HudKit::kWhite, Anchor::MiddleRight, true);
        // The whole line is passed on, caption included, so it can be hidden as one.
        sc.objTotalStrokes = &strokes;

        // Starts 20 lower than the ball grid and is 20 shorter, so both end 764 below the card's
        // top and clear the back button alike.
        const ScrollGrid g = Grid(card, kCell, -104, 660);
        sc.contentTransform = &g.content->transform();
        sc.scrollbarLevelSelect = g.bar;

        // The select controller is told first, while the dialog is still open; after that the
        // common closing steps run.
        Dialogs().CloseButton(card, dialog, tc, [s = &sc] { s->OnClickSelectLevelColose(); });
        panel.SetActive(false);
    }
};

}  // namespace

// The version is copied into the scene function, because that function runs later, when the scene
// is loaded, and the caller's string may be gone by then.
void TitleScene::Register(engine::World& world, std::string version) {
    world.RegisterScene("Title", [version](engine::World& w) {
        // Lives until Build returns, so the pictures drawn for Art are painted inside this scope.
        // Buttons made later reuse those pictures.
        const PaintScope paint(PaintScope::WorldShowsPictures(w));
        Build(w, version);
    });
}

// Works without an AppManager too: the course maker then gets no unlock check, the language comes
// from the device, and rank requests are answered with nullptr.
void TitleScene::Build(engine::World& w, const std::string& version) {
    AppManager* app = AppManager::Instance(w);
    Data* data = app != nullptr ? app->Data : nullptr;

    GameObject& root = w.CreateGameObject("TitleController");
    auto& tc = root.AddComponent<TitleController>();
    tc.version = version;
    // Looks the AppManager up on each request instead of keeping the pointer from the build.
    // Without it or its web requests the answer comes at once, inside the call, so the caller has
    // to be ready for that as well as for a late one.
    tc.requestRank = [&w](int score, std::function<void(const WebRequestData*)> answer) {
        AppManager* a = AppManager::Instance(w);
        if (a == nullptr || a->WebRequest == nullptr) {
            answer(nullptr);
            return;
        }
        a->WebRequest->GetRank(score, std::move(answer));
    };
    GameObject& maker = w.CreateGameObject("CourseMakeController");
    tc.courseMakeController = &maker.AddComponent<CourseMakeController>(false);
    if (data != nullptr)
        tc.courseMakeController->SetItemUnlockCheck([data](int item) { return data->CheckItemUnlock(item); });

    GameObject& sun = w.CreateGameObject("Directional Light");
    sun.transform().SetEulerAngles(Vec3(52, -35, 0));
    auto& light = sun.AddComponent<engine::Light>();
    light.intensity = 1.05f;
    light.shadowStrength = 0.55f;

    GameObject& courseCam = w.CreateGameObject("CourseCamera");
    // A starting position at the height of kBackdropCameraY; the orbit component moves the camera
    // from there.
    courseCam.transform().SetPosition(Vec3(0, 6, -10));
    courseCam.AddComponent<engine::Camera>().fieldOfView = 62;
    courseCam.AddComponent<CameraScreenAutoFix>();  // a tall screen still shows the course's sides
    auto& orbit = courseCam.AddComponent<CameraController>();
    orbit.isLookTarget = true;
    // Without smoothing the camera sits exactly on its circle instead of trailing behind it.
    orbit.isPositionLerp = false;
    orbit.azimuth = 180;
    tc.cameraController = &orbit;

    for (int i = 0; i < 4; ++i) {
        const std::string path = "Ground/Ground" + std::to_string(i);
        const engine::Prefab* prefab = w.resources().LoadPrefab(path);
        if (prefab == nullptr) engine::Log::Line("TitleScene", "no ground set \"", path, "\"");
        // A missing set is logged and still takes its place as nullptr, so the index keeps
        // matching the ground number: SetGround turns 5 into index 2, whatever happened to the
        // sets before it. Users of groundObj have to expect a null entry.
        tc.groundObj.push_back(prefab != nullptr ? &w.Instantiate(*prefab) : nullptr);
    }
    tc.normalSkyBox = NormalSky();
    tc.earthSkyBox = EarthSky(false);  // the title never shows courses 81-100's ground set

    // The values follow the field order of Builder. The application's language setting wins over
    // the device's when there is an AppManager.
    Builder b{w, HudKit(w), Art{}, app != nullptr ? app->IsJP() : DeviceInfo::Of(w).isJP};
    GameObject& canvas =
        engine::CreateCanvas(w, "TitleUI", Vec2(GameHudBuilder::kRefWidth, GameHudBuilder::kRefHeight), 1.0f);
    canvas.AddComponent<CanvasScreenAutoFix>();
    // The decoration and all six dialogs are direct children of this object, and the search for
    // the back key below relies on that.
    GameObject& safe = engine::CreateStretchedUiObject(w, "SafeArea", canvas);
    canvas.AddComponent<SetCanvasBounds>().panel = safe.GetComponent<engine::RectTransform>();
    // The decoration goes in first, so the dialogs come after it among the children and lie over
    // it.
    b.Decoration(safe, tc);
    b.LevelSelect(safe, tc);
    b.BallSelect(safe, tc);
    b.Settings(safe, tc);
    // Refers to the kit inside `b`, so it must not be used once `b` has been moved away below.
    TitleDialogBuilder dialogs = b.Dialogs();
    dialogs.Help(safe, tc);
    dialogs.LeaderBoard(safe, tc);
    dialogs.CannotPlay(safe, tc);
    auto& back = root.AddComponent<TitleBackKey>();
    // Collects the panels by name for the back key, in the order of this list. A dialog that is
    // renamed, or placed deeper than a direct child, would be left out without any message.
    for (const char* name : {"DialogLevelSelect", "DialogBallSelect", "DialogSettings", "DialogHelp",
                             "DialogLeaderBoard", "DialogCannotPlay"}) {
        for (int i = 0; i < safe.transform().childCount(); ++i) {
            GameObject& child = safe.transform().GetChild(i)->gameObject();
            if (child.name() == name) back.dialogs.push_back(&child);
        }
    }
    // The grid is filled when the dialog first opens; its buttons come from here, so the
    // kit and pictures live as long as the controller's maker does.
    auto shared = std::make_shared<Builder>(std::move(b));
    // Both maker functions hold the same Builder, which is freed when the last of them goes. `b`
    // itself has been emptied by the move and is not used again.
    tc.selectController->levelButtonTemplate = [shared](GameObject& content) -> LevelSelectButtonScript& {
        LevelSelectButtonScript& button = shared->LevelButton(content);
        return button;
    };
    tc.ballButtonTemplate = [shared](GameObject& content) -> BallSelectButtoScript& {
        return shared->BallButton(content);
    };
    // Asks for the picture store on each call, so one that is added after the build is still
    // found; without it the ball is drawn directly. The resource root is copied into the function,
    // while the world is held by reference and has to outlive it.
    tc.ballSprites = [&w, root = w.resources().root()](int n) {
        if (BallPictures* pictures = w.GetSystem<BallPictures>()) return pictures->Get(n);
        return HudArt::BallPicture(root, n);
    };
}

}  // namespace game
