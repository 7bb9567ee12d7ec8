#pragma once

#include "update/startup/Updater.h"

#include <string>

// What the main window's own controls do, apart from any drawing: the window forwards each
// event here and shows what the logic sets through the view. The skin's faces and the keys
// typed on the window have their own rules (SkinFaces, KeyPreview).

// The click of Command1 (also the Update face and Enter as the first key).
void Command1_Click(Updater& updater);

// The exit action, the click of Command2 (also the Exit and close faces): the work files of
// this start are removed, the point-of-sale program is started when it is there and not
// running, and the program ends.
void Command2_Click(Updater& updater);

// Closing when the session ends: the self-update's files are removed; the caller
// then ends the program.
void Form_Unload(Updater& updater);

// The settings button shows or hides the settings panel over the list.
void imgSettings_Click(Updater& updater);

// The access word was typed: the window widens to the debug panel.
void OpenDebugView(Updater& updater);
// "Hide": back to the normal size, whatever size the window had.
void cmdCommand6_Click(Updater& updater);
// "End": the program ends at once, without the clean-up of the exit action.
void cmdCommand3_Click(Updater& updater);
void chkScrollList_Click(Updater& updater, bool ticked);

// A double click on a line (from 0) of the debug list or of the list of moved files shows
// the line in a box.
void List1_DblClick(Updater& updater, int line);
void List2_DblClick(Updater& updater, int line);

// Opens the link of the selected update, with the commas the list could not hold.
void lblLink_Click(Updater& updater);
