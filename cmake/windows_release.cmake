# What makes shooter.exe a program the system can present: its icon and its
# version as resources (compiled by windres), and a PE header without the
# link's time, so that two builds of one commit give the same bytes.
enable_language(RC)

# The icon holds the Linux build's icon drawings; the largest stays PNG, as
# the system expects at 256 pixels.
set(SHOOTER_ICO ${CMAKE_BINARY_DIR}/shooter.ico)
find_program(ICOTOOL icotool REQUIRED)
add_custom_command(
  OUTPUT ${SHOOTER_ICO}
  COMMAND ${ICOTOOL} -c -o ${SHOOTER_ICO} ${SHOOTER_HOST_ICONS}/icon-32.png ${SHOOTER_HOST_ICONS}/icon-48.png
          ${SHOOTER_HOST_ICONS}/icon-128.png --raw=${SHOOTER_HOST_ICONS}/icon-256.png
  DEPENDS ${SHOOTER_HOST_ICONS}/icon-32.png ${SHOOTER_HOST_ICONS}/icon-48.png ${SHOOTER_HOST_ICONS}/icon-128.png
          ${SHOOTER_HOST_ICONS}/icon-256.png
  COMMENT "Making the program's icon"
  VERBATIM)

configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/shooter.rc.in ${CMAKE_BINARY_DIR}/shooter.rc @ONLY)
set_source_files_properties(${CMAKE_BINARY_DIR}/shooter.rc PROPERTIES OBJECT_DEPENDS ${SHOOTER_ICO})
target_sources(shooter_bare PRIVATE ${CMAKE_BINARY_DIR}/shooter.rc)
target_link_options(shooter_bare PRIVATE -Wl,--no-insert-timestamp)
