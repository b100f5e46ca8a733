// Loads every seed of the fuzz corpus once and requires a picture from each:
// a seed the loader refuses would leave the fuzzer exploring only refusals.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fuzz/PictureFuzz.h"

// Runs each regular file of the given folder through LoadBytes, without the OnlySlowToDecode
// filter the fuzz entry point applies, then checks that every listed extension occurred. Exit
// status is 0 when both checks pass, 1 for a refused seed or missing format, 2 for wrong usage.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS-FOLDER\n", argv[0]);
        return 2;
    }
    std::vector<std::filesystem::path> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1]))
        if (entry.is_regular_file()) seeds.push_back(entry.path());
    // directory_iterator gives no fixed order; sorting keeps the report the same between runs.
    std::sort(seeds.begin(), seeds.end());
    int refused = 0;
    std::vector<std::string> extensions;
    for (const auto& seed : seeds) {
        std::ifstream in(seed, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        const bool loaded =
            framlet::fuzz::LoadBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()) ==
            framlet::fuzz::Loaded::Picture;
        std::printf("%-24s %6zu bytes  %s\n", seed.filename().c_str(), bytes.size(), loaded ? "picture" : "REFUSED");
        // Flushed per seed, so the lines so far survive if a later load crashes.
        std::fflush(stdout);
        if (!loaded) ++refused;
        // Recorded even when refused, so a lone bad .gif counts as refused, not also as missing.
        extensions.push_back(seed.extension().string());
    }
    int missing = 0;
    // The match is exact: .jpeg or .JPG does not stand in for .jpg.
    for (const char* format : {".bmp", ".dib", ".jpg", ".gif", ".wmf", ".emf", ".png", ".webp", ".tif", ".svg"})
        if (std::find(extensions.begin(), extensions.end(), format) == extensions.end()) {
            std::printf("no %s seed\n", format);
            ++missing;
        }
    return refused == 0 && missing == 0 ? 0 : 1;
}
