# The releases: one version everywhere, the Windows program's resources, and
# the Debian package and the Windows installer that make dist builds into
# SHOOTER_DIST_DIR, installed and removed as a player would.
set(SHOOTER_DIST_DIR ${CMAKE_SOURCE_DIR}/build-dist CACHE PATH "Where make dist builds the releases")
set(SHOOTER_TITLE_PICTURE ${CMAKE_BINARY_DIR}/gallery/screens/title.jpg)

add_test(NAME release.version
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/version_test.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR} ${PROJECT_VERSION})
set_tests_properties(release.version PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0" TIMEOUT 60)

add_test(NAME release.pe_resources
  COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/pe_resources_test.py ${SHOOTER_WINDOWS_BUILD}/shooter.exe
          ${CMAKE_BINARY_DIR}/icons ${PROJECT_VERSION})
set_tests_properties(release.pe_resources PROPERTIES TIMEOUT 60)

add_test(NAME release.dist_files
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/dist_files_test.sh ${SHOOTER_DIST_DIR} ${PROJECT_VERSION})
set_tests_properties(release.dist_files PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77)

add_test(NAME release.lintian
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/lintian_test.sh ${SHOOTER_DIST_DIR}/shooter_${PROJECT_VERSION}_amd64.deb
          ${SHOOTER_DIST_DIR}/shooter-tools_${PROJECT_VERSION}_amd64.deb)
set_tests_properties(release.lintian PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)

add_test(NAME release.deb
  COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/deb_test.py ${SHOOTER_DIST_DIR}/shooter_${PROJECT_VERSION}_amd64.deb
          ${SHOOTER_DIST_DIR}/shooter-tools_${PROJECT_VERSION}_amd64.deb ${PROJECT_VERSION} ${SHOOTER_TITLE_PICTURE} ${CMAKE_CURRENT_BINARY_DIR}/shots)
# It installs and purges only the game's own packages, which no other test
# uses, so it runs beside the others.
set_tests_properties(release.deb PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 1500 SKIP_RETURN_CODE 77
                     COST 60)

add_test(NAME release.installer
  COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/installer_test.py ${SHOOTER_DIST_DIR}/shooter-${PROJECT_VERSION}-setup.exe
          ${PROJECT_VERSION} ${SHOOTER_TITLE_PICTURE} ${CMAKE_CURRENT_BINARY_DIR}/shots)
set_tests_properties(release.installer PROPERTIES TIMEOUT 1200 RESOURCE_LOCK wine SKIP_RETURN_CODE 77)
