// The level select's content: 100 course buttons in course order under the grid,
// each with its number, stars and best stroke count, locked courses shown locked and
// inert, the star total, and the total strokes once every course is cleared. It
// fills the grid when it first starts in a title scene; tapping a course remembers
// the scroll position and starts that course.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Scrollbar;
class Text;
class Transform;
}  // namespace engine

namespace game {

class LevelSelectButtonScript;

class SelectController : public engine::Component {
public:
    /// Makes one course button under `content`; set by the scene builder.
    using ButtonMaker = std::function<LevelSelectButtonScript&(engine::GameObject& content)>;

    ButtonMaker levelButtonTemplate;                    ///< makes one course button
    engine::Transform* contentTransform = nullptr;      ///< the grid; buttons go under it in course order
    engine::Text* textStarCount = nullptr;              ///< total stars over all courses
    engine::GameObject* objTotalStrokes = nullptr;      ///< shown only when every course is cleared
    engine::Text* textTotalStrokes = nullptr;           ///< sum of the best stroke counts
    engine::Scrollbar* scrollbarLevelSelect = nullptr;  ///< the grid's vertical bar (1 is the top)

    /// The course buttons by course index, once built.
    const std::vector<LevelSelectButtonScript*>& buttons() const { return buttons_; }

    /// Starts course `lv` (0..99): currentSelectLevel, the remembered scroll, phase GameReady, "Game".
    void OnClickSelectLevel(int lv);
    /// The dialog's close action: phase Title.
    void OnClickSelectLevelColose();

protected:
    void Start() override;

private:
    void BuildGrid();

    std::vector<LevelSelectButtonScript*> buttons_;
};

}  // namespace game
