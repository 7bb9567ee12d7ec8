#pragma once

#include "tools/ecr-sim/EcrSimulator.h"

#include <optional>
#include <string_view>

// A fault as written on the simulator's command line: KIND[@TARGET][:MILLISECONDS], where
// KIND is nack, badcrc, wrongserial, nolf, badstatus, badmarker, late, split, silence,
// garbage or close, and TARGET is probe, final, or the number of a command in the receipt
// (1 is the opening; no target means every command).
std::optional<Fault> ParseFault(std::string_view text);
