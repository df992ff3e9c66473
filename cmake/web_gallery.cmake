# cmake -DFROM=gallery -DTO=folder -P web_gallery.cmake: the game's gallery as
# the page carries it. A page cannot take the screen before the player has
# clicked or pressed a key, so its game starts in the page, not full screen;
# Alt+Enter and F11 switch.
file(REMOVE_RECURSE ${TO})
file(COPY ${FROM}/ DESTINATION ${TO})
file(READ ${TO}/manifest.json manifest)
string(REGEX REPLACE "\"startFullscreen\"[ \t\r\n]*:[ \t\r\n]*true" "\"startFullscreen\": false" manifest "${manifest}")
if(NOT manifest MATCHES "\"startFullscreen\": false")
  message(FATAL_ERROR "${FROM}/manifest.json: no startFullscreen setting to turn off")
endif()
file(WRITE ${TO}/manifest.json "${manifest}")
