// Runs the GUI tests on a QApplication (offscreen platform, isolated settings).
#include <gtest/gtest.h>
#include <QApplication>
#include <QStandardPaths>

#include "app/Icons.h"

// Prepares Qt before the tests run: keeps a caller's QT_QPA_PLATFORM or else picks offscreen,
// switches QStandardPaths to test locations, and builds the QApplication with test names and the
// icon. Google Test then parses the remaining arguments and runs every test.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    QStandardPaths::setTestModeEnabled(true);
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("OrdinautTest"));
    QApplication::setApplicationName(QStringLiteral("OrdinautTest"));
    QApplication::setWindowIcon(ordinaut::AppIcon());
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
