// Invoices and delivery notes from weighed orders: the rows written, the VAT
// split, counters, quantities and prices, refusals, rollback, and the road
// from the order picker with the print offered after the invoice.
#include "core/AnilloReportes.h"
#include "platform/sqlite/BaseDatos.h"
#include "core/Registro.h"
#include "core/Sesion.h"
#include "invoicing/Facturacion.h"
#include "invoicing/OperacionesFacturacion.h"
#include "invoicing/RegistroFacturacion.h"
#include "invoicing/frmFacturandoPedido.h"
#include "orders/frmBuscarPedido.h"
#include "platform/controles/Grilla.h"
#include "platform/numeros/Numeros.h"
#include "support/Apoyo.h"
#include "support/EscrituraEntreLecturas.h"
#include "support/ReportesGrabados.h"
#include "support/Semillas.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlRecord>
#include <QtTest>

namespace {

const QDateTime kAhora(QDate(2024, 3, 12), QTime(14, 25, 30));

QSqlDatabase Pri() { return Conexion(BD::Principal); }
QSqlDatabase Mod() { return Conexion(BD::Modulo); }

QVariant Config(const char* campo) {
    return Valor(Pri(), QStringLiteral("SELECT %1 FROM Configuración").arg(QString::fromUtf8(campo)));
}
void FijoConfig(const char* campo, const QVariant& valor) {
    Ejecutar(Pri(), QStringLiteral("UPDATE Configuración SET %1 = ?").arg(QString::fromUtf8(campo)), {valor});
}

QVector<QSqlRecord> Ventas() { return Filas(Pri(), QStringLiteral("SELECT * FROM Ventas ORDER BY Código")); }
QVector<QSqlRecord> Lineas(qint64 venta) {
    return Filas(Pri(), QStringLiteral("SELECT * FROM VentasDetalles WHERE Venta = ? ORDER BY Código"), {venta});
}
QSqlRecord Pedido(int codigo) { return *Fila(Mod(), QStringLiteral("SELECT * FROM PedidoCliente WHERE Código = ?"), {codigo}); }
qint64 CodigoVenta(int linea) {
    return Valor(Mod(), QStringLiteral("SELECT CódigoVenta FROM PedidoClienteDetalle WHERE Código = ?"), {linea}).toLongLong();
}

// The order of a picker row: its key and the series of the picker's mode.
PedidoAFacturar Fila(int pedido) { return {pedido, Pedido(pedido).value(QStringLiteral("Local")).toBool()}; }

// What the picker hands over for the row (mode 4, or 9 for a local order).
QVariantMap Argumentos(int pedido) {
    const PedidoAFacturar f = Fila(pedido);
    return {{QStringLiteral("Funcion"), f.notaEntrega ? 9 : 4}, {QStringLiteral("Código"), f.codigo}};
}

// A weighed order with a ticket for each bulk line (net 1000 kg more per line).
int PedidoPesado(const QVector<LineaPedido>& lineas, bool local = false, int cliente = 0) {
    const int o = AgregarPedido({.cliente = cliente, .local = local, .lineas = lineas, .pesado = true});
    const auto codigos = LineasDePedido(o);
    double peso = 10000;
    for (int i = 0; i < lineas.size(); ++i) {
        if (lineas[i].sacos > 0) continue;
        AgregarTicket({.pedido = o, .pedidoDetalle = codigos[i], .pesoInicial = peso, .pesoFinal = peso + lineas[i].kilos});
        peso += lineas[i].kilos;
    }
    return o;
}

// Answers the invoice data dialog with a control number (empty: as proposed).
struct Datos {
    QString control;
    int veces = 0;
    int operator()(QDialog& d) {
        auto* f = dynamic_cast<frmFacturandoPedido*>(&d);
        if (!f) return 0;
        ++veces;
        if (!control.isEmpty()) f->T0->setText(control);
        f->Aceptar_Click();
        return f->result();
    }
};

class Entorno {
public:
    Entorno() : reloj(kAhora) { CopioPlantillas(); }
    CarpetaPrueba c;
    RelojFijo reloj;
    MensajesGuionados m;
    ReportesGrabados g;
};

}  // namespace

class PruebaFacturacion : public QObject {
    Q_OBJECT
private slots:
    // Two taxable products of both VAT groups and an exempt one: two rows of
    // one document; the exempt line stays with the first row.
    void documentoDividido_data() {
        QTest::addColumn<bool>("primeraMarca");
        QTest::newRow("grupo reducido primero") << true;
        QTest::newRow("grupo general primero") << false;
    }
    void documentoDividido() {
        QFETCH(bool, primeraMarca);
        Entorno e;
        const int a = AgregarProducto({.marca01 = primeraMarca});
        const int ex = AgregarProducto({.exento = true});
        const int b = AgregarProducto({.marca01 = !primeraMarca});
        const int o = PedidoPesado({Granel(a, 1000), Granel(ex, 2000), Granel(b, 3000)});
        const auto l = LineasDePedido(o);
        const ResultadoFacturacion r = CreoDocumento(Fila(o), {.control = 77, .formaPago = 1});
        QVERIFY(!r.bloqueado);
        const auto v = Ventas();
        QCOMPARE(v.size(), 2);
        QCOMPARE(r.primera, v[0].value("Código").toLongLong());
        QCOMPARE(r.segunda, v[1].value("Código").toLongLong());
        for (const QSqlRecord& x : v) {
            QCOMPARE(x.value("Factura").toInt(), 1);
            QCOMPARE(x.value("Control").toInt(), 77);
            QCOMPARE(x.value("ModeloFactura").toLongLong(), r.primera);
        }
        QCOMPARE(v[0].value("Alícuota").toInt(), primeraMarca ? 11 : 16);
        QCOMPARE(v[1].value("Alícuota").toInt(), primeraMarca ? 16 : 11);
        QCOMPARE(Lineas(r.primera).size(), 2);
        QCOMPARE(Lineas(r.segunda).size(), 1);
        QCOMPARE(Lineas(r.segunda)[0].value("Producto").toInt(), b);
        QCOMPARE(CodigoVenta(l[0]), r.primera);
        QCOMPARE(CodigoVenta(l[1]), r.primera);
        QCOMPARE(CodigoVenta(l[2]), r.segunda);
        const QSqlRecord p = Pedido(o);
        QCOMPARE(p.value("Facturado").toInt(), 1);
        QCOMPARE(p.value("Venta").toLongLong(), r.primera);
        QCOMPARE(p.value("VentaSecundaria").toLongLong(), r.segunda);
        QCOMPARE(Config("NúmeroGeneralFactura").toInt(), 1);
        QCOMPARE(Config("NúmeroGeneralFacturaControl").toInt(), 77);
    }

    void soloExentosUnaFila() {
        Entorno e;
        FijoConfig("IVAdefecto", 12);
        const int o = PedidoPesado({Granel(AgregarProducto({.exento = true, .marca01 = true}), 500),
                                    Granel(AgregarProducto({.exento = true}), 700)});
        const ResultadoFacturacion r = CreoDocumento(Fila(o), {.control = 1, .formaPago = 1});
        QCOMPARE(Ventas().size(), 1);
        QCOMPARE(r.segunda, 0);
        QCOMPARE(Ventas()[0].value("Alícuota").toInt(), 12);
        QVERIFY(Pedido(o).value("VentaSecundaria").isNull());
        QCOMPARE(Lineas(r.primera).size(), 2);
    }

    // What a row and its lines hold: dates, the list's texts, the seller,
    // bulk lines by their ticket and sack lines as ordered, prices and the
    // dollar price by the stored rate. (A client, seller, product or payment
    // form deleted before the invoicing refuses it: test_registros_apuntados.)
    void camposDelDocumento_data() {
        QTest::addColumn<double>("tasa");
        QTest::newRow("sin tasa") << 0.0;
        QTest::newRow("con tasa") << 40.0;
    }
    void camposDelDocumento() {
        QFETCH(double, tasa);
        Entorno e;
        Sesion.UsuarioActual = 7;
        FijoConfig("TasaMonedaEspecial", tasa);
        const int vendedor = AgregarVendedor();
        const int cliente = AgregarCliente({.vendedor = vendedor});
        const int granel = AgregarProducto({.precio = 2.5, .costo = 1.75});
        const int sacos = AgregarProducto({.tamanoLote = 40, .precio = 3, .costo = 2});
        const int o = AgregarPedido({.cliente = cliente, .fecha = kAhora.date().addDays(-1), .lineas = {Granel(granel, 15000), Sacos(sacos, 20)},
                                     .pesado = true});
        const auto l = LineasDePedido(o);
        Ejecutar(Mod(), QStringLiteral("UPDATE PedidoClienteDetalle SET Posición = 2 WHERE Código = ?"), {l[0]});
        Ejecutar(Mod(), QStringLiteral("UPDATE PedidoClienteDetalle SET Posición = 1 WHERE Código = ?"), {l[1]});
        AgregarTicket({.pedido = o, .pedidoDetalle = l[0], .pesoInicial = 9840.5, .pesoFinal = 25340});
        AgregarTicket({.pedido = o, .pedidoDetalle = l[0], .pesoInicial = 1, .pesoFinal = 2});  // a later ticket is not read
        AgregarTicket({.pedido = o, .pedidoDetalle = l[1], .pesoInicial = 25340, .pesoFinal = 26000});

        const ResultadoFacturacion r = CreoDocumento(Fila(o), {.control = 5, .formaPago = 1});
        const QSqlRecord v = Ventas()[0];
        QCOMPARE(v.value("Cliente").toInt(), cliente);
        QCOMPARE(v.value("Fecha").toString(), QStringLiteral("2024-03-12"));
        QCOMPARE(v.value("ORD_COMP").toString(), QStringLiteral("11/03/2024"));
        QCOMPARE(v.value("CampoTextoAdic01").toString(), NumeroDocumento(Pedido(o).value("Número").toLongLong()));
        QCOMPARE(v.value("Vendedor").toInt(), vendedor);
        QCOMPARE(v.value("CódigoSincronización").toInt(), o);
        QCOMPARE(v.value("Hora").toString(), QStringLiteral("14:25:30"));
        QCOMPARE(v.value("FechaElaboración").toString(), QStringLiteral("2024-03-12 14:25:30"));
        QCOMPARE(v.value("TipoMoneda").toInt(), 2);
        QCOMPARE(v.value("TotalEnLetras").toString(), QStringLiteral(" "));
        QCOMPARE(v.value("NotaEntrega").toString(), QStringLiteral(" "));
        QCOMPARE(v.value("Cheque").toString(), QStringLiteral("0"));
        QCOMPARE(v.value("Usuario").toInt(), 7);
        QCOMPARE(v.value("Local").toInt(), 0);
        QCOMPARE(v.value("Impresa").toInt() + v.value("Imprimir").toInt() + v.value("Cancelada").toInt() + v.value("Anulada").toInt(), 0);
        const auto d = Lineas(r.primera);
        QCOMPARE(d.size(), 2);
        QCOMPARE(d[0].value("Cantidad").toInt(), 0);
        QCOMPARE(d[0].value("CantidadDecimal").toDouble(), 15499.5);
        QCOMPARE(d[0].value("Ordenar").toInt(), 2);
        QCOMPARE(d[0].value("Precio").toDouble(), 2.5);
        QCOMPARE(d[0].value("Costo").toDouble(), 1.75);
        QCOMPARE(d[0].value("PrecioDollar").toDouble(), tasa > 0 ? 2.5 / tasa : 0.0);
        QCOMPARE(d[0].value("CódigoSincronización").toInt(), l[0]);
        QCOMPARE(d[1].value("Cantidad").toInt(), 20);
        QCOMPARE(d[1].value("CantidadDecimal").toDouble(), 800.0);
        QCOMPARE(d[1].value("Ordenar").toInt(), 1);
        QCOMPARE(d[1].value("PrecioDollar").toDouble(), tasa > 0 ? 3 / tasa : 0.0);
    }

    // A sack line's kilograms and place go to its invoice line as stored
    // numbers; a place NULL, or a text that is not a number, is written as
    // NULL (kilograms that are no weight are refused: test_valores_copiados).
    void kilosYOrdenDeSacos_data() {
        QTest::addColumn<QVariant>("kilos");
        QTest::addColumn<QVariant>("posicion");
        QTest::addColumn<QVariant>("kilosFactura");
        QTest::addColumn<QVariant>("ordenar");
        QTest::newRow("números") << QVariant(812.5) << QVariant(3) << QVariant(812.5) << QVariant(3);
        QTest::newRow("lugar nulo") << QVariant(812.5) << QVariant() << QVariant(812.5) << QVariant();
        QTest::newRow("lugar texto") << QVariant(812.5) << QVariant(QStringLiteral("Y")) << QVariant(812.5) << QVariant();
    }
    void kilosYOrdenDeSacos() {
        QFETCH(QVariant, kilos);
        QFETCH(QVariant, posicion);
        QFETCH(QVariant, kilosFactura);
        QFETCH(QVariant, ordenar);
        Entorno e;
        const int sacos = AgregarProducto({.tamanoLote = 40, .precio = 3});
        const int o = AgregarPedido({.fecha = kAhora.date(), .lineas = {Sacos(sacos, 20)}, .pesado = true});
        Ejecutar(Mod(), QStringLiteral("UPDATE PedidoClienteDetalle SET CantidadDecimal = ?, Posición = ? WHERE Pedido = ?"),
                 {kilos, posicion, o});
        const ResultadoFacturacion r = CreoDocumento(Fila(o), {.control = 5, .formaPago = 1});
        const auto d = Lineas(r.primera);
        QCOMPARE(d.size(), 1);
        QCOMPARE(d[0].value("Cantidad").toInt(), 20);
        for (const auto& [campo, esperado] : {std::pair{"CantidadDecimal", kilosFactura}, std::pair{"Ordenar", ordenar}}) {
            const QVariant v = d[0].value(campo);
            QVERIFY2(v.isNull() == esperado.isNull(), campo);
            if (!esperado.isNull()) QCOMPARE(v.toDouble(), esperado.toDouble());
        }
    }

    // One rule for the invoice and the ledger's saved queries: around each
    // bound, an invoice is either refused before anything is written or
    // read whole by the ledger (its total and rate not NULL).
    void loFacturadoLoLeeElLibro_data() {
        QTest::addColumn<double>("precio");
        QTest::addColumn<double>("kilos");  // of its one sack line
        QTest::addColumn<int>("iva");
        QTest::addColumn<bool>("facturada");
        QTest::newRow("total al máximo") << 249999999.99 << 400.0 << 16 << true;
        QTest::newRow("total pasado") << 250000000.0 << 400.0 << 16 << false;
        QTest::newRow("precio al máximo") << 1e12 << 0.0999 << 16 << true;
        QTest::newRow("precio pasado") << 1.000000001e12 << 0.0999 << 16 << false;
        QTest::newRow("kilos al máximo") << 0.0 << 1e12 << 16 << true;
        QTest::newRow("kilos pasados") << 0.0 << 1.000000001e12 << 16 << false;
        QTest::newRow("IVA 100") << 2.5 << 400.0 << 100 << true;
        QTest::newRow("IVA 101") << 2.5 << 400.0 << 101 << false;
    }
    void loFacturadoLoLeeElLibro() {
        QFETCH(double, precio);
        QFETCH(double, kilos);
        QFETCH(int, iva);
        QFETCH(bool, facturada);
        Entorno e;
        FijoConfig("IVAdefecto", iva);
        const int producto = AgregarProducto({.tamanoLote = 40, .precio = precio, .exento = false});
        const int o = AgregarPedido({.fecha = kAhora.date(), .lineas = {Sacos(producto, 10)}, .pesado = true});
        Ejecutar(Mod(), QStringLiteral("UPDATE PedidoClienteDetalle SET CantidadDecimal = ? WHERE Pedido = ?"), {kilos, o});
        QString rechazo;
        qint64 venta = 0;
        try {
            venta = CreoDocumento(Fila(o), {.control = 5, .formaPago = 1}).primera;
        } catch (const ErrorBD& x) {
            rechazo = x.Descripcion();
        }
        QVERIFY2(rechazo.isEmpty() == facturada, qPrintable(rechazo));
        if (!facturada) {
            QVERIFY2(rechazo.contains(QStringLiteral(", que pasa de ")), qPrintable(rechazo));
            QCOMPARE(Ventas().size(), 0);
            QCOMPARE(Pedido(o).value("Facturado").toInt(), 0);
            return;
        }
        const auto libro = Fila(Pri(), QStringLiteral("SELECT TotalFactura, PorcentImpuesto FROM \"Consulta Ventas Productos Total Act\" "
                                                      "WHERE Código = ?"),
                                {venta});
        QVERIFY(libro);
        QVERIFY(!libro->isNull(0));
        QCOMPARE(libro->value(1).toDouble(), iva / 100.0);
    }

    // The control number typed is the one used, also below the counter; the
    // proposal accepted as shown is used as shown (it matches the form),
    // also when the counter moved meanwhile. The counter takes the number
    // used, also below it, while it holds what the proposal came from;
    // moved meanwhile by another station, it is only raised.
    void numeroDeControl_data() {
        QTest::addColumn<QVariant>("contador");  // as stored
        QTest::addColumn<int>("propuesto");
        QTest::addColumn<int>("confirmado");
        QTest::addColumn<int>("usado");
        QTest::addColumn<double>("contadorDespues");
        QTest::newRow("escrito por debajo") << QVariant(500) << 501 << 480 << 480 << 480.0;
        QTest::newRow("propuesta tal cual") << QVariant(500) << 501 << 501 << 501 << 501.0;
        QTest::newRow("contador movido mientras") << QVariant(503) << 501 << 501 << 501 << 503.0;
        QTest::newRow("escrito por debajo, contador movido") << QVariant(503) << 501 << 480 << 480 << 503.0;
        QTest::newRow("escrito igual a la siguiente") << QVariant(503) << 501 << 504 << 504 << 504.0;
        // Counters stored in other shapes: the proposal came from the number
        // they read as; one that is no whole number is only raised.
        QTest::newRow("contador en texto, escrito por debajo") << QVariant(QStringLiteral("500")) << 501 << 480 << 480 << 480.0;
        QTest::newRow("contador con decimales") << QVariant(500.5) << 501 << 480 << 480 << 500.5;
        QTest::newRow("contador con decimales, propuesta") << QVariant(500.5) << 501 << 501 << 501 << 501.0;
        QTest::newRow("contador vacío") << QVariant() << 1 << 480 << 480 << 480.0;
    }
    void numeroDeControl() {
        QFETCH(QVariant, contador);
        QFETCH(int, propuesto);
        QFETCH(int, confirmado);
        QFETCH(int, usado);
        QFETCH(double, contadorDespues);
        Entorno e;
        FijoConfig("NúmeroGeneralFacturaControl", contador);
        const int o = PedidoPesado({Granel(AgregarProducto(), 1000)});
        const ResultadoFacturacion r = CreoDocumento(Fila(o), {.control = confirmado, .controlPropuesto = propuesto, .formaPago = 1});
        QCOMPARE(r.control, qint64(usado));
        QCOMPARE(Ventas()[0].value("Control").toInt(), usado);
        QCOMPARE(Config("NúmeroGeneralFacturaControl").toDouble(), contadorDespues);
        frmFacturandoPedido siguiente;
        QCOMPARE(siguiente.T0->text(), QString::number(qRound64(contadorDespues) + 1));
    }

    // A control number another live document of the general series holds
    // (an invoice, a debit note) is asked about, naming that document,
    // before anything is saved: No saves nothing, Yes saves it as typed.
    // An annulled document or a delivery note does not hold it.
    void controlUsado_data() {
        QTest::addColumn<QString>("dueno");
        QTest::addColumn<QString>("pregunta");  // empty: no question
        QTest::newRow("invoice") << "factura" << "El número de control 480 ya lo tiene la factura 00000077.\r¿Desea usarlo de todos modos?";
        QTest::newRow("debit note") << "nota" << "El número de control 480 ya lo tiene la nota de débito 0045.\r¿Desea usarlo de todos modos?";
        QTest::newRow("annulled invoice") << "anulada" << "";
        QTest::newRow("delivery note") << "entrega" << "";
    }
    void controlUsado() {
        QFETCH(QString, dueno);
        QFETCH(QString, pregunta);
        Entorno e;
        FijoConfig("NúmeroGeneralFactura", 90);
        FijoConfig("NúmeroGeneralFacturaControl", 500);
        const int o = PedidoPesado({Granel(AgregarProducto(), 1000)});
        if (dueno == QLatin1String("nota"))
            AgregarNotaDebito({.venta = AgregarFactura({.factura = 76, .control = 470}), .numero = QStringLiteral("0045"),
                               .control = QStringLiteral("480")});
        else
            AgregarFactura({.factura = 77, .control = 480, .local = dueno == QLatin1String("entrega"), .anulada = dueno == QLatin1String("anulada")});
        const int antes = Ventas().size();
        Datos datos{QStringLiteral("480")};
        ModalGuionado guion(std::ref(datos));
        QWidget picker;
        if (!pregunta.isEmpty()) {
            e.m.Responder({vbNo});
            QVERIFY(!FacturoPedido(&picker, Argumentos(o)).value("DocumentoCreado").toBool());
            QCOMPARE(e.m.preguntas, QStringList{pregunta});
            QCOMPARE(Ventas().size(), antes);
            QCOMPARE(Config("NúmeroGeneralFacturaControl").toInt(), 500);
            QCOMPARE(Pedido(o).value("Facturado").toInt(), 0);
            e.m.Limpiar();
            e.m.Responder({vbYes});
        }
        e.m.Responder({vbNo});  // the print offered at the end
        QVERIFY(FacturoPedido(&picker, Argumentos(o)).value("DocumentoCreado").toBool());
        QCOMPARE(e.m.preguntas.size(), pregunta.isEmpty() ? 1 : 2);
        if (!pregunta.isEmpty()) QCOMPARE(e.m.preguntas[0], pregunta);
        QCOMPARE(Ventas().last().value("Control").toInt(), 480);
        QCOMPARE(Config("NúmeroGeneralFacturaControl").toInt(), 480);
        // Taken between the question and the save: refused with the holder named.
        bool rechazado = false;
        try {
            CreoDocumento(Fila(PedidoPesado({Granel(AgregarProducto(), 1000)})), {.control = 480, .formaPago = 1});
        } catch (const ErrorBD& x) {
            rechazado = x.Descripcion() == QStringLiteral("El número de control 480 ya lo tiene la factura %1.")
                                               .arg(dueno == QLatin1String("factura") ? QStringLiteral("00000077") : QStringLiteral("00000091"));
        }
        QVERIFY(rechazado);
    }

    // A delivery note: the local pair of counters, payment form 1, no data
    // dialog and no message at the end.
    void notaDeEntrega() {
        Entorno e;
        FijoConfig("NúmeroLocalFactura", 40);
        FijoConfig("NúmeroLocalFacturaControl", 90);
        FijoConfig("NúmeroGeneralFactura", 7);
        const int o = PedidoPesado({Granel(AgregarProducto(), 1000)}, true);
        Datos datos;
        ModalGuionado guion(std::ref(datos));
        QWidget picker;
        e.m.Responder({vbNo});
        QVERIFY(!FacturoPedido(&picker, Argumentos(o)).value("DocumentoCreado").toBool());
        QCOMPARE(e.m.preguntas, QStringList{QStringLiteral("¿Está seguro de querer crear la nota de entrega?")});
        QCOMPARE(e.m.titulosPreguntas.last(), QStringLiteral("Atención..."));
        QVERIFY(Ventas().isEmpty());
        e.m.Limpiar();
        e.m.Responder({vbYes});
        QVERIFY(FacturoPedido(&picker, Argumentos(o)).value("DocumentoCreado").toBool());
        QCOMPARE(datos.veces, 0);
        QCOMPARE(e.m.preguntas.size(), 1);
        QVERIFY(e.m.mensajes.isEmpty());
        QVERIFY(e.g.corridas.isEmpty());
        QVERIFY(picker.isEnabled());
        const QSqlRecord v = Ventas()[0];
        QCOMPARE(v.value("Factura").toInt(), 41);
        QCOMPARE(v.value("Control").toInt(), 91);
        QCOMPARE(v.value("FormaPago").toInt(), 1);
        QCOMPARE(v.value("Local").toInt(), 1);
        QVERIFY(v.value("CampoTextoAdic01").toString().startsWith(QLatin1Char('-')));
        QCOMPARE(Config("NúmeroLocalFactura").toInt(), 41);
        QCOMPARE(Config("NúmeroLocalFacturaControl").toInt(), 91);
        QCOMPARE(Config("NúmeroGeneralFactura").toInt(), 7);
        QCOMPARE(Config("NúmeroGeneralFacturaControl").toInt(), 0);
    }

    // Refusals of the stored order before anything is asked, each naming the
    // order: a weight difference still unauthorized, invoiced, annulled, not
    // weighed, gone, or of the other series than the picker's mode.
    void rechazos_data() {
        QTest::addColumn<QString>("cambio");
        QTest::addColumn<int>("funcion");
        QTest::addColumn<QString>("mensaje");  // %1: the order's number
        const QString falla = kFallaFacturacion + QChar(13);
        QTest::newRow("diferencia") << "NoImprimir = 1, Diferencia = -30.5" << 4 << kPedidoNoAutorizado;
        QTest::newRow("facturado") << "Facturado = 1" << 4 << falla + "El pedido %1 ya fue facturado.";
        QTest::newRow("anulado") << "Anulado = 1" << 4 << falla + "El pedido %1 fue anulado.";
        QTest::newRow("sin pesar") << "Pesado = 0" << 4 << falla + "El pedido %1 no ha sido pesado.";
        QTest::newRow("sin autorizar") << "Autorizado = 0" << 4 << falla + "El pedido %1 no ha sido pesado.";
        QTest::newRow("otra serie") << "" << 9 << falla + "El pedido %1 no pertenece a la serie del documento.";
        QTest::newRow("borrado") << "DELETE" << 4 << falla + "No se encontró el pedido.";
    }
    void rechazos() {
        QFETCH(QString, cambio);
        QFETCH(int, funcion);
        QFETCH(QString, mensaje);
        Entorno e;
        Datos datos;
        ModalGuionado guion(std::ref(datos));
        QWidget picker;
        const int o = PedidoPesado({Granel(AgregarProducto(), 1000)});
        const QString numero = NumeroDocumento(Pedido(o).value("Número").toLongLong());
        if (cambio == QLatin1String("DELETE"))
            Ejecutar(Mod(), QStringLiteral("DELETE FROM PedidoCliente WHERE Código = ?"), {o});
        else if (!cambio.isEmpty())
            Ejecutar(Mod(), QStringLiteral("UPDATE PedidoCliente SET %1 WHERE Código = ?").arg(cambio), {o});
        QVERIFY(!FacturoPedido(&picker, {{"Funcion", funcion}, {"Código", o}}).value("DocumentoCreado").toBool());
        QCOMPARE(e.m.mensajes, QStringList{mensaje.contains(QLatin1String("%1")) ? mensaje.arg(numero) : mensaje});
        QVERIFY(e.m.preguntas.isEmpty());
        QCOMPARE(datos.veces, 0);
        QVERIFY(picker.isEnabled());
        QVERIFY(Ventas().isEmpty());
        QCOMPARE(Config("NúmeroGeneralFactura").toInt(), 0);
        QCOMPARE(Config("NúmeroLocalFactura").toInt(), 0);
    }

    // The check before the data dialog reads the order and its document in
    // one state: an annulment another station saves as the document is
    // looked for waits for the check.
    void revisionDeUnEstado() {
        Entorno e;
        const int o = PedidoPesado({Granel(AgregarProducto(), 1000)});
        EstadoPedidoAFacturar estado;
        {
            EscrituraEntreLecturas otra(ConexionConjunta(), Sesion.RutaBDModulo, "CódigoSincronización",
                                        QStringLiteral("UPDATE PedidoCliente SET Anulado = 1 WHERE Código = %1").arg(o).toUtf8());
            estado = RevisoPedidoAFacturar(Fila(o));
            QCOMPARE(otra.resultado, SQLITE_BUSY);
        }
        QCOMPARE(estado.rechazo, QString());
        QVERIFY(!estado.numero.isEmpty());
    }

    // Two stations through the picker: the list is read, then another
    // station changes the order (a supervisor authorizes its difference,
    // changes its date, invoices or annuls it), before the double click or
    // while the data dialog is open. The document takes the order as stored
    // then, or is refused naming it with nothing written and nothing of the
    // other station's overwritten.
    void otraEstacionDesdeElBuscador_data() {
        QTest::addColumn<QString>("cambio");
        QTest::addColumn<bool>("enElDialogo");  // while the data dialog is open, else before the double click
        QTest::addColumn<bool>("creado");
        QTest::addColumn<QString>("rechazo");    // %1: the order's number
        QTest::addColumn<bool>("local");         // a delivery note from mode 9, else an invoice from mode 4
        const QString falla = kFallaFacturacion + QChar(13);
        QTest::newRow("diferencia autorizada antes del doble clic") << "NoImprimir = 0" << false << true << QString() << false;
        QTest::newRow("nota de entrega: diferencia autorizada") << "NoImprimir = 0" << false << true << QString() << true;
        QTest::newRow("nota de entrega: fecha cambiada") << "Fecha = '2024-03-10'" << false << true << QString() << true;
        QTest::newRow("nota de entrega: anulada") << "Anulado = 1" << false << false << falla + "El pedido %1 fue anulado." << true;
        QTest::newRow("nota de entrega: diferencia marcada") << "NoImprimir = 1, Diferencia = -31" << false << false
                                                             << kPedidoNoAutorizado << true;
        for (bool dialogo : {false, true}) {
            const char* cuando = dialogo ? " con el diálogo abierto" : " antes del doble clic";
            QTest::newRow(qPrintable(QStringLiteral("diferencia marcada") + cuando))
                << "NoImprimir = 1, Diferencia = 45" << dialogo << false << kPedidoNoAutorizado << false;
            QTest::newRow(qPrintable(QStringLiteral("fecha cambiada") + cuando))
                << "Fecha = '2024-03-10'" << dialogo << true << QString() << false;
            QTest::newRow(qPrintable(QStringLiteral("facturado en otra estación") + cuando))
                << "Facturado = 1, Venta = 9999" << dialogo << false << falla + "El pedido %1 ya fue facturado." << false;
            QTest::newRow(qPrintable(QStringLiteral("anulado en otra estación") + cuando))
                << "Anulado = 1" << dialogo << false << falla + "El pedido %1 fue anulado." << false;
        }
    }
    void otraEstacionDesdeElBuscador() {
        QFETCH(QString, cambio);
        QFETCH(bool, enElDialogo);
        QFETCH(bool, creado);
        QFETCH(QString, rechazo);
        QFETCH(bool, local);
        Entorno e;
        LimpiarRegistro();
        RegistrarFacturacion();
        FijoConfig("NúmeroGeneralFactura", 30);
        FijoConfig("NúmeroGeneralFacturaControl", 600);
        FijoConfig("NúmeroLocalFactura", 30);
        const int o = PedidoPesado({Granel(AgregarProducto(), 1000)}, local);
        // Listed with its difference still waiting for a supervisor when the
        // change is the authorization, else listed as ready.
        if (cambio == QLatin1String("NoImprimir = 0"))
            Ejecutar(Mod(), QStringLiteral("UPDATE PedidoCliente SET NoImprimir = 1, Diferencia = -45 WHERE Código = ?"), {o});
        const QString numero = NumeroDocumento(Pedido(o).value("Número").toLongLong(), local);
        frmBuscarPedido w;
        w.Funcion = local ? 9 : 4;
        w.Activar();
        QCOMPARE(w.FilasListadas(), 1);
        w.Grid1->SetRow(1);
        QCOMPARE(w.Grid1->TextMatrix(1, ColBuscar::Fecha), QStringLiteral("12/03/2024"));
        if (cambio == QLatin1String("NoImprimir = 0")) QCOMPARE(w.Grid1->TextMatrix(1, ColBuscar::Bloqueo), QStringLiteral("1"));
        QSqlRecord antes;  // the order as the other station left it
        const auto otraEstacion = [&] {
            OtraEstacion(Sesion.RutaBDModulo, {QStringLiteral("UPDATE PedidoCliente SET %1 WHERE Código = %2").arg(cambio).arg(o)});
            antes = Pedido(o);
        };
        int dialogos = 0;
        ModalGuionado guion([&](QDialog& d) {
            auto* f = dynamic_cast<frmFacturandoPedido*>(&d);
            if (!f) return 0;
            ++dialogos;
            if (enElDialogo) otraEstacion();
            f->Aceptar_Click();
            return f->result();
        });
        if (!enElDialogo) otraEstacion();
        e.m.Responder({local ? vbYes : vbNo});  // the delivery note's question, or the print offered at the end
        w.Grid1_DblClick();
        QVERIFY(w.isEnabled());
        if (creado) {
            QVERIFY(e.m.mensajes.isEmpty());
            QCOMPARE(w.Grid1->Rows(), 1);
            const auto v = Ventas();
            QCOMPARE(v.size(), 1);
            QCOMPARE(v[0].value("Factura").toInt(), 31);
            QCOMPARE(v[0].value("Local").toInt(), local ? 1 : 0);
            QCOMPARE(v[0].value("CampoTextoAdic01").toString(), numero);
            QCOMPARE(v[0].value("ORD_COMP").toString(),
                     cambio.startsWith(QLatin1String("Fecha")) ? QStringLiteral("10/03/2024") : QStringLiteral("12/03/2024"));
            const QSqlRecord p = Pedido(o);
            QCOMPARE(p.value("Facturado").toInt(), 1);
            QCOMPARE(p.value("Venta").toLongLong(), v[0].value("Código").toLongLong());
            // What the other station stored stays.
            QCOMPARE(p.value("Fecha").toString(), antes.value("Fecha").toString());
            QCOMPARE(p.value("NoImprimir").toInt(), antes.value("NoImprimir").toInt());
            return;
        }
        QCOMPARE(e.m.mensajes, QStringList{rechazo.contains(QLatin1String("%1")) ? rechazo.arg(numero) : rechazo});
        // Refused at the double click, nothing is asked; refused in the
        // transaction, after the dialog, nothing is written either.
        QCOMPARE(dialogos, enElDialogo ? 1 : 0);
        QCOMPARE(w.FilasListadas(), 1);
        QVERIFY(Ventas().isEmpty());
        QCOMPARE(Config("NúmeroGeneralFactura").toInt(), 30);
        QCOMPARE(Config("NúmeroGeneralFacturaControl").toInt(), 600);
        QCOMPARE(Config("NúmeroLocalFactura").toInt(), 30);
        const QSqlRecord p = Pedido(o);
        for (const char* campo : {"Facturado", "Anulado", "Venta", "VentaSecundaria", "NoImprimir"})
            QCOMPARE(p.value(campo), antes.value(campo));
        if (cambio.startsWith(QLatin1String("Facturado"))) QCOMPARE(p.value("Venta").toInt(), 9999);
        for (int l : LineasDePedido(o)) QCOMPARE(CodigoVenta(l), 0);
    }

    // A failure in either file undoes everything in both; the next invoice
    // takes the same number again.
    void fallaRevierteTodo_data() {
        QTest::addColumn<bool>("principal");
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("evento");
        QTest::newRow("renglón de la factura") << true << "VentasDetalles" << "INSERT";
        QTest::newRow("enlace del pedido") << false << "PedidoCliente" << "UPDATE";
    }
    void fallaRevierteTodo() {
        QFETCH(bool, principal);
        QFETCH(QString, tabla);
        QFETCH(QString, evento);
        Entorno e;
        FijoConfig("NúmeroGeneralFactura", 20);
        FijoConfig("NúmeroGeneralFacturaControl", 300);
        const int o = PedidoPesado({Granel(AgregarProducto({.marca01 = true}), 1000), Granel(AgregarProducto(), 1000)});
        const QString ruta = principal ? Sesion.RutaBDPrincipal : Sesion.RutaBDModulo;
        const QString falla = InyectarFalla(ruta, tabla, evento);
        Datos datos;
        ModalGuionado guion(std::ref(datos));
        QWidget picker;
        QVERIFY(!FacturoPedido(&picker, Argumentos(o)).value("DocumentoCreado").toBool());
        QCOMPARE(e.m.mensajes.size(), 1);
        QVERIFY(e.m.mensajes[0].startsWith(kFallaFacturacion + QChar(13)));
        QVERIFY(e.m.mensajes[0].contains(QStringLiteral("Falla de prueba")));
        QVERIFY(picker.isEnabled());
        QVERIFY(Ventas().isEmpty());
        QCOMPARE(Valor(Pri(), QStringLiteral("SELECT count(*) FROM VentasDetalles")).toInt(), 0);
        QCOMPARE(Config("NúmeroGeneralFactura").toInt(), 20);
        QCOMPARE(Config("NúmeroGeneralFacturaControl").toInt(), 300);
        QCOMPARE(Pedido(o).value("Facturado").toInt(), 0);
        for (int l : LineasDePedido(o)) QCOMPARE(CodigoVenta(l), 0);
        QuitarFalla(ruta, falla);
        e.m.Limpiar();
        e.m.Responder({vbNo});
        QVERIFY(FacturoPedido(&picker, Argumentos(o)).value("DocumentoCreado").toBool());
        QCOMPARE(Ventas()[0].value("Factura").toInt(), 21);
        QCOMPARE(Ventas()[0].value("Control").toInt(), 301);
    }

    // From the order picker: the data dialog, the row leaving the list, the
    // print offered and its run over the flagged rows.
    void desdeElBuscador() {
        Entorno e;
        LimpiarRegistro();
        RegistrarFacturacion();
        const int a = PedidoPesado({Granel(AgregarProducto({.marca01 = true}), 1000), Granel(AgregarProducto(), 2000)});
        const int b = PedidoPesado({Granel(AgregarProducto(), 1000)});
        AgregarFactura({.indicador = true});  // a flag left by an interrupted print
        {
            frmBuscarPedido w;
            w.Funcion = 4;
            w.Activar();
            QCOMPARE(w.FilasListadas(), 2);
            bool deshabilitado = false;
            QString titulo, forma;
            ModalGuionado guion([&](QDialog& d) {
                auto* f = dynamic_cast<frmFacturandoPedido*>(&d);
                if (!f) return 0;
                deshabilitado = !w.isEnabled();
                titulo = f->windowTitle();
                forma = f->Combo1->currentText();
                f->Aceptar_Click();
                return f->result();
            });
            int fila = 0;
            for (int r = 1; r < w.Grid1->Rows(); ++r)
                if (w.Grid1->TextMatrix(r, 0).toInt() == a) fila = r;
            w.Grid1->SetRow(fila);
            const QString numero = w.Grid1->TextMatrix(fila, 2);
            // The invoiced row has left the list when the print question comes.
            class Cuenta : public MensajesGuionados {
            public:
                explicit Cuenta(frmBuscarPedido& w) : w_(w) {}
                int Preguntar(const QString& t, const QString& titulo) override {
                    filas << w_.FilasListadas();
                    return MensajesGuionados::Preguntar(t, titulo);
                }
                QList<int> filas;
            private:
                frmBuscarPedido& w_;
            } cuenta(w);
            cuenta.Responder({vbYes});
            w.Grid1_DblClick();
            QCOMPARE(cuenta.filas, QList<int>{1});
            e.m.preguntas = cuenta.preguntas;
            e.m.mensajes << cuenta.mensajes;
            QVERIFY(!deshabilitado);
            QCOMPARE(titulo, QStringLiteral("Facturando Pedido"));
            QCOMPARE(forma, QStringLiteral("CONTADO"));
            QCOMPARE(e.m.preguntas, QStringList{QStringLiteral("Pedido ") + numero + QStringLiteral(" facturado con éxito.") + QChar(13) +
                                                QStringLiteral("¿Desea imprimir la factura?")});
            QCOMPARE(w.FilasListadas(), 1);
            QCOMPARE(w.Grid1->TextMatrix(1, 0).toInt(), b);
            QVERIFY(w.isEnabled());
            const QSqlRecord p = Pedido(a);
            const qint64 primera = p.value("Venta").toLongLong(), segunda = p.value("VentaSecundaria").toLongLong();
            QCOMPARE(e.g.corridas.size(), 1);
            const CorridaReporte& k = e.g.Ultima();
            QCOMPARE(k.archivo, QStringLiteral("repfactu2.rpt"));
            // Titled with the invoice's own number.
            const qint64 factura = Valor(Pri(), QStringLiteral("SELECT Factura FROM Ventas WHERE Código = ?"), {primera}).toLongLong();
            QCOMPARE(k.titulo, QStringLiteral("Impresión de Factura ") + QString::number(factura).rightJustified(8, QLatin1Char('0')));
            QCOMPARE(k.accion, 7);
            QCOMPARE(k.formula, QStringLiteral("({Reporte Factura.Código}= %1 or {Reporte Factura.Código}= %2)").arg(primera).arg(segunda));
            QCOMPARE(k.resultado.numero, 0);
            QCOMPARE(k.filas, 2);
            for (const QSqlRecord& r : k.registros) QCOMPARE(r.value("Indicador").toInt(), 1);
            QCOMPARE(Valor(Pri(), QStringLiteral("SELECT count(*) FROM Ventas WHERE Indicador <> 0")).toInt(), 0);
            QCOMPARE(w.Anillo().ContadorCr, 1);

            // The last order: the list keeps its header row alone; no print.
            w.Grid1->SetRow(1);
            e.m.Limpiar();
            e.m.Responder({vbNo});
            w.Grid1_DblClick();
            QCOMPARE(w.Grid1->Rows(), 1);
            QCOMPARE(e.g.corridas.size(), 1);
            QCOMPARE(Config("NúmeroGeneralFactura").toInt(), 3);  // one seeded invoice and these two
        }
        LimpiarRegistro();
    }

    // The data dialog's proposal and payment forms read in one state: one
    // save of another station raising the counter and adding a payment form,
    // tried as the forms are read, waits for the dialog's reads, which show
    // the state before it.
    void dialogoDeUnEstado() {
        Entorno e;
        FijoConfig("NúmeroGeneralFacturaControl", 1234);
        EscrituraEntreLecturas otra(Pri(), Sesion.RutaBDPrincipal, "SELECT Código, Nombre FROM Formas_Pago",
                                    "BEGIN; UPDATE Configuración SET NúmeroGeneralFacturaControl = 2000; "
                                    "INSERT INTO Formas_Pago (Código, Nombre, DuraciónDías) VALUES (2, 'CREDITO 30 DIAS', 30); COMMIT;");
        frmFacturandoPedido d;
        QCOMPARE(otra.resultado, SQLITE_BUSY);
        QCOMPARE(d.T0->text(), QStringLiteral("1235"));
        QCOMPARE(d.Combo1->count(), 1);
        QCOMPARE(Config("NúmeroGeneralFacturaControl").toInt(), 1234);
    }

    // The data dialog: the proposal, the payment forms in name order, the
    // key filter, the refusals and the close box.
    void dialogoDeDatos() {
        Entorno e;
        FijoConfig("NúmeroGeneralFacturaControl", 1234);
        Ejecutar(Pri(), QStringLiteral("INSERT INTO Formas_Pago (Código, Nombre, DuraciónDías) VALUES (2, 'CREDITO 30 DIAS', 30)"));
        Ejecutar(Pri(), QStringLiteral("INSERT INTO Formas_Pago (Código, Nombre, DuraciónDías) VALUES (3, 'A CONVENIR', 15)"));
        {
            frmFacturandoPedido d;
            QCOMPARE(d.T0->text(), QStringLiteral("1235"));
            QCOMPARE(d.Combo1->count(), 3);
            QCOMPARE(d.Combo1->itemText(0), QStringLiteral("A CONVENIR"));
            d.T0->setFocus();
            QTest::keyClicks(d.T0, QStringLiteral("7a.-,8"));
            QCOMPARE(d.T0->text(), QStringLiteral("123578"));
            QTest::keyClick(d.T0, Qt::Key_Backspace);
            QCOMPARE(d.T0->text(), QStringLiteral("12357"));
            d.Aceptar_Click();
            QVERIFY(d.Listo);
            QCOMPARE(d.NumeroGeneralFacturaControl, 12357);
            QCOMPARE(d.FormaPago, 3);
        }
        for (const QString& texto : {QString(), QStringLiteral("2147483648")}) {
            frmFacturandoPedido d;
            d.T0->setText(texto);
            e.m.Limpiar();
            d.Aceptar_Click();
            QVERIFY(!d.Listo);
            QCOMPARE(e.m.mensajes, QStringList{QStringLiteral("Por favor elija los datos de la factura.")});
        }
        // Closed by its close box: nothing comes back, and nothing is written.
        ModalGuionado cierro([](QDialog&) { return 0; });
        const int o = PedidoPesado({Granel(AgregarProducto(), 1000)});
        QWidget picker;
        QVERIFY(!FacturoPedido(&picker, Argumentos(o)).value("DocumentoCreado").toBool());
        QVERIFY(Ventas().isEmpty());
        QVERIFY(picker.isEnabled());
        // Without payment forms it cannot be confirmed.
        Ejecutar(Pri(), QStringLiteral("DELETE FROM Formas_Pago"));
        frmFacturandoPedido vacio;
        QCOMPARE(vacio.Combo1->count(), 0);
        e.m.Limpiar();
        vacio.Aceptar_Click();
        QVERIFY(!vacio.Listo);
        QCOMPARE(e.m.mensajes.size(), 1);
    }
};

QTEST_MAIN(PruebaFacturacion)
#include "test_facturacion.moc"
