// Fills the item-get dialog "DialogItemGet": the picture of the item (ball n for item n)
// and which of its three messages shows. Used by the clear sequence for the balls a
// hole in one or the star total earn, and by the treasure chest for its item.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"

namespace engine {
class Text;
}

namespace game {

class ItemImageSetScript : public engine::Component {
public:
    /// Number of items; item numbers from here on show the last picture.
    static constexpr int kItemCount = 36;

    /// One picture per item number 0..35, then the picture for any number from 36 on.
    std::vector<engine::Sprite> itemSpriteArray;
    /// Draws the picture of an entry that has none yet (index into itemSpriteArray), on first use.
    std::function<engine::Sprite(int index)> pictureSource;
    engine::Text* textMsgHoleinOne = nullptr;  ///< wording set in the scene
    engine::Text* textMsgStars = nullptr;      ///< "N Stars!" / "N ★ ボーナス！", written here
    engine::Text* textMsgTreasure = nullptr;   ///< wording set in the scene

    /// Puts item `itemNum`'s picture into the image tagged "DialogItemImage" (the last one from 36 on).
    void SetItemSprite(int itemNum);
    /// 0 hole-in-one text, 1 star text with `stars`, any other value (2) the treasure text.
    void SetMessage(int type, int stars);

protected:
    void Start() override;

private:
    engine::Image* ItemImage() const;
};

}  // namespace game
