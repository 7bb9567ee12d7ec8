#pragma once

#include "platform/HttpGet.h"
#include "update/source/PartialDownload.h"

#include <cstdint>

// The kept bytes of a package that the next request asks for the rest of.
struct Resumption {
    PartialDownload partial;
    std::int64_t held = 0;
};

// A partial answer is taken only when it is exactly the rest of the same package: its
// Content-Range runs from the first byte not kept to the end of a package of the kept size,
// and no validator it carries differs from the kept ones.
bool IsTheRest(const ResponseHead& head, const Resumption& resumption);
