/*
 * Loads sprites by name from the art folder and hands out textures of them at the pixel size asked
 * for. Find gives each name an id, its index in `sprites`, and loads it once; Texture then returns
 * a PNG's single texture or looks up, borrows or makes an SVG raster of that size. Rasters live in
 * the list lru, which owns their textures, with the map rasters pointing into it and cachedBytes
 * as their sum. Whatever cannot be loaded or rasterized turns into a placeholder, so callers need
 * no error path of their own. ExactSurface goes past these caches and returns a surface for the
 * caller to own.
 */
#include "engine/sdl/SdlSpriteCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/EngineLog.h"

namespace Engine {

namespace {

// Limits the sides asked for and, in RasterSurface, the longer side of the intermediate SVG
// raster.
constexpr int MaxRasterSide = 4096;

bool ReadFile(const std::filesystem::path& path, std::vector<char>& out) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    std::ifstream in(path, std::ios::binary);
    // Checked before the resize, because file_size returns the largest possible value when it
    // fails.
    if (ec || !in) return false;
    out.resize(static_cast<std::size_t>(size));
    in.read(out.data(), static_cast<std::streamsize>(size));
    // A short read counts as a failure; an empty file reads successfully as zero bytes.
    return static_cast<std::uintmax_t>(in.gcount()) == size;
}

// The root element must give the image a size (a view box, or a width and a height); without
// one SDL_image rejects the file anyway, but leaks what it parsed.
bool HasSizedSvgRoot(const std::vector<char>& file) {
    const std::string_view text(file.data(), file.size());
    const auto open = text.find("<svg");
    if (open == std::string_view::npos) return false;
    // Only the text up to the first '>' counts, so a size on a child element does not pass for one
    // on the root.
    const auto close = text.find('>', open);
    if (close == std::string_view::npos) return false;
    const auto tag = text.substr(open, close - open);
    return tag.find("viewBox") != std::string_view::npos ||
           (tag.find("width") != std::string_view::npos && tag.find("height") != std::string_view::npos);
}

// Textures in the window's own format blit without a conversion on the software renderer.
SDL_Texture* TextureFrom(SDL_Renderer* renderer, SDL_Surface* surface) {
    // The surface stays the caller's to free. If the conversion fails, the texture is made from
    // the surface as it is.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, converted != nullptr ? converted : surface);
    if (converted != nullptr) SDL_FreeSurface(converted);
    if (texture != nullptr) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

// Takes `argb` (ARGB8888) and gives it back at width x height, stretched smoothly if it is not.
SDL_Surface* Stretched(SDL_Surface* argb, int width, int height) {
    // The caller must go on with the returned pointer only: `argb` is either that same surface or
    // already freed, also when null is returned.
    if (argb->w == width && argb->h == height) return argb;
    SDL_Surface* exact = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (exact != nullptr && SDL_SoftStretchLinear(argb, nullptr, exact, nullptr) != 0) {
        SDL_FreeSurface(exact);
        exact = nullptr;
    }
    SDL_FreeSurface(argb);
    return exact;
}

}  // namespace

SdlSpriteCache::SdlSpriteCache(SDL_Renderer* renderer, std::filesystem::path artDir, Limits limits)
    : renderer(renderer), artDir(std::move(artDir)), limits(limits) {
    // Real sprites therefore start at id 1, and Texture can treat ids of 0 and below as the
    // placeholder.
    sprites.emplace_back();  // id 0: the placeholder
    sprites.back().name = "<placeholder>";
}

SdlSpriteCache::~SdlSpriteCache() {
    for (Raster& r : lru) SDL_DestroyTexture(r.image.Texture);
    for (Sprite& s : sprites)
        if (s.png != nullptr) SDL_DestroyTexture(s.png);
    if (placeholder != nullptr) SDL_DestroyTexture(placeholder);
}

void SdlSpriteCache::LoadSliceTable() {
    // Set before anything can fail, so a missing or broken table is not read, or logged, again for
    // every new sprite.
    sliceTableLoaded = true;
    const auto path = artDir / "sprites.json";
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;
    std::vector<char> text;
    if (!ReadFile(path, text)) {
        EngineLog::Warning("art: cannot read " + path.string() + "; no nine-slice borders declared");
        return;
    }
    // The last argument turns exceptions off: broken JSON comes back as a discarded value, tested
    // next.
    const auto json = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        EngineLog::Warning("art: " + path.string() + " is not a JSON object; no nine-slice borders declared");
        return;
    }
    for (const auto& [name, entry] : json.items()) {
        const auto slice = entry.is_object() ? entry.find("slice") : entry.end();
        if (!entry.is_object() || slice == entry.end()) continue;
        // Checked in full before the get calls below, which throw on a value that is not a number.
        // One bad entry is skipped and the others still count.
        const bool good =
            slice->is_array() && slice->size() == 4 &&
            std::all_of(slice->begin(), slice->end(), [](const auto& v) { return v.is_number() && v >= 0; });
        if (!good) {
            EngineLog::Warning("art: " + path.string() + ": \"" + name +
                               "\".slice must be four numbers [left, top, right, bottom]; ignored");
            continue;
        }
        sliceTable.emplace(name, UI::Insets{(*slice)[0].get<float>(), (*slice)[1].get<float>(),
                                            (*slice)[2].get<float>(), (*slice)[3].get<float>()});
    }
}

UI::SpriteId SdlSpriteCache::Find(std::string_view name) {
    if (const auto it = ids.find(name); it != ids.end()) return it->second;
    if (!sliceTableLoaded) LoadSliceTable();
    // The id is the index the new element is about to take. Name and id are recorded before
    // loading, so a sprite that fails is not searched for on disk, or logged, at each lookup.
    const auto id = static_cast<UI::SpriteId>(sprites.size());
    sprites.emplace_back();
    Sprite& sprite = sprites.back();
    sprite.name = std::string(name);
    ids.emplace(sprite.name, id);
    Load(sprite);
    // Borders are set here rather than in Load, so a reload from ReleaseTextures leaves them as
    // they are.
    if (sprite.kind != Kind::Placeholder)
        if (const auto slice = sliceTable.find(name); slice != sliceTable.end()) sprite.borders = slice->second;
    return id;
}

void SdlSpriteCache::Load(Sprite& sprite) {
    const auto svgPath = artDir / (sprite.name + ".svg");
    const auto pngPath = artDir / (sprite.name + ".png");
    std::error_code ec;
    // An SVG wins over a PNG of the same name, and a broken SVG does not fall back to the PNG:
    // each failure below returns. On failure `kind` is left as it was, which is why
    // ReleaseTextures resets it first.
    if (std::filesystem::is_regular_file(svgPath, ec)) {
        if (!ReadFile(svgPath, sprite.svg)) {
            EngineLog::Warning("art: cannot read " + svgPath.string() + "; drawing a placeholder");
            return;
        }
        // Parsing at the natural size gives the view box in points and rejects a broken file now
        // rather than at every draw.
        if (!HasSizedSvgRoot(sprite.svg)) {
            EngineLog::Warning("art: broken sprite " + svgPath.string() +
                               " (no <svg> element with a viewBox or a width and height); drawing a placeholder");
            sprite.svg.clear();
            return;
        }
        // The stream reads straight from sprite.svg without copying it. The bytes are kept after
        // loading because RasterSurface parses them again for each size.
        SDL_RWops* rw = SDL_RWFromConstMem(sprite.svg.data(), static_cast<int>(sprite.svg.size()));
        SDL_Surface* natural = rw != nullptr ? IMG_LoadSizedSVG_RW(rw, 0, 0) : nullptr;
        if (rw != nullptr) SDL_RWclose(rw);
        if (natural == nullptr || natural->w <= 0 || natural->h <= 0) {
            EngineLog::Warning("art: broken sprite " + svgPath.string() + " (" + SDL_GetError() +
                               "); drawing a placeholder");
            if (natural != nullptr) SDL_FreeSurface(natural);
            sprite.svg.clear();
            return;
        }
        sprite.size = {static_cast<float>(natural->w), static_cast<float>(natural->h)};
        SDL_FreeSurface(natural);
        sprite.kind = Kind::Svg;
        return;
    }
    if (std::filesystem::is_regular_file(pngPath, ec)) {
        SDL_Surface* surface = IMG_Load(pngPath.string().c_str());
        SDL_Texture* texture = surface != nullptr ? TextureFrom(renderer, surface) : nullptr;
        if (texture == nullptr) {
            EngineLog::Warning("art: broken sprite " + pngPath.string() + " (" + SDL_GetError() +
                               "); drawing a placeholder");
            if (surface != nullptr) SDL_FreeSurface(surface);
            return;
        }
        sprite.png = texture;
        sprite.pngOpaque = surface->format->Amask == 0;
        // Having an alpha channel does not make an image translucent, so the pixels decide. If the
        // conversion fails the flag stays false, and blending still draws the image correctly.
        if (!sprite.pngOpaque)
            if (SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0)) {
                sprite.pngOpaque = IsOpaque(argb);
                SDL_FreeSurface(argb);
            }
        sprite.pngWidth = surface->w;
        sprite.pngHeight = surface->h;
        sprite.size = {static_cast<float>(surface->w), static_cast<float>(surface->h)};
        SDL_FreeSurface(surface);
        sprite.kind = Kind::Png;
        return;
    }
    EngineLog::Warning("art: missing sprite " + svgPath.string() + " (nor .png); drawing a placeholder");
}

const SdlSpriteCache::Sprite* SdlSpriteCache::Get(UI::SpriteId id) const {
    // Never returns null: an id out of range reads as the placeholder sprite.
    if (id < 0 || static_cast<std::size_t>(id) >= sprites.size()) return &sprites[PlaceholderId];
    return &sprites[static_cast<std::size_t>(id)];
}

UI::Vec2 SdlSpriteCache::Size(UI::SpriteId sprite) const {
    return Get(sprite)->size;
}

UI::Insets SdlSpriteCache::Borders(UI::SpriteId sprite) const {
    return Get(sprite)->borders;
}

bool SdlSpriteCache::IsPlaceholder(UI::SpriteId sprite) const {
    return Get(sprite)->kind == Kind::Placeholder;
}

bool SdlSpriteCache::IsVector(UI::SpriteId sprite) const {
    return Get(sprite)->kind == Kind::Svg;
}

bool SdlSpriteCache::Find(const Key& key, Image& image) {
    const auto it = rasters.find(key);
    if (it == rasters.end()) return false;
    // A hit becomes the most recently used; the iterators in rasters survive the splice. On a miss
    // `image` is left untouched.
    lru.splice(lru.begin(), lru, it->second);
    ++counters.Hits;
    image = it->second->image;
    return true;
}

int SdlSpriteCache::Miss(const Key& key) {
    // Keys that stopped being asked for are forgotten wholesale now and then.
    if (misses.size() > 1024) misses.clear();
    // The count includes this request, so the first one returns 1.
    return ++misses[key];
}

void SdlSpriteCache::Keep(const Key& key, Image image) {
    // Takes over the texture; the key must not be in rasters yet, or the new node could not be
    // found by key. The miss count goes as well, so a size evicted later counts from 1 again.
    misses.erase(key);
    lru.push_front({key, image});
    rasters.emplace(key, lru.begin());
    cachedBytes += static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height) * 4;
    Evict();
}

SdlSpriteCache::Image SdlSpriteCache::Texture(UI::SpriteId id, int pixelWidth, int pixelHeight) {
    if (id <= 0 || static_cast<std::size_t>(id) >= sprites.size()) return Placeholder();
    Sprite& sprite = sprites[static_cast<std::size_t>(id)];
    switch (sprite.kind) {
        case Kind::Placeholder:
            return Placeholder();
        case Kind::Png:
            // A PNG comes back at its own size whatever was asked, so callers must go by the
            // returned Width and Height.
            return {sprite.png, sprite.pngWidth, sprite.pngHeight, sprite.pngOpaque};
        case Kind::Svg:
            break;
    }
    // Clamped before the lookup, so a request for 0 shares the raster of 1 and one for 5000 that
    // of 4096.
    const Key key{id, std::clamp(pixelWidth, 1, MaxRasterSide), std::clamp(pixelHeight, 1, MaxRasterSide)};
    Image image;
    if (Find(key, image)) return image;
    // With no raster close enough, even the first request makes one at the exact size.
    if (Miss(key) < MissesBeforeExact) {
        // A size that is still changing: stretch the nearest raster within 10 %.
        const Raster* nearest = nullptr;
        int best = 0;
        for (const Raster& r : lru) {
            if (r.key.sprite != id || r.key.l >= 0) continue;
            const int dw = std::abs(r.key.width - key.width);
            const int dh = std::abs(r.key.height - key.height);
            // For a request of 100 x 50, a raster of 108 x 46 passes (80 <= 100, 40 <= 50) with a
            // distance of 12; one 111 wide fails (110 > 100).
            if (dw * 10 > key.width || dh * 10 > key.height) continue;
            if (nearest == nullptr || dw + dh < best) {
                nearest = &r;
                best = dw + dh;
            }
        }
        // Borrowing does not move the raster to the front of the list, so it ages as if unused.
        if (nearest != nullptr) return nearest->image;
    }
    // A failure here has already turned the sprite into a placeholder, so later requests stop at
    // the switch above instead of trying again.
    image = Rasterize(sprite, key.width, key.height);
    if (image.Texture == nullptr) return Placeholder();
    Keep(key, image);
    return image;
}

SDL_Surface* SdlSpriteCache::RasterSurface(const Sprite& sprite, int width, int height) {
    // One uniform scale (the SVG keeps its proportions): the larger of the two, so neither axis
    // is magnified afterwards, but at most twice the smaller one so a long thin stretch does not
    // rasterize a huge image to shrink it again.
    const float sx = static_cast<float>(width) / sprite.size.x;
    const float sy = static_cast<float>(height) / sprite.size.y;
    // A 100 x 50 sprite drawn at 200 x 50 has scales 2 and 1 and is rasterized at 200 x 100, then
    // squeezed. Drawn at 1000 x 50 the scales are 10 and 1, and the limit of twice the smaller
    // keeps the raster at 200 x 100.
    float scale = std::min(std::max(sx, sy), 2 * std::min(sx, sy));
    scale = std::min(scale, static_cast<float>(MaxRasterSide) / std::max(sprite.size.x, sprite.size.y));
    // The small subtraction keeps float noise just above a whole number from adding a column. Only
    // the width is passed on; the height of 0 lets SDL_image derive it from the proportions.
    const int rasterWidth = std::max(1, static_cast<int>(std::ceil(sprite.size.x * scale - 1e-3f)));
    SDL_RWops* rw = SDL_RWFromConstMem(sprite.svg.data(), static_cast<int>(sprite.svg.size()));
    SDL_Surface* surface = rw != nullptr ? IMG_LoadSizedSVG_RW(rw, rasterWidth, 0) : nullptr;
    if (rw != nullptr) SDL_RWclose(rw);
    if (surface == nullptr) return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    return argb != nullptr ? Stretched(argb, width, height) : nullptr;
}

SdlSpriteCache::Image SdlSpriteCache::Rasterize(Sprite& sprite, int width, int height) {
    // Stretched once to the exact size, so every draw is a 1:1 copy.
    SDL_Surface* exact = RasterSurface(sprite, width, height);
    SDL_Texture* texture = exact != nullptr ? TextureFrom(renderer, exact) : nullptr;
    // Size and opacity are read now because the surface is freed before the image is returned.
    const Image image{texture, exact != nullptr ? exact->w : 0, exact != nullptr ? exact->h : 0,
                      exact != nullptr && IsOpaque(exact)};
    if (exact != nullptr) SDL_FreeSurface(exact);
    if (texture == nullptr) {
        EngineLog::Warning("art: cannot rasterize " + (artDir / (sprite.name + ".svg")).string() + " at " +
                           std::to_string(width) + "x" + std::to_string(height) + " (" + SDL_GetError() +
                           "); drawing a placeholder");
        // Permanent for this sprite. Its rasters still in the list are no longer reached by
        // Texture and leave by eviction or release.
        sprite.kind = Kind::Placeholder;
        sprite.svg.clear();
        return {};
    }
    ++counters.Rasterizations;
    return image;
}

SDL_Surface* SdlSpriteCache::ExactSurface(UI::SpriteId id, int pixelWidth, int pixelHeight) {
    // Nothing is cached here: each call parses or reads the image again, and the caller keeps and
    // frees the result. Placeholders give null.
    if (id <= 0 || static_cast<std::size_t>(id) >= sprites.size()) return nullptr;
    const Sprite& sprite = sprites[static_cast<std::size_t>(id)];
    const int w = std::clamp(pixelWidth, 1, MaxRasterSide);
    const int h = std::clamp(pixelHeight, 1, MaxRasterSide);
    if (sprite.kind == Kind::Svg) return RasterSurface(sprite, w, h);
    if (sprite.kind != Kind::Png) return nullptr;
    // Read from the file again, since loading kept only the texture and freed the pixels.
    SDL_Surface* loaded = IMG_Load((artDir / (sprite.name + ".png")).string().c_str());
    if (loaded == nullptr) return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    return argb != nullptr ? Stretched(argb, w, h) : nullptr;
}

bool SdlSpriteCache::IsOpaque(const SDL_Surface* surface) {
    // False is the careful answer for null or another format: the image is then blended, which is
    // right for opaque pixels too.
    if (surface == nullptr || surface->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}

void SdlSpriteCache::Evict() {
    // Stops at one entry, so the raster Keep has just put in front survives even when it alone is
    // over the limit.
    while (lru.size() > 1 && (lru.size() > limits.MaxTextures || cachedBytes > limits.MaxBytes)) {
        Raster& oldest = lru.back();
        cachedBytes -= static_cast<std::size_t>(oldest.image.Width) * static_cast<std::size_t>(oldest.image.Height) * 4;
        SDL_DestroyTexture(oldest.image.Texture);
        rasters.erase(oldest.key);
        lru.pop_back();
        ++counters.Evictions;
    }
}

void SdlSpriteCache::ReleaseTextures(bool all) {
    for (auto it = lru.begin(); it != lru.end();) {
        // Unless `all` is set, entries with a negative key.l stay and only the others are dropped.
        if (!all && it->key.l < 0) {
            ++it;
            continue;
        }
        cachedBytes -= static_cast<std::size_t>(it->image.Width) * static_cast<std::size_t>(it->image.Height) * 4;
        SDL_DestroyTexture(it->image.Texture);
        // The map entry goes first, because erasing the list node destroys the key it is looked up
        // by.
        rasters.erase(it->key);
        it = lru.erase(it);
    }
    if (!all) return;
    for (Sprite& sprite : sprites) {
        if (sprite.kind != Kind::Png) continue;
        SDL_DestroyTexture(sprite.png);
        // Pointer and kind are reset before loading, so if the file has gone the sprite is a clean
        // placeholder and the destructor does not destroy the old texture twice. Ids and borders
        // stay valid. SVG sprites need nothing here: their rasters are made again on request.
        sprite.png = nullptr;
        sprite.kind = Kind::Placeholder;
        Load(sprite);
    }
    if (placeholder != nullptr) SDL_DestroyTexture(placeholder);
    placeholder = nullptr;
}

SdlSpriteCache::Image SdlSpriteCache::Placeholder() {
    constexpr int Side = 64;
    constexpr int Cell = 16;
    // Made at the first request and again after a full release. It is kept outside the list, so it
    // is neither counted in cachedBytes nor evicted. If it cannot be made, the empty image is
    // returned and the next call tries again.
    if (placeholder == nullptr) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, Side, Side, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface == nullptr) return {};
        auto* pixels = static_cast<std::uint32_t*>(surface->pixels);
        // Cells of 16 pixels alternate: (0, 0) is magenta, (16, 0) black, (16, 16) magenta again.
        // Each has full alpha, so the image can be reported as opaque.
        for (int y = 0; y < Side; ++y)
            for (int x = 0; x < Side; ++x)
                pixels[y * (surface->pitch / 4) + x] = ((x / Cell + y / Cell) % 2 == 0) ? 0xFFFF00FFu : 0xFF000000u;
        placeholder = SDL_CreateTextureFromSurface(renderer, surface);
        SDL_FreeSurface(surface);
        if (placeholder == nullptr) return {};
        SDL_SetTextureBlendMode(placeholder, SDL_BLENDMODE_BLEND);
        // Nearest sampling keeps the cell edges hard when the square is stretched.
        SDL_SetTextureScaleMode(placeholder, SDL_ScaleModeNearest);
    }
    return {placeholder, Side, Side, true};
}

}  // namespace Engine
