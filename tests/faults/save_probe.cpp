// Runs one save, or one change of the value store, with the preloaded fault shim armed around
// it, and prints what it reported: "fired=<0|1> call=<name> ok=<0|1> message=<text>".
#include "platform/SafeFile.h"
#include "settings/Registry.h"

#include <QFile>
#include <cstdio>
#include <dlfcn.h>

namespace {
// RTLD_DEFAULT searches the global scope, where a preloaded shim's symbols live. Without the shim
// the lookups yield null, and the probe runs unarmed and reports fired=0.
template <typename Fn> Fn shim(const char* name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_DEFAULT, name));
}
} // namespace

int main(int argc, char** argv) {
    // Needs an operation, a target path and a second argument. For the replace operations that
    // argument is the file holding the content. Otherwise it is passed to the store.
    if (argc < 4)
        return 2;
    const QByteArray op = argv[1];
    const QString a = QFile::decodeName(argv[2]);
    const QString b = QFile::decodeName(argv[3]);
    QByteArray content;
    // The content is read before arming, so these reads do not count toward the failing call.
    if (op == "replace" || op == "replace-pieces") {
        QFile f(b);
        if (!f.open(QIODevice::ReadOnly))
            return 2;
        content = f.readAll();
    }
    // The store is constructed before arming too, so any calls it makes are not counted.
    const RegistryStore store(a);
    QString value;

    auto arm = shim<void (*)(int)>("tarnwick_fault_arm");
    if (arm)
        arm(1);
    std::optional<Error> e;
    if (op == "replace")
        e = replaceFileContents(a, content);
    else if (op == "replace-pieces")
        e = replaceFileContents(a, QList<QByteArrayView>{QByteArrayView(content).first(10),
                                                         {},
                                                         QByteArrayView(content).sliced(10)});
    else if (op == "registry-write")
        e = store.write(kProgramKey, b, QStringLiteral("written"));
    else if (op == "registry-read")
        e = store.read(kProgramKey, b, &value, true);
    if (arm)
        arm(0);

    auto fired = shim<int (*)()>("tarnwick_fault_fired");
    auto call = shim<const char* (*)()>("tarnwick_fault_call");
    // ok=1 means no error was returned.
    std::printf("fired=%d call=%s ok=%d value=%s message=%s\n", fired ? fired() : 0,
                call ? call() : "", e ? 0 : 1, value.toUtf8().constData(),
                e ? e->message.toUtf8().constData() : "");
    return 0;
}
