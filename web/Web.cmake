# The game in a web browser: every source of the game, its window's code
# built in (a page loads no modules), on WebGL 2, SDL2 and SQLite built for
# WebAssembly by scripts/web-deps into build/web-deps. The page is
# web/index.html beside the script, its WebAssembly and its packed assets.
set(WEB_DEPS ${CMAKE_CURRENT_SOURCE_DIR}/build/web-deps)
if(NOT EXISTS ${WEB_DEPS}/.done)
  message(FATAL_ERROR "the browser's libraries are not built: run scripts/web-deps (make web does)")
endif()

# Shared memory for the game's own threads (saving, decoding), and C++
# exceptions as the game throws them.
add_compile_options(-pthread -fexceptions -include ${CMAKE_CURRENT_SOURCE_DIR}/web/include/library-gaps.h
  -Wno-deprecated-experimental-coroutine)
add_link_options(-pthread -fexceptions)

file(GLOB_RECURSE WEB_SOURCES CONFIGURE_DEPENDS src/*.cpp web/*.cpp)
add_executable(commando ${WEB_SOURCES})
target_include_directories(commando PRIVATE src web)
target_include_directories(commando SYSTEM PRIVATE ${WEB_DEPS}/include ${WEB_DEPS}/include/SDL2
  ${WEB_DEPS}/include/stb ${WEB_DEPS}/include/recastnavigation ${CMAKE_CURRENT_SOURCE_DIR}/web/include)
target_compile_definitions(commando PRIVATE
  COMMANDO_VERSION="${PROJECT_VERSION}"
  COMMANDO_ASSETS_DIR="/assets"
  COMMANDO_FRONT_END_BUILT_IN=1
  TOML_HEADER_ONLY=1)
# Linked by their files' full paths: emcc takes -lSDL2 and its like for its
# own ports, which download their sources.
foreach(lib SDL2_ttf freetype SDL2 curl sqlite3 pugixml Recast Detour)
  target_link_libraries(commando PRIVATE ${WEB_DEPS}/lib/lib${lib}.a)
endforeach()

# emscripten's own SDL2 port asks for these two of its runtime; ours does
# too. In a file, since a shell would take the dollars for its own.
file(WRITE ${CMAKE_BINARY_DIR}/sdl-runtime.txt "[\"$autoResumeAudioContext\",\"$dynCall\"]")
set(FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
target_link_options(commando PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=268435456
  -sPTHREAD_POOL_SIZE=8
  -sFORCE_FILESYSTEM -lidbfs.js
  -sFETCH -sFETCH_SUPPORT_INDEXEDDB=0
  -sEXIT_RUNTIME=1
  -sENVIRONMENT=web,worker
  "-sEXPORTED_RUNTIME_METHODS=[\"FS\",\"IDBFS\",\"ENV\",\"addRunDependency\",\"removeRunDependency\",\"UTF8ToString\",\"allocateUTF8\"]"
  "-sEXPORTED_FUNCTIONS=[\"_main\",\"_free\",\"_commando_probe\"]"
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/sdl-runtime.txt
  "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/web/commando.toml@/commando.toml"
  "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e@/scripts"
  "SHELL:--preload-file ${FONT}@/fonts/DejaVuSans-Bold.ttf")
set_target_properties(commando PROPERTIES SUFFIX ".js")
add_custom_command(TARGET commando POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/web/index.html
    ${CMAKE_CURRENT_SOURCE_DIR}/web/manifest.webmanifest ${CMAKE_CURRENT_SOURCE_DIR}/web/service-worker.js
    ${CMAKE_BINARY_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/assets/sprites/app-icon.png ${CMAKE_BINARY_DIR}/icon.png)
