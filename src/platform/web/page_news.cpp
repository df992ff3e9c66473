/*
 * Turns each between-frames stand into page events, sending each only when it changes, after
 * handing the playing flag to the frame timer.
 */
#include "platform/web/page_news.h"

#include "platform/web/web_page.h"

namespace platform {

void PageNews::betweenFrames(const LoopStand& stand) {
    timer_.waitStarts(stand.playing);
    // Only the first wait decides whether loading stopped part-way.
    if (!loadingChecked_) {
        loadingChecked_ = true;
        if (stand.loading) pageLoadingStopped();
    }
    if (!titleShown_ && stand.title) {
        titleShown_ = true;
        pageTitleShown();
    }
    if (stand.state != last_) {
        last_ = stand.state;
        pageGameState(stand.state);
    }
    if (stand.naming != naming_) {
        naming_ = stand.naming;
        pageNaming(stand.naming);
    }
}

}  // namespace platform
