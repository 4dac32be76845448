/*
 * Turns a font id, a pixel size and a line of UTF-8 into pixel sizes and white textures. Resolve
 * picks a usable family, Open gives its font at one size, and Lookup finds or makes the entry for
 * one text. Width and Render share those entries, so a line measured first gets its texture later,
 * on its first Render. Lookup and Render end additions with Evict, which works from the back of
 * the list, so whatever was just used must be at the front.
 */
#include "engine/sdl/SdlTextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/core/EngineLog.h"

namespace Engine {

SdlTextCache::SdlTextCache(SDL_Renderer* renderer, std::filesystem::path bundledFontsDir, Limits limits)
    : renderer(renderer), bundledDir(std::move(bundledFontsDir)), limits(limits) {
    // In FontId order: Title, Body, Bold, Fallback. The title face is EB Garamond's regular cut
    // drawn bold: Debian's bold cut has no accented letters (no "í" for "Desafíos").
    const std::pair<const char*, const char*> files[] = {
        {"EBGaramond12-Regular.otf", "/usr/share/fonts/opentype/ebgaramond"},
        {"Lato-Regular.ttf", "/usr/share/fonts/truetype/lato"},
        {"Lato-Bold.ttf", "/usr/share/fonts/truetype/lato"},
        {"DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu"},
    };
    for (const auto& [file, dir] : files) {
        Family& family = families.emplace_back();
        family.file = file;
        family.systemDir = dir;
    }
    open.reserve(32);
    scratch.reserve(256);
}

// Fonts are closed here and nowhere else, so the cache must be destroyed before TTF_Quit and
// before its renderer.
SdlTextCache::~SdlTextCache() {
    for (Entry& e : lru)
        if (e.texture != nullptr) SDL_DestroyTexture(e.texture);
    for (OpenFont& f : open) TTF_CloseFont(f.font);
}

UI::FontId SdlTextCache::Find(std::string_view name) {
    if (name == "title") return Title;
    if (name == "body") return Body;
    if (name == "bold") return Bold;
    if (std::find(warnedNames.begin(), warnedNames.end(), name) == warnedNames.end()) {
        warnedNames.emplace_back(name);
        EngineLog::Warning("text: unknown font \"" + std::string(name) + "\"; using the body font");
    }
    return Body;
}

// Gives the index of a family that can be used, or -1 when the fallback is broken too. An id out
// of range counts as Body. The loop runs at most twice: once for the family asked for, once for
// Fallback.
int SdlTextCache::Resolve(UI::FontId font) {
    int family = font >= 0 && font < static_cast<int>(families.size()) ? font : Body;
    for (;;) {
        Family& f = families[static_cast<std::size_t>(family)];
        if (!f.resolved) {
            // Set before the search, so a family that fails is neither searched for nor logged
            // again on later calls.
            f.resolved = true;
            std::error_code ec;
            const auto bundled = bundledDir / f.file;
            const auto system = std::filesystem::path(f.systemDir) / f.file;
            if (std::filesystem::is_regular_file(bundled, ec))
                f.path = bundled;
            else if (std::filesystem::is_regular_file(system, ec))
                f.path = system;
            if (f.path.empty()) {
                f.broken = true;
                EngineLog::Warning("text: font " + std::string(f.file) + " is in neither " + bundledDir.string() +
                                   " nor " + f.systemDir +
                                   (family == Fallback ? "; text is not drawn" : "; using DejaVu Sans"));
            } else if (Open(family, 16) == nullptr) {
                f.broken = true;
            }
        }
        // Open can also set this flag later, at another size; from then on the whole family
        // resolves to Fallback.
        if (!f.broken) return family;
        if (family == Fallback) return -1;
        family = Fallback;
    }
}

// Needs the path that Resolve has set. Fonts stay open until the destructor, so a returned pointer
// remains valid as long as the cache.
_TTF_Font* SdlTextCache::Open(int family, int pixelSize) {
    for (const OpenFont& f : open)
        if (f.family == family && f.pixelSize == pixelSize) return f.font;
    Family& f = families[static_cast<std::size_t>(family)];
    TTF_Font* font = TTF_OpenFont(f.path.string().c_str(), pixelSize);
    if (font == nullptr) {
        if (!f.broken)
            EngineLog::Warning("text: cannot open font " + f.path.string() + " (" + TTF_GetError() + ")" +
                               (family == Fallback ? "; text is not drawn" : "; using DejaVu Sans"));
        f.broken = true;
        return nullptr;
    }
    // Set once at opening, so that measuring and rendering both use the bold widths.
    if (family == Title) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    open.push_back({family, pixelSize, font});
    ++counters.FontsOpened;
    return font;
}

std::filesystem::path SdlTextCache::FontFile(UI::FontId font) {
    const int family = Resolve(font);
    return family < 0 ? std::filesystem::path{} : families[static_cast<std::size_t>(family)].path;
}

SdlTextCache::PixelMetrics SdlTextCache::Metrics(UI::FontId font, int pixelSize) {
    const int family = Resolve(font);
    TTF_Font* f = family >= 0 ? Open(family, pixelSize) : nullptr;
    if (f == nullptr) return {pixelSize * 4 / 5, pixelSize * 6 / 5};
    return {TTF_FontAscent(f), TTF_FontLineSkip(f)};
}

// SDL_ttf needs a terminating null, which a string_view may lack. The pointer holds only until the
// next call, which overwrites the buffer.
const char* SdlTextCache::Terminated(std::string_view utf8) {
    scratch.assign(utf8);
    return scratch.c_str();
}

SdlTextCache::Entry* SdlTextCache::Lookup(int family, int pixelSize, std::string_view utf8) {
    if (const auto it = entries.find(Key{family, pixelSize, utf8}); it != entries.end()) {
        // Splicing moves the node without invalidating its iterator, so the map needs no update.
        lru.splice(lru.begin(), lru, it->second);
        return &*it->second;
    }
    TTF_Font* font = Open(family, pixelSize);
    if (font == nullptr) return nullptr;
    Entry entry;
    entry.family = family;
    entry.pixelSize = pixelSize;
    entry.text = std::string(utf8);
    // A failed measurement is kept as 0 x 0 and is not tried again while the entry lives.
    if (!utf8.empty() && TTF_SizeUTF8(font, Terminated(utf8), &entry.width, &entry.height) != 0) {
        entry.width = 0;
        entry.height = 0;
    }
    ++counters.Measures;
    lru.push_front(std::move(entry));
    // The key must view the text inside the list node, not the caller's, which may be gone after
    // this call. It is taken after the move because moving a short string changes where its
    // characters lie.
    entries.emplace(Key{family, pixelSize, lru.front().text}, lru.begin());
    Evict();
    return &lru.front();
}

int SdlTextCache::Width(UI::FontId font, int pixelSize, std::string_view utf8) {
    if (utf8.empty()) return 0;
    const int family = Resolve(font);
    const Entry* entry = family >= 0 ? Lookup(family, pixelSize, utf8) : nullptr;
    // Estimates half the pixel size per byte, not per character: 10 bytes at size 16 give 80.
    if (entry == nullptr) return static_cast<int>(utf8.size()) * pixelSize / 2;
    return entry->width;
}

// The cache keeps ownership of the texture: a later Width or Render may evict and destroy it, so
// draw it before asking for more text.
SdlTextCache::Image SdlTextCache::Render(UI::FontId font, int pixelSize, std::string_view utf8) {
    if (utf8.empty()) return {};
    const int family = Resolve(font);
    Entry* entry = family >= 0 ? Lookup(family, pixelSize, utf8) : nullptr;
    if (entry == nullptr) {
        if (!warnedNoFont) {
            warnedNoFont = true;
            EngineLog::Warning("text: no font can be opened; text is drawn as boxes");
        }
        return {};
    }
    if (entry->texture != nullptr) {
        ++counters.RenderHits;
        return {entry->texture, entry->textureWidth, entry->textureHeight};
    }
    TTF_Font* f = Open(family, pixelSize);
    SDL_Surface* surface =
        f != nullptr ? TTF_RenderUTF8_Blended(f, Terminated(utf8), SDL_Color{255, 255, 255, 255}) : nullptr;
    if (surface == nullptr) return {};
    entry->texture = SDL_CreateTextureFromSurface(renderer, surface);
    entry->textureWidth = surface->w;
    entry->textureHeight = surface->h;
    SDL_FreeSurface(surface);
    // The entry stays without a texture, so the next Render tries again.
    if (entry->texture == nullptr) return {};
    SDL_SetTextureBlendMode(entry->texture, SDL_BLENDMODE_BLEND);
    ++counters.TexturesCreated;
    // Counted at 4 bytes a pixel, so 100 x 20 adds 8000. Evict must subtract by the same formula
    // or the total drifts.
    cachedBytes += static_cast<std::size_t>(entry->textureWidth) * static_cast<std::size_t>(entry->textureHeight) * 4;
    const Image image{entry->texture, entry->textureWidth, entry->textureHeight};
    Evict();
    return image;
}

void SdlTextCache::ReleaseTextures() {
    for (Entry& e : lru) {
        if (e.texture != nullptr) SDL_DestroyTexture(e.texture);
        e.texture = nullptr;
    }
    cachedBytes = 0;
}

void SdlTextCache::Evict() {
    // The newest entry always survives, even if its texture alone exceeds MaxBytes; Lookup and
    // Render rely on this when they use it after evicting.
    while (lru.size() > 1 && (lru.size() > limits.MaxEntries || cachedBytes > limits.MaxBytes)) {
        Entry& oldest = lru.back();
        if (oldest.texture != nullptr) {
            cachedBytes -=
                static_cast<std::size_t>(oldest.textureWidth) * static_cast<std::size_t>(oldest.textureHeight) * 4;
            SDL_DestroyTexture(oldest.texture);
        }
        // Erase from the map first: its key views the text that pop_back destroys.
        entries.erase(Key{oldest.family, oldest.pixelSize, oldest.text});
        lru.pop_back();
        ++counters.Evictions;
    }
}

}  // namespace Engine
