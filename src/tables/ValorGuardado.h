#pragma once
// Stored values as the table files read them into typed rows: a file
// another program wrote may hold NULL, a text or a fraction where a number
// belongs, and each reading says what it makes of those.
#include "platform/numeros/Numeros.h"
#include "platform/numeros/ValoresCaja.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <optional>

namespace ValorGuardado {

// An amount rounded once to the cent; nothing when it is not a number.
std::optional<Dinero> Monto(const QVariant& v);
// A number; nothing when it is NULL or not a number.
std::optional<double> Numero(const QVariant& v);
// A key as a lookup by it matches a row: a whole number; nothing when it is
// NULL, a fraction or not a number.
std::optional<qint64> Clave(const QVariant& v);
// The time of day of a moment ("2024-03-05 14:07:09") or time ("14:07",
// "14:07:09"), blanks around it left out; invalid when it holds none.
QTime Hora(const QVariant& v);
// A flag: set when it is a number other than 0.
bool Si(const QVariant& v);
// The same stored value: both NULL, the same number (2 and 2.0 alike, a
// whole number compared whole) or the same text; a number never equals a text.
bool Igual(const QVariant& a, const QVariant& b);
// Whether two rows hold the same value: exactly as stored (Igual) when both
// keep the stored value, else as each read it (`mismoLeido`).
bool MismoGuardado(const std::optional<QVariant>& a, const std::optional<QVariant>& b, bool mismoLeido);
// A list of codes as one bound value, for `IN (SELECT value FROM json_each(?))`.
QString ListaCodigos(const QList<qint64>& codigos);

// ---- A value a write copies from another record or computes with, read
// inside the write's transaction and checked as its kind: what the write
// takes, or the sentence that refuses it naming the record and the value as
// stored ("El precio del producto MAÍZ es 'abc', que no es un monto."). The
// caller joins the sentences of one write and ends them with
// " Por favor verifique."; nothing is written when there is one.
template <class T>
struct Copiado {
    std::optional<T> valor;
    QString rechazo;  // empty when `valor` holds what was read
};
// How a refusal shows a stored value: a number as a box of that kind shows
// it, a text between quotes as stored.
QString TextoEnRechazo(const QVariant& v, ClaseValor clase);
// What the sales ledger's saved queries read, one rule for them and for
// the writes that copy into an invoice (ValoresGuardadosVentas writes these
// texts into the queries' SQL): a line's price or quantity up to
// kMaximoNumeroLibro, a line's total (price by kilograms) up to
// kMaximoMontoLibro, a VAT rate (Alícuota) from 0 to kTasaMaximaLibro.
inline const QString kTextoMaximoNumeroLibro = QStringLiteral("1e12");
inline const QString kTextoMaximoMontoLibro = QStringLiteral("99999999999.99");
inline const QString kTextoTasaMaximaLibro = QStringLiteral("100");
double MaximoNumeroLibro();
double MaximoMontoLibro();
double TasaMaximaLibro();
// An amount (a price, a cost) as stored, all its decimals kept: a finite
// number that is not negative and that the ledger reads (up to
// MaximoNumeroLibro). NULL and '' are empty, a text ("12,5", "abc") is no
// amount. `que`: "El precio del producto MAÍZ".
Copiado<double> MontoCopiado(const QVariant& v, const QString& que);
// A weight in kilograms as stored, read as an amount is: "que no es un peso".
Copiado<double> PesoCopiado(const QVariant& v, const QString& que);
// A whole number (a count) as stored: one a whole number of 64 bits holds
// exactly (EnteroGuardado), not negative; "que no es un número entero".
Copiado<qint64> EnteroCopiado(const QVariant& v, const QString& que);
// A VAT rate in percent as stored: a whole number (EnteroCopiado) the
// ledger reads, up to TasaMaximaLibro.
Copiado<qint64> TasaCopiada(const QVariant& v, const QString& que);
// A line's total as the ledger takes it, price by kilograms: nothing when
// it passes MaximoMontoLibro, with the sentence `que` + " pasa de …".
Copiado<double> TotalLineaCopiado(double precio, double kilos, const QString& que);
// A pointer to another record: a whole number. NULL and '' are empty, a
// text or a fraction is no code. `que` names the record pointed at ("El
// vendedor"), `deQuien` the record that points ("del cliente LA GRANJA").
Copiado<qint64> ClaveCopiada(const QVariant& v, const QString& que, const QString& deQuien);
// A flag (MarcaGuardada): a text that is no number is neither.
Copiado<bool> MarcaCopiada(const QVariant& v, const QString& que);
// The one refusal of a write: its sentences, in order, and the request to
// verify; empty when there is none.
QString RechazoCopiados(const QStringList& frases);

}  // namespace ValorGuardado
