/*
 * Builds the 3-D half of two showcase scenes and registers both. Each scene callback runs Build3D,
 * which sets the sky, cameras, light and sample shapes, and then hands the same world to
 * BuildShowcaseUI for the panel; the load scene puts a grid of extra shapes in between. Shapes go
 * through Piece, which returns the renderer so the caller can still change its material or add a
 * behaviour to its object. Two small components then animate the torus and the strip from the
 * world's frame time.
 */
#include "app/UIShowcase.h"

#include <cmath>

#include "app/ShowcaseUI.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderSystem.h"

namespace app {

namespace {

using engine::Vec3;
using engine::Vec4;

// Turns its object about y at a steady rate, so the shadows visibly move.
struct Spinner : engine::Component {
    // At 30 a full turn takes 12 seconds.
    float degreesPerSecond = 30;
    void Update() override {
        // Scaling by the frame's time keeps the turning speed the same at any frame rate.
        transform().Rotate(Vec3(0, degreesPerSecond * static_cast<float>(world().time().deltaTime()), 0));
    }
};

// Scrolls its renderer's texture along v, as a speed strip does.
struct TextureScroller : engine::Component {
    float speed = 0.5f;
    void Update() override {
        if (auto* r = gameObject().GetComponent<engine::MeshRenderer>()) {
            // fmod keeps the offset below one whole repeat, where a repeating texture looks the
            // same, so the wrap doesn't show and the float keeps its precision in a long run. At
            // speed 0.5 it wraps every 2 seconds.
            r->material.textureOffset.y =
                std::fmod(r->material.textureOffset.y + speed * static_cast<float>(world().time().deltaTime()), 1.0f);
        }
    }
};

engine::MeshRenderer& Piece(engine::World& w, const char* name, const char* shape, Vec3 pos, Vec3 scale, Vec4 color) {
    engine::GameObject& go = w.CreateGameObject(name);
    go.transform().SetPosition(pos);
    go.transform().SetLocalScale(scale);
    auto& r = go.AddComponent<engine::MeshRenderer>();
    r.SetPrimitive(shape);
    r.material.color = color;
    return r;
}

void Build3D(engine::World& w) {
    // Without a render system only the sky is skipped; the objects below are still created.
    if (auto* rs = w.GetSystem<engine::RenderSystem>()) {
        // Starts from default sky settings, so nothing set earlier mixes with the gradient.
        rs->settings().sky = engine::SkySettings{};
        rs->settings().sky.kind = engine::SkyKind::Gradient;
    }
    engine::GameObject& camGo = w.CreateGameObject("Main Camera");
    camGo.SetTag("MainCamera");
    // The panel covers the top of the screen, so the camera aims above the pieces and
    // they show in the lower part.
    camGo.transform().SetPosition(Vec3(0, 6, -11));
    // Must follow SetPosition, since the direction is worked out from where the camera stands: 1.8
    // down over 14 forward, about 7 degrees.
    camGo.transform().LookAt(Vec3(0, 4.2f, 3));
    auto& cam = camGo.AddComponent<engine::Camera>();
    cam.fieldOfView = 60;

    // A second camera drawn over the first in a corner: a top-down view of the course.
    engine::GameObject& mapGo = w.CreateGameObject("Map Camera");
    mapGo.transform().SetPosition(Vec3(0, 18, 3));
    mapGo.transform().SetEulerAngles(Vec3(90, 0, 0));
    auto& mapCam = mapGo.AddComponent<engine::Camera>();
    mapCam.depth = 1;
    // Fractions of the screen as x, y, width, height: x runs from 0.70 to 0.98.
    mapCam.rect = engine::Vec4(0.70f, 0.015f, 0.28f, 0.16f);
    mapCam.clearFlags = engine::CameraClearFlags::SolidColor;
    mapCam.backgroundColor = Vec4(0.1f, 0.1f, 0.15f, 1);
    mapCam.fieldOfView = 50;

    engine::GameObject& sun = w.CreateGameObject("Directional Light");
    sun.transform().SetEulerAngles(Vec3(50, -30, 0));
    sun.AddComponent<engine::Light>();

    auto& ground = Piece(w, "Ground", "plane", Vec3(0, 0, 3), Vec3(1.4f, 1, 1.6f), Vec4(0.45f, 0.75f, 0.40f, 1));
    ground.material.texture = engine::Texture::Checker(64, 8, Vec4(1), Vec4(0.85f, 0.92f, 0.85f, 1));
    ground.material.textureScale = engine::Vec2(4, 4);

    Piece(w, "Box", "box", Vec3(-3, 0.5f, 0), Vec3(1), Vec4(0.9f, 0.3f, 0.25f, 1));
    Piece(w, "RoundedBox", "roundedBox", Vec3(-1, 0.5f, 1), Vec3(1.2f, 1, 1.2f), Vec4(0.95f, 0.75f, 0.2f, 1));
    Piece(w, "Sphere", "sphere", Vec3(1, 0.5f, 0), Vec3(1), Vec4(1, 1, 1, 1));
    Piece(w, "Cylinder", "cylinder", Vec3(3, 0.75f, 1), Vec3(0.8f, 0.75f, 0.8f), Vec4(0.3f, 0.5f, 0.95f, 1));
    Piece(w, "Capsule", "capsule", Vec3(-3.5f, 1, 4), Vec3(0.8f), Vec4(0.7f, 0.4f, 0.9f, 1));
    Piece(w, "Ramp", "ramp", Vec3(0, 0.5f, 4), Vec3(2, 1, 2), Vec4(0.85f, 0.85f, 0.8f, 1));
    Piece(w, "QuarterPipe", "quarterPipe", Vec3(3.5f, 0.75f, 5), Vec3(2, 1.5f, 1.5f), Vec4(0.6f, 0.65f, 0.7f, 1));
    auto& torus = Piece(w, "Torus", "torus", Vec3(0, 1.5f, 7), Vec3(2.5f), Vec4(1, 0.55f, 0.1f, 1));
    torus.gameObject().transform().SetEulerAngles(Vec3(70, 0, 0));
    torus.gameObject().AddComponent<Spinner>();

    // The thin box rises 0.04 above the ground, so its striped top doesn't flicker against the
    // ground's surface.
    auto& strip = Piece(w, "SpeedStrip", "box", Vec3(-1.5f, 0.02f, -2.5f), Vec3(1.2f, 0.04f, 3), Vec4(1, 1, 1, 1));
    strip.material.texture = engine::Texture::Stripes(64, 4, Vec4(1, 0.9f, 0.1f, 1), Vec4(0.2f, 0.2f, 0.2f, 1));
    strip.material.textureScale = engine::Vec2(1, 3);
    strip.gameObject().AddComponent<TextureScroller>();

    auto& glass =
        Piece(w, "GlassWall", "box", Vec3(1.8f, 0.75f, -2.5f), Vec3(2, 1.5f, 0.2f), Vec4(0.5f, 0.8f, 1, 0.4f));
    // Needed for the colour's alpha of 0.4 to let the scene behind show through.
    glass.material.blend = engine::BlendMode::Transparent;

    engine::GameObject& confetti = w.CreateGameObject("Confetti");
    // The top of the sphere piece, whose centre is at height 0.5.
    confetti.transform().SetPosition(Vec3(1, 1, 0));
    auto& burst = confetti.AddComponent<engine::ParticleBurst>();
    burst.playOnStart = true;
}

}  // namespace

void AddShowcasePieces(engine::World& w, int count) {
    // Smallest square that holds count: 300 gives 17.3, so 18 columns. A count of 0 makes side 0,
    // but then the loop that divides by it doesn't run.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    const char* shapes[] = {"box", "roundedBox", "sphere", "cylinder"};
    for (int i = 0; i < count; ++i) {
        // Columns are centred about x = 0 and rows go back from z = 0. With side 18, x runs from
        // -8.1 to 7.2, and the integer division puts piece 299 in row 16, at z = 14.4.
        const float x = (i % side - side / 2.0f) * 0.9f, z = (i / side) * 0.9f;
        // Red varies by index, not at random, so each run looks the same: piece 1 gets 0.3 + 0.7 *
        // 0.37, about 0.56.
        Piece(w, "Piece", shapes[i % 4], Vec3(x, 0.25f, z), Vec3(0.4f),
              Vec4(0.3f + 0.7f * ((i * 37) % 100) / 100.0f, 0.5f, 0.8f, 1));
    }
}

void RegisterUIShowcase(engine::World& world) {
    // The callback captures nothing and builds into the world it is given.
    world.RegisterScene("UIShowcase", [](engine::World& w) {
        Build3D(w);
        BuildShowcaseUI(w);
    });
    // The renderer benchmark's load: the showcase with 300 more lit pieces.
    world.RegisterScene("UIShowcaseLoad", [](engine::World& w) {
        Build3D(w);
        AddShowcasePieces(w, 300);
        BuildShowcaseUI(w);
    });
}

}  // namespace app
