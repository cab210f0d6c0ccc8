#pragma once
#include <string>

namespace bh::storage {

/// In the browser the data folder is the page's IndexedDB behind the file layer: a written file
/// lasts past a reload only once the page hands the folder over to it, which this starts (it ends
/// later, on its own). Called after every file replaced; does nothing on the desktop.
void hand_over_to_lasting_storage();
/// Why the browser refused the last hand-over, or empty while the last one went through.
const std::string& lasting_storage_error();

}  // namespace bh::storage
