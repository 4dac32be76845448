// SdlSpriteCache: the sprites of content/art as textures: each name is looked up once, an SVG is
// rasterized at the exact pixel size it is drawn at, a PNG is loaded once. content/art/
// sprites.json may declare a sprite's nine-slice borders: {"panel_frame": {"slice": [l, t, r, b]}}
// in the sprite's points.
//
// Rasters (and the renderer's composed nine-slice images) are kept per sprite and pixel size in
// one bounded least-recently-used cache, so a steady frame draws every image 1:1 — which is also
// what keeps SDL's software renderer from allocating. While a size keeps changing (an animation)
// a cached raster within 10 % is stretched instead; a size asked for three times is rasterized.
//
// A missing or broken file logs one line naming it and gives the placeholder (a magenta and
// black checker, 64x64 points). Id 0 is the placeholder itself; real sprites start at 1.
// Main thread only (it owns SDL textures of one renderer); the renderer outlives the cache.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ui/IRenderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace Engine {

class SdlSpriteCache {
public:
    struct Limits {
        std::size_t MaxTextures = 512;
        std::size_t MaxBytes = std::size_t{96} << 20;
    };
    struct Image {
        SDL_Texture* Texture = nullptr;
        int Width = 0;
        int Height = 0;
        // Every pixel fully opaque: drawn without blending unless tinted translucent.
        bool Opaque = false;
    };
    struct Counters {
        long Rasterizations = 0;
        long Hits = 0;
        long Evictions = 0;
    };

    // A raster (l = t = r = b = -1) or a composed nine-slice image with its borders in pixels.
    struct Key {
        UI::SpriteId sprite = 0;
        int width = 0;
        int height = 0;
        int l = -1, t = -1, r = -1, b = -1;
        friend bool operator==(const Key&, const Key&) = default;
    };

    static constexpr UI::SpriteId PlaceholderId = 0;
    static constexpr int MissesBeforeExact = 3;
    static constexpr float PlaceholderPoints = 64;

    SdlSpriteCache(SDL_Renderer* renderer, std::filesystem::path artDir, Limits limits);
    SdlSpriteCache(SDL_Renderer* renderer, std::filesystem::path artDir)
        : SdlSpriteCache(renderer, std::move(artDir), Limits{}) {}
    ~SdlSpriteCache();
    SdlSpriteCache(const SdlSpriteCache&) = delete;
    SdlSpriteCache& operator=(const SdlSpriteCache&) = delete;

    UI::SpriteId Find(std::string_view name);
    UI::Vec2 Size(UI::SpriteId sprite) const;
    UI::Insets Borders(UI::SpriteId sprite) const;
    bool IsPlaceholder(UI::SpriteId sprite) const;

    // The texture that draws `sprite` at pixelWidth x pixelHeight: an SVG rasterized for that
    // size (or a near one while the size changes); a PNG or the placeholder as loaded.
    Image Texture(UI::SpriteId sprite, int pixelWidth, int pixelHeight);
    bool IsVector(UI::SpriteId sprite) const;

    // A new ARGB8888 surface of `sprite` at exactly pixelWidth x pixelHeight, as Texture would
    // draw it at that size (for images derived from it, such as rotated ones); the caller frees
    // it. Null for the placeholder or when the file cannot be read again.
    SDL_Surface* ExactSurface(UI::SpriteId sprite, int pixelWidth, int pixelHeight);
    // Every pixel of an ARGB8888 surface fully opaque.
    static bool IsOpaque(const SDL_Surface* surface);

    // The renderer's composed images: found (and marked recently used), or counted as missed
    // (the count since the key was last missed, from 1), or kept (the cache owns the texture).
    bool Find(const Key& key, Image& image);
    int Miss(const Key& key);
    void Keep(const Key& key, Image image);

    // The renderer lost textures: its render targets (`all` false: the composed images) or every
    // texture (`all`: its device was reset). They are made again when next drawn.
    void ReleaseTextures(bool all);

    const Counters& Stats() const { return counters; }
    std::size_t CachedTextures() const { return lru.size(); }
    std::size_t CachedBytes() const { return cachedBytes; }

private:
    enum class Kind : unsigned char { Placeholder, Svg, Png };
    struct Sprite {
        std::string name;
        Kind kind = Kind::Placeholder;
        std::vector<char> svg;  // the file, kept to rasterize other sizes
        SDL_Texture* png = nullptr;
        int pngWidth = 0;
        int pngHeight = 0;
        bool pngOpaque = false;
        UI::Vec2 size{PlaceholderPoints, PlaceholderPoints};
        UI::Insets borders;
    };
    struct Raster {
        Key key;
        Image image;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            std::size_t h = static_cast<std::size_t>(k.sprite) * 0x9E3779B97F4A7C15ull;
            for (int v : {k.width, k.height, k.l, k.t, k.r, k.b})
                h = (h ^ static_cast<std::size_t>(v + 1)) * 0x100000001B3ull;
            return h;
        }
    };
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    void LoadSliceTable();
    void Load(Sprite& sprite);
    const Sprite* Get(UI::SpriteId id) const;
    Image Rasterize(Sprite& sprite, int width, int height);
    SDL_Surface* RasterSurface(const Sprite& sprite, int width, int height);
    void Evict();
    Image Placeholder();

    SDL_Renderer* renderer;
    std::filesystem::path artDir;
    Limits limits;
    std::vector<Sprite> sprites;
    std::unordered_map<std::string, UI::SpriteId, NameHash, std::equal_to<>> ids;
    std::unordered_map<std::string, UI::Insets, NameHash, std::equal_to<>> sliceTable;
    bool sliceTableLoaded = false;
    std::list<Raster> lru;  // most recently drawn first
    std::unordered_map<Key, std::list<Raster>::iterator, KeyHash> rasters;
    std::unordered_map<Key, int, KeyHash> misses;
    std::size_t cachedBytes = 0;
    SDL_Texture* placeholder = nullptr;
    Counters counters;
};

}  // namespace Engine
