# The game as one library, the same on every platform: the shell, the world,
# the highscore table, drawing, sound, the archive and pictures, recording and
# replaying, and the portable half of the platform seam. It is compiled with
# no platform's include path, so that game code cannot reach a platform's
# headers; scripts/check-seam also rejects any spelling of one.
#
#   shooter_add_game_library(NAME SYSTEM system_library LIBRARIES libraries...)
#
# SYSTEM names the backend library that gives the backends their system clock
# and the game its MD5 (platform/system_clock.h, platform/md5_digest.h); it is linked
# behind the game wherever the game is linked. LIBRARIES are the data
# libraries the game reads its archive with (minizip, zlib, libjpeg, libpng,
# libogg, libvorbis), as the platform's build finds them.
set(SHOOTER_GAME_FOLDERS shell replay world highscore display sound archive image platform)

function(shooter_add_game_library name)
  cmake_parse_arguments(GAME "" "SYSTEM" "LIBRARIES" ${ARGN})
  set(sources)
  foreach(folder ${SHOOTER_GAME_FOLDERS})
    # Only the folder itself: platform/'s backends are libraries of their own.
    file(GLOB folder_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
    list(APPEND sources ${folder_sources})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  # The version every program reports with --version.
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/shooter_version.h
       CONTENT "#pragma once\n#define SHOOTER_VERSION \"${PROJECT_VERSION}\"\n")
  target_include_directories(${name} PRIVATE ${CMAKE_BINARY_DIR}/generated)
  target_link_libraries(${name} PUBLIC ${GAME_LIBRARIES})
  # The board's answers are JSON: the host's header-only nlohmann/json, for
  # every platform's build (a folder of its own, so that a cross-build sees
  # no other header of the host).
  find_path(SHOOTER_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/json)
  file(CREATE_LINK ${SHOOTER_JSON_INCLUDE}/nlohmann ${CMAKE_BINARY_DIR}/json/nlohmann SYMBOLIC)
  target_include_directories(${name} SYSTEM PRIVATE ${CMAKE_BINARY_DIR}/json)
  if(GAME_SYSTEM)
    target_link_libraries(${name} INTERFACE ${GAME_SYSTEM})
  endif()
endfunction()

# A backend: the sources of one folder of src/platform as a library on top of
# the game's seam.
function(shooter_add_backend name folder)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/${folder}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
endfunction()
