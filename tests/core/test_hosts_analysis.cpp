/*
 * Checks the hosts-file analysis. AnalyseHosts reads TextLines and refills the blocked and boosted
 * DomainLists. The tests pin down which lines count as block or boost records, how a domain is cut
 * from each line, the status messages, when the refresh callback runs, how an earlier result is
 * reused, and how long entries live. Each _data slot builds a table and its partner runs once per
 * row; the entries helper makes DomainLists comparable. Later slots cover the summary text, line
 * classification, substring counting, and DomainList's joined form and case-insensitive lookup.
 */
#include "hosts/DomainList.h"
#include "hosts/HostsAnalysis.h"
#include "support/TestSupport.h"

#include <QTest>
#include <memory>

namespace {
// Copies each entry, in list order, into a QByteArrayList so results compare directly with plain
// byte-array lists; an empty DomainList gives an empty list.
QByteArrayList entries(const DomainList& list) {
    QByteArrayList out;
    for (qsizetype i = 0; i < list.size(); ++i)
        out.append(list.at(i).toByteArray());
    return out;
}
} // namespace

// Each X_data slot adds rows, and QtTest then runs the matching X slot once per row, fetching that
// row's columns with QFETCH; slots without a _data partner run once.
class TestHostsAnalysis : public QObject {
    Q_OBJECT
private slots:
    void analyse_data();
    void analyse();
    void rulesHoldWhereverTheBytesStand_data();
    void rulesHoldWhereverTheBytesStand();
    void analyseStatusAndRefresh_data();
    void analyseStatusAndRefresh();
    void analyseLeavesLinesAlone();
    void entriesOutliveLineChanges();
    void reanalysisSeesEveryChange_data();
    void reanalysisSeesEveryChange();
    void analysisText();
    void lineType_data();
    void lineType();
    void countOccurrences_data();
    void countOccurrences();
    void domainList();
};

void TestHostsAnalysis::analyse_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArrayList>("blocked");
    QTest::addColumn<QByteArrayList>("boosted");

    const QByteArrayList none;
    QTest::newRow("comments and empty lines only")
        << QByteArray("# hosts\r\n\r\n#127.0.0.1 localhost\r\n# ::1 localhost\r\n") << none << none;
    QTest::newRow("uncommented localhost")
        << QByteArray("127.0.0.1 localhost\n") << QByteArrayList{"localhost"} << none;
    QTest::newRow("one block record")
        << QByteArray("# Blocking d.com\n127.0.0.1 d.com\n::1 d.com\n") << QByteArrayList{"d.com"}
        << none;
    QTest::newRow("one boost record")
        << QByteArray("# Boosting d.com\n192.0.2.7 d.com\n") << none << QByteArrayList{"d.com"};
    QTest::newRow("IPv6 boost address not counted")
        << QByteArray("# Boosting d.com\n2001:db8::7 d.com\n") << none << none;
    QTest::newRow("spaces removed from the domain")
        << QByteArray("127.0.0.1 a b\n") << QByteArrayList{"ab"} << none;
    QTest::newRow("tabs kept in the domain")
        << QByteArray("127.0.0.1\ta\t b\n") << QByteArrayList{"\ta\tb"} << none;
    // The bare marker leaves an empty domain, which differs from x and so is added.
    QTest::newRow("marker alone after another domain")
        << QByteArray("127.0.0.1 x\n127.0.0.1\n") << QByteArrayList{"x", ""} << none;
    // The last blocked domain starts empty, so an empty domain here counts as a repeat and nothing
    // is added; the next line has no marker.
    QTest::newRow("marker alone first") << QByteArray("127.0.0.1\nlocalhost\n") << none << none;
    QTest::newRow("three dots in the first word")
        << QByteArray("0.0.0.0 ads.example\n") << none << QByteArrayList{"ads.example"};
    // Only the single space after the first word is consumed, so the second space stays in the
    // boosted domain.
    QTest::newRow("two spaces after the address")
        << QByteArray("1.2.3.4  x\n") << none << QByteArrayList{" x"};
    // The line has no space, so its first word never ends and the line neither blocks nor boosts.
    QTest::newRow("tab after the address") << QByteArray("1.2.3.4\tx\n") << none << none;
    // A '#' anywhere on the line, not only at its start, keeps the line from counting.
    QTest::newRow("trailing comment hides the line")
        << QByteArray("1.2.3.4 x # note\n127.0.0.1 y #z\n") << none << none;
    QTest::newRow("leading space") << QByteArray(" 1.2.3.4 x\n") << none << none;
    QTest::newRow("no space") << QByteArray("1.2.3.4\n") << none << none;
    QTest::newRow("two dots only") << QByteArray("1.2.3 x\n") << none << none;
    // Only a repeat of the last blocked domain is skipped; the next row shows an earlier domain
    // coming back.
    QTest::newRow("repeated line counted once")
        << QByteArray("127.0.0.1 d\n127.0.0.1 d\n") << QByteArrayList{"d"} << none;
    QTest::newRow("repeat after another loopback domain")
        << QByteArray("127.0.0.1 d\n127.0.0.1 e\n127.0.0.1 d\n") << QByteArrayList{"d", "e", "d"}
        << none;
    // The blank, comment and boost lines leave the last blocked domain at d, so ::1 d is skipped
    // as a repeat.
    QTest::newRow("other lines do not reset the last domain")
        << QByteArray("127.0.0.1 d\n\n# c\n1.2.3.4 x\n::1 d\n") << QByteArrayList{"d"}
        << QByteArrayList{"x"};
    QTest::newRow("first marker decides")
        << QByteArray("::1 a 127.0.0.1 b\nlocalhost ::1 c\n") << QByteArrayList{"b", "c"} << none;
    // A lone CR ends a line, and two CRs in a row give an empty line between them.
    QTest::newRow("CR-only line ends") << QByteArray("127.0.0.1 a\r127.0.0.1 b\r\r5.6.7.8 c\r")
                                       << QByteArrayList{"a", "b"} << QByteArrayList{"c"};
    QTest::newRow("UTF-8 bytes pass through") << QByteArray("127.0.0.1 b\xc3\xbc"
                                                            "cher.de\n")
                                              << QByteArrayList{"b\xc3\xbc"
                                                                "cher.de"}
                                              << none;
}

// Each list starts with a stale entry, so the comparison proves the analysis replaces list
// contents rather than appending. False as the last argument keeps the analysis quiet, so no
// status may be posted.
void TestHostsAnalysis::analyse() {
    QFETCH(QByteArray, file);
    QFETCH(QByteArrayList, blocked);
    QFETCH(QByteArrayList, boosted);

    CoreFixture f;
    DomainLists lists;
    lists.blocked.append("stale");
    lists.boosted.append("stale");
    AnalyseHosts(f.ctx, TextLines::fromBytes(file), lists, false);
    QCOMPARE(entries(lists.blocked), blocked);
    QCOMPARE(entries(lists.boosted), boosted);
    QVERIFY(f.notifier.statuses.isEmpty());
}

// Short lines are examined in 16-byte steps, longer ones byte by byte: every rule must hold
// with its bytes on either side of a step and of the 64-byte limit. "@" stands for a padding
// of 0 to 70 bytes.
void TestHostsAnalysis::rulesHoldWhereverTheBytesStand_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("blocked");
    QTest::addColumn<QByteArray>("boosted");
    QTest::newRow("127.0.0.1 after padding")
        << QByteArray("@127.0.0.1 d") << QByteArray("d") << QByteArray();
    QTest::newRow("::1 after padding") << QByteArray("@::1 d") << QByteArray("d") << QByteArray();
    QTest::newRow("localhost after padding")
        << QByteArray("@localhost d") << QByteArray("d") << QByteArray();
    QTest::newRow("domain after padding")
        << QByteArray("127.0.0.1 @d") << QByteArray("@d") << QByteArray();
    QTest::newRow("space in the padded domain")
        << QByteArray("::1 d@ e") << QByteArray("d@e") << QByteArray();
    QTest::newRow("near misses before the marker")
        << QByteArray("127.0.0.2 ::2 localhos @127.0.0.1 d") << QByteArray("d") << QByteArray();
    QTest::newRow("first marker decides")
        << QByteArray("::1 @127.0.0.1 d") << QByteArray("d") << QByteArray();
    QTest::newRow("marker cut off at the end")
        << QByteArray("@127.0.0.") << QByteArray() << QByteArray();
    QTest::newRow("comment mark at the end")
        << QByteArray("127.0.0.1 d@#") << QByteArray() << QByteArray();
    QTest::newRow("three dots in a padded first word")
        << QByteArray("1.2.3.@ d") << QByteArray() << QByteArray("d");
    QTest::newRow("two dots in the first word, more after")
        << QByteArray("1.2@ d.e.f") << QByteArray() << QByteArray();
    QTest::newRow("space first") << QByteArray(" 1.2.3.4@ d") << QByteArray() << QByteArray();
}

void TestHostsAnalysis::rulesHoldWhereverTheBytesStand() {
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, blocked);
    QFETCH(QByteArray, boosted);
    CoreFixture f;
    // For each of the 71 paddings, every '@' in the line and in both expectations becomes that
    // many 'x' bytes; a failing check shows the text that was tested.
    for (int padding = 0; padding <= 70; ++padding) {
        const QByteArray pad(padding, 'x');
        QByteArray text = line;
        text.replace('@', pad);
        DomainLists lists;
        AnalyseHosts(f.ctx, TextLines::fromBytes(text), lists, false);
        QByteArray wantBlocked = blocked, wantBoosted = boosted;
        wantBlocked.replace('@', pad);
        wantBoosted.replace('@', pad);
        // An empty expectation means no entry at all, so these rows cannot describe an empty
        // blocked domain.
        const QByteArrayList noEntry;
        QVERIFY2(entries(lists.blocked) ==
                     (wantBlocked.isEmpty() ? noEntry : QByteArrayList{wantBlocked}),
                 text.constData());
        QVERIFY2(entries(lists.boosted) ==
                     (wantBoosted.isEmpty() ? noEntry : QByteArrayList{wantBoosted}),
                 text.constData());
    }
}

void TestHostsAnalysis::analyseStatusAndRefresh_data() {
    QTest::addColumn<bool>("showStatus");
    QTest::addColumn<bool>("again"); // the same lines were analysed just before
    QTest::newRow("with status") << true << false;
    QTest::newRow("quiet") << false << false;
    QTest::newRow("with status, unchanged lines") << true << true;
    QTest::newRow("quiet, unchanged lines") << false << true;
}

void TestHostsAnalysis::analyseStatusAndRefresh() {
    QFETCH(bool, showStatus);
    QFETCH(bool, again);
    CoreFixture f;
    DomainLists lists;
    const TextLines lines = TextLines::fromBytes("127.0.0.1 a\n");
    if (again) {
        AnalyseHosts(f.ctx, lines, lists, showStatus);
        // Statuses from the first pass are dropped, so only the second pass is counted.
        f.notifier.statuses.clear();
    }
    qsizetype statusesAtRefresh = -1;
    qsizetype blockedAtRefresh = -1;
    // The callback records what was visible when it ran. The blocked list is already filled, and
    // with status on only the first of the two statuses has been posted, so the callback runs
    // between them. This also holds when the earlier result for the same lines is reused.
    AnalyseHosts(f.ctx, lines, lists, showStatus, [&] {
        statusesAtRefresh = f.notifier.statuses.size();
        blockedAtRefresh = lists.blocked.size();
    });
    QCOMPARE(blockedAtRefresh, 1);
    if (!showStatus) {
        QCOMPARE(statusesAtRefresh, 0);
        QVERIFY(f.notifier.statuses.isEmpty());
        return;
    }
    QCOMPARE(statusesAtRefresh, 1);
    QCOMPARE(f.notifier.statuses.size(), 2);
    QCOMPARE(f.notifier.statuses[0].text, f.translator.LoadTranslation("AnalysingHosts") + "...");
    QCOMPARE(f.notifier.statuses[0].icon, 0);
    QCOMPARE(f.notifier.statuses[0].priority, 1);
    QCOMPARE(f.notifier.statuses[1].text, f.translator.LoadTranslation("DoneAnalysing"));
    QCOMPARE(f.notifier.statuses[1].icon, 0);
    QCOMPARE(f.notifier.statuses[1].priority, 1);
}

void TestHostsAnalysis::analyseLeavesLinesAlone() {
    CoreFixture f;
    const QByteArray file("127.0.0.1 a b\n# c\n1.2.3.4  x\n");
    const TextLines lines = TextLines::fromBytes(file);
    DomainLists lists;
    // Spaces inside the domain, the comment and the double space must all survive: the lists are
    // built without rewriting the lines, even with status on.
    AnalyseHosts(f.ctx, lines, lists, true);
    QCOMPARE(lines.toBytes(), file);
}

// The lists point into the lines' storage: changing, reloading or dropping the lines, or a new
// analysis of another list into a copy's source, leaves the entries as they were found.
void TestHostsAnalysis::entriesOutliveLineChanges() {
    CoreFixture f;
    DomainLists lists;
    auto lines = std::make_unique<TextLines>(
        TextLines::fromBytes("127.0.0.1  a b.com\n127.0.0.1 keep.me\n1.2.3.4 boost.me\n"));
    AnalyseHosts(f.ctx, *lines, lists, false);
    // Taken before any change; it must keep the first result even after lists is refilled from
    // other lines.
    const DomainLists copy = lists;
    lines->replace(1, "127.0.0.1 changed");
    lines->removeAt(2);
    *lines = TextLines::fromBytes("127.0.0.1 other\n");
    lines.reset();
    QCOMPARE(entries(lists.blocked), (QByteArrayList{"ab.com", "keep.me"}));
    QCOMPARE(entries(lists.boosted), QByteArrayList{"boost.me"});
    // Analysing into lists replaces its entries but leaves the copy's entries untouched.
    AnalyseHosts(f.ctx, TextLines::fromBytes("127.0.0.1 new.one\n"), lists, false);
    QCOMPARE(entries(lists.blocked), QByteArrayList{"new.one"});
    QCOMPARE(entries(copy.blocked), (QByteArrayList{"ab.com", "keep.me"}));
    QCOMPARE(entries(copy.boosted), QByteArrayList{"boost.me"});
}

// A second analysis of unchanged lines reuses the first one's result; any change is seen.
void TestHostsAnalysis::reanalysisSeesEveryChange_data() {
    // Each value picks one way of editing the lines after the first analysis; 0 leaves them
    // unchanged, so the second analysis may reuse the first result.
    QTest::addColumn<int>("change");
    QTest::newRow("none") << 0;
    QTest::newRow("replace") << 1;
    QTest::newRow("remove") << 2;
    QTest::newRow("remove then append") << 3;
    QTest::newRow("insert") << 4;
    QTest::newRow("clear") << 5;
    QTest::newRow("same text read again") << 6;
    QTest::newRow("retain") << 7;
    QTest::newRow("copy changed and assigned back") << 8;
}

void TestHostsAnalysis::reanalysisSeesEveryChange() {
    QFETCH(int, change);
    CoreFixture f;
    const QByteArray file = "127.0.0.1 a.com\n1.2.3.4 b.com\n::1 c.com\n";
    TextLines lines = TextLines::fromBytes(file);
    DomainLists lists;
    AnalyseHosts(f.ctx, lines, lists, false);
    switch (change) {
    case 1:
        lines.replace(0, "127.0.0.1 x.com");
        break;
    case 2:
        lines.removeAt(2);
        break;
    case 3:
        lines.removeAt(2);
        lines.append("::1 d.com");
        break;
    case 4:
        lines.insert(1, "127.0.0.1 y.com");
        break;
    case 5:
        lines.clear();
        break;
    case 6:
        lines = TextLines::fromBytes(file);
        break;
    case 7:
        lines.retain([](qsizetype i, QByteArrayView) { return i != 1; });
        break;
    // Edits a copy and assigns it back, so the lines change only through assignment.
    case 8: {
        TextLines copy = lines;
        copy.removeAt(0);
        lines = copy;
        break;
    }
    }
    // The reanalysed lists must equal those from a new TextLines built from the edited bytes,
    // which has no earlier analysis to reuse.
    AnalyseHosts(f.ctx, lines, lists, false);
    DomainLists fresh;
    AnalyseHosts(f.ctx, TextLines::fromBytes(lines.toBytes()), fresh, false);
    QCOMPARE(entries(lists.blocked), entries(fresh.blocked));
    QCOMPARE(entries(lists.boosted), entries(fresh.boosted));
}

void TestHostsAnalysis::analysisText() {
    CoreFixture f;
    f.options.WriteOption("LastHostsEdit", "1/2/24 at 10:11:12");
    DomainLists lists;
    const TextLines lines = TextLines::fromBytes("# x\n\n127.0.0.1 a\n127.0.0.1 b\n1.2.3.4 c\n");
    AnalyseHosts(f.ctx, lines, lists, false);
    // The summary joins path, last-edit option, line count and list sizes with CRLF. The line
    // count is passed in, not taken from the lists. Five lines here: the trailing newline adds no
    // line, a and b block, and c boosts.
    QCOMPARE(hostsAnalysisText(f.ctx, lines.size(), lists),
             f.app.hostsPath() + "\r\nLast edit: 1/2/24 at 10:11:12\r\nLines: 5\r\n" +
                 "Blocked domains: 2\r\nBoosted domains: 1");

    f.options.WriteOption("LastHostsEdit", "");
    // Analysing empty TextLines empties the lists, so with an empty option every count reads 0 and
    // the last-edit field is blank.
    AnalyseHosts(f.ctx, TextLines(), lists, false);
    QCOMPARE(hostsAnalysisText(f.ctx, 0, lists),
             f.app.hostsPath() + "\r\nLast edit: \r\nLines: 0\r\nBlocked domains: 0\r\n" +
                 "Boosted domains: 0");
}

void TestHostsAnalysis::lineType_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("type");
    QTest::newRow("empty") << QByteArray("") << "Empty line";
    QTest::newRow("comment") << QByteArray("# Blocking d") << "Comment";
    QTest::newRow("commented loopback")
        << QByteArray("# 127.0.0.1 x") << "IPV4 / localhost address";
    QTest::newRow("localhost word")
        << QByteArray("10.0.0.1 localhost") << "IPV4 / localhost address";
    QTest::newRow("IPv6 localhost") << QByteArray("::1 localhost") << "IPV6 address";
    QTest::newRow("both loopbacks") << QByteArray("127.0.0.1 ::1") << "IPV6 address";
    QTest::newRow("boost line") << QByteArray("1.2.3.4 x") << "Unknown line";
    QTest::newRow("case matters") << QByteArray("1.2.3.4 LOCALHOST") << "Unknown line";
    QTest::newRow("spaces only") << QByteArray("  ") << "Unknown line";
}

void TestHostsAnalysis::lineType() {
    QFETCH(QByteArray, line);
    QFETCH(QString, type);
    CoreFixture f;
    QCOMPARE(GetLineType(f.ctx, line), type);
}

void TestHostsAnalysis::countOccurrences_data() {
    QTest::addColumn<QByteArray>("sub");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("count");
    QTest::newRow("dots") << QByteArray(".") << QByteArray("1.2.3.4") << 3;
    // Matches do not overlap and are counted from the left: aa in aaaaa matches at 0 and 2, giving
    // 2.
    QTest::newRow("non-overlapping") << QByteArray("aa") << QByteArray("aaaaa") << 2;
    QTest::newRow("empty sub") << QByteArray() << QByteArray("abc") << 0;
    QTest::newRow("empty text") << QByteArray(".") << QByteArray() << 0;
    QTest::newRow("no hit") << QByteArray("x") << QByteArray("abc") << 0;
}

void TestHostsAnalysis::countOccurrences() {
    QFETCH(QByteArray, sub);
    QFETCH(QByteArray, text);
    QFETCH(int, count);
    QCOMPARE(CountOccurrences(sub, text), count);
}

void TestHostsAnalysis::domainList() {
    DomainList list;
    // An empty list has no joined text to search, and an empty needle never matches.
    QVERIFY(!list.joinedContains(""));
    for (const char* d : {"a.com", "B.org", "", "c.net"})
        list.append(d);
    // joined puts CRLF between entries and none after the last, so the empty third entry shows as
    // two CRLFs in a row.
    QCOMPARE(list.joined(), QByteArray("a.com\r\nB.org\r\n\r\nc.net"));
    // The search runs over the joined text, so a match may span an entry boundary, and it is
    // case-sensitive: b.org misses B.org.
    QVERIFY(list.joinedContains("com\r\nB"));
    QVERIFY(!list.joinedContains("b.org"));
    QVERIFY(!list.joinedContains(""));
    QCOMPARE(list.indexOfIgnoringCase("b.ORG"), 1);
    // Case-insensitive lookup compares whole entries, so the empty needle finds the empty entry at
    // index 2.
    QCOMPARE(list.indexOfIgnoringCase(""), 2);
    QCOMPARE(list.indexOfIgnoringCase("x"), -1);

    // The copy must keep all four entries after the original is edited.
    const DomainList copy = list;
    list.removeAt(1);
    QCOMPARE(entries(list), (QByteArrayList{"a.com", "", "c.net"}));
    QCOMPARE(entries(copy), (QByteArrayList{"a.com", "B.org", "", "c.net"}));
    list.removeAt(2);
    // With a.com and an empty entry left, the joined text ends in a separator.
    QCOMPARE(list.joined(), QByteArray("a.com\r\n"));
    list.removeAt(0);
    QCOMPARE(entries(list), QByteArrayList{""});
    list.removeAt(0);
    QVERIFY(list.isEmpty());
    QCOMPARE(list.joined(), QByteArray(""));
}

// Generates main with a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestHostsAnalysis)
#include "test_hosts_analysis.moc"
