// libFuzzer entry point: random bytes as a picture file (see PictureFuzz.h).
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/PictureFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!framlet::fuzz::OnlySlowToDecode(data, size)) framlet::fuzz::LoadBytes(data, size);
    return 0;
}
