#pragma once
#include <QString>

// A table or field name quoted for SQL ("Código" -> "\"Código\""). Only for
// names the program itself holds (its constants, a template checked against
// the source's columns).
QString IdentificadorSQL(const QString& nombre);
