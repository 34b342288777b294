// The sample plant a newcomer tries the program with: made in a fresh
// folder, logged into with the account it prints, and one order taken from
// entry to invoice against the scale simulator, through the operations the
// windows call (order save, load authorization, bulk line, sacks
// confirmation, invoice), with every weight read from the simulated scale
// through the scale-reading dialog, as the weighing windows read it.
#include "Muestra.h"

#include "core/Acceso.h"
#include "platform/sqlite/BaseDatos.h"
#include "core/Esquema.h"
#include "core/Sesion.h"
#include "core/VentanaPrincipal.h"
#include "invoicing/Facturacion.h"
#include "orders/Pedidos.h"
#include "platform/controles/Espera.h"
#include "platform/serie/Reloj.h"
#include "support/Apoyo.h"
#include "support/RomanaSimulada.h"
#include "weighing/AperturaPesaje.h"
#include "weighing/AutorizacionCarga.h"
#include "weighing/LecturaRomana.h"
#include "weighing/frmTomaPesoRomana.h"
#include "weighing/OperacionesPesaje.h"
#include "weighing/Pesaje.h"

#include <QPushButton>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>
#include <map>

namespace {

// A Wednesday: the sample's last day, stopping at 11 o'clock.
const QDateTime kHasta(QDate(2026, 3, 11), QTime(11, 0));

QSqlDatabase P() { return Conexion(BD::Principal); }
QSqlDatabase M() { return Conexion(BD::Modulo); }

// A weight as every weighing window takes it: the scale-reading dialog of
// the case, on the sample's scale settings, read and accepted. -1 when the
// dialog accepted none.
double LeoRomana(int caso, double anterior = 0, double pedido = 0) {
    // Read through a port on a clock that moves only as the reading looks at
    // the line and finds nothing: a stall of the machine is no pause of the scale.
    RelojDePrueba relojLectura;
    PuertoDemorado puerto({}, &relojLectura);
    frmTomaPesoRomana r;
    r.PuertoLectura = &puerto;
    r.ElCaso = caso;
    r.PesoAnterior = anterior;
    r.PesoPedido = pedido;
    r.show();
    r.Activar();
    r.Command1->click();
    r.Aceptar->click();
    return r.Listo ? r.ElPeso : -1;
}

// The sample folder with the session pointed at it; connections closed and
// the session cleared afterwards.
class CarpetaMuestra {
public:
    CarpetaMuestra() {
        CerrarConexiones();
        Sesion = EstadoSesion{};
        FijarEscalaEspera(0);
    }
    ~CarpetaMuestra() {
        CerrarConexiones();
        Sesion = EstadoSesion{};
    }
    QString Ruta() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

}  // namespace

class PruebaMuestra : public QObject {
    Q_OBJECT
private slots:
    // Made once: every state a newcomer should meet is in the month, and the
    // printed accounts are those the files hold.
    void creaLaPlantaYLaLee() {
        CarpetaMuestra carpeta;
        const muestra::Muestra m = muestra::CrearMuestra(carpeta.Ruta(), kHasta);
        QCOMPARE(muestra::EstadosFaltantes(carpeta.Ruta(), kHasta.date()), QStringList());
        QVERIFY(m.pedidos > 100);
        const muestra::Muestra leida = muestra::LeerMuestra(carpeta.Ruta());
        QCOMPARE(leida.oficinista.nombre, m.oficinista.nombre);
        QCOMPARE(leida.oficinista.contrasena, m.oficinista.contrasena);
        QCOMPARE(leida.supervisor.contrasena, m.supervisor.contrasena);
        QVERIFY(!m.oficinista.contrasena.isEmpty());
        QVERIFY(m.oficinista.contrasena != m.supervisor.contrasena);

        // The same day and seed give the same plant; a folder with the files is refused.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, muestra::CrearMuestra(carpeta.Ruta(), kHasta));
        QVERIFY(QFileInfo::exists(QDir(carpeta.Ruta()).filePath(NombreArchivo(BD::Principal))));
        QTemporaryDir otra;
        QCOMPARE(muestra::CrearMuestra(otra.path(), kHasta).semilla, m.semilla);
        CerrarConexiones();

        // A month up to a Saturday's half day (the sample made on a Sunday) has them too.
        QTemporaryDir sabado;
        const QDateTime hastaSabado(QDate(2026, 3, 14), QTime(11, 0));
        muestra::CrearMuestra(sabado.path(), hastaSabado);
        QCOMPARE(muestra::EstadosFaltantes(sabado.path(), hastaSabado.date()), QStringList());
    }

    // What the command prints of each account is what its logins give: the
    // clerk's menus at once; the first account's menus from its second
    // login, without the entries its first rights leave out.
    void imprimeLoQueCadaCuentaTiene() {
        CarpetaMuestra carpeta;
        const muestra::Muestra m = muestra::CrearMuestra(carpeta.Ruta(), kHasta);
        FijoRutas(carpeta.Ruta());
        RelojFijo reloj(kHasta);
        MensajesGuionados msg;

        const muestra::DerechosCuenta oficinista = muestra::LeerDerechos(carpeta.Ruta(), m.oficinista.codigo);
        QVERIFY(oficinista.filaCreada);
        muestra::DerechosCuenta supervisor = muestra::LeerDerechos(carpeta.Ruta(), m.supervisor.codigo);
        QVERIFY(!supervisor.filaCreada);
        QCOMPARE(supervisor.campos, DerechosPrimeraCuenta());
        const QString dicho = muestra::DescribirDerechos(supervisor.campos).join(u'\n');
        QVERIFY2(dicho.contains(QStringLiteral("  Archivos: Configuración, Base de datos, Choferes, Vehiculos, Ajustador de Precios\n")),
                 qPrintable(dicho));
        for (const char* falta : {"Clientes (Archivos)", "Proveedores (Archivos)", "Cuentas por Cobrar (Despacho)",
                                  "Monitor de Romana (Reportes)", "Elaborar Nota de Débito (Despacho)"})
            QVERIFY2(dicho.contains(QString::fromUtf8(falta)), falta);
        QVERIFY(dicho.contains(QStringLiteral("Puede pesar manual")));

        // Each account's logins: the entries the printed lines name are those the logins enable.
        const QHash<QString, QString> menuBarra{{QStringLiteral("Archivos"), QStringLiteral("mnuArch")},
                                                {QStringLiteral("Despacho"), QStringLiteral("mnuOper")},
                                                {QStringLiteral("Recepción"), QStringLiteral("mnuRecep")},
                                                {QStringLiteral("Reportes"), QStringLiteral("mnuRep")},
                                                {QStringLiteral("Seguridad"), QStringLiteral("mnuSeg")}};
        for (const muestra::Cuenta* c : {&m.oficinista, &m.supervisor}) {
            std::map<QString, bool> menus;
            ResultadoPermisos r = CargoPermisos(c->codigo, [&](const QString& e, bool v) { menus[e] = v; });
            if (r.fin == FinPermisos::PrimerIngreso) r = CargoPermisos(c->codigo, [&](const QString& e, bool v) { menus[e] = v; });
            QCOMPARE(int(r.fin), int(FinPermisos::Completo));
            const QStringList campos = muestra::LeerDerechos(carpeta.Ruta(), c->codigo).campos;
            const QString lineas = muestra::DescribirDerechos(campos).join(u'\n');
            for (const muestra::EntradaMenu& e : muestra::EntradasDerechos()) {
                if (e.menuPrincipal.isEmpty()) continue;
                const bool abre = menus[e.campo] && menus[menuBarra.value(e.menuPrincipal)];
                QVERIFY2(abre == !lineas.contains(e.titulo + QStringLiteral(" (") + e.menuPrincipal + QLatin1Char(')')),
                         qPrintable(c->nombre + QStringLiteral(": ") + e.titulo));
            }
        }

        // The captions are the main window's.
        frmMain principal;
        for (const muestra::EntradaMenu& e : muestra::EntradasDerechos()) {
            if (e.menuPrincipal.isEmpty()) continue;
            QAction* a = principal.Entrada(e.campo);
            QVERIFY2(a, qPrintable(e.campo));
            QCOMPARE(a->text().remove(u'&'), e.titulo);
            QCOMPARE(principal.Entrada(menuBarra.value(e.menuPrincipal))->text().remove(u'&'), e.menuPrincipal);
        }
    }

    void unPedidoDeLaEntradaALaFactura() {
        REQUIERE_SOCAT();
        CarpetaMuestra carpeta;
        const muestra::Muestra m = muestra::CrearMuestra(carpeta.Ruta(), kHasta);
        FijoRutas(carpeta.Ruta());
        RelojFijo reloj(kHasta.addSecs(1800));
        MensajesGuionados msg;

        // ---- Login with the printed account: its menus open at once.
        QStringList nombres;
        for (const UsuarioLista& u : MontoUsuarios()) nombres << u.nombre;
        QVERIFY(nombres.contains(m.oficinista.nombre));
        QVERIFY(!VerificoClave(m.oficinista.nombre, m.supervisor.contrasena));
        const std::optional<UsuarioVerificado> u = VerificoClave(m.oficinista.nombre, m.oficinista.contrasena.toUpper());
        QVERIFY(u);
        std::map<QString, bool> menus;
        const ResultadoPermisos r = CargoPermisos(u->codigo, [&](const QString& e, bool v) { menus[e] = v; });
        QCOMPARE(int(r.fin), int(FinPermisos::Completo));
        QCOMPARE(Sesion.UsuarioActual, u->codigo);
        for (const char* e : {"mnuOperRegPed", "mnuOperAutorizarCarga", "mnuOperPesarPedidoGranel", "mnuOperPesarPedidoSacos",
                              "mnuOperFacturarPedido", "mnuOperCxC", "mnuArchCli", "mnuArchProv", "mnuRepMonitorRomana"})
            QVERIFY2(menus[QString::fromUtf8(e)], e);
        for (const char* e : {"mnuArchCOnfig", "mnuArchBaseDAtos", "mnuArchAjustPrec", "mnuSeg", "mnuSegUsu"})
            QVERIFY2(!menus[QString::fromUtf8(e)], e);
        QVERIFY(Sesion.PuedeCobrar);
        QVERIFY(!Sesion.PuedePesarManual);
        QVERIFY(!Sesion.PuedeAnularPedidoFacturado);

        // ---- The masters the order windows pick from.
        const QSqlRecord cliente = *Fila(P(), QStringLiteral("SELECT Código, Nombre FROM Clientes WHERE Inactivo = 0 ORDER BY Código"));
        const QSqlRecord granel = *Fila(P(), QStringLiteral("SELECT Código FROM Productos WHERE Categoría = 2 AND Unidad = 1 "
                                                            "AND Inhabilitado = 0 ORDER BY Código"));
        const QSqlRecord sacos = *Fila(P(), QStringLiteral("SELECT Código, TamañoLote FROM Productos WHERE Categoría = 2 "
                                                           "AND Unidad = 2 AND Inhabilitado = 0 ORDER BY Código"));
        const qint64 chofer = Valor(M(), QStringLiteral("SELECT min(Código) FROM Choferes")).toLongLong();
        const qint64 vehiculo = Valor(M(), QStringLiteral("SELECT min(Código) FROM Vehículos")).toLongLong();
        QVERIFY(chofer > 0 && vehiculo > 0);
        const double lote = sacos.value(1).toDouble();

        // ---- Order entry: 5,000 kg in bulk and 100 sacks, with the number the window shows.
        const qint64 numero = LeoNumeroPedido() + 1;
        QVERIFY(numero > 1);
        ContenidoPedido pedido;
        pedido.Cliente = cliente.value(0).toInt();
        pedido.Fecha = kHasta.date();
        pedido.NumeroMostrado = numero;
        const LoteProducto loteSacos = LoteProducto::DeCampo(sacos.value(1));
        pedido.Filas = {{granel.value(0).toInt(), 0, 5'000'000, LoteProducto::DeKilos(1)},
                        {sacos.value(0).toInt(), 100, KilosDeSacos(loteSacos, 100).value_or(0) * 1000, loteSacos}};
        PedidoCreado creado;
        QVERIFY2(CreoPedido(pedido, &creado), qPrintable(msg.mensajes.join(QLatin1Char('|'))));
        QCOMPARE(creado.Numero, numero);
        const FilaPedidoPesaje fila{creado.CodigoRegistro, kHasta.date().toString(QStringLiteral("dd/MM/yyyy")),
                                    NumeroTicket(numero), cliente.value(1).toString(), QString()};

        // ---- Load authorization: the empty truck from the scale.
        RomanaSimulada romana(1, QStringLiteral("10480"));
        QVERIFY2(romana.Error().isEmpty(), qPrintable(romana.Error()));
        QCOMPARE(CargoPuertoRomana().metodo, QStringLiteral("1"));
        const double tara = LeoRomana(1);
        QCOMPARE(tara, 10480.0);
        const LecturaCaja peso = LeoCaja(NumeroPlano(tara), CajaPesoInicial());
        QCOMPARE(RevisoCamposAutorizacion(peso, QString::number(chofer), QString::number(vehiculo)), QString());
        QCOMPARE(GuardoAutorizacion({creado.CodigoRegistro, pedido.Cliente, chofer, vehiculo, peso.valor, kHasta.date(),
                                     QStringLiteral("GT-0001")}),
                 QString());

        // ---- The bulk line: the loaded truck from the scale, its ticket, the bulk half confirmed.
        reloj.Avanzar(1200);
        const PesajeAbierto g = LeoPesajePedido(true, fila);
        QVERIFY2(g.error.isEmpty(), qPrintable(g.error));
        QCOMPARE(g.filas.size(), 1);
        QCOMPARE(g.pesoFinal, 10480.0);
        QVERIFY(romana.Arrancar(1, QStringLiteral("15490")));
        const double cargado = LeoRomana(2, g.pesoFinal, 5000);
        QCOMPARE(cargado, 15490.0);
        EstadoPesaje e{g.pedido, g.cliente, g.elChofer.toLongLong(), g.elVehiculo.toLongLong(), 0, g.esLocal, g.horaFinal,
                       g.contadorItemPesado};
        const QStringList& celdas = g.filas[0].celdas;
        const TicketGranel t = PesoLineaGranel(
            e, {celdas[ColPesaje::Linea].toLongLong(), celdas[ColPesaje::Producto].toLongLong(), g.pesoFinal, cargado}, Ahora());
        QVERIFY(t.numero > 0);
        e.contadorItemPesado = t.contador;
        DatosConfirmacion parte;
        parte.esGranel = true;
        parte.estado = e;
        parte.momento = Ahora();
        QVERIFY(ConfirmoCarga(parte).pesadoParcial);

        // ---- The sacks: the truck from the scale within the tolerance of the expected weight.
        reloj.Avanzar(1800);
        const PesajeAbierto s = LeoPesajePedido(false, fila);
        QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
        QCOMPARE(s.pesoEsperado, 15490 + 100 * std::nearbyint(lote));
        const QString medido = QString::number(qint64(s.pesoEsperado) + 20);
        QVERIFY(romana.Arrancar(1, medido));
        const double final_ = LeoRomana(3);
        QCOMPARE(final_, s.pesoEsperado + 20);
        QCOMPARE(int(RevisoTolerancia(final_, s.pesoEsperado)), int(Tolerancia::Dentro));
        DatosConfirmacion carga;
        carga.estado = {s.pedido, s.cliente, s.elChofer.toLongLong(), s.elVehiculo.toLongLong(), 0, s.esLocal, s.horaFinal,
                        s.contadorItemPesado};
        carga.noImprimir = s.noImprimir;
        carga.diferencia = final_ - s.pesoEsperado;
        carga.pesoMedido = final_;
        carga.momento = Ahora();
        for (const FilaPesajeAbierta& f : s.filas)
            carga.filas << FilaCarga{f.celdas[ColPesaje::Linea].toLongLong(), LeoPeso(f.celdas[ColPesaje::Entrada]),
                                     LeoPeso(f.celdas[ColPesaje::Salida]), f.celdas[ColPesaje::Producto].toLongLong()};
        const ResultadoConfirmacion c = ConfirmoCarga(carga);
        QVERIFY(c.pedidoFuePesado);
        QCOMPARE(c.tickets.size(), 1);

        // ---- The invoice, with the control number the data dialog proposes.
        reloj.Avanzar(900);
        const qint64 control = PropuestaControlFactura();
        const ResultadoFacturacion f = CreoDocumento({creado.CodigoRegistro, EsNotaEntrega(fila.numero)},
                                                     {.control = control, .controlPropuesto = control, .formaPago = 1});
        QVERIFY(!f.bloqueado);
        QCOMPARE(f.control, control);

        const QSqlRecord o = *Fila(M(), QStringLiteral("SELECT * FROM PedidoCliente WHERE Código = ?"), {creado.CodigoRegistro});
        for (const char* campo : {"Autorizado", "PesadoGranel", "PesadoSacos", "Pesado", "Facturado"})
            QVERIFY2(o.value(QString::fromUtf8(campo)).toInt() == 1, campo);
        QCOMPARE(o.value(QStringLiteral("Anulado")).toInt(), 0);
        QCOMPARE(o.value(QStringLiteral("Venta")).toLongLong(), f.primera);
        QCOMPARE(o.value(QStringLiteral("UsuarioAutorización")).toInt(), u->codigo);
        QCOMPARE(Valor(M(), QStringLiteral("SELECT count(*) FROM TicketRomana WHERE Pedido = ?"), {creado.CodigoRegistro}).toInt(), 2);
        // The bulk line is invoiced at the scale's net weight, the sacks at their kilograms.
        QCOMPARE(Valor(P(), QStringLiteral("SELECT sum(CantidadDecimal) FROM VentasDetalles WHERE Venta IN (?, ?)"),
                       {f.primera, f.segunda})
                     .toDouble(),
                 5010 + 100 * std::nearbyint(lote));
        QCOMPARE(Valor(P(), QStringLiteral("SELECT Usuario FROM Ventas WHERE Código = ?"), {f.primera}).toInt(), u->codigo);
        QCOMPARE(msg.mensajes, QStringList());
        // Three readings, each asking again (ENQ, DC1) until two replies a second apart agree.
        // What the last reading wrote may still be on its way: at least three whole requests.
        const QByteArray recibido = romana.Recibido(3 * 2 * 2, QByteArray("\x11"));
        QVERIFY(recibido.size() >= 3 * 2 * 2 && recibido == QByteArray("\x05\x11").repeated(recibido.size() / 2));
    }
};

QTEST_MAIN(PruebaMuestra)
#include "test_muestra.moc"
