#include "update/startup/OfferedUpdates.h"

#include "update/startup/PackageName.h"
#include "update/startup/UpdateRecord.h"

void ChooseOfferedUpdates(UpdaterState& state, UpdaterView& view)
{
    state.OfferedList = {};
    state.AnyOffered = false;
    state.RevisionPromptShown = false;
    state.RevisionAccepted = false;
    // An empty local list has no last record: nothing installed yet, like the default record.
    std::int64_t last = RecordNumber(ParseUpdateRecord(state.LocalList.At(state.LocalList.count)));
    for (int i = 1; i <= state.ServerList.count; ++i) {
        const std::string& text = state.ServerList.At(i);
        UpdateRecord record = ParseUpdateRecord(text);
        if (last < RecordNumber(record) && record.package != WithdrawnPackage) {
            state.OfferedList.records.push_back(text);
            ++state.OfferedList.count;
            view.AddListLine(Element::lstUpdate, ShownPackageName(record.package));
            state.AnyOffered = true;
        }
    }
}

std::string OfferedStatusText(int count)
{
    return std::to_string(count) + (count == 1 ? " update disponibil ." : " update-uri disponibile .");
}
