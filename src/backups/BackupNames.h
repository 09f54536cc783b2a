#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

// The numbering counter of backups is 8 bits wide: Name(255).txt is the last file of a name.
inline constexpr int kMaxBackupNumber = 255;

// False for a name that would place its file outside the backups folder, make a hidden file
// or carry characters no file name should: "..", ".", the empty name, or a name holding "/",
// "\", ":" or a control character (NUL, line breaks, tabs, escapes, C1 controls).
bool isSafeBackupName(const QString& name);

// Name + ".txt" for the first backup of a name (n = 1), Name + "(" + n + ").txt" after it.
QString backupFileName(const QString& name, int n);

// What the list shows for a backup file: the text after the last "/", "\" or ":" and before
// the last ".".
QString bareBackupName(const QString& fileName);

// A date in the locale's short format with every run of separators turned into a single "_"
// (14/12/2026 gives 14_12_2026), so it can stand in a file name.
QString dateForFileName(const QDate& date, const QLocale& locale = QLocale::system());

// The name of the backup made at start-up: "autoBackup_start_" + the date.
QString startupBackupName(const QDate& date, const QLocale& locale = QLocale::system());

// The automatic name offered by the name box when automatic names are on:
// "Backup_usergen_" + the date.
QString automaticBackupName(const QDate& date, const QLocale& locale = QLocale::system());
