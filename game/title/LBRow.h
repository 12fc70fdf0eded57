// One row of the leaderboard list, made from the row template: rank, name and score.
// Values handed in before the row has started are kept and shown when it starts, so
// a row filled in the frame it is made draws them on its first frame. The texts
// belong to the row's own object tree.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "game/title/LBData.h"

namespace engine {
class Text;
}

namespace game {

class LBRow : public engine::Component {
public:
    engine::Text* textRank = nullptr;   ///< the rank, "-" when none is known
    engine::Text* textName = nullptr;   ///< the chosen name or the generated one
    engine::Text* textScore = nullptr;  ///< the ranking score with three decimals
    std::optional<LBData> lbdata;       ///< the values shown; none until SetValues
    bool isStarted = false;             ///< Start has run

    /// Keeps `data` (nullptr: ignored) and shows it once the row has started.
    void SetValues(const LBData* data);
    /// Colours the three texts.
    void SetColor(engine::Vec4 c);
    /// "User-" and the id in base 36 (0-9, A-Z) as eight digits without the first two:
    /// 12345 gives "User-0009IX". A negative id is written as its magnitude.
    static std::string DummyUserName(int userid);

protected:
    void Start() override;

private:
    void Show();
};

}  // namespace game
