// Keyed lines: TextBetween, the options list and the language lookup.
#include "TestSupport.h"
#include "i18n/Translator.h"
#include "settings/KeyedLine.h"
#include "settings/Options.h"

#include <QTest>

// Tests the keyed-line format, a line such as #Key="value";, through its three users: the
// TextBetween helper, reading and writing Options, and loading a language file with Translator.
// Options is built straight from file bytes through TextLines, and its lines are turned back into
// bytes to compare what a write leaves behind. Translator is loaded from a file written into a
// fresh temporary folder. The rows fix the edge cases: the first line for a key wins, keys match
// exactly and by case, a value ends at its first closing quote and semicolon, and CR LF, LF and
// lone CR line ends are all read and kept.
class TestKeyedLines : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void textBetween_data();
    void textBetween();
    void readOption_data();
    void readOption();
    void writeOption_data();
    void writeOption();
    void translation_data();
    void translation();
    void missingLanguageFileLeavesEmptyTexts();
};

// @start and @end stand for the beginning and the end of the source instead of text to search for.
// A start or end that is not found gives an empty result.
void TestKeyedLines::textBetween_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected");
    QTest::newRow("keyed value") << "=\""
                                 << "\";"
                                 << "#CheckForUpdates=\"false\";"
                                 << "false";
    QTest::newRow("start to blank") << "@start"
                                    << " "
                                    << "127.0.0.1 example"
                                    << "127.0.0.1";
    // Everything after the first blank is taken, here "example".
    QTest::newRow("blank to end") << " "
                                  << "@end"
                                  << "127.0.0.1 example"
                                  << "example";
    QTest::newRow("whole text") << "@start"
                                << "@end"
                                << "a b c"
                                << "a b c";
    QTest::newRow("brackets") << "["
                              << "]"
                              << "PING x [1.2.3.4] with"
                              << "1.2.3.4";
    QTest::newRow("missing start") << "{"
                                   << "@end"
                                   << "abc"
                                   << "";
    QTest::newRow("missing end") << "["
                                 << "]"
                                 << "a [b"
                                 << "";
    // The end is searched only after the start. In "abba" the start "b" is found at position 1,
    // the search for "a" begins at 2 and finds position 3, so the piece is the single "b" at
    // position 2.
    QTest::newRow("end searched after start") << "b"
                                              << "a"
                                              << "abba"
                                              << "b";
    // A start directly followed by the end gives the same empty result as a miss.
    QTest::newRow("empty piece") << "["
                                 << "]"
                                 << "[]"
                                 << "";
    // "X" does not match the lowercase "x" in the source.
    QTest::newRow("case matters") << "X"
                                  << "@end"
                                  << "axb"
                                  << "";
}

// Each row runs through both overloads, the QString one and the QByteArrayView one on the UTF-8
// bytes, so the two must agree.
void TestKeyedLines::textBetween() {
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, source);
    QFETCH(QString, expected);
    QCOMPARE(TextBetween(start, end, source), expected);
    const QByteArray s = start.toUtf8(), e = end.toUtf8(), src = source.toUtf8();
    QCOMPARE(TextBetween(QByteArrayView(s), QByteArrayView(e), QByteArrayView(src)),
             expected.toUtf8());
}

void TestKeyedLines::readOption_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    // With two lines for the same key, the first one gives the value.
    QTest::newRow("first line wins")
        << QByteArray("#ShowHelp=\"true\";\r\n#ShowHelp=\"false\";\r\n") << "ShowHelp"
        << "true";
    QTest::newRow("case matters") << QByteArray("#showhelp=\"true\";\n") << "ShowHelp"
                                  << "";
    // The name must be followed directly by =", so blanks around = stop the line from matching.
    QTest::newRow("spaces are not a keyed line")
        << QByteArray("#ShowHelp = \"true\";\n") << "ShowHelp"
        << "";
    QTest::newRow("value kept as is") << QByteArray("#ShowHelp=\"True\";\n") << "ShowHelp"
                                      << "True";
    // The value stops at the first ";, so "a";b"; gives "a".
    QTest::newRow("value ends at first closer") << QByteArray("#Help=\"a\";b\";\n") << "Help"
                                                << "a";
    QTest::newRow("empty value") << QByteArray("#Help=\"\";\n") << "Help"
                                 << "";
    // Without the closing "; the key reads as empty, just like a missing key.
    QTest::newRow("missing closer") << QByteArray("#Help=\"abc\n") << "Help"
                                    << "";
    QTest::newRow("trailing blank kept") << QByteArray("#Help=\"abc \";\n") << "Help"
                                         << "abc ";
    // The name is matched whole: asking for Save does not pick up the SaveHosts line that comes
    // first.
    QTest::newRow("Save is not SaveHosts")
        << QByteArray("#SaveHosts=\"x\";\n#Save=\"y\";\n") << "Save"
        << "y";
    QTest::newRow("no final line end") << QByteArray("#A=\"1\";\r\n#B=\"2\";") << "B"
                                       << "2";
    // A lone CR ends a line as well.
    QTest::newRow("lone CR line ends") << QByteArray("#A=\"1\";\r#B=\"2\";\r") << "B"
                                       << "2";
    QTest::newRow("missing key") << QByteArray("#A=\"1\";\n") << "B"
                                 << "";
}

// An empty result stands both for a missing key and for an empty value.
void TestKeyedLines::readOption() {
    QFETCH(QByteArray, file);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(Options(TextLines::fromBytes(file)).ReadOption(name), expected);
}

void TestKeyedLines::writeOption_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("saved");
    // Only the first line that holds the key is changed.
    QTest::newRow("first of two lines")
        << QByteArray("#ShowHelp=\"true\";\n#ShowHelp=\"true\";\n") << "ShowHelp"
        << "false" << QByteArray("#ShowHelp=\"false\";\n#ShowHelp=\"true\";\n");
    // A key with an empty value still counts as present and is written.
    QTest::newRow("empty value is a present key") << QByteArray("#Help=\"\";") << "Help"
                                                  << "x" << QByteArray("#Help=\"x\";");
    // The whole line is replaced by a fresh keyed line, so any text before and after the keyed
    // part is dropped.
    QTest::newRow("rest of the line is lost") << QByteArray("note #A=\"1\"; tail\n") << "A"
                                              << "2" << QByteArray("#A=\"2\";\n");
    // WriteOption changes existing keys only and never appends a new line.
    QTest::newRow("missing key adds nothing") << QByteArray("#A=\"1\";\n") << "B"
                                              << "2" << QByteArray("#A=\"1\";\n");
    QTest::newRow("CR LF file keeps CR LF") << QByteArray("#A=\"1\";\r\n#B=\"\";\r\n") << "B"
                                            << "2" << QByteArray("#A=\"1\";\r\n#B=\"2\";\r\n");
    // A value that holds a line break is refused and the file stays as it was, so a value cannot
    // bring in a keyed line of its own.
    QTest::newRow("a line break in the value is refused")
        << QByteArray("#A=\"1\";\r\n") << "A"
        << "x\n#ShowHelp=\"true\";" << QByteArray("#A=\"1\";\r\n");
    // Other lines keep their bytes exactly, and the new value is written as UTF-8.
    QTest::newRow("other bytes pass through")
        << QByteArray("\xff\xfe note\n#A=\"1\";\n") << "A"
        << "\u00e9" << QByteArray("\xff\xfe note\n#A=\"\xc3\xa9\";\n");
}

// toBytes gives the whole file as it would be saved, so line ends and untouched lines are compared
// as well.
void TestKeyedLines::writeOption() {
    QFETCH(QByteArray, file);
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QByteArray, saved);
    Options options(TextLines::fromBytes(file));
    options.WriteOption(name, value);
    QCOMPARE(options.lines().toBytes(), saved);
}

void TestKeyedLines::translation_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    // Save and SaveHosts must not match each other, whichever comes first.
    QTest::newRow("Save before SaveHosts")
        << QByteArray("#Save=\"a\";\n#SaveHosts=\"b\";\n") << "SaveHosts"
        << "b";
    QTest::newRow("SaveHosts before Save")
        << QByteArray("#SaveHosts=\"b\";\n#Save=\"a\";\n") << "Save"
        << "a";
    QTest::newRow("first line wins") << QByteArray("#K=\"1\";\n#K=\"2\";\n") << "K"
                                     << "1";
    QTest::newRow("trailing blank kept") << QByteArray("#K=\"is \";\n") << "K"
                                         << "is ";
    // The first line for the key wins even when its value lacks the opening quote, so the
    // well-formed later line is never used.
    QTest::newRow("no opening quote") << QByteArray("#K=x\";\n#K=\"y\";\n") << "K"
                                      << "";
    QTest::newRow("no closer") << QByteArray("#K=\"x\n") << "K"
                               << "";
    // A byte order mark before the first line is skipped, so the first key is still found.
    QTest::newRow("byte order mark on first line") << QByteArray("\xef\xbb\xbf#K=\"v\";\n") << "K"
                                                   << "v";
    QTest::newRow("missing key") << QByteArray("#K=\"v\";\n") << "Other"
                                 << "";
    QTest::newRow("utf-8 text") << QByteArray("#K=\"Gr\xc3\xbc\xc3\x9f"
                                              "e\";\n")
                                << "K" << QString::fromUtf8("Gr\u00fc\u00dfe");
}

// load returns a false value on success, hence the negation. Each row writes its own file into a
// fresh temporary folder.
void TestKeyedLines::translation() {
    QFETCH(QByteArray, file);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Test.dat"));
    writeFileBytes(path, file);
    Translator translator;
    QVERIFY(!translator.load(path));
    QCOMPARE(translator.LoadTranslation(key), expected);
}

// A failed load does not keep the earlier texts: Save gave a text before and is empty afterwards.
void TestKeyedLines::missingLanguageFileLeavesEmptyTexts() {
    CoreFixture f;
    QVERIFY(!f.translator.LoadTranslation(QStringLiteral("Save")).isEmpty());
    // The returned error holds the error kind and the system text.
    std::optional<Error> e = f.translator.load(f.app.bin(QStringLiteral("lng/Missing.dat")));
    QVERIFY(e);
    QCOMPARE(e->kind, ErrorKind::EFOpenError);
    QCOMPARE(e->message, QStringLiteral("No such file or directory"));
    QCOMPARE(f.translator.LoadTranslation(QStringLiteral("Save")), QString());
}

QTEST_GUILESS_MAIN(TestKeyedLines)
#include "test_keyedlines.moc"
