# The browser build's toolchain quirks, included by the top level after the packages are found.

# libc++ 13 lacks a few C++20 pieces the game uses; these headers supply them (platform/web/compat).
# Its compiler finds coroutine_traits only in std::experimental, and says so on every coroutine.
add_compile_options(-isystem ${PROJECT_SOURCE_DIR}/platform/web/compat
                    "SHELL:-include ${PROJECT_SOURCE_DIR}/platform/web/compat/libcxx13.h"
                    -Wno-deprecated-experimental-coroutine)

# The libraries are built static only, and their configs then define only the *-static targets.
foreach(lib SDL2 SDL2_image SDL2_mixer SDL2_ttf)
  if(NOT TARGET ${lib}::${lib} AND TARGET ${lib}::${lib}-static)
    add_library(${lib}::${lib} ALIAS ${lib}::${lib}-static)
  endif()
endforeach()
