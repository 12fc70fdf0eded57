#include "engine/ui/FontLibrary.h"

#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/core/Log.h"

namespace engine {

// The lead byte gives the length and the payload bits. For E3 81 82 the length is 3 and the mask
// 0x0F leaves 3; the next two bytes add six bits apiece, giving 0x3042.
std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // The length test comes before the continuation bytes are read, so a sequence cut off at
        // the end of the input is not read past its end.
        if (len == 0 || i + len > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? c : c & (0xFF >> (len + 1));
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // A bad sequence consumes one byte, not its announced length, so a valid character that
        // follows a stray lead byte is still decoded. Leftover continuation bytes then become
        // further U+FFFD.
        if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

// The inverse of DecodeUtf8 for valid code points: 0x3042 falls in the three-byte range and
// becomes E3 81 82. There is no range check, so surrogates or values above 0x10FFFF are not
// replaced here.
std::string EncodeUtf8(std::u32string_view s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

namespace {

bool IsCjk(char32_t c) {
    return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF);
}

// SDL_ttf keeps one FreeType library for the whole process, and FreeType allows faces to be
// made and freed on it from one thread at a time; each face is then used only by the
// FontLibrary that opened it. Worlds on several threads (the solver's workers) each have a
// FontLibrary, so the engine's start and stop, the font lookups and every open and close
// take this lock.
std::mutex& FontEngineLock() {
    static std::mutex lock;
    return lock;
}

// The family's best match first (for Latin text), then the best Japanese-capable
// fonts, so a mixed string draws each script with a font made for it.
//
// What a family resolves to is the same for every library of the process, and asking
// fontconfig loads its whole configuration (milliseconds, and under the lock): each family
// is asked once per process, and every later library takes the answer from here.
std::vector<std::string> FontconfigChain(const std::string& family) {
    const std::lock_guard lock(FontEngineLock());
    static std::map<std::string, std::vector<std::string>> known;
    if (auto it = known.find(family); it != known.end()) return it->second;
    std::vector<std::string>& files = known[family];
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return files;
    const std::string base = family.empty() ? std::string("sans-serif") : family;
    for (const std::string& query : {base, base + ":lang=ja"}) {
        FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(query.c_str()));
        if (!pat) continue;
        {
            FcConfigSubstitute(config, pat, FcMatchPattern);
            FcDefaultSubstitute(pat);
            FcResult result;
            FcFontSet* set = FcFontSort(config, pat, FcTrue, nullptr, &result);
            if (set) {
                const size_t limit = files.size() + (files.empty() ? 1 : 4);
                for (int i = 0; i < set->nfont && files.size() < limit; ++i) {
                    FcChar8* file = nullptr;
                    if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch && file) {
                        const std::string f(reinterpret_cast<const char*>(file));
                        if (std::find(files.begin(), files.end(), f) == files.end()) files.push_back(f);
                    }
                }
                FcFontSetDestroy(set);
            }
            FcPatternDestroy(pat);
        }
    }
    FcConfigDestroy(config);
    return files;
}

// Packs the chain id from bit 48, the size into bits 32 to 47 and the character into the low 32
// bits. Chain 1, size 16 and 'A' give 0x0001001000000041.
uint64_t Key(size_t chain, char32_t cp, int size) {
    return (static_cast<uint64_t>(chain) << 48) ^ (static_cast<uint64_t>(size & 0xFFFF) << 32) ^ cp;
}

}  // namespace

FontLibrary::FontLibrary() {
    const std::lock_guard lock(FontEngineLock());
    // Counted: every library starts the engine and stops it again, so one that goes first
    // never pulls the engine from under the faces another still has open.
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) Log::Line("ui", "font engine failed to start: ", TTF_GetError());
}

FontLibrary::~FontLibrary() {
    const std::lock_guard lock(FontEngineLock());
    for (auto& [name, c] : chains_) {
        for (TTF_Font* f : c.fonts) {
            if (f) TTF_CloseFont(f);
        }
    }
    if (ttfReady_) TTF_Quit();
}

// The returned reference stays valid when other families are added later, because std::map does
// not move its elements. A chain is stored even when it is empty, so fontconfig is searched and
// the failure logged once per family.
FontLibrary::Chain& FontLibrary::ChainFor(const std::string& family) {
    auto it = chains_.find(family);
    if (it != chains_.end()) return it->second;
    Chain c;
    // Chains are not removed, so the count plus one is unique. The id is part of the cache keys
    // and keeps equal characters of different families apart.
    c.id = chains_.size() + 1;
    c.files = FontconfigChain(family);
    if (c.files.empty() && !family.empty()) c.files = FontconfigChain("");
    if (c.files.empty()) Log::Line("ui", "no font found for '", family, "'; text shows as boxes");
    c.fonts.assign(c.files.size(), nullptr);
    c.tried.assign(c.files.size(), false);
    return chains_.emplace(family, std::move(c)).first->second;
}

const std::vector<std::string>& FontLibrary::ChainFiles(const std::string& family) { return ChainFor(family).files; }

bool FontLibrary::available() {
    Chain& c = ChainFor("");
    for (size_t i = 0; i < c.files.size(); ++i) {
        if (FontAt(c, i, 16)) return true;
    }
    return false;
}

TTF_Font* FontLibrary::FontAt(Chain& c, size_t i, int sizePx) {
    if (!ttfReady_ || i >= c.files.size()) return nullptr;
    if (!c.tried[i]) {
        c.tried[i] = true;
        const std::lock_guard lock(FontEngineLock());
        c.fonts[i] = TTF_OpenFont(c.files[i].c_str(), 16);
        if (!c.fonts[i]) Log::Line("ui", "cannot open font ", c.files[i], ": ", TTF_GetError());
    }
    TTF_Font* f = c.fonts[i];
    if (f) TTF_SetFontSize(f, std::clamp(sizePx, 1, 1000));
    return f;
}

// Tries the chain in order and remembers the answer, including -1, so a missing character does not
// search the chain again.
int FontLibrary::FontIndexFor(Chain& c, char32_t cp, int sizePx) {
    // Size 0 in the key makes one entry serve all sizes, since which characters a font has does
    // not depend on its size.
    const uint64_t k = Key(c.id, cp, 0);
    if (auto it = glyphFont_.find(k); it != glyphFont_.end()) return it->second;
    int found = -1;
    for (size_t i = 0; i < c.files.size() && found < 0; ++i) {
        TTF_Font* f = FontAt(c, i, sizePx);
        if (f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp))) found = static_cast<int>(i);
    }
    glyphFont_[k] = found;
    return found;
}

float FontLibrary::Advance(Chain& c, char32_t cp, int sizePx) {
    const int fi = FontIndexFor(c, cp, sizePx);
    if (fi < 0) return std::round(sizePx * 0.6f);
    const uint64_t k = Key(c.id, cp, sizePx);
    if (auto it = advances_.find(k); it != advances_.end()) return it->second;
    int adv = 0;
    TTF_Font* f = FontAt(c, static_cast<size_t>(fi), sizePx);
    if (TTF_GlyphMetrics32(f, static_cast<Uint32>(cp), nullptr, nullptr, nullptr, nullptr, &adv) != 0) adv = sizePx / 2;
    advances_[k] = static_cast<float>(adv);
    return static_cast<float>(adv);
}

TextLayout FontLibrary::Layout(std::string_view utf8, const TextStyle& st) {
    TextLayout out;
    Chain& c = ChainFor(st.family);
    const int size = std::max(1, st.sizePx);
    TTF_Font* primary = nullptr;
    for (size_t i = 0; i < c.files.size() && !primary; ++i) primary = FontAt(c, i, size);
    out.lineHeight = (primary ? static_cast<float>(TTF_FontLineSkip(primary)) : size * 1.2f) * st.lineSpacing;
    const std::u32string text = DecodeUtf8(utf8);

    TextLine line;
    int lastBreak = -1;  // index in line.text after which the line may break
    float widthAtBreak = 0;
    auto push = [&](TextLine l) {
        while (!l.text.empty() && l.text.back() == U' ') {
            l.width -= Advance(c, U' ', size);
            l.text.pop_back();
        }
        out.width = std::max(out.width, l.width);
        out.lines.push_back(std::move(l));
    };
    for (char32_t cp : text) {
        if (cp == U'\n') {
            push(std::move(line));
            line = TextLine{};
            lastBreak = -1;
            continue;
        }
        if (cp == U'\r') continue;
        if (FontIndexFor(c, cp, size) < 0 && cp != U' ') ++out.missingGlyphs;
        const float adv = Advance(c, cp, size);
        if (st.wrapWidthPx > 0 && line.width + adv > st.wrapWidthPx && !line.text.empty() && cp != U' ') {
            TextLine rest;
            if (lastBreak >= 0 && lastBreak < static_cast<int>(line.text.size())) {
                rest.text = line.text.substr(static_cast<size_t>(lastBreak));
                rest.width = line.width - widthAtBreak;
                line.text.resize(static_cast<size_t>(lastBreak));
                line.width = widthAtBreak;
            }
            push(std::move(line));
            line = std::move(rest);
            while (!line.text.empty() && line.text.front() == U' ') {
                line.width -= Advance(c, U' ', size);
                line.text.erase(line.text.begin());
            }
            lastBreak = -1;
        }
        // A break may come after a space, and on either side of a Japanese character.
        if (IsCjk(cp) && !line.text.empty()) {
            lastBreak = static_cast<int>(line.text.size());
            widthAtBreak = line.width;
        }
        line.text.push_back(cp);
        line.width += adv;
        if (cp == U' ' || IsCjk(cp)) {
            lastBreak = static_cast<int>(line.text.size());
            widthAtBreak = line.width;
        }
    }
    push(std::move(line));
    out.height = out.lineHeight * static_cast<float>(out.lines.size());
    return out;
}

int FontLibrary::BestFitSize(std::string_view utf8, TextStyle st, Vec2 box, int minSize, int maxSize) {
    minSize = std::max(1, minSize);
    maxSize = std::max(minSize, maxSize);
    // A text that does not wrap must fit on its lines as they are: wrapping it here would
    // pass a size whose single line then runs out of the box.
    if (st.wrapWidthPx > 0) st.wrapWidthPx = box.x;
    // Sizes fit monotonically, so a binary search finds the largest that fits.
    int lo = minSize, hi = maxSize, best = minSize;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        st.sizePx = mid;
        const TextLayout l = Layout(utf8, st);
        const bool fits = l.height <= box.y + 0.5f && l.width <= box.x + 0.5f;
        if (fits) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

namespace {

// Alpha-over of a glyph coverage surface onto the bitmap in one colour.
void Blit(Bitmap& dst, SDL_Surface* src, int x0, int y0, Vec4 color) {
    SDL_Surface* s = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!s) return;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            const int dx = x0 + x, dy = y0 + y;
            if (dx < 0 || dy < 0 || dx >= dst.width || dy >= dst.height) continue;
            const float a = static_cast<float>(row[x] >> 24) / 255.0f * color.a;
            if (a <= 0) continue;
            const Vec4 d = dst.At(dx, dy);
            const float outA = a + d.a * (1 - a);
            const Vec3 rgb = (Vec3(color) * a + Vec3(d) * d.a * (1 - a)) / std::max(outA, 1e-6f);
            dst.Set(dx, dy, Vec4(rgb, outA));
        }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
}

// Draws a one-pixel frame and passes the colour straight to Set, without the blending done in
// Blit.
void BoxGlyph(Bitmap& dst, int x0, int y0, int w, int h, Vec4 color) {
    for (int x = x0; x < x0 + w; ++x) {
        dst.Set(x, y0, color);
        dst.Set(x, y0 + h - 1, color);
    }
    for (int y = y0; y < y0 + h; ++y) {
        dst.Set(x0, y, color);
        dst.Set(x0 + w - 1, y, color);
    }
}

}  // namespace

Bitmap FontLibrary::Render(const TextLayout& layout, const TextStyle& st) {
    const int size = std::max(1, st.sizePx);
    const int outline =
        st.effect == TextStyle::Effect::Outline ? std::max(1, static_cast<int>(std::fabs(st.effectDistance.x))) : 0;
    const Vec2 shadow = st.effect == TextStyle::Effect::Shadow ? st.effectDistance : Vec2(0);
    const int padX = outline + static_cast<int>(std::ceil(std::fabs(shadow.x))) + 1;
    const int padY = outline + static_cast<int>(std::ceil(std::fabs(shadow.y))) + 1;
    // A runaway text (megabytes of it, or a huge size) is cut, not given gigabytes of pixels.
    const int w = std::min(2048, static_cast<int>(std::ceil(layout.width)) + padX * 2);
    const int h = std::min(2048, static_cast<int>(std::ceil(layout.height)) + padY * 2);
    Bitmap bmp(std::max(1, w), std::max(1, h), 4, Vec4(Vec3(st.color), 0));
    Chain& c = ChainFor(st.family);
    TTF_Font* primary = nullptr;
    for (size_t i = 0; i < c.files.size() && !primary; ++i) primary = FontAt(c, i, size);
    const int ascent = primary ? TTF_FontAscent(primary) : size;
    const int align = static_cast<int>(st.alignment) % 3;  // 0 left, 1 centre, 2 right

    auto drawPass = [&](Vec2 offset, Vec4 color, int outlinePx) {
        for (size_t li = 0; li < layout.lines.size(); ++li) {
            const TextLine& line = layout.lines[li];
            float x = padX + offset.x +
                      (align == 1   ? (layout.width - line.width) * 0.5f
                       : align == 2 ? layout.width - line.width
                                    : 0);
            const float top = padY - offset.y + layout.lineHeight * static_cast<float>(li);
            size_t i = 0;
            while (i < line.text.size()) {
                const int fi = FontIndexFor(c, line.text[i], size);
                size_t j = i;
                float runWidth = 0;
                while (j < line.text.size() && FontIndexFor(c, line.text[j], size) == fi)
                    runWidth += Advance(c, line.text[j++], size);
                if (fi < 0) {
                    // No font has these characters: hollow boxes stand in for them.
                    for (size_t k = i; k < j; ++k) {
                        if (line.text[k] != U' ') {
                            BoxGlyph(bmp, static_cast<int>(x + (k - i) * size * 0.6f) + 1,
                                     static_cast<int>(top + size * 0.15f),
                                     std::max(2, static_cast<int>(size * 0.6f) - 2),
                                     std::max(2, static_cast<int>(size * 0.8f)), color);
                        }
                    }
                } else {
                    TTF_Font* f = FontAt(c, static_cast<size_t>(fi), size);
                    // Read before the outline is set: SDL_ttf grows a font's ascent by twice the
                    // outline, which would lift the outline above the glyphs it surrounds.
                    const int baseline = ascent - TTF_FontAscent(f);
                    TTF_SetFontOutline(f, outlinePx);
                    const std::string run = EncodeUtf8(std::u32string_view(line.text).substr(i, j - i));
                    if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, run.c_str(), SDL_Color{255, 255, 255, 255})) {
                        Blit(bmp, s, static_cast<int>(std::lround(x)) - outlinePx,
                             static_cast<int>(std::lround(top)) + baseline - outlinePx, color);
                        SDL_FreeSurface(s);
                    }
                    TTF_SetFontOutline(f, 0);
                }
                x += runWidth;
                i = j;
            }
        }
    };
    if (outline > 0) drawPass(Vec2(0), st.effectColor, outline);
    if (st.effect == TextStyle::Effect::Shadow) drawPass(shadow, st.effectColor, 0);
    drawPass(Vec2(0), st.color, 0);
    return bmp;
}

}  // namespace engine
