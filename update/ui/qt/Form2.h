#pragma once

#include "update/ui/UpdateInformation.h"

#include <QWidget>

class PictureBox;
class QLabel;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;
struct Updater;

// The information window: the applied updates as a tree, each with the files it installed,
// and the details of the selected one. A fixed tool window with a close button only, centred;
// closing it ends the program. Its data are read once, when it is made (which may end the
// program: see LoadUpdateInformation).
class Form2 : public QWidget {
    Q_OBJECT
public:
    explicit Form2(Updater& updater);

    // Centred on the screen.
    void ShowCentred();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Build();
    void FillTree();
    void ShowDetails(const InformationDetails& details);
    void NodeSelected(QTreeWidgetItem* item);
    void Toggle();

    Updater& updater_;
    UpdateInformation information_;
    QTreeWidget* Tree1 = nullptr;
    PictureBox* Image1 = nullptr;
    QLabel* lblNr = nullptr;
    QLabel* lblData = nullptr;
    QLabel* lblDataEfectuare = nullptr;
    QLabel* lblSize = nullptr;
    QLabel* lblLink = nullptr;
    QPlainTextEdit* txtDetalii = nullptr;
    QLabel* Label4 = nullptr;
};
