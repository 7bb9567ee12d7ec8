#pragma once

#include "update/startup/UpdateList.h"
#include "update/startup/Updater.h"

#include <optional>
#include <string>
#include <vector>

// What the information window (Form2) shows of the applied updates, apart from the tree
// control that draws it: one node per applied update of the local list, with the files its
// history record lists, and the detail lines of a node.
//
// A node pairs its local record with the last history record of the same update number, not
// the record at the same position: a withdrawn ("Sters") update has no history line, and
// would shift every later node onto the wrong record.

struct InformationNode {
    // "12 -  15.12.2008  10:27:31": the number, " - ", " ", the date and time applied.
    std::string text;
    // The files of the history record, each trimmed, named as on disk.
    std::vector<std::string> files;
    int localPosition = 0;   // from 1
    int historyPosition = 0; // from 1
};

// The texts of the detail lines, headings included.
struct InformationDetails {
    std::string number;      // lblNr
    std::string releaseDate; // lblData
    std::string appliedAt;   // lblDataEfectuare
    std::string size;        // lblSize
    std::string link;        // lblLink, with its commas
    std::string description; // txtDetalii, with its commas
};

struct UpdateInformation {
    UpdateList local;
    UpdateList history;
    std::vector<InformationNode> nodes;
    // "Ver. " and the version of "update.exe" in the program folder.
    std::string versionText;

    // The details of a node; clicking one of its files shows the release date trimmed.
    InformationDetails Details(const InformationNode& node, bool fileClicked) const;
    // What the window shows when it opens: the first node, or when there is none the first
    // local record alone.
    InformationDetails FirstDetails() const;
};

// The load of the information window: the history file is repaired, then read with the local
// list. Without either file the box "Nu aveti update-uri aplicate !" is shown and the program
// ends.
UpdateInformation LoadUpdateInformation(Updater& updater);

// The toggle of the whole tree. A tree whose last node is expanded is collapsed wholly and the
// toggle shows the expand picture; any other is expanded wholly and shows the collapse
// picture. Either way the first node is then selected and scrolled into view.
struct TreeToggle {
    bool expandAll = false;
    const char* picture = "exp";
};

TreeToggle ToggleTree(bool lastNodeExpanded);
