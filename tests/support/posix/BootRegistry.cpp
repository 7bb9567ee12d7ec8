#include "support/BootRegistry.h"

#include "support/ScopedVariable.h"

struct BootRegistry::Kept {
    explicit Kept(const std::filesystem::path& folder) : variable("VENTARO_REGISTRY_DIR", folder.string()) {}
    ScopedVariable variable;
};

BootRegistry::BootRegistry(const std::filesystem::path& folder) : kept_(std::make_unique<Kept>(folder)) {}

BootRegistry::~BootRegistry() = default;
