#pragma once
// A Yes/No field as the order and weighing routines read it: NULL and 0 are No.
#include <QString>
#include <QVariant>

namespace CampoSiNo {
inline bool Si(const QVariant& v) { return !v.isNull() && v.toLongLong() != 0; }
}  // namespace CampoSíNo
