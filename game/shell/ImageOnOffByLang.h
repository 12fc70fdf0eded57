// Shows its object only on devices of one language (Japanese or not), decided once
// when it starts.
#pragma once

#include "engine/core/Component.h"

namespace game {

class ImageOnOffByLang : public engine::Component {
public:
    bool forJapanese = false;  ///< shown on Japanese devices when true, on the others when false

protected:
    void Start() override;
};

}  // namespace game
