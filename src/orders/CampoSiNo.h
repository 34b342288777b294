#pragma once
// A Yes/No field as the order and weighing routines read it: NULL and 0 are No.
#include <QSqlRecord>
#include <QString>
#include <QVariant>

namespace CampoSiNo {
inline bool Sí(const QVariant& v) { return !v.isNull() && v.toLongLong() != 0; }
inline bool Sí(const QSqlRecord& r, const char* campo) { return Sí(r.value(QString::fromUtf8(campo))); }
}  // namespace CampoSiNo
