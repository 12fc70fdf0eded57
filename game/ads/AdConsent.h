// What the ads code asks of the consent manager: whether the data protection
// regulation applies to this player, and what the player's choices allow. The
// application plugs its consent manager in; without one the regulation does not
// apply.
#pragma once

namespace Oskerby {

class AdConsent {
public:
    virtual ~AdConsent() = default;
    /// True when the player is in a region where consent must be asked.
    virtual bool IsGDPR() const = 0;
    /// True when the player's choices allow any ads at all.
    virtual bool CanShowAds() const = 0;
    /// True when the player's choices allow personalised ads.
    virtual bool CanShowPersonalizedAds() const = 0;
};

}  // namespace Oskerby
