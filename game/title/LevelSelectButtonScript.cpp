/*
 * Turns a course's index, best strokes and stars into what one grid button shows, skipping parts
 * that were not set.
 */
#include "game/title/LevelSelectButtonScript.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void LevelSelectButtonScript::SetUnLock(bool unlock) {
    if (imageLock) imageLock->gameObject().SetActive(!unlock);
    if (buttonLevel) buttonLevel->interactable = unlock;
}

void LevelSelectButtonScript::SetParams(int lv, int hit, int stars) {
    if (textLevelNum) textLevelNum->text = std::to_string(lv + 1);
    if (textHitNum) {
        textHitNum->text = std::to_string(hit);
        // A count of 0 is hidden rather than shown as a best result.
        textHitNum->gameObject().SetActive(hit > 0);
    }
    if (textBestCap) textBestCap->gameObject().SetActive(hit > 0);
    // With stars 2 and three pictures, pictures 0 and 1 show and 2 is hidden.
    for (size_t i = 0; i < imageStars.size(); ++i) {
        if (imageStars[i]) imageStars[i]->gameObject().SetActive(static_cast<int>(i) < stars);
    }
}

}  // namespace game
