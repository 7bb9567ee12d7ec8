#pragma once

#include "support/ScopedVariable.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

// Where a test places a file that is no library at all.
constexpr const char* NotALibrary = nullptr;

class ComponentsTest : public testing::Test {
protected:
    // Puts a copy of the library (REGISTERING_COMPONENT, ...), or a text, at the path below
    // the test folder.
    fs::path Place(const fs::path& name, const char* library)
    {
        fs::path file = folder / name;
        fs::create_directories(file.parent_path());
        if (library == NotALibrary)
            folder.Write(name, "not a library");
        else
            fs::copy_file(library, file);
        return file;
    }

    int Registrations() const
    {
        std::string marks = folder.Read("marks");
        return static_cast<int>(std::count(marks.begin(), marks.end(), '\n'));
    }

    TempFolder folder;
    ScopedVariable mark{"VENTARO_TEST_MARK", (folder / "marks").string()};
};
