// A video network SDK the test drives by hand: it records what the adapter asked
// for, and the test plays the network's answers to the listener it was given.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "sdk/ads/VideoNetSdk.h"

namespace adstest {

class ScriptedVideoNetSdk : public sdk::VideoNetSdk {
public:
    std::map<std::string, std::string> metadata;  ///< "category.key" → value
    int initializeCalls = 0;
    std::string gameId;
    bool testMode = false;
    std::vector<std::string> loads;
    std::vector<std::string> shows;
    sdk::VideoNetListener* listener = nullptr;

    void SetMetaData(const std::string& category, const std::string& key, const std::string& value) override {
        metadata[category + "." + key] = value;
    }
    void Initialize(const std::string& id, bool test, sdk::VideoNetListener* l) override {
        ++initializeCalls;
        gameId = id;
        testMode = test;
        listener = l;
    }
    void Load(const std::string& placementId, sdk::VideoNetListener* l) override {
        loads.push_back(placementId);
        listener = l;
    }
    void Show(const std::string& placementId, sdk::VideoNetListener* l) override {
        shows.push_back(placementId);
        listener = l;
    }
};

}  // namespace adstest
