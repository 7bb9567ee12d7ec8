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

// The texts of the detail lines, headings included.
struct InformationDetails {
    std::string number;      // lblNr
    std::string releaseDate; // lblData
    std::string appliedAt;   // lblDataEfectuare
    std::string size;        // lblSize
    std::string link;        // lblLink, with its commas
    std::string description; // txtDetalii, with its commas

    bool operator==(const InformationDetails&) const = default;
};

struct InformationNode {
    // "12 -  15.12.2008  10:27:31": the number, " - ", " ", the date and time applied.
    std::string text;
    // The files of the history record, each trimmed, named as on disk.
    std::vector<std::string> files;
    int localPosition = 0;   // from 1
    int historyPosition = 0; // from 1
    // What the detail lines show for the node, and for one of its files (the release date
    // trimmed), made with the node so that a window needs no list to show them.
    InformationDetails details;
    InformationDetails fileDetails;
};

// A node of the tree in the tree's order: an update node, or one of its files (from 0).
struct TreeNode {
    int update = -1;
    int file = -1;
};

struct UpdateInformation {
    UpdateList local;
    UpdateList history;
    std::vector<InformationNode> nodes;
    // "Ver. " and the version of "update.exe" in the program folder.
    std::string versionText;

    // What the window shows when it opens: the first node, or when there is none the first
    // local record alone.
    InformationDetails firstDetails;

    // The details of a node; clicking one of its files shows the release date trimmed.
    const InformationDetails& Details(const InformationNode& node, bool fileClicked) const
    {
        return fileClicked ? node.fileDetails : node.details;
    }
    const InformationDetails& FirstDetails() const { return firstDetails; }

    // The last node in the tree's order: the last file of the last update, or that update;
    // none in an empty tree.
    TreeNode LastNode() const
    {
        if (nodes.empty())
            return {};
        int update = static_cast<int>(nodes.size()) - 1;
        return {update, static_cast<int>(nodes.back().files.size()) - 1};
    }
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

inline TreeToggle ToggleTree(bool lastNodeExpanded)
{
    return lastNodeExpanded ? TreeToggle {false, "exp"} : TreeToggle {true, "coll"};
}
