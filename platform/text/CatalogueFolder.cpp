#include <SDL.h>

#include "platform/text/Translate.h"

namespace bh {

std::filesystem::path shipped_catalogue_folder() {
    // Beside the program, the way it is both built and installed: <bin>/../share/bowhold/locale.
    std::filesystem::path base;
    if (char* p = SDL_GetBasePath()) {
        base = p;
        SDL_free(p);
    }
    return (base / ".." / "share" / "bowhold" / "locale").lexically_normal();
}

}  // namespace bh
