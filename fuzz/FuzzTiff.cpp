// fuzz_tiff: arbitrary bytes through the TIFF decoder.
#include "DecoderFuzzer.h"
#include "import/TiffDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return ordinaut::fuzz::DecodeOne(&ordinaut::DecodeTiff, data, size);
}
