// A headless world for the shop and the treasure chest on their own: the UI, the
// application manager with the player data (in a memory store), physics at the game's
// step, an ads manager whose network the test controls, and an item-get dialog
// "DialogItemGet" like the game scene's, with its picture tagged "DialogItemImage".
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/play/ItemImageSetScript.h"
#include "game/shell/DialogAnimations.h"
#include "game/shell/DialogScript.h"
#include "tests/game/ads/FakeRewardNetworks.h"
#include "tests/game/shell/AppFixture.h"

namespace extrastest {

struct ExtrasFixture : AppFixture {
    engine::PhysicsWorld& physics = world.AddSystem<engine::PhysicsWorld>();
    Oskerby::AdsManager& ads = world.CreateGameObject("AdsManager").AddComponent<Oskerby::AdsManager>();
    adstest::FakeRewardNetworks* net = nullptr;
    engine::GameObject& canvas = engine::CreateCanvas(world, "HUD", engine::Vec2(540, 960), 1.0f);
    game::DialogScript* itemDialog = nullptr;
    game::ItemImageSetScript* itemImages = nullptr;
    engine::Image* itemPicture = nullptr;
    int itemDialogOpens = 0;

    ExtrasFixture() {
        world.time().SetFixedDeltaTime(0.006);
        auto owned = std::make_unique<adstest::FakeRewardNetworks>();
        net = owned.get();
        ads.SetNetworks(std::move(owned));
        ads.data = app.Data;
        ads.SetIsConsent(true);
        BuildItemDialog();
    }

    void BuildItemDialog() {
        engine::GameObject& go = engine::CreateUiObject(world, "DialogItemGet", canvas, engine::Vec2(0.5f),
                                                        engine::Vec2(0), engine::Vec2(400, 500));
        go.AddComponent<engine::CanvasGroup>();
        auto& anim = go.AddComponent<engine::Animator>();
        itemDialog = &go.AddComponent<game::DialogScript>();
        itemDialog->dialogAnimator = &anim;
        game::DialogAnimations::AddFlagOpen(anim, [] {});
        itemDialog->DialogOpenEvent.AddListener([this] { ++itemDialogOpens; });
        itemImages = &go.AddComponent<game::ItemImageSetScript>();
        for (int n = 0; n <= game::ItemImageSetScript::kItemCount; ++n) {
            engine::Sprite s;
            s.uv = engine::Vec4(float(n), 0, 1, 1);  // tells the pictures apart
            itemImages->itemSpriteArray.push_back(s);
        }
        engine::GameObject& pic =
            engine::CreateUiObject(world, "Picture", go, engine::Vec2(0.5f), engine::Vec2(0), engine::Vec2(100));
        pic.SetTag("DialogItemImage");
        itemPicture = &pic.AddComponent<engine::Image>();
        for (const char* name : {"TextMsgHoleinOne", "TextMsgStars", "TextMsgTreasure"}) {
            engine::GameObject& t =
                engine::CreateUiObject(world, name, go, engine::Vec2(0.5f), engine::Vec2(0), engine::Vec2(300, 40));
            auto& text = t.AddComponent<engine::Text>();
            if (name[7] == 'H') itemImages->textMsgHoleinOne = &text;
            if (name[7] == 'S') itemImages->textMsgStars = &text;
            if (name[7] == 'T') itemImages->textMsgTreasure = &text;
        }
    }
    /// Item number whose picture the dialog shows.
    int PictureShown() const { return int(itemPicture->sprite.uv.x); }

    /// Scaled seconds since the start of the run.
    double Now() const { return world.time().time(); }
    /// Runs 60 fps frames until `done` holds; the time it took, or -1 after `limit` seconds.
    double RunUntil(const std::function<bool()>& done, double limit) {
        const double start = Now();
        while (!done()) {
            if (Now() - start > limit) return -1;
            Frame();
        }
        return Now() - start;
    }
};

}  // namespace extrastest
