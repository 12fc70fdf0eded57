/*
 * Sets the picture and the message of the item dialog, two independent steps that callers make
 * through SetItemSprite and SetMessage. Messages are switched by activating their game objects,
 * and a text link left null is skipped. Outside the course editor Start hides all three messages,
 * so a message has to be chosen after it has run.
 */
#include "game/play/ItemImageSetScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/courses/CourseMakeController.h"
#include "game/shell/AppManager.h"

namespace game {

namespace {

void Show(engine::Text* t, bool on) {
    if (t != nullptr) t->gameObject().SetActive(on);
}

}  // namespace

void ItemImageSetScript::Start() {
    if (CourseMakeController::editorMode(world())) return;
    Show(textMsgHoleinOne, false);
    Show(textMsgStars, false);
    Show(textMsgTreasure, false);
}

// The tagged picture is found among the active objects first, as the scene expects the
// dialog to stay active; the dialog's own subtree is the fallback while it is hidden.
engine::Image* ItemImageSetScript::ItemImage() const {
    if (engine::GameObject* go = world().FindWithTag("DialogItemImage")) {
        if (auto* img = go->GetComponent<engine::Image>()) return img;
    }
    for (engine::Image* img : gameObject().GetComponentsInChildren<engine::Image>(true)) {
        if (img->gameObject().CompareTag("DialogItemImage")) return img;
    }
    return nullptr;
}

void ItemImageSetScript::SetItemSprite(int itemNum) {
    // Must come before the index is worked out: size() - 1 would wrap round on an empty list.
    if (itemSpriteArray.empty()) {
        engine::Log::Line("ItemImageSetScript", "no item pictures");
        return;
    }
    engine::Image* img = ItemImage();
    if (img == nullptr) {
        engine::Log::Line("ItemImageSetScript", "no image tagged DialogItemImage");
        return;
    }
    const size_t last = itemSpriteArray.size() - 1;
    // With 37 entries, item 5 gives index 5, while 36 and -1 both give 36. A shorter list is
    // clamped too: with 10 entries, item 20 gives index 9.
    const size_t index = itemNum >= 0 && itemNum < kItemCount ? std::min(size_t(itemNum), last) : last;
    // The drawn picture is stored back in the list, so later calls for the same entry reuse it.
    if (itemSpriteArray[index].texture == nullptr && pictureSource) {
        itemSpriteArray[index] = pictureSource(static_cast<int>(index));
    }
    img->sprite = itemSpriteArray[index];
}

void ItemImageSetScript::SetMessage(int type, int stars) {
    if (type == 1) {
        Show(textMsgHoleinOne, false);
        Show(textMsgTreasure, false);
        Show(textMsgStars, true);
        const AppManager* app = AppManager::Instance(world());
        // Without an AppManager the English wording is used.
        const bool jp = app != nullptr && app->IsJP();
        if (textMsgStars != nullptr) textMsgStars->text = std::to_string(stars) + (jp ? " ★ ボーナス！" : " Stars!");
        return;
    }
    Show(textMsgHoleinOne, type == 0);
    Show(textMsgStars, false);
    Show(textMsgTreasure, type != 0);
}

}  // namespace game
