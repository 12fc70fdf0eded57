// Settings for a whole UI subtree: its alpha multiplies into every graphic below,
// and it can make the subtree not interactable or let the pointer pass through.
// Groups nest (alphas multiply, any "off" wins) unless ignoreParentGroups is set.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Props.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    /// Reads "alpha", "interactable", "blocksRaycasts", "ignoreParentGroups".
    void Configure(Props& p) {
        p.Float("alpha", alpha);
        p.Bool("interactable", interactable);
        p.Bool("blocksRaycasts", blocksRaycasts);
        p.Bool("ignoreParentGroups", ignoreParentGroups);
    }
};

}  // namespace engine
