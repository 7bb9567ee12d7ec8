#pragma once

// Gives a control the name its dialog's tests find it by.
template <typename Widget>
Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(name);
    return widget;
}
