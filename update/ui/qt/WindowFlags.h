#pragma once

#include <Qt>

class QWidget;

// Changing a window's flags hides it; this shows it again when it was shown, and leaves the
// window alone when the flags are already those.
void SetWindowFlags(QWidget& window, Qt::WindowFlags flags);
