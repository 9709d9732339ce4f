# The browser build (emscripten toolchain): WebAssembly + WebGL 2, one module with the
# assets packed beside it. scripts/build-web.sh fetches the sources this needs and
# passes HOPLANE_WEB_DEPS (the fetched sources) and HOPLANE_WEB_OUT (the site folder).
if(NOT HOPLANE_WEB_DEPS OR NOT HOPLANE_WEB_OUT)
  message(FATAL_ERROR "the web build runs through scripts/build.sh web")
endif()

file(GLOB BULLET_SRC_DIR LIST_DIRECTORIES true "${HOPLANE_WEB_DEPS}/bullet-3.24*")
set(SDL2_PREFIX "${HOPLANE_WEB_DEPS}/sdl2-install")
set(SQLITE_DIR "${HOPLANE_WEB_DEPS}/node/node_modules/better-sqlite3/deps/sqlite3")

# Header-only libraries come from the machine's headers, each folder linked in alone
# (not the whole of /usr/include, whose C library is the machine's own).
set(HOST_INC "${CMAKE_BINARY_DIR}/hostinc")
foreach(dir spdlog fmt nlohmann stb CLI)
  if(NOT EXISTS "${HOST_INC}/${dir}")
    file(MAKE_DIRECTORY "${HOST_INC}")
    file(CREATE_LINK "/usr/include/${dir}" "${HOST_INC}/${dir}" SYMBOLIC)
  endif()
endforeach()

set(WEB_OPT -O2)
# Exceptions are caught in the game; libc++ 13 needs the coroutine shim.
set(WEB_CFLAGS ${WEB_OPT} -fexceptions)
add_compile_options(${WEB_CFLAGS})
add_link_options(-fexceptions)

# --- third party ------------------------------------------------------------
# Bullet from its three unity files, at -O2 (-Os makes the solver several times slower).
add_library(web_bullet STATIC
  ${BULLET_SRC_DIR}/src/btLinearMathAll.cpp
  ${BULLET_SRC_DIR}/src/btBulletCollisionAll.cpp
  ${BULLET_SRC_DIR}/src/btBulletDynamicsAll.cpp)
target_include_directories(web_bullet SYSTEM PUBLIC ${BULLET_SRC_DIR}/src)
target_compile_options(web_bullet PRIVATE -w)

add_library(web_sqlite STATIC ${SQLITE_DIR}/sqlite3.c)
target_include_directories(web_sqlite SYSTEM PUBLIC ${SQLITE_DIR})
target_compile_definitions(web_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION
  SQLITE_DEFAULT_MEMSTATUS=0)
target_compile_options(web_sqlite PRIVATE -w)

add_library(web_stb STATIC ${CMAKE_CURRENT_SOURCE_DIR}/web/stb_impl.c
  ${CMAKE_CURRENT_SOURCE_DIR}/web/stb_vorbis_impl.c)
target_include_directories(web_stb SYSTEM PUBLIC ${HOST_INC}/stb)
target_compile_options(web_stb PRIVATE -w)

add_library(web_sdl2 INTERFACE)
target_include_directories(web_sdl2 SYSTEM INTERFACE ${SDL2_PREFIX}/include/SDL2)
target_link_libraries(web_sdl2 INTERFACE ${SDL2_PREFIX}/lib/libSDL2.a)

# --- the game -----------------------------------------------------------------
file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS engine/*.cpp)
file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS game/*.cpp)
file(GLOB HOPLANE_APP_SOURCES CONFIGURE_DEPENDS apps/hoplane/*.cpp)
list(REMOVE_ITEM HOPLANE_APP_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/apps/hoplane/main.cpp)

add_executable(hoplane ${ENGINE_SOURCES} ${GAME_SOURCES} ${HOPLANE_APP_SOURCES}
  ${CMAKE_CURRENT_SOURCE_DIR}/web/WebMain.cpp)
set_target_properties(hoplane PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${HOPLANE_WEB_OUT})
target_include_directories(hoplane PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_include_directories(hoplane SYSTEM PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/web/compat
  ${HOST_INC} ${HOST_INC}/stb ${CMAKE_BINARY_DIR}/glinc)
target_compile_options(hoplane PRIVATE -Wall -Wextra)
target_compile_definitions(hoplane PRIVATE
  HOPLANE_SOURCE_DIR="/" HOPLANE_ASSETS_DIR="/assets" HOPLANE_VERSION="${PROJECT_VERSION}"
  SPDLOG_HEADER_ONLY FMT_HEADER_ONLY SPDLOG_FMT_EXTERNAL SPDLOG_NO_THREAD_ID)
target_link_libraries(hoplane PRIVATE web_sdl2 web_bullet web_sqlite web_stb)
set(DEJAVU /usr/share/fonts/truetype/dejavu)
target_link_options(hoplane PRIVATE
  -lidbfs.js -sUSE_SDL=0 -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -sFULL_ES3=1
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=2MB
  -sENVIRONMENT=web,node -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1
  -sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString,ccall,stringToUTF8
  # What SDL's Web Audio backend needs of emscripten's library (see the file).
  "SHELL:--js-library ${CMAKE_CURRENT_SOURCE_DIR}/web/audio-deps.js"
  -sEXPORTED_FUNCTIONS=_main,_hoplane_web_pause,_hoplane_web_resume,_hoplane_web_walker,_hoplane_web_start,_hoplane_web_pref,_hoplane_web_set_pref,_hoplane_web_frames,_hoplane_web_pointer_held,_hoplane_web_safe_area,_hoplane_web_frame
  "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/assets@/assets"
  # The UI's fonts, where the game looks for them on the desktop.
  "SHELL:--preload-file ${DEJAVU}/DejaVuSans.ttf@${DEJAVU}/DejaVuSans.ttf"
  "SHELL:--preload-file ${DEJAVU}/DejaVuSans-Bold.ttf@${DEJAVU}/DejaVuSans-Bold.ttf"
  "SHELL:--exclude-file *.md")

# The page, manifest, service worker and icon beside the module.
file(GLOB WEB_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/site/*)
add_custom_command(TARGET hoplane POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${WEB_PAGE_FILES} ${HOPLANE_WEB_OUT}/
  COMMENT "Copying the page beside the module")
