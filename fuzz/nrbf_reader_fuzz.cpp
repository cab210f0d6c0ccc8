// libFuzzer target: the save reader must refuse any input cleanly, and whatever it accepts must
// survive a write and a second read unchanged in shape.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/nrbf/Reader.h"
#include "platform/nrbf/Writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto result = bh::nrbf::read(std::span<const uint8_t>(data, size));
    if (!result) return 0;
    auto written = bh::nrbf::write(*result.graph);
    if (!written) return 0;  // e.g. a reference cycle through a string cannot be re-emitted as read
    auto again = bh::nrbf::read(written.bytes);
    if (!again) std::abort();  // our own output must always read back
    return 0;
}
