#pragma once

#include <cstddef>
#include <filesystem>

// The members of a sample package: files in folders of 40 ("modul0/fisier0.txt", ...), of
// sizes from baseBytes to baseBytes + spreadBytes, some of them text in the till's words,
// which compresses, the others noise, which does not. The same seed writes the same files.
struct SampleFiles {
    int count = 1000;
    std::size_t baseBytes = 0;
    std::size_t spreadBytes = 0;
    unsigned seed = 0;
    // Of every five files, how many are text.
    int textOfFive = 3;
};

// Writes the files under the folder; returns their bytes in all.
long long WriteSampleFiles(const std::filesystem::path& folder, const SampleFiles& sample);
