// SdlTextCache: the fonts of the art direction through SDL2_ttf, and each line of text rendered
// once and kept.
//
// Families: "title" = EB Garamond 12 Bold, "body" = Lato Regular, "bold" = Lato Bold; DejaVu Sans
// stands in for any that cannot be found or opened (one log line naming the file). Each font
// file is looked for first in content/fonts/ (a bundled copy, as a browser build has) and then
// in the system's font folders. Each (family, pixel size) is opened once. Each (family, pixel
// size, text) is measured and, when drawn, rendered once in white (the colour is applied when it
// is drawn) into a texture kept in a bounded least-recently-used cache; lookups take a
// string_view and allocate nothing when the entry exists.
// Main thread only; the renderer outlives the cache. TTF_Init must have been called.
#pragma once

#include <cstddef>
#include <filesystem>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ui/IRenderer.h"

struct SDL_Renderer;
struct SDL_Texture;
struct _TTF_Font;

namespace Engine {

class SdlTextCache {
public:
    struct Limits {
        std::size_t MaxEntries = 4096;
        std::size_t MaxBytes = std::size_t{48} << 20;
    };
    struct Image {
        SDL_Texture* Texture = nullptr;
        int Width = 0;
        int Height = 0;
    };
    struct PixelMetrics {
        int Ascent = 0;
        int LineSkip = 0;
    };
    struct Counters {
        long TexturesCreated = 0;
        long RenderHits = 0;
        long Measures = 0;
        long Evictions = 0;
        long FontsOpened = 0;
    };

    static constexpr UI::FontId Title = 0;
    static constexpr UI::FontId Body = 1;
    static constexpr UI::FontId Bold = 2;
    static constexpr UI::FontId Fallback = 3;

    SdlTextCache(SDL_Renderer* renderer, std::filesystem::path bundledFontsDir, Limits limits);
    SdlTextCache(SDL_Renderer* renderer, std::filesystem::path bundledFontsDir)
        : SdlTextCache(renderer, std::move(bundledFontsDir), Limits{}) {}
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    UI::FontId Find(std::string_view name);
    PixelMetrics Metrics(UI::FontId font, int pixelSize);
    // Width in pixels of one line at pixelSize.
    int Width(UI::FontId font, int pixelSize, std::string_view utf8);
    // The line rendered in white; no texture for an empty line or when no font can be opened.
    Image Render(UI::FontId font, int pixelSize, std::string_view utf8);

    // The file a family was opened from (empty when none could be).
    std::filesystem::path FontFile(UI::FontId font);

    // The renderer's device was reset: every texture is gone (measurements stay).
    void ReleaseTextures();

    const Counters& Stats() const { return counters; }
    std::size_t CachedEntries() const { return lru.size(); }
    std::size_t CachedBytes() const { return cachedBytes; }

private:
    struct Family {
        const char* file = "";
        const char* systemDir = "";
        bool resolved = false;
        bool broken = false;  // no file, or it would not open: the fallback draws instead
        std::filesystem::path path;
    };
    struct OpenFont {
        int family;
        int pixelSize;
        _TTF_Font* font;
    };
    struct Entry {
        int family = 0;
        int pixelSize = 0;
        std::string text;
        int width = 0;  // measured, which may differ by a pixel from the rendered surface
        int height = 0;
        SDL_Texture* texture = nullptr;
        int textureWidth = 0;
        int textureHeight = 0;
    };
    struct Key {
        int family;
        int pixelSize;
        std::string_view text;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            const std::size_t h = std::hash<std::string_view>{}(k.text);
            return h ^ (static_cast<std::size_t>(k.family) * 0x9E3779B97F4A7C15ull) ^
                   (static_cast<std::size_t>(k.pixelSize) << 7);
        }
    };

    int Resolve(UI::FontId font);
    _TTF_Font* Open(int family, int pixelSize);
    Entry* Lookup(int family, int pixelSize, std::string_view utf8);
    void Evict();
    const char* Terminated(std::string_view utf8);

    SDL_Renderer* renderer;
    std::filesystem::path bundledDir;
    Limits limits;
    std::vector<Family> families;
    std::vector<OpenFont> open;
    std::list<Entry> lru;  // most recently used first; the map's keys view into these entries
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> entries;
    std::size_t cachedBytes = 0;
    std::string scratch;
    std::vector<std::string> warnedNames;
    bool warnedNoFont = false;
    Counters counters;
};

}  // namespace Engine
