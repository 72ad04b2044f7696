/* svg_preview: rasterise SVG files with SDL2_image (the same nanosvg renderer the game uses)
 * and write PNGs, so a picture can be checked exactly as the game will draw it.
 *
 *   svg_preview IN.svg OUT.png [WIDTH HEIGHT]
 *   svg_preview -d OUTDIR [-s SCALE] IN.svg...     (one OUTDIR/NAME.png per input)
 *
 * WIDTH/HEIGHT 0 (or omitted) keep the SVG's own size; SCALE multiplies the SVG's own size.
 * Run with SDL_VIDEODRIVER=dummy on a machine without a display.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static SDL_Surface *load_svg(const char *path, int w, int h)
{
    SDL_RWops *rw = SDL_RWFromFile(path, "rb");
    if (!rw) {
        fprintf(stderr, "%s: %s\n", path, SDL_GetError());
        return NULL;
    }
    SDL_Surface *s = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    if (!s)
        fprintf(stderr, "%s: %s\n", path, IMG_GetError());
    return s;
}

/* Size at SCALE times the SVG's own size: load once at its own size to learn it. */
static SDL_Surface *load_scaled(const char *path, double scale)
{
    if (scale == 1.0)
        return load_svg(path, 0, 0);
    SDL_Surface *own = load_svg(path, 0, 0);
    if (!own)
        return NULL;
    int w = (int)(own->w * scale + 0.5), h = (int)(own->h * scale + 0.5);
    SDL_FreeSurface(own);
    return load_svg(path, w < 1 ? 1 : w, h < 1 ? 1 : h);
}

static int save(SDL_Surface *s, const char *in, const char *out)
{
    if (IMG_SavePNG(s, out) != 0) {
        fprintf(stderr, "%s: %s\n", out, IMG_GetError());
        return 1;
    }
    printf("%s -> %s (%dx%d)\n", in, out, s->w, s->h);
    return 0;
}

static void usage(void)
{
    fprintf(stderr, "usage: svg_preview IN.svg OUT.png [WIDTH HEIGHT]\n"
                    "       svg_preview -d OUTDIR [-s SCALE] IN.svg...\n");
}

int main(int argc, char **argv)
{
    if (argc < 3) {
        usage();
        return 2;
    }
    if (SDL_Init(0) != 0) {
        fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    int failures = 0;
    if (strcmp(argv[1], "-d") == 0) {
        const char *dir = argv[2];
        double scale = 1.0;
        int i = 3;
        if (i + 1 < argc && strcmp(argv[i], "-s") == 0) {
            scale = atof(argv[i + 1]);
            i += 2;
        }
        if (scale <= 0) {
            usage();
            return 2;
        }
        for (; i < argc; i++) {
            const char *base = strrchr(argv[i], '/');
            base = base ? base + 1 : argv[i];
            char out[4096];
            size_t n = strlen(base);
            if (n > 4 && strcmp(base + n - 4, ".svg") == 0)
                n -= 4;
            snprintf(out, sizeof out, "%s/%.*s.png", dir, (int)n, base);
            SDL_Surface *s = load_scaled(argv[i], scale);
            if (!s) {
                failures++;
                continue;
            }
            failures += save(s, argv[i], out);
            SDL_FreeSurface(s);
        }
    } else {
        int w = argc > 3 ? atoi(argv[3]) : 0;
        int h = argc > 4 ? atoi(argv[4]) : 0;
        SDL_Surface *s = load_svg(argv[1], w, h);
        if (!s)
            failures++;
        else {
            failures += save(s, argv[1], argv[2]);
            SDL_FreeSurface(s);
        }
    }
    SDL_Quit();
    return failures ? 1 : 0;
}
