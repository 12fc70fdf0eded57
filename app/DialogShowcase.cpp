/*
 * Builds a single scene in which each button tries out one dialog, sound, language or screen
 * shape. Build sets up the device and sound systems, the camera, the canvases, the controller and
 * the dialog, and then BuildButtons attaches handlers that refer to them. The language and screen
 * buttons do not adjust the objects on show: they change the DeviceInfo system and load the scene
 * again, and the rebuild reads the new values. This works because world systems keep their state
 * across a scene load, which is also how RealDevice holds on to the original screen.
 */
#include "app/DialogShowcase.h"

#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "game/shell/AnimeRectScalingUpDown.h"
#include "game/shell/AppManager.h"
#include "game/shell/ButtonAttribute.h"
#include "game/shell/CameraScreenAutoFix.h"
#include "game/shell/CanvasScreenAutoFix.h"
#include "game/shell/DeviceInfo.h"
#include "game/shell/DialogBuilder.h"
#include "game/shell/DialogScript.h"
#include "game/shell/GUIController.h"
#include "game/shell/GUIDialog.h"
#include "game/shell/ImageOnOffByLang.h"
#include "game/shell/SafeAreaUIFooter.h"
#include "game/shell/SafeAreaUIFooterPos.h"
#include "game/shell/SafeAreaUIHeader.h"
#include "game/shell/SafeAreaUIHeightFill.h"
#include "game/shell/SetCanvasBounds.h"
#include "game/shell/ShareSheet.h"
#include "game/shell/TextLocalizer.h"
#include "game/sound/SoundManager.h"

namespace app {

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec4;
using engine::World;

// Used both to register the scene and to reload it, so the two cannot drift apart.
constexpr const char* kScene = "DialogShowcase";
const Vec4 kDialogBlue(0.20f, 0.45f, 0.85f, 1);
const Vec4 kScreenGreen(0.20f, 0.60f, 0.40f, 1);
const Vec4 kSoundOrange(0.90f, 0.50f, 0.20f, 1);
const Vec4 kMusicPurple(0.55f, 0.35f, 0.80f, 1);

// The device as the platform reported it, kept while the buttons simulate other
// screens so "Normal" can go back to it.
struct RealDevice : engine::WorldSystem {
    // A copy rather than a reference, because the live DeviceInfo is what the screen buttons
    // overwrite.
    game::DeviceInfo device;
};

// The position in the list is the number handed to PlaySE, so the order has to follow the game's
// effect ids. When an effect is added, add its name too: a missing entry would be a null pointer,
// which cannot be turned into the std::string that AddButton takes.
const char* kEffectNames[game::kSECount] = {
    "ButtonOn",         "ButtonBack",     "BallHit",        "BallCupIn",      "OB",
    "ClearStar1",       "ClearStar2",     "ClearStar3",     "GameOver",       "TreasureBoxOpen",
    "TreasureParticle", "ClearParticle1", "ClearParticle2", "ClearParticle3", "ButtonUp",
};
// Indexed by the number handed to PlayBGM, under the same rule as the effect names.
const char* kTrackNames[game::kBGMCount] = {"Lv 1-20", "Lv 21-40", "Lv 41-60", "Lv 61-80", "Lv 81-100", "Title"};

// Returns the text component so that a caller can go on to set its colour or attach more to its
// object.
engine::Text& Label(World& w, GameObject& parent, const char* name, const std::string& text, int size, Vec2 anchor,
                    Vec2 pos, Vec2 box) {
    GameObject& go = engine::CreateUiObject(w, name, parent, anchor, pos, box);
    auto& t = go.AddComponent<engine::Text>();
    t.text = text;
    t.fontSize = size;
    t.alignment = engine::TextAnchor::MiddleCenter;
    return t;
}

// Returns the button without any action; the caller adds the listener. The size given here equals
// the cell size of the grid in BuildButtons, and the label box is 10 units narrower and 4 lower
// than the button.
engine::Button& AddButton(World& w, GameObject& grid, const std::string& name, const std::string& label, Vec4 color) {
    GameObject& go = engine::CreateUiObject(w, name, grid, Vec2(0.5f), Vec2(0), Vec2(250, 84));
    go.AddComponent<engine::Image>().color = color;
    auto& b = go.AddComponent<engine::Button>();
    Label(w, go, "Label", label, 26, Vec2(0.5f), Vec2(0), Vec2(240, 80)).color = Vec4(1);
    return b;
}

// Looked up at each use instead of being kept by the handlers. The result can be null, so callers
// test it before playing anything.
game::SoundManager* Sound(World& w) { return game::SoundManager::Instance(w); }

// The world carries out scene loads at the end of the frame, so a click handler may call this and
// still finish before its own button is replaced.
void Reload(World& w) { w.LoadScene(kScene); }

// Pretends the device has another screen. The safe area is set after SetScreen so that the given
// rectangle is the one that stands, and the reload comes last because the rebuilt scene reads
// both. Without a DeviceInfo system nothing happens.
void Simulate(World& w, int width, int height, engine::Rect safe) {
    auto* device = w.GetSystem<game::DeviceInfo>();
    if (!device) return;
    device->SetScreen(width, height);
    device->safeArea = safe;
    Reload(w);
}

void BuildSound(World& w) {
    // The game's own manager is already there when the application services started it.
    game::SoundManager& created = game::SoundManager::Create(w);
    // A duplicate is left without clips, as the manager already in place is the one that will
    // play.
    if (!created.isDuplicate()) created.LoadClips(w.resources().root() / "sound");
    // Goes through the lookup and not through the object just created, which may be the duplicate.
    if (auto* s = Sound(w)) s->PlayBGM(game::kTitleBGM);
}

// Writes the line once, from the values at this moment of the build. The notched screen, for
// example, gives "1080 x 2340  safe 0,102 1080x2106". Later changes show only after a reload, and
// a line longer than the buffer would be cut off, not overrun it.
void BuildScreenInfo(World& w, GameObject& canvas, const game::DeviceInfo& d, const engine::Camera& cam) {
    char line[200];
    std::snprintf(line, sizeof line, "%d x %d  safe %.0f,%.0f %.0fx%.0f  fov %.1f  %s", d.screenWidth, d.screenHeight,
                  d.safeArea.x, d.safeArea.y, d.safeArea.width, d.safeArea.height, cam.fieldOfView,
                  d.isJP ? "日本語" : "English");
    Label(w, canvas, "ScreenInfo", line, 30, Vec2(0.5f, 1), Vec2(0, -175), Vec2(1040, 50));
}

void BuildFitting(World& w, GameObject& canvas) {
    // The fill strip grows on tall screens; the header moves down by half the extra height.
    GameObject& fill = engine::CreateUiObject(w, "Fill", canvas, Vec2(0, 0.5f), Vec2(20, 0), Vec2(16, 1600));
    fill.AddComponent<engine::Image>().color = Vec4(1, 1, 1, 0.25f);
    fill.AddComponent<game::SafeAreaUIHeightFill>();

    GameObject& header = engine::CreateUiObject(w, "Header", canvas, Vec2(0.5f, 1), Vec2(0, -80), Vec2(1080, 120));
    header.AddComponent<engine::Image>().color = Vec4(0.12f, 0.14f, 0.22f, 0.95f);
    header.AddComponent<game::SafeAreaUIHeader>();
    // Starts empty because the wording for both languages is given to the TextLocalizer below.
    auto& title = Label(w, header, "Title", "", 52, Vec2(0.5f), Vec2(0), Vec2(900, 110));
    auto& loc = title.gameObject().AddComponent<game::TextLocalizer>();
    loc.sJapanese = "ダイアログとサウンド";
    loc.sEnglish = "Dialogs and sound";
    loc.fontSizeJp = 48;
    // Both flags are created at the same spot on the header, and ImageOnOffByLang tells by
    // forJapanese which language each belongs to.
    for (bool jp : {true, false}) {
        GameObject& flag =
            engine::CreateUiObject(w, jp ? "FlagJP" : "FlagEN", header, Vec2(1, 0.5f), Vec2(-80, 0), Vec2(120, 70));
        flag.AddComponent<engine::Image>().color = jp ? Vec4(0.85f, 0.15f, 0.2f, 1) : Vec4(0.2f, 0.3f, 0.7f, 1);
        flag.AddComponent<game::ImageOnOffByLang>().forJapanese = jp;
        Label(w, flag, "Label", jp ? "JA" : "EN", 36, Vec2(0.5f), Vec2(0), Vec2(120, 70)).color = Vec4(1);
    }

    GameObject& footer = engine::CreateUiObject(w, "Footer", canvas, Vec2(0.5f, 0), Vec2(0, 60), Vec2(1080, 120));
    footer.AddComponent<engine::Image>().color = Vec4(0.12f, 0.14f, 0.22f, 0.6f);
    footer.AddComponent<game::SafeAreaUIFooter>();

    GameObject& badge = engine::CreateUiObject(w, "Badge", canvas, Vec2(0.5f, 0), Vec2(0, 200), Vec2(300, 90));
    badge.AddComponent<engine::Image>().color = Vec4(0.95f, 0.3f, 0.3f, 1);
    badge.AddComponent<game::SafeAreaUIFooterPos>();
    Label(w, badge, "Label", "NEW!", 44, Vec2(0.5f), Vec2(0), Vec2(300, 90)).color = Vec4(1);
    auto& pulse = badge.AddComponent<game::AnimeRectScalingUpDown>();
    pulse.rectTarget = badge.GetComponent<engine::RectTransform>();
    // At this scale the 300 by 90 badge measures 336 by 100.8.
    pulse.toScale = engine::Vec3(1.12f);
    pulse.duringTime = 0.25f;
    pulse.startDelay = 0.5f;
    pulse.interval = 1.2f;
    pulse.loops = 2;

    // The safe area, outlined by a faint panel fitted to it.
    GameObject& safe = engine::CreateStretchedUiObject(w, "SafeArea", canvas);
    safe.AddComponent<engine::Image>().color = Vec4(0.3f, 1, 0.5f, 0.08f);
    // The panel is only an outline. As a raycast target it could catch presses meant for what lies
    // under it.
    safe.GetComponent<engine::Image>()->raycastTarget = false;
    canvas.AddComponent<game::SetCanvasBounds>().panel = safe.GetComponent<engine::RectTransform>();
}

// The handlers keep references to the dialog and the controller. That holds because they belong to
// the same scene as the buttons, so a reload replaces them all together.
void BuildButtons(World& w, GameObject& canvas, game::DialogScript& dialog, game::GUIController& gui) {
    GameObject& grid = engine::CreateUiObject(w, "Buttons", canvas, Vec2(0.5f, 1), Vec2(0, -700), Vec2(1060, 960));
    auto& layout = grid.AddComponent<engine::GridLayoutGroup>();
    // Four cells of 250 and three gaps of 10 take 1030 of the grid's 1060 units of width. With 15
    // effects and 6 tracks there are 34 buttons in 9 rows, which take 9 x 84 + 8 x 12 = 852 of its
    // 960 units of height. A tenth row would bring that to 948, and an eleventh would not fit.
    layout.cellSize = Vec2(250, 84);
    layout.spacing = Vec2(10, 12);
    layout.fixedColumnCount = 4;
    layout.centerHorizontally = true;

    AddButton(w, grid, "BtnDialog", "DialogScript", kDialogBlue).onClick.AddListener([&w, &dialog] {
        if (auto* s = Sound(w)) s->PlaySE(game::SEID::ButtonOn);
        dialog.OpenDialog();
    });
    AddButton(w, grid, "BtnMessage", "Message", kDialogBlue).onClick.AddListener([&w, &gui] {
        if (auto* s = Sound(w)) s->PlaySE(game::SEID::ButtonOn);
        gui.ShowDialogMessage(game::DeviceInfo::Of(w).isJP ? "保存しました。" : "Your progress was saved.");
        // The panel is read after ShowDialogMessage and may still be null, so the confirm sound is
        // attached only if there is a panel to attach it to.
        if (gui.objPanelDialogMessage) {
            gui.objPanelDialogMessage->SetConfirmEvent([&w] {
                if (auto* s = Sound(w)) s->PlaySE(game::SEID::ButtonBack);
            });
        }
    });
    AddButton(w, grid, "BtnHelp", "Help", kDialogBlue).onClick.AddListener([&w, &gui] {
        if (auto* s = Sound(w)) s->PlaySE(game::SEID::ButtonOn);
        gui.ShowDialogHelp();
    });
    AddButton(w, grid, "BtnLevel", "Level clear", kDialogBlue).onClick.AddListener([&w, &gui] {
        gui.ShowDialogMessage(game::DeviceInfo::Of(w).isJP ? "クリア！" : "Clear!");
        // Reuses the message dialog and adds a level number to it once it is open; 42 is just a
        // sample value.
        if (gui.objPanelDialogMessage) gui.objPanelDialogMessage->SetTextLevel(42);
        if (auto* s = Sound(w)) s->PlaySE(game::SEID::ClearStar3);
    });
    AddButton(w, grid, "BtnShare", "Share sheet", kDialogBlue).onClick.AddListener([&w] {
        if (auto* s = Sound(w)) s->PlaySE(game::SEID::ButtonOn);
        // The manager exists only where the application services were started. Without it the
        // sheet is opened directly, with an error text in place of a picture.
        game::AppManager* app = game::AppManager::Instance(w);
        if (app == nullptr) {
            // Without the application's services there is no cache folder to share from.
            game::ShareSheet::Request request;
            request.message = "Kelvarin";
            request.error = "No cache folder in this run.";
            game::ShareSheet::Open(w, request, {}, nullptr, game::DeviceInfo::Of(w).isJP);
            return;
        }
        // A sky-to-grass picture stands in for the capture, so the sheet opens headless too.
        engine::Bitmap picture(270, 240, 3);
        for (int y = 0; y < picture.height; ++y) {
            // With 240 rows, t stays below 0.6 for rows 0 to 143, which become sky; rows 144 to
            // 239 become grass.
            const float t = float(y) / float(picture.height);
            for (int x = 0; x < picture.width; ++x) {
                picture.Set(x, y, t < 0.6f ? Vec4(0.45f, 0.7f, 0.95f, 1) : Vec4(0.3f, 0.65f, 0.3f, 1));
            }
        }
        app->ShareImage(picture, app->MsgShareAtLevelClear());
    });

    AddButton(w, grid, "BtnLanguage", "日本語 / EN", kScreenGreen).onClick.AddListener([&w] {
        // Flipping the flag alone would leave texts chosen during the build, such as the
        // DialogScript message, in the old language, hence the reload.
        if (auto* d = w.GetSystem<game::DeviceInfo>()) d->isJP = !d->isJP;
        Reload(w);
    });
    AddButton(w, grid, "BtnTall", "Tall 1080x2340", kScreenGreen).onClick.AddListener([&w] {
        Simulate(w, 1080, 2340, {0, 0, 1080, 2340});
    });
    AddButton(w, grid, "BtnWide", "Wide 1440x1920", kScreenGreen).onClick.AddListener([&w] {
        Simulate(w, 1440, 1920, {0, 0, 1440, 1920});
    });
    // The safe height is 2340 - 132 - 102 = 2106, and y is 102 because the rectangle is measured
    // from the bottom edge.
    AddButton(w, grid, "BtnNotch", "Notched", kScreenGreen).onClick.AddListener([&w] {
        // A notch of 132 pixels at the top and a home bar of 102 at the bottom.
        Simulate(w, 1080, 2340, {0, 102, 1080, 2106});
    });
    AddButton(w, grid, "BtnNormal", "Real screen", kScreenGreen).onClick.AddListener([&w] {
        auto* real = w.GetSystem<RealDevice>();
        auto* d = w.GetSystem<game::DeviceInfo>();
        if (!real || !d) return;
        // The assignment below replaces the whole device record, language included. Saving the
        // flag and putting it back restores the screen but keeps the language chosen with the
        // button.
        const bool jp = d->isJP;
        *d = real->device;
        d->isJP = jp;
        Reload(w);
    });

    for (int i = 0; i < game::kSECount; ++i) {
        // The index is captured by value, since the loop variable is long gone when the button is
        // pressed. The world is captured by reference because it outlives the scene.
        AddButton(w, grid, "BtnSE" + std::to_string(i), kEffectNames[i], kSoundOrange).onClick.AddListener([&w, i] {
            if (auto* s = Sound(w)) s->PlaySE(i);
        });
    }
    for (int i = 0; i < game::kBGMCount; ++i) {
        AddButton(w, grid, "BtnBGM" + std::to_string(i), kTrackNames[i], kMusicPurple).onClick.AddListener([&w, i] {
            if (auto* s = Sound(w)) s->PlayBGM(i);
        });
    }
    AddButton(w, grid, "BtnStop", "Stop music", kMusicPurple).onClick.AddListener([&w] {
        if (auto* s = Sound(w)) s->StopBGM();
    });
    AddButton(w, grid, "BtnPause", "Pause", kMusicPurple).onClick.AddListener([&w] {
        if (auto* s = Sound(w)) s->PauseBGM();
    });
    AddButton(w, grid, "BtnResume", "Resume", kMusicPurple).onClick.AddListener([&w] {
        if (auto* s = Sound(w)) s->ResumeBGM();
    });
}

void Build(World& w) {
    // A run that already has a DeviceInfo keeps its values, and so does a reload after a simulated
    // screen. Adding one only when it is absent also makes the dereference on the next line valid.
    if (!w.GetSystem<game::DeviceInfo>()) w.AddSystem<game::DeviceInfo>();
    // Taken on the first build only. Copying again on a reload would store the simulated screen as
    // the real one, and "Real screen" would have nothing to go back to.
    if (!w.GetSystem<RealDevice>()) w.AddSystem<RealDevice>().device = *w.GetSystem<game::DeviceInfo>();
    const game::DeviceInfo& device = game::DeviceInfo::Of(w);
    BuildSound(w);

    GameObject& camGo = w.CreateGameObject("Main Camera");
    camGo.SetTag("MainCamera");
    auto& cam = camGo.AddComponent<engine::Camera>();
    cam.clearFlags = engine::CameraClearFlags::SolidColor;
    cam.backgroundColor = Vec4(0.16f, 0.22f, 0.32f, 1);
    cam.fieldOfView = 60;
    camGo.AddComponent<game::CameraScreenAutoFix>();

    GameObject& canvas = engine::CreateCanvas(w, "Canvas", game::DialogBuilder::kReference, 0.5f);
    canvas.AddComponent<game::CanvasScreenAutoFix>();
    BuildFitting(w, canvas);
    BuildScreenInfo(w, canvas, device, cam);

    GameObject& controllerGo = w.CreateGameObject("DialogShowcaseController");
    auto& gui = controllerGo.AddComponent<game::GUIController>();
    // The controller receives functions that build a dialog canvas, not finished canvases. The
    // return type is spelled out because a lambda without it would return the object by value
    // instead of a reference to it.
    gui.messageDialogTemplate = [](World& world) -> GameObject& {
        return game::DialogBuilder::CreateMessageCanvas(world);
    };
    gui.helpCanvasTemplate = [](World& world) -> GameObject& { return game::DialogBuilder::CreateHelpCanvas(world); };
    auto& marker = controllerGo.AddComponent<game::ButtonAttribute>();
    marker.buttonName = "Rebuild showcase";
    marker.buttonFunction = "Reload";

    GameObject& dialogCanvas = engine::CreateCanvas(w, "CanvasDialog", game::DialogBuilder::kReference, 0.5f, 5);
    // The message language is picked here, during the build, and stays until the scene is loaded
    // again.
    game::DialogScript& dialog = game::DialogBuilder::CreateDialogScript(
        w, dialogCanvas, "Dialog",
        device.isJP ? "これは DialogScript のダイアログです。" : "This is a DialogScript dialog.");
    dialog.DialogOpenEvent.AddListener([] { engine::Log::Line("ui", "DialogShowcase: dialog opened"); });
    // The sound hangs on the close event and not on a particular button of the dialog.
    dialog.DialogCloseEvent.AddListener([&w] {
        if (auto* s = Sound(w)) s->PlaySE(game::SEID::ButtonBack);
    });
    // Comes last because the handlers need the finished dialog and controller to refer to.
    BuildButtons(w, canvas, dialog, gui);
}

}  // namespace

// Build runs on every load of the scene, reloads from its own buttons included, so it has to cope
// with systems that already exist.
void RegisterDialogShowcase(World& world) { world.RegisterScene(kScene, Build); }

}  // namespace app
