#pragma once
// The picture loader fed with arbitrary bytes as a file.
#include <cstddef>
#include <cstdint>

namespace framlet::fuzz {

enum class Loaded { Picture, Refused };

// Writes the bytes to this process's input file and loads it. A picture or
// one of the errors the loader documents for a bad or oversized file is an
// answer; anything else (another error, an empty picture, a crash, a
// sanitizer report) ends the process with the reason.
Loaded LoadBytes(const uint8_t* data, size_t size);

// A whole raster file that claims more than 2^22 pixels and still fits the
// loader's limit: decoding it costs only time (a run-length bitmap of 82
// bytes decodes to 200 million pixels in minutes under the sanitizers), and
// no more of the decoder than a smaller one reaches, so the fuzzer passes it
// by. Claims beyond the limit are refused before decoding and still tried.
bool OnlySlowToDecode(const uint8_t* data, size_t size);

}  // namespace framlet::fuzz
