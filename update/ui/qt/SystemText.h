#pragma once

#include <QString>

#include <string>

// The logic's texts are bytes of the system's code page, as the files hold them; the windows
// convert them only to show them, and back for what the logic reads.
QString ShownText(const std::string& bytes);
std::string SystemBytes(const QString& text);
