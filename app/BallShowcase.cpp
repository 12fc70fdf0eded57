/*
 * Builds three look-at scenes entirely in code. The two lane scenes share Build, which lays the
 * lane and the UI first and then instantiates the played ball and its camera rig. With the drag
 * switched on, a ShowcaseDrag component looks those objects up by tag on each update and feeds
 * pointer input to the Input system, so the drag takes the route of a real touch. The gallery is
 * separate and shares only Block and the felt colour with the lane. Display balls in both kinds of
 * scene lose their tag and get ballEdit set, which keeps them apart from the played ball.
 */
#include "app/BallShowcase.h"

#include <cstdio>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuild.h"
#include "game/play/Ball.h"
#include "game/play/StartPiece.h"

namespace app {

namespace {

using engine::Vec3;
using engine::Vec4;

constexpr Vec4 kFelt{0.30f, 0.72f, 0.36f, 1};
constexpr Vec4 kRail{0.96f, 0.95f, 0.90f, 1};

// Presses on the ball after the scene has settled and pulls the pointer towards the
// bottom of the screen, then holds: what a player does before letting go.
struct ShowcaseDrag : engine::Component {
    // Counts only the updates in which the input system, the ball and a usable camera were all
    // found, because the early return below comes before the increment. The press at 30 therefore
    // cannot fall on a frame without a ball to press.
    int frame = 0;
    void Update() override {
        auto* input = world().GetSystem<engine::Input>();
        engine::GameObject* ball = world().FindWithTag("ball");
        engine::GameObject* cam = world().FindWithTag("cam");
        if (!input || !ball || !cam || !cam->GetComponent<engine::Camera>()) return;
        const engine::Camera& c = *cam->GetComponent<engine::Camera>();
        // Projected again on each update, so the pointer offsets below are relative to where the
        // ball appears now, even if the camera has moved since the press.
        const Vec3 vp = c.WorldToViewportPoint(ball->transform().position());
        ++frame;
        if (frame == 30) input->InjectPointerDown(engine::Vec2(c.ViewportToScreenPoint(vp)));
        // The pull grows in a straight line over 20 frames: 0.008 of the viewport height at frame
        // 31, 0.08 at frame 40 and 0.16 at frame 50. After that nothing more is injected, not even
        // a release, and so the drag stays held. Working in viewport units keeps the gesture the
        // same at different screen sizes.
        if (frame > 30 && frame <= 50) {
            const float pull = 0.16f * static_cast<float>(frame - 30) / 20.0f;
            input->InjectPointerMove(engine::Vec2(c.ViewportToScreenPoint(vp + Vec3(0.03f, -pull, 0))));
        }
    }
};

// Makes a solid box from a parent with the collider and a child with the mesh. Only the child is
// scaled; scaling the parent as well would apply the size to the collider twice. The size is the
// full extent, not the half: the floor, centred at y -0.25 and 0.5 high, has its top at y 0.
engine::GameObject& Block(engine::World& w, const char* name, Vec3 center, Vec3 size, Vec4 color) {
    engine::GameObject& go = w.CreateGameObject(name);
    go.SetTag("CoursePrefab");
    go.transform().SetPosition(center);
    go.AddComponent<engine::BoxCollider>().SetSize(size);
    engine::GameObject& look = w.CreateGameObject("Look", &go.transform());
    look.transform().SetLocalScale(size);
    auto& r = look.AddComponent<engine::MeshRenderer>();
    r.SetPrimitive("roundedBox");
    r.material.color = color;
    r.material.blend = engine::BlendMode::Fade;
    return go;
}

void BuildLane(engine::World& w) {
    if (auto* rs = w.GetSystem<engine::RenderSystem>()) {
        // Assigning fresh settings first clears whatever an earlier scene left in the render
        // system, so only the kind chosen next differs from the defaults.
        rs->settings().sky = engine::SkySettings{};
        rs->settings().sky.kind = engine::SkyKind::Gradient;
    }
    engine::GameObject& sun = w.CreateGameObject("Directional Light");
    sun.transform().SetEulerAngles(Vec3(55, -35, 0));
    sun.AddComponent<engine::Light>();

    // The five boxes have to meet exactly. The floor spans x -1.5 to 1.5 and z -2 to 12; the side
    // rails, 0.3 wide and centred at 1.65, start at 1.5, and the end rails start at z 12 and -2.
    // The end rails are 3.6 wide, the floor's 3 plus two rail widths, which closes the corners.
    Block(w, "Floor", {0, -0.25f, 5}, {3, 0.5f, 14}, kFelt);
    Block(w, "RailL", {-1.65f, 0.1f, 5}, {0.3f, 0.5f, 14}, kRail);
    Block(w, "RailR", {1.65f, 0.1f, 5}, {0.3f, 0.5f, 14}, kRail);
    Block(w, "RailEnd", {0, 0.1f, 12.15f}, {3.6f, 0.5f, 0.3f}, kRail);
    Block(w, "RailBack", {0, 0.1f, -2.15f}, {3.6f, 0.5f, 0.3f}, kRail);
    // Cup, pole and flag get renderers but no colliders, so they only mark the target and do not
    // stop the ball.
    engine::GameObject& cup = w.CreateGameObject("Cup");
    cup.transform().SetPosition({0, 0.005f, 9});
    cup.transform().SetLocalScale({0.4f, 0.005f, 0.4f});
    auto& cupLook = cup.AddComponent<engine::MeshRenderer>();
    cupLook.SetPrimitive("cylinder");
    cupLook.material.color = Vec4(0.08f, 0.1f, 0.08f, 1);
    engine::GameObject& pole = w.CreateGameObject("Pole");
    pole.transform().SetPosition({0, 0.9f, 9});
    pole.transform().SetLocalScale({0.04f, 0.9f, 0.04f});
    pole.AddComponent<engine::MeshRenderer>().SetPrimitive("cylinder");
    engine::GameObject& flag = w.CreateGameObject("Flag");
    // Half the flag's width of 0.5 is 0.25, so this x puts its left edge on the pole's axis.
    flag.transform().SetPosition({0.25f, 1.6f, 9});
    flag.transform().SetLocalScale({0.5f, 0.3f, 0.02f});
    auto& flagLook = flag.AddComponent<engine::MeshRenderer>();
    flagLook.SetPrimitive("box");
    flagLook.material.color = Vec4(0.95f, 0.2f, 0.2f, 1);

    engine::GameObject& tee = w.CreateGameObject("StartPiece");
    tee.SetTag("start");
    engine::GameObject& point = w.CreateGameObject("createPoint", &tee.transform());
    // The tee stands at the origin, so this is also (0, 0.15, 0) in the world, the same point as
    // the start in Build. Change both together.
    point.transform().SetLocalPosition({0, 0.15f, 0});
    tee.AddComponent<game::StartPiece>().createPoint = &point;
}

void BuildUi(engine::World& w) {
    engine::GameObject& canvas = engine::CreateCanvas(w, "Canvas", {540, 960}, 0.5f);
    // Pivot on its left end: the ball's scale of (10a, 30a) stretches it out to the right.
    engine::GameObject& bar = engine::CreateUiObject(w, "PowerBar", canvas, {0.5f, 0.5f}, {0, 0}, {18, 2});
    bar.GetComponent<engine::RectTransform>()->pivot = {0, 0.5f};
    bar.SetTag("powerbar");
    bar.AddComponent<engine::Image>().color = Vec4(1, 0.55f, 0.1f, 0.9f);
    engine::GameObject& mark = engine::CreateUiObject(w, "ActiveMark", canvas, {0.5f, 0.5f}, {0, 0}, {40, 40});
    mark.SetTag("ActiveMark");
    mark.AddComponent<engine::Image>().color = Vec4(1, 1, 1, 0.8f);
    mark.AddComponent<engine::CanvasGroup>();
}

void Build(engine::World& w, bool drag) {
    // A physics step of 6 ms, about 167 steps per simulated second.
    w.time().SetFixedDeltaTime(0.006);
    BuildLane(w);
    BuildUi(w);
    const Vec3 start(0, 0.15f, 0);
    w.Instantiate("Ball/Ball00", start, engine::Quat(1, 0, 0, 0));
    w.Instantiate("Play/CamControl", start, engine::Quat(1, 0, 0, 0));
    // The other looks, as display balls that take no part in the play.
    const char* others[] = {"Ball/Ball01", "Ball/Ball02", "Ball/Ball03"};
    // The three balls stand at x -0.9, -0.3 and 0.3, 2.5 units down the lane from the start. A
    // template that yields no object is skipped, and the others still appear.
    for (int i = 0; i < 3; ++i) {
        if (engine::GameObject* b =
                w.Instantiate(others[i], {-0.9f + 0.6f * i, 0.15f, 2.5f}, engine::Quat(1, 0, 0, 0))) {
            // The tag comes with the template. Left on, it would let a lookup for "ball", such as
            // the one in ShowcaseDrag, find a display ball in place of the played one.
            b->SetTag("Untagged");
            if (auto* ball = b->GetComponent<game::Ball>()) ball->ballEdit = true;
        }
    }
    if (drag) w.CreateGameObject("ShowcaseDrag").AddComponent<ShowcaseDrag>();
}

// Every ball template side by side on one felt, as display balls: a look at the whole
// collection in the game's own renderer, decorations turning.
void BuildGallery(engine::World& w) {
    w.time().SetFixedDeltaTime(0.006);
    if (auto* rs = w.GetSystem<engine::RenderSystem>()) {
        rs->settings().sky = engine::SkySettings{};
        rs->settings().sky.kind = engine::SkyKind::Gradient;
    }
    engine::GameObject& sun = w.CreateGameObject("Directional Light");
    sun.transform().SetEulerAngles(Vec3(52, -35, 0));
    sun.AddComponent<engine::Light>().intensity = 1.05f;
    Block(w, "Floor", {0, -0.25f, 0}, {3.2f, 0.5f, 3.6f}, kFelt);
    constexpr int kColumns = 6;
    constexpr float kSpacing = 0.46f;
    for (int n = 0; n < 36; ++n) {
        char path[32];
        // Two digits with a leading zero match the template names, from Ball/Ball00 to
        // Ball/Ball35.
        std::snprintf(path, sizeof path, "Ball/Ball%02d", n);
        // The remainder picks the column and the quotient the row, row 0 being the farthest from
        // the camera. Ball 8 is in column 2, row 1, which gives x -0.23 and z 0.69. The 2.5 is
        // half of the six columns less one and centres the grid on the origin, so it has to change
        // along with kColumns.
        const Vec3 at((static_cast<float>(n % kColumns) - 2.5f) * kSpacing, 0.15f,
                      (2.5f - static_cast<float>(n / kColumns)) * kSpacing);
        if (engine::GameObject* b = w.Instantiate(path, at, engine::Quat(1, 0, 0, 0))) {
            b->SetTag("Untagged");
            if (auto* ball = b->GetComponent<game::Ball>()) ball->ballEdit = true;
        }
    }
    engine::GameObject& cam = w.CreateGameObject("Camera");
    cam.transform().SetPosition({0, 4.4f, -3.4f});
    // Aimed after the position is set, since the direction is worked out from where the camera
    // stands.
    cam.transform().LookAt({0, 0, 0.1f});
    cam.AddComponent<engine::Camera>().fieldOfView = 40;
}

}  // namespace

void RegisterBallShowcase(engine::World& world) {
    world.RegisterScene("BallShowcase", [](engine::World& w) { Build(w, false); });
    world.RegisterScene("BallShowcaseDrag", [](engine::World& w) { Build(w, true); });
    world.RegisterScene("BallGallery", [](engine::World& w) { BuildGallery(w); });
}

}  // namespace app
