// The sample plant: the generator's small plant over the last thirty days,
// then the clerk's password and rights and the scale settings written with
// the program's own database access.
#include "Muestra.h"

#include "Generador.h"

#include "core/BaseDatos.h"
#include "core/Esquema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <stdexcept>

namespace muestra {

namespace {

// The generator's second user, one of the office's order and invoice clerks.
constexpr int kCódigoOficinista = 2;
constexpr int kDías = 30;
constexpr std::uint64_t kPrimeraSemilla = 20250630;
constexpr int kIntentos = 40;
// About twenty orders a working day.
constexpr double kEscala = 0.002;

QString Ruta(const QString& carpeta, BD bd) { return QDir(carpeta).filePath(NombreArchivo(bd)); }

void QuitoArchivos(const QString& carpeta) {
    CerrarConexiones();
    for (BD bd : {BD::Principal, BD::Módulo, BD::Auditoría, BD::Temporal}) QFile::remove(Ruta(carpeta, bd));
}

// Letter case does not count at login: lower-case letters and digits, none
// easily mistaken for another.
QString Contraseña() {
    static const QString alfabeto = QStringLiteral("abcdefghjkmnpqrstuvwxyz23456789");
    QString r;
    for (int i = 0; i < 10; ++i) r += alfabeto[int(QRandomGenerator::system()->bounded(quint32(alfabeto.size())))];
    return r;
}

struct Estado {
    const char* nombre;
    BD bd;
    const char* sql;  // counts the rows that show it; ? is the day four days before the last
};

}  // namespace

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
    return campos;
}

QStringList EstadosFaltantes(const QString& carpeta, const QDate& hoy) {
    static const Estado kEstados[] = {
        {"pedido sin autorizar", BD::Módulo, "SELECT count(*) FROM PedidoCliente WHERE Anulado = 0 AND Autorizado = 0 AND Fecha >= ?"},
        {"pedido vencido", BD::Módulo, "SELECT count(*) FROM PedidoCliente WHERE Anulado = 0 AND Autorizado = 0 AND Fecha < ?"},
        {"pedido anulado", BD::Módulo, "SELECT count(*) FROM PedidoCliente WHERE Anulado = 1"},
        {"pedido autorizado sin pesar", BD::Módulo,
         "SELECT count(*) FROM PedidoCliente WHERE Anulado = 0 AND Autorizado = 1 AND PesadoGranel = 0 AND PesadoSacos = 0"},
        {"pedido pesado en parte", BD::Módulo,
         "SELECT count(*) FROM PedidoCliente WHERE Anulado = 0 AND Pesado = 0 AND (PesadoGranel = 1 OR PesadoSacos = 1)"},
        {"pedido pesado sin facturar", BD::Módulo,
         "SELECT count(*) FROM PedidoCliente WHERE Anulado = 0 AND Pesado = 1 AND Facturado = 0 AND NoImprimir = 0"},
        {"pedido con diferencia por autorizar", BD::Módulo, "SELECT count(*) FROM PedidoCliente WHERE Anulado = 0 AND NoImprimir = 1"},
        {"pedido facturado", BD::Módulo, "SELECT count(*) FROM PedidoCliente WHERE Anulado = 0 AND Facturado = 1 AND Local = 0"},
        {"pedido con nota de entrega", BD::Módulo, "SELECT count(*) FROM PedidoCliente WHERE Anulado = 0 AND Facturado = 1 AND Local = 1"},
        {"ticket de recepción", BD::Módulo, "SELECT count(*) FROM TicketRomana WHERE Recepción > 0"},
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
        if (sql.contains(QLatin1Char('?'))) valores << hoy.addDays(-4).toString(Qt::ISODate);
        if (Valor(Conexión(Ruta(carpeta, e.bd)), sql, valores, 0).toLongLong() == 0) faltan << QString::fromUtf8(e.nombre);
    }
    return faltan;
}

Muestra CrearMuestra(const QString& carpeta, const QDateTime& hasta) {
    if (!QDir().mkpath(carpeta)) throw std::runtime_error("No se pudo crear la carpeta " + carpeta.toStdString());
    // Files already there are someone's: refused before anything is written or removed.
    for (BD bd : {BD::Principal, BD::Módulo, BD::Auditoría, BD::Temporal})
        if (QFileInfo::exists(Ruta(carpeta, bd)))
            throw std::runtime_error("La carpeta ya tiene " + NombreArchivo(bd).toStdString() + ".");
    Muestra m;
    m.oficinista = {kOficinista, Contraseña()};
    m.supervisor = {kSupervisor, Contraseña()};
    OpcionesGenerador o;
    o.carpeta = carpeta;
    o.escala = kEscala;
    o.contraseña = m.supervisor.contraseña;
    o.últimoDía = hasta.date();
    o.primerDía = hasta.date().addDays(1 - kDías);
    o.horaCorte = hasta.time().hour();
    o.pequeña = true;
    QStringList faltan;
    for (int i = 0; i < kIntentos; ++i) {
        o.semilla = kPrimeraSemilla + static_cast<std::uint64_t>(i);
        std::vector<std::pair<std::string, long long>> filas;
        try {
            filas = GenerarDatos(o);
            CerrarConexiones();
            const std::vector<std::string> fallas = ComprobarDatos(carpeta);
            if (!fallas.empty()) throw std::runtime_error("Los datos generados no concuerdan: " + fallas.front());
            faltan = EstadosFaltantes(carpeta, hasta.date());
        } catch (...) {
            QuitoArchivos(carpeta);
            throw;
        }
        if (!faltan.isEmpty()) {
            QuitoArchivos(carpeta);
            continue;
        }
        for (const auto& [tabla, n] : filas)
            if (tabla == "PedidoCliente") m.pedidos = n;
        m.semilla = o.semilla;
        try {
            Ejecutar(Conexión(Ruta(carpeta, BD::Principal)), QStringLiteral("UPDATE Usuarios SET Pasword = ?, Nombre = ? WHERE Código = ?"),
                     {m.oficinista.contraseña, m.oficinista.nombre, kCódigoOficinista});
            // The clerk's rights row, so the first login already opens the menus.
            Transacción t(Conexión(Ruta(carpeta, BD::Módulo)));
            QSqlDatabase& módulo = t.Base();
            QStringList columnas = {QStringLiteral("Usuario"), QStringLiteral("Nivel")};
            QStringList marcas = {QStringLiteral("?"), QStringLiteral("?")};
            QVariantList valores = {kCódigoOficinista, 0};
            for (const QString& campo : DerechosOficinista()) {
                if (!CamposPermisos().contains(campo)) throw std::runtime_error("Derecho desconocido: " + campo.toStdString());
                columnas << QLatin1Char('"') + campo + QLatin1Char('"');
                marcas << QStringLiteral("?");
                valores << 1;
            }
            Ejecutar(módulo, QStringLiteral("INSERT INTO Usuarios (%1) VALUES (%2)").arg(columnas.join(QStringLiteral(", ")),
                                                                                       marcas.join(QStringLiteral(", "))),
                     valores);
            // The scale: port 1 (HALVENDA_PUERTO names the simulated one), method 1.
            Ejecutar(módulo, QStringLiteral("UPDATE ConfiguraciónMódulo SET Puerto = 1, Metodo = 1, Baudios = 9600, "
                                            "Paridad = 'N', BitDatos = 8, BitParada = 1"));
            t.Confirmar();
        } catch (const ErrorBD& e) {
            QuitoArchivos(carpeta);
            throw std::runtime_error(e.Descripción().toStdString());
        }
        CerrarConexiones();
        return m;
    }
    throw std::runtime_error("Ninguna semilla dio un mes con todo: falta " + faltan.join(QStringLiteral(", ")).toStdString());
}

Muestra LeerMuestra(const QString& carpeta) {
    Muestra m;
    try {
        const auto Clave = [&](int código) {
            return Valor(Conexión(Ruta(carpeta, BD::Principal)), QStringLiteral("SELECT Pasword FROM Usuarios WHERE Código = ?"),
                         {código}).toString();
        };
        m.oficinista = {kOficinista, Clave(kCódigoOficinista)};
        m.supervisor = {kSupervisor, Clave(1)};
        m.pedidos = Valor(Conexión(Ruta(carpeta, BD::Módulo)), QStringLiteral("SELECT count(*) FROM PedidoCliente"), {}, 0).toLongLong();
    } catch (const ErrorBD& e) {
        CerrarConexiones();
        throw std::runtime_error(e.Descripción().toStdString());
    }
    CerrarConexiones();
    return m;
}

}  // namespace muestra
