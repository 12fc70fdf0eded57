// Picks the Japanese or English text, size and font of the Text on its object when
// it starts. "◆" in either text stands for a line break. A Japanese device with no
// Japanese text keeps the text as designed.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

class TextLocalizer : public engine::Component {
public:
    static constexpr const char* kLineBreakMark = "\xE2\x97\x86";  ///< "◆"

    std::string sEnglish;
    std::string sJapanese;
    std::string fontEnglish;   ///< font family; empty: keep the text's font
    std::string fontJapanese;  ///< font family; empty: keep the text's font
    int fontSizeEn = 0;        ///< 0 or less: the text's own size
    int fontSizeJp = 0;        ///< 0 or less: the text's own size

    /// Every "◆" replaced by a line break.
    static std::string WithLineBreaks(const std::string& text);

protected:
    void Start() override;
};

}  // namespace game
