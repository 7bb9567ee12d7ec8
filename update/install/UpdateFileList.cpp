#include "update/install/UpdateFileList.h"

#include <algorithm>

void AppendToUpdateFileList(std::string& list, std::string name)
{
    std::replace(name.begin(), name.end(), ',', ' ');
    if (name.empty())
        name = "N/A";
    if (!list.empty())
        list += " ? ";
    list += name;
}
