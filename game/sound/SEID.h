// Sound-effect numbers (indexes into SoundManager::SE) and music track numbers,
// with the file names the generated clips are stored under.
#pragma once

#include <array>
#include <string_view>

namespace game {

enum class SEID {
    ButtonOn = 0,
    ButtonBack = 1,
    BallHit = 2,
    BallCupIn = 3,
    OB = 4,
    ClearStar1 = 5,
    ClearStar2 = 6,
    ClearStar3 = 7,
    GameOver = 8,
    TreasureBoxOpen = 9,
    TreasureParticle = 10,
    ClearParticle1 = 11,
    ClearParticle2 = 12,
    ClearParticle3 = 13,
    ButtonUp = 14,
};

inline constexpr int kSECount = 15;        ///< effects, SEID 0..14
inline constexpr int kBGMCount = 6;        ///< tracks 0..4 for the course blocks, 5 for the title
inline constexpr int kTitleBGM = 5;        ///< title and menu music
inline constexpr int kCoursesPerBGM = 20;  ///< course index / 20 picks the play track

/// File names of the effects under the content folder's "sound/", by SEID.
inline constexpr std::array<std::string_view, kSECount> kSEFiles = {
    "se_button_on.ogg",
    "se_button_back.ogg",
    "se_ball_hit.ogg",
    "se_cup_in.ogg",
    "se_ob.ogg",
    "se_clear_star1.ogg",
    "se_clear_star2.ogg",
    "se_clear_star3.ogg",
    "se_game_over.ogg",
    "se_chest_open.ogg",
    "se_chest_sparkle.ogg",
    "se_clear_sparkle1.ogg",
    "se_clear_sparkle2.ogg",
    "se_clear_sparkle3.ogg",
    "se_button_up.ogg",
};
/// File names of the music tracks under "sound/", by track number.
inline constexpr std::array<std::string_view, kBGMCount> kBGMFiles = {
    "bgm_courses_01_20.ogg", "bgm_courses_21_40.ogg",  "bgm_courses_41_60.ogg",
    "bgm_courses_61_80.ogg", "bgm_courses_81_100.ogg", "bgm_title.ogg",
};

}  // namespace game
