#pragma once

#include <QString>
#include <QtGlobal>

// A long test program that CMake registers as n parts side by side (each
// with HALVENDA_PARTE "k/n") runs in each part the cases whose place in the
// run, counted from 0, leaves k - 1 when divided by n; unset, every case.
// Called once per case (from the test's init()), in the order QtTest runs
// them, which is the same in every part.
inline bool EnEstaParte() {
    static int caso = -1;
    ++caso;
    const QString parte = qEnvironmentVariable("HALVENDA_PARTE");
    if (parte.isEmpty()) return true;
    const int k = parte.section(u'/', 0, 0).toInt(), n = parte.section(u'/', 1, 1).toInt();
    if (n < 1 || k < 1 || k > n) qFatal("HALVENDA_PARTE must be k/n with 1 <= k <= n, not %s", qPrintable(parte));
    return caso % n == k - 1;
}
