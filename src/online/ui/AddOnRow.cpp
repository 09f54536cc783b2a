/*
 * Builds one add-on row of fixed height from absolutely placed labels and buttons, and holds the
 * look helpers that the page's featured box shares. The constructor places the title, the
 * description and a clickable author label left of x 377, and two picture buttons at that x. It
 * passes their clicks on as the row's own signals. The owner then calls setTexts, setHints and
 * setDownloaded to fill the row. The add button stays disabled until setDownloaded reports that
 * the file exists.
 */
#include "AddOnRow.h"

#include "widgets/ClickableLabel.h"

#include <QIcon>
#include <QLabel>
#include <QToolButton>

namespace AddOnLook {

void setElided(QLabel* label, const QString& text) {
    label->ensurePolished(); // the style sheet's type size decides the width
    // The width less 2 leaves a small margin. The hint is emptied when the whole text fits, so a
    // hint left from a longer earlier text does not stay.
    const QString shown = label->fontMetrics().elidedText(text, Qt::ElideRight, label->width() - 2);
    label->setText(shown);
    label->setToolTip(shown == text ? QString() : text);
}

void setAuthorLink(QLabel* label, bool hasLink) {
    // This replaces the whole style sheet, so it repeats the 11 px size the author label is built
    // with, and setElided then measures with that size.
    label->setStyleSheet(QStringLiteral("color: %1; font-size: 11px; background: transparent;")
                             .arg(hasLink ? QLatin1String("#508C5F") : QLatin1String("#808080")));
    label->setCursor(hasLink ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void setUpButton(QToolButton* button, const QString& picture) {
    button->setAutoRaise(true);
    button->setIcon(QIcon(picture));
    button->setIconSize(QSize(16, 16));
    button->setFocusPolicy(Qt::NoFocus);
}

} // namespace AddOnLook

namespace {
constexpr int kButtonLeft = 377;
// Text stops 15 px short of the buttons: 377 - 15 = 362 px.
constexpr int kTextWidth = kButtonLeft - 15;

// The object name is name plus id: title_AddOn_ with id 4 gives title_AddOn_4.
QLabel* addLabel(QLabel* label, const QString& name, int id, QRect place, int pixelSize,
                 const char* colour) {
    label->setObjectName(name + QString::number(id));
    label->setGeometry(place);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    label->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(QLatin1String(colour)));
    return label;
}

QToolButton* pictureButton(QWidget* row, const QString& name, int id, int top,
                           const QString& picture) {
    auto* button = new QToolButton(row);
    button->setObjectName(name + QString::number(id));
    // Each button is 23 by 22 px at the shared left edge, and top picks which of the two slots it
    // fills.
    button->setGeometry(kButtonLeft, top, 23, 22);
    AddOnLook::setUpButton(button, picture);
    return button;
}
} // namespace

AddOnRow::AddOnRow(int id, QWidget* parent) : QFrame(parent), m_id(id) {
    setObjectName(QStringLiteral("panel_AddOn_") + QString::number(id));
    setFixedHeight(kHeight);
    setFrameShape(QFrame::NoFrame);
    // The selector matches this frame alone, so the grey background does not spread to the child
    // labels and buttons.
    setStyleSheet(QStringLiteral("QFrame#%1 { background: #D9D9D9; }").arg(objectName()));

    m_title = addLabel(new QLabel(this), QStringLiteral("title_AddOn_"), id,
                       QRect(5, 5, kTextWidth + 5, 18), 13, "#508C5F");
    m_description = addLabel(new QLabel(this), QStringLiteral("description_AddOn_"), id,
                             QRect(10, 25, kTextWidth, 15), 11, "#333333");
    // The author label is a ClickableLabel so that its clicked signal can be passed on as
    // authorClicked.
    m_author = new ClickableLabel(this);
    addLabel(m_author, QStringLiteral("author_AddOn_"), id, QRect(10, 40, kTextWidth, 15), 11,
             "#508C5F");
    m_download = pictureButton(this, QStringLiteral("button_download_AddOn_"), id, 5,
                               QStringLiteral(":/online/img/download.svg"));
    m_add = pictureButton(this, QStringLiteral("button_addtohosts_AddOn_"), id, 33,
                          QStringLiteral(":/online/img/add_to_hosts.svg"));
    m_add->setEnabled(false);

    connect(m_download, &QToolButton::clicked, this, &AddOnRow::downloadClicked);
    connect(m_add, &QToolButton::clicked, this, &AddOnRow::addToHostsClicked);
    connect(m_author, &ClickableLabel::clicked, this, &AddOnRow::authorClicked);
}

void AddOnRow::setTexts(const QString& title, const QString& description, const QString& author,
                        bool authorHasLink) {
    AddOnLook::setElided(m_title, title);
    AddOnLook::setElided(m_description, description);
    // The link style comes first because it replaces the style sheet, and the eliding must measure
    // with the final font.
    AddOnLook::setAuthorLink(m_author, authorHasLink);
    AddOnLook::setElided(m_author, author);
}

void AddOnRow::setHints(const QString& download, const QString& addToHosts) {
    m_download->setToolTip(download);
    m_add->setToolTip(addToHosts);
}

void AddOnRow::setDownloaded(bool downloaded, bool downloadable) {
    // For example, downloaded and downloadable both true turn download off and add on; both false
    // turn both off.
    m_download->setEnabled(downloadable && !downloaded);
    m_add->setEnabled(downloaded);
}
