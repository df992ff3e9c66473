# What `cmake --install` puts on a player's system: the packed game, the
# gallery tools with the bare game they pack onto, and the manual pages.
#
#   SHOOTER_GAME_BINDIR  where the game goes (a Debian package says "games")

set(SHOOTER_GAME_BINDIR ${CMAKE_INSTALL_BINDIR} CACHE STRING "Where the packed game is installed")
set(SHOOTER_BARE_DIR ${CMAKE_INSTALL_LIBEXECDIR}/shooter)

# The installed game is packed onto a stripped copy of the bare game, since
# stripping the packed file would drop the data appended behind it. It is
# installed as a plain file, not as a target, so `cmake --install --strip`
# and a packager's strip step leave it alone.
set(SHOOTER_INSTALL_STAGE ${CMAKE_BINARY_DIR}/install-stage)
set(SHOOTER_INSTALL_GALLERY ${CMAKE_BINARY_DIR}/gallery)
add_custom_command(
  OUTPUT ${SHOOTER_INSTALL_STAGE}/shooter ${SHOOTER_INSTALL_STAGE}/shooter_bare
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SHOOTER_INSTALL_STAGE}
  COMMAND ${CMAKE_STRIP} --remove-section=.comment -o ${SHOOTER_INSTALL_STAGE}/shooter_bare $<TARGET_FILE:shooter_bare>
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:shooter-pack> ${SHOOTER_INSTALL_GALLERY} ${SHOOTER_INSTALL_STAGE}/shooter_bare
          ${SHOOTER_INSTALL_STAGE}/shooter
  DEPENDS shooter_bare shooter-pack shooter_gallery ${SHOOTER_INSTALL_GALLERY}/manifest.json
  COMMENT "Packing the data archive onto the stripped game for installing"
  VERBATIM)
add_custom_target(shooter_install_stage ALL
  DEPENDS ${SHOOTER_INSTALL_STAGE}/shooter ${SHOOTER_INSTALL_STAGE}/shooter_bare)

install(PROGRAMS ${SHOOTER_INSTALL_STAGE}/shooter DESTINATION ${SHOOTER_GAME_BINDIR})
install(PROGRAMS ${SHOOTER_INSTALL_STAGE}/shooter_bare DESTINATION ${SHOOTER_BARE_DIR})
install(TARGETS shooter-gen shooter-pack shooter-contact-sheet RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/docs/man/shooter.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/docs/man/shooter-gen.1 ${CMAKE_SOURCE_DIR}/docs/man/shooter-pack.1
              ${CMAKE_SOURCE_DIR}/docs/man/shooter-contact-sheet.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
