/*
 * Builds and checks backup file names: which user names may become a file, the numbered file name
 * of each copy, the bare name shown for a found file, and dated default names with separators
 * folded into underscores.
 */
#include "BackupNames.h"

bool isSafeBackupName(const QString& name) {
    // The empty name and "." would make hidden files (".txt", "..txt").
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') ||
            c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QString backupFileName(const QString& name, int n) {
    if (n == 1)
        return name + QStringLiteral(".txt");
    return name + QLatin1Char('(') + QString::number(n) + QStringLiteral(").txt");
}

QString bareBackupName(const QString& fileName) {
    // lastIndexOf gives -1 for an absent separator, so start stays 0; "old/hosts(2).txt" gives
    // start 4 and then "hosts(2)", the number kept.
    qsizetype start = 0;
    for (QChar sep : {QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(':')})
        start = qMax(start, fileName.lastIndexOf(sep) + 1);
    QString name = fileName.mid(start);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    return name;
}

QString dateForFileName(const QDate& date, const QLocale& locale) {
    const QString text = locale.toString(date, QLocale::ShortFormat);
    QString out;
    // A separator adds "_" only before the next letter or digit and only once text exists, so
    // "12/14/26." gives "12_14_26" with no leading or trailing underscore.
    bool separator = false;
    for (QChar c : text) {
        if (c.isLetterOrNumber()) {
            if (separator && !out.isEmpty())
                out += QLatin1Char('_');
            separator = false;
            out += c;
        } else {
            separator = true;
        }
    }
    return out;
}

QString startupBackupName(const QDate& date, const QLocale& locale) {
    return QStringLiteral("autoBackup_start_") + dateForFileName(date, locale);
}

QString automaticBackupName(const QDate& date, const QLocale& locale) {
    return QStringLiteral("Backup_usergen_") + dateForFileName(date, locale);
}
