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
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "game/courses/CourseMakeController.h"
#include "game/play/CameraController.h"
#include "game/play/GameHudBuilder.h"
#include "game/play/HudArt.h"
#include "game/play/HudKit.h"
#include "game/player/Data.h"
#include "game/shell/AppManager.h"
#include "game/shell/CanvasScreenAutoFix.h"
#include "game/shell/DeviceInfo.h"
#include "game/shell/DialogScript.h"
#include "game/shell/SetCanvasBounds.h"
#include "game/play/Skies.h"
#include "game/title/LevelSelectButtonScript.h"
#include "game/title/SelectController.h"
#include "game/title/TitleController.h"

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
const Vec2 kCell(108, 124);
const Vec2 kSpacing(10, 12);

// A padlock drawn as signed distances: a rounded body and a ring shackle above it.
engine::Sprite LockPicture() {
    const int n = 96;
    engine::Bitmap img(n, n, 4);
    const float px = 2.0f / static_cast<float>(n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const Vec2 p((static_cast<float>(x) + 0.5f) * px - 1, 1 - (static_cast<float>(y) + 0.5f) * px);
            const Vec2 d = glm::abs(p - Vec2(0, -0.3f)) - Vec2(0.62f, 0.5f) + Vec2(0.14f);
            const float body = glm::length(glm::max(d, Vec2(0))) + std::min(std::max(d.x, d.y), 0.0f) - 0.14f;
            const float ring = std::abs(glm::length(p - Vec2(0, 0.25f)) - 0.36f) - 0.11f;
            const float shackle = p.y > 0.1f ? ring : 1e9f;
            const float sd = std::min(body, shackle);
            const float keyhole = glm::length(p - Vec2(0, -0.25f)) - 0.11f;
            const float cover = std::clamp(0.5f - sd / px, 0.0f, 1.0f) * (keyhole < 0 ? 0.25f : 1.0f);
            img.Set(x, y, Vec4(1, 1, 1, cover));
        }
    }
    engine::Sprite s;
    s.texture = std::make_shared<const engine::Texture>(std::move(img), engine::Texture::Wrap::Clamp);
    return s;
}

struct Art {
    engine::Sprite star = HudArt::Star();
    engine::Sprite lock = LockPicture();
    engine::Sprite ball = HudArt::BallPicture(0);
};

struct Builder {
    engine::World& w;
    HudKit kit;
    Art art;
    bool jp;

    const char* T(const char* en, const char* ja) const { return jp ? ja : en; }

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
            GameObject& slot =
                kit.Ui("StarSlot", stars, Vec2(0.5f), Vec2(-30 + 30.0f * static_cast<float>(i), 0), Vec2(26));
            Picture(slot, art.star, kStarOff);
            GameObject& on = kit.Ui("Star", slot, Vec2(0.5f), Vec2(0), Vec2(26));
            script.imageStars.push_back(&Picture(on, art.star, HudKit::kGold));
        }

        GameObject& best = kit.Ui("Best", go, Vec2(0.5f, 0), Vec2(0, 6), Vec2(100, 22), Vec2(0.5f, 0));
        GameObject& bestCap = kit.Ui("BestCap", best, Vec2(0, 0.5f), Vec2(0, 0), Vec2(54, 22), Vec2(0, 0.5f));
        script.textBestCap =
            &kit.Label(bestCap, "TextBestCap", T("BEST", "ベスト"), 15, HudKit::kGrey, Anchor::MiddleRight);
        GameObject& hit = kit.Ui("Hit", best, Vec2(1, 0.5f), Vec2(-4, 0), Vec2(36, 22), Vec2(1, 0.5f));
        script.textHitNum = &kit.Label(hit, "TextHitNum", "0", 18, HudKit::kBlue, Anchor::MiddleLeft);

        GameObject& lock = engine::CreateStretchedUiObject(w, "ImageLock", go);
        script.imageLock = &kit.Panel(lock, kLockedCard);
        script.imageLock->raycastTarget = false;
        GameObject& pad = kit.Ui("Padlock", lock, Vec2(0.5f, 0), Vec2(0, 32), Vec2(44), Vec2(0.5f, 0));
        Picture(pad, art.lock, Vec4(1, 1, 1, 0.92f));
        return script;
    }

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
        GameObject& ball = kit.Ui("ImageBall", balls, Vec2(0, 0.5f), Vec2(12, 0), Vec2(56), Vec2(0, 0.5f));
        Picture(ball, art.ball, HudKit::kWhite);
        GameObject& capBox = kit.Ui("Caption", balls, Vec2(1, 1), Vec2(-10, -6), Vec2(120, 24), Vec2(1, 1));
        kit.Label(capBox, "Text", T("BALLS", "ボール"), 16, HudKit::kSoftInk, Anchor::MiddleRight);
        GameObject& rate = kit.Ui("Rate", balls, Vec2(1, 0), Vec2(-10, 6), Vec2(120, 44), Vec2(1, 0));
        tc.textBallCompRate = &kit.Label(rate, "TextBallCompRate", "0%", 30, HudKit::kWhite, Anchor::MiddleRight);

        auto& lb = kit.TextButton(deco, "ButtonLeaderBoard", Vec2(0.5f, 0), Vec2(120, 200), Vec2(140, 80),
                                  HudKit::kBlue, T("RANKING", "ランキング"), 22);
        tc.canvGpLBButton = &kit.Group(lb.gameObject(), 1);

        GameObject& ver = kit.Ui("Version", deco, Vec2(0.5f, 0), Vec2(0, 20), Vec2(140, 30), Vec2(0.5f, 0));
        kit.Panel(ver, HudKit::kGlass);
        tc.textVersion = &kit.Label(ver, "TextVersion", "ver.", 17, HudKit::kSoftInk);
    }

    void LevelSelect(GameObject& canvas, TitleController& tc) {
        GameObject& panel = engine::CreateStretchedUiObject(w, "DialogLevelSelect", canvas);
        panel.AddComponent<engine::Image>().color = HudKit::kDim;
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

        GameObject& strokes = kit.Ui("TotalStrokes", card, Vec2(0.5f, 1), Vec2(0, -72), Vec2(480, 28), Vec2(0.5f, 1));
        GameObject& strokesCap = kit.Ui("Caption", strokes, Vec2(0, 0.5f), Vec2(0, 0), Vec2(300, 28), Vec2(0, 0.5f));
        kit.Label(strokesCap, "Text", T("Total strokes", "合計打数"), 20, HudKit::kSoftInk, Anchor::MiddleLeft);
        GameObject& strokesNum = kit.Ui("Number", strokes, Vec2(1, 0.5f), Vec2(0, 0), Vec2(120, 28), Vec2(1, 0.5f));
        sc.textTotalStrokes =
            &kit.Label(strokesNum, "TextTotalStrokes", "0", 22, HudKit::kWhite, Anchor::MiddleRight, true);
        sc.objTotalStrokes = &strokes;

        const float gridWidth = kColumns * kCell.x + (kColumns - 1) * kSpacing.x + 16;
        GameObject& view =
            kit.Ui("ScrollView", card, Vec2(0.5f, 1), Vec2(-10, -104), Vec2(gridWidth, 660), Vec2(0.5f, 1));
        view.AddComponent<engine::Image>().color = Vec4(0, 0, 0, 0.18f);
        view.AddComponent<engine::RectMask2D>();
        GameObject& content = kit.Ui("Content", view, Vec2(0.5f, 1), Vec2(0), Vec2(gridWidth, 660), Vec2(0.5f, 1));
        auto& grid = content.AddComponent<engine::GridLayoutGroup>();
        grid.cellSize = kCell;
        grid.spacing = kSpacing;
        grid.padding = Vec4(8, 8, 8, 8);
        grid.fixedColumnCount = kColumns;
        grid.centerHorizontally = true;
        grid.fitHeightToContent = true;
        sc.contentTransform = &content.transform();

        GameObject& bar =
            kit.Ui("Scrollbar", card, Vec2(0.5f, 1), Vec2(gridWidth / 2 + 4, -104), Vec2(14, 660), Vec2(0.5f, 1));
        kit.Panel(bar, Vec4(1, 1, 1, 0.12f));
        GameObject& handle = engine::CreateStretchedUiObject(w, "Handle", bar);
        kit.Panel(handle, HudKit::kSoftInk);
        auto& sb = bar.AddComponent<engine::Scrollbar>();
        sb.handleRect = handle.GetComponent<engine::RectTransform>();
        auto& sr = view.AddComponent<engine::ScrollRect>();
        sr.content = content.GetComponent<engine::RectTransform>();
        sr.horizontal = false;
        sr.movementType = engine::ScrollRect::MovementType::Clamped;
        sr.verticalScrollbar = &sb;
        sc.scrollbarLevelSelect = &sb;

        auto& close = kit.TextButton(card, "ButtonClose", Vec2(0.5f, 0), Vec2(0, 54), Vec2(220, 70), HudKit::kCoral,
                                     T("BACK", "もどる"), 30);
        close.onClick.AddListener([t = &tc, s = &sc, d = &dialog] {
            s->OnClickSelectLevelColose();
            d->CloseDialog();
            d->gameObject().SetActive(false);
            t->BackFromDialog();
        });
        panel.SetActive(false);
    }
};

}  // namespace

void TitleScene::Register(engine::World& world, std::string version) {
    world.RegisterScene("Title", [version](engine::World& w) { Build(w, version); });
}

void TitleScene::Build(engine::World& w, const std::string& version) {
    AppManager* app = AppManager::Instance();
    Data* data = app != nullptr ? app->Data : nullptr;

    GameObject& root = w.CreateGameObject("TitleController");
    auto& tc = root.AddComponent<TitleController>();
    tc.version = version;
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
    courseCam.transform().SetPosition(Vec3(0, 6, -10));
    courseCam.AddComponent<engine::Camera>().fieldOfView = 62;
    auto& orbit = courseCam.AddComponent<CameraController>();
    orbit.isLookTarget = true;
    orbit.isPositionLerp = false;
    orbit.azimuth = 180;
    tc.cameraController = &orbit;

    for (int i = 0; i < 4; ++i) {
        const std::string path = "Ground/Ground" + std::to_string(i);
        const engine::Prefab* prefab = w.resources().LoadPrefab(path);
        if (prefab == nullptr) engine::Log::Line("TitleScene", "no ground set \"", path, "\"");
        tc.groundObj.push_back(prefab != nullptr ? &w.Instantiate(*prefab) : nullptr);
    }
    tc.normalSkyBox = NormalSky();
    tc.earthSkyBox = EarthSky(false);  // the title never shows courses 81-100's ground set

    Builder b{w, HudKit(w), Art{}, app != nullptr ? app->IsJP() : DeviceInfo::Of(w).isJP};
    GameObject& canvas =
        engine::CreateCanvas(w, "TitleUI", Vec2(GameHudBuilder::kRefWidth, GameHudBuilder::kRefHeight), 1.0f);
    canvas.AddComponent<CanvasScreenAutoFix>();
    GameObject& safe = engine::CreateStretchedUiObject(w, "SafeArea", canvas);
    canvas.AddComponent<SetCanvasBounds>().panel = safe.GetComponent<engine::RectTransform>();
    b.Decoration(safe, tc);
    b.LevelSelect(safe, tc);
    // The grid is filled when the dialog first opens; its buttons come from here, so the
    // kit and pictures live as long as the controller's maker does.
    auto shared = std::make_shared<Builder>(std::move(b));
    tc.selectController->levelButtonTemplate = [shared](GameObject& content) -> LevelSelectButtonScript& {
        LevelSelectButtonScript& button = shared->LevelButton(content);
        return button;
    };
}

}  // namespace game
