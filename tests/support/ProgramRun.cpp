#include "support/ChildProcess.h"

#include <fstream>
#include <sstream>

namespace {

std::string ReadCaught(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

} // namespace

ChildEnd RunProgram(const std::vector<std::string>& arguments, const ChildSetup& setup, std::chrono::milliseconds limit)
{
    ChildProcess child(arguments, setup);
    return child.Wait(limit);
}

CapturedRun RunCaptured(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                        ChildSetup setup, std::chrono::milliseconds limit)
{
    setup.output = folder / "run.out";
    setup.errors = folder / "run.err";
    CapturedRun run;
    run.exitCode = RunProgram(arguments, setup, limit).exitCode;
    run.output = ReadCaught(setup.output);
    run.errors = ReadCaught(setup.errors);
    return run;
}
