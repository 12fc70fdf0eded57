// A player record on a store whose saves the test can see: every flush is counted
// and its contents kept, and the clock stands still unless a test moves it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/platform/PlayerPrefs.h"
#include "game/player/Data.h"

namespace game {

class RecordingStorage : public engine::PrefsStorage {
public:
    explicit RecordingStorage(engine::PrefsEntries initial, std::vector<engine::PrefsEntries>* flushes)
        : initial_(std::move(initial)), flushes_(flushes) {}
    engine::PrefsEntries TakeLoaded() override { return std::move(initial_); }
    bool Write(const engine::PrefsEntries& entries) override {
        flushes_->push_back(entries);
        return true;
    }
    bool readOnly() const override { return false; }

private:
    engine::PrefsEntries initial_;
    std::vector<engine::PrefsEntries>* flushes_;
};

class DataFixture : public ::testing::Test {
protected:
    // 2026-05-01 12:00:00 local time.
    DateTime now = DateTime::FromCivil(2026, 5, 1, 12, 0, 0);
    std::vector<engine::PrefsEntries> flushes;
    std::vector<bool> ticketRedraws;
    std::unique_ptr<engine::PlayerPrefs> prefs;
    std::unique_ptr<Data> data;

    /// A record loaded from `stored` (empty: a first run).
    Data& Load(engine::PrefsEntries stored = {}) {
        data.reset();
        prefs = std::make_unique<engine::PlayerPrefs>(std::make_unique<RecordingStorage>(std::move(stored), &flushes));
        data = std::make_unique<Data>(*prefs);
        data->SetClock([this] { return now; });
        data->SetDrawTicketsHook([this](bool withAnime) { ticketRedraws.push_back(withAnime); });
        data->LoadData();
        return *data;
    }

    /// What a saved record holds after a first run, as a starting point for hand edits.
    engine::PrefsEntries FirstRunStore() {
        Load();
        engine::PrefsEntries stored = prefs->entries();
        data.reset();
        prefs.reset();
        flushes.clear();
        return stored;
    }

    /// The last flushed value of `key`, or nullptr when the last flush lacked it.
    const engine::PrefsValue* Flushed(std::string_view key) const {
        if (flushes.empty()) return nullptr;
        auto it = flushes.back().find(key);
        return it == flushes.back().end() ? nullptr : &it->second;
    }
};

}  // namespace game
