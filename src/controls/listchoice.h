#pragma once
// A choice from the open drop-down list of a combo box, told apart from
// the other things Qt reports as "activated" in an editable box: editing
// finished (focus leaving the field, Return) on a text that equals an entry,
// and the arrow keys or the wheel over the closed box. Only the choice in
// the open list reaches the handler, once per choice.
#include <functional>

class QComboBox;

void hookListChoice(QComboBox* combo, std::function<void()> handler);
