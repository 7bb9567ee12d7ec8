#include "update/startup/UpdaterView.h"

#include <array>

std::string ElementName(Element element)
{
    static constexpr std::array<const char*, 24> Names = {
        "Form1",      "Form2",       "UpdateCaption", "Label1",        "Label2",    "Label5",
        "lblStep",    "statUp",      "lblUpdateVersion", "lblPath",    "lblLink",   "txtInfo",
        "Picture1",   "Picture4",    "cntSettings",   "imgSettings",   "chkCheck1", "chkArray",
        "chkScrollList", "lstUpdate", "List1",        "List2",         "Command1",  "Command2",
    };
    static_assert(Names.size() == static_cast<size_t>(Element::Command2) + 1);
    return Names[static_cast<size_t>(element)];
}
