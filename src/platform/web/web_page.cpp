#include "platform/web/web_page.h"

#include <emscripten.h>

// Each call is one event for the page's script, which may be missing (the
// module run alone): then nothing happens.
EM_JS(void, shooter_page_event, (const char* name, int value), {
    if (Module["onGameEvent"]) Module["onGameEvent"](UTF8ToString(name), value);
});

EM_JS(void, shooter_page_problem, (const char* text), {
    if (Module["onGameProblem"]) Module["onGameProblem"](UTF8ToString(text));
});

// IDBFS writes in the background; the page hears when it has arrived.
EM_JS(void, shooter_flush_store, (), {
    var told = function(ok) {
        if (Module["onGameEvent"]) Module["onGameEvent"]("store-flushed", ok);
    };
    try {
        FS.syncfs(false, function(error) { told(error ? 0 : 1); });
    } catch (error) {
        told(0);  // storage that throws at once is storage that failed
    }
});

namespace platform {

void pageProblem(const std::string& text) { shooter_page_problem(text.c_str()); }
void pageLoadingStopped() { shooter_page_event("loading-stopped", 0); }
void pageTitleShown() { shooter_page_event("title-shown", 0); }
void pageGameState(int state) { shooter_page_event("game-state", state); }
void pageNaming(bool naming) { shooter_page_event("naming", naming ? 1 : 0); }
void pageBusiestFrame(int microseconds) { shooter_page_event("busiest-frame", microseconds); }
void pageMeanFrame(int microseconds) { shooter_page_event("mean-frame", microseconds); }
void pageSoundForeground(bool foreground) { shooter_page_event("sound-foreground", foreground ? 1 : 0); }
void pageGameEnded(int exitCode) { shooter_page_event("game-ended", exitCode); }
void pageFlushStore() { shooter_flush_store(); }

}  // namespace platform
