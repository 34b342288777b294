#include "tables/TablaRecepciones.h"

#include "platform/BaseDatos.h"
#include "platform/IdentificadorSQL.h"
#include "platform/IdentificadorSQL.h"
#include "platform/Numeros.h"

#include <QSqlRecord>

namespace TablaRecepciones {

namespace {

QString Tabla(const QString& esquema, const char* tabla) { return IdentificadorSQL(esquema) + QLatin1Char('.') + QString::fromUtf8(tabla); }

bool Lleno(const QVariant& v) { return !v.isNull() && !v.toString().trimmed().isEmpty(); }

// The kilograms a REAL field stores, in grams (half to even, as the editor reads them).
qint64 Gramos(const QVariant& v) {
    qint64 g = 0;
    return AUnidades(v.toDouble(), 3, &g, Mitad::APar) ? g : -1;
}

// Adds `qué` to the changes when the two values differ.
template <typename T>
void Comparo(QStringList& cambios, const T& antes, const T& ahora, const QString& qué) {
    if (!(antes == ahora)) cambios << qué;
}

}  // namespace

std::optional<Recepción> Leo(QSqlDatabase db, const QString& esquema, qint64 código) {
    const auto f = Fila(db, QStringLiteral("SELECT Número, Proveedor, Anulado, FechaInicial, FechaFinal FROM %1 WHERE \"Código\" = ?")
                                .arg(Tabla(esquema, "Recepciones")),
                        {código});
    if (!f) return std::nullopt;
    Recepción r;
    r.código = código;
    r.número = f->value(0).toLongLong();
    r.proveedor = f->value(1).toLongLong();
    r.anulada = f->value(2).toLongLong() != 0;
    r.pesadaEntrada = Lleno(f->value(3));
    r.pesadaSalida = Lleno(f->value(4));
    for (const QSqlRecord& i : Filas(db, QStringLiteral("SELECT Producto, Cantidad, CantidadDecimal FROM %1 WHERE \"Recepción\" = ? "
                                                        "ORDER BY \"Código\"")
                                             .arg(Tabla(esquema, "RecepcionesDetalle")),
                                     {código}))
        r.ítems.push_back({i.value(0).toLongLong(), i.value(1).toLongLong(), Gramos(i.value(2))});
    return r;
}

QStringList Cambios(const Recepción& leída, const Recepción& ahora) {
    QStringList c;
    Comparo(c, leída.número, ahora.número, QStringLiteral("cambió su número"));
    Comparo(c, leída.proveedor, ahora.proveedor, QStringLiteral("cambió su proveedor"));
    Comparo(c, leída.anulada, ahora.anulada, ahora.anulada ? QStringLiteral("fue anulada") : QStringLiteral("fue reactivada"));
    Comparo(c, leída.pesadaEntrada, ahora.pesadaEntrada, QStringLiteral("cambió su pesada de entrada"));
    Comparo(c, leída.pesadaSalida, ahora.pesadaSalida, QStringLiteral("cambió su pesada de salida"));
    Comparo(c, leída.ítems, ahora.ítems, QStringLiteral("cambiaron sus items"));
    return c;
}

QString MensajeModificada(const Recepción& leída, const QStringList& cambios) {
    return QStringLiteral("La recepción %1 fue modificada desde otra estación: %2. No se guardaron los cambios. "
                          "Por favor cierre la ventana y ábrala de nuevo.")
        .arg(leída.número)
        .arg(cambios.join(QStringLiteral(", ")));
}

QString MensajeEliminada(const Recepción& leída) {
    return QStringLiteral("La recepción %1 fue eliminada desde otra estación. No se guardaron los cambios.").arg(leída.número);
}

Recepción ReemplazoÍtems(QSqlDatabase db, const QString& esquema, const Recepción& leída, const QVector<Ítem>& nuevos,
                         const QVector<int>& posiciones, qint64 unidades, qint64 producto) {
    const auto ahora = Leo(db, esquema, leída.código);
    if (!ahora) throw ErrorBD(MensajeEliminada(leída));
    if (const QStringList c = Cambios(leída, *ahora); !c.isEmpty()) throw ErrorBD(MensajeModificada(leída, c));
    // Once weighed in, the items are what the exit weighing will book.
    if (!ahora->SacosEditables()) throw ErrorBD(MensajeModificada(leída, {QStringLiteral("ya fue pesada o anulada")}));
    const QString detalle = Tabla(esquema, "RecepcionesDetalle");
    Ejecutar(db, QStringLiteral("DELETE FROM %1 WHERE \"Recepción\" = ?").arg(detalle), {leída.código});
    for (int i = 0; i < nuevos.size(); ++i)
        Ejecutar(db, QStringLiteral("INSERT INTO %1 (\"Recepción\", Producto, Cantidad, CantidadDecimal, DetalleCompra, \"Posición\", "
                                    "\"CódigoVenta\") VALUES (?, ?, ?, ?, 0, ?, 0)")
                         .arg(detalle),
                 {leída.código, nuevos[i].producto, nuevos[i].sacos, static_cast<double>(nuevos[i].gramos) / 1000.0,
                  posiciones.value(i)});
    Ejecutar(db, QStringLiteral("UPDATE %1 SET Unidades = ?, Producto = ? WHERE \"Código\" = ?").arg(Tabla(esquema, "Recepciones")),
             {unidades, producto, leída.código});
    Recepción r = *ahora;
    r.ítems = nuevos;
    return r;
}

}  // namespace TablaRecepciones

// ---- The sacks exit weighing of a reception.
#include "platform/Reloj.h"

namespace TablaRecepciones {

Comparacion::Registro FilaPesaje::Registro() const {
    return {QStringLiteral("La recepción ") + QString::number(número), true};
}

std::optional<FilaPesaje> LeoPesaje(QSqlDatabase db, const QString& esquema, qint64 código) {
    const auto f = Fila(db, QStringLiteral("SELECT Tipo, Anulado, FechaInicial, FechaFinal, \"Número\", Proveedor, Chofer, "
                                           "\"Vehículo\", PesoInicial FROM %1 WHERE \"Código\" = ?")
                                .arg(Tabla(esquema, "Recepciones")),
                        {código});
    if (!f) return std::nullopt;
    FilaPesaje r;
    r.código = código;
    r.tipo = f->value(0).toLongLong();
    r.anulada = f->value(1).toLongLong() != 0;
    r.pesadaEntrada = Lleno(f->value(2));
    r.pesadaSalida = Lleno(f->value(3));
    r.número = f->value(4).toLongLong();
    r.proveedor = f->value(5).toLongLong();
    r.chofer = f->value(6).toLongLong();
    r.vehículo = f->value(7).toLongLong();
    r.kilosIniciales = f->value(8).toDouble();
    return r;
}

const QVector<Comparacion::Columna<FilaPesaje>>& ColumnasPesaje() {
    using Comparacion::De;
    static const QVector<Comparacion::Columna<FilaPesaje>> c = {De(QStringLiteral("su proveedor"), &FilaPesaje::proveedor),
                                                                De(QStringLiteral("su chofer"), &FilaPesaje::chofer),
                                                                De(QStringLiteral("su vehículo"), &FilaPesaje::vehículo)};
    return c;
}

QVector<ÍtemSacos> LeoÍtemsSacos(QSqlDatabase db, const QString& esquema, qint64 recepción) {
    QVector<ÍtemSacos> r;
    for (const QSqlRecord& i : Filas(db, QStringLiteral("SELECT \"Código\", Producto, CantidadDecimal FROM %1 "
                                                        "WHERE \"Recepción\" = ? AND Cantidad > 0")
                                             .arg(Tabla(esquema, "RecepcionesDetalle")),
                                     {recepción}))
        r.push_back({i.value(0).toLongLong(), i.value(1).toLongLong(), i.value(2).toDouble()});
    return r;
}

int FijoPosiciónÍtem(QSqlDatabase db, const QString& esquema, qint64 ítem, qint64 posición) {
    return Ejecutar(db, QStringLiteral("UPDATE %1 SET \"Posición\" = ? WHERE \"Código\" = ?").arg(Tabla(esquema, "RecepcionesDetalle")),
                    {posición, ítem});
}

int AnotoSalida(QSqlDatabase db, const QString& esquema, qint64 código, double kilosFinales, const QDateTime& momento) {
    return Ejecutar(db, QStringLiteral("UPDATE %1 SET PesoFinal = ?, FechaFinal = ? WHERE \"Código\" = ?").arg(Tabla(esquema, "Recepciones")),
                    {kilosFinales, TextoMomento(momento), código});
}

}  // namespace TablaRecepciones
