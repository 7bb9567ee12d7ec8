#pragma once

#include "install/RecordingListener.h"
#include "support/TempFolder.h"

#include "update/install/ZipExtractionClass.h"

#include <map>
#include <optional>
#include <string>

// A package as the updater's reader takes it apart: each member's content and the mode the
// reader gives it, and whether every entry was read without an error.
struct ExtractedPackage {
    bool complete = false;
    std::map<std::string, std::string> contents;
    std::map<std::string, std::optional<unsigned>> modes;
};

inline ExtractedPackage ExtractPackage(const std::filesystem::path& archive)
{
    TempFolder into;
    RecordingListener listener;
    ExtractedPackage extracted;
    ZipExtractionClass reader(listener, [&](const std::string& folder, const std::string& name, ZipExtractionClass& self) {
        extracted.contents[name] = into.Read(std::filesystem::path(folder).lexically_relative(into.Path()) / (name + "_temp"));
        extracted.modes[name] = self.CurrentMemberMode();
    });
    extracted.complete = reader.OpenZip(archive.string()) && reader.Extract(into.Path().string(), true, true) &&
        listener.errors.empty();
    return extracted;
}
