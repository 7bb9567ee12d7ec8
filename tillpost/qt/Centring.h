#pragma once

class QWidget;

// Moves the dialog, keeping its size, to the centre of the work area of the screen nearest
// to the reference window (the dialog itself when there is none).
void CentreOnWorkArea(QWidget* dialog, const QWidget* reference);
