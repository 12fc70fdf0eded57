// A treasure chest on a course: a solid obstacle holding one item (item n is ball n).
// The first touch of the ball opens it for good: the lid swings up, a star rises and
// flies off, and 1.5 s later the item-get dialog "DialogItemGet" shows the item while
// the item is recorded as owned (not in the course editor's test mode). When that
// dialog next closes the chest goes away. Course construction hands it its item and
// calls SetItemSprite; on the title backdrop the chest switches itself off.
//
// An item number outside 0..35 names nothing the player can own: such a chest stays
// closed, grants nothing and says so in one log line.
//
// Its children are found by name when it wakes: the star ("Star", hidden until the chest
// opens), the star's destination ("StarTarget") and the lid's hinge ("LidHinge", which the
// opening clip turns about its local z); a template may name them otherwise.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "game/play/ItemType.h"

namespace engine {
class Animator;
class GameObject;
class Props;
class Transform;
struct Collision;
}  // namespace engine

namespace game {

class DialogScript;

class TreasureBoxScript : public engine::Component {
public:
    static constexpr double kParticleDelay = 0.6;  ///< seconds from the touch to the sparkle sound
    static constexpr double kDialogDelay = 0.9;    ///< seconds from the sparkle to the dialog
    static constexpr float kStarDelay = 1.0f;      ///< seconds before the star starts to fly
    static constexpr float kStarSeconds = 2.0f;    ///< its flight
    static constexpr float kLidOpenDegrees = 105;  ///< how far the lid swings back
    static constexpr float kLidOpenSeconds = 0.5f;

    ItemType itemType = ItemType::Ball;
    int itemNum = 0;                               ///< 0..35
    engine::Animator* animator = nullptr;          ///< the chest's own, with the trigger "OpenTrigger"
    bool flagBallHit = false;                      ///< opened
    DialogScript* dialogItemGet = nullptr;         ///< found by the name "DialogItemGet" at start
    engine::GameObject* objStar = nullptr;         ///< shown when the chest opens
    engine::Transform* tfStarMoveToPos = nullptr;  ///< where the star flies to

    /// A chest holding item 0 until course construction hands it its own.
    TreasureBoxScript();
    ~TreasureBoxScript() override;

    /// Template properties: "star", "starTarget", "lid" (child names; "lid" may be a path).
    void Configure(engine::Props& props);

    /// Puts this chest's item into the item-get dialog (off on the title backdrop).
    void SetItemSprite();
    /// Opens the item-get dialog with this chest's item.
    void OpenDialog();
    /// The item-get dialog closed: the chest goes away.
    void ClosedDialog();
    /// True when itemNum names an item the player can own.
    bool HasValidItem() const;

protected:
    void Awake() override;
    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnDestroy() override;

private:
    engine::Coroutine OpenSequence();
    bool OnTitleBackdrop() const;
    void AddOpenClip();

    std::string starName_ = "Star";
    std::string starTargetName_ = "StarTarget";
    std::string lidPath_ = "LidHinge";
    bool badItemLogged_ = false;
    std::shared_ptr<bool> alive_;  // false once destroyed; the dialog's close listener checks it
};

}  // namespace game
