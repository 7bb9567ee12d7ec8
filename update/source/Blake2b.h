#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>

struct gcry_md_handle;

// The BLAKE2b-512 hash of bytes handed over in pieces, on libgcrypt.
class Blake2b512 {
public:
    Blake2b512();
    ~Blake2b512();
    Blake2b512(const Blake2b512&) = delete;
    Blake2b512& operator=(const Blake2b512&) = delete;

    void Add(std::span<const unsigned char> bytes);

    // The hash of what was added; none when libgcrypt could not hash.
    std::optional<std::array<unsigned char, 64>> Digest();

private:
    gcry_md_handle* hash_ = nullptr;
};
