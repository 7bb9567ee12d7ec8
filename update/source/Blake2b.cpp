#include "update/source/Blake2b.h"

#include "update/source/Gcrypt.h"

#include <gcrypt.h>

#include <algorithm>

Blake2b512::Blake2b512()
{
    if (!GcryptReady() || gcry_md_open(&hash_, GCRY_MD_BLAKE2B_512, 0))
        hash_ = nullptr;
}

Blake2b512::~Blake2b512()
{
    gcry_md_close(hash_);
}

void Blake2b512::Add(std::span<const unsigned char> bytes)
{
    if (hash_)
        gcry_md_write(hash_, bytes.data(), bytes.size());
}

std::optional<std::array<unsigned char, 64>> Blake2b512::Digest()
{
    const unsigned char* digest = hash_ ? gcry_md_read(hash_, GCRY_MD_BLAKE2B_512) : nullptr;
    if (!digest)
        return std::nullopt;
    std::array<unsigned char, 64> bytes;
    std::copy(digest, digest + bytes.size(), bytes.begin());
    return bytes;
}
