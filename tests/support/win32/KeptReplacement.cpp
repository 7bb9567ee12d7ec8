#include "support/KeptReplacement.h"

std::vector<PendingFileOperation> KeptReplacement(const std::string& source, const std::string& target)
{
    return {{source, target}};
}
