#include "update/ui/qt/Form2.h"

#include "update/ui/qt/EventHook.h"
#include "update/ui/qt/HandCursor.h"
#include "update/ui/qt/LinedTree.h"
#include "update/ui/qt/PictureBox.h"
#include "update/ui/qt/ShellOpen.h"
#include "update/ui/qt/SkinPalette.h"
#include "update/ui/qt/SystemText.h"
#include "update/ui/qt/SkinPictures.h"
#include "update/ui/qt/Twips.h"

#include "update/ui/WindowLayout.h"

#include "update/startup/Updater.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTreeWidget>

namespace {

constexpr int NodeRole = Qt::UserRole;

QRect Place(const char* name)
{
    return PixelRect(Form2Element(name).place);
}

QLabel* Text(QWidget* parent, const char* name)
{
    std::string_view text = Form2Element(name).text;
    auto* label = new QLabel(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())), parent);
    // The texts of the lists are shown as they stand, never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(name);
    label->setGeometry(Place(name));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// The node picture of ImageList1: 1 an update, 2 a file.
QIcon NodePicture(const char* name)
{
    QIcon picture(SkinPicture(name));
    picture.addPixmap(SkinPicture(name, 2.0));
    return picture;
}

} // namespace

Form2::Form2(Updater& updater)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , updater_(updater)
    , information_(LoadUpdateInformation(updater))
{
    setObjectName("Form2");
    setWindowTitle("Informatii Update Local");
    setFixedSize(Pixels(Form2Width), Pixels(Form2Height));
    Build();
    FillTree();
}

void Form2::Build()
{
    QFont font(FontFamily);
    font.setPixelSize(TextPixels(TextSize::Normal));
    setFont(font);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, SkinColor::Panel);
    palette.setColor(QPalette::WindowText, SkinColor::Ink);
    palette.setColor(QPalette::Base, SkinColor::List);
    setPalette(palette);
    setAutoFillBackground(true);

    Text(this, "Label2");
    Tree1 = new LinedTree(this);
    Tree1->setObjectName("Tree1");
    Tree1->setGeometry(Place("Tree1"));
    Tree1->setHeaderHidden(true);
    Tree1->setRootIsDecorated(true);
    Tree1->setIconSize(QSize(16, 16));
    connect(Tree1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { NodeSelected(item); });

    auto* Picture1 = new QWidget(this);
    Picture1->setObjectName("Picture1");
    Picture1->setGeometry(Place("Picture1"));
    Image1 = new PictureBox(Picture1);
    Image1->setObjectName("Image1");
    Image1->setGeometry(Place("Image1"));
    Image1->SetPicture("exp");
    Image1->AccessibleAsButton("Extinde sau restrange tot");
    connect(Image1, &PictureBox::Clicked, this, [this] { Toggle(); });
    // The two faces of the toggle, kept as the window keeps them.
    for (const char* name : {"exp", "coll"}) {
        auto* face = new PictureBox(this);
        face->setObjectName(name);
        face->setGeometry(Place(name));
        face->SetPicture(name);
        face->hide();
    }

    Text(this, "Label3");
    auto* Picture3 = new QWidget(this);
    Picture3->setObjectName("Picture3");
    Picture3->setGeometry(Place("Picture3"));
    QPalette panel = Picture3->palette();
    panel.setColor(QPalette::Window, SkinColor::List);
    Picture3->setPalette(panel);
    Picture3->setAutoFillBackground(true);
    lblNr = Text(Picture3, "lblNr");
    lblData = Text(Picture3, "lblData");
    lblDataEfectuare = Text(Picture3, "lblDataEfectuare");
    lblSize = Text(Picture3, "lblSize");
    Text(Picture3, "LabelInfo");
    lblLink = Text(Picture3, "lblLink");
    QPalette link = lblLink->palette();
    link.setColor(QPalette::WindowText, SkinColor::Link);
    lblLink->setPalette(link);
    HandCursor(*lblLink);
    InstallEventHook(*lblLink, [this](QEvent& event) {
        if (event.type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent&>(event).button() == Qt::LeftButton)
            ShellOpen(SystemBytes(lblLink->text()));
        return false;
    });

    Text(this, "Label1");
    txtDetalii = new QPlainTextEdit("Text1", this);
    txtDetalii->setObjectName("txtDetalii");
    txtDetalii->setGeometry(Place("txtDetalii"));
    txtDetalii->setReadOnly(true);
    Label4 = Text(this, "Label4");
    Label4->setText(ShownText(information_.versionText));
    Label4->setAlignment(Qt::AlignRight | Qt::AlignTop);
}

void Form2::FillTree()
{
    Tree1->clear();
    QIcon update = NodePicture("node_update");
    QIcon file = NodePicture("node_file");
    for (size_t index = 0; index < information_.nodes.size(); ++index) {
        const InformationNode& node = information_.nodes[index];
        auto* item = new QTreeWidgetItem(Tree1, QStringList {ShownText(node.text)});
        item->setIcon(0, update);
        item->setData(0, NodeRole, static_cast<int>(index));
        for (const std::string& name : node.files) {
            auto* child = new QTreeWidgetItem(item, QStringList {ShownText(name)});
            child->setIcon(0, file);
            child->setData(0, NodeRole, static_cast<int>(index));
        }
    }
    ShowDetails(information_.FirstDetails());
    // The first node is the one whose details are shown.
    if (QTreeWidgetItem* first = Tree1->topLevelItem(0)) {
        QSignalBlocker quiet(Tree1);
        Tree1->setCurrentItem(first);
    }
}

void Form2::ShowDetails(const InformationDetails& details)
{
    lblNr->setText(ShownText(details.number));
    lblData->setText(ShownText(details.releaseDate));
    lblDataEfectuare->setText(ShownText(details.appliedAt));
    lblSize->setText(ShownText(details.size));
    lblLink->setText(ShownText(details.link));
    txtDetalii->setPlainText(ShownText(details.description).replace("\r\n", "\n"));
}

void Form2::NodeSelected(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const InformationNode& node = information_.nodes.at(item->data(0, NodeRole).toInt());
    ShowDetails(information_.Details(node, item->parent() != nullptr));
}

void Form2::Toggle()
{
    int roots = Tree1->topLevelItemCount();
    if (roots == 0)
        return;
    TreeNode lastNode = information_.LastNode();
    QTreeWidgetItem* last = Tree1->topLevelItem(lastNode.update);
    if (lastNode.file >= 0)
        last = last->child(lastNode.file);
    TreeToggle toggle = ToggleTree(last->isExpanded());
    for (int root = 0; root < roots; ++root) {
        QTreeWidgetItem* update = Tree1->topLevelItem(root);
        update->setExpanded(toggle.expandAll);
        for (int child = 0; child < update->childCount(); ++child)
            update->child(child)->setExpanded(toggle.expandAll);
    }
    Image1->SetPicture(toggle.picture);
    Tree1->setCurrentItem(Tree1->topLevelItem(0));
    Tree1->scrollToItem(Tree1->topLevelItem(0));
}

void Form2::ShowCentred()
{
    QRect screen = (this->screen() ? this->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    move(screen.center() - rect().center());
    show();
}

void Form2::closeEvent(QCloseEvent*)
{
    updater_.processes.StopNow();
}
