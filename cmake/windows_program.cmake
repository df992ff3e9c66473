# The Windows program: the same game source on the platform/win32 backend,
# linked statically into one shooter.exe that runs alone, with the data
# archive that the Linux build's own tools made appended behind the image.
#
#   SHOOTER_WINDOWS_PREFIX  the libraries built by scripts/build-windows-deps
#   SHOOTER_HOST_BUILD      a Linux build folder with tools/shooter-pack and
#                           the generated gallery

set(SHOOTER_WINDOWS_PREFIX ${CMAKE_BINARY_DIR}/deps/prefix CACHE PATH "The Windows libraries")
set(SHOOTER_HOST_BUILD "" CACHE PATH "The Linux build whose tools pack the data")
if(NOT SHOOTER_HOST_BUILD)
  message(FATAL_ERROR "SHOOTER_HOST_BUILD must name a Linux build folder (its packer packs shooter.exe)")
endif()

set(MINGW_LIBS /usr/${SHOOTER_MINGW_TRIPLE}/lib)
set(WINDOWS_LIBRARIES
  ${SHOOTER_WINDOWS_PREFIX}/lib/libminizip.a
  ${SHOOTER_WINDOWS_PREFIX}/lib/libpng16.a
  ${SHOOTER_WINDOWS_PREFIX}/lib/libjpeg.a
  ${SHOOTER_WINDOWS_PREFIX}/lib/libvorbisfile.a
  ${SHOOTER_WINDOWS_PREFIX}/lib/libvorbis.a
  ${SHOOTER_WINDOWS_PREFIX}/lib/libogg.a
  ${MINGW_LIBS}/libz.a)
foreach(library ${WINDOWS_LIBRARIES})
  if(NOT EXISTS ${library})
    message(FATAL_ERROR "${library} is missing: run scripts/build-windows-deps first")
  endif()
endforeach()

# The same game library as on Linux, on the Win32 backend, which also gives
# it its clock and MD5 (the tick of the system, bcrypt).
include(${CMAKE_SOURCE_DIR}/cmake/game_library.cmake)
shooter_add_backend(shooter_win32 win32)
shooter_add_game_library(shooter_core SYSTEM shooter_win32 LIBRARIES ${WINDOWS_LIBRARIES})
target_include_directories(shooter_core PUBLIC
  ${SHOOTER_WINDOWS_PREFIX}/include ${SHOOTER_WINDOWS_PREFIX}/include/minizip)
# windows.h kept lean, without the min/max macros that break std::min.
target_compile_definitions(shooter_win32 PUBLIC WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
target_link_libraries(shooter_win32 PUBLIC shooter_core dxguid bcrypt advapi32 user32 gdi32 winhttp)

# The window icon's pixels come from the Linux build's icon drawing.
set(SHOOTER_HOST_ICONS ${SHOOTER_HOST_BUILD}/icons)
add_executable(shooter_bare WIN32 ${CMAKE_SOURCE_DIR}/src/main_windows.cpp
               ${CMAKE_SOURCE_DIR}/desktop/window_icon.cpp)
target_include_directories(shooter_bare PRIVATE ${SHOOTER_HOST_ICONS})
target_link_libraries(shooter_bare PRIVATE shooter_core shooter_win32)
target_link_options(shooter_bare PRIVATE -static -static-libgcc -static-libstdc++)
include(${CMAKE_SOURCE_DIR}/cmake/windows_release.cmake)

# Stripped first: strip would drop the data appended behind the image.
set(SHOOTER_PACK ${SHOOTER_HOST_BUILD}/tools/shooter-pack)
set(SHOOTER_GALLERY ${SHOOTER_HOST_BUILD}/gallery)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/shooter.exe
  COMMAND ${CMAKE_STRIP} -o ${CMAKE_BINARY_DIR}/shooter_stripped.exe $<TARGET_FILE:shooter_bare>
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          ${SHOOTER_PACK} ${SHOOTER_GALLERY} ${CMAKE_BINARY_DIR}/shooter_stripped.exe ${CMAKE_BINARY_DIR}/shooter.exe
  DEPENDS shooter_bare ${SHOOTER_PACK} ${SHOOTER_GALLERY}/manifest.json
  COMMENT "Packing the data archive onto shooter.exe"
  VERBATIM)
add_custom_target(shooter_exe ALL DEPENDS ${CMAKE_BINARY_DIR}/shooter.exe)

# For the tests under Wine: reads a message box's text as a person would.
add_executable(box_reader ${CMAKE_SOURCE_DIR}/tests/e2e/windows/box_reader.cpp)
target_link_options(box_reader PRIVATE -static -static-libgcc -static-libstdc++)
target_link_libraries(box_reader PRIVATE user32)
add_dependencies(shooter_exe box_reader)

# For the tests under Wine: the C runtime's rand() beside the game's sequence.
add_executable(random_check ${CMAKE_SOURCE_DIR}/tests/e2e/windows/random_check.cpp)
target_include_directories(random_check PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_options(random_check PRIVATE -static -static-libgcc -static-libstdc++)
add_dependencies(shooter_exe random_check)
