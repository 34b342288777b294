#pragma once
// What a clerk does in a box: its text replaced by keys typed one by one,
// or by the clipboard pasted with Ctrl+V.
#include <QClipboard>
#include <QGuiApplication>
#include <QWidget>
#include <QtTest>

inline void EscriboEnCaja(QWidget* caja, const QString& texto, bool pegado) {
    caja->setFocus();
    QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(caja, Qt::Key_Delete);
    if (pegado) {
        QGuiApplication::clipboard()->setText(texto);
        QTest::keyClick(caja, Qt::Key_V, Qt::ControlModifier);
    } else {
        QTest::keyClicks(caja, texto);
    }
}
