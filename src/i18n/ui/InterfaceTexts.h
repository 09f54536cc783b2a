#pragma once

#include <QString>
#include <QStringList>
#include <initializer_list>

class AppContext;
class QComboBox;
class QWidget;

// The helpers each part of the window uses to set its controls' texts from the current
// language. A control is found by its objectName under a root widget; one that does not exist
// is skipped.

// Where a text goes: the caption (labels, buttons) or text (edit boxes), or the hint.
enum class TextTarget { Text, Hint };

// One control whose text is one key's text, unchanged.
struct TextRow {
    const char* control;
    const char* key;
    TextTarget target = TextTarget::Text;
};

// Sets every row's control under root, in the rows' order.
void setTexts(QWidget* root, const AppContext& ctx, std::initializer_list<TextRow> rows);
// Sets one control's text (or hint).
void setControlText(QWidget* root, const char* control, const QString& text,
                    TextTarget target = TextTarget::Text);

// The decorations of the interface texts: "text:", "[text]".
QString withColon(const QString& text);
QString inBrackets(const QString& text);

// Replaces a choice list's entries; selected is the position to select, or none when it lies
// outside the list. A missing list is skipped.
void fillChoices(QComboBox* box, const QStringList& entries, int selected);
// A whole number read from an option, or fallback when the text is not one.
int wholeNumber(const QString& text, int fallback = -1);
