# Writes the page's service worker, SITE/sw.js, for the build in SITE: its
# files with their SHA-256 digests, and the build's id, an MD5 over those and
# the worker's own code.
# Any change to any of them makes a new worker, and a new worker is what
# tells a visitor's browser to replace the build it keeps.
#
#   cmake -DSITE=build-web -P cmake/web_service_worker.cmake
#
# The site's build runs it last; the browser tests run it on a changed copy
# of a site to make a new build of their own.

if(NOT SITE)
  message(FATAL_ERROR "usage: cmake -DSITE=<site folder> -P web_service_worker.cmake")
endif()

# What one visit needs; the page's address without a file name is index.html.
set(build_files
  index.html shooter-page.css shooter-page.js shooter-offline.js manifest.webmanifest
  icon-192.png icon-512.png shooter.js shooter.wasm shooter.zip)

set(listed "")
set(digests "")
foreach(file IN LISTS build_files)
  if(NOT EXISTS ${SITE}/${file})
    message(FATAL_ERROR "${SITE}/${file} is missing: the site is not complete")
  endif()
  file(SHA256 ${SITE}/${file} digest)
  string(APPEND digests "${file} ${digest}\n")
  if(listed)
    string(APPEND listed ",\n")
  endif()
  string(APPEND listed "  [\"${file}\", \"${digest}\"]")
endforeach()
# The worker's own code counts too: a new worker is a new build, which the
# page lets take over at once.
set(template ${CMAKE_CURRENT_LIST_DIR}/../web/sw.js.in)
file(SHA256 ${template} digest)
string(APPEND digests "sw.js.in ${digest}\n")
string(MD5 SHOOTER_BUILD "${digests}")
set(SHOOTER_FILES "[\n${listed}\n]")
configure_file(${template} ${SITE}/sw.js @ONLY)
