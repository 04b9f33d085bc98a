// Arbitrary bytes read as the maps of a model file and unpacked into models, both passes.
// Anything but msgpack's own errors (and the out-of-range error of a short link-name list)
// escapes and is reported by libFuzzer, as are crashes and sanitizer findings.
#include <cstddef>
#include <cstdint>

#include "model/fixtures/JXModelMapFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool keysInstalled = [] {
        installModelMapKeys();
        return true;
    }();
    (void)keysInstalled;
    unpackModelMaps(reinterpret_cast<const char*>(data), size);
    return 0;
}
