#pragma once
// Small shared procedures used by windows of every subsystem.
// The saved-query and added-field routines live in the base layer.
#include "platform/sqlite/BaseDatos.h"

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

// Every apostrophe becomes a backquote.
QString SustituyoApostrofes(const QString& texto);
// A name or tax id as it is compared and stored: blanks and tabs at either
// end left out, every inner run of them made one blank ("  PEÑA \t C.A. "
// -> "PEÑA C.A."), so a near-duplicate is found as a duplicate.
QString BlancosSimples(const QString& texto);

// The help hook of the F1 key: shows nothing.
void MuestroAyuda(std::int32_t contexto);

// A name quoted for SQL ("Código" -> "\"Código\""). Only for the program's own constants.
QString Nombre(const QString& nombre);
