#pragma once
// The list of places on the left of Qt's own file dialog (a platform's
// dialog has none). It goes to the folder of whichever entry becomes its
// current one, and it clears its current entry each time it marks the
// folder on show: where that folder is none of its places, the keyboard
// focus on it shows nowhere, and once an arrow key has taken it to another
// place its focus frame is gone.
class QFileDialog;

// From now on, while the places list of `dialog` has the keyboard focus
// (brought there by the keyboard) and no current entry, the entry of the
// folder on show (else the first) is its current one, framed as the
// current row of any list is; the folder on show and the selection stay as
// they are.
void showPlacesFocus(QFileDialog& dialog);
