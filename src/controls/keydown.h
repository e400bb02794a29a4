#pragma once
// Key presses of a combo box handed to a window's KeyDown handler, with the
// key as a text: what it types, or for Enter, Return and Tab their
// character codes 3, 13 and 9. The handler has each key press once,
// whether it arrives at the combo box or at its line edit, before either
// handles it, and returns true to swallow the key.
#include <QString>
#include <functional>

class QComboBox;

void hookKeyDown(QComboBox* combo, std::function<bool(const QString&)> handler);
