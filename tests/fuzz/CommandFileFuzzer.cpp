#include "tillpost/CommandFile.h"
#include "tillpost/ErrorCodes.h"

#include "fuzz/FuzzTarget.h"
#include "support/TempFolder.h"

#include <vector>

// Reads arbitrary bytes as the sales application's command file, validates it and sends
// it, with and without converting its texts. Beyond the sanitizers, it checks that
// validation either gives a count or reports one format error, never both; that a file
// that passed is sent whole without an error, ending with its total; and that conversion
// changes bytes, never the number of payloads or their lengths.

namespace {

constexpr size_t LineBuffer = 300;

struct Report {
    int calls = 0;
    int code = NoError;
    unsigned line = 0;
};

std::vector<std::string> Sent(const std::filesystem::path& file, unsigned count, const ConversionTable* conversion)
{
    std::vector<std::string> payloads;
    Report report;
    bool sent = SendCommandLines(
        file, count, conversion,
        [&](const std::string& payload) {
            payloads.push_back(payload);
            return true;
        },
        [&](int, unsigned) { ++report.calls; });
    Require(sent && report.calls == 0, "a file that passed is sent without an error");
    return payloads;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TempFolder folder;
    std::filesystem::path file = folder.Write("bon.txt", InputText(data, size));
    Report report;
    unsigned count = ValidateCommandFile(file, [&](int code, unsigned line) { report = {report.calls + 1, code, line}; });
    if (count == 0) {
        Require(report.calls == 1, "a refused file is reported once");
        Require(report.code == InvalidFileFormat || (report.code == ErrorOnLine && report.line >= 2),
                "a refusal is a format error or a line's, counted from the body");
        return 0;
    }
    Require(report.calls == 0 && count >= 3, "a file that passed has its total and no error");

    std::vector<std::string> plain = Sent(file, count, nullptr);
    Require(!plain.empty() && plain.back().size() == 17 && plain.back().front() == 'q', "the last payload is the total");
    Require(plain.size() <= count - 2, "no more payloads than lines counted");
    for (const std::string& payload : plain)
        Require(payload.size() < LineBuffer, "a payload fits the line buffer");
    for (int type : {0, 1}) {
        ConversionTable table = BuildConversionTable(type);
        std::vector<std::string> converted = Sent(file, count, &table);
        Require(converted.size() == plain.size(), "conversion keeps the payloads");
        for (size_t i = 0; i < plain.size(); ++i)
            Require(converted[i].size() == plain[i].size(), "conversion keeps each payload's length");
    }
    return 0;
}
