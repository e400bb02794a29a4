#pragma once
// The items of the Setup page's two date/time menus, for the layout that
// fills them and for the time stamp reading that looks them up.
#include <QStringList>

// The eight date/time formats of popFormat, in DateFormat's order.
QStringList dateFormatItems();
// The 37 UTC offsets of popUTC, "-12" to "+14"; item 14 is "0".
QStringList utcOffsetItems();
