// fuzz_bmp: arbitrary bytes through the BMP/DIB decoder.
#include "DecoderFuzzer.h"
#include "import/BmpDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return ordinaut::fuzz::DecodeOne(&ordinaut::DecodeBmp, data, size);
}
