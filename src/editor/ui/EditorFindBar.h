#pragma once

#include <QFrame>

class AppContext;
class HostsEditor;
class QCheckBox;
class QLineEdit;

// The find bar under the editor (Ctrl+F): the searched text, next and previous, match case and
// highlight all. F3 and Shift+F3 find again while it is closed too; Escape closes it.
class EditorFindBar : public QFrame {
    Q_OBJECT
public:
    EditorFindBar(AppContext& ctx, HostsEditor& editor, QWidget* parent);

    // Shows the bar with the editor's selection (or the last search) selected in its box.
    void open();
    void closeBar();
    // Selects the next (or previous) match, wrapping at the end; false when there is none.
    bool findAgain(bool forward);
    void retranslate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void highlightAll();

    AppContext& m_ctx;
    HostsEditor& m_editor;
    QLineEdit* m_text;
    QCheckBox* m_matchCase;
    QCheckBox* m_highlightAll;
};
