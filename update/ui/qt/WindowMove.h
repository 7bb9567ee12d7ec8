#pragma once

class QMouseEvent;
class QWidget;

// Drags a frameless window by the areas that stand in for its title bar. Called on a mouse
// move over such an area: while the left button alone is held, the window manager is asked
// to move the window with the pointer; where none takes the move (no window manager, or a
// platform without the request), the window follows the pointer itself until the left button
// is released. Any other button state does nothing.
void WindowMove(QWidget& window, const QMouseEvent& move);
