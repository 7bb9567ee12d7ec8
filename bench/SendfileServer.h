#pragma once

#include "support/ChildProcess.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The validator every file is served with: the files do not change while a bench runs.
inline constexpr std::string_view SendfileServerEtag = "\"bench-1\"";

// The files of a folder served over HTTP on 127.0.0.1 by this program again, in a process of
// its own, one connection at a time and with sendfile, so that the server costs next to
// nothing beside the client measured. A path without a file answers 404; "Range: bytes=N-"
// is answered with the rest of the file from byte N (206).
class SendfileServer {
public:
    // Starts the server on the folder; its port file and output go to workFolder.
    SendfileServer(const std::filesystem::path& folder, const std::filesystem::path& workFolder);

    bool Started() const { return !port_.empty(); }
    // "http://127.0.0.1:PORT" followed by the path ("/x").
    std::string Url(std::string_view path) const;

private:
    ChildProcess process_;
    std::string port_;
};

// The server's side: when the arguments are those SendfileServer starts this program with,
// serves until killed and gives the exit code; else nothing.
std::optional<int> ServeWhenAsked(int argc, char** argv);
