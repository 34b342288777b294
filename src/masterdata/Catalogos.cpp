/*
 * Builds the lists and the deletion and duplicate checks of the catalogue windows for Choferes,
 * Operador, Lugares, Máquinas, Vehículos, Clientes and Proveedores. Each Origen function picks a
 * TablaMaestros view and the fields a search text is matched against. It hands
 * TablaMaestros::Lista a contains-pattern only when the text is a real search. ReferenciaCatalogo
 * lists the module tables and fields that can hold a catalogue row's code, and PrimerUso returns
 * the refusal of the first one that does. PrimerRepetido checks a new record for a name, RIF, NIT
 * or code another row already has, and returns the matching message.
 */
#include "masterdata/Catalogos.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/Procedimientos.h"
#include "tables/TablaMaestros.h"

namespace {

using TablaMaestros::Vista;

// The list of the table: every row, or those whose fields hold the search text.
OrigenDatos Origen(Vista vista, const QString& tabla, const QStringList& campos, const QString& texto) {
    // Without a search text the optional stays empty, so the list holds every row. Otherwise
    // PatronContiene turns the text into the pattern matched against the given fields.
    const TablaMaestros::Fuente f =
        TablaMaestros::Lista(tabla, vista, campos, EsTextoBusqueda(texto) ? std::optional<QString>(PatronContiene(texto)) : std::nullopt);
    return {f.sql, f.valores, f.tramos};
}

void ComprueboTabla(const QStringList& tablas, const QString& tabla) {
    // Only a table in the window's own list gets past here. Any other name throws ErrorBD before a
    // list is built or a use is checked.
    if (!tablas.contains(tabla)) throw ErrorBD(QStringLiteral("La tabla \"%1\" no se edita en esta ventana.").arg(tabla));
}

}  // namespace

bool EsTextoBusqueda(const QString& texto) {
    // The prompt kBuscar, "*" and an empty text all mean no filter.
    return texto != QLatin1String("*") && texto != kBuscar && !texto.isEmpty();
}

bool CampoDeNombre(const QString& campo) {
    return campo == QLatin1String("Nombre") || campo == QStringLiteral("Cédula") || campo == QLatin1String("Placas");
}

const QStringList& TablasChoferes() {
    static const QStringList t{QStringLiteral("Choferes"), QStringLiteral("Operador")};
    return t;
}

const QStringList& TablasGenerico() {
    static const QStringList t{QStringLiteral("Lugares"), QStringLiteral("Máquinas")};
    return t;
}

OrigenDatos OrigenChoferes(const QString& tabla, const QString& texto) {
    ComprueboTabla(TablasChoferes(), tabla);
    return Origen(Vista::Persona, tabla, {QStringLiteral("Nombre"), QStringLiteral("Cédula")}, texto);
}

OrigenDatos OrigenGenerico(const QString& tabla, const QString& texto) {
    ComprueboTabla(TablasGenerico(), tabla);
    return Origen(Vista::Ninguna, tabla, {QStringLiteral("Nombre")}, texto);
}

OrigenDatos OrigenVehiculosInicial() {
    // The first vehicle list uses the Placas view with no fields and no text, so it shows every
    // row. Searches use PlacasFiltrado over Placas, Tipo, Marca and Modelo.
    return Origen(Vista::Placas, QStringLiteral("Vehículos"), {}, QString());
}

OrigenDatos OrigenVehiculos(const QString& texto) {
    return Origen(Vista::PlacasFiltrado, QStringLiteral("Vehículos"),
                  {QStringLiteral("Placas"), QStringLiteral("Tipo"), QStringLiteral("Marca"), QStringLiteral("Modelo")}, texto);
}

OrigenDatos OrigenClientes(const QString& texto) {
    return Origen(Vista::Ninguna, QStringLiteral("Clientes"),
                  {QStringLiteral("Nombre"), QStringLiteral("COD_CLI"), QStringLiteral("RIF"), QStringLiteral("Nit"),
                   QStringLiteral("Dirección")},
                  texto);
}

OrigenDatos OrigenProveedores(const QString& texto) {
    return Origen(Vista::Ninguna, QStringLiteral("Proveedores"),
                  {QStringLiteral("Nombre"), QStringLiteral("COD_PROV"), QStringLiteral("RIF"), QStringLiteral("Nit"),
                   QStringLiteral("Dirección")},
                  texto);
}

QString NoSeElimina(const QString& registros, const QString& quien) {
    return QStringLiteral("Existe %1 a este %2 por lo que no podrá eliminarse. Por favor verifique.").arg(registros, quien);
}

QString PrimerUso(std::initializer_list<UsoRegistro> usos, qint64 codigo, QSqlDatabase db) {
    // With a valid db, every check runs on that one connection and names the schema of the file
    // the use lives in. Without one, each check runs on Conexion of its own file with no schema.
    // Uses are tried in the given order, and the first one found gives its message. If none is
    // found the result is an empty text.
    const bool conjunta = db.isValid();
    for (const UsoRegistro& u : usos)
        if (TablaMaestros::Usado(conjunta ? db : Conexion(u.archivo),
                                 conjunta ? (u.archivo == BD::Principal ? kEsquemaPrincipal : kEsquemaModulo) : QString(),
                                 QString::fromUtf8(u.tabla), QString::fromUtf8(u.campo), codigo))
            return u.mensaje;
    return {};
}

namespace {

// The refusal of a catalogue row that records of a kind name.
QString Usado(const char* existe, const char* aEste) {
    // Builds the same sentence as NoSeElimina, but from UTF-8 C strings.
    return QStringLiteral("Existe ") + QString::fromUtf8(existe) + QLatin1Char(' ') + QString::fromUtf8(aEste) +
           QStringLiteral(" por lo que no podrá eliminarse. Por favor verifique.");
}

const char* const kPedidos = "uno o varios pedidos registrados";
const char* const kTickets = "uno o varios tickets de romana registrados";
const char* const kRecepciones = "una o varias recepciones registradas";
const char* const kProducciones = "una o varias producciones registradas";

}  // namespace

// Each catalogue table maps to the module tables and fields that store its code. A table not named
// here gets no checks and an empty text, which is the same answer as no use found.
QString ReferenciaCatalogo(const QString& tabla, qint64 codigo, QSqlDatabase db) {
    constexpr BD M = BD::Modulo;
    if (tabla == QLatin1String("Choferes"))
        return PrimerUso({{M, "PedidoCliente", "Chofer", Usado(kPedidos, "a este chofer")},
                          {M, "TicketRomana", "Chofer", Usado(kTickets, "a este chofer")},
                          {M, "Recepciones", "Chofer", Usado(kRecepciones, "a este chofer")}},
                         codigo, db);
    if (tabla == QLatin1String("Operador"))
        return PrimerUso({{M, "TicketRomana", "Operador", Usado(kTickets, "a este operador")},
                          {M, "Producción", "Operador", Usado(kProducciones, "a este operador")}},
                         codigo, db);
    if (tabla == QStringLiteral("Vehículos"))
        return PrimerUso({{M, "PedidoCliente", "Vehiculo", Usado(kPedidos, "a este vehículo")},
                          {M, "TicketRomana", "Vehiculo", Usado(kTickets, "a este vehículo")},
                          {M, "Recepciones", "Vehículo", Usado(kRecepciones, "a este vehículo")}},
                         codigo, db);
    if (tabla == QLatin1String("Lugares"))
        return PrimerUso({{M, "Recepciones", "Lugar", Usado(kRecepciones, "a este lugar")},
                          {M, "Producción", "Lugar", Usado(kProducciones, "a este lugar")}},
                         codigo, db);
    if (tabla == QStringLiteral("Máquinas"))
        return PrimerUso({{M, "Producción", "Máquina", Usado(kProducciones, "a esta máquina")}}, codigo, db);
    return {};
}

// Empty and "-" both count as not given, so such a RIF, NIT or code is never checked for repeats.
bool Dado(const QString& valor) { return !valor.isEmpty() && valor != QLatin1String("-"); }

PruebaRepetido::PruebaRepetido(const QString& t, const QString& quien, const QString& c) : tabla(t), campoCodigo(c) {
    auto mensaje = [&](const QString& dato) {
        return QStringLiteral("Disculpe, ya existe %1 con ese %2. Por favor verifique.").arg(quien, dato);
    };
    nombre = mensaje(QStringLiteral("nombre"));
    rif = mensaje(QStringLiteral("RIF"));
    nit = mensaje(QStringLiteral("NIT"));
    // The code message names the code field itself: with c "COD_CLI" it reads "ya existe ... con
    // ese COD_CLI".
    codigo = mensaje(c);
}

QString PrimerRepetido(QSqlDatabase db, const PruebaRepetido& p, const TablaMaestros::PersonaNueva& a, bool conNombre) {
    // Buscar is dereferenced without a check, so p.tabla must be a table TablaMaestros knows.
    const TablaMaestros::Maestro maestro = *TablaMaestros::Buscar(p.tabla);
    // Whether another row has that value in the field (letter case ignored).
    auto repetido = [&](const QString& campo, const QString& valor) { return TablaMaestros::Existe(db, maestro, campo, valor); };
    // Name and RIF are compared after BlancosSimples, while NIT and code are compared as entered.
    const QString nombre = BlancosSimples(a.nombre), rif = BlancosSimples(a.rif);
    // The checks run in order: name (only with conNombre), RIF, NIT, code. They stop at the first
    // repeat and return its message.
    if (conNombre && repetido(QStringLiteral("Nombre"), nombre)) return p.nombre;
    if (Dado(rif) && repetido(QStringLiteral("RIF"), rif)) return p.rif;
    if (Dado(a.nit) && repetido(QStringLiteral("Nit"), a.nit)) return p.nit;
    if (Dado(a.codigo) && repetido(p.campoCodigo, a.codigo)) return p.codigo;
    return {};
}
