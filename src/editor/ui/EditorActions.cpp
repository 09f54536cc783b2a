/*
 * Runs the floating entry box beside the editor for block, unblock, boost, unboost and redirect
 * actions, and sends the backups action to another page. Clicking a row's label calls ShowAction,
 * which moves the box next to that row and shows one of three stacked inputs. It shows a drop-down
 * of domains found in the editor for unblock and unboost, or a domain line edit otherwise. The
 * arrow or Enter applies the action to the editor's lines through changeLinesWith. Redirect takes
 * two steps: the domain first, then the target in the second edit. m_switchingInput keeps focus
 * changes made by the code itself from ending the editing.
 */
#include "EditorActions.h"

#include "EditorPage.h"
#include "EditorToolbar.h"
#include "HostsEditor.h"
#include "Shape.h"
#include "hosts/HostsAnalysis.h"
#include "services/AppContext.h"
#include "ui_EditorPage.h"
#include "widgets/DomainDropDown.h"
#include "widgets/DomainTemplate.h"
#include "widgets/PageServices.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>

EditorActions::EditorActions(PageServices& services, EditorPage& page, Ui::EditorPage& ui,
                             EditorToolbar& toolbar)
    : QObject(&page), m_services(services), m_page(page), ui(ui), m_toolbar(toolbar),
      m_editor(*ui.synMemo) {
    for (EditorAction action :
         {EditorAction::Block, EditorAction::Unblock, EditorAction::Boost, EditorAction::Unboost,
          EditorAction::Redirect, EditorAction::Backups})
        connect(row(action).label, &ClickableLabel::clicked, this,
                [this, action] { ShowAction(action); });
    connect(ui.icon_CreateAction_ArrowRight1, &ClickableLabel::clicked, this,
            &EditorActions::arrowClick);
    // Enter and focus loss in both edits are handled by eventFilter.
    ui.edit_CreateAction1->installEventFilter(this);
    // Escape that no control of the box took (an open list closes itself) closes the box.
    ui.panel_CreateAction->installEventFilter(this);
    ui.edit_CreateAction2->installEventFilter(this);
    ui.panel_CreateAction->hide();

    showDomainsInDropDown(ui.select_CreateAction, &m_items);
}

// Gives each action its label, colour bar and panel, and says whether it is the second row of a
// shared panel. Block and Unblock share one panel, as do Boost and Unboost. None falls through to
// the backups row.
EditorActions::Row EditorActions::row(EditorAction action) const {
    switch (action) {
    case EditorAction::Block:
        return {ui.label_editor1_Block, ui.shape_editor_Block, ui.panel_Block, false};
    case EditorAction::Unblock:
        return {ui.label_editor2_Unblock, ui.shape_editor_Unblock, ui.panel_Block, true};
    case EditorAction::Boost:
        return {ui.label_editor3_Boost, ui.shape_editor_Boost, ui.panel_Boost, false};
    case EditorAction::Unboost:
        return {ui.label_editor4_Unboost, ui.shape_editor_Unboost, ui.panel_Boost, true};
    case EditorAction::Redirect:
        return {ui.label_editor5_Redirect, ui.shape_editor_Redirect, ui.panel_Redirect, false};
    case EditorAction::None:
    case EditorAction::Backups:
        break;
    }
    return {ui.label_editor6_Backups, ui.shape_editor_EditorBackup, ui.panel_EditorBackup, false};
}

void EditorActions::ShowAction(EditorAction action) {
    if (action == EditorAction::None)
        return;
    if (action == EditorAction::Backups) {
        m_page.leaveFor(Page::Backups);
        m_currentAction = action;
        return;
    }
    const Row r = row(action);
    QWidget* box = ui.panel_CreateAction;
    box->show();
    box->raise();
    // The box sits 24 pixels below the panel's top for a second row and 5 pixels above it for a
    // first row.
    const int top = ui.panel_Actions->y() + r.panel->y() + (r.second ? 24 : -5);
    box->move(box->x(), top);

    if (action == EditorAction::Unblock || action == EditorAction::Unboost) {
        // The editor is analysed first so the drop-down lists the domains its current lines block
        // or boost. With no domains, nothing is selected.
        analyseEditor();
        const DomainLists& lists = m_services.hosts().domains();
        showInput(ui.select_CreateAction);
        m_items.setDomains(action == EditorAction::Unblock ? lists.blocked : lists.boosted);
        ui.select_CreateAction->setCurrentIndex(m_items.rowCount() > 0 ? 0 : -1);
    } else {
        showInput(ui.edit_CreateAction1);
        resetEdit(ui.edit_CreateAction1);
    }
    // The box and its arrow take the colours of the chosen row's bar.
    ui.shape_CreateAction->setBrushColor(r.bar->brushColor());
    ui.shape_CreateAction->setPenColor(r.bar->penColor());
    ui.shape_CreateAction_Arrow->setBrushColor(r.bar->brushColor());
    ui.shape_CreateAction_Arrow->setPenColor(r.bar->brushColor());
    m_currentAction = action;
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
    m_switchingInput = true;
    startDomainTemplate(edit, Qt::OtherFocusReason);
    m_switchingInput = false;
}

void EditorActions::arrowClick() {
    switch (m_currentAction) {
    case EditorAction::Block:
    case EditorAction::Boost:
    case EditorAction::Redirect: {
        const QString domain = ui.edit_CreateAction1->text();
        // An empty edit, or one still showing the template text, does nothing and skips the
        // analysis below.
        if (domain.isEmpty() || domain == kDomainTemplate)
            return;
        if (m_currentAction == EditorAction::Redirect) {
            // The first Redirect step only moves on to the target edit, and redirect() applies the
            // change later.
            showInput(ui.edit_CreateAction2);
            resetEdit(ui.edit_CreateAction2);
        } else {
            applyToEditor(m_currentAction == EditorAction::Block ? DomainAction::Block
                                                                 : DomainAction::Boost,
                          domain.toUtf8());
        }
        break;
    }
    case EditorAction::Unblock:
    case EditorAction::Unboost:
        applyToEditor(m_currentAction == EditorAction::Unblock ? DomainAction::Unblock
                                                               : DomainAction::Unboost,
                      m_items.domainAt(ui.select_CreateAction->currentIndex()));
        break;
    case EditorAction::None:
    case EditorAction::Backups:
        break;
    }
    // Refreshes the domain lists after the lines may have changed.
    analyseEditor();
}

void EditorActions::applyToEditor(DomainAction action, QByteArrayView domain) {
    ActionOutcome outcome = ActionOutcome::Ignored;
    m_editor.changeLinesWith([&](TextLines& lines) {
        outcome = MakeAction(m_services.context(), domain, action, LinesSource::EditorLines, lines,
                             m_services.hosts().domains(), m_lookup);
        // The callback returns true only when MakeAction reports Done.
        return outcome == ActionOutcome::Done;
    });
    if (outcome != ActionOutcome::Done)
        return;
    m_toolbar.showChanged();
    // A domain that was unblocked or unboosted is removed from the drop-down so that it is not
    // offered again.
    if (action == DomainAction::Unblock || action == DomainAction::Unboost)
        m_items.removeFirstIgnoringCase(domain);
}

void EditorActions::redirect() {
    ActionOutcome outcome = ActionOutcome::Ignored;
    m_editor.changeLinesWith([&](TextLines& lines) {
        outcome = CreateRedirection(m_services.context(), ui.edit_CreateAction1->text().toUtf8(),
                                    ui.edit_CreateAction2->text().toUtf8(), lines, m_lookup);
        return outcome == ActionOutcome::Done;
    });
    if (outcome != ActionOutcome::Done)
        return;
    m_toolbar.showChanged();
    // The box closes only after a redirection is made. A failed one leaves both edits for
    // correcting.
    hideEntryBox();
}

void EditorActions::analyseEditor() {
    AnalyseHosts(m_services.context(), m_editor.currentLines(), m_services.hosts().domains(),
                 false);
}

void EditorActions::hideEntryBox() {
    if (ui.panel_CreateAction->isHidden())
        return;
    // Hiding the box takes the focus from an edit, and the flag makes that focus-out be ignored.
    m_switchingInput = true;
    ui.panel_CreateAction->hide();
    m_switchingInput = false;
}

void EditorActions::editingDone() {
    // Redirect keeps the box open, since the first edit leads on to the second and redirect()
    // closes the box itself.
    if (m_currentAction != EditorAction::Redirect)
        hideEntryBox();
}

bool EditorActions::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == ui.panel_CreateAction && type == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        hideEntryBox();
        return true;
    }
    if (watched == ui.edit_CreateAction1 || watched == ui.edit_CreateAction2) {
        if (type == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Enter in the first edit acts like the arrow, and Enter in the second makes the
            // redirection. The key is consumed either way.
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
