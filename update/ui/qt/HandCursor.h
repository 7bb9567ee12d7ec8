#pragma once

class QWidget;

// The pointing hand over a link, so that it reads as one; elsewhere the ordinary pointer.
void HandCursor(QWidget& link);
