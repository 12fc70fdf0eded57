// The aim arrow on the ball camera rig: drawn exactly while the ball lies still out of
// the cup (so it never points the wrong way at a rolling ball), and pulsing in colour
// while the player drags. It sits on the ground in front of the ball and turns with
// the rig, whose view is the shot direction. Every renderer on its object and below
// it is the arrow.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/ObjectLink.h"
#include "engine/core/Tween.h"

namespace engine {
class GameObject;
class Props;
}  // namespace engine

namespace game {

class StartPiece;

class Arrow : public engine::Component {
public:
    engine::GameObject* ballObject = nullptr;      ///< the ball (tag "ball"), looked up when missing
    StartPiece* sscript = nullptr;                 ///< the tee (tag "start")
    bool flagAnimStart = false;                    ///< the colour pulse is running
    engine::Vec4 colorAnimeTo{1, 0.35f, 0.1f, 1};  ///< pulse colour, per template
    engine::Vec4 colorAnimeFrom{1, 1, 1, 1};       ///< the material's colour when the arrow was created
    engine::TweenHandle idTween;                   ///< the running colour tween

    /// Template property: "colorAnimeTo" (RGBA).
    void Configure(engine::Props& props);

    /// True while the arrow is drawn.
    bool IsShown() const { return shown_; }
    /// The arrow's current colour (that of its first renderer).
    engine::Vec4 CurrentColor() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetColor(engine::Vec4 c);
    void SetShown(bool on);
    /// The ball while it is alive, else the object tagged "ball" now (or nullptr).
    engine::GameObject* LiveBall();

    engine::ObjectLink ballLink_;  // the ball, which may be destroyed before this
    bool shown_ = true;
};

}  // namespace game
