#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// Cuts a body into pieces of 512 bytes, counted from its first byte, whatever sizes its
// bytes arrive in; the last piece holds the rest.
class BodyPieces {
public:
    static constexpr std::size_t PieceSize = 512;

    // The handler takes one piece; false refuses it and every later one.
    explicit BodyPieces(std::function<bool(std::string_view piece)> handler) : handler_(std::move(handler)) {}

    // Hands on every piece the bytes complete and keeps the rest for later; false when the
    // handler refused one.
    bool Add(std::string_view bytes);

    // Hands on the rest at the end of the body.
    bool Finish();

private:
    std::function<bool(std::string_view)> handler_;
    std::string held_;
};
