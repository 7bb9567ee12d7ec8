#pragma once

#include "platform/WholeFile.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

// A history file in a folder of its own, and two records of runs.
class HistoryFile : public testing::Test {
protected:
    std::optional<std::string> Content() const { return ReadWholeFile(history); }

    TempFolder folder;
    std::filesystem::path history = folder / "localupdate.log";
    const std::string first = "7|a.txt ? b.txt ? c.txt|15.12.2008  10:27:31|1.52 MB";
    const std::string second = "8|d.txt ? e.txt ? f.txt|15.12.2008  10:27:32|512 Bytes";
};
