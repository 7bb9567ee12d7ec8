#include "support/OrdinaryUser.h"

OrdinaryUser::OrdinaryUser() = default;

OrdinaryUser::~OrdinaryUser() = default;

void OrdinaryUser::HandOver(const std::filesystem::path&) {}
