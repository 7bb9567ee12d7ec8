// Times 10,000 EAN-13 pictures written by DrawEan13 and as many EMF files written by zint's
// library, one call each, interleaved so that both meet the same disk and caches. Prints the
// median time per symbol of each and how many times faster DrawEan13 is, and, to show where
// the time goes, the median of DrawEan13's picture made in memory without its file and the
// median of the bare kernel work every writer pays for: a new file of the same size created,
// written in one call and closed. zint over that floor is the best ratio any writer could reach.
//
//   bench_barmark [folder] [count]     (default: a fresh folder under /tmp, 10000)
#include "barmark.h"
#include "barmark/EanRenderer.h"
#include "barmark/EmfSurface.h"

#include <zint.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double MedianMicroseconds(std::vector<double>& samples)
{
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    return samples[samples.size() / 2];
}

template <typename Call>
double Microseconds(Call call)
{
    auto start = Clock::now();
    call();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

bool ZintEan13(const std::string& code, const std::string& file)
{
    zint_symbol* symbol = ZBarcode_Create();
    if (!symbol)
        return false;
    symbol->symbology = BARCODE_EANX;
    std::snprintf(symbol->outfile, sizeof symbol->outfile, "%s", file.c_str());
    int result = ZBarcode_Encode_and_Print(symbol, reinterpret_cast<const unsigned char*>(code.c_str()),
        static_cast<int>(code.size()), 0);
    ZBarcode_Delete(symbol);
    return result < ZINT_ERROR;
}

bool BareFile(const std::string& bytes, const std::string& file)
{
    int descriptor = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (descriptor < 0)
        return false;
    bool written = write(descriptor, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    return close(descriptor) == 0 && written;
}

std::string PictureInMemory(const char* code)
{
    std::u16string text(code, code + 12);
    EmfSurface surface;
    surface.FillRectangle({0, 0, Ean13Width, EanHeight}, White);
    RenderEan13(surface, text, Ean13Width, EanHeight);
    return surface.Finish().value_or(std::string());
}

} // namespace

int main(int argc, char** argv)
{
    fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / ("bench-barmark-" + std::to_string(Clock::now().time_since_epoch().count()));
    int count = argc > 2 ? std::atoi(argv[2]) : 10000;
    if (count <= 0) {
        std::fprintf(stderr, "bench_barmark: the count must be a positive number\n");
        return 2;
    }
    fs::create_directories(folder / "barmark");
    fs::create_directories(folder / "zint");
    fs::create_directories(folder / "floor");
    const std::string sample = PictureInMemory("590123412345");

    std::vector<double> ours;
    std::vector<double> theirs;
    std::vector<double> inMemory;
    std::vector<double> floor;
    for (auto* samples : {&ours, &theirs, &inMemory, &floor})
        samples->reserve(count);
    int failures = 0;
    for (int i = 0; i < count; ++i) {
        char code[13];
        std::snprintf(code, sizeof code, "59%010d", i);
        std::string name = std::to_string(i) + ".emf";
        std::string ourFile = (folder / "barmark" / name).string();
        std::string theirFile = (folder / "zint" / name).string();
        ours.push_back(Microseconds([&] { failures += DrawEan13(code, ourFile.c_str()) != 1; }));
        theirs.push_back(Microseconds([&] { failures += !ZintEan13(code, theirFile); }));
        inMemory.push_back(Microseconds([&] { failures += PictureInMemory(code).empty(); }));
        floor.push_back(Microseconds([&] { failures += !BareFile(sample, (folder / "floor" / name).string()); }));
    }

    double ourMedian = MedianMicroseconds(ours);
    double theirMedian = MedianMicroseconds(theirs);
    std::printf("symbols per tool:          %d (EAN-13 EMF files in %s)\n", count, folder.c_str());
    std::printf("DrawEan13 median:          %.1f us per symbol\n", ourMedian);
    std::printf("zint EMF median:           %.1f us per symbol\n", theirMedian);
    std::printf("zint / DrawEan13:          %.2f (goal: at least 2)\n", theirMedian / ourMedian);
    double floorMedian = MedianMicroseconds(floor);
    std::printf("DrawEan13 without file:    %.1f us per symbol (the picture in memory)\n", MedianMicroseconds(inMemory));
    std::printf("bare new file, %zu bytes: %.1f us (open, one write, close)\n", sample.size(), floorMedian);
    std::printf("zint / bare file:          %.2f (the best ratio any writer of new files could reach)\n", theirMedian / floorMedian);
    if (argc <= 1)
        fs::remove_all(folder);
    if (failures) {
        std::fprintf(stderr, "bench_barmark: %d calls failed\n", failures);
        return 1;
    }
    return 0;
}
