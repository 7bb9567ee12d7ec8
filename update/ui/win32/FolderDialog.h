#pragma once

#include <string>

// The system's folder picker (the common item dialog, folders of the file system only) with
// the prompt as its title, opening at startFolder; the chosen folder, empty when cancelled.
// Without owner: the caller disables its window meanwhile. Texts and paths are bytes of the
// ANSI code page. The dialog takes a path typed or pasted into its name box as well.
std::string ChooseFolder(const std::string& prompt, const std::string& startFolder);

// The user's home folder.
std::string HomeFolder();

// Opens a document or link with the shell's "open" verb, owner being its parent window.
void ShellOpen(const std::string& document, void* owner);
