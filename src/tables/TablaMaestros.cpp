/*
 * Reads and writes the master tables (clients, suppliers, sellers, payment forms, drivers,
 * operators, vehicles, places, machines) on the joint connection, where each table is named with
 * its file's schema. The writes Alta, Cambio and Baja open a transaction on that connection and
 * run their checks in order: Comparo matches the row as the window read it against the row stored
 * now, Faltantes checks that codes written into pointer columns still name rows, and CamposDe
 * keeps field names to the table's own columns. Only then do they write and confirm. The read
 * functions return typed rows, list sources or search definitions. The kApuntados table lets a
 * save name a pointed-at record, or refuse one whose row is gone.
 */
#include "tables/TablaMaestros.h"
#include "tables/ValorGuardado.h"

#include "platform/sqlite/IdentificadorSQL.h"
#include "platform/numeros/ValoresCaja.h"
#include "platform/sqlite/RecorridoFilas.h"
#include "tables/Comparacion.h"

#include <QHash>
#include <QSqlRecord>
#include <QStringList>

using ValorGuardado::Si;

namespace TablaMaestros {

namespace {

// The masters that Buscar knows, each with its file, table, how a refusal names it, and the field
// that names one of its rows. Built once, on the first call, as a function-local static.
const QVector<Maestro>& Maestros() {
    static const QVector<Maestro> m{
        {BD::Principal, QStringLiteral("Clientes"), QStringLiteral("El cliente"), QStringLiteral("Nombre")},
        {BD::Principal, QStringLiteral("Proveedores"), QStringLiteral("El proveedor"), QStringLiteral("Nombre")},
        {BD::Principal, QStringLiteral("Vendedor"), QStringLiteral("El vendedor"), QStringLiteral("Nombre")},
        {BD::Principal, QStringLiteral("Formas_Pago"), QStringLiteral("La forma de pago"), QStringLiteral("Nombre")},
        {BD::Modulo, QStringLiteral("Choferes"), QStringLiteral("El chofer"), QStringLiteral("Nombre")},
        {BD::Modulo, QStringLiteral("Operador"), QStringLiteral("El operador"), QStringLiteral("Nombre")},
        {BD::Modulo, QStringLiteral("Vehículos"), QStringLiteral("El vehículo"), QStringLiteral("Placas")},
        {BD::Modulo, QStringLiteral("Lugares"), QStringLiteral("El lugar"), QStringLiteral("Nombre")},
        {BD::Modulo, QStringLiteral("Máquinas"), QStringLiteral("La máquina"), QStringLiteral("Nombre")},
    };
    return m;
}

// Schema-qualified and quoted, so the same text works for either file on the joint connection. A
// Principal master gets kEsquemaPrincipal and a Modulo master gets kEsquemaModulo.
QString Tabla(const Maestro& m) { return IdentificadorSQL(Esquema(m)) + QLatin1Char('.') + IdentificadorSQL(m.tabla); }

// The fields given, each a column of the table (names never come from anywhere else).
QStringList CamposDe(QSqlDatabase db, const Maestro& m, const QVariantMap& valores) {
    // Only names found in this list reach the SQL, and the list's own spelling is what gets used.
    // QVariantMap walks its keys in sorted order, and that is the same order as valores.values().
    // Callers rely on this to line up the column names with the bound values.
    const QStringList columnas = Columnas(db, m.tabla, Esquema(m));
    QStringList r;
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
        // An exact, case-sensitive match: a key that differs from the column only in case is
        // refused.
        const int i = columnas.indexOf(it.key(), 0);
        // Thrown at the first unknown key, before any statement runs, so the caller never reaches
        // its Confirmar.
        if (i < 0) throw ErrorBD(QStringLiteral("El campo \"%1\" no pertenece a la tabla %2.").arg(it.key(), m.tabla));
        r << columnas[i];
    }
    return r;
}

// Whether a stored value is still the one read: equal values, or both empty.
bool Igual(const QVariant& antes, const QVariant& ahora) {
    // An invalid QVariant and a NULL both count as empty, so a field read as NULL still matches a
    // NULL stored now.
    const bool nuloAntes = !antes.isValid() || antes.isNull(), nuloAhora = !ahora.isValid() || ahora.isNull();
    if (nuloAntes || nuloAhora) return nuloAntes == nuloAhora;
    // The text comparison catches values that are equal but held in different types. For example,
    // an integer 5 that was read and a text "5" that is stored now count as the same.
    return antes == ahora || antes.toString() == ahora.toString();
}

// How a refusal names a field of the master tables; a field not listed is
// named by its own name.
QString Etiqueta(const QString& campo) {
    // Several columns share one label: the three discount columns all read as "sus descuentos",
    // and the ten auxiliary fields all read as "sus campos auxiliares".
    static const QHash<QString, QString> etiquetas{
        {QStringLiteral("Nombre"), QStringLiteral("su nombre")},
        {QStringLiteral("Cédula"), QStringLiteral("su cédula")},
        {QStringLiteral("Teléfono"), QStringLiteral("su teléfono")},
        {QStringLiteral("Email"), QStringLiteral("su correo")},
        {QStringLiteral("Placas"), QStringLiteral("sus placas")},
        {QStringLiteral("Tipo"), QStringLiteral("su tipo")},
        {QStringLiteral("Marca"), QStringLiteral("su marca")},
        {QStringLiteral("Modelo"), QStringLiteral("su modelo")},
        {QStringLiteral("Año"), QStringLiteral("su año")},
        {QStringLiteral("Color"), QStringLiteral("su color")},
        {QStringLiteral("Capacidad"), QStringLiteral("su capacidad")},
        {QStringLiteral("Observación"), QStringLiteral("su observación")},
        {QStringLiteral("RIF"), QStringLiteral("su RIF")},
        {QStringLiteral("Rif"), QStringLiteral("su RIF")},
        {QStringLiteral("Nit"), QStringLiteral("su NIT")},
        {QStringLiteral("Dirección"), QStringLiteral("su dirección")},
        {QStringLiteral("Contacto"), QStringLiteral("su contacto")},
        {QStringLiteral("TeléfonoContacto"), QStringLiteral("el teléfono de su contacto")},
        {QStringLiteral("CargoContacto"), QStringLiteral("el cargo de su contacto")},
        {QStringLiteral("PagWeb"), QStringLiteral("su página web")},
        {QStringLiteral("COD_CLI"), QStringLiteral("su código")},
        {QStringLiteral("COD_PROV"), QStringLiteral("su código")},
        {QStringLiteral("COD_VEND"), QStringLiteral("su código")},
        {QStringLiteral("Inactivo"), QStringLiteral("su marca de inactivo")},
        {QStringLiteral("Inhabilitado"), QStringLiteral("su marca de inhabilitado")},
        {QStringLiteral("Vendedor"), QStringLiteral("su vendedor")},
        {QStringLiteral("TipoPago"), QStringLiteral("su forma de pago")},
        {QStringLiteral("PrecioPorDefecto"), QStringLiteral("su precio por defecto")},
        {QStringLiteral("Zona"), QStringLiteral("su zona")},
        {QStringLiteral("Grupo"), QStringLiteral("su grupo")},
        {QStringLiteral("PorcentDesc01"), QStringLiteral("sus descuentos")},
        {QStringLiteral("PorcentDesc02"), QStringLiteral("sus descuentos")},
        {QStringLiteral("PorcentDesc03"), QStringLiteral("sus descuentos")},
        {QStringLiteral("MontoLímiteCrédito"), QStringLiteral("su límite de crédito")},
        {QStringLiteral("CantidadFacturasCredito"), QStringLiteral("su cantidad de facturas a crédito")},
        {QStringLiteral("DuraciónDías"), QStringLiteral("su duración en días")},
        {QStringLiteral("NombreReal"), QStringLiteral("su nombre real")},
        {QStringLiteral("CuentaContable"), QStringLiteral("su cuenta contable")},
        {QStringLiteral("BloqueoVendedor"), QStringLiteral("su marca de vendedor único")},
        {QStringLiteral("Mayorista"), QStringLiteral("su marca de mayorista")},
        {QStringLiteral("CompraAlCosto"), QStringLiteral("su marca de compra al costo")},
        {QStringLiteral("VIP"), QStringLiteral("su marca de cliente V.I.P.")},
        {QStringLiteral("JurídicoNatural"), QStringLiteral("su tipo de persona")},
        {QStringLiteral("DomiciliadoResidente"), QStringLiteral("su domicilio")},
        {QStringLiteral("TipoContribuyente"), QStringLiteral("su tipo de contribuyente")},
        {QStringLiteral("FechaCumpleanos"), QStringLiteral("su fecha de cumpleaños")},
        {QStringLiteral("FechaRegistro"), QStringLiteral("su fecha de registro")},
        {QStringLiteral("CampoAux01"), QStringLiteral("sus campos auxiliares")},
        {QStringLiteral("CampoAux02"), QStringLiteral("sus campos auxiliares")},
        {QStringLiteral("CampoAux03"), QStringLiteral("sus campos auxiliares")},
        {QStringLiteral("CampoAux04"), QStringLiteral("sus campos auxiliares")},
        {QStringLiteral("CampoAux05"), QStringLiteral("sus campos auxiliares")},
        {QStringLiteral("CampoAux06"), QStringLiteral("sus campos auxiliares")},
        {QStringLiteral("CampoAux07"), QStringLiteral("sus campos auxiliares")},
        {QStringLiteral("CampoAux08"), QStringLiteral("sus campos auxiliares")},
        {QStringLiteral("CampoAux09"), QStringLiteral("sus campos auxiliares")},
        {QStringLiteral("CampoAux10"), QStringLiteral("sus campos auxiliares")},
    };
    // A field not in the table is named by prefixing it. For example, "Saldo" becomes "su campo
    // Saldo".
    return etiquetas.value(campo, QStringLiteral("su campo ") + campo);
}

// How a refusal shows a field's stored value: a looked-up code by its row's
// name, a real number in the plant's format (never an exponent), other values as stored.
QString TextoAhora(const QString& campo, const QVariant& v) {
    // A NULL value and an empty text both show as "vacío", so a refusal never shows a blank value.
    if (v.isNull() || v.toString().isEmpty()) return QStringLiteral("vacío");
    using FuentesCliente::Lista;
    // The client columns that hold codes of another table. For these the name is looked up, and
    // FueraDeLista marks a disabled seller or a code with no row.
    static const QHash<QString, Lista> listas{{QStringLiteral("Vendedor"), Lista::Vendedores},
                                              {QStringLiteral("TipoPago"), Lista::FormasPago},
                                              {QStringLiteral("Zona"), Lista::Zonas},
                                              {QStringLiteral("Grupo"), Lista::Grupos}};
    if (const auto l = listas.constFind(campo); l != listas.cend()) return FuentesCliente::FueraDeLista(*l, v.toString());
    if (v.typeId() == QMetaType::Double) return TextoNumeroEntero(v, 0, true);
    return v.toString();
}

// The columns a write compares: every field the window read, each with its
// label and its value as stored now.
QVector<Comparacion::Columna<QVariantMap>> ColumnasDe(const QVariantMap& leida) {
    // One compared column for each field of the read row. A column the window did not read is
    // never compared, so a change to it from another station does not cause a refusal.
    QVector<Comparacion::Columna<QVariantMap>> r;
    for (auto it = leida.cbegin(); it != leida.cend(); ++it) {
        const QString campo = it.key();
        // Each lambda captures the field name by value, so each one compares and shows its own key
        // in whatever maps Comparacion passes to it.
        r.push_back({Etiqueta(campo), [campo](const QVariantMap& a, const QVariantMap& b) { return Igual(a.value(campo), b.value(campo)); },
                     [campo](const QVariantMap& f) { return TextoAhora(campo, f.value(campo)); }});
    }
    return r;
}

// Builds the name that refusals use. For example, client 42 becomes "El cliente 42", followed by "
// (name)" when the read row's naming field is not empty. The second member, the feminine flag, is
// true for names such as "La forma de pago" or "La máquina".
Comparacion::Registro RegistroDe(const Maestro& m, qint64 codigo, const QVariantMap& leida) {
    const QString nombre = leida.value(m.campoNombre).toString();
    return {QStringLiteral("%1 %2").arg(m.nombre).arg(codigo) + (nombre.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(nombre)),
            m.nombre.startsWith(QStringLiteral("La "))};
}

// The row as stored now, every field by name; nothing when it is gone.
std::optional<QVariantMap> FilaGuardada(QSqlDatabase db, const Maestro& m, qint64 codigo) {
    // SELECT * brings every column, so the map's keys are the stored column names, which are the
    // same keys the window read.
    const auto f = Fila(db, QStringLiteral("SELECT * FROM %1 WHERE \"Código\" = ?").arg(Tabla(m)), {codigo});
    if (!f) return std::nullopt;
    QVariantMap r;
    for (int i = 0; i < f->count(); ++i) r.insert(f->fieldName(i), f->value(i));
    return r;
}

// The row as stored now, compared on the fields read: the one refusal
// (Comparacion::RegistroModificado, carrying the row as stored) naming the
// row and what changed, or the row gone.
void Comparo(QSqlDatabase db, const Maestro& m, qint64 codigo, const QVariantMap& leida) {
    // When the row is gone, RefusoEliminado must end the call: the next line dereferences ahora
    // and would otherwise have no row.
    const auto ahora = FilaGuardada(db, m, codigo);
    if (!ahora) Comparacion::RefusoEliminado(RegistroDe(m, codigo, leida));
    Comparacion::Compruebo(RegistroDe(m, codigo, leida), ColumnasDe(leida), leida, *ahora);
}

// The records a master's row points at: a code written into one of these
// columns names a row of its table (0, NULL or '' names none).
struct Puntero {
    // The master table that holds the pointer column.
    const char16_t* tabla;
    const char16_t* columna;
    // The table whose Código the column holds. It is looked up in the same file as the master
    // being written.
    const char16_t* apuntada;
    // How the refusal phrase names the pointed-at record.
    const char16_t* nombre;
};
// Only Clientes has entries, so writes to every other master skip the pointer check entirely.
constexpr Puntero kPunteros[] = {{u"Clientes", u"TipoPago", u"Formas_Pago", u"La forma de pago"},
                                 {u"Clientes", u"Vendedor", u"Vendedor", u"El vendedor"},
                                 {u"Clientes", u"Zona", u"Zonas", u"La zona"},
                                 {u"Clientes", u"Grupo", u"GruposClientes", u"El grupo de clientes"}};

// Of the values a write gives, each code whose row is gone, named; the
// refusal, empty when every one names its row. Values not written (a
// stored code the clerk left as it was) are not tested.
QString Faltantes(QSqlDatabase db, const Maestro& m, const QVariantMap& valores) {
    QStringList faltan;
    for (const Puntero& p : kPunteros) {
        // Skips pointers that belong to other masters.
        if (m.tabla != QString::fromUtf16(p.tabla)) continue;
        const auto v = valores.constFind(QString::fromUtf16(p.columna));
        // A pointer that is not written, is NULL, or is blank text names no row and is not tested.
        if (v == valores.cend() || v->isNull() || v->toString().trimmed().isEmpty()) continue;
        // Clave gives nothing for a value that is not a whole key. In that case the existence test
        // below is skipped and the value is refused.
        const std::optional<qint64> clave = ValorGuardado::Clave(*v);
        // Code 0 names no record, like NULL.
        if (clave && *clave == 0) continue;
        // Only the file and the table matter here: Tabla reads nothing else from a Maestro.
        const Maestro apuntada{m.archivo, QString::fromUtf16(p.apuntada), {}, {}};
        if (clave && Fila(db, QStringLiteral("SELECT 1 FROM %1 WHERE \"Código\" = ?").arg(Tabla(apuntada)), {*clave})) continue;
        // Each missing pointer adds one sentence, with its code shown as TextoDeValor formats a
        // record code.
        faltan << QStringLiteral("%1 %2 no existe.").arg(QString::fromUtf16(p.nombre), TextoDeValor(*v, ClaseValor::CodigoRegistro));
    }
    // For example, two missing pointers give "La forma de pago … no existe. El vendedor … no
    // existe. Por favor verifique.". An empty string means every written code names a row.
    return faltan.isEmpty() ? QString() : faltan.join(QLatin1Char(' ')) + QStringLiteral(" Por favor verifique.");
}

}  // namespace

// A linear, case-sensitive search of the registry. Tables outside it, such as
// ProveedoresServicios, Productos or Usuarios, give nothing.
std::optional<Maestro> Buscar(const QString& tabla) {
    for (const Maestro& m : Maestros())
        if (m.tabla == tabla) return m;
    return std::nullopt;
}

QString Esquema(const Maestro& m) { return m.archivo == BD::Principal ? kEsquemaPrincipal : kEsquemaModulo; }

// Only clients and suppliers have a new-person record; the two differ only in their code column.
// Missing keys become empty strings, and JurídicoNatural becomes true when it is a nonzero
// integer.
std::optional<PersonaNueva> LeoPersonaNueva(const Maestro& m, const QVariantMap& v) {
    QString campoCodigo;
    if (m.tabla == QLatin1String("Clientes"))
        campoCodigo = QStringLiteral("COD_CLI");
    else if (m.tabla == QLatin1String("Proveedores"))
        campoCodigo = QStringLiteral("COD_PROV");
    else
        return std::nullopt;
    return PersonaNueva{v.value(QStringLiteral("Nombre")).toString(), v.value(QStringLiteral("RIF")).toString(),
                        v.value(QStringLiteral("Nit")).toString(), v.value(campoCodigo).toString(),
                        v.value(QStringLiteral("JurídicoNatural")).toInt() != 0};
}

// Every step runs inside one transaction on the joint connection. The caller's revision runs
// first, then the pointer check, then the column check, then the insert. Any refusal is thrown
// before Confirmar, so nothing is committed.
qint64 Alta(const Maestro& m, const QVariantMap& valores, const RevisionAlta& revision) {
    QSqlDatabase db = ConexionConjunta();
    Transaccion t(db);
    // An empty revision is skipped. Otherwise a non-empty returned text refuses the new row with
    // that text.
    if (revision)
        if (const QString r = revision(db); !r.isEmpty()) throw AltaRechazada(r);
    if (const QString r = Faltantes(db, m, valores); !r.isEmpty()) throw AltaRechazada(r);
    const QStringList campos = CamposDe(db, m, valores);
    QStringList nombres, marcas;
    for (const QString& c : campos) {
        nombres << IdentificadorSQL(c);
        marcas << QStringLiteral("?");
    }
    // With no fields, the statement falls back to DEFAULT VALUES, because an empty column list
    // cannot be written as "() VALUES ()". The values bind in key order, which is the same order
    // CamposDe walked to build the names.
    const qint64 codigo =
        campos.isEmpty()
            ? Insertar(db, QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(Tabla(m)))
            : Insertar(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(Tabla(m), nombres.join(u", "), marcas.join(u", ")),
                       valores.values());
    t.Confirmar();
    return codigo;
}

// The comparison runs on the row as read, the pointer check only on the changed values, and the
// UPDATE sets only the changed columns. With no changes, the row is still compared and the
// transaction confirmed, so a save with nothing changed still refuses a row that was changed or
// deleted elsewhere.
void Cambio(const Maestro& m, qint64 codigo, const QVariantMap& leida, const QVariantMap& cambios) {
    QSqlDatabase db = ConexionConjunta();
    Transaccion t(db);
    Comparo(db, m, codigo, leida);
    if (const QString r = Faltantes(db, m, cambios); !r.isEmpty()) throw AltaRechazada(r);
    const QStringList campos = CamposDe(db, m, cambios);
    if (!campos.isEmpty()) {
        QStringList asignaciones;
        for (const QString& c : campos) asignaciones << IdentificadorSQL(c) + QStringLiteral(" = ?");
        // The changed values bind in key order, matching the assignments, and the code comes last
        // for the WHERE placeholder.
        QVariantList valores = cambios.values();
        valores << codigo;
        Ejecutar(db, QStringLiteral("UPDATE %1 SET %2 WHERE \"Código\" = ?").arg(Tabla(m), asignaciones.join(u", ")), valores);
    }
    t.Confirmar();
}

// The comparison runs before the usage check, so a row that changed elsewhere is refused as
// changed even when it is also in use.
void Baja(const Maestro& m, qint64 codigo, const QVariantMap& leida, const UsoMaestro& uso) {
    QSqlDatabase db = ConexionConjunta();
    Transaccion t(db);
    Comparo(db, m, codigo, leida);
    // The usage callback returns text naming where the row is used. Any text aborts the delete
    // with ErrorBD, and an empty callback skips the check.
    if (uso) {
        const QString usado = uso(db, codigo);
        if (!usado.isEmpty()) throw ErrorBD(usado);
    }
    Ejecutar(db, QStringLiteral("DELETE FROM %1 WHERE \"Código\" = ?").arg(Tabla(m)), {codigo});
    t.Confirmar();
}

}  // namespace TablaMaestros

// ---- The statements of the users' and master-data rules.
namespace TablaMaestros {

// The same comparison as the writes, run inside the caller's own transaction.
void Compruebo(QSqlDatabase db, const Maestro& m, qint64 codigo, const QVariantMap& leida) { Comparo(db, m, codigo, leida); }

// CamposDe throws for an unknown field, so c always holds exactly one name. SQLite's NOCASE folds
// ASCII letters only. When no row comes back, Valor's default 0 means the value does not exist.
bool Existe(QSqlDatabase db, const Maestro& m, const QString& campo, const QVariant& valor) {
    const QStringList c = CamposDe(db, m, {{campo, valor}});
    return Valor(db, QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ? COLLATE NOCASE").arg(Tabla(m), IdentificadorSQL(c.front())),
                 {valor}, 0)
               .toInt() > 0;
}

// Alta's insert without its transaction, revision or pointer check: it runs on the caller's
// connection, inside the caller's transaction.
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

// Kept out of the registry, so Buscar never finds it; the callers that need it get it from here.
const Maestro& ProveedoresServicios() {
    static const Maestro m{BD::Principal, QStringLiteral("ProveedoresServicios"), QStringLiteral("El proveedor de servicios"),
                           QStringLiteral("Nombre")};
    return m;
}

// The values come back in the order of campos. Nothing is returned when no row has that code.
std::optional<QVariantList> LeoCampos(QSqlDatabase db, const Maestro& m, qint64 codigo, const QStringList& campos) {
    const QStringList columnas = Columnas(db, m.tabla, Esquema(m));
    QStringList citados;
    for (const QString& c : campos) {
        // Called only for its throw, so the error names the field the table lacks.
        if (!columnas.contains(c)) CamposDe(db, m, {{c, {}}});  // names the field the table lacks
        citados << IdentificadorSQL(c);
    }
    const auto f = Fila(db, QStringLiteral("SELECT %1 FROM %2 WHERE \"Código\" = ?").arg(citados.join(u", "), Tabla(m)), {codigo});
    if (!f) return std::nullopt;
    QVariantList r;
    for (int i = 0; i < campos.size(); ++i) r << f->value(i);
    return r;
}

// True only when the payment form and the zone exist and the seller exists with Inhabilitado = 0.
// A NULL in Inhabilitado fails the comparison, so such a seller counts as disabled.
bool VentasGuardadas(QSqlDatabase db, qint64 formaPago, qint64 vendedor, qint64 zona) {
    return Valor(db,
                 QStringLiteral("SELECT EXISTS (SELECT 1 FROM main.Formas_Pago WHERE Código = ?) "
                                "AND EXISTS (SELECT 1 FROM main.Vendedor WHERE Código = ? AND Inhabilitado = 0) "
                                "AND EXISTS (SELECT 1 FROM main.Zonas WHERE Código = ?)"),
                 {formaPago, vendedor, zona}, 0)
               .toInt() != 0;
}

// Builds a list query and keeps its parts in tramos, so the caller can reuse the bare select, the
// searched fields, the pattern and the order separately.
Fuente Lista(const QString& tabla, Vista vista, const QStringList& campos, const std::optional<QString>& patron) {
    QString columnas = QStringLiteral("*");
    switch (vista) {
    case Vista::Ninguna: break;
    // Vista1 shows "Nombre(Cédula)", with a NULL in either field written as ''.
    case Vista::Persona: columnas = QStringLiteral("*, ifnull(Nombre, '') || '(' || ifnull(Cédula, '') || ')' AS Vista1"); break;
    case Vista::Placas:
    case Vista::PlacasFiltrado:
        // Vista1 joins plates, type, make and model. Placas puts one space before the model and
        // PlacasFiltrado puts two; this is the only difference between the two views.
        columnas = QStringLiteral("*, ifnull(Placas, '') || ' ' || ifnull(Tipo, '') || ' ' || ifnull(Marca, '') || '") +
                   (vista == Vista::Placas ? QStringLiteral(" ") : QStringLiteral("  ")) + QStringLiteral("' || ifnull(Modelo, '') AS Vista1");
        break;
    }
    Fuente f;
    // The table name is not schema-qualified, so the connection that runs the query decides which
    // file answers.
    f.sql = QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM ") + IdentificadorSQL(tabla);
    // The select without WHERE or ORDER.
    f.tramos.consulta = f.sql;
    if (patron) {
        // "(f1 LIKE ? ESCAPE '\') OR (f2 LIKE ? ...)" with one bound pattern per field.
        QStringList partes;
        for (const QString& c : campos) {
            // Every field gets its own copy of the same pattern. With ESCAPE '\', the pattern must
            // put a backslash before a literal % or _.
            partes << QStringLiteral("(") + IdentificadorSQL(c) + QStringLiteral(" LIKE ? ESCAPE '\\')");
            f.valores << *patron;
            f.tramos.campos << IdentificadorSQL(c);
        }
        f.sql += QStringLiteral(" WHERE ") + partes.join(QStringLiteral(" OR "));
        f.tramos.patron = *patron;
    }
    // Código breaks ties between equal names or plates, so rows with the same name always come in
    // the same order.
    f.tramos.orden = vista == Vista::Placas || vista == Vista::PlacasFiltrado ? QStringLiteral(" ORDER BY Placas COLLATE NOCASE, Código")
                                                                                : QStringLiteral(" ORDER BY Nombre COLLATE NOCASE, Código");
    f.sql += f.tramos.orden;
    return f;
}

// With an empty schema the table is not qualified, and LIMIT 1 stops at the first row that uses
// the code.
bool Usado(QSqlDatabase db, const QString& esquema, const QString& tabla, const QString& campo, qint64 codigo) {
    return Fila(db,
                QStringLiteral("SELECT 1 FROM ") + (esquema.isEmpty() ? QString() : IdentificadorSQL(esquema) + QLatin1Char('.')) +
                    IdentificadorSQL(tabla) + QStringLiteral(" WHERE ") + IdentificadorSQL(campo) + QStringLiteral(" = ? LIMIT 1"),
                {codigo})
        .has_value();
}

}  // namespace TablaMaestros

// ---- One row of a client or supplier, a driver or a vehicle as stored now.
namespace TablaMaestros {

namespace {

// The fields `campos` (program constants) of the row `código` of the master `tabla`.
std::optional<QSqlRecord> LeoFila(const QString& tabla, const QStringList& campos, qint64 codigo) {
    // Buscar must find the table: the three callers pass only registry names. The columns come
    // back in the order given, and the callers read them by position.
    QStringList citados;
    for (const QString& c : campos) citados << IdentificadorSQL(c);
    return Fila(ConexionConjunta(),
                QStringLiteral("SELECT %1 FROM %2 WHERE \"Código\" = ?").arg(citados.join(u", "), Tabla(*Buscar(tabla))),
                {codigo});
}

// NULL becomes nothing. Any other value goes through toLongLong, so a text that is not a number
// becomes 0.
std::optional<qint64> Entero(const QVariant& v) { return v.isNull() ? std::nullopt : std::optional<qint64>(v.toLongLong()); }

}  // namespace

// Clients and suppliers differ in two positions: the code column (COD_CLI or COD_PROV) and the
// eighth value, which is CampoAux06 for clients and CampoAux03 for suppliers.
std::optional<Empresa> LeoEmpresa(bool cliente, qint64 codigo) {
    const auto f = LeoFila(cliente ? QStringLiteral("Clientes") : QStringLiteral("Proveedores"),
                           {QStringLiteral("Código"), cliente ? QStringLiteral("COD_CLI") : QStringLiteral("COD_PROV"),
                            QStringLiteral("Nombre"), QStringLiteral("RIF"), QStringLiteral("Teléfono"), QStringLiteral("Dirección"),
                            QStringLiteral("Contacto"), cliente ? QStringLiteral("CampoAux06") : QStringLiteral("CampoAux03"),
                            QStringLiteral("Inactivo")},
                           codigo);
    if (!f) return std::nullopt;
    return Empresa{f->value(0).toLongLong(), f->value(1).toString(), f->value(2).toString(), f->value(3).toString(),
                   f->value(4).toString(),   f->value(5).toString(), f->value(6).toString(), f->value(7).toString(),
                   Si(f->value(8))};
}

std::optional<Chofer> LeoChofer(qint64 codigo) {
    const auto f = LeoFila(QStringLiteral("Choferes"),
                           {QStringLiteral("Código"), QStringLiteral("Nombre"), QStringLiteral("Cédula"), QStringLiteral("Teléfono"),
                            QStringLiteral("Email")},
                           codigo);
    if (!f) return std::nullopt;
    return Chofer{f->value(0).toLongLong(), f->value(1).toString(), f->value(2).toString(), f->value(3).toString(),
                  f->value(4).toString()};
}

// Only the year and the capacity keep NULL as nothing; every other field becomes text, with NULL
// as an empty string.
std::optional<Vehiculo> LeoVehiculo(qint64 codigo) {
    const auto f = LeoFila(QStringLiteral("Vehículos"),
                           {QStringLiteral("Código"), QStringLiteral("Placas"), QStringLiteral("Tipo"), QStringLiteral("Marca"),
                            QStringLiteral("Modelo"), QStringLiteral("Color"), QStringLiteral("Año"), QStringLiteral("Capacidad")},
                           codigo);
    if (!f) return std::nullopt;
    Vehiculo v;
    v.codigo = f->value(0).toLongLong();
    v.placas = f->value(1).toString();
    v.tipo = f->value(2).toString();
    v.marca = f->value(3).toString();
    v.modelo = f->value(4).toString();
    v.color = f->value(5).toString();
    v.ano = Entero(f->value(6));
    v.capacidad = Entero(f->value(7));
    return v;
}

}  // namespace TablaMaestros

// ---- What invoicing reads of the clients and payment forms.
namespace TablaMaestros {

// Runs on the given connection, with an unqualified table name. The forms are sorted by name
// case-insensitively, then by code.
QVector<std::pair<qint64, QString>> FormasPago(QSqlDatabase db) {
    QVector<std::pair<qint64, QString>> r;
    for (const QSqlRecord& f : Filas(db, QStringLiteral("SELECT Código, Nombre FROM Formas_Pago ORDER BY Nombre COLLATE NOCASE, Código")))
        r.push_back({f.value(0).toLongLong(), f.value(1).toString()});
    return r;
}

}  // namespace TablaMaestros

// ---- The client as the order windows show it.
namespace TablaMaestros {

// Reads the view "Consulta Clientes Completo" instead of the table, for its NombreRif column. A
// NULL seller becomes 0.
std::optional<ClienteCompleto> LeoClienteCompleto(QSqlDatabase db, qint64 codigo) {
    const auto f = Fila(db, QStringLiteral("SELECT Código, NombreRif, Nombre, RIF, COD_CLI, Dirección, Nit, Teléfono, Contacto, "
                                           "Inactivo, Vendedor FROM \"Consulta Clientes Completo\" WHERE \"Código\" = ?"),
                        {codigo});
    if (!f) return std::nullopt;
    ClienteCompleto c;
    c.codigo = f->value(0).toLongLong();
    c.nombreRif = f->value(1).toString();
    c.nombre = f->value(2).toString();
    c.rif = f->value(3).toString();
    c.codCli = f->value(4).toString();
    c.direccion = f->value(5).toString();
    c.nit = f->value(6).toString();
    c.telefono = f->value(7).toString();
    c.contacto = f->value(8).toString();
    c.inactivo = Si(f->value(9));
    c.vendedor = f->value(10).toLongLong();
    return c;
}

// Returns the stored value untouched, so the caller can tell NULL from 0. Nothing is returned when
// the client row is missing.
std::optional<QVariant> LeoInactivoGuardado(QSqlDatabase db, qint64 cliente) {
    const auto f = Fila(db, QStringLiteral("SELECT Inactivo FROM main.Clientes WHERE \"Código\" = ?"), {cliente});
    if (!f) return std::nullopt;
    return f->value(0);
}

}  // namespace TablaMaestros

// ---- Reads of receivables and receptions over master tables.

namespace TablaMaestros {

// Sorted by code. A NULL DuraciónDías becomes 0 through toInt.
QVector<PlazoPago> FormasPagoPorCodigo(QSqlDatabase db) {
    QVector<PlazoPago> r;
    for (const QSqlRecord& f : Filas(db, QStringLiteral("SELECT Código, Nombre, DuraciónDías FROM Formas_Pago ORDER BY Código")))
        r.push_back({f.value(0).toLongLong(), f.value(1).toString(), f.value(2).toInt()});
    return r;
}

std::optional<RifDireccion> LeoRifDireccionCliente(QSqlDatabase db, qint64 cliente) {
    const auto f = Fila(db, QStringLiteral("SELECT RIF, Dirección FROM Clientes WHERE Código = ?"), {cliente});
    if (!f) return std::nullopt;
    return RifDireccion{f->value(0).toString(), f->value(1).toString()};
}

}  // namespace TablaMaestros

// ---- The master records a save points at.

namespace TablaMaestros {

namespace {

// One row of kApuntados. The table is indexed by the Apuntado's integer value, so its rows must
// stay in the enum's order.
struct DatosApuntado {
    BD archivo;
    const char16_t* tabla;
    const char16_t* nombre;
    const char16_t* campoNombre;
};
// Per Apuntado, in its order: its table, the file that holds it, how a
// refusal names it and the field that names one of its rows.
constexpr DatosApuntado kApuntados[] = {{BD::Principal, u"Clientes", u"El cliente seleccionado", u"Nombre"},
                                        {BD::Principal, u"Vendedor", u"El vendedor del cliente", u"Nombre"},
                                        {BD::Modulo, u"Choferes", u"El chofer seleccionado", u"Nombre"},
                                        {BD::Modulo, u"Vehículos", u"El vehículo seleccionado", u"Placas"},
                                        {BD::Principal, u"Proveedores", u"El proveedor seleccionado", u"Nombre"},
                                        {BD::Modulo, u"Lugares", u"El lugar seleccionado", u"Nombre"},
                                        {BD::Principal, u"Productos", u"El producto seleccionado", u"Nombre"},
                                        {BD::Modulo, u"Operador", u"El operador seleccionado", u"Nombre"},
                                        {BD::Modulo, u"Máquinas", u"La máquina seleccionada", u"Nombre"},
                                        {BD::Principal, u"Formas_Pago", u"La forma de pago seleccionada", u"Nombre"},
                                        {BD::Principal, u"Usuarios", u"El usuario seleccionado", u"Nombre"}};

// The refusal name is left empty: messages take it from kApuntados instead.
Maestro MaestroDe(Apuntado apuntado) {
    const DatosApuntado& a = kApuntados[static_cast<int>(apuntado)];
    return {a.archivo, QString::fromUtf16(a.tabla), {}, QString::fromUtf16(a.campoNombre)};
}

}  // namespace

QString NombreGuardado(QSqlDatabase db, Apuntado apuntado, const QVariant& guardado) {
    // NULL points at none; a value no key matches (a fraction, a text) is
    // named as stored.
    if (guardado.isNull()) return NombreApuntado(db, apuntado, 0);
    if (const auto clave = ValorGuardado::Clave(guardado)) return NombreApuntado(db, apuntado, *clave);
    return CodigoSinFila(guardado);
}

QString CodigoSinFila(const QVariant& guardado) {
    return TextoDeValor(guardado, ClaseValor::CodigoRegistro) + QStringLiteral(" (no existe)");
}

// Looks up the schema-qualified name of the pointed-at table.
bool Existe(QSqlDatabase db, Apuntado apuntado, qint64 codigo) {
    return Fila(db, QStringLiteral("SELECT 1 FROM %1 WHERE \"Código\" = ?").arg(Tabla(MaestroDe(apuntado))), {codigo}).has_value();
}

QString NombreApuntado(QSqlDatabase db, Apuntado apuntado, qint64 codigo) {
    // Code 0 names no record, and no query runs.
    if (codigo == 0) return QStringLiteral("ninguno");
    const Maestro m = MaestroDe(apuntado);
    // On the joint connection by its schema; on one file's own connection its
    // own masters in its transaction, the other file's masters on that file's connection.
    QString tabla = Tabla(m);
    // On a single file's connection, the other file's masters are read through that file's own
    // connection. The table name then drops its schema, because a file's own connection reaches it
    // unqualified.
    if (db.connectionName() != ConexionConjunta().connectionName()) {
        const QSqlDatabase propia = Conexion(m.archivo);
        if (db.connectionName() != propia.connectionName()) db = propia;
        tabla = IdentificadorSQL(m.tabla);
    }
    const auto f = Fila(db, QStringLiteral("SELECT %1 FROM %2 WHERE \"Código\" = ?").arg(IdentificadorSQL(m.campoNombre), tabla), {codigo});
    if (!f) return CodigoSinFila(codigo);
    const QString nombre = f->value(0).toString().trimmed();
    // A row with a blank name is shown by its code. For example, code 12 with an empty Nombre
    // gives "12", and a code with no row gives CodigoSinFila(12).
    return nombre.isEmpty() ? QString::number(codigo) : nombre;
}

QString NoExiste(Apuntado apuntado) {
    // For example, the Choferes row gives "El chofer seleccionado no existe. Por favor
    // verifique.".
    return QString::fromUtf16(kApuntados[static_cast<int>(apuntado)].nombre) + QStringLiteral(" no existe. Por favor verifique.");
}

QString NoExisten(QSqlDatabase db, const QVector<std::pair<Apuntado, qint64>>& apuntados) {
    QVector<ApuntadoNombrado> nombrados;
    // An empty name makes FrasesNoExisten fall back to the table's own phrase.
    for (const auto& [apuntado, codigo] : apuntados) nombrados.push_back({apuntado, codigo, {}});
    return NoExistenNombrados(db, nombrados);
}

ValorGuardado::Copiado<qint64> ApuntadoCopiado(QSqlDatabase db, Apuntado apuntado, const QVariant& guardado, const QString& que,
                                               const QString& deQuien) {
    // ClaveCopiada decides first whether the stored value is a usable key. Only a key it accepts
    // is then checked for a row.
    ValorGuardado::Copiado<qint64> r = ValorGuardado::ClaveCopiada(guardado, que, deQuien);
    if (r.valor && !Existe(db, apuntado, *r.valor)) {
        // For example, que "El vendedor", key 15 and deQuien "del cliente 8" give "El vendedor 15
        // del cliente 8 no existe.". The key is then cleared, so the caller keeps only the
        // refusal.
        r.rechazo = que + QLatin1Char(' ') + QString::number(*r.valor) + QLatin1Char(' ') + deQuien + QStringLiteral(" no existe.");
        r.valor.reset();
    }
    return r;
}

QStringList FrasesApuntados(QSqlDatabase db, const Comparacion::Registro& registro, const QVector<CopiaApuntada>& copias) {
    // "El pedido 00000012" points: "del pedido 00000012"; "La recepción 194": "de la recepción 194".
    const QString deQuien = (registro.femenino ? QStringLiteral("de la ") : QStringLiteral("del ")) +
                            registro.nombre.mid(registro.nombre.indexOf(QLatin1Char(' ')) + 1);
    QStringList frases;
    for (const CopiaApuntada& c : copias) {
        // A code 0 points at none (an order with no client picked): copied as it is.
        if (ValorGuardado::Clave(c.guardado) == 0) continue;
        if (const auto r = ApuntadoCopiado(db, c.apuntado, c.guardado, c.que, deQuien); !r.valor) frases << r.rechazo;
    }
    return frases;
}

ValorGuardado::Copiado<qint64> VendedorParaDocumento(QSqlDatabase db, qint64 cliente, qint64 defecto) {
    // Client 0, or a client whose row is gone, gets the default seller without any refusal.
    const auto c = cliente == 0 ? std::nullopt
                                : Fila(db, QStringLiteral("SELECT Vendedor, Nombre FROM main.Clientes WHERE Código = ?"), {cliente});
    if (!c) return {defecto, {}};
    const QVariant& guardado = c->value(0);
    // Counts as no seller: NULL, blank text, or a numeric 0 when no seller has code 0. If a seller
    // with code 0 exists, the 0 is copied like any other code.
    const bool vacio = guardado.isNull() || (!EsNumero(guardado) && guardado.toString().trimmed().isEmpty()) ||
                       (EsNumero(guardado) && ValorGuardado::Clave(guardado) == 0 && !Existe(db, Apuntado::Vendedor, 0));
    if (vacio) return {defecto, {}};
    const QString nombre = c->value(1).toString().trimmed();
    // The refusal names the client by its trimmed name, or by its code when the name is blank.
    return ApuntadoCopiado(db, Apuntado::Vendedor, c->value(0), QStringLiteral("El vendedor"),
                           QStringLiteral("del cliente ") + (nombre.isEmpty() ? QString::number(cliente) : nombre));
}

QStringList FrasesNoExisten(QSqlDatabase db, const QVector<ApuntadoNombrado>& apuntados) {
    QStringList faltan;
    for (const ApuntadoNombrado& a : apuntados)
        if (!Existe(db, a.apuntado, a.codigo))
            faltan << (a.nombre.isEmpty() ? QString::fromUtf16(kApuntados[static_cast<int>(a.apuntado)].nombre) : a.nombre) +
                          QStringLiteral(" no existe.");
    return faltan;
}

QString NoExistenNombrados(QSqlDatabase db, const QVector<ApuntadoNombrado>& apuntados) {
    return ValorGuardado::RechazoCopiados(FrasesNoExisten(db, apuntados));
}

}  // namespace TablaMaestros

namespace TablaMaestros {

// Always runs on the main file's own connection. The second column is the disabled flag for
// sellers and the constant 0 for the other lists. Only the first row counts.
QString FuentesCliente::FueraDeLista(Lista lista, const QString& codigo) {
    QString sql;
    switch (lista) {
    case Lista::FormasPago: sql = QStringLiteral("SELECT Nombre, 0 FROM Formas_Pago WHERE \"Código\" = ?"); break;
    case Lista::Vendedores: sql = QStringLiteral("SELECT Nombre, Inhabilitado FROM Vendedor WHERE \"Código\" = ?"); break;
    case Lista::Zonas: sql = QStringLiteral("SELECT Nombre, 0 FROM Zonas WHERE \"Código\" = ?"); break;
    case Lista::Grupos: sql = QStringLiteral("SELECT Nombre, 0 FROM GruposClientes WHERE \"Código\" = ?"); break;
    }
    std::optional<QString> r;
    RecorroFilas(Conexion(BD::Principal), sql, {codigo}, [&r](const FilaSQL& f) {
        if (r) return;
        r = f.value(0).toString();
        if (f.value(1).toLongLong() != 0) *r += QStringLiteral(" (inhabilitado)");
    });
    // A code with no row is shown with " (no existe)" appended, for example "7 (no existe)".
    return r ? *r : codigo + QStringLiteral(" (no existe)");
}

QVector<Vendedor> LeoVendedores() {
    QVector<Vendedor> r;
    // Every seller, disabled ones included, sorted by name case-insensitively, then by code.
    RecorroFilas(Conexion(BD::Principal),
                 QStringLiteral("SELECT \"Código\", Nombre FROM Vendedor ORDER BY Nombre COLLATE NOCASE, \"Código\""), {},
                 [&r](const FilaSQL& f) { r.push_back({f.value(0).toLongLong(), f.value(1).toString()}); });
    return r;
}

const BusquedaDeReporte& BusquedaCliente() {
    static const BusquedaDeReporte b{
        QStringLiteral("Select Código, NombreRif, Nombre as ElNombre From [Consulta Clientes Completo] Where Código>0 "),
        QStringLiteral(" Order by Nombre;"), QStringLiteral("NombreRif"), false};
    return b;
}

namespace {

// A person's pick: the name and its second field (RIF, id card) shown together.
BusquedaDeReporte BusquedaPersona(const QString& tabla, const QString& segundo, bool modulo) {
    // Both NULLs become '', so a person with no second field still shows their name. The second
    // field is spliced into the SQL as given; the callers here pass only fixed column names.
    const QString nombre = QStringLiteral("ifnull(Nombre,'') || ' ' || ifnull(%1,'')").arg(segundo);
    return {QStringLiteral("Select Código, %1 as NombreRif, Nombre as ElNombre From [%2] Where Código>0 ").arg(nombre, tabla),
            QStringLiteral(" Order by Nombre;"), nombre, modulo};
}

}  // namespace

const BusquedaDeReporte& BusquedaProveedor() {
    // Suppliers are searched in the main file, shown as name and RIF.
    static const BusquedaDeReporte b = BusquedaPersona(QStringLiteral("Proveedores"), QStringLiteral("Rif"), false);
    return b;
}

const BusquedaDeReporte& BusquedaChofer() {
    // Drivers are searched in the module file, shown as name and id card.
    static const BusquedaDeReporte b = BusquedaPersona(QStringLiteral("Choferes"), QStringLiteral("Cédula"), true);
    return b;
}

const BusquedaDeReporte& BusquedaVehiculo() {
    // The display joins plates, type, make, model and color, while ElNombre and the ordering use
    // the plates alone.
    static const QString nombre = QStringLiteral(
        "ifnull(Placas,'') || ' ' || ifnull(Tipo,'') || ' ' || ifnull(Marca,'') || ' ' || ifnull(Modelo,'') || ' ' || ifnull(Color,'')");
    static const BusquedaDeReporte b{
        QStringLiteral("Select Código, %1 as NombreRif, Placas as ElNombre From [Vehículos] Where Código>0 ").arg(nombre),
        QStringLiteral(" Order by Placas;"), nombre, true};
    return b;
}

}  // namespace TablaMaestros
