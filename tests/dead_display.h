// An X display name with no server behind it, for tests of what the program
// does where its window cannot go.
#pragma once

#include <QFile>
#include <QString>

// The first display from :59 up with no socket and no lock file.
inline QString DeadDisplay()
{
    for (int n = 59; n < 200; ++n)
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) &&
            !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            return QStringLiteral(":%1").arg(n);
    return {};
}
