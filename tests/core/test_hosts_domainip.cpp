/*
 * Checks host-name validation and domain lookup by ping. isHostName decides which names are
 * accepted, and hostNameForFile turns a typed name into the form written to the hosts file.
 * addressFromPingOutput pulls an address from ping's text, and GetDomainIp posts a sending status,
 * runs the configured ping program and reports failures through the notifier. Tests of a real
 * lookup use localhost, while failure tests point the ping program at a missing path.
 */
#include "hosts/DomainIp.h"
#include "hosts/HostName.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <QTest>
#include <QTimer>

class TestHostsDomainIp : public QObject {
    Q_OBJECT
private slots:
    void hostName_data();
    void hostName();
    void hostNameForFile_data();
    void hostNameForFile();
    void pingIsAnAbsolutePath();
    void pingOutput_data();
    void pingOutput();
    void localhost();
    void unresolvableName();
    void eventsFlowDuringLookup();
    void badNamesStartNoProcess_data();
    void badNamesStartNoProcess();
    void missingPing_data();
    void missingPing();
};

// A valid name is one or more dot-separated labels of ASCII letters, digits and inner hyphens,
// each 1 to 63 bytes, at most 253 bytes in all. Shell characters, blanks and a leading hyphen fail
// these rules.
void TestHostsDomainIp::hostName_data() {
    QTest::addColumn<QByteArray>("domain");
    QTest::addColumn<bool>("valid");
    const QByteArray label63(63, 'a');
    // 4 labels of 63 and a dot between: 255; trim to the limits.
    const QByteArray name253 = label63 + '.' + label63 + '.' + label63 + '.' + QByteArray(61, 'b');
    QTest::newRow("localhost") << QByteArray("localhost") << true;
    QTest::newRow("dotted") << QByteArray("www.example.com") << true;
    QTest::newRow("hyphen inside, digits") << QByteArray("a-1.b2.c") << true;
    QTest::newRow("63-character label") << label63 + ".com" << true;
    // name253 is 63+1+63+1+63+1+61 = 253 bytes; one more b makes the 254-byte row invalid.
    QTest::newRow("253 characters") << name253 << true;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("template") << QByteArray("www..com") << false;
    QTest::newRow("space") << QByteArray("www.exa mple.com") << false;
    QTest::newRow("leading space") << QByteArray(" localhost") << false;
    QTest::newRow("semicolon") << QByteArray("localhost;touch x") << false;
    QTest::newRow("command substitution") << QByteArray("$(id).com") << false;
    QTest::newRow("backquote") << QByteArray("`id`.com") << false;
    QTest::newRow("pipe") << QByteArray("a|b") << false;
    QTest::newRow("leading hyphen (an option)") << QByteArray("-c9") << false;
    QTest::newRow("label ends with hyphen") << QByteArray("a-.com") << false;
    QTest::newRow("64-character label") << QByteArray(64, 'a') + ".com" << false;
    QTest::newRow("254 characters") << name253 + "b" << false;
    QTest::newRow("leading dot") << QByteArray(".example.com") << false;
    QTest::newRow("trailing dot") << QByteArray("example.com.") << false;
    QTest::newRow("underscore") << QByteArray("a_b.com") << false;
    QTest::newRow("non-ASCII") << QByteArray("b\xc3\xbc"
                                             "cher.de")
                               << false;
    QTest::newRow("tab") << QByteArray("a\tb") << false;
}

void TestHostsDomainIp::hostName() {
    QFETCH(QByteArray, domain);
    QFETCH(bool, valid);
    QCOMPARE(isHostName(domain), valid);
}

// ASCII names keep their case, and non-ASCII names are converted to their ASCII form. Control
// characters, a blank, invalid UTF-8 and a direction override are refused.
void TestHostsDomainIp::hostNameForFile_data() {
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<QByteArray>("written"); // empty: refused
    QTest::newRow("ASCII kept as typed")
        << QByteArray("WWW.Example.com") << QByteArray("WWW.Example.com");
    QTest::newRow("internationalised") << QByteArray("b\xc3\xbc"
                                                     "cher.de")
                                       << QByteArray("xn--bcher-kva.de");
    QTest::newRow("ASCII form typed")
        << QByteArray("xn--bcher-kva.de") << QByteArray("xn--bcher-kva.de");
    QTest::newRow("LF") << QByteArray("a.com\nb.com") << QByteArray();
    QTest::newRow("CR") << QByteArray("a.com\r") << QByteArray();
    QTest::newRow("NUL") << QByteArray("a.com\0", 6) << QByteArray();
    QTest::newRow("tab") << QByteArray("a\tb.com") << QByteArray();
    QTest::newRow("NEL inside an internationalised name")
        << QByteArray("b\xc3\xbc\xc2\x85.de") << QByteArray();
    QTest::newRow("right-to-left override") << QByteArray("a\xe2\x80\xae.com") << QByteArray();
    QTest::newRow("not UTF-8") << QByteArray("b\xfc"
                                             "cher.de")
                               << QByteArray();
    QTest::newRow("internationalised with a blank") << QByteArray("b\xc3\xbc"
                                                                  "cher .de")
                                                    << QByteArray();
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void TestHostsDomainIp::hostNameForFile() {
    QFETCH(QByteArray, typed);
    QFETCH(QByteArray, written);
    const std::optional<QByteArray> name = ::hostNameForFile(typed);
    // A refusal comes back as an empty optional and is read here as empty bytes, so a refusal and
    // an empty result compare alike.
    QCOMPARE(name.value_or(QByteArray()), written);
}

void TestHostsDomainIp::pingIsAnAbsolutePath() {
    QVERIFY(QFileInfo(systemPingProgram()).isAbsolute());
    QVERIFY(QFileInfo(systemPingProgram()).isExecutable());
    // A bare name would be looked up through PATH: it is not run.
    CoreFixture f;
    // A bare program name must be refused and reported with the same error as a ping that cannot
    // be started.
    f.app.platform.pingProgram = QStringLiteral("ping");
    QVERIFY(!GetDomainIp(f.ctx, "localhost"));
    QCOMPARE(f.notifier.lastStatus().text,
             "[P_GetDomainIp/EOSError] " + f.translator.LoadTranslation("GetDomainIp"));
}

// The address is the first parenthesised text that parses as an address, looking inside nested
// parentheses. It is written in the parser's normal form, and an address with a zone is refused.
void TestHostsDomainIp::pingOutput_data() {
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QByteArray>("address");
    QTest::newRow("IPv4") << QByteArray("PING localhost (127.0.0.1) 56(84) bytes of data.\n"
                                        "64 bytes from 127.0.0.1: icmp_seq=1 ttl=64 time=0.1 ms\n")
                          << QByteArray("127.0.0.1");
    QTest::newRow("IPv6, nested") << QByteArray("PING ip6-localhost(ip6-localhost (::1)) 56 data "
                                                "bytes\n64 bytes from ip6-localhost (::1): ...\n")
                                  << QByteArray("::1");
    QTest::newRow("IPv6, numeric")
        << QByteArray("PING example.net(2001:db8::5) 56 data bytes\n") << QByteArray("2001:db8::5");
    // Upper case and a zero group are normalised: 2001:DB8:0::5 becomes 2001:db8::5.
    QTest::newRow("written as parsed, not as printed")
        << QByteArray("PING x (2001:DB8:0::5) 56 data bytes\n") << QByteArray("2001:db8::5");
    QTest::newRow("IPv6 with zone: no address for a hosts file")
        << QByteArray("PING fe80::1%eth0(fe80::1%eth0) 56 data bytes\n") << QByteArray();
    QTest::newRow("name in parentheses first")
        << QByteArray("PING a (b) (192.0.2.9) 56(84) bytes\n") << QByteArray("192.0.2.9");
    QTest::newRow("no address") << QByteArray("ping: x.invalid: Name or service not known\n")
                                << QByteArray();
    QTest::newRow("open parenthesis only") << QByteArray("PING x (127.0.0.1 56\n") << QByteArray();
    // 84 sits in parentheses but is not an address, so nothing is found.
    QTest::newRow("byte counts are no address") << QByteArray("56(84) bytes\n") << QByteArray();
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void TestHostsDomainIp::pingOutput() {
    QFETCH(QByteArray, output);
    QFETCH(QByteArray, address);
    QCOMPARE(addressFromPingOutput(output), address);
}

void TestHostsDomainIp::localhost() {
    CoreFixture f;
    const QByteArray address = GetDomainIp(f.ctx, "localhost").value_or("none");
    // Either loopback address is accepted, since which one ping reports depends on the machine. A
    // successful lookup posts only the sending status, with icon 0 and priority 2.
    QVERIFY2(address == "127.0.0.1" || address == "::1", address.constData());
    QCOMPARE(f.notifier.statuses.size(), 1);
    QCOMPARE(f.notifier.statuses[0].text, "Sending a ping to localhost...");
    QCOMPARE(f.notifier.statuses[0].icon, 0);
    QCOMPARE(f.notifier.statuses[0].priority, 2);
}

void TestHostsDomainIp::unresolvableName() {
    if (!resolveFromHostsFileOnly())
        QSKIP("needs root to keep the lookup of a missing name on this machine");
    CoreFixture f;
    // A failed lookup posts no error and no message: the only status is the one posted before ping
    // runs.
    QVERIFY(!GetDomainIp(f.ctx, "no-such-host.invalid"));
    QCOMPARE(f.notifier.statuses.size(), 1); // only "Sending a ping to ..."
    QVERIFY(f.notifier.messages.isEmpty());
}

void TestHostsDomainIp::eventsFlowDuringLookup() {
    CoreFixture f;
    bool fired = false;
    // The zero-delay timer can only fire if events are processed while GetDomainIp waits for ping.
    QTimer::singleShot(0, [&fired] { fired = true; });
    QVERIFY(GetDomainIp(f.ctx, "localhost"));
    QVERIFY(fired); // the lookup waited in an event loop, not in a blocking call
}

void TestHostsDomainIp::badNamesStartNoProcess_data() {
    QTest::addColumn<QByteArray>("domain");
    // Each name here fails isHostName.
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("template") << QByteArray("www..com");
    QTest::newRow("spaces") << QByteArray("local host");
    QTest::newRow("shell characters") << QByteArray("localhost;id>x");
    QTest::newRow("option") << QByteArray("-flood");
    QTest::newRow("long label") << QByteArray(64, 'a');
}

void TestHostsDomainIp::badNamesStartNoProcess() {
    QFETCH(QByteArray, domain);
    CoreFixture f;
    // A ping that cannot be started would be reported: no report means no process was tried.
    f.app.platform.pingProgram = f.app.root() + "no-such-ping";
    QVERIFY(!GetDomainIp(f.ctx, domain));
    QCOMPARE(f.notifier.statuses.size(), 1);
    // The sending status is still posted, naming the refused domain as given.
    QCOMPARE(f.notifier.statuses[0].text, "Sending a ping to " + QString::fromUtf8(domain) + "...");
    QVERIFY(f.notifier.messages.isEmpty());
}

void TestHostsDomainIp::missingPing_data() {
    QTest::addColumn<QString>("showHelp");
    QTest::newRow("help on") << "true";
    QTest::newRow("help off") << "false";
}

void TestHostsDomainIp::missingPing() {
    QFETCH(QString, showHelp);
    CoreFixture f;
    f.options.WriteOption("ShowHelp", showHelp);
    f.options.WriteOption("Help", "https://help.example/");
    // A ping that cannot start gives an error status with icon 1 and priority 3. It also gives a
    // message with the same translated text and the Help option's link, but only when ShowHelp is
    // true.
    f.app.platform.pingProgram = f.app.root() + "no-such-ping";
    QVERIFY(!GetDomainIp(f.ctx, "localhost"));
    const QString text = f.translator.LoadTranslation("GetDomainIp");
    // An empty translation would let the text comparisons below pass trivially.
    QVERIFY(!text.isEmpty());
    QCOMPARE(f.notifier.lastStatus().text, "[P_GetDomainIp/EOSError] " + text);
    QCOMPARE(f.notifier.lastStatus().icon, 1);
    QCOMPARE(f.notifier.lastStatus().priority, 3);
    if (showHelp == "true") {
        QCOMPARE(f.notifier.messages.size(), 1);
        QCOMPARE(f.notifier.messages[0].text, text);
        QCOMPARE(f.notifier.messages[0].link, "https://help.example/");
    } else {
        QVERIFY(f.notifier.messages.isEmpty());
    }
}

QTEST_GUILESS_MAIN(TestHostsDomainIp)
#include "test_hosts_domainip.moc"
