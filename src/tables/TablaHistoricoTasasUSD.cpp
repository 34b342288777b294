/*
 * Writes and reads the module file's USD rate history, checks a shown rate against the stored one,
 * and reads the rate-change notes. The Dinero overload of Inserto converts the amount to its real
 * value and forwards to the QVariant overload, which stores the moment as TextoMomento text.
 * ComprueboTasa reads the current rate through TablaConfiguracion and passes it with ColumnasTasa
 * to Comparacion::Compruebo. LeoNotasCambio and UltimosCambios convert stored rates to cents
 * through ValorGuardado::Monto.
 */
#include "tables/TablaHistoricoTasasUSD.h"
#include "tables/ValorGuardado.h"

#include "platform/sqlite/BaseDatos.h"
#include "platform/numeros/Numeros.h"
#include "platform/numeros/ValoresCaja.h"
#include "platform/serie/Reloj.h"
#include "tables/TablaEscriturasEnCurso.h"

#include <QSqlRecord>

namespace TablaHistoricoTasasUSD {

namespace {

using Tasa = TablaConfiguracion::Tasa;

// The rate as the window shows it: the stored value whole, or none.
QString TextoTasa(const QVariant& v) { return v.isValid() && !v.isNull() ? TextoDeValor(v, ClaseValor::Dinero) : QStringLiteral("vacía"); }

// The rate compared exactly as stored: 36,121 and 36,124 differ, so do 36 and '36'.
const QVector<Comparacion::Columna<Tasa>>& ColumnasTasa() {
    // Built once as a static. Two rates are equal only when both are null alike and their stored
    // values match under ValorGuardado::Igual.
    static const QVector<Comparacion::Columna<Tasa>> c{
        {QStringLiteral("su valor"), [](const Tasa& a, const Tasa& b) { return a.nula == b.nula && ValorGuardado::Igual(a.guardada, b.guardada); },
         [](const Tasa& t) { return TextoTasa(t.guardada); }},
    };
    return c;
}

const Comparacion::Registro kRegistroTasa{QStringLiteral("La tasa de cambio USD"), true};

// A stored rate in cents; nothing when it is not an amount.
std::optional<Centavos> CentavosDe(const QVariant& v) {
    // When Monto finds no amount, the result is nothing; otherwise it is the amount's cents from
    // Cent().
    const auto monto = ValorGuardado::Monto(v);
    return monto ? std::optional<Centavos>(monto->Cent()) : std::nullopt;
}

}  // namespace

qint64 Inserto(QSqlDatabase db, qint64 usuario, Dinero tasa, const QDateTime& momento) {
    return Inserto(db, usuario, QVariant(tasa.Real()), momento);
}

qint64 Inserto(QSqlDatabase db, qint64 usuario, const QVariant& tasa, const QDateTime& momento) {
    return Insertar(db, QStringLiteral("INSERT INTO modulo.HistoricoTasasUSD (Usuario, Tasa, Momento) VALUES (?, ?, ?)"),
                    {usuario, tasa, TextoMomento(momento)});
}

// Clears every note of that class at once, whatever record each one names; it does nothing when
// the table is absent.
void BorroNotas(QSqlDatabase db, int clase) {
    if (TablaEscriturasEnCurso::Existe(db))
        Ejecutar(db, QStringLiteral("DELETE FROM modulo.EscriturasEnCurso WHERE Clase = ?"), {clase});
}

void BorroCambio(QSqlDatabase db, qint64 codigo) {
    Ejecutar(db, QStringLiteral("DELETE FROM modulo.HistoricoTasasUSD WHERE \"Código\" = ?"), {codigo});
}

// The comparison runs only when a rate was read. With no rate, nothing is compared and nothing is
// returned.
std::optional<Tasa> ComprueboTasa(QSqlDatabase db, const Tasa& mostrada) {
    const auto actual = TablaConfiguracion::LeoTasa(db);
    if (actual) Comparacion::Compruebo(kRegistroTasa, ColumnasTasa(), mostrada, *actual);
    return actual;
}

// Both are required: the history table in the module schema, and the TasaMonedaEspecial column in
// Configuración.
bool HayHistorialYTasa(QSqlDatabase db) {
    return ExisteTabla(db, QStringLiteral("HistoricoTasasUSD"), kEsquemaModulo) &&
           Columnas(db, QStringLiteral("Configuración")).contains(QStringLiteral("TasaMonedaEspecial"));
}

QVector<NotaCambio> LeoNotasCambio(QSqlDatabase db, int clase) {
    QVector<NotaCambio> r;
    if (!TablaEscriturasEnCurso::Existe(db)) return r;
    // The LEFT JOIN keeps notes whose history row is gone. The EXISTS flags any history row with a
    // higher Código than the noted one.
    for (const QSqlRecord& i : Filas(db, QStringLiteral(
             "SELECT i.Registro, i.Valor, i.Anterior, h.Código, h.Tasa, h.Momento, "
             "EXISTS (SELECT 1 FROM modulo.HistoricoTasasUSD d WHERE d.Código > i.Registro) FROM modulo.EscriturasEnCurso i "
             "LEFT JOIN modulo.HistoricoTasasUSD h ON h.Código = i.Registro WHERE i.Clase = ? ORDER BY i.Código"),
             {clase})) {
        NotaCambio n;
        n.registro = i.value(0).toLongLong();
        // Only a rate the rate window takes: whole cents, a real is not one.
        const QVariant valor = i.value(1);
        // For example, a stored 3612 is accepted as cents. A double 36.12, or a negative value,
        // leaves nueva unset.
        if (EsNumero(valor) && valor.typeId() != QMetaType::Double && valor.toLongLong() >= 0 && valor.toLongLong() <= kMontoMaximo)
            n.nueva = valor.toLongLong();
        if (EsNumero(i.value(2))) n.anterior = i.value(2).toLongLong();
        // h.Código is NULL only when the noted history row no longer exists.
        n.enHistorial = !i.value(3).isNull();
        n.tasaHistorial = CentavosDe(i.value(4));
        n.momento = i.value(5).toString();
        n.hayPosterior = i.value(6).toLongLong() != 0;
        r.push_back(n);
    }
    return r;
}

QVector<Cambio> UltimosCambios(QSqlDatabase db) {
    QVector<Cambio> r;
    // Reads the two newest rows by Código, newest first, or fewer when the history holds fewer.
    for (const QSqlRecord& h : Filas(db, QStringLiteral("SELECT Código, Tasa, Momento FROM modulo.HistoricoTasasUSD ORDER BY Código DESC LIMIT 2")))
        r.push_back({h.value(0).toLongLong(), CentavosDe(h.value(1)), h.value(2).toString()});
    return r;
}

}  // namespace TablaHistoricoTasasUSD
