#include "TMain.h"
#include "platform/ui/Elevation.h"
#include "platform/ui/LinuxPlatform.h"
#include "widgets/Dialogs.h"

#include <QApplication>
#include <QScreen>
#include <cstdio>
#include <unistd.h>

int main(int argc, char* argv[]) {
    if (!hasDisplay()) {
        std::fprintf(stderr, "tarnwick: no display found (DISPLAY and WAYLAND_DISPLAY are unset). "
                             "Start it from a desktop session, or under a virtual one: "
                             "xvfb-run -a make run\n");
        return 2;
    }
    elevateIfNeeded();

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnwick"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tarnwick"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/app/res/tarnwick.svg")));
    QApplication::setDesktopFileName(QStringLiteral("tarnwick"));

    LinuxPlatform platform;
    QtDialogs dialogs;
    TMain window(platform, dialogs);
    dialogs.setParent(&window);
    if (!window.formCreate())
        return 1;
    if (geteuid() != 0)
        window.context().UpdateStatus(
            QStringLiteral(
                "Tarnwick runs without administrator rights: saving the hosts file will fail."),
            StatusIcon::Warning, Priority::Result);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    window.show();
    return app.exec();
}
