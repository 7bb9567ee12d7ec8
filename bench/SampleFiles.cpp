/*
 * Fills a folder with pseudo-random files, all drawn from one generator that is seeded once. For
 * each file the size is drawn first and then Words or Noise draws the content from the same
 * generator, so adding, dropping or reordering a draw changes the files that follow.
 */
#include "bench/SampleFiles.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace {

std::string Words(std::mt19937_64& random, size_t size)
{
    static const char* const words[] = {"bon", "fiscal", "casa", "produs", "pret", "total", "cantitate", "TVA",
                                        "vanzare", "client", "plata", "numerar", "card", "rest", "discount", "stoc"};
    std::string text;
    while (text.size() < size) {
        text += words[random() % std::size(words)];
        text += random() % 9 == 0 ? "\r\n" : " ";
        if (random() % 5 == 0)
            text += std::to_string(random() % 100000);
    }
    // The loop may overshoot the size, so the last word, number or line break can be cut short
    // here.
    text.resize(size);
    return text;
}

std::string Noise(std::mt19937_64& random, size_t size)
{
    // Eight spare bytes leave room for the last whole copy: for size 13 the copies end at byte 16,
    // and the resize drops the surplus.
    std::string bytes(size + 8, '\0');
    for (size_t at = 0; at < size; at += 8) {
        uint64_t value = random();
        std::copy_n(reinterpret_cast<const char*>(&value), 8, bytes.data() + at);
    }
    bytes.resize(size);
    return bytes;
}

} // namespace

long long WriteSampleFiles(const std::filesystem::path& folder, const SampleFiles& sample)
{
    std::mt19937_64 random(sample.seed);
    long long total = 0;
    for (int member = 0; member < sample.count; ++member) {
        size_t size = sample.baseBytes + random() % sample.spreadBytes;
        // With textOfFive 3, members 0, 1 and 2 are text, 3 and 4 noise, and 5 is text again.
        bool text = member % 5 < sample.textOfFive;
        std::filesystem::path file = folder / ("modul" + std::to_string(member / 40))
            / ("fisier" + std::to_string(member) + (text ? ".txt" : ".bin"));
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << (text ? Words(random, size) : Noise(random, size));
        total += static_cast<long long>(size);
    }
    return total;
}
