/*
 * Builds the HUD of a play in code: the play bar, the camera buttons, the pause menu, the result
 * panels and the dialogs, all under one canvas. Build makes a Builder, whose section methods
 * create the elements, wire the buttons to GameController and store in its fields what it later
 * fills or animates. The sections run in a fixed order, because the pause menu uses a button and a
 * key component that earlier ones made. Button callbacks keep a pointer to the controller, so it
 * must live as long as the HUD can be pressed. Afterwards small components tie dialog input to the
 * open state and the back key to the pause buttons.
 */
#include "game/play/GameHudBuilder.h"

#include <algorithm>
#include <string>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UiBuild.h"
#include "game/play/GameController.h"
#include "game/play/HudArt.h"
#include "game/play/HudKit.h"
#include "game/play/ItemImageSetScript.h"
#include "game/play/PlayKeys.h"
#include "game/player/Data.h"
#include "game/shell/AppManager.h"
#include "game/shell/CanvasScreenAutoFix.h"
#include "game/shell/DeviceInfo.h"
#include "game/shell/DialogAnimations.h"
#include "game/shell/DialogDefaultButton.h"
#include "game/shell/DialogScript.h"
#include "game/shell/KeyboardPress.h"
#include "game/shell/ScreenFit.h"
#include "game/shell/SetCanvasBounds.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
using engine::World;
using Anchor = engine::TextAnchor;

// The palette: deep navy glass for the play bar, warm gold for stars and titles,
// a fresh green for the main action and coral for leaving.
const Vec4 kGlass(0.06f, 0.10f, 0.20f, 0.62f);
const Vec4 kGold(1.00f, 0.80f, 0.22f, 1);
const Vec4 kStarOff(0.20f, 0.24f, 0.34f, 0.9f);
const Vec4 kGreen(0.22f, 0.74f, 0.38f, 1);
const Vec4 kBlue(0.22f, 0.52f, 0.92f, 1);
const Vec4 kCoral(0.93f, 0.38f, 0.33f, 1);
const Vec4 kCard(0.98f, 0.97f, 0.93f, 1);
const Vec4 kInk(0.14f, 0.16f, 0.24f, 1);
const Vec4 kWhite(1, 1, 1, 1);
const Vec4 kOutline(0.05f, 0.07f, 0.15f, 0.85f);

// Fetched once when Build makes Art{}, then shared by the buttons, cards and stars. Picture copies
// the sprite it is given, so a change made on one element leaves these alone.
struct Art {
    engine::Sprite frame = HudArt::Frame();
    engine::Sprite disc = HudArt::Disc();
    engine::Sprite star = HudArt::Star();
    engine::Sprite skull = HudArt::Skull();
    engine::Sprite pause = HudArt::Pause();
};

// Keeps a dialog that stays active while closed from catching the pointer: its group
// takes input exactly while the dialog is open.
// The dimming backdrop behind it follows the dialog's fade.
// Its content and backdrop are switched off while it is closed and faded out, so a
// dialog that stays active costs nothing to lay out.
class DialogInputGate : public engine::Component {
public:
    DialogScript* dialog = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::CanvasGroup* dim = nullptr;
    // Optional: ItemDialog sets it, because its dialog object stays active. It stays null for the
    // help dialog, which is switched off as a whole.
    GameObject* content = nullptr;

protected:
    void LateUpdate() override {
        // Input follows isOpened and not alpha, so a dialog that is still fading out no longer
        // takes taps.
        group->blocksRaycasts = dialog->isOpened;
        group->interactable = dialog->isOpened;
        // Stays true through the closing fade: with isOpened false and alpha at 0.3 the content is
        // still drawn, and it goes off when alpha reaches 0. SetActive is called just when the
        // state changes, not in each frame.
        const bool shown = dialog->isOpened || group->alpha > 0;
        if (content != nullptr && content->activeSelf() != shown) content->SetActive(shown);
        dim->alpha = group->alpha;
        dim->blocksRaycasts = dialog->isOpened;
        if (dim->gameObject().activeSelf() != shown) dim->gameObject().SetActive(shown);
    }
};

// The back key (Escape on a desktop) opens the pause menu during play and closes it again,
// through the same buttons a tap would press, and only when a tap could reach them: under
// a dialog or the share sheet the back key is theirs.
class BackKeyPause : public engine::Component {
public:
    engine::Button* pauseButton = nullptr;
    engine::Button* resumeButton = nullptr;
    GameObject* menu = nullptr;

protected:
    void Update() override {
        auto* input = world().GetSystem<engine::Input>();
        if (input == nullptr || !input->GetKeyDown(engine::Key::Escape)) return;
        // An open menu makes the key press Resume, a closed one Pause. Going through Press runs
        // the same listeners as a tap, with their checks, such as the one for a finished play.
        engine::Button* target = menu->activeSelf() ? resumeButton : pauseButton;
        if (KeyboardPress::Reachable(world(), *target)) target->Press();
    }
};

// The braces in Build fill the first four members in order, so they must stay first and keep this
// order. The section methods hang their elements under the parent they are given and write what
// the controller needs straight into gc.
struct Builder {
    World& w;
    GameController& gc;
    bool jp;
    Art art;

    const char* T(const char* en, const char* ja) const { return jp ? ja : en; }

    // pos is the distance from the anchor point to the element's pivot, in canvas units with y
    // upwards. The level badge has anchor and pivot (0, 1) and pos (14, -14), so its top left
    // corner sits 14 units in from the left and 14 down from the top of the safe area. With the
    // default pivot, pos places the centre.
    GameObject& Ui(const char* name, GameObject& parent, Vec2 anchor, Vec2 pos, Vec2 size, Vec2 pivot = Vec2(0.5f)) {
        GameObject& go = engine::CreateUiObject(w, name, parent, anchor, pos, size);
        go.GetComponent<engine::RectTransform>()->pivot = pivot;
        return go;
    }

    engine::Image& Picture(GameObject& go, const engine::Sprite& s, Vec4 color, bool sliced = false) {
        auto& img = go.AddComponent<engine::Image>();
        img.sprite = s;
        img.color = color;
        // A sliced picture keeps its corners unstretched, which lets one frame serve cards and
        // buttons of very different sizes.
        if (sliced) {
            img.type = engine::Image::Type::Sliced;
            img.sprite.pixelsPerUnit = 1.6f;  // 20-pixel corners become 12.5 canvas units
        }
        return img;
    }

    engine::Text& Label(GameObject& parent, const char* name, const std::string& text, int size, Vec4 color,
                        Anchor align = Anchor::MiddleCenter, bool outline = false) {
        return HudKit::TextOn(engine::CreateStretchedUiObject(w, name, parent), text, size, color, align, outline);
    }

    // A text on an element of its own (one element fewer than a stretched label child).
    engine::Text& TextOn(GameObject& go, const std::string& text, int size, Vec4 color, bool outline = false) {
        return HudKit::TextOn(go, text, size, color, Anchor::MiddleCenter, outline);
    }

    // A rounded button with a label; `icon` (optional) sits left of the label.
    engine::Button& TextButton(GameObject& parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size, Vec4 color,
                               const std::string& label, int fontSize = 26) {
        GameObject& go = Ui(name, parent, anchor, pos, size);
        Picture(go, art.frame, color, true);
        auto& b = go.AddComponent<engine::Button>();
        b.transition = engine::Selectable::Transition::Scale;
        // ClearPanel looks this child up by the name "Label" to fill gc.textNext, so the name
        // cannot be changed here alone.
        auto& shadow = Label(go, "Label", label, fontSize, kWhite, Anchor::MiddleCenter);
        shadow.effect = engine::TextStyle::Effect::Shadow;
        shadow.effectColor = Vec4(0, 0, 0, 0.35f);
        shadow.effectDistance = Vec2(0, -2);
        return b;
    }

    engine::Button& IconButton(GameObject& parent, const char* name, Vec2 anchor, Vec2 pos, float size,
                               const engine::Sprite& icon, Vec4 face) {
        GameObject& go = Ui(name, parent, anchor, pos, Vec2(size));
        Picture(go, art.disc, face);
        auto& b = go.AddComponent<engine::Button>();
        b.transition = engine::Selectable::Transition::Scale;
        // The icon takes 58% of the button, about 65 units on the 112-unit rotate buttons.
        // BottomBar finds it by the name "Icon".
        GameObject& ic = Ui("Icon", go, Vec2(0.5f), Vec2(0), Vec2(size * 0.58f));
        auto& img = Picture(ic, icon, kWhite);
        // The disc on the button object takes the pointer, so the icon above it is left out of the
        // hit test.
        img.raycastTarget = false;
        return b;
    }

    // Text drawn once into a texture at the screen's pixels per canvas unit (at least 1),
    // outlined as the labels are.
    float pictureScale = 1;
    // Returns a sprite without a texture when there is no UI system, no font or an empty bitmap;
    // the caller tests for that and falls back to a live label. It also leaves its scale in
    // pictureScale, which the caller needs to turn the texture's pixels back into canvas units.
    engine::Sprite TextPicture(const std::string& text, int size, Vec4 color) {
        engine::Sprite s;
        auto* ui = w.GetSystem<engine::UISystem>();
        if (ui == nullptr || !ui->fonts().available()) return s;
        const Vec2 screen = ui->screenSize();
        // The smaller of the two ratios counts: a screen with 2 times the reference width and 2.5
        // times its height gives 2, so a size of 96 is drawn at 192 pixels and the outline offset
        // of 3 becomes 6. A screen smaller than the reference still gets 1.
        pictureScale =
            std::max(1.0f, std::min(screen.x / GameHudBuilder::kRefWidth, screen.y / GameHudBuilder::kRefHeight));
        engine::TextStyle style;
        style.sizePx = int(float(size) * pictureScale);
        style.color = color;
        style.alignment = Anchor::MiddleCenter;
        style.effect = engine::TextStyle::Effect::Outline;
        style.effectColor = kOutline;
        style.effectDistance = Vec2(3 * pictureScale, -3 * pictureScale);
        engine::Bitmap img = ui->fonts().Render(ui->fonts().Layout(text, style), style);
        if (img.empty()) return s;
        s.texture = std::make_shared<const engine::Texture>(std::move(img), engine::Texture::Wrap::Clamp);
        return s;
    }

    engine::CanvasGroup& Group(GameObject& go, float alpha) {
        auto& g = go.AddComponent<engine::CanvasGroup>();
        g.alpha = alpha;
        return g;
    }

    // ---- the play bar ---------------------------------------------------------------

    void TopBar(GameObject& safe) {
        GameObject& lv = Ui("LevelBadge", safe, Vec2(0, 1), Vec2(14, -14), Vec2(132, 46), Vec2(0, 1));
        Picture(lv, art.frame, kGlass, true);
        gc.textLevelNumber = &Label(lv, "TextLevelNumber", "Lv 1", 28, kGold, Anchor::MiddleCenter, true);

        // The badge above ends 14 + 46 = 60 units down, so this box leaves a gap of 6.
        GameObject& shots = Ui("ShotsBox", safe, Vec2(0, 1), Vec2(14, -66), Vec2(132, 92), Vec2(0, 1));
        Picture(shots, art.frame, kGlass, true);
        GameObject& cap = Ui("Caption", shots, Vec2(0.5f, 1), Vec2(0, -4), Vec2(132, 26), Vec2(0.5f, 1));
        TextOn(cap, T("SHOTS", "打数"), 17, Vec4(0.75f, 0.82f, 0.95f, 1));
        GameObject& num = Ui("TextShots", shots, Vec2(0.5f, 0), Vec2(0, 4), Vec2(132, 62), Vec2(0.5f, 0));
        gc.textShots = &TextOn(num, "0", 48, kWhite, true);

        // The thresholds: three, two and one star, then the skull of the stroke limit.
        GameObject& par = Ui("Thresholds", safe, Vec2(1, 1), Vec2(-88, -14), Vec2(262, 72), Vec2(1, 1));
        Picture(par, art.frame, kGlass, true);
        // The columns start at 8, 70, 132 and 194. The last one ends at 254, which leaves the same
        // 8 units at the right of the 262-unit panel. Column i fills gc.textStarAndGameOver[i], so
        // the order of the columns is also the order of that array.
        for (int i = 0; i < 4; ++i) {
            const std::string name = "Column" + std::to_string(i);
            GameObject& col = Ui(name.c_str(), par, Vec2(0, 0.5f), Vec2(8 + 62.0f * static_cast<float>(i), 0),
                                 Vec2(60, 66), Vec2(0, 0.5f));
            // One picture per mark, so the bar stays a handful of elements to lay out each frame.
            if (i < 3) {
                GameObject& icons = Ui("Stars", col, Vec2(0.5f, 1), Vec2(0, -4), Vec2(55, 22), Vec2(0.5f, 1));
                Picture(icons, HudArt::StarRow(3 - i), kGold).raycastTarget = false;
            } else {
                GameObject& sk = Ui("Skull", col, Vec2(0.5f, 1), Vec2(0, -3), Vec2(22), Vec2(0.5f, 1));
                Picture(sk, art.skull, Vec4(0.95f, 0.55f, 0.5f, 1)).raycastTarget = false;
            }
            GameObject& n = Ui("Number", col, Vec2(0.5f, 0), Vec2(0, 2), Vec2(60, 40), Vec2(0.5f, 0));
            gc.textStarAndGameOver[size_t(i)] = &TextOn(n, "0", 30, i < 3 ? kWhite : Vec4(1, 0.72f, 0.68f, 1), true);
        }

        // The position is the button's centre, so each offset is the 14-unit margin plus half of
        // 62. The button reaches 76 units in from the right and the thresholds start at 88, which
        // leaves 12 between them.
        pauseButton = &IconButton(safe, "ButtonPause", Vec2(1, 1), Vec2(-14 - 31, -14 - 31), 62, art.pause, kGlass);
    }

    // Set by TopBar, as keys below is by BottomBar; PauseMenu reads both, so those two have to run
    // before it.
    engine::Button* pauseButton = nullptr;
    PlayKeys* keys = nullptr;

    void BottomBar(GameObject& safe) {
        GameObject& panel = Ui("PanelCameraSwitch", safe, Vec2(0.5f, 0), Vec2(0, 0), Vec2(540, 250), Vec2(0.5f, 0));
        gc.panelCameraSwitch = &panel;
        auto& left = IconButton(panel, "ButtonRotateL", Vec2(0, 0), Vec2(24 + 56, 24 + 56), 112,
                                HudArt::RotateArrow(true), Vec4(0.10f, 0.16f, 0.30f, 0.72f));
        // Press and release are wired apart instead of one click, so the controller learns when a
        // button is held and when it is let go. The lambda copies the controller's pointer and
        // does not capture the Builder, which is a local of Build and gone by the time a button is
        // pressed.
        left.onPointerDown.AddListener([g = &gc] { g->OnPointerDownRotateButtonL(); });
        left.onPointerUp.AddListener([g = &gc] { g->OnPointerUpRotateButtonL(); });
        auto& right = IconButton(panel, "ButtonRotateR", Vec2(1, 0), Vec2(-24 - 56, 24 + 56), 112,
                                 HudArt::RotateArrow(false), Vec4(0.10f, 0.16f, 0.30f, 0.72f));
        right.onPointerDown.AddListener([g = &gc] { g->OnPointerDownRotateButtonR(); });
        right.onPointerUp.AddListener([g = &gc] { g->OnPointerUpRotateButtonR(); });

        gc.spriteBinoculars = HudArt::Binoculars();
        gc.spriteShot = HudArt::Shot();
        // The lower edge is at 160 and the rotate button under it ends at 24 + 112 = 136, so 24
        // units part them. Both keep 24 units from the right edge.
        auto& sw = IconButton(panel, "ButtonCameraSwitch", Vec2(1, 0), Vec2(-24 - 40, 160 + 40), 80,
                              gc.spriteBinoculars, Vec4(0.95f, 0.62f, 0.18f, 0.95f));
        // The controller gets the icon's image along with the two sprites above, so the picture
        // can be changed without building the button again.
        gc.imageButtonCameraSwitch =
            sw.gameObject().transform().Find("Icon")->gameObject().GetComponent<engine::Image>();
        sw.onClick.AddListener([g = &gc] { g->OnClickCameraSwitch(); });
        // Added to the panel's parent and not to the panel: ShowGameClearPanel switches
        // panelCameraSwitch off, and a component on it would stop with it.
        keys = &panel.transform().parent()->gameObject().AddComponent<PlayKeys>();
        keys->rotateLeft = &left;
        keys->rotateRight = &right;
        keys->cameraSwitch = &sw;
    }

    void PauseMenu(GameObject& canvas) {
        GameObject& menu = engine::CreateStretchedUiObject(w, "PanelPause", canvas);
        menu.AddComponent<engine::Image>().color = Vec4(0.02f, 0.04f, 0.10f, 0.72f);
        GameObject& card = Ui("Card", menu, Vec2(0.5f), Vec2(0, 20), Vec2(380, 430));
        Picture(card, art.frame, kCard, true);
        GameObject& title = Ui("Title", card, Vec2(0.5f, 1), Vec2(0, -30), Vec2(380, 60), Vec2(0.5f, 1));
        Label(title, "Text", T("PAUSE", "ポーズ"), 42, kInk);
        auto& resume = TextButton(card, "ButtonResume", Vec2(0.5f, 1), Vec2(0, -150), Vec2(300, 76), kGreen,
                                  T("Resume", "つづける"), 30);
        // The menu is captured by reference. It belongs to the world and not to the Builder, so it
        // is still there after this method has returned.
        resume.onClick.AddListener([g = &gc, &menu] {
            menu.SetActive(false);
            g->OnClickPlay();
        });
        auto& retry = TextButton(card, "ButtonRetry", Vec2(0.5f, 1), Vec2(0, -245), Vec2(300, 76), kBlue,
                                 T("Retry", "やりなおす"), 30);
        retry.onClick.AddListener([g = &gc] { g->OnClickRetry(); });
        auto& exit = TextButton(card, "ButtonExit", Vec2(0.5f, 1), Vec2(0, -340), Vec2(300, 76), kCoral,
                                T("Exit", "やめる"), 30);
        // The argument is false from the pause menu and true from the clear and game-over panels.
        exit.onClick.AddListener([g = &gc] { g->OnClickExit(false); });
        menu.SetActive(false);
        pauseButton->onClick.AddListener([g = &gc, &menu] {
            // The pause button is still on the bar after the play has ended, so the press is
            // dropped here; otherwise the menu would open over the result.
            if (g->flagGameClear || g->flagGameOver) return;
            g->OnClickPause();
            menu.SetActive(true);
        });
        // Sits on the canvas and not on the menu, because the menu is inactive during play. A
        // component on it would get no Update then, and the key could not open it.
        auto& back = menu.transform().parent()->gameObject().AddComponent<BackKeyPause>();
        back.pauseButton = pauseButton;
        back.resumeButton = &resume;
        back.menu = &menu;
        KELVARIN_ASSERT(keys != nullptr, "BottomBar, built before the pause menu, adds the play keys");
        keys->pause = pauseButton;
        keys->resume = &resume;
        keys->pauseMenu = &menu;
    }

    void PowerBarAndMark(GameObject& canvas) {
        // Neither the bar nor the mark is stored in gc; they carry tags by which they can be
        // found. The bar's pivot is at its bottom centre, so a change of height or scale leaves
        // the lower end in place.
        GameObject& bar = Ui("PowerBar", canvas, Vec2(0), Vec2(0), Vec2(14, 22), Vec2(0.5f, 0));
        bar.SetTag("powerbar");
        auto& img = Picture(bar, HudArt::PowerBar(), kWhite);
        img.raycastTarget = false;
        GameObject& mark = Ui("ActiveMark", canvas, Vec2(0), Vec2(0), Vec2(64));
        mark.SetTag("ActiveMark");
        Picture(mark, HudArt::Ring(), Vec4(1, 1, 1, 0.95f)).raycastTarget = false;
        // Starts invisible, and the group lets touches through, so the mark does not take one
        // meant for what lies under it.
        auto& g = Group(mark, 0);
        g.blocksRaycasts = false;
    }

    // ---- result panels ---------------------------------------------------------------

    GameObject& Backdrop(GameObject& canvas, const char* name, Vec4 color) {
        // Stretches over the whole canvas. The image can be hit by the pointer, so once the
        // panel's group blocks raycasts, taps no longer reach the play bar behind it.
        GameObject& p = engine::CreateStretchedUiObject(w, name, canvas);
        p.AddComponent<engine::Image>().color = color;
        return p;
    }

    void ClearPanel(GameObject& canvas) {
        GameObject& panel = Backdrop(canvas, "PanelGameClear", Vec4(0.03f, 0.06f, 0.16f, 0.66f));
        gc.panelGameClear = &Group(panel, 0);
        gc.panelGameClear->blocksRaycasts = false;

        GameObject& lv = Ui("LevelResult", panel, Vec2(0.5f, 0.5f), Vec2(0, 330), Vec2(300, 50));
        gc.textLevelNumberResult = &Label(lv, "Text", "Lv 1", 34, Vec4(0.85f, 0.9f, 1, 1), Anchor::MiddleCenter, true);

        // The title grows from 20 times its size: drawn once as a picture, because a text label
        // would be rasterised again at every step of that scale.
        GameObject& title = Ui("ClearText", panel, Vec2(0.5f), Vec2(0, 250), Vec2(460, 120));
        if (engine::Sprite word = TextPicture("CLEAR!", 96, kGold); word.texture != nullptr) {
            // The texture is measured in screen pixels, and dividing by pictureScale brings it
            // back to canvas units. For example, 840 x 240 pixels at a scale of 2 give 420 x 120
            // units. Without this the title would grow with the screen's resolution.
            title.GetComponent<engine::RectTransform>()->sizeDelta =
                Vec2(float(word.texture->width()), float(word.texture->height())) / pictureScale;
            Picture(title, word, kWhite).raycastTarget = false;
        } else {
            Label(title, "Text", "CLEAR!", 96, kGold, Anchor::MiddleCenter, true);
        }
        // The controller scales the title object itself, so it makes no difference whether a
        // picture or a label sits on it.
        gc.rectClearText = title.GetComponent<engine::RectTransform>();

        // Three star slots, the middle one larger and higher, with the earned stars over them.
        const Vec2 pos[3] = {Vec2(-120, 110), Vec2(0, 135), Vec2(120, 110)};
        const float size[3] = {96, 124, 96};
        // ShowGameClearPanel walks this list from the front for the number of stars earned, so the
        // stars are pushed from left to right. Slot and star share position and size, and the star
        // is made second so that it covers its slot.
        gc.rectStars.clear();
        for (int i = 0; i < 3; ++i) {
            const std::string slot = "StarSlot" + std::to_string(i);
            GameObject& s = Ui(slot.c_str(), panel, Vec2(0.5f), pos[i], Vec2(size[i]));
            Picture(s, art.star, kStarOff).raycastTarget = false;
            const std::string name = "Star" + std::to_string(i);
            GameObject& star = Ui(name.c_str(), panel, Vec2(0.5f), pos[i], Vec2(size[i]));
            Picture(star, art.star, kGold).raycastTarget = false;
            gc.rectStars.push_back(star.GetComponent<engine::RectTransform>());
        }

        GameObject& hits = Ui("HitResult", panel, Vec2(0.5f), Vec2(0, 10), Vec2(320, 80));
        gc.canvGpHitResult = &Group(hits, 0);
        Picture(hits, art.frame, kGlass, true);
        GameObject& cap = Ui("Caption", hits, Vec2(0, 0.5f), Vec2(24, 0), Vec2(150, 60), Vec2(0, 0.5f));
        Label(cap, "Text", T("SHOTS", "打数"), 26, Vec4(0.75f, 0.82f, 0.95f, 1), Anchor::MiddleLeft);
        GameObject& num = Ui("Number", hits, Vec2(1, 0.5f), Vec2(-28, 0), Vec2(140, 70), Vec2(1, 0.5f));
        gc.textHitsResult = &Label(num, "TextHitsResult", "0", 50, kWhite, Anchor::MiddleRight, true);

        // The badge waits beyond the right edge of whatever width the canvas has (77 units is
        // half its tilted width), and slides in from there when a best score falls.
        const DeviceInfo& device = DeviceInfo::Of(w);
        // 90 units past the edge clears the badge's 77 by 13. A half width of 360 gives 450, while
        // one of 300 would give 390 and is raised to 420.
        const float parkX =
            std::max(420.0f, ScreenFit::CanvasHalfWidth(float(device.screenWidth), float(device.screenHeight),
                                                        Vec2(GameHudBuilder::kRefWidth, GameHudBuilder::kRefHeight)) +
                                 90.0f);
        // A marker without a picture: it is there for its position.
        GameObject& bestStart = Ui("BestMarkStart", panel, Vec2(0.5f), Vec2(parkX, 60), Vec2(10));
        gc.rectStartPosBestMark = bestStart.GetComponent<engine::RectTransform>();
        GameObject& best = Ui("BestMark", panel, Vec2(0.5f), Vec2(150, 58), Vec2(150, 44));
        Picture(best, art.frame, kCoral, true).raycastTarget = false;
        Label(best, "Text", T("NEW BEST!", "ベスト更新！"), 22, kWhite, Anchor::MiddleCenter);
        best.transform().SetLocalEulerAngles(Vec3(0, 0, 8));
        gc.rectBestMark = best.GetComponent<engine::RectTransform>();

        GameObject& buttons = Ui("ClearButtons", panel, Vec2(0.5f), Vec2(0, -200), Vec2(480, 300));
        gc.canvGpClearButtons = &Group(buttons, 0);
        // Alpha 0 alone would still let the buttons be pressed, so they are also not interactable
        // until the fade in ShowGameClearPanel completes.
        gc.canvGpClearButtons->interactable = false;
        auto& next = TextButton(buttons, "ButtonNext", Vec2(0.5f, 1), Vec2(0, -50), Vec2(360, 92), kGreen,
                                T("Next  ▶", "次へ  ▶"), 36);
        next.onClick.AddListener([g = &gc] { g->OnClickNext(); });
        gc.btnNext = &next;
        gc.textNext = next.gameObject().transform().Find("Label")->gameObject().GetComponent<engine::Text>();
        auto& retry = TextButton(buttons, "ButtonRetry", Vec2(0.5f, 1), Vec2(-120, -160), Vec2(220, 76), kBlue,
                                 T("Retry", "もう一度"), 28);
        retry.onClick.AddListener([g = &gc] { g->OnClickRetry(); });
        auto& exit = TextButton(buttons, "ButtonExit", Vec2(0.5f, 1), Vec2(120, -160), Vec2(220, 76), kCoral,
                                T("Exit", "やめる"), 28);
        exit.onClick.AddListener([g = &gc] { g->OnClickExit(true); });
        auto& share = TextButton(buttons, "ButtonShare", Vec2(0.5f, 1), Vec2(-120, -252), Vec2(220, 64),
                                 Vec4(0.45f, 0.36f, 0.85f, 1), T("Share", "シェア"), 24);
        share.onClick.AddListener([g = &gc] { g->OnClickShareAtGameClear(); });
        auto& review = TextButton(buttons, "ButtonReview", Vec2(0.5f, 1), Vec2(120, -252), Vec2(220, 64),
                                  Vec4(0.95f, 0.62f, 0.18f, 1), T("★ Rate us", "★ レビュー"), 24);
        // The button goes once it has been used. The test below does the same at build time for a
        // player who pushed it in an earlier play.
        review.onClick.AddListener([g = &gc, &review] {
            g->OnClickWriteReview();
            review.gameObject().SetActive(false);
        });
        const AppManager* app = AppManager::Instance(w);
        if (app != nullptr && app->Data != nullptr && app->Data->reviewPushed() != 0)
            review.gameObject().SetActive(false);
        // Stays inactive until ShowGameClearPanel switches it on, so its many elements take no
        // part in the frames of the play.
        panel.SetActive(false);
    }

    void GameOverPanel(GameObject& canvas) {
        GameObject& panel = Backdrop(canvas, "PanelGameOver", Vec4(0.10f, 0.02f, 0.05f, 0.66f));
        gc.panelGameOver = &Group(panel, 0);
        gc.panelGameOver->blocksRaycasts = false;
        // The title's drop starts at this marker, 620 - 170 = 450 units above the place where the
        // title is built. ShowGameOverPanel asserts that the marker is there.
        GameObject& start = Ui("GameOverTextStart", panel, Vec2(0.5f), Vec2(0, 620), Vec2(10));
        gc.rectStartPosGameOverText = start.GetComponent<engine::RectTransform>();
        GameObject& title = Ui("GameOverText", panel, Vec2(0.5f), Vec2(0, 170), Vec2(500, 130));
        auto& t = Label(title, "Text", "GAME OVER", 76, Vec4(1, 0.45f, 0.4f, 1), Anchor::MiddleCenter, true);
        t.effectDistance = Vec2(4, -4);
        // A child of the title, so it falls together with it. Its anchor is the title's lower edge
        // and its pivot its own top, so it hangs 20 units below the title.
        GameObject& sub = Ui("Subtitle", title, Vec2(0.5f, 0), Vec2(0, -20), Vec2(500, 40), Vec2(0.5f, 1));
        Label(sub, "Text", T("Out of shots", "打数オーバー"), 26, Vec4(1, 0.85f, 0.82f, 1), Anchor::MiddleCenter, true);
        gc.rectGameOverText = title.GetComponent<engine::RectTransform>();
        GameObject& buttons = Ui("GameOverButtons", panel, Vec2(0.5f), Vec2(0, -120), Vec2(420, 220));
        // ShowGameOverPanel sets this group's alpha and interactable itself before it starts the
        // drop, so nothing more is set here.
        gc.canvGpGameOverButtons = &Group(buttons, 0);
        auto& retry = TextButton(buttons, "ButtonRetry", Vec2(0.5f, 1), Vec2(0, -50), Vec2(340, 92), kGreen,
                                 T("Try again", "もう一度"), 34);
        retry.onClick.AddListener([g = &gc] { g->OnClickRetry(); });
        auto& exit = TextButton(buttons, "ButtonExit", Vec2(0.5f, 1), Vec2(0, -160), Vec2(340, 76), kCoral,
                                T("Exit", "やめる"), 28);
        exit.onClick.AddListener([g = &gc] { g->OnClickExit(true); });
        panel.SetActive(false);
    }

    void Lv100Panel(GameObject& canvas) {
        GameObject& panel = Backdrop(canvas, "PanelLv100Cleared", Vec4(0.02f, 0.04f, 0.12f, 0.8f));
        // ShowGameClearPanel switches this panel on and fades it in after the last course, unless
        // the review button has been pushed before.
        gc.canvGpLv100Cleared = &Group(panel, 0);
        GameObject& card = Ui("Card", panel, Vec2(0.5f), Vec2(0, 0), Vec2(460, 560));
        Picture(card, art.frame, kCard, true);
        GameObject& title = Ui("Title", card, Vec2(0.5f, 1), Vec2(0, -30), Vec2(440, 70), Vec2(0.5f, 1));
        Label(title, "Text", T("ALL 100 CLEARED!", "全100コース クリア！"), 36, Vec4(0.85f, 0.55f, 0.05f, 1));
        GameObject& msg = Ui("Message", card, Vec2(0.5f, 1), Vec2(0, -110), Vec2(400, 200), Vec2(0.5f, 1));
        auto& m = Label(msg, "Text",
                        T("Thank you for playing every course!\nIf you enjoyed it, a review helps us a lot.",
                          "全コース制覇おめでとう！\n楽しんでいただけたら\nレビューで応援してください。"),
                        24, kInk);
        m.wrap = true;
        auto& review = TextButton(card, "ButtonReview", Vec2(0.5f, 0), Vec2(0, 230), Vec2(340, 80),
                                  Vec4(0.95f, 0.62f, 0.18f, 1), T("★ Write a review", "★ レビューを書く"), 28);
        review.onClick.AddListener([g = &gc, &panel] {
            g->OnClickWriteReview();
            panel.SetActive(false);
        });
        auto& more = TextButton(card, "ButtonKelvarinPlus", Vec2(0.5f, 0), Vec2(0, 140), Vec2(340, 70), kBlue,
                                T("More courses: Kelvarin+", "Kelvarin+ で遊ぶ"), 24);
        more.onClick.AddListener([g = &gc] { g->OnClickKelvarinPlus(); });
        auto& close = TextButton(card, "ButtonClose", Vec2(0.5f, 0), Vec2(0, 60), Vec2(200, 60),
                                 Vec4(0.5f, 0.53f, 0.6f, 1), T("Close", "閉じる"), 24);
        close.onClick.AddListener([g = &gc, &panel] {
            g->PlaySE(0);
            panel.SetActive(false);
        });
        panel.SetActive(false);
    }

    // ---- dialogs --------------------------------------------------------------------

    // A dialog card under `parent` with the open and close clips; `hideOnClose` deactivates
    // it when the close clip ends (the item dialog stays active, see ItemImageSetScript).
    DialogScript& Dialog(GameObject& parent, const char* name, Vec2 size, bool hideOnClose) {
        const std::string dimName = std::string(name) + "Dim";
        // Made before the dialog so that it lies behind it. It is a sibling and not a child,
        // because as a child it would shrink with the dialog's scale and have the dialog's alpha
        // applied on top of its own.
        GameObject& dimObj = engine::CreateStretchedUiObject(w, dimName, parent);
        dimObj.AddComponent<engine::Image>().color = Vec4(0.02f, 0.04f, 0.10f, 0.55f);
        auto& dim = Group(dimObj, 0);
        dim.blocksRaycasts = false;
        GameObject& go = Ui(name, parent, Vec2(0.5f), Vec2(0, 40), size);
        Picture(go, art.frame, kCard, true);
        auto& group = Group(go, 0);
        go.transform().SetLocalScale(Vec3(0.6f));
        auto& anim = go.AddComponent<engine::Animator>();
        auto& script = go.AddComponent<DialogScript>();
        script.dialogAnimator = &anim;
        // The gate added below sits on the dialog object and stops running once that object is
        // switched off, so the backdrop is cleared here first; otherwise it could stay dark or
        // keep catching taps. The test of isOpened covers a call that comes while the dialog is
        // open, which must not be hidden then.
        DialogAnimations::AddFlagOpen(anim, [&script, &dim, hideOnClose] {
            if (script.isOpened) return;
            dim.alpha = 0;
            dim.blocksRaycasts = false;
            if (hideOnClose) script.gameObject().SetActive(false);
        });
        auto& gate = go.AddComponent<DialogInputGate>();
        gate.dialog = &script;
        gate.group = &group;
        gate.dim = &dim;
        return script;
    }

    void HelpDialog(GameObject& canvas) {
        DialogScript& d = Dialog(canvas, "DialogHelp", Vec2(470, 600), true);
        GameObject& go = d.gameObject();
        GameObject& title = Ui("Title", go, Vec2(0.5f, 1), Vec2(0, -26), Vec2(440, 60), Vec2(0.5f, 1));
        Label(title, "Text", T("How to play", "あそびかた"), 38, kInk);
        // One row for each step, English first and Japanese second, the order in which T takes
        // them in the loop.
        const char* steps[3][2] = {{"Turn the view with the arrow buttons to aim at the cup.",
                                    "矢印ボタンでカメラを回して\nカップをねらおう。"},
                                   {"Touch the ball and drag away from it. The farther you drag, the harder the putt.",
                                    "ボールにタッチして指を離していこう。\n遠くまで引くほど強く打てるよ。"},
                                   {"Let go to putt. Sink it before you run out of shots!",
                                    "指を離すと打てます。\n制限打数以内でカップイン！"}};
        // The rows start 110, 228 and 346 units down and are 108 tall, so 10 units part them. The
        // last ends at 454, and the top of the OK button is 600 - 62 - 40 = 498 units down, so a
        // fourth row would need a taller card.
        for (int i = 0; i < 3; ++i) {
            const std::string row = "Step" + std::to_string(i + 1);
            GameObject& r = Ui(row.c_str(), go, Vec2(0.5f, 1), Vec2(0, -110 - 118.0f * static_cast<float>(i)),
                               Vec2(420, 108), Vec2(0.5f, 1));
            GameObject& badge = Ui("Badge", r, Vec2(0, 0.5f), Vec2(8, 0), Vec2(52), Vec2(0, 0.5f));
            Picture(badge, art.disc, kGreen);
            Label(badge, "Number", std::to_string(i + 1), 28, kWhite);
            GameObject& txt = Ui("Text", r, Vec2(0, 0.5f), Vec2(74, 0), Vec2(346, 108), Vec2(0, 0.5f));
            auto& t = Label(txt, "Label", T(steps[i][0], steps[i][1]), 20, kInk, Anchor::MiddleLeft);
            t.wrap = true;
        }
        auto& ok = TextButton(go, "ButtonOK", Vec2(0.5f, 0), Vec2(0, 62), Vec2(260, 80), kGreen,
                              T("Let's play!", "はじめる！"), 30);
        // The dialog is told to close before the controller hears that help is over. d is a
        // component in the world, so the reference does not depend on the Builder.
        ok.onClick.AddListener([g = &gc, &d] {
            g->PlaySE(0);
            d.CloseDialog();
            g->BackFromHelp();
        });
        go.AddComponent<DialogDefaultButton>().button = &ok;
        // Inactive from the start, as it is again after closing, so it is reached through
        // gc.dialogHelp and not by a search for active objects.
        go.SetActive(false);
        gc.dialogHelp = &d;
    }

    void ItemDialog(GameObject& canvas) {
        // Passing false keeps the object active after closing. ShowItemDialog looks
        // "DialogItemGet" up by name among the active objects, and if it found none the balls
        // would be granted without a dialog.
        DialogScript& d = Dialog(canvas, "DialogItemGet", Vec2(460, 560), false);
        GameObject& go = d.gameObject();
        auto& images = go.AddComponent<ItemImageSetScript>();
        GameObject& content = engine::CreateStretchedUiObject(w, "Content", go);
        // The gate stays on the dialog itself and switches this child, so it keeps running while
        // the content is off. On the child it would switch itself off and not come back.
        go.GetComponent<DialogInputGate>()->content = &content;
        // The pictures are drawn when first shown: most plays show none.
        images.itemSpriteArray.resize(ItemImageSetScript::kItemCount + 1);
        // The root is copied into the lambda, because a picture may be asked for long after Build
        // has returned.
        images.pictureSource = [root = w.resources().root()](int n) { return HudArt::BallPicture(root, n); };
        GameObject& title = Ui("Title", content, Vec2(0.5f, 1), Vec2(0, -24), Vec2(440, 64), Vec2(0.5f, 1));
        Label(title, "Text", T("NEW BALL!", "ボールゲット！"), 42, Vec4(0.9f, 0.5f, 0.05f, 1));
        GameObject& glow = Ui("Glow", content, Vec2(0.5f, 1), Vec2(0, -190), Vec2(230));
        Picture(glow, art.star, Vec4(1, 0.86f, 0.35f, 0.45f)).raycastTarget = false;
        GameObject& pic = Ui("DialogItemImage", content, Vec2(0.5f, 1), Vec2(0, -190), Vec2(160));
        pic.SetTag("DialogItemImage");
        // Entry 0 is still an empty sprite here. ShowItemDialog calls SetItemSprite with the
        // ball's number before it opens the dialog.
        Picture(pic, images.itemSpriteArray[0], kWhite).raycastTarget = false;
        GameObject& msg = Ui("Messages", content, Vec2(0.5f, 1), Vec2(0, -320), Vec2(420, 80), Vec2(0.5f, 1));
        // The three messages fill the same box, so they are readable just one at a time.
        // ShowItemDialog chooses through SetMessage, with 0 for the hole in one and 1 for the star
        // total. The star text starts empty because it depends on the target, which is passed
        // along with the 1.
        images.textMsgHoleinOne =
            &Label(msg, "TextMsgHoleinOne",
                   T("Hole in one! A new ball is yours.", "ホールインワン達成！\n新しいボールをゲット！"), 24, kInk);
        images.textMsgStars = &Label(msg, "TextMsgStars", "", 34, Vec4(0.85f, 0.5f, 0.05f, 1));
        images.textMsgTreasure =
            &Label(msg, "TextMsgTreasure",
                   T("Treasure found! A new ball is yours.", "宝箱を見つけた！\n新しいボールをゲット！"), 24, kInk);
        for (engine::Text* t : {images.textMsgHoleinOne, images.textMsgTreasure}) t->wrap = true;
        auto& share = TextButton(content, "ButtonShare", Vec2(0.5f, 0), Vec2(-105, 60), Vec2(190, 70),
                                 Vec4(0.45f, 0.36f, 0.85f, 1), T("Share", "シェア"), 26);
        share.onClick.AddListener([g = &gc] { g->OnClickShareAtBallGet(); });
        auto& ok = TextButton(content, "ButtonOK", Vec2(0.5f, 0), Vec2(105, 60), Vec2(190, 70), kGreen, "OK", 30);
        ok.onClick.AddListener([g = &gc, &d] {
            g->PlaySE(0);
            d.CloseDialog();
            g->OnCloseItemDialog();
        });
        go.AddComponent<DialogDefaultButton>().button = &ok;
    }
};

}  // namespace

// Fills the controller's HUD pointers, so it has to run before the controller uses any of them.
void GameHudBuilder::Build(World& w, GameController& gc) {
    const AppManager* app = AppManager::Instance(w);
    // Without an AppManager the language comes from the device. It is fixed here for the whole
    // HUD: T picks each text while building, so a later change of language does not reach labels
    // already made.
    Builder b{w, gc, app != nullptr ? app->IsJP() : DeviceInfo::Of(w).isJP, Art{}};
    GameObject& canvas = engine::CreateCanvas(w, "HUD", Vec2(kRefWidth, kRefHeight), 1.0f);
    canvas.AddComponent<CanvasScreenAutoFix>();
    // The play bar hangs under this element, which SetCanvasBounds gets as its panel. The result
    // panels and dialogs hang under the canvas itself, so their backdrops cover all of it and not
    // just the safe area.
    GameObject& safe = engine::CreateStretchedUiObject(w, "SafeArea", canvas);
    canvas.AddComponent<SetCanvasBounds>().panel = safe.GetComponent<engine::RectTransform>();
    b.TopBar(safe);
    b.BottomBar(safe);
    b.PowerBarAndMark(canvas);
    b.ClearPanel(canvas);
    b.GameOverPanel(canvas);
    b.Lv100Panel(canvas);
    // Needs pauseButton from TopBar and keys from BottomBar. The dialogs are made after it and
    // after the panels so that they lie on top, by the same order that puts a dialog's backdrop
    // behind its card.
    b.PauseMenu(canvas);
    b.HelpDialog(canvas);
    b.ItemDialog(canvas);
}

}  // namespace game
