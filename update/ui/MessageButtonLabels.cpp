#include "update/ui/MessageButtonLabels.h"

namespace {

constexpr MessageButtonLabel YesNo[] = {{"&Da", MessageAnswer::Yes}, {"&Nu", MessageAnswer::No}};
constexpr MessageButtonLabel Ok[] = {{"OK", MessageAnswer::Ok}};

} // namespace

std::span<const MessageButtonLabel> MessageButtonLabels(MessageButtons buttons)
{
    if (buttons == MessageButtons::YesNo)
        return YesNo;
    return Ok;
}
