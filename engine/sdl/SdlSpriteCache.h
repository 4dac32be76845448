// SdlSpriteCache: the sprites of content/art as textures: each name is looked up once, an SVG is
// rasterized at the pixel size it is drawn at (and kept, per sprite and size, in a bounded
// least-recently-used cache), a PNG is loaded once. content/art/sprites.json may declare a
// sprite's nine-slice borders: {"panel_frame": {"slice": [l, t, r, b]}} in the sprite's points.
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
    };
    struct Counters {
        long Rasterizations = 0;
        long Hits = 0;
        long Evictions = 0;
    };

    static constexpr UI::SpriteId PlaceholderId = 0;
    static constexpr float PlaceholderPoints = 64;

    SdlSpriteCache(SDL_Renderer* renderer, std::filesystem::path artDir, Limits limits);
    SdlSpriteCache(SDL_Renderer* renderer, std::filesystem::path artDir) : SdlSpriteCache(renderer, std::move(artDir), Limits{}) {}
    ~SdlSpriteCache();
    SdlSpriteCache(const SdlSpriteCache&) = delete;
    SdlSpriteCache& operator=(const SdlSpriteCache&) = delete;

    UI::SpriteId Find(std::string_view name);
    UI::Vec2 Size(UI::SpriteId sprite) const;
    UI::Insets Borders(UI::SpriteId sprite) const;
    bool IsPlaceholder(UI::SpriteId sprite) const;

    // The texture that draws `sprite` at about pixelWidth x pixelHeight: an SVG rasterized for
    // that size (sizes above 64 pixels are rounded up to a multiple of 4, so an animated size
    // does not rasterize every frame); a PNG or the placeholder as loaded.
    Image Texture(UI::SpriteId sprite, int pixelWidth, int pixelHeight);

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
        UI::Vec2 size{PlaceholderPoints, PlaceholderPoints};
        UI::Insets borders;
    };
    struct Raster {
        std::uint64_t key = 0;
        Image image;
    };
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    void LoadSliceTable();
    void Load(Sprite& sprite);
    const Sprite* Get(UI::SpriteId id) const;
    Image Rasterize(Sprite& sprite, int width, int height);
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
    std::unordered_map<std::uint64_t, std::list<Raster>::iterator> rasters;
    std::size_t cachedBytes = 0;
    SDL_Texture* placeholder = nullptr;
    Counters counters;
};

}  // namespace Engine
