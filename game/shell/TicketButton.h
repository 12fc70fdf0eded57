// A ticket counter on screen: a text on an object tagged "TicketButton" that shows
// the player's ticket count, redrawn whenever the count changes (through
// AppManager::DrawTickets, which reaches every counter). The animated redraw
// pulses the text: it grows to 1.5 times its size in 0.2 s and shrinks back.
// Without an application manager or its player data a redraw logs one line and
// leaves the text as it is.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Tween.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
class World;
}  // namespace engine

namespace game {

class TicketButton : public engine::Component {
public:
    static constexpr const char* kTag = "TicketButton";
    static constexpr float kPulseScale = 1.5f;    ///< size at the height of the pulse
    static constexpr float kPulseSeconds = 0.2f;  ///< each way

    engine::Text* textTicket = nullptr;                ///< shows the count; not owned
    engine::RectTransform* rectAnimeTarget = nullptr;  ///< the text's rectangle, taken at start

    /// Writes the ticket count into the text.
    void DrawTickets();
    /// Writes the count and pulses the text once.
    void DrawTicketsWithAnime();
    /// The count with thousands grouped: 1234 -> "1,234".
    static std::string FormatCount(int count);

    /// A counter under `parent`: a ticket badge tagged "TicketButton" with its count text.
    static TicketButton& Create(engine::World& world, engine::GameObject& parent, engine::Vec2 anchor,
                                engine::Vec2 position);

protected:
    void Start() override;

private:
    engine::RectTransform* AnimeTarget();

    engine::TweenHandle pulse_;
};

}  // namespace game
