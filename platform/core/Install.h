#pragma once
#include <filesystem>

namespace bh {

/// Where the game's shipped files live, found from the running program, never from the source tree:
/// `share/` beside the folder of the binary (`bin/bowhold` and `share/bowhold/` installed; the
/// build tree arranges the same beside `app/`), or the page's preloaded `/share` in the browser.
const std::filesystem::path& share_dir();
/// The game's own content (`art/`, `tables/`, `locale/`, and `fonts/` where fonts are shipped).
std::filesystem::path content_dir();

}  // namespace bh
