#include "masterdata/Catalogos.h"

#include "platform/BaseDatos.h"
#include "core/Procedimientos.h"

namespace {

// Lists sort as the user reads them: letter case ignored.
const QString kPorNombre = QStringLiteral(" ORDER BY Nombre COLLATE NOCASE, Código");

// "(f1 LIKE ? ESCAPE '\') OR (f2 LIKE ? ...)" with one bound pattern per field.
QString Condición(const QStringList& campos, const QString& texto, QVariantList& valores) {
    QStringList partes;
    const QString patrón = PatrónContiene(texto);
    for (const QString& c : campos) {
        partes << QStringLiteral("(") + Nombre(c) + QStringLiteral(" LIKE ? ESCAPE '\\')");
        valores << patrón;
    }
    return partes.join(QStringLiteral(" OR "));
}

// The source "SELECT <columnas> FROM <tabla> [WHERE ...] <orden>".
OrigenDatos Origen(const QString& columnas, const QString& tabla, const QStringList& campos, const QString& texto,
                   const QString& orden) {
    OrigenDatos o;
    o.sql = QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM ") + Nombre(tabla);
    if (EsTextoBúsqueda(texto)) o.sql += QStringLiteral(" WHERE ") + Condición(campos, texto, o.valores);
    o.sql += orden;
    return o;
}

void ComprueboTabla(const QStringList& tablas, const QString& tabla) {
    if (!tablas.contains(tabla)) throw ErrorBD(QStringLiteral("La tabla \"%1\" no se edita en esta ventana.").arg(tabla));
}

const QString kVistaChofer = QStringLiteral("*, ifnull(Nombre, '') || '(' || ifnull(Cédula, '') || ')' AS Vista1");

}  // namespace

bool EsTextoBúsqueda(const QString& texto) {
    return texto != QLatin1String("*") && texto != kBuscar && !texto.isEmpty();
}

bool CampoDeNombre(const QString& campo) {
    return campo == QLatin1String("Nombre") || campo == QStringLiteral("Cédula") || campo == QLatin1String("Placas");
}

const QStringList& TablasChoferes() {
    static const QStringList t{QStringLiteral("Choferes"), QStringLiteral("Operador")};
    return t;
}

const QStringList& TablasGenérico() {
    static const QStringList t{QStringLiteral("Lugares"), QStringLiteral("Máquinas")};
    return t;
}

OrigenDatos OrigenChoferes(const QString& tabla, const QString& texto) {
    ComprueboTabla(TablasChoferes(), tabla);
    return Origen(kVistaChofer, tabla, {QStringLiteral("Nombre"), QStringLiteral("Cédula")}, texto, kPorNombre);
}

OrigenDatos OrigenGenérico(const QString& tabla, const QString& texto) {
    ComprueboTabla(TablasGenérico(), tabla);
    return Origen(QStringLiteral("*"), tabla, {QStringLiteral("Nombre")}, texto, kPorNombre);
}

namespace {
const QString kPorPlacas = QStringLiteral(" ORDER BY Placas COLLATE NOCASE, Código");
QString VistaVehículo(const QString& entreMarcaYModelo) {
    return QStringLiteral("*, ifnull(Placas, '') || ' ' || ifnull(Tipo, '') || ' ' || ifnull(Marca, '') || '") +
           entreMarcaYModelo + QStringLiteral("' || ifnull(Modelo, '') AS Vista1");
}
}  // namespace

OrigenDatos OrigenVehículosInicial() {
    return Origen(VistaVehículo(QStringLiteral(" ")), QStringLiteral("Vehículos"), {}, QString(), kPorPlacas);
}

OrigenDatos OrigenVehículos(const QString& texto) {
    return Origen(VistaVehículo(QStringLiteral("  ")), QStringLiteral("Vehículos"),
                  {QStringLiteral("Placas"), QStringLiteral("Tipo"), QStringLiteral("Marca"), QStringLiteral("Modelo")}, texto,
                  kPorPlacas);
}

OrigenDatos OrigenClientes(const QString& texto) {
    return Origen(QStringLiteral("*"), QStringLiteral("Clientes"),
                  {QStringLiteral("Nombre"), QStringLiteral("COD_CLI"), QStringLiteral("RIF"), QStringLiteral("Nit"),
                   QStringLiteral("Dirección")},
                  texto, kPorNombre);
}

OrigenDatos OrigenProveedores(const QString& texto) {
    return Origen(QStringLiteral("*"), QStringLiteral("Proveedores"),
                  {QStringLiteral("Nombre"), QStringLiteral("COD_PROV"), QStringLiteral("RIF"), QStringLiteral("Nit"),
                   QStringLiteral("Dirección")},
                  texto, kPorNombre);
}

QString PrimerUso(std::initializer_list<UsoRegistro> usos, qint64 código, QSqlDatabase db) {
    const bool conjunta = db.isValid();
    for (const UsoRegistro& u : usos)
        if (Fila(conjunta ? db : Conexión(u.archivo),
                 QStringLiteral("SELECT 1 FROM ") +
                     (conjunta ? Nombre(u.archivo == BD::Principal ? kEsquemaPrincipal : kEsquemaMódulo) + QLatin1Char('.') : QString()) +
                     Nombre(QString::fromUtf8(u.tabla)) + QStringLiteral(" WHERE ") +
                     Nombre(QString::fromUtf8(u.campo)) + QStringLiteral(" = ? LIMIT 1"),
                 {código})
                .has_value())
            return u.mensaje;
    return {};
}

namespace {

// The refusal of a catalogue row that records of a kind name.
QString Usado(const char* existe, const char* aEste) {
    return QStringLiteral("Existe ") + QString::fromUtf8(existe) + QLatin1Char(' ') + QString::fromUtf8(aEste) +
           QStringLiteral(" por lo que no podrá eliminarse. Por favor verifique.");
}

const char* const kPedidos = "uno o varios pedidos registrados";
const char* const kTickets = "uno o varios tickets de romana registrados";
const char* const kRecepciones = "una o varias recepciones registradas";
const char* const kProducciones = "una o varias producciones registradas";

}  // namespace

QString ReferenciaCatálogo(const QString& tabla, qint64 código, QSqlDatabase db) {
    constexpr BD M = BD::Módulo;
    if (tabla == QLatin1String("Choferes"))
        return PrimerUso({{M, "PedidoCliente", "Chofer", Usado(kPedidos, "a este chofer")},
                          {M, "TicketRomana", "Chofer", Usado(kTickets, "a este chofer")},
                          {M, "Recepciones", "Chofer", Usado(kRecepciones, "a este chofer")}},
                         código, db);
    if (tabla == QLatin1String("Operador"))
        return PrimerUso({{M, "TicketRomana", "Operador", Usado(kTickets, "a este operador")},
                          {M, "Producción", "Operador", Usado(kProducciones, "a este operador")}},
                         código, db);
    if (tabla == QStringLiteral("Vehículos"))
        return PrimerUso({{M, "PedidoCliente", "Vehiculo", Usado(kPedidos, "a este vehículo")},
                          {M, "TicketRomana", "Vehiculo", Usado(kTickets, "a este vehículo")},
                          {M, "Recepciones", "Vehículo", Usado(kRecepciones, "a este vehículo")}},
                         código, db);
    if (tabla == QLatin1String("Lugares"))
        return PrimerUso({{M, "Recepciones", "Lugar", Usado(kRecepciones, "a este lugar")},
                          {M, "Producción", "Lugar", Usado(kProducciones, "a este lugar")}},
                         código, db);
    if (tabla == QStringLiteral("Máquinas"))
        return PrimerUso({{M, "Producción", "Máquina", Usado(kProducciones, "a esta máquina")}}, código, db);
    return {};
}
