#pragma once
// Shared helpers for the Qt Test executables.
#include <QString>

inline QString testDataPath(const QString& name)
{
    return QStringLiteral(MESOLYN_TEST_DATA) + QLatin1Char('/') + name;
}
