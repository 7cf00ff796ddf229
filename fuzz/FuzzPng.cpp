// fuzz_png: arbitrary bytes through the PNG decoder.
#include "DecoderFuzzer.h"
#include "import/PngDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return ordinaut::fuzz::DecodeOne(&ordinaut::DecodePng, data, size);
}
