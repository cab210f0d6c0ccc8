// libFuzzer target: the message-catalogue reader must refuse any input cleanly, with a reason,
// and never read outside what it was given.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/text/Catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto read = bh::Catalogue::parse(bytes, "fuzz.mo");
    if (!read && read.error.empty()) std::abort();  // a refusal always says why
    return 0;
}
