# The browser build: the same game source on SDL's canvas and the browser's
# clock and storage (platform/web), compiled with Emscripten into a module and
# its script, beside the page (web/) and the data archive alone.
#
#   SHOOTER_WEB_PREFIX  the libraries built by scripts/build-web-deps
#   SHOOTER_HOST_BUILD  a Linux build folder with tools/shooter-pack and the
#                       generated gallery
#   SHOOTER_WEB_SITE    where the page's files go (build-web/)

set(SHOOTER_WEB_PREFIX "" CACHE PATH "The browser's libraries")
set(SHOOTER_HOST_BUILD "" CACHE PATH "The Linux build whose tools pack the data")
set(SHOOTER_WEB_SITE ${CMAKE_BINARY_DIR}/site CACHE PATH "Where the page's files go")
if(NOT SHOOTER_HOST_BUILD OR NOT SHOOTER_WEB_PREFIX)
  message(FATAL_ERROR "SHOOTER_HOST_BUILD and SHOOTER_WEB_PREFIX must be set (make web sets both)")
endif()

set(WEB_LIBRARIES)
foreach(name minizip png16 jpeg vorbisfile vorbis ogg md z SDL2)
  set(library ${SHOOTER_WEB_PREFIX}/lib/lib${name}.a)
  if(NOT EXISTS ${library})
    message(FATAL_ERROR "${library} is missing: run scripts/build-web-deps first")
  endif()
  list(APPEND WEB_LIBRARIES ${library})
endforeach()

# The same game library as on Linux and Windows. Its system library
# (shooter_web) gives it the browser's clock, libmd's MD5 and files for the
# store, under the page's IndexedDB folder; the SDL backend draws on the
# canvas, less X11's window manager check: the browser is the window manager.
include(${CMAKE_SOURCE_DIR}/cmake/game_library.cmake)
# The game raises GameError inside an operation and catches it at its
# boundary: Emscripten catches C++ exceptions only when asked to. Copies and
# fills use the module's bulk memory instructions, as the libraries do
# (scripts/build-web-deps): through the C library a blit's rows are copied by
# a loop of small loads and stores, and the busiest frame took twice as long.
set(WEB_COMPILE_OPTIONS -O2 -fexceptions -mbulk-memory)
file(GLOB WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/*.cpp)
add_library(shooter_web STATIC ${WEB_SOURCES}
  ${CMAKE_SOURCE_DIR}/src/platform/posix/md5_digest.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/posix/file_key_value_store.cpp)
shooter_add_game_library(shooter_core SYSTEM shooter_web LIBRARIES ${WEB_LIBRARIES})
target_include_directories(shooter_core PUBLIC
  ${SHOOTER_WEB_PREFIX}/include ${SHOOTER_WEB_PREFIX}/include/minizip)
file(GLOB SDL_BACKEND_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/sdl/*.cpp)
list(FILTER SDL_BACKEND_SOURCES EXCLUDE REGEX ".*/sdl_window_manager\\.cpp$")
add_library(shooter_sdl STATIC ${SDL_BACKEND_SOURCES})
target_include_directories(shooter_sdl PUBLIC ${CMAKE_SOURCE_DIR}/src ${SHOOTER_WEB_PREFIX}/include/SDL2)
target_link_libraries(shooter_sdl PUBLIC shooter_core)
target_include_directories(shooter_web PUBLIC ${CMAKE_SOURCE_DIR}/src ${SHOOTER_WEB_PREFIX}/include
  ${SHOOTER_WEB_PREFIX}/include/SDL2)
target_link_libraries(shooter_web PUBLIC shooter_sdl shooter_core)
foreach(library shooter_core shooter_sdl shooter_web)
  target_compile_options(${library} PRIVATE ${WEB_COMPILE_OPTIONS})
endforeach()

# The module and its script. The game's loop keeps its shape: Asyncify lets
# every wait hand control to the browser. emcc's own page is not used; the
# page is ours (web/).
add_executable(shooter_web_program ${CMAKE_SOURCE_DIR}/src/main_web.cpp)
set_target_properties(shooter_web_program PROPERTIES OUTPUT_NAME shooter SUFFIX .js)
target_compile_options(shooter_web_program PRIVATE ${WEB_COMPILE_OPTIONS})
target_link_libraries(shooter_web_program PRIVATE shooter_web shooter_sdl shooter_core)
target_link_options(shooter_web_program PRIVATE ${WEB_COMPILE_OPTIONS} -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH
  -sINITIAL_MEMORY=64MB -sTOTAL_STACK=1MB -sFORCE_FILESYSTEM -lidbfs.js -sEXIT_RUNTIME=0
  -sENVIRONMENT=web "-sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,addRunDependency,removeRunDependency,ccall]"
  # SDL's sound calls these from its JavaScript; emcc keeps only what C asks
  # for. A file, because no build tool passes the dollar signs on unharmed.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web_library_functions.json)
file(WRITE ${CMAKE_BINARY_DIR}/web_library_functions.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")

# The site: the page, its script and style, its manifest and icons, the
# module, the data archive, and the service worker that keeps them all for
# visits without the server (web/sw.js.in, written last, for exactly these
# files).
set(SHOOTER_PACK ${SHOOTER_HOST_BUILD}/tools/shooter-pack)
set(SHOOTER_GALLERY ${SHOOTER_HOST_BUILD}/gallery)
file(GLOB WEB_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
list(FILTER WEB_PAGE_FILES EXCLUDE REGEX "\\.in$")
set(WEB_ICONS ${SHOOTER_HOST_BUILD}/icons/icon-192.png ${SHOOTER_HOST_BUILD}/icons/icon-512.png)
add_custom_command(
  OUTPUT ${SHOOTER_WEB_SITE}/shooter.zip
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SHOOTER_WEB_SITE}
  COMMAND ${CMAKE_COMMAND} -DFROM=${SHOOTER_GALLERY} -DTO=${CMAKE_BINARY_DIR}/gallery
          -P ${CMAKE_SOURCE_DIR}/cmake/web_gallery.cmake
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          ${SHOOTER_PACK} --zip ${CMAKE_BINARY_DIR}/gallery ${SHOOTER_WEB_SITE}/shooter.zip
  DEPENDS ${SHOOTER_PACK} ${SHOOTER_GALLERY}/manifest.json ${CMAKE_SOURCE_DIR}/cmake/web_gallery.cmake
  COMMENT "Packing the data archive for the page"
  VERBATIM)
add_custom_command(
  OUTPUT ${SHOOTER_WEB_SITE}/shooter.js ${SHOOTER_WEB_SITE}/shooter.wasm ${SHOOTER_WEB_SITE}/index.html
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SHOOTER_WEB_SITE}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:shooter_web_program> ${SHOOTER_WEB_SITE}/shooter.js
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE_DIR:shooter_web_program>/shooter.wasm ${SHOOTER_WEB_SITE}/shooter.wasm
  COMMAND ${CMAKE_COMMAND} -E copy ${WEB_PAGE_FILES} ${WEB_ICONS} ${SHOOTER_WEB_SITE}/
  DEPENDS shooter_web_program ${WEB_PAGE_FILES} ${WEB_ICONS}
  COMMENT "Putting the page together"
  VERBATIM)
add_custom_command(
  OUTPUT ${SHOOTER_WEB_SITE}/sw.js
  COMMAND ${CMAKE_COMMAND} -DSITE=${SHOOTER_WEB_SITE} -P ${CMAKE_SOURCE_DIR}/cmake/web_service_worker.cmake
  DEPENDS ${SHOOTER_WEB_SITE}/shooter.zip ${SHOOTER_WEB_SITE}/shooter.js ${SHOOTER_WEB_SITE}/shooter.wasm
          ${SHOOTER_WEB_SITE}/index.html ${CMAKE_SOURCE_DIR}/web/sw.js.in ${CMAKE_SOURCE_DIR}/cmake/web_service_worker.cmake
  COMMENT "Writing the service worker for this build"
  VERBATIM)
add_custom_target(shooter_site ALL DEPENDS ${SHOOTER_WEB_SITE}/shooter.zip ${SHOOTER_WEB_SITE}/shooter.js
  ${SHOOTER_WEB_SITE}/sw.js)

# The busiest play frame in the browser, with the page's data built in
# (bench/web_bench.sh builds and runs it; not part of the site).
set(WEB_BENCH_DIR ${CMAKE_BINARY_DIR}/bench-site)
add_executable(shooter_web_bench EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/bench/web_frame_bench.cpp)
set_target_properties(shooter_web_bench PROPERTIES OUTPUT_NAME web_frame_bench SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${WEB_BENCH_DIR})
target_include_directories(shooter_web_bench PRIVATE ${CMAKE_SOURCE_DIR}/bench)
target_compile_options(shooter_web_bench PRIVATE ${WEB_COMPILE_OPTIONS})
target_link_libraries(shooter_web_bench PRIVATE shooter_web shooter_sdl shooter_core)
# Linked with Asyncify as the game is: it instruments the functions that may
# reach a wait, indirect calls included, and that is part of the frame's cost.
target_link_options(shooter_web_bench PRIVATE ${WEB_COMPILE_OPTIONS} -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH -sINITIAL_MEMORY=64MB
  -sENVIRONMENT=web --embed-file ${SHOOTER_WEB_SITE}/shooter.zip@/shooter.zip)
add_dependencies(shooter_web_bench shooter_site)
add_custom_command(TARGET shooter_web_bench POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/bench/web_frame_bench.html ${WEB_BENCH_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/bench/web_frame_bench_page.js ${WEB_BENCH_DIR}/)
