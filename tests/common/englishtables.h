#pragma once
// The month and compass tables as the program fills them from its English
// texts: twelve short month names, January first, and the sixteen compass
// points from north clockwise with north again at the end, so that 360
// degrees reads as north.
#include <QStringList>

inline QStringList englishMonths()
{
    return { "Jan.", "Feb.", "Mar.", "Apr.", "May", "June", "July", "Aug.", "Sep.", "Oct.", "Nov.", "Dec." };
}

inline QStringList englishCompass()
{
    return { "N", "NNE", "NE", "ENE", "E", "ESE", "SE", "SSE", "S", "SSW", "SW", "WSW", "W", "WNW", "NW",
        "NNW", "N" };
}
