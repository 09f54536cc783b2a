// Backup names: a safe name never leaves the folder or hides its file, and the list shows the
// first backup of a safe name as that name.
#include "backups/BackupNames.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString name =
        QString::fromUtf8(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!isSafeBackupName(name))
        return 0;
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\0')) ||
        name.contains(QLatin1Char('\n')))
        std::abort();
    if (bareBackupName(backupFileName(name, 1)) != name)
        std::abort();
    if (bareBackupName(backupFileName(name, 255)) != name + QStringLiteral("(255)"))
        std::abort();
    return 0;
}
