/*
 * Fills one course button from the values its caller passes in, touching only its child objects
 * and keeping nothing itself.
 */
#include "game/title/LevelSelectButtonScript.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void LevelSelectButtonScript::SetUnLock(bool unlock) {
    imageLock->gameObject().SetActive(!unlock);
    buttonLevel->interactable = unlock;
}

void LevelSelectButtonScript::SetParams(int lv, int hit, int stars) {
    textLevelNum->text = std::to_string(lv + 1);
    textHitNum->text = std::to_string(hit);
    textHitNum->gameObject().SetActive(hit > 0);
    textBestCap->gameObject().SetActive(hit > 0);
    // With stars = 2, pictures 0 and 1 show and picture 2 is hidden; a count of 0 hides all.
    for (size_t i = 0; i < imageStars.size(); ++i) imageStars[i]->gameObject().SetActive(static_cast<int>(i) < stars);
}

}  // namespace game
