/*
 * Builds a small fixed-size test panel: a line edit and a green label on a black frame. Pressing
 * Enter runs the typed command against the shared context, the hosts store or the editor slide,
 * then writes the time and the command to the label. Results are shown in an information box
 * through the dialogs service, so run itself never writes the label.
 */
#include "DebugConsole.h"

#include "editor/ui/EditorSlide.h"
#include "hosts/DomainIp.h"
#include "hosts/HostsStore.h"
#include "services/AppContext.h"
#include "settings/KeyedLine.h"
#include "widgets/Dialogs.h"
#include "widgets/Fonts.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTime>

namespace {

// Joins the list's entries, read as UTF-8, with newlines; an empty list gives an empty string.
QString lines(const DomainList& list) {
    QStringList out;
    for (qsizetype i = 0; i < list.size(); ++i)
        out.append(QString::fromUtf8(list.at(i)));
    return out.join(QLatin1Char('\n'));
}

} // namespace

DebugConsole::DebugConsole(AppContext& ctx, Dialogs& dialogs, HostsStore& hosts, EditorSlide& slide,
                           QWidget* parent)
    : QFrame(parent), m_ctx(ctx), m_dialogs(dialogs), m_hosts(hosts), m_slide(slide),
      m_command(new QLineEdit(QStringLiteral(">Debug"), this)),
      m_output(new QLabel(QStringLiteral("label_Debug"), this)) {
    // The frame has fixed geometry in its parent's coordinates. The style sheet selects the frame
    // by its object name, so the black background does not spread to the edit and label.
    setObjectName(QStringLiteral("panel_Debug"));
    setGeometry(145, 0, 350, 50);
    setStyleSheet(QStringLiteral("QFrame#panel_Debug { background: black; }"));
    m_command->setObjectName(QStringLiteral("edit_Debug"));
    m_command->setGeometry(10, 5, 330, 24);
    m_output->setObjectName(QStringLiteral("label_Debug"));
    m_output->setGeometry(10, 30, 330, 18);
    m_output->setFont(sansFont(13));
    m_output->setStyleSheet(QStringLiteral("color: #008000; background: transparent;"));
    connect(m_command, &QLineEdit::returnPressed, this, &DebugConsole::edit_DebugKeyPress);
}

void DebugConsole::setOutput(const QString& text) {
    m_output->setText(text);
}

void DebugConsole::edit_DebugKeyPress() {
    const QString command = m_command->text();
    run(command);
    // The echo is written after run and replaces whatever the label showed. A command that matches
    // nothing still echoes.
    setOutput(QLatin1Char('[') +
              QLocale::system().toString(QTime::currentTime(), QLocale::LongFormat) +
              QStringLiteral("] ") + command);
}

// Commands match exactly, letter case and blanks included; anything else only echoes.
void DebugConsole::run(const QString& command) {
    if (command == QLatin1String("ping")) {
        // The host is read from the PingHost option on every run and converted to UTF-8 for the
        // lookup.
        const QByteArray host = m_ctx.ReadOption(Option::PingHost).toUtf8();
        // The console shows the lookup's own word for "no address".
        showText(QString::fromUtf8(GetDomainIp(m_ctx, host).value_or(QByteArrayLiteral("NoPing"))));
    } else if (command == QLatin1String("hide")) {
        hide();
    } else if (command == QLatin1String("show boost list")) {
        showText(lines(m_hosts.domains().boosted));
    } else if (command == QLatin1String("show block list")) {
        showText(lines(m_hosts.domains().blocked));
    } else if (command == QLatin1String("get1")) {
        // Shows what TextBetween returns for fixed markers and a fixed sample line.
        showText(TextBetween(QStringLiteral("@start"), QStringLiteral(" "),
                             QStringLiteral("125.265.24.21 www.example.com")));
    } else if (command == QLatin1String("openmessage EditorRedirectTip")) {
        m_ctx.OpenMessage(m_ctx.LoadTranslation(QStringLiteral("EditorRedirectTip")));
    } else if (command == QLatin1String("openmessage test")) {
        m_ctx.OpenMessage(QStringLiteral("test"));
    } else if (command == QLatin1String("Editor down")) {
        m_slide.startDown();
    } else if (command == QLatin1String("Editor up")) {
        m_slide.startUp();
    }
}

void DebugConsole::showText(const QString& text) {
    // Shows the text in an information box with only an OK button; the answer is not used.
    m_dialogs.ask(QMessageBox::Information, text, QMessageBox::Ok);
}
