#include "update/install/UpdateFileList.h"

#include <algorithm>

void AppendToUpdateFileList(std::string& list, std::string name)
{
    std::replace_if(name.begin(), name.end(), [](char c) { return c == ',' || c == '|' || c == '\r' || c == '\n'; }, ' ');
    if (name.empty())
        name = "N/A";
    if (!list.empty())
        list += " ? ";
    list += name;
}
