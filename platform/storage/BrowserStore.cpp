/*
 * Starts the hand-over of the data folder to the browser's lasting storage and remembers how the
 * last one ended. Outside Emscripten nothing is started and the error stays empty.
 */
#include "platform/storage/BrowserStore.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "platform/core/Log.h"

extern "C" {
// web/page_library.js
void bowhold_sync_to_lasting_storage();

// Called by the page when a hand-over has ended.
EMSCRIPTEN_KEEPALIVE void bowhold_lasting_storage_done(int ok);
}
#endif

namespace bh::storage {

namespace {
std::string& last_error() {
    static std::string error;
    return error;
}
}  // namespace

const std::string& lasting_storage_error() {
    return last_error();
}

void hand_over_to_lasting_storage() {
#ifdef __EMSCRIPTEN__
    bowhold_sync_to_lasting_storage();
#endif
}

}  // namespace bh::storage

#ifdef __EMSCRIPTEN__
void bowhold_lasting_storage_done(int ok) {
    std::string& error = bh::storage::last_error();
    const bool was_failing = !error.empty();
    error = ok ? "" : "the browser did not keep the data folder (its storage may be full or blocked)";
    // Logged only when a failure follows a success, so a row of failed hand-overs adds one line.
    if (!ok && !was_failing) bh::log_line("storage: " + error);
}
#endif
