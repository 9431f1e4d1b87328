// main() of the widget tests: a QApplication on the offscreen platform, then every test.
#include <gtest/gtest.h>

#include <QApplication>

#include "app/MessageSink.h"
#include "app/widgets/Help.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("MerluxTest");
    QCoreApplication::setApplicationName("MerluxTest");
    // Message boxes are recorded for the tests to read; help pages are not opened.
    merlux::Messages().SetRecording(true);
    merlux::HelpBrowser() = [](const QUrl&) { return true; };
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
