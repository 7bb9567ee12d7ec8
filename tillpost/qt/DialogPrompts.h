#pragma once

#include "tillpost/ErrorCodes.h"
#include "tillpost/FileFilter.h"

#include <QString>

#include <span>

class QWidget;

// The message boxes and file choosers the dialogs open; tests put a recording one here.
class DialogPrompts {
public:
    virtual ~DialogPrompts() = default;
    virtual void Information(QWidget* owner, const QString& caption, const QString& text) = 0;
    // The chosen path, or an empty text when the choice was cancelled.
    virtual QString ChooseFile(QWidget* owner, const QString& filter, const QString& start, bool mustExist) = 0;
};

class QtDialogPrompts : public DialogPrompts {
public:
    void Information(QWidget* owner, const QString& caption, const QString& text) override;
    QString ChooseFile(QWidget* owner, const QString& filter, const QString& start, bool mustExist) override;
};

// Error boxes without owner, kept on top.
class MessageBoxDisplay : public ErrorDisplay {
public:
    void ShowError(const std::string& caption, const std::string& text) override;
};

// The open-file dialog's choices as Qt writes them; "*.*" is every name there, with a dot or not.
QString QtFilter(std::span<const FileFilter> filters);

// Texts of the settings file and of the command file are bytes of the local code page.
QString FromLocal(const std::string& text);
std::string ToLocal(const QString& text);
