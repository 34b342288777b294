#include "tables/TablaMaestros.h"

#include "platform/IdentificadorSQL.h"

#include <QSqlRecord>
#include <QStringList>

namespace TablaMaestros {

namespace {

const QVector<Maestro>& Maestros() {
    static const QVector<Maestro> m{
        {BD::Principal, QStringLiteral("Clientes"), QStringLiteral("El cliente"), QStringLiteral("Nombre")},
        {BD::Principal, QStringLiteral("Proveedores"), QStringLiteral("El proveedor"), QStringLiteral("Nombre")},
        {BD::Principal, QStringLiteral("Vendedor"), QStringLiteral("El vendedor"), QStringLiteral("Nombre")},
        {BD::Principal, QStringLiteral("Formas_Pago"), QStringLiteral("La forma de pago"), QStringLiteral("Nombre")},
        {BD::Módulo, QStringLiteral("Choferes"), QStringLiteral("El chofer"), QStringLiteral("Nombre")},
        {BD::Módulo, QStringLiteral("Operador"), QStringLiteral("El operador"), QStringLiteral("Nombre")},
        {BD::Módulo, QStringLiteral("Vehículos"), QStringLiteral("El vehículo"), QStringLiteral("Placas")},
        {BD::Módulo, QStringLiteral("Lugares"), QStringLiteral("El lugar"), QStringLiteral("Nombre")},
        {BD::Módulo, QStringLiteral("Máquinas"), QStringLiteral("La máquina"), QStringLiteral("Nombre")},
    };
    return m;
}

QString Tabla(const Maestro& m) { return IdentificadorSQL(Esquema(m)) + QLatin1Char('.') + IdentificadorSQL(m.tabla); }

// The fields given, each a column of the table (names never come from anywhere else).
QStringList CamposDe(QSqlDatabase db, const Maestro& m, const QVariantMap& valores) {
    const QStringList columnas = Columnas(db, m.tabla, Esquema(m));
    QStringList r;
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
        const int i = columnas.indexOf(it.key(), 0);
        if (i < 0) throw ErrorBD(QStringLiteral("El campo \"%1\" no pertenece a la tabla %2.").arg(it.key(), m.tabla));
        r << columnas[i];
    }
    return r;
}

// Whether a stored value is still the one read: equal values, or both empty.
bool Igual(const QVariant& antes, const QVariant& ahora) {
    const bool nuloAntes = !antes.isValid() || antes.isNull(), nuloAhora = !ahora.isValid() || ahora.isNull();
    if (nuloAntes || nuloAhora) return nuloAntes == nuloAhora;
    return antes == ahora || antes.toString() == ahora.toString();
}

// The row as stored now, compared with the fields read: a refusal naming
// the row and what changed, or the row gone.
void Comparo(QSqlDatabase db, const Maestro& m, qint64 código, const QVariantMap& leída) {
    const auto f = Fila(db, QStringLiteral("SELECT * FROM %1 WHERE \"Código\" = ?").arg(Tabla(m)), {código});
    const QString registro = QStringLiteral("%1 %2").arg(m.nombre).arg(código) +
                             (leída.value(m.campoNombre).toString().isEmpty() ? QString()
                                                                               : QStringLiteral(" (%1)").arg(leída.value(m.campoNombre).toString()));
    if (!f) throw ErrorBD(registro + QStringLiteral(" fue eliminado desde otra estación. No se guardaron los cambios."));
    QStringList cambiados;
    for (auto it = leída.cbegin(); it != leída.cend(); ++it) {
        const int i = f->indexOf(it.key());
        if (i >= 0 && !Igual(it.value(), f->value(i))) cambiados << it.key();
    }
    if (!cambiados.isEmpty())
        throw ErrorBD(registro + QStringLiteral(" fue modificado desde otra estación: cambió ") + cambiados.join(QStringLiteral(", ")) +
                      QStringLiteral(". No se guardaron los cambios. Por favor actualice y vuelva a intentarlo."));
}

}  // namespace

std::optional<Maestro> Buscar(const QString& tabla) {
    for (const Maestro& m : Maestros())
        if (m.tabla == tabla) return m;
    return std::nullopt;
}

QString Esquema(const Maestro& m) { return m.archivo == BD::Principal ? kEsquemaPrincipal : kEsquemaMódulo; }

qint64 Alta(const Maestro& m, const QVariantMap& valores, const RevisiónAlta& revisión) {
    QSqlDatabase db = ConexiónConjunta();
    Transacción t(db);
    if (revisión)
        if (const QString r = revisión(db); !r.isEmpty()) throw AltaRechazada(r);
    const QStringList campos = CamposDe(db, m, valores);
    QStringList nombres, marcas;
    for (const QString& c : campos) {
        nombres << IdentificadorSQL(c);
        marcas << QStringLiteral("?");
    }
    const qint64 código =
        campos.isEmpty()
            ? Insertar(db, QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(Tabla(m)))
            : Insertar(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(Tabla(m), nombres.join(u", "), marcas.join(u", ")),
                       valores.values());
    t.Confirmar();
    return código;
}

void Cambio(const Maestro& m, qint64 código, const QVariantMap& leída, const QVariantMap& cambios) {
    QSqlDatabase db = ConexiónConjunta();
    Transacción t(db);
    Comparo(db, m, código, leída);
    const QStringList campos = CamposDe(db, m, cambios);
    if (!campos.isEmpty()) {
        QStringList asignaciones;
        for (const QString& c : campos) asignaciones << IdentificadorSQL(c) + QStringLiteral(" = ?");
        QVariantList valores = cambios.values();
        valores << código;
        Ejecutar(db, QStringLiteral("UPDATE %1 SET %2 WHERE \"Código\" = ?").arg(Tabla(m), asignaciones.join(u", ")), valores);
    }
    t.Confirmar();
}

void Baja(const Maestro& m, qint64 código, const QVariantMap& leída, const UsoMaestro& uso) {
    QSqlDatabase db = ConexiónConjunta();
    Transacción t(db);
    Comparo(db, m, código, leída);
    if (uso) {
        const QString usado = uso(db, código);
        if (!usado.isEmpty()) throw ErrorBD(usado);
    }
    Ejecutar(db, QStringLiteral("DELETE FROM %1 WHERE \"Código\" = ?").arg(Tabla(m)), {código});
    t.Confirmar();
}

}  // namespace TablaMaestros

// ---- The statements of the users' and master-data rules.
namespace TablaMaestros {

void Compruebo(QSqlDatabase db, const Maestro& m, qint64 código, const QVariantMap& leída) { Comparo(db, m, código, leída); }

bool Existe(QSqlDatabase db, const Maestro& m, const QString& campo, const QVariant& valor) {
    const QStringList c = CamposDe(db, m, {{campo, valor}});
    return Valor(db, QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ? COLLATE NOCASE").arg(Tabla(m), IdentificadorSQL(c.front())),
                 {valor}, 0)
               .toInt() > 0;
}

qint64 Inserto(QSqlDatabase db, const Maestro& m, const QVariantMap& valores) {
    const QStringList campos = CamposDe(db, m, valores);
    QStringList nombres, marcas;
    for (const QString& c : campos) {
        nombres << IdentificadorSQL(c);
        marcas << QStringLiteral("?");
    }
    return Insertar(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(Tabla(m), nombres.join(u", "), marcas.join(u", ")),
                    valores.values());
}

const Maestro& ProveedoresServicios() {
    static const Maestro m{BD::Principal, QStringLiteral("ProveedoresServicios"), QStringLiteral("El proveedor de servicios"),
                           QStringLiteral("Nombre")};
    return m;
}

std::optional<QVariantList> LeoCampos(QSqlDatabase db, const Maestro& m, qint64 código, const QStringList& campos) {
    const QStringList columnas = Columnas(db, m.tabla, Esquema(m));
    QStringList citados;
    for (const QString& c : campos) {
        if (!columnas.contains(c)) CamposDe(db, m, {{c, {}}});  // names the field the table lacks
        citados << IdentificadorSQL(c);
    }
    const auto f = Fila(db, QStringLiteral("SELECT %1 FROM %2 WHERE \"Código\" = ?").arg(citados.join(u", "), Tabla(m)), {código});
    if (!f) return std::nullopt;
    QVariantList r;
    for (int i = 0; i < campos.size(); ++i) r << f->value(i);
    return r;
}

bool VentasGuardadas(QSqlDatabase db, qint64 formaPago, qint64 vendedor, qint64 zona) {
    return Valor(db,
                 QStringLiteral("SELECT EXISTS (SELECT 1 FROM main.Formas_Pago WHERE Código = ?) "
                                "AND EXISTS (SELECT 1 FROM main.Vendedor WHERE Código = ? AND Inhabilitado = 0) "
                                "AND EXISTS (SELECT 1 FROM main.Zonas WHERE Código = ?)"),
                 {formaPago, vendedor, zona}, 0)
               .toInt() != 0;
}

Fuente Lista(const QString& tabla, Vista vista, const QStringList& campos, const std::optional<QString>& patrón) {
    QString columnas = QStringLiteral("*");
    switch (vista) {
    case Vista::Ninguna: break;
    case Vista::Persona: columnas = QStringLiteral("*, ifnull(Nombre, '') || '(' || ifnull(Cédula, '') || ')' AS Vista1"); break;
    case Vista::Placas:
    case Vista::PlacasFiltrado:
        columnas = QStringLiteral("*, ifnull(Placas, '') || ' ' || ifnull(Tipo, '') || ' ' || ifnull(Marca, '') || '") +
                   (vista == Vista::Placas ? QStringLiteral(" ") : QStringLiteral("  ")) + QStringLiteral("' || ifnull(Modelo, '') AS Vista1");
        break;
    }
    Fuente f;
    f.sql = QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM ") + IdentificadorSQL(tabla);
    if (patrón) {
        // "(f1 LIKE ? ESCAPE '\') OR (f2 LIKE ? ...)" with one bound pattern per field.
        QStringList partes;
        for (const QString& c : campos) {
            partes << QStringLiteral("(") + IdentificadorSQL(c) + QStringLiteral(" LIKE ? ESCAPE '\\')");
            f.valores << *patrón;
        }
        f.sql += QStringLiteral(" WHERE ") + partes.join(QStringLiteral(" OR "));
    }
    f.sql += vista == Vista::Placas || vista == Vista::PlacasFiltrado ? QStringLiteral(" ORDER BY Placas COLLATE NOCASE, Código")
                                                                          : QStringLiteral(" ORDER BY Nombre COLLATE NOCASE, Código");
    return f;
}

bool Usado(QSqlDatabase db, const QString& esquema, const QString& tabla, const QString& campo, qint64 código) {
    return Fila(db,
                QStringLiteral("SELECT 1 FROM ") + (esquema.isEmpty() ? QString() : IdentificadorSQL(esquema) + QLatin1Char('.')) +
                    IdentificadorSQL(tabla) + QStringLiteral(" WHERE ") + IdentificadorSQL(campo) + QStringLiteral(" = ? LIMIT 1"),
                {código})
        .has_value();
}

}  // namespace TablaMaestros

// ---- One row of a master as stored now.
namespace TablaMaestros {

std::optional<QSqlRecord> Leo(const Maestro& m, qint64 código) {
    return Fila(ConexiónConjunta(), QStringLiteral("SELECT * FROM %1 WHERE \"Código\" = ?").arg(Tabla(m)), {código});
}

}  // namespace TablaMaestros

// ---- What invoicing reads of the clients and payment forms.
namespace TablaMaestros {

std::optional<QVariant> VendedorDeCliente(QSqlDatabase db, const QVariant& cliente) {
    const auto c = Fila(db, QStringLiteral("SELECT Vendedor FROM main.Clientes WHERE Código = ?"), {cliente});
    if (!c) return std::nullopt;
    return c->value(0);
}

qint64 ClientePorNombreRif(QSqlDatabase db, const QString& nombreRif) {
    return Valor(db, QStringLiteral("SELECT Código FROM \"Consulta Clientes Completo\" WHERE NombreRif = ? ORDER BY Nombre LIMIT 1"),
                 {nombreRif}, 0)
        .toLongLong();
}

QVector<std::pair<qint64, QString>> FormasPago(QSqlDatabase db) {
    QVector<std::pair<qint64, QString>> r;
    for (const QSqlRecord& f : Filas(db, QStringLiteral("SELECT Código, Nombre FROM Formas_Pago ORDER BY Nombre COLLATE NOCASE, Código")))
        r.push_back({f.value(0).toLongLong(), f.value(1).toString()});
    return r;
}

}  // namespace TablaMaestros

// ---- The client as the order windows show it.
namespace TablaMaestros {

std::optional<QSqlRecord> LeoClienteCompleto(QSqlDatabase db, qint64 código) {
    return Fila(db, QStringLiteral("SELECT * FROM \"Consulta Clientes Completo\" WHERE \"Código\" = ?"), {código});
}

}  // namespace TablaMaestros

// ---- Reads of receivables and receptions over master tables.

namespace TablaMaestros {

QVector<QSqlRecord> FormasPagoPorCódigo(QSqlDatabase db) {
    return Filas(db, QStringLiteral("SELECT Código, Nombre, DuraciónDías FROM Formas_Pago ORDER BY Código"));
}

std::optional<QSqlRecord> LeoRifDirecciónCliente(QSqlDatabase db, qint64 cliente) {
    return Fila(db, QStringLiteral("SELECT RIF, Dirección FROM Clientes WHERE Código = ?"), {cliente});
}

}  // namespace TablaMaestros

// ---- The master records a save points at.

namespace TablaMaestros {

namespace {

struct DatosApuntado {
    const char16_t* tabla;
    const char16_t* nombre;
};
// Per Apuntado, in its order: its master table and how a refusal names it.
constexpr DatosApuntado kApuntados[] = {{u"Clientes", u"El cliente seleccionado"},
                                        {u"Vendedor", u"El vendedor del cliente"},
                                        {u"Choferes", u"El chofer seleccionado"},
                                        {u"Vehículos", u"El vehículo seleccionado"}};

}  // namespace

bool Existe(QSqlDatabase db, Apuntado apuntado, qint64 código) {
    const Maestro m = *Buscar(QString::fromUtf16(kApuntados[static_cast<int>(apuntado)].tabla));
    return Fila(db, QStringLiteral("SELECT 1 FROM %1 WHERE \"Código\" = ?").arg(Tabla(m)), {código}).has_value();
}

QString NoExiste(Apuntado apuntado) {
    return QString::fromUtf16(kApuntados[static_cast<int>(apuntado)].nombre) + QStringLiteral(" no existe. Por favor verifique.");
}

}  // namespace TablaMaestros
