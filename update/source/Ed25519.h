#pragma once

#include <span>

// Ed25519 signatures (RFC 8032), checked on libgcrypt's curve arithmetic and SHA-512: its
// own check takes the message in one S-expression, which holds at most 64 KB, and a legacy
// signature is over a whole file.

using Ed25519Key = std::span<const unsigned char, 32>;
using Ed25519Signature = std::span<const unsigned char, 64>;

// Whether the key is a point of the curve that can have signed anything: canonical, on the
// curve, and not of small order. libgcrypt 1.10 aborts the program on degenerate points
// (y = 0, 1 or -1 among them), so a key is looked at before any of it reaches the curve.
bool IsSigningKey(Ed25519Key key);

// Whether the signature is the key's over the message.
bool VerifiesEd25519(Ed25519Signature signature, std::span<const unsigned char> message, Ed25519Key key);
