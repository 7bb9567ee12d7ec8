// The library as a user gets it: installed with cmake --install, found with pkg-config,
// and called from a C program.
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

namespace fs = std::filesystem;

// Plain C, so the installed header must compile without C++. The exit code is 0 only when the
// library reports 1 for a picture drawn to the path given as argument.
const char* const Consumer = R"(#include <barmark.h>

int main(int argc, char** argv)
{
    return argc == 2 && DrawEan13("590123412345", argv[1]) == 1 ? 0 : 1;
}
)";

// Splits at white space, which also drops the newline that ends a program's output. A path with a
// blank in it would come out as several words.
std::vector<std::string> Words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

class InstalledLibrary : public testing::Test {
protected:
    // Each step writes to the same step.out and step.err, so output must be read before the next
    // step runs. A program that ended without an exit code counts as failed, since an empty
    // optional does not equal 0.
    testing::AssertionResult Run(const std::vector<std::string>& arguments)
    {
        ChildSetup setup{.output = work / "step.out", .errors = work / "step.err"};
        std::optional<int> exitCode = RunProgram(arguments, setup).exitCode;
        if (exitCode == 0)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << arguments[0] << " failed: " << work.Read("step.err");
    }
    TempFolder work;
};

TEST_F(InstalledLibrary, IsFoundByPkgConfigAndCalledFromC)
{
    fs::path prefix = work / "prefix";
    ASSERT_TRUE(Run({CMAKE_COMMAND, "--install", PROJECT_BINARY_DIR, "--component", "barmark", "--prefix", prefix.string()}));

    fs::path pcFile;
    for (const auto& entry : fs::recursive_directory_iterator(prefix)) {
        if (entry.path().filename() == "barmark.pc")
            pcFile = entry.path();
    }
    ASSERT_FALSE(pcFile.empty()) << "no barmark.pc installed";
    // pkg-config searches this path before its default folders, so another barmark.pc on the
    // machine does not win over the one just installed.
    setenv("PKG_CONFIG_PATH", pcFile.parent_path().c_str(), 1);
    ASSERT_TRUE(Run({"pkg-config", "--cflags", "--libs", "barmark"}));
    std::vector<std::string> flags = Words(work.Read("step.out"));
    ASSERT_TRUE(Run({"pkg-config", "--variable=libdir", "barmark"}));
    std::string libdir = Words(work.Read("step.out")).at(0);
    EXPECT_TRUE(fs::exists(fs::path(libdir) / "libBarmark.so"));
    EXPECT_TRUE(fs::exists(prefix / "include" / "barmark.h"));

    work.Write("consumer.c", Consumer);
    std::vector<std::string> compile = {CMAKE_C_COMPILER, (work / "consumer.c").string(), "-o", (work / "consumer").string()};
    // The flags come after consumer.c because a linker may drop a library named before the code
    // that needs it.
    compile.insert(compile.end(), flags.begin(), flags.end());
    // The prefix is not among the loader's usual folders; without this entry the program would
    // link but not start.
    compile.push_back("-Wl,-rpath," + libdir);
    // A library built with the sanitizers needs their run time in the program that loads it.
    if (!std::string(CONSUMER_SANITIZE_FLAGS).empty())
        compile.push_back(CONSUMER_SANITIZE_FLAGS);
    ASSERT_TRUE(Run(compile));

    ASSERT_TRUE(Run({(work / "consumer").string(), (work / "picture.emf").string()}));
    std::string picture = work.Read("picture.emf");
    // The signature takes bytes 40 to 43 of the header, after type, size and the two rectangles: 8
    // + 16 + 16 = 40.
    ASSERT_GE(picture.size(), 44u);
    EXPECT_EQ(picture.substr(40, 4), " EMF");
}

} // namespace
