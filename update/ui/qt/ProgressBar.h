#pragma once

#include "update/ui/ProgressBarModel.h"

#include <QWidget>

// The updater's progress bar, drawn by itself from its properties. A styled QProgressBar
// would not do: it prints a percentage, refuses positions outside its range and turns into a
// busy animation when the range is empty, and this bar shows none of that. It is an ordinary
// child widget without a native window of its own. Its properties and their rules live in
// the model; every change of one repaints the bar.
class ProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit ProgressBar(QWidget* parent = nullptr);

    ProgressBarModel& Properties() { return properties_; }
    const ProgressBarModel& Properties() const { return properties_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ProgressBarModel properties_;
};
