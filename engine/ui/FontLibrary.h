// Fonts for UI text through SDL2_ttf, found by fontconfig. A family name ("" for
// the default, which asks for a Japanese-capable sans font) resolves to a chain
// of font files; each character is drawn with the first font in the chain that
// has it, and a character no font has is drawn as a box (logged once per text).
// Layout wraps at spaces, and between any two characters of Japanese text. Works
// without a window: measuring and rendering happen on the CPU.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/render/Bitmap.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct TextStyle {
    std::string family;        ///< fontconfig family; empty: the default chain
    int sizePx = 14;           ///< em size in pixels
    float lineSpacing = 1.0f;  ///< multiple of the font's line height
    float wrapWidthPx = 0;     ///< lines break to fit this width; 0: no wrapping
    TextAnchor alignment = TextAnchor::UpperLeft;
    Vec4 color{1, 1, 1, 1};
    enum class Effect { None, Outline, Shadow } effect = Effect::None;
    Vec4 effectColor{0, 0, 0, 0.5f};
    Vec2 effectDistance{1, -1};  ///< pixels; outline uses |x| as its width
};

struct TextLine {
    std::u32string text;
    float width = 0;
};

struct TextLayout {
    std::vector<TextLine> lines;
    float width = 0;   ///< widest line, pixels
    float height = 0;  ///< all lines, pixels
    float lineHeight = 0;
    int missingGlyphs = 0;  ///< characters no font in the chain has
};

class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// True when the default chain has at least one usable font.
    bool available();
    /// Files of a family's chain, best first.
    const std::vector<std::string>& ChainFiles(const std::string& family);

    /// Breaks and measures text in pixels.
    TextLayout Layout(std::string_view utf8, const TextStyle& style);
    /// Draws laid-out text into an RGBA bitmap just large enough for it (plus the effect).
    Bitmap Render(const TextLayout& layout, const TextStyle& style);
    /// The largest size from maxSize down to minSize whose layout fits the box (pixels); wrapped
    /// at the box's width unless the style does not wrap (wrapWidthPx 0).
    int BestFitSize(std::string_view utf8, TextStyle style, Vec2 boxPx, int minSize, int maxSize);

private:
    struct Chain {
        size_t id = 0;
        std::vector<std::string> files;
        std::vector<TTF_Font*> fonts;  // opened lazily, nullptr where a file failed
        std::vector<bool> tried;
    };
    Chain& ChainFor(const std::string& family);
    TTF_Font* FontAt(Chain& c, size_t i, int sizePx);
    /// Index in the chain of the first font with the character; -1 when none has it.
    int FontIndexFor(Chain& c, char32_t cp, int sizePx);
    float Advance(Chain& c, char32_t cp, int sizePx);

    bool ttfReady_ = false;
    std::map<std::string, Chain> chains_;
    std::unordered_map<uint64_t, float> advances_;
    std::unordered_map<uint64_t, int> glyphFont_;
};

/// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view s);
std::string EncodeUtf8(std::u32string_view s);

}  // namespace engine
