/*
 * Builds the launch picture from painted shapes first and brings in its only text a frame later.
 * Create makes the canvas, emblem, loading mark and hidden name, then hands the name to the
 * BaseSplash component on the canvas. That component's Update switches the name on once the frame
 * count allows it.
 */
#include "game/boot/BaseSplash.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiBuild.h"
#include "game/play/GameHudBuilder.h"
#include "game/play/HudArt.h"
#include "game/play/HudKit.h"
#include "game/play/UIRotator.h"

namespace boot {

using engine::GameObject;
using engine::Vec2;
using engine::Vec4;
using game::HudKit;

BaseSplash& BaseSplash::Create(engine::World& world) {
    GameObject& canvas = engine::CreateCanvas(world, kCanvasName,
                                              Vec2(game::GameHudBuilder::kRefWidth, game::GameHudBuilder::kRefHeight),
                                              1.0f, kSortingOrder);
    HudKit kit(world);
    GameObject& backdrop = engine::CreateStretchedUiObject(world, "Backdrop", canvas);
    backdrop.AddComponent<engine::Image>().color = Vec4(0.16f, 0.40f, 0.78f, 1);

    // The emblem is painted, not lettered: a first label costs the font lookup, which the
    // first frame must not wait for.
    GameObject& emblem = kit.Ui("Emblem", canvas, Vec2(0.5f, 0.5f), Vec2(0, 120), Vec2(200, 200));
    auto& disc = emblem.AddComponent<engine::Image>();
    disc.sprite = game::HudArt::Disc();
    disc.color = HudKit::kGreen;
    disc.raycastTarget = false;
    GameObject& mark = kit.Ui("Mark", emblem, Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(150, 150));
    auto& shot = mark.AddComponent<engine::Image>();
    shot.sprite = game::HudArt::Shot();
    shot.raycastTarget = false;

    GameObject& loading = kit.Ui("LoadingMark", canvas, Vec2(0.5f, 0), Vec2(0, 220), Vec2(84, 84));
    auto& ring = loading.AddComponent<engine::Image>();
    ring.sprite = game::HudArt::Ring();
    ring.type = engine::Image::Type::Filled;
    ring.fillMethod = engine::Image::FillMethod::Radial360;
    // The 30% gap, 108 degrees of the circle, is what makes the turning visible; a closed ring
    // would look still.
    ring.fillAmount = 0.7f;
    ring.color = HudKit::kWhite;
    ring.raycastTarget = false;
    loading.AddComponent<game::UIRotator>().speed = -300;

    BaseSplash& splash = canvas.AddComponent<BaseSplash>();
    GameObject& word = kit.Ui("Wordmark", canvas, Vec2(0.5f, 0.5f), Vec2(0, -60), Vec2(500, 120));
    kit.Label(word, "Text", "Kelvarin", 92, HudKit::kGold, engine::TextAnchor::MiddleCenter, true);
    // Hidden at once, so the first frame has no text to draw; Update turns it on.
    word.SetActive(false);
    // A plain pointer to an object under the splash's own canvas; Update tolerates null, so a
    // splash without a name still runs.
    splash.wordmark = &word;
    return splash;
}

// Frame counting starts at 0, so a count of 1 is the second frame. The activeSelf check keeps
// SetActive from being called again on later frames.
void BaseSplash::Update() {
    // From the second frame the fonts are open (the UI opens them then), so the name costs
    // no wait of its own.
    if (wordmark != nullptr && !wordmark->activeSelf() && world().time().frameCount() >= 1) wordmark->SetActive(true);
}

}  // namespace boot
