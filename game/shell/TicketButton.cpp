/*
 * Shows the player's ticket count on a badge and can pulse it when the count changes. Create
 * builds the badge and wires its text, Start draws the first count, and later changes appear only
 * when DrawTickets or DrawTicketsWithAnime is called.
 */
#include "game/shell/TicketButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "game/player/Data.h"
#include "game/shell/AppManager.h"

namespace game {

void TicketButton::Start() {
    rectAnimeTarget = AnimeTarget();
    DrawTickets();
}

engine::RectTransform* TicketButton::AnimeTarget() {
    // Falls back to the text's own rectangle only if no target was set, and keeps the result.
    // Called again before each pulse, so a pulse asked for before Start works too.
    if (!rectAnimeTarget && textTicket)
        rectAnimeTarget = textTicket->gameObject().GetComponent<engine::RectTransform>();
    return rectAnimeTarget;
}

std::string TicketButton::FormatCount(int count) {
    // Both of the game's languages group thousands with a comma.
    const std::string digits = std::to_string(count < 0 ? -static_cast<long long>(count) : count);
    std::string out = count < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: 1234567 gets one with six
        // left and one with three left, giving 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

void TicketButton::DrawTickets() {
    AppManager* app = AppManager::Instance(world());
    if (!app || !app->Data) {
        engine::Log::Line("TicketButton", "no player data to draw the tickets from");
        return;
    }
    if (!textTicket) {
        engine::Log::Line("TicketButton", gameObject().name(), ": no ticket text");
        return;
    }
    textTicket->text = FormatCount(app->Data->ticketCount());
}

void TicketButton::DrawTicketsWithAnime() {
    DrawTickets();
    engine::RectTransform* target = AnimeTarget();
    if (!target) return;
    engine::TweenManager& tweens = world().tweens();
    // A pulse cut short leaves the scale above or below its resting size, so the old tween is
    // stopped and the scale reset to 1; otherwise repeated calls would start from the wrong size.
    tweens.Kill(pulse_);
    engine::Transform& t = target->transform();
    t.SetLocalScale(engine::Vec3(1));
    // Two yoyo loops go to kPulseScale and back, so the target ends at scale 1.
    pulse_ = tweens.Scale(t, engine::Vec3(kPulseScale), kPulseSeconds).SetLoops(2, engine::LoopType::Yoyo);
}

TicketButton& TicketButton::Create(engine::World& world, engine::GameObject& parent, engine::Vec2 anchor,
                                   engine::Vec2 position) {
    engine::GameObject& badge =
        engine::CreateUiObject(world, "TicketButton", parent, anchor, position, engine::Vec2(220, 90));
    badge.SetTag(kTag);
    badge.AddComponent<engine::Image>().color = engine::Vec4(0.98f, 0.86f, 0.35f, 1);
    engine::GameObject& icon = engine::CreateUiObject(world, "ImageTicket", badge, engine::Vec2(0, 0.5f),
                                                      engine::Vec2(45, 0), engine::Vec2(56, 40));
    icon.AddComponent<engine::Image>().color = engine::Vec4(0.85f, 0.35f, 0.2f, 1);
    engine::GameObject& label = engine::CreateUiObject(world, "TextTicket", badge, engine::Vec2(0.5f),
                                                       engine::Vec2(30, 0), engine::Vec2(140, 80));
    auto& text = label.AddComponent<engine::Text>();
    text.fontSize = 48;
    text.color = engine::Vec4(0.2f, 0.14f, 0.1f, 1);
    text.alignment = engine::TextAnchor::MiddleCenter;
    text.wrap = false;
    auto& counter = badge.AddComponent<TicketButton>();
    // Has to be set before Start, which draws through it.
    counter.textTicket = &text;
    return counter;
}

}  // namespace game
