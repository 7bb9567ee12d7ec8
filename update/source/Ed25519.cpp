#include "update/source/Ed25519.h"

#include "update/source/Gcrypt.h"

#include <gcrypt.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace {

template <auto Release>
struct Releaser {
    void operator()(auto* handle) const { Release(handle); }
};
using Context = std::unique_ptr<gcry_context, Releaser<gcry_ctx_release>>;
using Number = std::unique_ptr<gcry_mpi, Releaser<gcry_mpi_release>>;
using Point = std::unique_ptr<gcry_mpi_point, Releaser<gcry_mpi_point_release>>;
using Hash = std::unique_ptr<gcry_md_handle, Releaser<gcry_md_close>>;

Context Curve()
{
    gcry_ctx_t curve = nullptr;
    if (!GcryptReady() || gcry_mpi_ec_new(&curve, nullptr, "Ed25519"))
        return nullptr;
    return Context(curve);
}

// A number from its little-endian bytes, as Ed25519 writes them.
Number LittleEndian(std::span<const unsigned char> bytes)
{
    std::array<unsigned char, 64> bigEndian {};
    std::reverse_copy(bytes.begin(), bytes.end(), bigEndian.begin());
    gcry_mpi_t number = nullptr;
    gcry_mpi_scan(&number, GCRYMPI_FMT_USG, bigEndian.data(), bytes.size(), nullptr);
    return Number(number);
}

Number Constant(const char* name, gcry_ctx_t curve)
{
    return Number(gcry_mpi_ec_get_mpi(name, curve, 1));
}

// The point an encoding names; null for one that names none, or a degenerate one.
Point Decoded(Ed25519Key encoding, gcry_ctx_t curve)
{
    std::array<unsigned char, 32> y;
    std::copy(encoding.begin(), encoding.end(), y.begin());
    y[31] &= 0x7f;
    Number coordinate = LittleEndian(y);
    Number prime = Constant("p", curve);
    if (!coordinate || !prime)
        return nullptr;
    // libgcrypt 1.10 aborts the program on a point whose y is shorter than the prime's four
    // 64-bit words, or whose x is 0 (y = -1). No key made at random is such a point but one
    // in 2^63.
    Number minusOne(gcry_mpi_new(0));
    gcry_mpi_sub_ui(minusOne.get(), prime.get(), 1);
    if (gcry_mpi_get_nbits(coordinate.get()) <= 192 || gcry_mpi_cmp(coordinate.get(), prime.get()) >= 0
        || gcry_mpi_cmp(coordinate.get(), minusOne.get()) == 0)
        return nullptr;
    Number opaque(gcry_mpi_set_opaque_copy(nullptr, encoding.data(), 256));
    if (gcry_mpi_ec_set_mpi("q", opaque.get(), curve))
        return nullptr;
    Point point(gcry_mpi_ec_get_point("q", curve, 1));
    if (!point || !gcry_mpi_ec_curve_point(point.get(), curve))
        return nullptr;
    return point;
}

bool IsIdentity(gcry_mpi_point_t point, gcry_ctx_t curve)
{
    Number x(gcry_mpi_new(0));
    Number y(gcry_mpi_new(0));
    return gcry_mpi_ec_get_affine(x.get(), y.get(), point, curve) || gcry_mpi_cmp_ui(x.get(), 0) == 0;
}

// A point of order 8 or less is the identity times 8.
bool OfSmallOrder(gcry_mpi_point_t point, gcry_ctx_t curve)
{
    Number eight(gcry_mpi_set_ui(nullptr, 8));
    Point multiple(gcry_mpi_point_new(0));
    gcry_mpi_ec_mul(multiple.get(), eight.get(), point, curve);
    return IsIdentity(multiple.get(), curve);
}

// k = SHA-512(R || A || M), read as a little-endian number, modulo the group's order.
Number Challenge(std::span<const unsigned char> r, Ed25519Key key, std::span<const unsigned char> message,
                 gcry_mpi_t order)
{
    gcry_md_hd_t opened = nullptr;
    if (gcry_md_open(&opened, GCRY_MD_SHA512, 0))
        return nullptr;
    Hash hash(opened);
    gcry_md_write(hash.get(), r.data(), r.size());
    gcry_md_write(hash.get(), key.data(), key.size());
    gcry_md_write(hash.get(), message.data(), message.size());
    Number k = LittleEndian({gcry_md_read(hash.get(), GCRY_MD_SHA512), 64});
    if (k)
        gcry_mpi_mod(k.get(), k.get(), order);
    return k;
}

} // namespace

bool IsSigningKey(Ed25519Key key)
{
    Context curve = Curve();
    if (!curve)
        return false;
    Point point = Decoded(key, curve.get());
    return point && !OfSmallOrder(point.get(), curve.get());
}

bool VerifiesEd25519(Ed25519Signature signature, std::span<const unsigned char> message, Ed25519Key key)
{
    Context curve = Curve();
    if (!curve)
        return false;
    Point a = Decoded(key, curve.get());
    if (!a || OfSmallOrder(a.get(), curve.get()))
        return false;
    std::span<const unsigned char> r = signature.first<32>();
    Number s = LittleEndian(signature.last<32>());
    Number order = Constant("n", curve.get());
    // S is a number below the order, and never 0: the point [S]B is then never the identity.
    if (!s || !order || gcry_mpi_cmp(s.get(), order.get()) >= 0 || gcry_mpi_cmp_ui(s.get(), 0) == 0)
        return false;
    Number k = Challenge(r, key, message, order.get());
    if (!k)
        return false;
    // R = [S]B - [k]A, compared as R is written, as libgcrypt's own check does: R itself is
    // never decoded.
    gcry_mpi_sub(k.get(), order.get(), k.get());
    Point base(gcry_mpi_ec_get_point("g", curve.get(), 1));
    Point sB(gcry_mpi_point_new(0));
    Point minusKA(gcry_mpi_point_new(0));
    Point sum(gcry_mpi_point_new(0));
    gcry_mpi_ec_mul(sB.get(), s.get(), base.get(), curve.get());
    gcry_mpi_ec_mul(minusKA.get(), k.get(), a.get(), curve.get());
    gcry_mpi_ec_add(sum.get(), sB.get(), minusKA.get(), curve.get());
    if (gcry_mpi_ec_set_point("q", sum.get(), curve.get()))
        return false;
    Number encoded(gcry_mpi_ec_get_mpi("q@eddsa", curve.get(), 1));
    unsigned int bits = 0;
    const void* bytes = encoded ? gcry_mpi_get_opaque(encoded.get(), &bits) : nullptr;
    return bytes && bits == 256 && std::memcmp(bytes, r.data(), r.size()) == 0;
}
