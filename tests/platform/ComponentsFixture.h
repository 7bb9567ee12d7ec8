#pragma once

#include "support/ScopedVariable.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

enum class Content { Registering, Plain, Text };

class ComponentsTest : public testing::Test {
protected:
    // Puts a file of that content at the path below the test folder.
    fs::path Place(const fs::path& name, Content content)
    {
        fs::path file = folder / name;
        fs::create_directories(file.parent_path());
        if (content == Content::Text)
            folder.Write(name, "not a library");
        else
            fs::copy_file(content == Content::Registering ? REGISTERING_COMPONENT : PLAIN_LIBRARY, file);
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
