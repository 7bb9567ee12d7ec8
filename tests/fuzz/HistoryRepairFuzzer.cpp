#include "update/install/HistoryFile.h"

#include "platform/EventPump.h"
#include "platform/TextLines.h"
#include "platform/WholeFile.h"

#include "fuzz/FuzzTarget.h"
#include "support/FakeClock.h"
#include "support/TempFolder.h"

#include <algorithm>

// Repairs arbitrary bytes as the history "localupdate.log", three times. Beyond the
// sanitizers, it checks that the repair settles: a repair that cut no record gives a file
// the next repair leaves alone, and after two repairs a third changes nothing, every line
// then a record with three "|" ended by CR LF. (Repairing twice need not give what the first
// repair gave: the rest of a cut record is a line of its own, which only the next repair
// turns into an error record.)

namespace {

std::string Repaired(const std::filesystem::path& file)
{
    Require(RegenerareLocalUpdate(file), "the history is repaired");
    return ReadWholeFile(file).value_or("");
}

bool AllRecords(const std::string& bytes)
{
    std::vector<TextLine> lines = SplitLines(bytes);
    return std::all_of(lines.begin(), lines.end(), [](const TextLine& line) {
        return !line.text.empty() && line.end == "\r\n" && std::count(line.text.begin(), line.text.end(), '|') == 3;
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The repair waits before each cut, handling window events: on this clock it waits
    // nothing, and the events it handled tell whether it cut.
    FakeClock clock;
    int handled = 0;
    SetEventPump([&] { ++handled; });
    TempFolder folder;
    std::filesystem::path file = folder.Write("localupdate.log", InputText(data, size));

    std::string once = Repaired(file);
    bool cut = handled > 0;
    std::string twice = Repaired(file);
    std::string thrice = Repaired(file);
    SetEventPump(nullptr);
    Require(cut || twice == once, "a repair that cut nothing is final");
    Require(thrice == twice, "after two repairs the next one changes nothing");
    Require(AllRecords(twice), "after two repairs every line is a record");
    return 0;
}
