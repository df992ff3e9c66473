# Makes the game's own gallery with a shorter round, for rounds that must be
# played in real time to the end of their clock: every layer, figure and
# motion of the game's gallery, ROUND_SECONDS (20) long.
#   cmake -DGALLERY=<generated folder> -DOUT=<folder> [-DROUND_SECONDS=<n>] -P short_gallery.cmake
if(NOT GALLERY OR NOT OUT)
  message(FATAL_ERROR "usage: cmake -DGALLERY=<folder> -DOUT=<folder> [-DROUND_SECONDS=<n>] -P short_gallery.cmake")
endif()
if(NOT ROUND_SECONDS)
  set(ROUND_SECONDS 20)
endif()

file(READ ${GALLERY}/manifest.json manifest)
string(JSON manifest SET "${manifest}" settings roundMinutes 0)
string(JSON manifest SET "${manifest}" settings roundSeconds ${ROUND_SECONDS})

file(REMOVE_RECURSE ${OUT})
file(COPY ${GALLERY}/ DESTINATION ${OUT} PATTERN manifest.json EXCLUDE)
# Written last: its presence marks a complete folder.
file(WRITE ${OUT}/manifest.json "${manifest}\n")
