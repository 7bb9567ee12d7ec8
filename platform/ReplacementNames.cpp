#include "platform/WholeFile.h"

// The names of the temporary files through which files are replaced whole, the same on
// every system in the system's own characters.

namespace fs = std::filesystem;

namespace {

// ".name.vtmp-" and six random characters: no file of anyone else's is named so.
const fs::path::string_type& LeftoverMark()
{
    static const fs::path::string_type mark = fs::path(".vtmp-").native();
    return mark;
}

constexpr size_t RandomPart = 6;

bool IsLeftover(const fs::path::string_type& name)
{
    const fs::path::string_type& mark = LeftoverMark();
    return name.size() > 1 + mark.size() + RandomPart && name.front() == '.'
        && name.compare(name.size() - RandomPart - mark.size(), mark.size(), mark) == 0;
}

} // namespace

fs::path TemporaryPatternFor(const fs::path& target)
{
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const fs::path::string_type random(RandomPart, 'X');
    return folder / (fs::path(".").native() + target.filename().native() + LeftoverMark() + random);
}

void RemoveReplacementLeftovers(const fs::path& folder)
{
    std::error_code error;
    fs::recursive_directory_iterator entries(folder, error), end;
    for (; !error && entries != end; entries.increment(error)) {
        if (entries->is_regular_file(error) && !entries->is_symlink(error) && IsLeftover(entries->path().filename().native()))
            fs::remove(entries->path(), error);
        error.clear();
    }
}
