#include "ui/qt/WindowFixture.h"

#include "update/ui/qt/Form2.h"
#include "update/ui/qt/PictureBox.h"

#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class Form2Test : public WindowFixture {
protected:
    Form2Test()
    {
        std::ofstream(program / "localupdate.dat", std::ios::binary)
            << "12|15.12.2024|Update_0012.upd|Corectii^ raport Z|https://ventaro.example/u^12|1\r\n"
               "13|20.12.2024|Update_0013.upd|Rapoarte noi||1\r\n";
        std::ofstream(program / "localupdate.log", std::ios::binary)
            << "12|ventaro.exe ? DATA/RAPOARTE.DAT|15.12.2024  10:27:31|1.52 MB\r\n"
               "13|rapoarte.dat|20.12.2024  11:00:00|512 Bytes\r\n";
    }

    QTreeWidget* Tree(Form2& form) { return form.findChild<QTreeWidget*>("Tree1"); }
    QString Label(Form2& form, const char* name) { return form.findChild<QLabel*>(name)->text(); }
};

TEST_F(Form2Test, ShowsTheAppliedUpdatesAndTheDetailsOfTheSelectedNode)
{
    Form2 form(windowed);
    form.ShowCentred();
    EXPECT_EQ(form.size(), QSize(711, 433));
    QTreeWidget* tree = Tree(form);
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "12 -  15.12.2024  10:27:31");
    ASSERT_EQ(tree->topLevelItem(0)->childCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->child(1)->text(0), "DATA/RAPOARTE.DAT");
    EXPECT_TRUE(tree->rootIsDecorated());
    EXPECT_EQ(Label(form, "lblNr"), "Update Nr.: 12");
    EXPECT_EQ(Label(form, "lblLink"), "https://ventaro.example/u,12");
    EXPECT_EQ(Label(form, "Label4"), "Ver. 1.0.0.0");
    EXPECT_EQ(form.findChild<QPlainTextEdit*>("txtDetalii")->toPlainText(), "Corectii, raport Z");

    tree->setCurrentItem(tree->topLevelItem(1));
    EXPECT_EQ(Label(form, "lblNr"), "Update Nr.: 13");
    EXPECT_EQ(Label(form, "lblDataEfectuare"), "Data efectuare update: 20.12.2024  11:00:00");
    EXPECT_EQ(Label(form, "lblSize"), "Dimensiune update: 512 Bytes");
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    EXPECT_EQ(Label(form, "lblNr"), "Update Nr.: 12");
}

TEST_F(Form2Test, TheTogglePressedTwiceReturnsToTheCollapsedTree)
{
    Form2 form(windowed);
    form.ShowCentred();
    QTreeWidget* tree = Tree(form);
    auto* toggle = form.findChild<PictureBox*>("Image1");
    EXPECT_EQ(toggle->Picture(), "exp");
    emit toggle->Clicked();
    EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());
    EXPECT_TRUE(tree->topLevelItem(1)->isExpanded());
    EXPECT_EQ(toggle->Picture(), "coll");
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0));
    emit toggle->Clicked();
    EXPECT_FALSE(tree->topLevelItem(0)->isExpanded());
    EXPECT_FALSE(tree->topLevelItem(1)->isExpanded());
    EXPECT_EQ(toggle->Picture(), "exp");
}

TEST_F(Form2Test, TheTreeDrawsItsLinesFromTheRootAndABoxOnEachUpdate)
{
    Form2 form(windowed);
    form.ShowCentred();
    QTreeWidget* tree = Tree(form);
    QImage drawn = tree->viewport()->grab().toImage();
    QRect first = tree->visualItemRect(tree->topLevelItem(0));
    QRect second = tree->visualItemRect(tree->topLevelItem(1));
    // The root's column of the indentation, left of the node's picture; the middle of a row.
    int x = first.left() - tree->indentation() + tree->indentation() / 2;
    auto middle = [](const QRect& row) { return row.top() + row.height() / 2; };
    auto colour = [&](int atX, int atY) { return QColor(drawn.pixel(atX, atY)); };
    const QColor line(128, 128, 128);
    int dots = 0;
    int from = middle(first) + 5;
    int to = middle(second) - 5;
    for (int y = from; y < to; ++y)
        dots += colour(x, y) == line;
    // Dotted: every other pixel of the line joining the two updates, below and above their boxes.
    EXPECT_GE(dots, (to - from) / 2);
    int y = middle(first);
    // A collapsed update's box shows "+": a black sign on white within a grey square.
    EXPECT_EQ(colour(x, y), QColor(Qt::black));
    EXPECT_EQ(colour(x, y - 2), QColor(Qt::black));
    EXPECT_EQ(colour(x + 2, y + 2), QColor(Qt::white));
    EXPECT_EQ(colour(x - 4, y), line);
    // The line from the box to the node.
    int joined = 0;
    for (int along = x + 6; along < first.left(); ++along)
        joined += colour(along, y) == line;
    EXPECT_GE(joined, 1);
}

} // namespace
