/*
 * Gives up every picture and font, leaving the fields to be loaded again.
 */
#include "shell/screen_pictures.h"

void ScreenPictures::destroy() {
    cursor.destroy();
    bigFont.destroy();
    smallFont.destroy();
    ammoIcon.destroy();
    titleImage.destroy();
    titleGrey.destroy();
    endImage.destroy();
}
