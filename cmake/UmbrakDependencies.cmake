# Every third-party dependency, found once for the whole tree. All come from Debian packages that
# scripts/setup installs. A package missing here means scripts/setup was not run.
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(CLI11 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(PostgreSQL REQUIRED)
find_package(CURL REQUIRED)

find_package(PkgConfig REQUIRED)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
# Debian builds cpp-httplib as a shared library (with OpenSSL and zlib); link PkgConfig::HTTPLIB.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_ttf SDL2_image SDL2_mixer)
if(UMBRAK_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(UMBRAK_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
