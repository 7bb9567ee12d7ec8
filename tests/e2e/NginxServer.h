#pragma once

#include "support/ChildProcess.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// nginx from the system serving a folder on 127.0.0.1 at a free port, with a configuration,
// logs and work folders of its own (no root needed). It runs as one process, so that Stop()
// cuts every transfer where it is. Started by the constructor, stopped with the object.
class NginxServer {
public:
    struct Settings {
        std::filesystem::path root;
        // A path whose answer is sent at so many bytes a second (0: no limit), after the first
        // second's worth at once, as nginx limits a rate.
        std::string slowPath = "";
        long slowRate = 0;
    };

    explicit NginxServer(Settings settings);

    bool Started() const { return server_ != nullptr; }
    // Why it is not running: nginx is missing, or what it said when it would not start.
    const std::string& Failure() const { return failure_; }

    // "http://127.0.0.1:PORT", and the update source below it.
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string SourceUrl() const { return BaseUrl() + "/VentaroUpdate"; }

    // Ends it at once, in the middle of whatever it sends.
    void Stop();
    // Starts it again on the same port; false when it did not come up.
    bool Start();

    // The requests it answered, oldest first, from its access log: "GET /path 200".
    std::vector<std::string> Requests() const;

private:
    void WriteConfiguration() const;

    Settings settings_;
    TempFolder folder_;
    std::string program_;
    int port_ = 0;
    std::string failure_;
    std::unique_ptr<ChildProcess> server_;
};
