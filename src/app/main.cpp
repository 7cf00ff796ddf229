// Ordinaut: turns a picture of a plotted chart into numbers.
#include <QApplication>

#include "app/CAbscissorApp.h"
#include "app/Icons.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Ordinaut"));
    QApplication::setApplicationName(QStringLiteral("Ordinaut"));
    QApplication::setWindowIcon(ordinaut::AppIcon());

    ordinaut::CAbscissorApp app;
    QStringList arguments = QApplication::arguments();
    // arguments() begins with the program's own path; after removing it, only the user's arguments
    // reach InitInstance.
    arguments.removeFirst();
    // When InitInstance refuses, the event loop is never entered, and the exit code chosen by the
    // application object is returned instead.
    if (!app.InitInstance(arguments)) {
        return app.ExitCode();
    }
    return QApplication::exec();
}
