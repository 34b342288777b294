// The sample plant: the generator's small plant over the last thirty days,
// then the clerk's password and rights and the scale settings written with
// the program's own database access.
#include "Muestra.h"

#include "Generador.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/Esquema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlRecord>
#include <QRandomGenerator>
#include <stdexcept>

namespace muestra {

namespace {

// The generator's second user, one of the office's order and invoice clerks.
constexpr int kCodigoOficinista = 2;
// The first account: CrearMuestra hands its fresh password to the generator as the first account's
// password, and LeerDerechos gives it the first account's rights while it has no rights row of its
// own.
constexpr int kCodigoSupervisor = 1;
// The sample's period in days, both ends counted: CrearMuestra sets the first day to the last day
// plus 1 − 30, so a last day of 30 June gives 1 June to 30 June.
constexpr int kDias = 30;
// The seeds tried are this one plus 0 to 39, in that order, so the same last day and hour give the
// same data on every run.
constexpr std::uint64_t kPrimeraSemilla = 20250630;
// Seeds tried before CrearMuestra gives up and reports the states the last seed still lacked.
constexpr int kIntentos = 40;
// About twenty orders a working day.
constexpr double kEscala = 0.002;

// The full path of one of the four files inside the folder, under the name NombreArchivo gives it.
QString Ruta(const QString& carpeta, BD bd) { return QDir(carpeta).filePath(NombreArchivo(bd)); }

// Removes all four files whether or not each one exists; the connections are closed first so that
// no open one goes on using a removed file.
void QuitoArchivos(const QString& carpeta) {
    CerrarConexiones();
    for (BD bd : {BD::Principal, BD::Modulo, BD::Auditoria, BD::Temporal}) QFile::remove(Ruta(carpeta, bd));
}

// Letter case does not count at login: lower-case letters and digits, none
// easily mistaken for another.
QString Contrasena() {
    // 31 characters: the 26 letters minus i, l and o, and the digits minus 0 and 1.
    static const QString alfabeto = QStringLiteral("abcdefghjkmnpqrstuvwxyz23456789");
    QString r;
    // Ten picks from the system generator, not from the seed, so the passwords differ on every run
    // even when the data do not; 31 choices each give 31^10 (about 8·10^14) passwords.
    for (int i = 0; i < 10; ++i) r += alfabeto[int(QRandomGenerator::system()->bounded(quint32(alfabeto.size())))];
    return r;
}

// One state the sample must show, counted by one query on one of the files; a count of zero means
// the state is missing.
struct Estado {
    const char* nombre;
    BD bd;
    const char* sql;  // counts the rows that show it; ? is the day four days before the last
};

}  // namespace

// The fields set to 1 in the clerk's rights row; each must be a known permission column or
// CrearMuestra throws. The menu fields mnuArch, mnuOper, mnuRecep and mnuRep are listed because an
// entry counts as open only when its menu's field is set too; mnuSeg is absent, so the Seguridad
// menu stays closed to the clerk.
const QStringList& DerechosOficinista() {
    static const QStringList campos = {
        // Archivos: the masters an office clerk keeps.
        "mnuArch", "mnuArchChoferes", "mnuArchVehiculs", "mnuArchOperador", "mnuArchLugares", "mnuArchMáquinas",
        "mnuArchProv", "mnuArchCli",
        // Despacho: an order from entry to invoice, its prints and receivables.
        "mnuOper", "mnuOperRegPed", "mnuOperImprPed", "mnuOperAnulPed", "mnuOperEdicPed", "mnuOperAutorizarCarga",
        "mnuOperAutorizarCargaImpresion", "mnuOperPesarPedidoGranel", "mnuOperPesarPedidoSacos",
        "mnuOperImprimirTicketPedidoRomana", "mnuOperFacturarPedido", "mnuOperImprimirFactura", "mnuOperCxC",
        "mnuOperNotaEntrega", "mnuOperNotaEntregaImprimir", "mnuOperNotaDébito", "mnuOperImpNotaDébito",
        // Recepción and Reportes.
        "mnuRecep", "mnuRecepEntrada", "mnuRecepEntradaProd", "mnuRecepEntradaProdSacos", "mnuRecepRegProduc",
        "mnuRep", "mnuRepPed", "mnuRepProm", "mnuRepPesoNeto", "mnuRepCuentas", "mnuRepVentas", "mnuRepMonitorRomana",
        // Operation rights: the local series and payments.
        "PuedeFacturarLocal", "PuedeVerOperLocales", "PuedeImprimirLocales", "PuedeVerLocalesMonitor", "PuedeCobrar"};
    // A function-local static, built once on first call and shared by every caller.
    return campos;
}

// Every menu entry and operation right the rights editor shows. The order matters:
// DescribirDerechos writes one line each time the menu changes, so each menu's entries must stay
// together, and entries with an empty menu are operation rights.
const QVector<EntradaMenu>& EntradasDerechos() {
    static const QVector<EntradaMenu> entradas = [] {
        struct {
            const char* campo;
            const char* menuPrincipal;
            const char* titulo;
        } const t[] = {
            // Captions as the main window's menus show them; the operation
            // rights as the rights editor names them.
            {"mnuArchCOnfig", "Archivos", "Configuración"},
            {"mnuArchBaseDAtos", "Archivos", "Base de datos"},
            {"mnuArchChoferes", "Archivos", "Choferes"},
            {"mnuArchCli", "Archivos", "Clientes"},
            {"mnuArchLugares", "Archivos", "Ubicaciones"},
            {"mnuArchMáquinas", "Archivos", "Máquinas"},
            {"mnuArchProv", "Archivos", "Proveedores"},
            {"mnuArchOperador", "Archivos", "Operadores"},
            {"mnuArchVehiculs", "Archivos", "Vehiculos"},
            {"mnuArchAjustPrec", "Archivos", "Ajustador de Precios"},
            {"mnuOperRegPed", "Despacho", "Registro de Pedidos"},
            {"mnuOperImprPed", "Despacho", "Imprimir Pedidos"},
            {"mnuOperAnulPed", "Despacho", "Estatus de Pedidos"},
            {"mnuOperEdicPed", "Despacho", "Edición del pedido"},
            {"mnuOperReplicaPedidos", "Despacho", "Replicador de Pedidos"},
            {"mnuOperAutorizarCarga", "Despacho", "Tomar Peso Inicial"},
            {"mnuOperAutorizarCargaEditar", "Despacho", "Editar Peso Inicial"},
            {"mnuOperAutorizarCargaImpresion", "Despacho", "Imprimir Autorización"},
            {"mnuOperPesarPedidoGranel", "Despacho", "Pesar Pedido Granel"},
            {"mnuOperPesarPedidoSacos", "Despacho", "Pesar Pedido Sacos"},
            {"mnuOperImprimirTicketPedidoRomana", "Despacho", "Imprimir Consolidado de Tickets"},
            {"mnuOperFacturarPedido", "Despacho", "Facturar Pedido"},
            {"mnuOperImprimirFactura", "Despacho", "Imprimir Factura"},
            {"mnuOperAjustNumControl", "Despacho", "Ajustar Número de Control"},
            {"mnuOperReplicadorFactura", "Despacho", "Replicador de Factura"},
            {"mnuOperNotaEntrega", "Despacho", "Elaborar Nota de Entrega"},
            {"mnuOperNotaEntregaImprimir", "Despacho", "Imprimir Nota de Entrega"},
            {"mnuOperNotaDébito", "Despacho", "Elaborar Nota de Débito"},
            {"mnuOperImpNotaDébito", "Despacho", "Imprimir Nota de Débito"},
            {"mnuOperCxC", "Despacho", "Cuentas por Cobrar"},
            {"mnuRecepEntrada", "Recepción", "Registro de Entradas (Materia Prima)"},
            {"mnuRecepEntradaProd", "Recepción", "Registro de Entradas (Producto Terminado GRANEL)"},
            {"mnuRecepEntradaProdSacos", "Recepción", "Registro de Entradas (Producto Terminado SACOS)"},
            {"mnuRecepEntradaAnulacion", "Recepción", "Anulación de Entradas"},
            {"mnuRecepRegProduc", "Recepción", "Registro de Producción"},
            {"mnuRepMonitorRomana", "Reportes", "Monitor de Romana"},
            {"mnuRepCuentas", "Reportes", "Cuentas"},
            {"mnuRepPed", "Reportes", "Pedidos"},
            {"mnuRepProm", "Reportes", "Promedios"},
            {"mnuRepPesoNeto", "Reportes", "Pesos Netos"},
            {"mnuRepVentas", "Reportes", "Ventas"},
            {"mnuSegUsu", "Seguridad", "Gestión de Usuarios"},
            {"PuedePesarManual", "", "Puede pesar manual"},
            {"PuedeFacturarLocal", "", "Puede facturar local"},
            {"PuedeAnularPedidoPesado", "", "Puede anular Pedidos pesados"},
            {"PuedeAnularPedidoFacturado", "", "Puede anular Pedidos facturados"},
            {"PuedeCobrar", "", "Puede cobrar Facturas"},
            {"PuedeImprimirLocales", "", "Puede Imprimir Locales"},
            {"PuedeAutorizarDiferencia", "", "Puede Autorizar Diferencias"},
            {"PuedeEliminarRecepcion", "", "Puede Eliminar Recepción"},
            {"PuedeVerOperLocales", "", "Puede ver Pedidos Locales"},
            {"PuedeModificarUbicación", "", "Puede Cambiar Ubicación, Peso Ext, Guía"},
            {"PuedeReactivarPedidos", "", "Puede Reactivar Pedidos Anulados"},
            {"PuedeVerLocalesMonitor", "", "Puede ver Locales en Monitor"},
            {"PuedeCambiarMaterialRecep", "", "Puede Cambiar Material recibido"},
        };
        // Converted from UTF-8 because several fields and captions hold accented letters, such as
        // mnuArchMáquinas.
        QVector<EntradaMenu> r;
        for (const auto& e : t) r.push_back({QString::fromUtf8(e.campo), QString::fromUtf8(e.menuPrincipal), QString::fromUtf8(e.titulo)});
        return r;
    }();
    return entradas;
}

namespace {

// The rights field of each menu on the menu bar: an entry opens only when its menu does.
QString CampoMenu(const QString& menuPrincipal) {
    // Built once; value() gives an empty string for a menu not listed, so entries of such a menu
    // cannot count as open.
    static const QHash<QString, QString> campos{{QStringLiteral("Archivos"), QStringLiteral("mnuArch")},
                                               {QStringLiteral("Despacho"), QStringLiteral("mnuOper")},
                                               {QStringLiteral("Recepción"), QStringLiteral("mnuRecep")},
                                               {QStringLiteral("Reportes"), QStringLiteral("mnuRep")},
                                               {QStringLiteral("Seguridad"), QStringLiteral("mnuSeg")}};
    return campos.value(menuPrincipal);
}

}  // namespace

// Reads an account's rights from the Usuarios table of the module file, keeping only the known
// permission fields that the row has and that are not zero; filaCreada tells whether that row
// exists at all.
DerechosCuenta LeerDerechos(const QString& carpeta, int codigo) {
    DerechosCuenta d;
    try {
        // Empty when the account has no rights row yet, which sends the code to the first-login
        // rule below.
        const auto fila = Fila(Conexion(Ruta(carpeta, BD::Modulo)), QStringLiteral("SELECT * FROM Usuarios WHERE Usuario = ?"), {codigo});
        if (fila) {
            d.filaCreada = true;
            for (const QString& campo : CamposPermisos())
                if (fila->contains(campo) && fila->value(campo).toInt() != 0) d.campos << campo;
        } else {
            // The first login of the first account gives it the first account's rights; any other account gets none.
            const QVariant nombre = Valor(Conexion(Ruta(carpeta, BD::Principal)), QStringLiteral("SELECT Nombre FROM Usuarios WHERE Código = ?"),
                                          {codigo});
            // Both the code and the name must match; the supervisor renamed, or any other account,
            // leaves the list empty.
            if (codigo == kCodigoSupervisor && nombre.toString() == kSupervisor) d.campos = DerechosPrimeraCuenta();
        }
    } catch (const ErrorBD& e) {
        // Database errors reach the caller as std::runtime_error with the database's description.
        throw std::runtime_error(e.Descripcion().toStdString());
    }
    return d;
}

// Turns a list of rights fields into lines for a person to read. For example, {mnuOper,
// mnuOperRegPed, PuedeCobrar} gives "  Despacho: Registro de Pedidos", then "  Derechos: Puede
// cobrar Facturas", then one "  Sin:" line naming every other menu entry with its menu.
QStringList DescribirDerechos(const QStringList& campos) {
    QStringList lineas, derechos, faltan;
    QString menuPrincipal;
    QStringList abre;
    // Writes the current menu's open entries as one line and empties them; a menu with no open
    // entry writes nothing.
    const auto cierro = [&] {
        if (!abre.isEmpty()) lineas << QStringLiteral("  %1: %2").arg(menuPrincipal, abre.join(QStringLiteral(", ")));
        abre.clear();
    };
    for (const EntradaMenu& e : EntradasDerechos()) {
        // Operation rights are listed only when held; one not held is not reported in the "Sin"
        // line.
        if (e.menuPrincipal.isEmpty()) {
            if (campos.contains(e.campo)) derechos << e.titulo;
            continue;
        }
        // A new menu closes the previous one's line; if a menu turned up again later in the table
        // it would get a second line.
        if (e.menuPrincipal != menuPrincipal) {
            cierro();
            menuPrincipal = e.menuPrincipal;
        }
        if (campos.contains(e.campo) && campos.contains(CampoMenu(e.menuPrincipal)))
            abre << e.titulo;
        else
            faltan << QStringLiteral("%1 (%2)").arg(e.titulo, e.menuPrincipal);
    }
    // Closes the last menu, which no change of menu follows.
    cierro();
    // Shown when no menu entry at all is open.
    if (lineas.isEmpty()) lineas << QStringLiteral("  Ningún menú.");
    if (!derechos.isEmpty()) lineas << QStringLiteral("  Derechos: %1").arg(derechos.join(QStringLiteral(", ")));
    if (!faltan.isEmpty())
        lineas << QStringLiteral("  Sin: %1; se dan en \"Seguridad\", \"Gestión de Usuarios\".").arg(faltan.join(QStringLiteral(", ")));
    return lineas;
}

// Returns the names of the states the files lack, in table order; an empty list means the sample
// shows every one.
QStringList EstadosFaltantes(const QString& carpeta, const QDate& hoy) {
    static const Estado kEstados[] = {
        {"pedido sin autorizar", BD::Modulo, "SELECT count(*) FROM PedidoCliente WHERE Anulado = 0 AND Autorizado = 0 AND Fecha >= ?"},
        {"pedido vencido", BD::Modulo, "SELECT count(*) FROM PedidoCliente WHERE Anulado = 0 AND Autorizado = 0 AND Fecha < ?"},
        {"pedido anulado", BD::Modulo, "SELECT count(*) FROM PedidoCliente WHERE Anulado = 1"},
        {"pedido autorizado sin pesar", BD::Modulo,
         "SELECT count(*) FROM PedidoCliente WHERE Anulado = 0 AND Autorizado = 1 AND PesadoGranel = 0 AND PesadoSacos = 0"},
        {"pedido pesado en parte", BD::Modulo,
         "SELECT count(*) FROM PedidoCliente WHERE Anulado = 0 AND Pesado = 0 AND (PesadoGranel = 1 OR PesadoSacos = 1)"},
        {"pedido pesado sin facturar", BD::Modulo,
         "SELECT count(*) FROM PedidoCliente WHERE Anulado = 0 AND Pesado = 1 AND Facturado = 0 AND NoImprimir = 0"},
        {"pedido con diferencia por autorizar", BD::Modulo, "SELECT count(*) FROM PedidoCliente WHERE Anulado = 0 AND NoImprimir = 1"},
        {"pedido facturado", BD::Modulo, "SELECT count(*) FROM PedidoCliente WHERE Anulado = 0 AND Facturado = 1 AND Local = 0"},
        {"pedido con nota de entrega", BD::Modulo, "SELECT count(*) FROM PedidoCliente WHERE Anulado = 0 AND Facturado = 1 AND Local = 1"},
        {"ticket de recepción", BD::Modulo, "SELECT count(*) FROM TicketRomana WHERE Recepción > 0"},
        {"pago", BD::Principal, "SELECT count(*) FROM AbonosVenta"},
        {"factura con saldo", BD::Principal, "SELECT count(*) FROM Ventas WHERE Cancelada = 0 AND Anulada = 0"},
        {"materia prima", BD::Principal, "SELECT count(*) FROM Productos WHERE Categoría = 1"},
        {"producto a granel", BD::Principal, "SELECT count(*) FROM Productos WHERE Categoría = 2 AND Unidad = 1 AND Inhabilitado = 0"},
        {"producto en sacos", BD::Principal, "SELECT count(*) FROM Productos WHERE Categoría = 2 AND Unidad = 2 AND Inhabilitado = 0"},
    };
    QStringList faltan;
    for (const Estado& e : kEstados) {
        const QString sql = QString::fromUtf8(e.sql);
        QVariantList valores;
        // Only the two unauthorized-order queries have a placeholder; they split those orders at
        // four days before today, passed as ISO text. With today 30 June the cut is 2025-06-26:
        // orders from then on are "sin autorizar", earlier ones "vencido".
        if (sql.contains(QLatin1Char('?'))) valores << hoy.addDays(-4).toString(Qt::ISODate);
        // Each query opens its own file, so module and main tables are counted on separate
        // connections.
        if (Valor(Conexion(Ruta(carpeta, e.bd)), sql, valores, 0).toLongLong() == 0) faltan << QString::fromUtf8(e.nombre);
    }
    return faltan;
}

// Builds the sample: tries seeds in order until the month holds every state, then writes the
// clerk's password, name and rights and the scale settings. Any failure removes the files written
// so far and throws std::runtime_error.
Muestra CrearMuestra(const QString& carpeta, const QDateTime& hasta) {
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(carpeta)) throw std::runtime_error("No se pudo crear la carpeta " + carpeta.toStdString());
    // Files already there are someone's: refused before anything is written or removed.
    for (BD bd : {BD::Principal, BD::Modulo, BD::Auditoria, BD::Temporal})
        if (QFileInfo::exists(Ruta(carpeta, bd)))
            throw std::runtime_error("La carpeta ya tiene " + NombreArchivo(bd).toStdString() + ".");
    Muestra m;
    // Both passwords are new on every call and do not depend on the seed.
    m.oficinista = {kOficinista, Contrasena(), kCodigoOficinista};
    m.supervisor = {kSupervisor, Contrasena(), kCodigoSupervisor};
    OpcionesGenerador o;
    o.carpeta = carpeta;
    o.escala = kEscala;
    // The supervisor is the first account, so its password goes to the generator.
    o.contrasena = m.supervisor.contrasena;
    o.ultimoDia = hasta.date();
    o.primerDia = hasta.date().addDays(1 - kDias);
    // Only the hour is kept; the minutes of hasta are dropped.
    o.horaCorte = hasta.time().hour();
    o.pequena = true;
    QStringList faltan;
    for (int i = 0; i < kIntentos; ++i) {
        o.semilla = kPrimeraSemilla + static_cast<std::uint64_t>(i);
        std::vector<std::pair<std::string, long long>> filas;
        try {
            filas = GenerarDatos(o);
            CerrarConexiones();
            const std::vector<std::string> fallas = ComprobarDatos(carpeta);
            // Only the first failed check is reported.
            if (!fallas.empty()) throw std::runtime_error("Los datos generados no concuerdan: " + fallas.front());
            faltan = EstadosFaltantes(carpeta, hasta.date());
        } catch (...) {
            QuitoArchivos(carpeta);
            throw;
        }
        // A seed that lacks a state costs only its files; the list is kept for the final message
        // if no seed succeeds.
        if (!faltan.isEmpty()) {
            QuitoArchivos(carpeta);
            continue;
        }
        // The order count comes from the row counts the generator returned; without a
        // PedidoCliente entry it stays as Muestra sets it.
        for (const auto& [tabla, n] : filas)
            if (tabla == "PedidoCliente") m.pedidos = n;
        m.semilla = o.semilla;
        try {
            // The clerk is the generator's second account; only its password and name change here.
            Ejecutar(Conexion(Ruta(carpeta, BD::Principal)), QStringLiteral("UPDATE Usuarios SET Pasword = ?, Nombre = ? WHERE Código = ?"),
                     {m.oficinista.contrasena, m.oficinista.nombre, kCodigoOficinista});
            // The clerk's rights row, so the first login already opens the menus.
            Transaccion t(Conexion(Ruta(carpeta, BD::Modulo)));
            // The rights row and the scale settings both go through this one transaction on the
            // module file and are committed together.
            QSqlDatabase& modulo = t.Base();
            QStringList columnas = {QStringLiteral("Usuario"), QStringLiteral("Nivel")};
            QStringList marcas = {QStringLiteral("?"), QStringLiteral("?")};
            QVariantList valores = {kCodigoOficinista, 0};
            // Each field becomes a double-quoted column with the value 1, after Usuario (the
            // clerk's code) and Nivel 0.
            for (const QString& campo : DerechosOficinista()) {
                if (!CamposPermisos().contains(campo)) throw std::runtime_error("Derecho desconocido: " + campo.toStdString());
                columnas << QLatin1Char('"') + campo + QLatin1Char('"');
                marcas << QStringLiteral("?");
                valores << 1;
            }
            Ejecutar(modulo, QStringLiteral("INSERT INTO Usuarios (%1) VALUES (%2)").arg(columnas.join(QStringLiteral(", ")),
                                                                                       marcas.join(QStringLiteral(", "))),
                     valores);
            // The scale: port 1 (HALVENDA_PUERTO names the simulated one), method 1.
            Ejecutar(modulo, QStringLiteral("UPDATE ConfiguraciónMódulo SET Puerto = 1, Metodo = 1, Baudios = 9600, "
                                            "Paridad = 'N', BitDatos = 8, BitParada = 1"));
            // Commits the rights row and the scale settings.
            t.Confirmar();
        } catch (const ErrorBD& e) {
            // A database error removes the files as well, then reaches the caller with the
            // database's description.
            QuitoArchivos(carpeta);
            throw std::runtime_error(e.Descripcion().toStdString());
        }
        // Connections are closed before returning, as they are after every other read in this
        // file.
        CerrarConexiones();
        return m;
    }
    // The states listed are those missing from the last seed tried, not from all forty.
    throw std::runtime_error("Ninguna semilla dio un mes con todo: falta " + faltan.join(QStringLiteral(", ")).toStdString());
}

// Reads an existing sample back: both passwords from the main file's Usuarios and the order count
// from the module file. Names come from the constants, and m.semilla is not read, so it keeps its
// default.
Muestra LeerMuestra(const QString& carpeta) {
    Muestra m;
    try {
        const auto Clave = [&](int codigo) {
            return Valor(Conexion(Ruta(carpeta, BD::Principal)), QStringLiteral("SELECT Pasword FROM Usuarios WHERE Código = ?"),
                         {codigo}).toString();
        };
        m.oficinista = {kOficinista, Clave(kCodigoOficinista), kCodigoOficinista};
        m.supervisor = {kSupervisor, Clave(kCodigoSupervisor), kCodigoSupervisor};
        // Counts every order, cancelled ones included.
        m.pedidos = Valor(Conexion(Ruta(carpeta, BD::Modulo)), QStringLiteral("SELECT count(*) FROM PedidoCliente"), {}, 0).toLongLong();
    } catch (const ErrorBD& e) {
        // Connections are closed on both paths, so a failed read leaves none open.
        CerrarConexiones();
        throw std::runtime_error(e.Descripcion().toStdString());
    }
    CerrarConexiones();
    return m;
}

}  // namespace muestra
