// The cup's trigger (the "HoleTrigger" object below the cup's floor). The first ball
// to enter it ends the play: the tee's inHole is set, the pointer is released and the
// controller, when there is one, is told the stroke count. Everything else entering,
// and every later entry, is ignored.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Collider;
class Props;
}  // namespace engine

namespace game {

class StartPiece;

class Hole : public engine::Component {
public:
    /// The tee (tag "start"), looked up when the cup starts; not owned.
    StartPiece* sscript = nullptr;

    /// The cup has no template values; any property is an error.
    void Configure(engine::Props& props);

protected:
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    StartPiece* Tee();
};

}  // namespace game
