#pragma once

#include <QString>
#include <QStringList>
#include <QTest>
#include <QtGlobal>

// A long test program that CMake registers as n processes side by side (each
// with HALVENDA_PARTE "k/n") runs in each process the cases whose place in the
// run, counted from 0, leaves k - 1 when divided by n; unset, every case.
// A program some of whose cases CMake registers as tests of their own
// ("function:tag" on the command line) runs the rest in the test that names
// those cases in HALVENDA_CASOS_APARTE ("function:tag|..."), so that a case
// added later runs there. Called once per case (from the test's init()), in
// the order QtTest runs them, which is the same in every process.
inline bool EnEstaParte() {
    static int caso = -1;
    ++caso;
    const QString aparte = qEnvironmentVariable("HALVENDA_CASOS_APARTE");
    if (!aparte.isEmpty()) {
        QString este = QString::fromUtf8(QTest::currentTestFunction());
        if (QTest::currentDataTag()) este += u':' + QString::fromUtf8(QTest::currentDataTag());
        if (aparte.split(u'|').contains(este)) return false;
    }
    const QString parte = qEnvironmentVariable("HALVENDA_PARTE");
    if (parte.isEmpty()) return true;
    const int k = parte.section(u'/', 0, 0).toInt(), n = parte.section(u'/', 1, 1).toInt();
    if (n < 1 || k < 1 || k > n) qFatal("HALVENDA_PARTE must be k/n with 1 <= k <= n, not %s", qPrintable(parte));
    return caso % n == k - 1;
}
