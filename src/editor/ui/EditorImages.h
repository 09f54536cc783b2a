#pragma once

class QAbstractButton;
class QString;

// The toolbar's pictures, by their numbers in the window's image list.
namespace EditorImages {

enum Image : int {
    Save = 0,
    SaveChanged = 2,
    Folder = 3,
    Reload = 5,
    Export = 7,
    Import = 9,
    Backup = 11,
    BrowseAddOns = 13,
    SendAddOn = 15,
    CopyOff = 17,
    CopyOn = 19,
    CopyAll = 20,
    PasteOff = 22,
    UndoOff = 24,
    UndoOn = 26,
    RedoOff = 27,
    RedoOn = 29,
    Close = 30,
    PasteOn = 32,
};

// The resource path of a picture; empty for a number without a picture.
QString path(int image);
// Shows the picture on the button and records its number in the button's "imageIndex" property.
void setImage(QAbstractButton* button, int image);
// The number of the picture the button shows, -1 when none was set.
int imageOf(const QAbstractButton* button);

} // namespace EditorImages
