#include "support/HostProgram.h"

#include "support/ChildProcess.h"

std::optional<int> RunHostProgram(const std::vector<std::string>& arguments, const HostOutput& where,
                                  std::chrono::seconds limit)
{
    return RunProgram(arguments, {.output = where.output, .errors = where.errors}, limit).exitCode;
}
