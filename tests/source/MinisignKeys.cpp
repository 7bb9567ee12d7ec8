#include "source/MinisignKeys.h"

#include "support/HostProgram.h"

#include "platform/WholeFile.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

MinisignKeys::MinisignKeys()
{
    available_ = Run({"minisign", "-v"});
    for (const char* name : {"a", "b"})
        available_ = available_ && Run({"minisign", "-G", "-W", "-p", KeyFile(name, ".pub"), "-s", KeyFile(name, ".key")});
}

std::string MinisignKeys::KeyLine(const char* name) const
{
    std::string pub = ReadWholeFile(KeyFile(name, ".pub")).value_or("");
    std::string line = pub.substr(pub.find('\n') + 1);
    return line.substr(0, line.find('\n'));
}

PublicKey MinisignKeys::Key(const char* name) const
{
    return ParsePublicKey(KeyLine(name)).key.value();
}

fs::path MinisignKeys::Sign(const char* name, const fs::path& file, SignedForm form, fs::path signature,
                           std::string trustedComment) const
{
    if (signature.empty())
        signature = file.string() + "." + name + ".minisig";
    if (trustedComment.empty())
        trustedComment = "timestamp:1\tfile:" + file.filename().string();
    std::vector<std::string> arguments = {"minisign", "-S", "-s", KeyFile(name, ".key"), "-m", file.string(),
                                          "-x", signature.string(), "-t", trustedComment};
    if (form == SignedForm::Legacy)
        arguments.push_back("-l");
    EXPECT_TRUE(Run(arguments)) << ReadWholeFile(folder_ / "errors").value_or("");
    return signature;
}

bool MinisignKeys::Run(const std::vector<std::string>& arguments) const
{
    return RunHostProgram(arguments, {folder_ / "output", folder_ / "errors"}, std::chrono::seconds(30)) == 0;
}

std::string MinisignKeys::KeyFile(const char* name, const char* extension) const
{
    return (folder_ / (std::string(name) + extension)).string();
}

const MinisignKeys& Keys()
{
    static const MinisignKeys keys;
    return keys;
}
