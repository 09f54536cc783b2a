#pragma once

#include <QFrame>

class ClickableLabel;
class QLabel;
class QToolButton;

// One listed add-on on the add-ons page: its title, description and author line, and its
// download and add-to-hosts buttons. The controls' names carry the add-on's Id.
class AddOnRow : public QFrame {
    Q_OBJECT
public:
    static constexpr int kHeight = 60;

    explicit AddOnRow(int id, QWidget* parent = nullptr);

    int id() const { return m_id; }
    // The texts shown; a long title or description is cut short with "…" and shown whole in
    // its hint.
    void setTexts(const QString& title, const QString& description, const QString& author,
                  bool authorHasLink);
    void setHints(const QString& download, const QString& addToHosts);
    // While the add-on's file is missing it can be downloaded; once it exists, added.
    void setDownloaded(bool downloaded, bool downloadable);

    QToolButton* downloadButton() const { return m_download; }
    QToolButton* addButton() const { return m_add; }

signals:
    void downloadClicked();
    void addToHostsClicked();
    void authorClicked();

private:
    int m_id;
    QLabel* m_title;
    QLabel* m_description;
    ClickableLabel* m_author;
    QToolButton* m_download;
    QToolButton* m_add;
};

// The look the featured box and the rows share.
namespace AddOnLook {
// Puts text into label, cut short with "…" to the label's width; the whole text goes into the
// hint when it was cut.
void setElided(QLabel* label, const QString& text);
// The author line: green with the hand cursor when it has a link, grey and the arrow without.
void setAuthorLink(QLabel* label, bool hasLink);
// The flat picture buttons.
void setUpButton(QToolButton* button, const QString& picture);
} // namespace AddOnLook
