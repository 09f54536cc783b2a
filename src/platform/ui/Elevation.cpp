#include "Elevation.h"

#include <QByteArray>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
const char* const kPolicy = "/usr/share/polkit-1/actions/org.tarnwick.policy";

const char* const kXhost = "/usr/bin/xhost";

bool set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// Runs a program with its arguments and waits; its exit status, or -1.
int run(std::vector<const char*> args) {
    args.push_back(nullptr);
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        execv(args[0], const_cast<char* const*>(args.data()));
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Whether the X server already admits root by name (then the admission is not taken back).
bool rootAdmitted() {
    FILE* out = popen("/usr/bin/xhost 2>/dev/null", "r");
    if (!out)
        return false;
    char line[256];
    bool found = false;
    while (std::fgets(line, sizeof line, out))
        found = found || std::strstr(line, "SI:localuser:root") != nullptr;
    pclose(out);
    return found;
}

// Under Wayland only XWayland can show a window of root, and it admits root only when told.
// Root is admitted for the run and the admission taken back after; the program itself runs on
// the XWayland display (pkexec passes DISPLAY and XAUTHORITY on, not WAYLAND_DISPLAY).
[[noreturn]] void runThroughXWayland(const std::vector<char*>& pkexec) {
    if (!set("DISPLAY")) {
        std::fprintf(stderr,
                     "tarnwick: this Wayland session has no XWayland display (DISPLAY is unset). "
                     "A program running as root can only show its window through XWayland: "
                     "enable XWayland in the session, or start Tarnwick from an X11 session.\n");
        std::exit(2);
    }
    if (access(kXhost, X_OK) != 0) {
        std::fprintf(stderr, "tarnwick: xhost is missing (package x11-xserver-utils); XWayland "
                             "cannot be told to show a window of root.\n");
        std::exit(2);
    }
    const bool admitted = rootAdmitted();
    if (!admitted && run({kXhost, "+SI:localuser:root"}) != 0) {
        std::fprintf(stderr, "tarnwick: xhost could not admit root to the XWayland display.\n");
        std::exit(2);
    }
    std::vector<const char*> args(pkexec.begin(), pkexec.end() - 1);
    const int status = run(args);
    if (!admitted)
        run({kXhost, "-SI:localuser:root"});
    std::exit(status < 0 ? 1 : status);
}
} // namespace

bool hasDisplay() {
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

void elevateIfNeeded() {
    if (geteuid() == 0 || set("QT_QPA_PLATFORM"))
        return;
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return;
    self[n] = '\0';
    // The installed policy names the installed executable; a build tree runs as it is.
    QFile policy(QString::fromLatin1(kPolicy));
    if (!policy.open(QIODevice::ReadOnly) || !policy.readAll().contains(QByteArray(self)))
        return;
    if (access("/usr/bin/pkexec", X_OK) != 0) {
        std::fprintf(stderr, "tarnwick: pkexec is missing; saving the hosts file will fail.\n");
        return;
    }
    std::vector<char*> args{const_cast<char*>("/usr/bin/pkexec"), self, nullptr};
    if (set("WAYLAND_DISPLAY"))
        runThroughXWayland(args);
    execv(args[0], args.data());
    std::perror("tarnwick: pkexec");
}
