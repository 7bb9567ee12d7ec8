#pragma once

#include <string>

// Opens a link or a document with the desktop's default handler, handed over as one
// argument and never through a shell. A text with a scheme ("https:", "mailto:") is a link;
// anything else names a file, relative to the current folder unless absolute. The text is
// in the system's 8-bit code page, as the update lists hold it. Returns whether the desktop
// took it.
bool ShellOpen(const std::string& documentOrLink);
