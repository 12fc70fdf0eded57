// The consent slot while there is no consent manager: the regulation never
// applies, so play is never refused and no consent button is shown; no flow ever
// runs, so the callback is never called and ads are not requested from here.
#pragma once

#include "game/shell/ConsentGate.h"

namespace game {

class NullConsentGate : public ConsentGate {
public:
    /// Always false.
    bool IsGDPR() const override { return false; }
    /// Always false; callers rely on it only while IsGDPR is true.
    bool CanShowAds() const override { return false; }
    /// Always false: no flow has allowed ads.
    bool CanRequestAds() const override { return false; }
    /// Always false.
    bool IsDisplayConsentButton() const override { return false; }
    /// There is no form to show; logs one line.
    void ShowForm() override;
};

}  // namespace game
