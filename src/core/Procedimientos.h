#pragma once
// Small shared procedures used by windows of every subsystem.
#include <QDate>
#include <QString>
#include <cstdint>

// An order more than four calendar days old is expired (the time of day is ignored).
bool PedidoVencido(const QDate& fechaPedido);
// At least two digits: 7 -> "07", 10 -> "10".
QString DosDigitos(std::int32_t valor);
// An amount as an SQL number literal: absolute value, rounded half away from
// zero on the cent, "." as decimal point, a whole amount without ".00", zero as "0".
QString MontoTexto(double monto);
// Removes a trailing ".00".
QString QuitoCeros(const QString& texto);
// Every "," becomes a blank.
QString ComasAEspacios(const QString& texto);

// Where the blanks and SQL comments ("--" to the line's end, "/* */") that
// start at i end in a statement's text; with puntoYComa, ";" counts as blank.
int FinBlancosSQL(const QString& t, int i, bool puntoYComa = false);
// Every apostrophe becomes a backquote.
QString SustituyoApostrofes(const QString& texto);
// A name or tax id as it is compared and stored: blanks and tabs at either
// end left out, every inner run of them made one blank ("  PEÑA \t C.A. "
// -> "PEÑA C.A."), so a near-duplicate is found as a duplicate.
QString BlancosSimples(const QString& texto);

// Saved queries (views) of a database file given by path, each written on a
// connection of its own, never on the program's cached one. The text of a
// query is checked first on a read-only connection of its own, guarded like
// the database tool's: it must be one statement that only reads rows; a
// PRAGMA, a statement that writes, or more than one statement is refused
// (ConsultaNoPermitida). Failures reach the caller as ErrorBD in Spanish.
// Replaces a saved query atomically: when the new text is refused the old one stays.
void ReemplazoConsulta(const QString& ruta, const QString& nombre, const QString& sql1,
                       const QString& sql2 = QString(), const QString& sql3 = QString());
void EliminoConsulta(const QString& ruta, const QString& nombre);
void CreoConsulta(const QString& ruta, const QString& nombre, const QString& sql1,
                  const QString& sql2 = QString(), const QString& sql3 = QString());
// Has the engine check the text of a saved query, without running it, on a
// read-only connection of its own guarded as above. Throws ErrorBD.
void CompruebaConsulta(const QString& ruta, const QString& texto);
// The refusal of a saved query's text, naming what was refused.
QString ConsultaNoPermitida(const QString& qué);

// Field type codes of AgregoCampo.
constexpr std::int16_t dbBoolean = 1, dbByte = 2, dbInteger = 3, dbLong = 4, dbCurrency = 5,
                       dbSingle = 6, dbDouble = 7, dbDate = 8, dbText = 10, dbMemo = 12;
// Adds a field to a table. A Yes/No field is INTEGER NOT NULL DEFAULT 0.
void AgregoCampo(const QString& ruta, const QString& tabla, const QString& campo, std::int16_t tipo);

// The help hook of the F1 key: shows nothing.
void MuestroAyuda(std::int32_t contexto);

// A name quoted for SQL ("Código" -> "\"Código\""). Only for the program's own constants.
QString Nombre(const QString& nombre);
