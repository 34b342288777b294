#pragma once
// The program's clock: local date and time, replaceable by tests.
#include <QDate>
#include <QDateTime>
#include <functional>

QDateTime Ahora();
QDate Hoy();
// How often long work tells the window again where it stands, in ms: the
// window paints at each telling, so it never stands still much longer.
inline constexpr int kMilisegundosLatido = 50;

// Sets a fixed or computed clock for tests; an empty function restores the real one.
void FijarReloj(std::function<QDateTime()> reloj);

// Texts as the database files store them.
QString TextoDia(const QDate& d);            // "YYYY-MM-DD"
QString TextoMomento(const QDateTime& m);    // "YYYY-MM-DD HH:MM:SS"
QDate DiaDeTexto(const QString& texto);      // accepts a day or a moment text
QDateTime MomentoDeTexto(const QString& texto);
// The time of day of a moment text, as MomentoDeTexto(texto).time() gives it;
// the stored shape is read digit by digit without building a local moment
// (each one asks the system's time zone), so long lists stay cheap.
QTime HoraDeTexto(const QString& texto);
// A day as the lists show it, "dd/MM/yyyy"; empty for an invalid day.
QString TextoDiaLista(const QDate& d);
