// fuzz_jpeg: arbitrary bytes through the JPEG decoder.
#include "DecoderFuzzer.h"
#include "import/JpegDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return ordinaut::fuzz::DecodeOne(&ordinaut::DecodeJpeg, data, size);
}
