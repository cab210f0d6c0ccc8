// Rasterises an SVG at its own size into a PNG, with the same loader the game draws its art with,
// so the installed icon looks as the art does in the game.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s IN.svg OUT.png\n", argv[0]);
        return 2;
    }
    SDL_Surface* s = IMG_Load(argv[1]);
    if (!s) {
        std::fprintf(stderr, "%s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    const int rc = IMG_SavePNG(s, argv[2]);
    if (rc != 0) std::fprintf(stderr, "%s: %s\n", argv[2], IMG_GetError());
    SDL_FreeSurface(s);
    return rc == 0 ? 0 : 1;
}
