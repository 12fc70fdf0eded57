/*
 * Activates the object when isJP equals forJapanese, so false with false shows it.
 */
#include "game/shell/ImageOnOffByLang.h"

#include "engine/core/GameObject.h"
#include "game/shell/DeviceInfo.h"

namespace game {

void ImageOnOffByLang::Start() { gameObject().SetActive(DeviceInfo::Of(world()).isJP == forJapanese); }

}  // namespace game
