# Makes the gallery of the end-to-end round whose figures stand still, from
# the generated one: cmake -DGALLERY=<generated folder> -DOUT=<folder> -P still_gallery.cmake
#
# The board's picture, 640 wide and opaque, is the layer the figures stand
# on, so it never scrolls and a figure shows as the change from that picture.
# Five types of the gallery's first look, twenty of each placed where the
# round starts, at speed 0 and none after: about twenty stand in the view.
# The round lasts a minute, and the table has a name of its own.
if(NOT GALLERY OR NOT OUT)
  message(FATAL_ERROR "usage: cmake -DGALLERY=<folder> -DOUT=<folder> -P still_gallery.cmake")
endif()

file(READ ${GALLERY}/manifest.json manifest)
string(JSON sky GET "${manifest}" background 0)
string(JSON board GET "${manifest}" highscore)
string(JSON sound GET "${manifest}" figures 0 sound)
string(JSON look GET "${manifest}" looks 0)

string(JSON manifest SET "${manifest}" settings roundMinutes 1)
string(JSON manifest SET "${manifest}" settings roundSeconds 0)
string(JSON manifest SET "${manifest}" settings highscoreName "\"E2Estill\"")
string(JSON manifest SET "${manifest}" background "[${sky}, ${board}]")
set(figures "")
set(looks "")
foreach(id 0 1 2 3 4)
  if(NOT id EQUAL 0)
    string(APPEND figures ", ")
    string(APPEND looks ", ")
  endif()
  string(APPEND figures "{\"id\": ${id}, \"baseY\": 240, \"ySpread\": 200, \"layer\": 1,
    \"baseSpeed\": 0, \"speedSpread\": 0, \"points\": 100, \"maxCount\": 200, \"hitPoints\": 1,
    \"spawnChance\": 0, \"motionMode\": 0, \"mirrored\": false, \"sound\": \"${sound}\"}")
  string(JSON one SET "${look}" id ${id})
  string(APPEND looks "${one}")
endforeach()
string(JSON manifest SET "${manifest}" figures "[${figures}]")
string(JSON manifest SET "${manifest}" looks "[${looks}]")

file(REMOVE_RECURSE ${OUT})
file(COPY ${GALLERY}/ DESTINATION ${OUT} PATTERN manifest.json EXCLUDE)
# Written last: its presence marks a complete folder.
file(WRITE ${OUT}/manifest.json "${manifest}\n")
