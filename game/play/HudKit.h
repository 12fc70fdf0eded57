// Building blocks for the game scene's panels and dialogs built from code, in the
// look of the scene's interface: its palette (navy glass, gold, green action, coral
// leave, cream cards), nine-slice rounded frames, outlined labels and rounded
// buttons that shrink while pressed. Every call creates objects in the World given.
#pragma once

#include <string>

#include "engine/core/MathTypes.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class World;
}  // namespace engine

namespace game {

class TicketButton;

class HudKit {
public:
    // The interface's palette.
    static constexpr engine::Vec4 kGlass{0.06f, 0.10f, 0.20f, 0.62f};
    static constexpr engine::Vec4 kGold{1.00f, 0.80f, 0.22f, 1};
    static constexpr engine::Vec4 kGreen{0.22f, 0.74f, 0.38f, 1};
    static constexpr engine::Vec4 kBlue{0.22f, 0.52f, 0.92f, 1};
    static constexpr engine::Vec4 kCoral{0.93f, 0.38f, 0.33f, 1};
    static constexpr engine::Vec4 kOrange{0.95f, 0.62f, 0.18f, 1};
    static constexpr engine::Vec4 kGrey{0.5f, 0.53f, 0.6f, 1};
    static constexpr engine::Vec4 kCard{0.98f, 0.97f, 0.93f, 1};
    static constexpr engine::Vec4 kInk{0.14f, 0.16f, 0.24f, 1};
    static constexpr engine::Vec4 kSoftInk{0.75f, 0.82f, 0.95f, 1};
    static constexpr engine::Vec4 kWhite{1, 1, 1, 1};
    static constexpr engine::Vec4 kOutline{0.05f, 0.07f, 0.15f, 0.85f};
    static constexpr engine::Vec4 kDim{0.02f, 0.04f, 0.10f, 0.6f};
    /// Texture pixels per canvas unit of the sliced frame: 20-pixel corners become 12.5 units.
    static constexpr float kFramePixelsPerUnit = 1.6f;

    /// Builds into `world`; draws the shared frame and ticket pictures once.
    explicit HudKit(engine::World& world);

    /// The rounded frame sprite all panels share.
    const engine::Sprite& frame() const { return frame_; }
    /// A child rectangle anchored at `anchor` with its pivot at `pivot`.
    engine::GameObject& Ui(const char* name, engine::GameObject& parent, engine::Vec2 anchor, engine::Vec2 pos,
                           engine::Vec2 size, engine::Vec2 pivot = engine::Vec2(0.5f));
    /// A sliced rounded frame in `color` on `go`.
    engine::Image& Panel(engine::GameObject& go, engine::Vec4 color);
    /// A text added to `go` itself in the HUD's type: no wrapping, outlined like the play
    /// bar's numbers when asked.
    static engine::Text& TextOn(engine::GameObject& go, const std::string& text, int size, engine::Vec4 color,
                                engine::TextAnchor align = engine::TextAnchor::MiddleCenter, bool outline = false);
    /// A label stretched over `parent` (as TextOn) that lets the pointer through.
    engine::Text& Label(engine::GameObject& parent, const char* name, const std::string& text, int size,
                        engine::Vec4 color, engine::TextAnchor align = engine::TextAnchor::MiddleCenter,
                        bool outline = false);
    /// A rounded button with a shadowed white label "Label".
    engine::Button& TextButton(engine::GameObject& parent, const char* name, engine::Vec2 anchor, engine::Vec2 pos,
                               engine::Vec2 size, engine::Vec4 color, const std::string& label, int fontSize);
    /// A ticket: a white stub with round notches on both sides and a perforation, to be tinted.
    static engine::Sprite TicketIcon();
    /// A ticket count tagged "TicketButton": the ticket picture and the number on a rounded
    /// `panel`-coloured plate, so every redraw of the tickets reaches it.
    TicketButton& TicketCounter(engine::GameObject& parent, const char* name, engine::Vec2 anchor, engine::Vec2 pos,
                                engine::Vec2 size, engine::Vec4 panel, engine::Vec4 ink);
    /// A canvas group on `go`.
    engine::CanvasGroup& Group(engine::GameObject& go, float alpha);

private:
    engine::World& w_;
    engine::Sprite frame_;
    engine::Sprite ticket_;
};

}  // namespace game
