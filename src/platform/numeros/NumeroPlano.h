#pragma once
// A stored number as the lists, grid cells and weight boxes show it.
#include <QString>
#include <QVariant>

// Plain: no thousands separator, "," as decimal point, only the decimals the
// value has (at most 15 significant digits), no leading blank: "480",
// "12,5", "-30,5".
QString NumeroPlano(double valor);
// The same for a field; empty for NULL.
QString NumeroPlano(const QVariant& valor);
