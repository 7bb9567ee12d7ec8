#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A package field of a list names a file of the source and a file of the program folder, so
// it is used only when it is a plain file name: not empty, "." or "..", without "/", "\" or
// control characters, none of the files the updater and the till's programs own (its lists,
// journal and rollback stores, "tillpost" and its settings) or the point-of-sale program, and
// not ending as what is kept of a package download that ended early.
bool IsPlainPackageName(std::string_view name, std::string_view posAppName);

// The number a package's name gives its update: the text before its first "-" read as a
// number (none gives 0). Rollback copies are kept only for the package whose number is the
// count of the server list.
std::int64_t PackageNumber(std::string_view name);

// The name shown in the list box: every ".upd" removed, in any letter case.
std::string ShownPackageName(std::string_view name);

// The name as it stands in a URL path: bytes other than letters, digits and "-._~"
// percent-encoded.
std::string PercentEncoded(std::string_view name);
