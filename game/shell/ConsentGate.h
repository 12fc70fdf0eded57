// What the game asks of the ads consent manager, as a slot on the application
// manager's persistent object: whether the consent regulation applies to this
// player, whether ads may be shown and requested, whether the title shows its
// consent-form button, and reopening the form. The consent manager runs its own
// flow when its scene starts and, when that flow ends without error, calls
// callbackConsentFormEnd. Until the consent manager exists the slot holds
// NullConsentGate: play is never refused and no consent button is shown.
#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace game {

class ConsentGate : public engine::Component {
public:
    /// Run when a consent flow ends without error; one slot, the last writer wins.
    std::function<void()> callbackConsentFormEnd;

    /// Stores callbackConsentFormEnd.
    void SetCallbackConsentFormEnd(std::function<void()> callback) { callbackConsentFormEnd = std::move(callback); }
    /// True when the data protection regulation applies to this player.
    virtual bool IsGDPR() const = 0;
    /// True when ads may be shown at all (meaningful only while IsGDPR is true).
    virtual bool CanShowAds() const = 0;
    /// True when ads may be requested.
    virtual bool CanRequestAds() const = 0;
    /// True when the title shows its button that reopens the consent form.
    virtual bool IsDisplayConsentButton() const = 0;
    /// Resets the stored consent and runs the consent flow again.
    virtual void ShowForm() = 0;
};

}  // namespace game
