/*
 * Makes turned sprite images and keeps them as textures. Get is the draw-time path: it looks for
 * the exact step, settles for a neighbour when the frame's budget is spent, and otherwise turns a
 * source raster through Make. MakeAhead fills in further steps from the same rasters. The list lru
 * owns the textures and the map entries points into it, so both and cachedBytes have to change
 * together. Rasters and turns share the count madeThisFrame, which BeginFrame resets; without that
 * call Get soon returns only cached images or nothing.
 */
#include "engine/sdl/SdlRotationCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace Engine {

namespace {

// Both limits are multiples of four, so the clamp in Steps keeps quarter turns on whole steps.
constexpr int MinSteps = 16;
constexpr int MaxSteps = 512;

// cos and sin of a quarter turn come out a rounding error away from 0; exactly 0 keeps a quarter
// turn a plain reordering of pixels.
void CosSin(double radians, double& c, double& s) {
    c = std::cos(radians);
    s = std::sin(radians);
    if (std::fabs(c) < 1e-12) c = 0;
    if (std::fabs(s) < 1e-12) s = 0;
}

}  // namespace

SdlRotationCache::SdlRotationCache(SDL_Renderer* renderer, SdlSpriteCache& sprites, Limits limits)
    : renderer(renderer), sprites(sprites), limits(limits) {}

SdlRotationCache::~SdlRotationCache() {
    for (Entry& e : lru) SDL_DestroyTexture(e.image.Texture);
    for (auto& [key, source] : sources)
        if (source.surface != nullptr) SDL_FreeSurface(source.surface);
}

int SdlRotationCache::Steps(int w, int h) {
    // One step moves a corner by about three pixels, so the nearest step is within one and a
    // half: finer would multiply the images of a spinning particle for no visible difference.
    const double radius = std::hypot(static_cast<double>(w), static_cast<double>(h)) / 2;
    // Rounded up to a multiple of four. For 24 x 24 the radius is 16.97 and the circumference
    // 106.6, so 8.89 becomes 9 and gives 36 steps of 10 degrees.
    const int steps = static_cast<int>(std::ceil(2 * std::numbers::pi * radius / 3 / 4)) * 4;
    return std::clamp(steps, MinSteps, MaxSteps);
}

int SdlRotationCache::StepOf(double degrees, int steps) {
    const double turns = degrees / 360;
    // floor makes negative angles wrap too: -90 degrees at 36 steps is a fraction of 0.75, step
    // 27. The modulo below catches rounding up to a full turn: 359 degrees rounds to 36 and
    // becomes 0.
    const double fraction = turns - std::floor(turns);
    return static_cast<int>(std::lround(fraction * steps)) % steps;
}

double SdlRotationCache::Radians(int step, int steps) {
    return 2 * std::numbers::pi * static_cast<double>(step) / static_cast<double>(steps);
}

void SdlRotationCache::RotatedSize(int w, int h, double radians, int& outWidth, int& outHeight) {
    double c = 0, s = 0;
    CosSin(radians, c, s);
    c = std::fabs(c);
    s = std::fabs(s);
    auto side = [](double extent, int parityOf) {
        // The tolerance keeps rounding noise from adding a pixel; a differing parity then adds
        // one. A 5 x 4 image turned a quarter covers 4 x 5 and gets a box of 5 x 6.
        int n = std::max(1, static_cast<int>(std::ceil(extent - 1e-6)));
        if ((n - parityOf) % 2 != 0) ++n;
        return n;
    };
    outWidth = side(w * c + h * s, w);
    outHeight = side(w * s + h * c, h);
}

SDL_Surface* SdlRotationCache::Rotate(const SDL_Surface* source, double radians, int outWidth, int outHeight) {
    // The code below reads and writes whole 32-bit pixels, so other formats are refused. The
    // caller frees the returned surface.
    if (source == nullptr || source->format->format != SDL_PIXELFORMAT_ARGB8888) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, outWidth, outHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (out == nullptr) return nullptr;
    double c = 0, s = 0;
    CosSin(radians, c, s);
    const int w = source->w, h = source->h;
    auto texel = [&](int x, int y) -> std::uint32_t {
        if (x < 0 || y < 0 || x >= w || y >= h) return 0;
        return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(source->pixels) +
                                                      static_cast<std::ptrdiff_t>(y) * source->pitch)[x];
    };
    for (int j = 0; j < outHeight; ++j) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(out->pixels) +
                                                     static_cast<std::ptrdiff_t>(j) * out->pitch);
        // Offsets run from the image's centre to the pixel's centre. With both widths 4 and no
        // turn, column 0 gives dx = -1.5 and sx = 0, exactly the first texel.
        const double dy = j + 0.5 - outHeight / 2.0;
        for (int i = 0; i < outWidth; ++i) {
            const double dx = i + 0.5 - outWidth / 2.0;
            // The output pixel's centre turned back into the source, in texel-centre coordinates.
            const double sx = c * dx + s * dy + w / 2.0 - 0.5;
            const double sy = -s * dx + c * dy + h / 2.0 - 0.5;
            const double fx0 = std::floor(sx), fy0 = std::floor(sy);
            const int x0 = static_cast<int>(fx0), y0 = static_cast<int>(fy0);
            const float fx = static_cast<float>(sx - fx0), fy = static_cast<float>(sy - fy0);
            // Premultiplied, so clear texels (whatever their colour) do not darken the edge.
            float a = 0, r = 0, g = 0, b = 0;
            auto add = [&](std::uint32_t p, float weight) {
                // An opaque red texel and a clear one at half weight each give a = 127.5 and r =
                // 255 * 127.5; dividing by a restores full red at alpha 128.
                const float pa = static_cast<float>(p >> 24) * weight;
                a += pa;
                r += static_cast<float>((p >> 16) & 0xFF) * pa;
                g += static_cast<float>((p >> 8) & 0xFF) * pa;
                b += static_cast<float>(p & 0xFF) * pa;
            };
            add(texel(x0, y0), (1 - fx) * (1 - fy));
            add(texel(x0 + 1, y0), fx * (1 - fy));
            add(texel(x0, y0 + 1), (1 - fx) * fy);
            add(texel(x0 + 1, y0 + 1), fx * fy);
            // Also keeps the divisions by a below away from zero.
            if (a < 0.5f) {
                row[i] = 0;
                continue;
            }
            auto channel = [](float v) { return static_cast<std::uint32_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
            row[i] = channel(a) << 24 | channel(r / a) << 16 | channel(g / a) << 8 | channel(b / a);
        }
    }
    return out;
}

SdlRotationCache::Turned* SdlRotationCache::Find(const Key& key) {
    const auto it = entries.find(key);
    if (it == entries.end()) return nullptr;
    // splice moves the node without invalidating the iterators held in entries.
    lru.splice(lru.begin(), lru, it->second);
    return &it->second->image;
}

SdlRotationCache::Source* SdlRotationCache::SourceFor(const Key& key) {
    if (const auto it = sources.find(key); it != sources.end()) return &it->second;
    // The sizes being turned are few; ones no longer drawn are forgotten wholesale now and then.
    if (sources.size() >= 64) {
        for (auto& [k, source] : sources)
            if (source.surface != nullptr) SDL_FreeSurface(source.surface);
        // Turned images stay cached, but the made and ahead counts go with the sources, and Get
        // counts misses for these sizes from the start again. Pointers returned earlier by
        // SourceFor die here.
        sources.clear();
    }
    SDL_Surface* surface = sprites.ExactSurface(key.sprite, key.width, key.height);
    // Counted even when the raster fails, as the work was done. The first turn of a size thus
    // spends two of the budget.
    ++madeThisFrame;
    if (surface != nullptr) ++counters.SourceRasters;
    return &sources.emplace(key, Source{surface, 0, 0}).first->second;
}

SdlRotationCache::Turned SdlRotationCache::Get(UI::SpriteId sprite, int w, int h, int step) {
    if (!Eligible(w, h)) return {};
    const int steps = Steps(w, h);
    step = ((step % steps) + steps) % steps;
    const Key key{sprite, w, h, step};
    if (const auto* hit = Find(key)) {
        ++counters.Hits;
        return *hit;
    }
    if (madeThisFrame >= limits.NewPerFrame) {
        // Looks outwards up to a sixteenth of a turn, nearest first. With 36 steps and step 0
        // asked, it tries 35, 1, 34 and 2; the modulo wraps them.
        for (int d = 1; d <= std::max(1, steps / 16); ++d)
            for (int near : {step - d, step + d})
                if (const auto* other = Find({sprite, w, h, ((near % steps) + steps) % steps})) {
                    ++counters.StandIns;
                    return *other;
                }
        return {};
    }
    const Key sourceKey{sprite, w, h, -1};
    if (!sources.contains(sourceKey)) {
        if (misses.size() > 1024) misses.clear();
        // Counts requests, not frames, and only while the size has no source raster; once it has
        // one, new steps are made at once.
        if (++misses[sourceKey] < SdlSpriteCache::MissesBeforeExact) return {};
        misses.erase(sourceKey);
    }
    Source* source = SourceFor(sourceKey);
    if (source->surface == nullptr) return {};
    ++source->made;
    return Make(key, source->surface);
}

SdlRotationCache::Turned SdlRotationCache::Make(const Key& key, const SDL_Surface* source, bool* cornerClear) {
    const double radians = Radians(key.step, Steps(key.width, key.height));
    int boxW = 0, boxH = 0;
    RotatedSize(key.width, key.height, radians, boxW, boxH);
    SDL_Surface* turned = Rotate(source, radians, boxW, boxH);
    ++madeThisFrame;
    if (turned == nullptr) return {};
    // Trimmed to what is not clear: the corners of the box cost a blend per pixel otherwise.
    int x0 = boxW, y0 = boxH, x1 = 0, y1 = 0;
    for (int y = 0; y < boxH; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(turned->pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * turned->pitch);
        for (int x = 0; x < boxW; ++x)
            if ((row[x] >> 24) != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x + 1);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y + 1);
            }
    }
    if (x1 <= x0 || y1 <= y0) x0 = y0 = 0, x1 = y1 = 1;  // nothing shows: one clear pixel
    // This surface only points into the pixels of `turned`, with its full pitch, so `turned` must
    // be freed after it and after the texture has been made from it.
    SDL_Surface* trimmed = SDL_CreateRGBSurfaceWithFormatFrom(
        static_cast<std::uint8_t*>(turned->pixels) + static_cast<std::ptrdiff_t>(y0) * turned->pitch + x0 * 4, x1 - x0,
        y1 - y0, 32, turned->pitch, SDL_PIXELFORMAT_ARGB8888);
    SDL_Texture* texture = trimmed != nullptr ? SDL_CreateTextureFromSurface(renderer, trimmed) : nullptr;
    if (cornerClear != nullptr && trimmed != nullptr)
        *cornerClear = (*static_cast<const std::uint32_t*>(trimmed->pixels) >> 24) == 0;
    if (trimmed != nullptr) SDL_FreeSurface(trimmed);
    SDL_FreeSurface(turned);
    if (texture == nullptr) return {};
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    ++counters.Rotations;
    const Turned image{texture, x1 - x0, y1 - y0, x0, y0, boxW, boxH};
    // The key must not be cached yet, as Get and MakeAhead check first: emplace would keep the old
    // iterator and leave this node unreachable by key.
    lru.push_front({key, image});
    entries.emplace(key, lru.begin());
    cachedBytes += static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height) * 4;
    Evict();
    return image;
}

void SdlRotationCache::MakeAhead(std::vector<SDL_Texture*>& introduce) {
    // Only images seen at a few steps: a sprite turned once to one angle stays one image.
    constexpr int SpinningAfter = 4;
    int budget = limits.AheadPerFrame;
    for (auto& [key, source] : sources) {
        if (source.surface == nullptr || source.made < SpinningAfter) continue;
        const int steps = Steps(key.width, key.height);
        while (source.ahead < steps && budget > 0) {
            const Key turned{key.sprite, key.width, key.height, source.ahead++};
            // Steps already made for a draw are passed over without spending budget. Since `ahead`
            // only grows, a step evicted later is made again by Get, not here.
            if (entries.contains(turned)) continue;
            bool cornerClear = false;
            const auto image = Make(turned, source.surface, &cornerClear);
            if (image.Texture != nullptr && cornerClear) introduce.push_back(image.Texture);
            --budget;
        }
        if (budget <= 0) return;
    }
}

void SdlRotationCache::Evict() {
    // The newest entry is never evicted, even if it alone exceeds the limits, so the image Make is
    // about to return stays valid.
    while (lru.size() > 1 && (lru.size() > limits.MaxTextures || cachedBytes > limits.MaxBytes)) {
        Entry& oldest = lru.back();
        cachedBytes -= static_cast<std::size_t>(oldest.image.Width) * static_cast<std::size_t>(oldest.image.Height) * 4;
        SDL_DestroyTexture(oldest.image.Texture);
        entries.erase(oldest.key);
        lru.pop_back();
        ++counters.Evictions;
    }
}

void SdlRotationCache::ReleaseTextures() {
    for (Entry& e : lru) SDL_DestroyTexture(e.image.Texture);
    // The source surfaces are ordinary memory and stay, so making an image again costs only the
    // turn.
    lru.clear();
    entries.clear();
    cachedBytes = 0;
}

}  // namespace Engine
