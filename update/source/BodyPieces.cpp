#include "update/source/BodyPieces.h"

#include <algorithm>

bool BodyPieces::Add(std::string_view bytes)
{
    if (!held_.empty()) {
        std::size_t taken = std::min(PieceSize - held_.size(), bytes.size());
        held_.append(bytes.substr(0, taken));
        bytes.remove_prefix(taken);
        if (held_.size() < PieceSize)
            return true;
        if (!handler_(held_))
            return false;
        held_.clear();
    }
    for (; bytes.size() >= PieceSize; bytes.remove_prefix(PieceSize))
        if (!handler_(bytes.substr(0, PieceSize)))
            return false;
    held_.assign(bytes);
    return true;
}

bool BodyPieces::Finish()
{
    if (held_.empty())
        return true;
    bool taken = handler_(held_);
    held_.clear();
    return taken;
}
