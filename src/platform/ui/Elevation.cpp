#include "Elevation.h"

#include <QByteArray>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace {
const char* const kPolicy = "/usr/share/polkit-1/actions/org.tarnwick.policy";

bool set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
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
    execv(args[0], args.data());
    std::perror("tarnwick: pkexec");
}
