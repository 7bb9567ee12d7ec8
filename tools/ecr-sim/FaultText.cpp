#include "tools/ecr-sim/FaultText.h"

#include <array>
#include <charconv>
#include <utility>

namespace {

constexpr std::array<std::pair<std::string_view, FaultKind>, 11> Kinds{{
    {"nack", FaultKind::Nack},
    {"badcrc", FaultKind::BadChecksum},
    {"wrongserial", FaultKind::WrongSerial},
    {"nolf", FaultKind::MissingLf},
    {"badstatus", FaultKind::BadStatus},
    {"badmarker", FaultKind::BadMarker},
    {"late", FaultKind::Late},
    {"split", FaultKind::Split},
    {"silence", FaultKind::Silence},
    {"garbage", FaultKind::Garbage},
    {"close", FaultKind::Close},
}};

std::optional<int> Number(std::string_view text)
{
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<Fault> ParseFault(std::string_view text)
{
    Fault fault{FaultKind::Nack, FaultTarget::Command};
    size_t colon = text.find(':');
    if (colon != std::string_view::npos) {
        std::optional<int> milliseconds = Number(text.substr(colon + 1));
        if (!milliseconds)
            return std::nullopt;
        fault.milliseconds = *milliseconds;
        text = text.substr(0, colon);
    }
    size_t at = text.find('@');
    std::string_view kind = text.substr(0, at);
    std::string_view target = at == std::string_view::npos ? std::string_view() : text.substr(at + 1);
    bool known = false;
    for (auto [name, value] : Kinds)
        if (name == kind) {
            fault.kind = value;
            known = true;
        }
    if (!known || (at != std::string_view::npos && target.empty()))
        return std::nullopt;
    if (target == "probe") {
        fault.target = FaultTarget::Probe;
    } else if (target == "final") {
        fault.target = FaultTarget::Final;
    } else if (!target.empty()) {
        std::optional<int> index = Number(target);
        if (!index)
            return std::nullopt;
        fault.index = *index;
    }
    return fault;
}
