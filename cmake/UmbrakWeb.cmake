# The browser build's dependencies, in place of UmbrakDependencies when the compiler is
# Emscripten: the same target names, so the folders' CMakeLists.txt stay as they are.
#  - header-only libraries come from the Debian packages the desktop build uses (nlohmann-json,
#    fmt and spdlog in header-only mode, CLI11), seen through a folder of links so the host's
#    other headers stay out of the WebAssembly compiler's way;
#  - SDL2 with SDL2_ttf/SDL2_image/SDL2_mixer come from scripts/setup-web (build/web-deps/prefix);
#  - no SQLite, PostgreSQL, libcurl or libsodium: the browser talks HTTP to a server through
#    the browser's fetch, and web/compat/sodium.h says that no crypto library is there.
# Everything is built with -pthread: the backend client's request thread is a Web Worker sharing
# the game's memory (the page must be cross-origin isolated; umbrak-server --web sends the headers).
set(UMBRAK_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "SDL libraries built by scripts/setup-web")
if(NOT EXISTS "${UMBRAK_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "No SDL libraries for the browser in ${UMBRAK_WEB_DEPS}: run scripts/setup-web")
endif()

add_compile_options(-pthread -fexceptions)
# Small stand-ins for what the browser's C++ library (libc++ 13) lacks, e.g. <coroutine>.
include_directories(BEFORE SYSTEM "${PROJECT_SOURCE_DIR}/web/compat")
add_compile_options("SHELL:-include ${PROJECT_SOURCE_DIR}/web/compat/UmbrakWebCompat.h"
  -Wno-deprecated-experimental-coroutine)
add_link_options(-pthread -fexceptions)

set(host_headers "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${host_headers}")
foreach(dir nlohmann fmt spdlog CLI)
  if(NOT EXISTS "${host_headers}/${dir}")
    file(CREATE_LINK "/usr/include/${dir}" "${host_headers}/${dir}" SYMBOLIC)
  endif()
endforeach()

function(umbrak_web_interface name)
  cmake_parse_arguments(ARG "" "" "INCLUDES;DEFINES;LIBS;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(ARG_INCLUDES)
    set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
                                             INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${ARG_INCLUDES}")
  endif()
  if(ARG_DEFINES)
    set_target_properties(${name} PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${ARG_DEFINES}")
  endif()
  if(ARG_LIBS)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${ARG_LIBS}")
  endif()
endfunction()

umbrak_web_interface(Threads::Threads)
umbrak_web_interface(nlohmann_json::nlohmann_json INCLUDES "${host_headers}")
umbrak_web_interface(fmt::fmt INCLUDES "${host_headers}" DEFINES FMT_HEADER_ONLY=1)
umbrak_web_interface(spdlog::spdlog INCLUDES "${host_headers}" DEFINES SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY=1
  LIBS fmt::fmt)
umbrak_web_interface(CLI11::CLI11 INCLUDES "${host_headers}")
umbrak_web_interface(CURL::libcurl)
umbrak_web_interface(PkgConfig::SODIUM INCLUDES "${PROJECT_SOURCE_DIR}/web/compat")
umbrak_web_interface(PkgConfig::SDL2
  INCLUDES "${UMBRAK_WEB_DEPS}/include/SDL2;${UMBRAK_WEB_DEPS}/include"
  LIBS "${UMBRAK_WEB_DEPS}/lib/libSDL2_ttf.a;${UMBRAK_WEB_DEPS}/lib/libfreetype.a;${UMBRAK_WEB_DEPS}/lib/libSDL2_image.a;${UMBRAK_WEB_DEPS}/lib/libSDL2_mixer.a;${UMBRAK_WEB_DEPS}/lib/libSDL2.a")

# The folders of the game itself: no server, no tools, no tests or benchmarks (those run natively).
set(UMBRAK_WEB_FOLDERS
  engine engine/ui engine/sdl platform data/records gameplay progression data/registries data accounts economy
  actions cheats audio ui data/backend data/pipeline data/messages apps/umbrak web)
