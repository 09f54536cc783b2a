#include "EditorActions.h"

#include "EditorSlide.h"
#include "EditorToolbar.h"
#include "HostsEditor.h"
#include "Shape.h"
#include "hosts/HostsAnalysis.h"
#include "hosts/ui/DomainDropDown.h"
#include "services/AppContext.h"
#include "ui_EditorPage.h"
#include "widgets/Shell.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>

namespace {

const QString kTemplate = QStringLiteral("www..com");
constexpr int kTemplateCaret = 4;

} // namespace

EditorActions::EditorActions(Shell& shell, QWidget& page, Ui::EditorPage& ui,
                             EditorToolbar& toolbar, EditorSlide& slide)
    : QObject(&page), m_shell(shell), m_page(page), ui(ui), m_toolbar(toolbar), m_slide(slide),
      m_editor(*ui.synMemo) {
    for (int kind = 1; kind <= 6; ++kind)
        row(kind).label->installEventFilter(this);
    ui.icon_CreateAction_ArrowRight1->installEventFilter(this);
    ui.edit_CreateAction1->installEventFilter(this);
    ui.edit_CreateAction2->installEventFilter(this);
    ui.panel_CreateAction->hide();

    showDomainsInDropDown(ui.select_CreateAction, &m_items);
}

EditorActions::Row EditorActions::row(int kind) const {
    switch (kind) {
    case 1:
        return {ui.label_editor1_Block, ui.shape_editor_Block, ui.panel_Block, false};
    case 2:
        return {ui.label_editor2_Unblock, ui.shape_editor_Unblock, ui.panel_Block, true};
    case 3:
        return {ui.label_editor3_Boost, ui.shape_editor_Boost, ui.panel_Boost, false};
    case 4:
        return {ui.label_editor4_Unboost, ui.shape_editor_Unboost, ui.panel_Boost, true};
    case 5:
        return {ui.label_editor5_Redirect, ui.shape_editor_Redirect, ui.panel_Redirect, false};
    default:
        return {ui.label_editor6_Backups, ui.shape_editor_EditorBackup, ui.panel_EditorBackup,
                false};
    }
}

void EditorActions::ShowAction(int kind) {
    if (kind < 1 || kind > 6)
        return;
    if (kind == 6) {
        leaveForBackups();
        m_currentAction = kind;
        return;
    }
    const Row r = row(kind);
    QWidget* box = ui.panel_CreateAction;
    box->show();
    box->raise();
    const int top = ui.panel_Actions->y() + r.panel->y() + (r.second ? 24 : -5);
    box->move(box->x(), top);

    if (kind == 2 || kind == 4) {
        analyseEditor();
        const DomainLists& lists = m_shell.hosts().domains();
        showInput(ui.select_CreateAction);
        m_items.setDomains(kind == 2 ? lists.blocked : lists.boosted);
        ui.select_CreateAction->setCurrentIndex(m_items.rowCount() > 0 ? 0 : -1);
    } else {
        showInput(ui.edit_CreateAction1);
        resetEdit(ui.edit_CreateAction1);
    }
    ui.shape_CreateAction->setBrushColor(r.bar->brushColor());
    ui.shape_CreateAction->setPenColor(r.bar->penColor());
    ui.shape_CreateAction_Arrow->setBrushColor(r.bar->brushColor());
    ui.shape_CreateAction_Arrow->setPenColor(r.bar->brushColor());
    m_currentAction = kind;
}

void EditorActions::showInput(QWidget* input) {
    // The three inputs lie on top of each other; only the one in front is shown.
    m_switchingInput = true;
    input->show();
    input->raise();
    for (QWidget* other : {static_cast<QWidget*>(ui.edit_CreateAction1),
                           static_cast<QWidget*>(ui.select_CreateAction),
                           static_cast<QWidget*>(ui.edit_CreateAction2)}) {
        if (other != input)
            other->hide();
    }
    m_switchingInput = false;
}

void EditorActions::resetEdit(QLineEdit* edit) {
    edit->setText(kTemplate);
    m_switchingInput = true;
    edit->setFocus(Qt::OtherFocusReason);
    m_switchingInput = false;
    edit->setCursorPosition(kTemplateCaret);
}

void EditorActions::arrowClick() {
    switch (m_currentAction) {
    case 1:
    case 3:
    case 5: {
        const QString domain = ui.edit_CreateAction1->text();
        if (domain.isEmpty() || domain == kTemplate)
            return;
        if (m_currentAction == 5) {
            showInput(ui.edit_CreateAction2);
            resetEdit(ui.edit_CreateAction2);
        } else {
            applyToEditor(m_currentAction == 1 ? DomainAction::Block : DomainAction::Boost,
                          domain.toUtf8());
        }
        break;
    }
    case 2:
    case 4:
        applyToEditor(m_currentAction == 2 ? DomainAction::Unblock : DomainAction::Unboost,
                      m_items.domainAt(ui.select_CreateAction->currentIndex()));
        break;
    default:
        break;
    }
    analyseEditor();
}

void EditorActions::applyToEditor(DomainAction action, QByteArrayView domain) {
    TextLines lines = m_editor.lines();
    const ActionOutcome outcome =
        MakeAction(m_shell.context(), domain, action, LinesSource::EditorLines, lines,
                   m_shell.hosts().domains(), m_lookup);
    if (outcome != ActionOutcome::Done)
        return;
    m_editor.changeLines(lines);
    m_toolbar.showChanged();
    if (action == DomainAction::Unblock || action == DomainAction::Unboost)
        m_items.removeFirstIgnoringCase(domain);
}

void EditorActions::redirect() {
    TextLines lines = m_editor.lines();
    const ActionOutcome outcome =
        CreateRedirection(m_shell.context(), ui.edit_CreateAction1->text().toUtf8(),
                          ui.edit_CreateAction2->text().toUtf8(), lines, m_lookup);
    if (outcome != ActionOutcome::Done)
        return;
    m_editor.changeLines(lines);
    m_toolbar.showChanged();
    hideEntryBox();
}

void EditorActions::analyseEditor() {
    AnalyseHosts(m_shell.context(), m_editor.lines(), m_shell.hosts().domains(), false);
}

void EditorActions::leaveForBackups() {
    m_shell.SelectTab(6);
    if (m_shell.messageOpen())
        m_shell.closeMessage();
    m_shell.setEditorWindowState(false);
    m_slide.startDown();
}

void EditorActions::hideEntryBox() {
    if (ui.panel_CreateAction->isHidden())
        return;
    m_switchingInput = true;
    ui.panel_CreateAction->hide();
    m_switchingInput = false;
}

void EditorActions::editingDone() {
    if (m_currentAction != 5)
        hideEntryBox();
}

bool EditorActions::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == ui.icon_CreateAction_ArrowRight1) {
            arrowClick();
            return true;
        }
        const QString name = watched->objectName();
        if (name.startsWith(QLatin1String("label_editor")) && name.size() > 12 &&
            name.at(12).isDigit()) {
            ShowAction(name.at(12).digitValue());
            return true;
        }
    }
    if (watched == ui.edit_CreateAction1 || watched == ui.edit_CreateAction2) {
        if (type == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                if (watched == ui.edit_CreateAction1)
                    arrowClick();
                else
                    redirect();
                editingDone();
                return true;
            }
        } else if (type == QEvent::FocusOut && !m_switchingInput) {
            // Another window or a popup taking the focus does not end the editing.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                editingDone();
        }
    }
    return QObject::eventFilter(watched, event);
}
