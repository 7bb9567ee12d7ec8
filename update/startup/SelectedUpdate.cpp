#include "update/startup/SelectedUpdate.h"

#include "update/startup/UpdateRecord.h"

#include "platform/TextLines.h"

#include <algorithm>

std::string WithCommas(std::string text)
{
    std::replace(text.begin(), text.end(), '^', ',');
    return text;
}

void SelectUpdate(Updater& updater, int entry)
{
    updater.view.SelectListEntry(Element::lstUpdate, entry);
    ShowSelectedUpdate(updater);
}

void ShowSelectedUpdate(Updater& updater)
{
    UpdaterView& view = updater.view;
    int entry = view.SelectedListEntry(Element::lstUpdate);
    if (entry < 0)
        return;
    UpdateRecord record = ParseUpdateRecord(updater.state.OfferedList.At(entry + 1));
    std::string link = WithCommas(record.link);
    bool hasLink = !TrimBlanks(link).empty();
    view.SetVisible(Element::Picture1, hasLink);
    if (hasLink)
        view.SetText(Element::lblLink, link);
    view.SetText(Element::txtInfo, WithCommas(record.details));
}
