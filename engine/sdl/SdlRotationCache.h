// SdlRotationCache: small sprites turned by an angle, each (sprite, pixel size, angle step) made
// once and kept, so a spinning sprite (a reward coin, a spark) is drawn as a 1:1 copy. SDL's
// software renderer would otherwise rotate it in every frame through temporary surfaces, which
// costs time and a handful of allocations per draw.
//
// A full turn is cut into Steps(w, h) equal steps (a multiple of four, so quarter turns are exact),
// fine enough that the corners of the image stay within about 1.5 pixels of the exact angle; sides
// above 24 pixels are made at even sizes only (QuantizedSide), at most a pixel off. The
// image is rasterized at its exact size once (see SdlSpriteCache::ExactSurface), then turned with
// bilinear sampling into the bounding box of the turned rectangle; that box has the parity of the
// unturned size, so both share their centre on whole pixels. New images are made at most
// `NewPerFrame` per frame: beyond that a neighbouring step already made stands in, or the caller
// draws the slow way for a frame. A size asked for fewer than SdlSpriteCache::MissesBeforeExact
// times (one still changing) is not made at all. Least recently used images go first once the
// cache holds more than its limits. An image drawn at several steps (one spinning) gets its other
// steps made ahead, a few at the end of each frame, so a steady spin soon makes nothing new.
// Main thread only, like the sprite cache it draws from; the renderer outlives it.
#pragma once

#include <cstddef>
#include <list>
#include <unordered_map>
#include <vector>

#include "engine/sdl/SdlSpriteCache.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace Engine {

class SdlRotationCache {
public:
    struct Limits {
        std::size_t MaxTextures = 3072;
        std::size_t MaxBytes = std::size_t{32} << 20;
        int NewPerFrame = 64;
        // Steps of a spinning image made ahead at the end of a frame.
        int AheadPerFrame = 32;
    };
    struct Counters {
        long Rotations = 0;
        long SourceRasters = 0;
        long Hits = 0;
        long StandIns = 0;  // a neighbouring step drawn instead (this frame's budget was spent)
        long Evictions = 0;
    };

    // Larger images are rarely turned; they keep the renderer's general path.
    static constexpr int MaxSide = 128;

    // A turned image, trimmed to its pixels that are not clear (a turned disc is no larger than
    // the disc): the texture covers (OffsetX, OffsetY, Width, Height) of the turned bounding box
    // of BoxWidth x BoxHeight.
    struct Turned {
        SDL_Texture* Texture = nullptr;
        int Width = 0, Height = 0;
        int OffsetX = 0, OffsetY = 0;
        int BoxWidth = 0, BoxHeight = 0;
    };

    SdlRotationCache(SDL_Renderer* renderer, SdlSpriteCache& sprites, Limits limits);
    SdlRotationCache(SDL_Renderer* renderer, SdlSpriteCache& sprites)
        : SdlRotationCache(renderer, sprites, Limits{}) {}
    ~SdlRotationCache();
    SdlRotationCache(const SdlRotationCache&) = delete;
    SdlRotationCache& operator=(const SdlRotationCache&) = delete;

    static bool Eligible(int pixelWidth, int pixelHeight) {
        return pixelWidth > 0 && pixelHeight > 0 && pixelWidth <= MaxSide && pixelHeight <= MaxSide;
    }
    // The number of steps of a full turn for an image of this size.
    static int Steps(int pixelWidth, int pixelHeight);
    // The nearest step (0 .. steps - 1) to a clockwise angle in degrees, any sign or size.
    static int StepOf(double degrees, int steps);
    // The side a turned image is made at for a drawn side: exact up to 24 pixels, then the
    // nearest even number, so a size changing every frame (a particle shrinking) finds an image
    // at most a pixel off among half as many.
    static int QuantizedSide(int side) { return side <= 24 ? side : (side + 1) / 2 * 2; }

    // `sprite` at pixelWidth x pixelHeight turned clockwise by step / Steps(...) of a full turn;
    // its box has the parity of pixelWidth and pixelHeight, centred on the same point. A null
    // Texture: not made (a size still changing, this frame's budget spent with no
    // neighbour made, or the sprite cannot be rasterized).
    Turned Get(UI::SpriteId sprite, int pixelWidth, int pixelHeight, int step);

    // A new frame: its budget of new images starts again.
    void BeginFrame() { madeThisFrame = 0; }
    // The end of a frame: some steps of spinning images are made ahead. Those whose top-left
    // pixel is clear are added to `introduce`, so the renderer can copy that pixel once (SDL
    // plans a texture's copy, allocating, at its first draw; better now than in a later frame).
    void MakeAhead(std::vector<SDL_Texture*>& introduce);
    // The renderer lost its textures (a device reset): they are made again when next drawn.
    void ReleaseTextures();

    // Turns an ARGB8888 surface clockwise by `radians` about its centre into a new one of
    // outWidth x outHeight (same centre), sampling bilinearly; pixels from outside are clear.
    static SDL_Surface* Rotate(const SDL_Surface* source, double radians, int outWidth, int outHeight);
    // The size of the bounding box of a w x h rectangle turned by `radians`, with w's and h's
    // parity.
    static void RotatedSize(int w, int h, double radians, int& outWidth, int& outHeight);

    const Counters& Stats() const { return counters; }
    std::size_t CachedTextures() const { return lru.size(); }
    std::size_t CachedBytes() const { return cachedBytes; }

private:
    struct Key {
        UI::SpriteId sprite = 0;
        int width = 0;
        int height = 0;
        int step = 0;  // -1: the unturned source surface
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            std::size_t h = static_cast<std::size_t>(k.sprite) * 0x9E3779B97F4A7C15ull;
            for (int v : {k.width, k.height, k.step}) h = (h ^ static_cast<std::size_t>(v + 1)) * 0x100000001B3ull;
            return h;
        }
    };
    struct Entry {
        Key key;
        Turned image;
    };

    // An unturned raster of a size being turned, so each angle costs only the turn.
    struct Source {
        SDL_Surface* surface = nullptr;  // null: it could not be made (not tried again)
        int made = 0;                    // steps made for a draw
        int ahead = 0;                   // the next step to make ahead
    };

    Turned* Find(const Key& key);
    Source* SourceFor(const Key& sourceKey);
    Turned Make(const Key& key, const SDL_Surface* source, bool* cornerClear = nullptr);
    void Evict();
    static double Radians(int step, int steps);

    SDL_Renderer* renderer;
    SdlSpriteCache& sprites;
    Limits limits;
    std::list<Entry> lru;  // most recently drawn first
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> entries;
    std::unordered_map<Key, Source, KeyHash> sources;
    std::unordered_map<Key, int, KeyHash> misses;
    std::size_t cachedBytes = 0;
    int madeThisFrame = 0;
    Counters counters;
};

}  // namespace Engine
