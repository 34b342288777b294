/*
 * Keeps the program's clock and converts days and moments to and from the stored texts. Ahora
 * reads g_reloj when a test has set it through FijarReloj, else the system clock, and Hoy and
 * every caller go through it. The readers try the fixed stored shape digit by digit first and fall
 * back to Qt's parser when the shape differs.
 */
#include "platform/serie/Reloj.h"

namespace {
// Empty until FijarReloj sets it; empty means the real clock.
std::function<QDateTime()> g_reloj;
}

QDateTime Ahora() {
    QDateTime m = g_reloj ? g_reloj() : QDateTime::currentDateTime();
    // Whole seconds: what the files store is what the program compares.
    return m.addMSecs(-m.time().msec());
}

QDate Hoy() { return Ahora().date(); }

void FijarReloj(std::function<QDateTime()> reloj) { g_reloj = std::move(reloj); }

QString TextoDia(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString(); }

QString TextoMomento(const QDateTime& m) {
    return m.isValid() ? m.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

namespace {

// The number of the digits at [desde, desde + n), or -1 when one is not a digit.
int Digitos(const QString& t, int desde, int n) {
    // Callers check the text's length first: this reads t[desde] to t[desde + n - 1] unchecked.
    int v = 0;
    for (int i = desde; i < desde + n; ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9') return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

// "yyyy-MM-dd" read digit by digit (lists parse thousands of dates); any
// other shape goes to Qt's parser, which decides as before.
QDate DiaFijo(const QString& t) {
    if (t.size() >= 10 && t[4] == QLatin1Char('-') && t[7] == QLatin1Char('-')) {
        const int a = Digitos(t, 0, 4), m = Digitos(t, 5, 2), d = Digitos(t, 8, 2);
        // With all digits present the date is built here even if out of range: "2024-13-01" gives
        // an invalid QDate, not Qt's parse.
        if (a >= 0 && m >= 0 && d >= 0) return QDate(a, m, d);
    }
    return QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
}

}  // namespace

QDate DiaDeTexto(const QString& texto) { return DiaFijo(texto); }

QDateTime MomentoDeTexto(const QString& texto) {
    // Ten characters or fewer are a day at midnight: "2024-05-03" gives 2024-05-03 00:00:00.
    if (texto.size() <= 10) return QDateTime(DiaDeTexto(texto), QTime(0, 0));
    if (texto.size() >= 19 && texto[10] == QLatin1Char(' ') && texto[13] == QLatin1Char(':') && texto[16] == QLatin1Char(':')) {
        const int h = Digitos(texto, 11, 2), m = Digitos(texto, 14, 2), s = Digitos(texto, 17, 2);
        const QDate d = DiaFijo(texto);
        const QTime t(h, m, s);
        // Any bad digit, day or time falls through to Qt's parser on the first 19 characters.
        if (h >= 0 && m >= 0 && s >= 0 && d.isValid() && t.isValid()) return QDateTime(d, t);
    }
    QDateTime m = QDateTime::fromString(texto.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return m;
}

QTime HoraDeTexto(const QString& texto) {
    if (texto.size() >= 19 && texto[10] == QLatin1Char(' ') && texto[13] == QLatin1Char(':') && texto[16] == QLatin1Char(':')) {
        const int h = Digitos(texto, 11, 2), m = Digitos(texto, 14, 2), s = Digitos(texto, 17, 2);
        const QTime t(h, m, s);
        // The day is checked too, so a text whose day is invalid gets the same result as
        // MomentoDeTexto.
        if (h >= 0 && m >= 0 && s >= 0 && t.isValid() && DiaFijo(texto).isValid()) return t;
    }
    return MomentoDeTexto(texto).time();
}

QString TextoDiaLista(const QDate& d) {
    if (!d.isValid()) return QString();
    const int a = d.year();
    // Two-digit pairs cover only years 1 to 9999.
    if (a < 1 || a > 9999) return d.toString(QStringLiteral("dd/MM/yyyy"));
    QString t(10, Qt::Uninitialized);
    QChar* c = t.data();
    auto dos = [&c](int v) {
        *c++ = QLatin1Char(char('0' + v / 10));
        *c++ = QLatin1Char(char('0' + v % 10));
    };
    dos(d.day());
    *c++ = QLatin1Char('/');
    dos(d.month());
    *c++ = QLatin1Char('/');
    // The year as two pairs: 2024 gives "20" then "24".
    dos(a / 100);
    dos(a % 100);
    return t;
}
