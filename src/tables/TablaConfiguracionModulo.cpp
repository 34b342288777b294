#include "tables/TablaConfiguracionModulo.h"

#include "platform/sqlite/BaseDatos.h"
#include "platform/sqlite/IdentificadorSQL.h"
#include "tables/Comparacion.h"
#include "tables/ValorGuardado.h"
#include "platform/numeros/ValoresCaja.h"

#include <QSqlRecord>
#include <QStringList>

namespace TablaConfiguracionModulo {

namespace {

// A stored value as the row keeps it: whole numbers as qint64, a real as
// its double (12.5, 1e20, a whole 12.0 alike: never cut to a whole number),
// the rest as text.
QVariant Tipico(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) return v.toLongLong();
    if (v.typeId() == QMetaType::Double) return v.toDouble();
    return v.toString();
}

// A stored value as a refusal names it: as the box shows it, NULL "vacío".
QString Texto(const QVariant& v) { return v.isValid() ? TextoDeValor(v, EsNumero(v) ? ClaseValor::Digitos : ClaseValor::Texto) : QStringLiteral("vacío"); }

}  // namespace

Comparacion::Registro Registro() { return {QStringLiteral("La configuración del módulo"), true}; }

const std::array<QString, 10>& Campos() {
    static const std::array<QString, 10> campos = {
        QStringLiteral("NúmeroPedido"), QStringLiteral("NúmeroTicketRomana"), QStringLiteral("NúmeroControlPesado"),
        QStringLiteral("Puerto"),       QStringLiteral("Metodo"),             QStringLiteral("Baudios"),
        QStringLiteral("BitDatos"),     QStringLiteral("BitParada"),          QStringLiteral("Paridad"),
        QStringLiteral("NúmeroRecepción"),
    };
    return campos;
}

std::optional<Ajustes> Leo(QSqlDatabase db) {
    const auto fila = Fila(db, QStringLiteral("SELECT * FROM ConfiguraciónMódulo ORDER BY rowid LIMIT 1"));
    if (!fila) return std::nullopt;
    Ajustes a;
    for (int i = 0; i < 10; ++i) {
        const int k = fila->indexOf(Campos()[i]);
        if (k >= 0) a.valores[i] = Tipico(fila->value(k));
    }
    return a;
}

bool Guardo(QSqlDatabase db, const Ajustes& leidos, const QMap<int, QVariant>& nuevos, const std::array<QString, 10>& nombres) {
    const QVariant fila = Valor(db, QStringLiteral("SELECT rowid FROM ConfiguraciónMódulo ORDER BY rowid LIMIT 1"));
    if (!fila.isValid() || fila.isNull()) return false;
    if (nuevos.isEmpty()) return true;
    // Only the fields written are compared: another station's counters and
    // settings the clerk left alone stay as that station wrote them. A
    // refusal names every field that moved, written or not.
    QVector<Comparacion::Columna<Ajustes>> columnas;
    for (int i = 0; i < 10; ++i)
        columnas.push_back({QStringLiteral("\"%1\"").arg(nombres[i]),
                            [i](const Ajustes& a, const Ajustes& b) { return ValorGuardado::Igual(a.valores[i], b.valores[i]); },
                            [i](const Ajustes& a) { return Texto(a.valores[i]); }});
    const Ajustes ahora = *Leo(db);
    for (auto it = nuevos.cbegin(); it != nuevos.cend(); ++it)
        if (!ValorGuardado::Igual(leidos.valores[it.key()], ahora.valores[it.key()]))
            throw Comparacion::RegistroModificado(Registro(), Comparacion::Diferencias(columnas, leidos, ahora), ahora);
    QStringList asignaciones;
    QVariantList valores;
    for (auto it = nuevos.cbegin(); it != nuevos.cend(); ++it) {
        asignaciones << IdentificadorSQL(Campos()[it.key()]) + QStringLiteral(" = ?");
        valores << it.value();
    }
    valores << fila;
    Ejecutar(db, QStringLiteral("UPDATE ConfiguraciónMódulo SET %1 WHERE rowid = ?").arg(asignaciones.join(QStringLiteral(", "))), valores);
    return true;
}

}  // namespace TablaConfiguracionModulo

// ---- The revision level of the module file.
namespace TablaConfiguracionModulo {

std::optional<QVariant> LeoNivel(QSqlDatabase db) {
    const auto f = Fila(db, QStringLiteral("SELECT Actualización FROM main.ConfiguraciónMódulo LIMIT 1"));
    if (!f) return std::nullopt;
    return f->value(0);
}

void FijoNivel(QSqlDatabase db, int nivel, const QStringList& contadores) {
    if (Ejecutar(db, QStringLiteral("UPDATE main.ConfiguraciónMódulo SET Actualización = ?"), {nivel}) > 0) return;
    QStringList citados, marcas;
    QVariantList valores;
    for (const QString& c : contadores) {
        citados << IdentificadorSQL(c);
        marcas << QStringLiteral("?");
        valores << 0;
    }
    citados << QStringLiteral("Actualización");
    marcas << QStringLiteral("?");
    valores << nivel;
    Ejecutar(db, QStringLiteral("INSERT INTO main.ConfiguraciónMódulo (%1) VALUES (%2)").arg(citados.join(u", "), marcas.join(u", ")),
             valores);
}

}  // namespace TablaConfiguracionModulo

// ---- The scale's serial settings and the order counter.
namespace TablaConfiguracionModulo {

std::optional<PuertoRomana> LeoPuertoRomana(QSqlDatabase db) {
    const auto f = Fila(db, QStringLiteral("SELECT Puerto, Metodo, Baudios, Paridad, BitDatos, BitParada "
                                           "FROM \"ConfiguraciónMódulo\" ORDER BY rowid LIMIT 1"));
    if (!f) return std::nullopt;
    auto texto = [&f](int i) { return f->value(i).toString().trimmed(); };
    return PuertoRomana{texto(0), texto(1), texto(2), texto(3), texto(4), texto(5)};
}

qint64 LeoNumeroPedido(QSqlDatabase db) {
    return Valor(db, QStringLiteral("Select NúmeroPedido from ConfiguraciónMódulo"), {}, 0).toLongLong();
}

}  // namespace TablaConfiguracionModulo
