#include "masterdata/Catalogos.h"

#include "core/BaseDatos.h"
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

namespace {

// A record that names a catalogue row, checked in this order before the row
// is deleted: the catalogue table, the table and field that name it, and the
// words of the refusal.
struct Referencia {
    const char* catálogo;
    const char* tabla;
    const char* campo;
    const char* existe;  // "uno o varios pedidos registrados"
    const char* aEste;   // "a este chofer"
};

const Referencia kReferencias[] = {
    {"Choferes", "PedidoCliente", "Chofer", "uno o varios pedidos registrados", "a este chofer"},
    {"Choferes", "TicketRomana", "Chofer", "uno o varios tickets de romana registrados", "a este chofer"},
    {"Choferes", "Recepciones", "Chofer", "una o varias recepciones registradas", "a este chofer"},
    {"Operador", "TicketRomana", "Operador", "uno o varios tickets de romana registrados", "a este operador"},
    {"Operador", "Producción", "Operador", "una o varias producciones registradas", "a este operador"},
    {"Vehículos", "PedidoCliente", "Vehiculo", "uno o varios pedidos registrados", "a este vehículo"},
    {"Vehículos", "TicketRomana", "Vehiculo", "uno o varios tickets de romana registrados", "a este vehículo"},
    {"Vehículos", "Recepciones", "Vehículo", "una o varias recepciones registradas", "a este vehículo"},
    {"Lugares", "Recepciones", "Lugar", "una o varias recepciones registradas", "a este lugar"},
    {"Lugares", "Producción", "Lugar", "una o varias producciones registradas", "a este lugar"},
    {"Máquinas", "Producción", "Máquina", "una o varias producciones registradas", "a esta máquina"},
};

}  // namespace

QString ReferenciaCatálogo(const QString& tabla, qint64 código) {
    for (const Referencia& r : kReferencias) {
        if (tabla != QString::fromUtf8(r.catálogo)) continue;
        const QString sql = QStringLiteral("SELECT 1 FROM ") + Nombre(QString::fromUtf8(r.tabla)) + QStringLiteral(" WHERE ") +
                            Nombre(QString::fromUtf8(r.campo)) + QStringLiteral(" = ? LIMIT 1");
        if (Fila(Conexión(BD::Módulo), sql, {código}))
            return QStringLiteral("Existe ") + QString::fromUtf8(r.existe) + QLatin1Char(' ') + QString::fromUtf8(r.aEste) +
                   QStringLiteral(" por lo que no podrá eliminarse. Por favor verifique.");
    }
    return {};
}
