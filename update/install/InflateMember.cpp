#include "update/install/InflateMember.h"

#include <zlib.h>

#include <algorithm>

namespace {

// Inflates into out, growing it as the output really arrives, until wanted bytes are there or
// the data ends; returns how many were produced.
size_t InflateInto(std::string_view data, size_t wanted, std::string& out)
{
    z_stream stream{};
    // Raw deflate: the member data carries no zlib header and no Adler-32 trailer.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return 0;
    // Sizes come from signed 32-bit fields, so they fit zlib's counters.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    out.resize(std::min(wanted, std::max<size_t>(4 * data.size(), 64 * 1024)));
    size_t produced = 0;
    int result = Z_OK;
    while (produced < wanted && result == Z_OK) {
        if (produced == out.size())
            out.resize(std::min(wanted, 2 * out.size()));
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
        stream.avail_out = static_cast<uInt>(out.size() - produced);
        result = inflate(&stream, Z_NO_FLUSH);
        produced = out.size() - stream.avail_out;
    }
    inflateEnd(&stream);
    return produced;
}

} // namespace

std::optional<std::string> InflateMember(std::string_view data, int32_t uncompressedSize, uint32_t expectedCrc)
{
    if (uncompressedSize < 0)
        return std::nullopt;
    size_t wanted = static_cast<size_t>(uncompressedSize);
    std::string out;
    if (InflateInto(data, wanted, out) < wanted)
        return std::nullopt;
    out.resize(wanted);
    uLong crc = crc32_z(0, reinterpret_cast<const Bytef*>(out.data()), out.size());
    if (crc != expectedCrc)
        return std::nullopt;
    return out;
}
