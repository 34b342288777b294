/*
 * The program's clock and its texts for days and moments. Ahora reads the source set by
 * FijarReloj, or the system's local time when none is set, and drops milliseconds. Hoy and the
 * text converters build on it with "yyyy-MM-dd" and "yyyy-MM-dd HH:mm:ss" formats.
 */
#include "platform/Reloj.h"

namespace {
std::function<QDateTime()> g_reloj;
}

QDateTime Ahora() {
    // An empty function, including one passed to FijarReloj, falls back to the system clock.
    QDateTime m = g_reloj ? g_reloj() : QDateTime::currentDateTime();
    // Whole seconds: what the files store is what the program compares.
    return m.addMSecs(-m.time().msec());
}

QDate Hoy() { return Ahora().date(); }

void FijarReloj(std::function<QDateTime()> reloj) { g_reloj = std::move(reloj); }

QString TextoDía(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString(); }

QString TextoMomento(const QDateTime& m) {
    return m.isValid() ? m.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

QDate DíaDeTexto(const QString& texto) {
    // Only the first ten characters are read, so a full moment text yields its day; unreadable
    // text yields an invalid QDate.
    return QDate::fromString(texto.left(10), QStringLiteral("yyyy-MM-dd"));
}

QDateTime MomentoDeTexto(const QString& texto) {
    // Ten characters or fewer are read as a day at midnight.
    if (texto.size() <= 10) return QDateTime(DíaDeTexto(texto), QTime(0, 0));
    QDateTime m = QDateTime::fromString(texto.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return m;
}
