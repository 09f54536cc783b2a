/*
 * Tests the actions that edit a hosts file's lines in memory (block, unblock, boost, unboost and
 * redirection) through their outcome, the lines they leave and the one status each reports. A case
 * builds TextLines from a byte list, runs AnalyseHosts to fill the DomainLists of blocked and
 * boosted names, then calls MakeAction or CreateRedirection. The expected lines are compared back
 * through listOf. The address lookup is passed in as a lambda, so a test can fix the answer and
 * record which names were asked. Where no lookup is passed, the default one is used and the result
 * depends on the machine.
 */
#include "hosts/DomainActions.h"
#include "hosts/DomainIp.h"
#include "hosts/HostsAnalysis.h"
#include "support/TestSupport.h"

#include <QTest>

Q_DECLARE_METATYPE(DomainAction)
Q_DECLARE_METATYPE(LinesSource)
Q_DECLARE_METATYPE(ActionOutcome)

namespace {
// Appends each byte array to TextLines as one line, keeping the order.
TextLines linesOf(const QByteArrayList& list) {
    TextLines lines;
    for (const QByteArray& l : list)
        lines.append(l);
    return lines;
}

// Copies each line view into an owned QByteArray so the result compares with QCOMPARE as a plain
// list.
QByteArrayList listOf(const TextLines& lines) {
    QByteArrayList out;
    for (QByteArrayView l : lines.lines())
        out.append(l.toByteArray());
    return out;
}

// A lookup that always answers with one address, so record formats do not depend on the
// resolver of the machine.
AddressLookup fixedAddress(const std::optional<QByteArray>& address,
                           QByteArrayList* asked = nullptr) {
    // `address` and `asked` are captured by value, so the pointed-to list must outlive the lookup;
    // each call records the domain before returning the fixed answer, std::nullopt included.
    return [address, asked](AppContext&, QByteArrayView domain) {
        if (asked)
            asked->append(domain.toByteArray());
        return address;
    };
}

// The three lines a block of d.com writes: the marker comment, the IPv4 loopback line and the IPv6
// loopback line.
const QByteArrayList kBlockD{"# Blocking d.com", "127.0.0.1 d.com", "::1 d.com"};
// Start of the status for a refused name; the tests append the name in double quotes.
const QString kNotAHostName = QStringLiteral(
    "Not a host name (use letters, digits, hyphens and dots, e.g. www.example.com): ");
} // namespace

class TestHostsActions : public QObject {
    Q_OBJECT
private slots:
    void action_data();
    void action();
    void roundTrip_data();
    void roundTrip();
    void unboostEndsBoostInAnalysis();
    void boostWithRealPing();
    void boostOfUnresolvableName();
    void boostLooksUpOnlyWhenNotBoosted();
    void boostWithIpv6Address();
    void unknownActionOrTarget();
    void redirection();
    void redirectionWithoutAddress();
    void redirectionOfBadNames_data();
    void redirectionOfBadNames();
    void onlyParsedAddressesWritten_data();
    void onlyParsedAddressesWritten();
};

// Each row gives the lines before, the action, whether the lines are the hosts list or the editor
// copy, the raw domain bytes, and the expected lines, outcome, status text, icon and priority.
// Across the rows, success shows icon 4 for block and boost and 0 for unblock and unboost, a
// refusal shows icon 1, and the priority is 3 throughout.
void TestHostsActions::action_data() {
    QTest::addColumn<QByteArrayList>("before");
    QTest::addColumn<DomainAction>("action");
    QTest::addColumn<LinesSource>("target");
    QTest::addColumn<QByteArray>("domain");
    QTest::addColumn<QByteArrayList>("after");
    QTest::addColumn<ActionOutcome>("outcome");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("priority");

    const auto hosts = LinesSource::HostsList;
    const auto editor = LinesSource::EditorLines;
    const auto done = ActionOutcome::Done;

    // Block
    QTest::newRow("block after a non-empty line")
        << QByteArrayList{"x"} << DomainAction::Block << hosts << QByteArray("d.com")
        << QByteArrayList{"x", ""} + kBlockD << done << "d.com is blocked" << 4 << 3;
    // A record is set off from a non-empty last line by one empty line; into an empty copy, or
    // after a line that is already empty, no empty line is added.
    QTest::newRow("block into an empty copy")
        << QByteArrayList{} << DomainAction::Block << hosts << QByteArray("d.com") << kBlockD
        << done << "d.com is blocked" << 4 << 3;
    QTest::newRow("block after an empty line")
        << QByteArrayList{"x", ""} << DomainAction::Block << hosts << QByteArray("d.com")
        << QByteArrayList{"x", ""} + kBlockD << done << "d.com is blocked" << 4 << 3;
    // In the editor the success text leaves out "is".
    QTest::newRow("block in the editor")
        << QByteArrayList{"x"} << DomainAction::Block << editor << QByteArray("d.com")
        << QByteArrayList{"x", ""} + kBlockD << done << "d.com blocked" << 4 << 3;
    // The refusal is by substring: b.org occurs inside the blocked ab.org, so nothing is written;
    // the next row shows that the match is case-sensitive.
    QTest::newRow("block refused: substring of a blocked domain")
        << QByteArrayList{"127.0.0.1 ab.org"} << DomainAction::Block << hosts << QByteArray("b.org")
        << QByteArrayList{"127.0.0.1 ab.org"} << ActionOutcome::Refused
        << "The domain you entered is already blocked" << 1 << 3;
    QTest::newRow("block: case differs, not refused")
        << QByteArrayList{"127.0.0.1 d.com"} << DomainAction::Block << hosts << QByteArray("D.com")
        << QByteArrayList{"127.0.0.1 d.com", "", "# Blocking D.com", "127.0.0.1 D.com", "::1 D.com"}
        << done << "D.com is blocked" << 4 << 3;
    // The domain is given as UTF-8; the record holds its IDNA ASCII form while the status shows
    // the name as typed.
    QTest::newRow("block an internationalised name: its ASCII form is written")
        << QByteArrayList{} << DomainAction::Block << hosts
        << QByteArray("b\xc3\xbc"
                      "cher.de")
        << QByteArrayList{"# Blocking xn--bcher-kva.de", "127.0.0.1 xn--bcher-kva.de",
                          "::1 xn--bcher-kva.de"}
        << done
        << QString::fromUtf8("b\xc3\xbc"
                             "cher.de is blocked")
        << 4 << 3;
    // A name that is no host name writes nothing: above all no pasted line of its own.
    const auto bad = ActionOutcome::BadName;
    // A line break in the name would otherwise put a second hosts line of its own into the file.
    // In the status each byte that is not allowed shows as the same three-byte sequence between
    // the quotes.
    QTest::newRow("block refused: pasted line break")
        << QByteArrayList{"x"} << DomainAction::Block << hosts
        << QByteArray("evil.example\n203.0.113.66 bank.example") << QByteArrayList{"x"} << bad
        << kNotAHostName + QString::fromUtf8("\"evil.example\xef\xbf\xbd"
                                             "203.0.113.66 bank.example\"")
        << 1 << 3;
    QTest::newRow("block refused: carriage return")
        << QByteArrayList{"x"} << DomainAction::Block << editor << QByteArray("d.com\r")
        << QByteArrayList{"x"} << bad << kNotAHostName + QString::fromUtf8("\"d.com\xef\xbf\xbd\"")
        << 1 << 3;
    // The explicit length 7 keeps the NUL and the x after it inside the domain.
    QTest::newRow("block refused: NUL")
        << QByteArrayList{"x"} << DomainAction::Block << hosts << QByteArray("d.com\0x", 7)
        << QByteArrayList{"x"} << bad << kNotAHostName + QString::fromUtf8("\"d.com\xef\xbf\xbdx\"")
        << 1 << 3;
    QTest::newRow("block refused: empty name")
        << QByteArrayList{"x"} << DomainAction::Block << hosts << QByteArray()
        << QByteArrayList{"x"} << bad << kNotAHostName + "\"\"" << 1 << 3;
    // A blank splits the text into two names, so it is refused; the next row shows that the hint's
    // own example text, which starts with "e.g. ", is refused the same way.
    QTest::newRow("block refused: blanks")
        << QByteArrayList{"x"} << DomainAction::Block << hosts << QByteArray("a.com b.com")
        << QByteArrayList{"x"} << bad << kNotAHostName + "\"a.com b.com\"" << 1 << 3;
    QTest::newRow("block refused: the example text")
        << QByteArrayList{"x"} << DomainAction::Block << hosts << QByteArray("e.g. www.example.com")
        << QByteArrayList{"x"} << bad << kNotAHostName + "\"e.g. www.example.com\"" << 1 << 3;
    // Bytes that are not valid UTF-8 are refused and shown replaced just like control bytes.
    QTest::newRow("block refused: not UTF-8")
        << QByteArrayList{"x"} << DomainAction::Block << hosts << QByteArray("caf\xe9.com")
        << QByteArrayList{"x"} << bad
        << kNotAHostName + QString::fromUtf8("\"caf\xef\xbf\xbd.com\"") << 1 << 3;
    QTest::newRow("boost refused: line break")
        << QByteArrayList{"x"} << DomainAction::Boost << hosts << QByteArray("d.com\n1.2.3.4 e.com")
        << QByteArrayList{"x"} << bad
        << kNotAHostName + QString::fromUtf8("\"d.com\xef\xbf\xbd"
                                             "1.2.3.4 e.com\"")
        << 1 << 3;
    // A name that starts with a hyphen is refused before any lookup.
    QTest::newRow("boost refused: hyphen first")
        << QByteArrayList{"x"} << DomainAction::Boost << editor << QByteArray("-d.com")
        << QByteArrayList{"x"} << bad << kNotAHostName + "\"-d.com\"" << 1 << 3;

    // Unblock
    QTest::newRow("unblock an internationalised name")
        << QByteArrayList{"x", "", "# Blocking xn--bcher-kva.de", "127.0.0.1 xn--bcher-kva.de",
                          "::1 xn--bcher-kva.de"}
        << DomainAction::Unblock << hosts
        << QByteArray("b\xc3\xbc"
                      "cher.de")
        << QByteArrayList{"x"} << done
        << QString::fromUtf8("b\xc3\xbc"
                             "cher.de is unblocked")
        << 0 << 3;
    // Unblocking removes the marker, both loopback lines and the empty line above them, which
    // gives back the lines from before the block.
    QTest::newRow("unblock the record")
        << QByteArrayList{"x", ""} + kBlockD << DomainAction::Unblock << hosts
        << QByteArray("d.com") << QByteArrayList{"x"} << done << "d.com is unblocked" << 0 << 3;
    // Removal also matches by substring: ad.com contains d.com, so its whole record goes.
    QTest::newRow("unblock also hits longer names")
        << QByteArrayList{"x", "", "# Blocking ad.com", "127.0.0.1 ad.com", "::1 ad.com"}
        << DomainAction::Unblock << hosts << QByteArray("d.com") << QByteArrayList{"x"} << done
        << "d.com is unblocked" << 0 << 3;
    // The marker is matched whatever its case.
    QTest::newRow("unblock: marker in other case")
        << QByteArrayList{"x", "# BLOCKING d.com", "127.0.0.1 d.com"} << DomainAction::Unblock
        << editor << QByteArray("d.com") << QByteArrayList{"x"} << done << "d.com is unblocked" << 0
        << 3;
    // An empty line goes when the line after it holds the domain, even if that line is not part of
    // a record; the line itself stays.
    QTest::newRow("unblock removes the empty line above any line with the domain")
        << QByteArrayList{"a", "", "see d.com", "b"} << DomainAction::Unblock << hosts
        << QByteArray("d.com") << QByteArrayList{"a", "see d.com", "b"} << done
        << "d.com is unblocked" << 0 << 3;
    // Once an empty line is removed, the next line moves into its place and is checked again. So
    // ["", "", "# Blocking d.com", "# blocking d.com", "y"] ends as ["y"].
    QTest::newRow("unblock: the line that moves up is examined")
        << QByteArrayList{"", "", "# Blocking d.com", "# blocking d.com", "y"}
        << DomainAction::Unblock << hosts << QByteArray("d.com") << QByteArrayList{"y"} << done
        << "d.com is unblocked" << 0 << 3;
    QTest::newRow("unblock: repeated empty line and marker pairs")
        << QByteArrayList{"x",
                          "",
                          "# Blocking d.com",
                          "",
                          "# Blocking d.com",
                          "",
                          "# blocking d.com"}
        << DomainAction::Unblock << hosts << QByteArray("d.com") << QByteArrayList{"x"} << done
        << "d.com is unblocked" << 0 << 3;
    // Only the empty line directly above "see d.com" goes, along with the trailing marker; the
    // first empty line stays because the kept line with the domain stops the removal.
    QTest::newRow("unblock: a line with the domain stops the removal of empty lines")
        << QByteArrayList{"", "", "see d.com", "# Blocking d.com"} << DomainAction::Unblock << hosts
        << QByteArray("d.com") << QByteArrayList{"", "see d.com"} << done << "d.com is unblocked"
        << 0 << 3;
    // Consecutive loopback lines with the domain are all removed, with no marker needed.
    QTest::newRow("unblock: two loopback lines in a row")
        << QByteArrayList{"127.0.0.1 d.com", "127.0.0.1 d.com", "::1 d.com", "z"}
        << DomainAction::Unblock << hosts << QByteArray("d.com") << QByteArrayList{"z"} << done
        << "d.com is unblocked" << 0 << 3;
    // A line with a non-loopback address is left alone by unblock.
    QTest::newRow("unblock leaves a boost line")
        << QByteArrayList{"192.0.2.7 d.com"} << DomainAction::Unblock << hosts
        << QByteArray("d.com") << QByteArrayList{"192.0.2.7 d.com"} << done << "d.com is unblocked"
        << 0 << 3;
    // With no record, the lines stay unchanged and Done and the success status are still reported.
    QTest::newRow("unblock without a record")
        << QByteArrayList{"x", "", "127.0.0.1 e.com"} << DomainAction::Unblock << hosts
        << QByteArray("d.com") << QByteArrayList{"x", "", "127.0.0.1 e.com"} << done
        << "d.com is unblocked" << 0 << 3;
    // An empty domain leaves the lines as they were; the status is the suffix with nothing before
    // it.
    QTest::newRow("unblock an empty domain")
        << QByteArrayList{"", "127.0.0.1 e.com"} << DomainAction::Unblock << hosts << QByteArray()
        << QByteArrayList{"", "127.0.0.1 e.com"} << done << " is unblocked" << 0 << 3;

    // Boost (the lookup answers 192.0.2.7)
    QTest::newRow("boost after a non-empty line")
        << QByteArrayList{"x"} << DomainAction::Boost << hosts << QByteArray("d.com")
        << QByteArrayList{"x", "", "# Boosting d.com", "192.0.2.7 d.com"} << done
        << "d.com is boosted" << 4 << 3;
    // A boost writes a Boosting marker and one line with the looked-up address; into an empty copy
    // no empty line comes first.
    QTest::newRow("boost in the editor into an empty copy")
        << QByteArrayList{} << DomainAction::Boost << editor << QByteArray("d.com")
        << QByteArrayList{"# Boosting d.com", "192.0.2.7 d.com"} << done << "d.com is boosted" << 4
        << 3;
    // A boost is refused when the domain is a substring of a boosted name, as d.com is of
    // cdn.d.com.
    QTest::newRow("boost refused: substring of a boosted domain")
        << QByteArrayList{"10.1.1.1 cdn.d.com"} << DomainAction::Boost << hosts
        << QByteArray("d.com") << QByteArrayList{"10.1.1.1 cdn.d.com"} << ActionOutcome::Refused
        << "The domain you entered is already boosted" << 1 << 3;

    // Unboost
    QTest::newRow("unboost the record")
        << QByteArrayList{"x", "", "# Boosting d.com", "192.0.2.7 d.com"} << DomainAction::Unboost
        << hosts << QByteArray("d.com") << QByteArrayList{"x"} << done << "d.com is unboosted" << 0
        << 3;
    // The marker is matched in any case, and an IPv6 address line is removed too.
    QTest::newRow("unboost an IPv6 record")
        << QByteArrayList{"# boosting d.com", "2001:db8::7 d.com"} << DomainAction::Unboost
        << editor << QByteArray("d.com") << QByteArrayList{} << done << "d.com is unboosted" << 0
        << 3;
    // A boost record whose address is loopback is still removed by unboost.
    QTest::newRow("unboost a name boosted to a loopback address")
        << QByteArrayList{"x", "", "# Boosting localhost", "127.0.0.1 localhost"}
        << DomainAction::Unboost << hosts << QByteArray("localhost") << QByteArrayList{"x"} << done
        << "localhost is unboosted" << 0 << 3;
    // Only the boost record and its empty line go; the block record of the same domain stays.
    QTest::newRow("unboost keeps the block record of the domain")
        << QByteArrayList{"x"} + kBlockD + QByteArrayList{"", "# Boosting d.com", "192.0.2.7 d.com"}
        << DomainAction::Unboost << hosts << QByteArray("d.com") << QByteArrayList{"x"} + kBlockD
        << done << "d.com is unboosted" << 0 << 3;
    QTest::newRow("unboost takes the line after its marker")
        << QByteArrayList{"0.0.0.0 d.com", "x", "", "# Boosting d.com", "192.0.2.7 d.com"}
        << DomainAction::Unboost << hosts << QByteArray("d.com")
        << QByteArrayList{"0.0.0.0 d.com", "x"} << done << "d.com is unboosted" << 0 << 3;
    QTest::newRow("unboost without a marker removes one line")
        << QByteArrayList{"127.0.0.1 d.com", "0.0.0.0 d.com", "0.0.0.0 d.com"}
        << DomainAction::Unboost << hosts << QByteArray("d.com")
        << QByteArrayList{"127.0.0.1 d.com", "0.0.0.0 d.com"} << done << "d.com is unboosted" << 0
        << 3;
    // The marker of cdn.d.com contains d.com and is removed, but the address line of the longer
    // name stays.
    QTest::newRow("unboost leaves longer names' address lines")
        << QByteArrayList{"# Boosting cdn.d.com", "10.1.1.1 cdn.d.com"} << DomainAction::Unboost
        << hosts << QByteArray("d.com") << QByteArrayList{"10.1.1.1 cdn.d.com"} << done
        << "d.com is unboosted" << 0 << 3;
    // A loopback line is not a boost record, so nothing changes and Done is still reported.
    QTest::newRow("unboost without a record")
        << QByteArrayList{"x", "127.0.0.1 d.com"} << DomainAction::Unboost << hosts
        << QByteArray("d.com") << QByteArrayList{"x", "127.0.0.1 d.com"} << done
        << "d.com is unboosted" << 0 << 3;
    // An empty domain leaves the lines as they were.
    QTest::newRow("unboost an empty domain")
        << QByteArrayList{"", "1.2.3.4 x"} << DomainAction::Unboost << hosts << QByteArray()
        << QByteArrayList{"", "1.2.3.4 x"} << done << " is unboosted" << 0 << 3;
}

// Each row gets a fresh fixture and lists filled from the lines before the action, since the
// refusal cases depend on those lists. Exactly one status and no messages are expected.
void TestHostsActions::action() {
    QFETCH(QByteArrayList, before);
    QFETCH(DomainAction, action);
    QFETCH(LinesSource, target);
    QFETCH(QByteArray, domain);
    QFETCH(QByteArrayList, after);
    QFETCH(ActionOutcome, outcome);
    QFETCH(QString, status);
    QFETCH(int, icon);
    QFETCH(int, priority);

    CoreFixture f;
    TextLines lines = linesOf(before);
    DomainLists lists;
    AnalyseHosts(f.ctx, lines, lists, false);
    QCOMPARE(MakeAction(f.ctx, domain, action, target, lines, lists, fixedAddress("192.0.2.7")),
             outcome);
    QCOMPARE(listOf(lines), after);
    QCOMPARE(f.notifier.statuses.size(), 1);
    QCOMPARE(f.notifier.lastStatus().text, status);
    QCOMPARE(f.notifier.lastStatus().icon, icon);
    QCOMPARE(f.notifier.lastStatus().priority, priority);
    QVERIFY(f.notifier.messages.isEmpty());
}

void TestHostsActions::roundTrip_data() {
    QTest::addColumn<QByteArrayList>("before");
    QTest::addColumn<DomainAction>("add");
    QTest::addColumn<DomainAction>("remove");
    const QByteArrayList file{"# hosts", "127.0.0.1 localhost", "", "0.0.0.0 ads.example", "x"};
    QTest::newRow("block, unblock") << file << DomainAction::Block << DomainAction::Unblock;
    QTest::newRow("block, unblock, empty copy")
        << QByteArrayList{} << DomainAction::Block << DomainAction::Unblock;
    QTest::newRow("boost, unboost") << file << DomainAction::Boost << DomainAction::Unboost;
    QTest::newRow("boost, unboost, empty copy")
        << QByteArrayList{} << DomainAction::Boost << DomainAction::Unboost;
}

void TestHostsActions::roundTrip() {
    QFETCH(QByteArrayList, before);
    QFETCH(DomainAction, add);
    QFETCH(DomainAction, remove);
    // Each target gets its own fixture and copy, so statuses and lines from one pass cannot reach
    // the other.
    for (LinesSource target : {LinesSource::HostsList, LinesSource::EditorLines}) {
        CoreFixture f;
        TextLines lines = linesOf(before);
        DomainLists lists;
        AnalyseHosts(f.ctx, lines, lists, false);
        QCOMPARE(
            MakeAction(f.ctx, "www.d.com", add, target, lines, lists, fixedAddress("192.0.2.7")),
            ActionOutcome::Done);
        // The add must have written lines, so the final comparison with `before` is not passed by
        // doing nothing.
        QVERIFY(lines.size() > before.size());
        // The lists are refreshed after the add so the removal sees the new record.
        AnalyseHosts(f.ctx, lines, lists, false);
        QCOMPARE(MakeAction(f.ctx, "www.d.com", remove, target, lines, lists), ActionOutcome::Done);
        QCOMPARE(listOf(lines), before);
    }
}

void TestHostsActions::unboostEndsBoostInAnalysis() {
    CoreFixture f;
    TextLines lines = linesOf({"0.0.0.0 ads.example", "# Blocking d.com", "127.0.0.1 d.com"});
    DomainLists lists;
    AnalyseHosts(f.ctx, lines, lists, false);
    MakeAction(f.ctx, "d.com", DomainAction::Boost, LinesSource::HostsList, lines, lists,
               fixedAddress("192.0.2.7"));
    AnalyseHosts(f.ctx, lines, lists, false);
    // joined separates the names with CR LF.
    QCOMPARE(lists.boosted.joined(), QByteArray("ads.example\r\nd.com"));
    MakeAction(f.ctx, "d.com", DomainAction::Unboost, LinesSource::HostsList, lines, lists);
    AnalyseHosts(f.ctx, lines, lists, false);
    QCOMPARE(lists.boosted.joined(), QByteArray("ads.example"));
    QCOMPARE(lists.blocked.joined(), QByteArray("d.com"));
}

// Uses the default lookup, so the address line may hold the IPv4 or the IPv6 loopback address. The
// first status is the ping notice and the last is the success.
void TestHostsActions::boostWithRealPing() {
    CoreFixture f;
    TextLines lines = linesOf({"x"});
    DomainLists lists;
    QCOMPARE(
        MakeAction(f.ctx, "localhost", DomainAction::Boost, LinesSource::HostsList, lines, lists),
        ActionOutcome::Done);
    // "x", an empty line, the marker and the address line.
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(2), QByteArrayView("# Boosting localhost"));
    QVERIFY2(lines.at(3) == QByteArrayView("127.0.0.1 localhost") ||
                 lines.at(3) == QByteArrayView("::1 localhost"),
             lines.at(3).data());
    QCOMPARE(f.notifier.statuses.first().text, "Sending a ping to localhost...");
    QCOMPARE(f.notifier.lastStatus().text, "localhost is boosted");
}

void TestHostsActions::boostOfUnresolvableName() {
    // Per the skip message, root is needed so the lookup of a missing name stays on this machine;
    // without it the test is skipped.
    if (!resolveFromHostsFileOnly())
        QSKIP("needs root to keep the lookup of a missing name on this machine");
    CoreFixture f;
    TextLines lines = linesOf({"x"});
    DomainLists lists;
    QCOMPARE(MakeAction(f.ctx, "no-such-host.invalid", DomainAction::Boost, LinesSource::HostsList,
                        lines, lists),
             ActionOutcome::NoAddress);
    QCOMPARE(listOf(lines), QByteArrayList{"x"});
    // A failed lookup leaves the lines unchanged and shows the CantPing text with icon 3 and
    // priority 4.
    QCOMPARE(f.notifier.lastStatus().text, f.translator.LoadTranslation("CantPing"));
    QCOMPARE(f.notifier.lastStatus().icon, 3);
    QCOMPARE(f.notifier.lastStatus().priority, 4);
}

// A boost asks the lookup only when the domain is not already in the boosted list.
void TestHostsActions::boostLooksUpOnlyWhenNotBoosted() {
    CoreFixture f;
    TextLines lines = linesOf({"192.0.2.1 d.com"});
    DomainLists lists;
    AnalyseHosts(f.ctx, lines, lists, false);
    QByteArrayList asked;
    // d.com is already boosted in the editor lines, so no lookup is made for it.
    MakeAction(f.ctx, "d.com", DomainAction::Boost, LinesSource::EditorLines, lines, lists,
               fixedAddress("192.0.2.7", &asked));
    QVERIFY(asked.isEmpty());
    MakeAction(f.ctx, "e.com", DomainAction::Boost, LinesSource::EditorLines, lines, lists,
               fixedAddress("192.0.2.7", &asked));
    QCOMPARE(asked, QByteArrayList{"e.com"});

    // On the hosts list the caller's list of boosted items decides, not the last analysis.
    DomainLists homePage{lists.blocked, DomainList()};
    // homePage keeps the blocked list but has an empty boosted list. On the hosts list, d.com
    // therefore counts as not boosted although the lines boost it, and it is looked up and
    // written.
    QCOMPARE(MakeAction(f.ctx, "d.com", DomainAction::Boost, LinesSource::HostsList, lines,
                        homePage, fixedAddress("192.0.2.7", &asked)),
             ActionOutcome::Done);
    QCOMPARE(asked, (QByteArrayList{"e.com", "d.com"}));
}

// The IPv6 answer is written as given. Since the analysis leaves the boosted list empty, the
// unboost removes the record from the lines alone.
void TestHostsActions::boostWithIpv6Address() {
    CoreFixture f;
    TextLines lines = linesOf({"x"});
    DomainLists lists;
    QCOMPARE(MakeAction(f.ctx, "v6.example", DomainAction::Boost, LinesSource::EditorLines, lines,
                        lists, fixedAddress("2001:db8::7")),
             ActionOutcome::Done);
    QCOMPARE(listOf(lines),
             (QByteArrayList{"x", "", "# Boosting v6.example", "2001:db8::7 v6.example"}));
    AnalyseHosts(f.ctx, lines, lists, false);
    QVERIFY(lists.boosted.isEmpty()); // the analysis counts IPv4 boosts only
    MakeAction(f.ctx, "v6.example", DomainAction::Unboost, LinesSource::EditorLines, lines, lists);
    QCOMPARE(listOf(lines), QByteArrayList{"x"});
}

// DomainAction(5) and LinesSource(3) are casts to values the action code does not act on; both
// calls return Ignored, leave the lines alone and report no status.
void TestHostsActions::unknownActionOrTarget() {
    CoreFixture f;
    TextLines lines = linesOf({"127.0.0.1 d.com"});
    DomainLists lists;
    QCOMPARE(MakeAction(f.ctx, "d.com", DomainAction(5), LinesSource::HostsList, lines, lists),
             ActionOutcome::Ignored);
    QCOMPARE(MakeAction(f.ctx, "d.com", DomainAction::Unblock, LinesSource(3), lines, lists),
             ActionOutcome::Ignored);
    QCOMPARE(listOf(lines), QByteArrayList{"127.0.0.1 d.com"});
    QVERIFY(f.notifier.statuses.isEmpty());
}

// The target t.org is looked up and its address is written for d.com under a Redirecting marker.
void TestHostsActions::redirection() {
    CoreFixture f;
    TextLines lines = linesOf({"x"});
    QByteArrayList asked;
    QCOMPARE(
        CreateRedirection(f.ctx, "d.com", "t.org", lines, fixedAddress("198.51.100.4", &asked)),
        ActionOutcome::Done);
    QCOMPARE(asked, QByteArrayList{"t.org"});
    QCOMPARE(listOf(lines),
             (QByteArrayList{"x", "", "# Redirecting t.org to d.com", "198.51.100.4 d.com"}));
    QCOMPARE(f.notifier.lastStatus().text, "t.org redirected to d.com");
    QCOMPARE(f.notifier.lastStatus().icon, 4);
    QCOMPARE(f.notifier.lastStatus().priority, 3);
}

// Without an address nothing is written, and the CantPing text carries a bracketed tag that
// MakeAction's NoAddress status does not have.
void TestHostsActions::redirectionWithoutAddress() {
    CoreFixture f;
    TextLines lines = linesOf({"x"});
    QCOMPARE(CreateRedirection(f.ctx, "d.com", "t.org", lines, fixedAddress(std::nullopt)),
             ActionOutcome::NoAddress);
    QCOMPARE(listOf(lines), QByteArrayList{"x"});
    QCOMPARE(f.notifier.lastStatus().text,
             "[P_CreateRedirection/Ping] " + f.translator.LoadTranslation("CantPing"));
    QCOMPARE(f.notifier.lastStatus().icon, 3);
    QCOMPARE(f.notifier.lastStatus().priority, 3);
}

// Both names are checked; a bad redirected name shows with its line break replaced, and an empty
// target shows as empty quotes.
void TestHostsActions::redirectionOfBadNames_data() {
    QTest::addColumn<QByteArray>("domain");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("shown");
    QTest::newRow("redirected name with a line break")
        << QByteArray("d.com\n0.0.0.0 bank.example") << QByteArray("t.org")
        << QByteArray("d.com\xef\xbf\xbd"
                      "0.0.0.0 bank.example");
    QTest::newRow("target with a blank")
        << QByteArray("d.com") << QByteArray("t.org x") << QByteArray("t.org x");
    QTest::newRow("empty target") << QByteArray("d.com") << QByteArray() << QByteArray();
}

void TestHostsActions::redirectionOfBadNames() {
    QFETCH(QByteArray, domain);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, shown);
    CoreFixture f;
    TextLines lines = linesOf({"x"});
    QByteArrayList asked;
    QCOMPARE(CreateRedirection(f.ctx, domain, target, lines, fixedAddress("192.0.2.1", &asked)),
             ActionOutcome::BadName);
    // The names are refused before any lookup, so nothing is asked.
    QVERIFY(asked.isEmpty());
    QCOMPARE(listOf(lines), QByteArrayList{"x"});
    QCOMPARE(f.notifier.lastStatus().text,
             kNotAHostName + QLatin1Char('"') + QString::fromUtf8(shown) + QLatin1Char('"'));
}

// The lookup's answer must parse as an address. A valid IPv6 answer is written in lowercase,
// compressed form, while text after the address, a line break or a non-address gives NoAddress.
void TestHostsActions::onlyParsedAddressesWritten_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("canonical IPv4") << QByteArray("192.0.2.7") << QByteArray("192.0.2.7 d.com");
    QTest::newRow("IPv6 in capitals")
        << QByteArray("2001:DB8:0:0::7") << QByteArray("2001:db8::7 d.com");
    QTest::newRow("text after the address") << QByteArray("192.0.2.7 bank.example") << QByteArray();
    QTest::newRow("a line break") << QByteArray("192.0.2.7\n0.0.0.0 x") << QByteArray();
    QTest::newRow("no address") << QByteArray("localhost") << QByteArray();
}

void TestHostsActions::onlyParsedAddressesWritten() {
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, written);
    CoreFixture f;
    TextLines lines = linesOf({"x"});
    DomainLists lists;
    const ActionOutcome outcome =
        MakeAction(f.ctx, "d.com", DomainAction::Boost, LinesSource::EditorLines, lines, lists,
                   fixedAddress(answer));
    // An empty expected line marks the rows where nothing may be written.
    if (written.isEmpty()) {
        QCOMPARE(outcome, ActionOutcome::NoAddress);
        QCOMPARE(listOf(lines), QByteArrayList{"x"});
    } else {
        QCOMPARE(outcome, ActionOutcome::Done);
        QCOMPARE(listOf(lines), (QByteArrayList{"x", "", "# Boosting d.com", written}));
    }
}

QTEST_GUILESS_MAIN(TestHostsActions)
#include "test_hosts_actions.moc"
