# Makes the gallery of the end-to-end rounds that must score, from the
# generated one: cmake -DGALLERY=<generated folder> -DOUT=<folder> -P scoring_gallery.cmake
#
# Every shot after the first two seconds of a round hits: the one figure type
# is a picture as large as the view, a new one entering from the left every
# 200 ms at 300 pixels a second, on a layer exactly as wide as the view, which
# never scrolls. Sixty pixels apart, the pictures cover the whole view once
# the first has reached its middle. The round lasts eight seconds (or
# ROUND_SECONDS), and the table has a name of its own.
if(NOT GALLERY OR NOT OUT)
  message(FATAL_ERROR "usage: cmake -DGALLERY=<folder> -DOUT=<folder> [-DROUND_SECONDS=<n>] -P scoring_gallery.cmake")
endif()
if(NOT ROUND_SECONDS)
  set(ROUND_SECONDS 8)
endif()

file(READ ${GALLERY}/manifest.json manifest)
string(JSON sky GET "${manifest}" background 0)
string(JSON board GET "${manifest}" highscore)
string(JSON sound GET "${manifest}" figures 0 sound)
string(JSON valley GET "${manifest}" end picture)

string(JSON manifest SET "${manifest}" settings roundMinutes 0)
string(JSON manifest SET "${manifest}" settings roundSeconds ${ROUND_SECONDS})
string(JSON manifest SET "${manifest}" settings highscoreName "\"E2Etable\"")
# The sky stays first (it makes the landscape wider than the view); the
# board's picture, 640 wide and opaque, is the layer the figures cross.
string(JSON manifest SET "${manifest}" background "[${sky}, ${board}]")
string(JSON manifest SET "${manifest}" figures "[{\"id\": 0, \"baseY\": 240, \"ySpread\": 0, \"layer\": 1,
  \"baseSpeed\": 300, \"speedSpread\": 0, \"points\": 500, \"maxCount\": 20, \"hitPoints\": 1,
  \"spawnChance\": 100, \"motionMode\": 0, \"mirrored\": false, \"sound\": \"${sound}\"}]")
string(JSON manifest SET "${manifest}" looks
  "[{\"id\": 0, \"frames\": [{\"picture\": \"${valley}\", \"duration\": 1000}]}]")

file(REMOVE_RECURSE ${OUT})
file(COPY ${GALLERY}/ DESTINATION ${OUT} PATTERN manifest.json EXCLUDE)
# Written last: its presence marks a complete folder.
file(WRITE ${OUT}/manifest.json "${manifest}\n")
