#include "ui/WindowFixture.h"

#include "update/ui/Form2.h"
#include "update/ui/PictureBox.h"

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
    EXPECT_EQ(tree->topLevelItem(0)->child(1)->text(0), "Data/Rapoarte.dat");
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

} // namespace
