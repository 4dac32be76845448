// Rasterizes SVG sprites with SDL_image, the same nanosvg the game draws them with, and writes
// one PNG per sprite: a preview that shows exactly what the engine will show (librsvg and
// browsers draw some things nanosvg does not). Built and run by contact_sheet.sh.
//
//     preview SCALE OUTDIR FILE.svg...
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static SDL_Surface* Load(const char* path, int width, int height) {
    SDL_RWops* rw = SDL_RWFromFile(path, "rb");
    if (!rw) return NULL;
    SDL_Surface* surface = width > 0 ? IMG_LoadSizedSVG_RW(rw, width, height) : IMG_LoadSVG_RW(rw);
    SDL_RWclose(rw);
    return surface;
}

int main(int argc, char** argv) {
    if (argc < 4) {
        fprintf(stderr, "usage: %s SCALE OUTDIR FILE.svg...\n", argv[0]);
        return 2;
    }
    const float scale = (float)atof(argv[1]);
    int failures = 0;
    SDL_Init(0);
    IMG_Init(IMG_INIT_PNG);
    for (int i = 3; i < argc; ++i) {
        SDL_Surface* natural = Load(argv[i], 0, 0);
        if (!natural) {
            fprintf(stderr, "%s: %s\n", argv[i], IMG_GetError());
            ++failures;
            continue;
        }
        const int width = (int)(natural->w * scale), height = (int)(natural->h * scale);
        SDL_FreeSurface(natural);
        SDL_Surface* surface = Load(argv[i], width, height);
        const char* base = strrchr(argv[i], '/');
        base = base ? base + 1 : argv[i];
        const size_t stem = strlen(base) > 4 ? strlen(base) - 4 : strlen(base);
        char out[1024];
        snprintf(out, sizeof out, "%s/%.*s.png", argv[2], (int)stem, base);
        if (!surface || IMG_SavePNG(surface, out) != 0) {
            fprintf(stderr, "%s: %s\n", out, IMG_GetError());
            ++failures;
        }
        SDL_FreeSurface(surface);
    }
    IMG_Quit();
    SDL_Quit();
    return failures ? 1 : 0;
}
