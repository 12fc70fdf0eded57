/*
 * Start writes the text, size and font for the device's language into the Text beside it, passing
 * the wording through WithLineBreaks first.
 */
#include "game/shell/TextLocalizer.h"

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/shell/DeviceInfo.h"

namespace game {

std::string TextLocalizer::WithLineBreaks(const std::string& text) {
    const std::string_view mark = kLineBreakMark;
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        // The mark is three bytes long in UTF-8, so it is compared and skipped whole; other bytes
        // are copied one by one.
        if (text.compare(i, mark.size(), mark) == 0) {
            out += '\n';
            i += mark.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

void TextLocalizer::Start() {
    auto* text = gameObject().GetComponent<engine::Text>();
    if (!text) return;
    // Both defaults are read before the text's size is overwritten below.
    if (fontSizeJp <= 0) fontSizeJp = text->fontSize;
    if (fontSizeEn <= 0) fontSizeEn = text->fontSize;
    const bool jp = DeviceInfo::Of(world()).isJP;
    if (!jp) {
        text->text = WithLineBreaks(sEnglish);
        text->fontSize = fontSizeEn;
    } else if (!sJapanese.empty()) {
        text->text = WithLineBreaks(sJapanese);
        text->fontSize = fontSizeJp;
    }
    // The font is applied even when an empty sJapanese left the designed wording in place.
    const std::string& font = jp ? fontJapanese : fontEnglish;
    if (!font.empty()) text->font = font;
}

}  // namespace game
