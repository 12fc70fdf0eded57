/*
 * Builds a plain menu scene with a camera, a title and one button per destination. Each button
 * keeps the name of its target scene and asks the world to load it when clicked, so the menu
 * depends on the other scenes only through their registered names.
 */
#include "app/EditorMenu.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"

namespace app {

namespace {

using engine::Vec2;
using engine::Vec4;

// Adds one button under the panel's top centre. The y offset is measured from the top edge, so
// lower entries have more negative values.
void Entry(engine::World& w, engine::GameObject& panel, const char* name, const char* label, const char* scene,
           float y) {
    engine::GameObject& go = engine::CreateUiObject(w, name, panel, Vec2(0.5f, 1), Vec2(0, y), Vec2(440, 76));
    go.AddComponent<engine::Image>().color = Vec4(0.25f, 0.42f, 0.78f, 1);
    auto& button = go.AddComponent<engine::Button>();
    engine::GameObject& text = engine::CreateStretchedUiObject(w, "Label", go);
    auto& t = text.AddComponent<engine::Text>();
    t.text = label;
    t.fontSize = 30;
    t.alignment = engine::TextAnchor::MiddleCenter;
    // An owned copy for the handler, which runs long after this call; capturing the pointer would
    // tie it to the lifetime of the caller's string.
    const std::string target = scene;
    button.onClick.AddListener([&w, target] { w.LoadScene(target); });
}

void BuildMenu(engine::World& w) {
    engine::GameObject& cam = w.CreateGameObject("Main Camera");
    auto& c = cam.AddComponent<engine::Camera>();
    c.clearFlags = engine::CameraClearFlags::SolidColor;
    c.backgroundColor = Vec4(0.09f, 0.1f, 0.15f, 1);
    engine::GameObject& canvas = engine::CreateCanvas(w, "MenuCanvas", Vec2(720, 720), 0.5f);
    engine::GameObject& title = engine::CreateUiObject(w, "Title", canvas, Vec2(0.5f, 1), Vec2(0, -90), Vec2(600, 80));
    auto& t = title.AddComponent<engine::Text>();
    t.text = "Kelvarin developer menu";
    t.fontSize = 36;
    t.alignment = engine::TextAnchor::MiddleCenter;
    // Steps of 100 between buttons 76 high leave gaps of 24. "Base" is also the scene the runner
    // starts in when no other is named.
    Entry(w, canvas, "CourseEditor", "Course editor", "CourseEditor", -200);
    Entry(w, canvas, "Play", "Play the game", "Base", -300);
    Entry(w, canvas, "PieceGallery", "Piece gallery", "PieceGallery", -400);
}

}  // namespace

void RegisterEditorMenu(engine::World& world) { world.RegisterScene("EditorMenu", BuildMenu); }

}  // namespace app
