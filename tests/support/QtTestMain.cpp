#include <QApplication>

#include <gtest/gtest.h>

// The main of the test programs of windows: the widgets need their application for the whole
// run, and it must end before exit.
int main(int argc, char** argv)
{
    // Listing the tests at build time happens without the test presets' environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
