#include "TMain.h"
#include "platform/ui/Elevation.h"
#include "platform/ui/LinuxPlatform.h"
#include "widgets/Dialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace {
// With TARNWICK_FIRST_PAINT set (the benchmark sets it), the program prints the milliseconds
// from its start to the end of the window's first paint, with the memory it touched so far,
// and closes the window then.
class FirstPaintReport : public QObject {
public:
    FirstPaintReport(QWidget* window, const QElapsedTimer& clock)
        : m_window(window), m_clock(clock) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window && event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // The children draw after the window itself: report once this frame is done.
            QTimer::singleShot(0, m_window, [this] {
                rusage usage{};
                getrusage(RUSAGE_SELF, &usage);
                std::printf("first paint %.3f ms, %ld minor faults\n",
                            double(m_clock.nsecsElapsed()) / 1e6, usage.ru_minflt);
                std::fflush(stdout);
                m_window->close();
            });
        }
        return false;
    }

private:
    QWidget* m_window;
    const QElapsedTimer& m_clock;
    bool m_seen = false;
};
} // namespace

int main(int argc, char* argv[]) {
    QElapsedTimer clock;
    clock.start();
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
    // The window is never taken apart. Everything the program keeps is written when the window
    // closes (options) or by the actions that changed it (hosts file, backups, logs); taking
    // apart a window that holds a big hosts file, in the editor too, only hands memory back to
    // the system, which takes it back at exit anyway, and can take a second. The application
    // object still ends normally (the clipboard's contents are handed over). The static
    // pointer keeps the window reachable for leak checkers.
    static TMain* window = nullptr;
    window = new TMain(platform, dialogs);
    dialogs.setParent(window);
    if (!window->formCreate())
        return 1;
    if (geteuid() != 0)
        window->context().UpdateStatus(
            QStringLiteral(
                "Tarnwick runs without administrator rights: saving the hosts file will fail."),
            StatusIcon::Warning, Priority::Result);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
    FirstPaintReport firstPaint(window, clock);
    if (qEnvironmentVariableIsSet("TARNWICK_FIRST_PAINT"))
        window->installEventFilter(&firstPaint);
    window->show();
    const int result = app.exec();
    // Closing the window wrote the options; a quit by any other way writes them here.
    window->formClose();
    window->removeEventFilter(&firstPaint);
    return result;
}
