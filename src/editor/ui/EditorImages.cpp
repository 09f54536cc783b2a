/*
 * Maps the Image numbers to SVG files in the editor's resources. setImage also stores the number
 * in a dynamic property on the button, so imageOf can later tell which picture the button shows.
 */
#include "EditorImages.h"

#include <QAbstractButton>
#include <QIcon>
#include <QString>
#include <QVariant>

namespace EditorImages {

namespace {
const char* const kImageProperty = "imageIndex";
}

QString path(int image) {
    const char* name = nullptr;
    switch (image) {
    case Save:
        name = "save";
        break;
    case SaveChanged:
        name = "save_changed";
        break;
    case Folder:
        name = "folder";
        break;
    case Reload:
        name = "reload";
        break;
    case Export:
        name = "export";
        break;
    case Import:
        name = "import";
        break;
    case Backup:
        name = "backup";
        break;
    case BrowseAddOns:
        name = "addons";
        break;
    case SendAddOn:
        name = "send_addon";
        break;
    case CopyOff:
        name = "copy_off";
        break;
    case CopyOn:
        name = "copy_on";
        break;
    case CopyAll:
        name = "copy_all";
        break;
    case PasteOff:
        name = "paste_off";
        break;
    case PasteOn:
        name = "paste_on";
        break;
    case UndoOff:
        name = "undo_off";
        break;
    case UndoOn:
        name = "undo_on";
        break;
    case RedoOff:
        name = "redo_off";
        break;
    case RedoOn:
        name = "redo_on";
        break;
    case Close:
        name = "close";
        break;
    // A number outside the enum, such as 1, yields an empty path; setImage then gives a null icon
    // but still records the number.
    default:
        return {};
    }
    // For example, CopyOn (19) gives ":/editor/img/copy_on.svg".
    return QStringLiteral(":/editor/img/%1.svg").arg(QLatin1String(name));
}

void setImage(QAbstractButton* button, int image) {
    button->setIcon(QIcon(path(image)));
    button->setProperty(kImageProperty, image);
}

int imageOf(const QAbstractButton* button) {
    const QVariant value = button->property(kImageProperty);
    // A button never passed to setImage has no such property, so the QVariant is invalid and the
    // result is -1.
    return value.isValid() ? value.toInt() : -1;
}

} // namespace EditorImages
