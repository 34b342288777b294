// The scale monitor: the rows of its list, the column widths by window width,
// the data cards, and the window with its refresh, prints and re-prints.
#include "platform/sqlite/BaseDatos.h"
#include "core/PreparoDocumentos.h"
#include "core/Registro.h"
#include "core/Sesion.h"
#include "core/frmMostrarItems.h"
#include "platform/controles/Grilla.h"
#include "platform/controles/PanelTapa.h"
#include "platform/controles/SelectorFecha.h"
#include "reports/MonitorRomana.h"
#include "reports/RegistroReportes.h"
#include "reports/frmMonitorRomana.h"
#include "support/Apoyo.h"
#include "support/FormasFecha.h"
#include "support/ReportesGrabados.h"
#include "support/Semillas.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QtTest>

#include <cmath>
#include <optional>
#include <numeric>

namespace {

// The single day that every seeded document and ticket carries. Filtro uses it as both ends of the
// period, so a test that moves a date by one day lands just outside the period, or just inside it
// for invoices.
const QDate kDia(2024, 3, 5);
// Noon of kDia. Each test hands it to RelojFijo so that the program clock reads a moment inside
// the period being listed.
const QDateTime kAhora(kDia, QTime(12, 0, 0));

// Orders, tickets and receptions are updated through this module connection. Clients, suppliers,
// products, users and invoices go through Pri, as the UPDATE statements below show.
QSqlDatabase Mod() { return Conexion(BD::Modulo); }
QSqlDatabase Pri() { return Conexion(BD::Principal); }

// Reshapes a seeded row after an Agregar helper has made it. This lets a test set a column the
// helper does not take, such as Diferencia, Venta or a date in an odd shape.
void Fijo(const QString& sql, const QVariantList& valores) { Ejecutar(Mod(), sql, valores); }

// Builds a period from kDia to kDia, plus the "Local" flag and the search word. The field order is
// desde, hasta, local, palabra, the same as the brace list used inside
// documentosEnCadaFormaDeFecha.
FiltroMonitor Filtro(bool local = false, const QString& palabra = {}) { return {kDia, kDia, local, palabra}; }

// The listed row of a ticket number ("   00000007").
const FilaMonitor* Fila(const QVector<FilaMonitor>& filas, int numero) {
    // Linear scan that returns the first row whose Ticket text matches. The text is built with the
    // same padding as the list: 8 digits, for example 40 becomes "   00000040".
    for (const FilaMonitor& f : filas)
        if (f.textos[ColMonitor::Ticket] == QStringLiteral("   ") + QString::number(numero).rightJustified(8, QLatin1Char('0'))) return &f;
    // Returns null when the ticket is not listed at all. localYBusqueda relies on this to show
    // that a local ticket is left out without "Local", and documentosYNombres checks it with
    // QVERIFY before reading the row.
    return nullptr;
}

// Holds the codes the Agregar helpers returned. Assertions compare them with the hidden code
// columns of a row and with the report formulas.
struct Datos {
    int cliente, proveedor, chofer, vehiculo, producto, pedido, recepcion;
    int ticketDespacho, ticketRecepcion, ticketAnulado;
};

// A dispatch (ticket 7) and a reception (ticket 8) of the day, and an
// annulled dispatch (ticket 9).
Datos Siembro() {
    // Value-initialised, so any field a seeding step skips reads as 0 rather than garbage.
    Datos d{};
    d.cliente = AgregarCliente({.nombre = QStringLiteral("GRANJA ÁVILA")});
    d.proveedor = AgregarProveedor({.nombre = QStringLiteral("MOLINOS")});
    d.chofer = AgregarChofer(QStringLiteral("PEDRO"));
    // The dispatch row's Vehiculo text joins these four fields: "   FORD F-750 ROJO Cap: 30000".
    d.vehiculo = AgregarVehiculo({.marca = QStringLiteral("FORD"), .modelo = QStringLiteral("F-750"), .color = QStringLiteral("ROJO"),
                                  .capacidad = 30000});
    d.producto = AgregarProducto({.nombre = QStringLiteral("ENGORDE"), .tamanoLote = 40});
    // Order number 12 shows as "   P00000012" in the Documento column. Its guide "G-55" fills the
    // Guia column of every ticket that points at it.
    d.pedido = AgregarPedido({.cliente = d.cliente, .fecha = kDia, .numero = 12, .lineas = {Sacos(d.producto, 10)}, .pesado = true,
                              .chofer = d.chofer, .vehiculo = d.vehiculo, .guia = QStringLiteral("G-55")});
    // Weights 10000 and 10400.5 give the net "400,5". The list writes decimals with a comma and no
    // trailing zeros.
    d.ticketDespacho = AgregarTicket({.pedido = d.pedido, .pedidoDetalle = LineasDePedido(d.pedido)[0], .pesoInicial = 10000,
                                      .pesoFinal = 10400.5, .fecha = kDia, .numero = 7});
    // Reception number 5 shows as "   R00000005" on its ticket.
    d.recepcion = AgregarRecepcion({.proveedor = d.proveedor, .fecha = kDia, .numero = 5, .pesoInicial = 30000, .pesoFinal = 12000});
    // Entry weight 30000 and exit weight 12000: the listed net is the positive 18000, even though
    // the exit weight is lower.
    d.ticketRecepcion = AgregarTicket({.recepcion = d.recepcion, .proveedor = d.proveedor, .producto = d.producto, .chofer = d.chofer,
                                       .pesoInicial = 30000, .pesoFinal = 12000, .fecha = kDia, .numero = 8});
    // Annulled ticket on the same order. Its row keeps the dispatch picture, but its weights read
    // "0" and its driver and vehicle read "ANULADO".
    d.ticketAnulado = AgregarTicket({.pedido = d.pedido, .pedidoDetalle = LineasDePedido(d.pedido)[0], .pesoInicial = 10000,
                                     .pesoFinal = 11000, .fecha = kDia, .numero = 9, .anulado = true});
    return d;
}

// Answers a card of the items viewer by taking its title and its rows as "label=value".
ManejadorModal LeoFicha(QString& titulo, QStringList& filas) {
    // Captures both outputs by reference, so titulo and filas must outlive the ModalGuionado that
    // holds this handler. The callers keep both declared outside its scope.
    return [&titulo, &filas](QDialog& dlg) {
        // Returns 0 without reading anything when the modal is some other dialog, so such a dialog
        // is answered but leaves both outputs untouched.
        auto* v = dynamic_cast<frmMostrarItems*>(&dlg);
        if (!v) return 0;
        titulo = v->windowTitle();
        // Starts at grid row 1 to skip the header row. Columns 2 and 3 are joined with '='. Values
        // carry a leading space, which gives "Nombre= MOLINOS".
        for (int i = 1; i < v->Grid1->Rows(); ++i) filas << v->Grid1->TextMatrix(i, 2) + QLatin1Char('=') + v->Grid1->TextMatrix(i, 3);
        return 0;
    };
}

}  // namespace

class PruebaMonitorRomana : public QObject {
    Q_OBJECT
private slots:
    // Lists the seeded day plus three extra tickets, to show which tickets reach the monitor at
    // all and how each kind of row is dressed.
    void filas() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        const Datos d = Siembro();
        AgregarTicket({.pedido = d.pedido, .pesoFinal = 0, .fecha = kDia, .numero = 10});              // no exit weight
        AgregarTicket({.pedido = d.pedido, .fecha = kDia.addDays(1), .numero = 11});                   // after the period
        AgregarTicket({.pedido = d.pedido, .pesoInicial = 500, .pesoFinal = 500, .fecha = kDia, .numero = 12});  // equal weights
        // Six tickets are dated kDia or later, but only four are listed. Ticket 10 has no exit
        // weight and ticket 11 falls after the period. Ticket 12, with equal weights, stays.
        const auto filas = FilasMonitor(Filtro());
        QCOMPARE(filas.size(), 4);
        // Newest first.
        QCOMPARE(filas[0].textos[ColMonitor::Ticket], QStringLiteral("   00000012"));
        // Ticket 7 was seeded first, so it comes last among 12, 9, 8 and 7.
        QCOMPARE(filas[3].textos[ColMonitor::Ticket], QStringLiteral("   00000007"));

        const FilaMonitor* despacho = Fila(filas, 7);
        QVERIFY(despacho);
        const QStringList& t = despacho->textos;
        // Hidden code columns carry database keys next to the display texts. The cards and clicks
        // later read these keys from the same row.
        QCOMPARE(t[ColMonitor::CodigoRegistro], QString::number(d.ticketDespacho));
        QCOMPARE(t[ColMonitor::Fecha], QStringLiteral("05/03/2024"));
        // Name columns are padded with three leading spaces. Figures such as the weights and the
        // hidden codes are not.
        QCOMPARE(t[ColMonitor::Empresa], QStringLiteral("   GRANJA ÁVILA"));
        QCOMPARE(t[ColMonitor::CodigoEmpresa], QString::number(d.cliente));
        QCOMPARE(t[ColMonitor::Chofer], QStringLiteral("   PEDRO"));
        QCOMPARE(t[ColMonitor::Vehiculo], QStringLiteral("   FORD F-750 ROJO Cap: 30000"));
        QCOMPARE(t[ColMonitor::Producto], QStringLiteral("   ENGORDE"));
        QCOMPARE(t[ColMonitor::Inicial], QStringLiteral("10000"));
        QCOMPARE(t[ColMonitor::Final], QStringLiteral("10400,5"));
        QCOMPARE(t[ColMonitor::Neto], QStringLiteral("400,5"));
        QCOMPARE(t[ColMonitor::Documento], QStringLiteral("   P00000012"));
        QCOMPARE(t[ColMonitor::CodigoDocumento], QString::number(d.pedido));
        QCOMPARE(t[ColMonitor::Guia], QStringLiteral("G-55"));
        QCOMPARE(t[ColMonitor::Local], QStringLiteral("0"));
        QCOMPARE(despacho->color, kColorDespacho);
        // Pictures are keyed by column. Marca has none because the seeded order has no weight
        // difference.
        QCOMPARE(despacho->imagenes.value(ColMonitor::Clase), int(ImagenMonitor::Despacho));
        QCOMPARE(despacho->imagenes.value(ColMonitor::Inicial), int(ImagenMonitor::PesoDespacho));
        QCOMPARE(despacho->imagenes.value(ColMonitor::Ticket), int(ImagenMonitor::Documento));
        QCOMPARE(despacho->imagenes.value(ColMonitor::Empresa), int(ImagenMonitor::Encontrado));
        QVERIFY(!despacho->imagenes.contains(ColMonitor::Marca));

        const FilaMonitor* recepcion = Fila(filas, 8);
        QCOMPARE(recepcion->textos[ColMonitor::Empresa], QStringLiteral("   MOLINOS"));
        QCOMPARE(recepcion->textos[ColMonitor::Documento], QStringLiteral("   R00000005"));
        QCOMPARE(recepcion->textos[ColMonitor::Neto], QStringLiteral("18000"));
        QCOMPARE(recepcion->color, kColorRecepcion);
        QCOMPARE(recepcion->imagenes.value(ColMonitor::Clase), int(ImagenMonitor::Recepcion));
        QCOMPARE(recepcion->imagenes.value(ColMonitor::Final), int(ImagenMonitor::PesoRecepcion));
        // The reception ticket was added without a vehicle, so its Vehiculo column stays empty
        // rather than padded.
        QVERIFY(recepcion->textos[ColMonitor::Vehiculo].isEmpty());  // no vehicle on the ticket

        const FilaMonitor* anulado = Fila(filas, 9);
        QCOMPARE(anulado->color, kColorAnulado);
        QCOMPARE(anulado->textos[ColMonitor::Chofer], QStringLiteral("   ANULADO"));
        QCOMPARE(anulado->textos[ColMonitor::Vehiculo], QStringLiteral("   ANULADO"));
        // Whatever weights an annulled ticket stored, all three weight columns read "0".
        for (int col : {ColMonitor::Inicial, ColMonitor::Final, ColMonitor::Neto}) QCOMPARE(anulado->textos[col], QStringLiteral("0"));
        QCOMPARE(anulado->imagenes.value(ColMonitor::Clase), int(ImagenMonitor::Despacho));

        const FilaMonitor* igual = Fila(filas, 12);
        // A color of -1 means the row gets no background color. A ticket with equal weights is
        // neither a dispatch nor a reception, so it also gets no Clase picture.
        QCOMPARE(igual->color, qint64(-1));
        QVERIFY(!igual->imagenes.contains(ColMonitor::Clase));
    }

    // The weight difference of the order: picture 5 above 30 kg, picture 7
    // and the difference on a dispatch.
    void diferencia_data() {
        // The mark appears only strictly above 30 in absolute value: 30 and -30 give no mark, 30.5
        // does. Any non-zero difference switches the class picture and fills the text. A
        // difference of 0 keeps the plain dispatch picture and an empty text.
        QTest::addColumn<double>("diferencia");
        QTest::addColumn<bool>("marca");
        QTest::addColumn<int>("clase");
        QTest::addColumn<QString>("texto");
        QTest::newRow("30") << 30.0 << false << int(ImagenMonitor::DespachoDiferencia) << "30";
        QTest::newRow("-30") << -30.0 << false << int(ImagenMonitor::DespachoDiferencia) << "-30";
        QTest::newRow("30.5") << 30.5 << true << int(ImagenMonitor::DespachoDiferencia) << "30,5";
        QTest::newRow("12") << 12.0 << false << int(ImagenMonitor::DespachoDiferencia) << "12";
        QTest::newRow("0") << 0.0 << false << int(ImagenMonitor::Despacho) << "";
    }
    void diferencia() {
        QFETCH(double, diferencia);
        QFETCH(bool, marca);
        QFETCH(int, clase);
        QFETCH(QString, texto);
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        const Datos d = Siembro();
        // Sets the difference straight on the seeded order. Ticket 7 is that order's dispatch, so
        // its row reflects the new value.
        Fijo(QStringLiteral("UPDATE PedidoCliente SET Diferencia = ? WHERE Código = ?"), {diferencia, d.pedido});
        const auto filas = FilasMonitor(Filtro());
        const FilaMonitor* f = Fila(filas, 7);
        QCOMPARE(f->imagenes.contains(ColMonitor::Marca), marca);
        QCOMPARE(f->imagenes.value(ColMonitor::Clase), clase);
        QCOMPARE(f->textos[ColMonitor::Diferencia], texto);
    }

    // The order's invoice: a split invoice gives both rows and the model; an
    // order dated before the period shows no document.
    void facturaYPeriodo() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        const Datos d = Siembro();
        // Invoice 45 with control 1234 is listed as "   0045-1234": the invoice number padded to
        // four digits, then the control number.
        const int f1 = AgregarFactura({.fecha = kDia, .factura = 45, .control = 1234});
        // The split invoice points its modelo at f1. The row carries both codes, and its Modelo
        // column gives f1.
        const int f2 = AgregarFactura({.fecha = kDia, .modelo = f1});
        Fijo(QStringLiteral("UPDATE PedidoCliente SET Venta = ?, VentaSecundaria = ? WHERE Código = ?"), {f1, f2, d.pedido});
        // An order dated the day before the period. Its ticket 20 is dated inside the period, so
        // the ticket is listed, but with no document or invoice text and no document picture.
        const int viejo = AgregarPedido({.fecha = kDia.addDays(-1), .numero = 3, .pesado = true});
        AgregarTicket({.pedido = viejo, .fecha = kDia, .numero = 20});
        const auto filas = FilasMonitor(Filtro());
        const FilaMonitor* f = Fila(filas, 7);
        QCOMPARE(f->textos[ColMonitor::Factura], QStringLiteral("   0045-1234"));
        QCOMPARE(f->imagenes.value(ColMonitor::Factura), int(ImagenMonitor::Documento));
        QCOMPARE(f->textos[ColMonitor::Venta], QString::number(f1));
        QCOMPARE(f->textos[ColMonitor::VentaSecundaria], QString::number(f2));
        QCOMPARE(f->textos[ColMonitor::Modelo], QString::number(f1));
        const FilaMonitor* v = Fila(filas, 20);
        QVERIFY(v->textos[ColMonitor::Documento].isEmpty());
        QVERIFY(v->textos[ColMonitor::Factura].isEmpty());
        QVERIFY(!v->imagenes.contains(ColMonitor::Documento));
    }

    // What a ticket of the period shows of the documents and names it points
    // at: orders and receptions only when dated inside the period (local
    // orders only with "Local"), invoices dated from the period's start on,
    // the client over the supplier, nothing for a code that is not there.
    void documentosYNombres_data() {
        // Cases: 0 and 1 link an invoice dated before or after the period to the order; 2 adds a
        // local order; 3 adds a reception dated the day before; 4 adds a ticket naming both a
        // client and a supplier; 5 adds a ticket whose driver code has no driver.
        QTest::addColumn<int>("caso");
        QTest::addColumn<bool>("local");
        QTest::addColumn<QString>("documento");
        QTest::addColumn<QString>("factura");
        QTest::addColumn<QString>("empresa");
        QTest::addColumn<QString>("chofer");
        QTest::newRow("factura del día anterior") << 0 << false << "   P00000012" << "" << "   GRANJA ÁVILA" << "   PEDRO";
        QTest::newRow("factura posterior al período") << 1 << false << "   P00000012" << "   0045-1234" << "   GRANJA ÁVILA" << "   PEDRO";
        // Without "Local" the local order's ticket is still listed, but its document text is
        // empty. Its driver is empty because the ticket names none.
        QTest::newRow("pedido local, serie general") << 2 << false << "" << "" << "   GRANJA ÁVILA" << "";
        QTest::newRow("pedido local, con Local") << 2 << true << "   P00000004" << "" << "   GRANJA ÁVILA" << "";
        QTest::newRow("recepción del día anterior") << 3 << false << "" << "" << "   MOLINOS" << "";
        QTest::newRow("proveedor y cliente") << 4 << false << "" << "" << "   GRANJA ÁVILA" << "";
        QTest::newRow("chofer que no existe") << 5 << false << "" << "" << "" << "";
    }
    void documentosYNombres() {
        QFETCH(int, caso);
        QFETCH(bool, local);
        QFETCH(QString, documento);
        QFETCH(QString, factura);
        QFETCH(QString, empresa);
        QFETCH(QString, chofer);
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        const Datos d = Siembro();
        // Case 0 and case 1 read ticket 7. The other cases add ticket 40, and the nested
        // assignment inside each initializer both stores 40 here and passes it on.
        int numero = 7;
        switch (caso) {
        case 0:
        case 1: {
            const int f = AgregarFactura({.fecha = caso == 0 ? kDia.addDays(-1) : kDia.addDays(5), .factura = 45, .control = 1234});
            Fijo(QStringLiteral("UPDATE PedidoCliente SET Venta = ? WHERE Código = ?"), {f, d.pedido});
            break;
        }
        case 2: {
            const int l = AgregarPedido({.cliente = d.cliente, .fecha = kDia, .numero = 4, .local = true, .pesado = true});
            AgregarTicket({.pedido = l, .fecha = kDia, .numero = numero = 40});
            break;
        }
        case 3: {
            const int r = AgregarRecepcion({.proveedor = d.proveedor, .fecha = kDia.addDays(-1), .numero = 6});
            AgregarTicket({.recepcion = r, .proveedor = d.proveedor, .pesoInicial = 30000, .pesoFinal = 12000, .fecha = kDia,
                           .numero = numero = 40});
            break;
        }
        case 4:
            AgregarTicket({.cliente = d.cliente, .proveedor = d.proveedor, .fecha = kDia, .numero = numero = 40});
            break;
        case 5:
            AgregarTicket({.chofer = 9999, .fecha = kDia, .numero = numero = 40});
            break;
        }
        // Only the row for "pedido local, con Local" passes true, so the local order's "
        // P00000004" appears only in that row.
        const auto filas = FilasMonitor(Filtro(local));
        const FilaMonitor* f = Fila(filas, numero);
        QVERIFY(f);
        QCOMPARE(f->textos[ColMonitor::Documento], documento);
        // A picture sits in each checked column exactly when that column has text, so an empty
        // name or document never shows an icon.
        QCOMPARE(f->imagenes.contains(ColMonitor::Documento), !documento.isEmpty());
        QCOMPARE(f->textos[ColMonitor::Factura], factura);
        QCOMPARE(f->imagenes.contains(ColMonitor::Factura), !factura.isEmpty());
        QCOMPARE(f->textos[ColMonitor::Empresa], empresa);
        QCOMPARE(f->textos[ColMonitor::Chofer], chofer);
        QCOMPARE(f->imagenes.contains(ColMonitor::Chofer), !chofer.isEmpty());
    }

    // The order, the reception and the order's invoice a ticket shows are
    // found by the day their own date holds in any shape it is stored in:
    // shown over a period holding that day (a day, a few days, a month),
    // not over the day after; the invoice, dated from the period's start on,
    // also over the day before. A date that holds no day shows none.
    void documentosEnCadaFormaDeFecha_data() {
        // One row per document kind and per stored date shape from FormasFechaGuardada. A shape
        // whose day is invalid stands for a stored date that holds no day.
        QTest::addColumn<int>("documento");
        QTest::addColumn<QVariant>("fecha");
        QTest::addColumn<QDate>("dia");
        // The second member picks the document: 0 the order, 1 the reception, 2 the order's
        // invoice.
        for (const auto& [nombre, documento] : {std::pair{"pedido", 0}, {"recepción", 1}, {"factura", 2}})
            for (const FormaFecha& f : FormasFechaGuardada())
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QString::fromUtf8(nombre), QString::fromUtf8(f.nombre))))
                    << documento << f.fecha << f.dia;
    }
    void documentosEnCadaFormaDeFecha() {
        QFETCH(int, documento);
        QFETCH(QVariant, fecha);
        QFETCH(QDate, dia);
        // When the shape holds no day, the test still dates everything on kDia, and then expects
        // the document never to show.
        const bool legible = dia.isValid();
        const QDate d = legible ? dia : kDia;
        RelojFijo reloj(QDateTime(d, QTime(12, 0)));
        CarpetaPrueba c;
        const int cliente = AgregarCliente();
        int ticket = 0, pedido = 0;
        int columna = ColMonitor::Documento;
        if (documento == 1) {
            const int proveedor = AgregarProveedor();
            const int r = AgregarRecepcion({.proveedor = proveedor, .fecha = d, .numero = 5});
            ticket = AgregarTicket({.recepcion = r, .proveedor = proveedor, .pesoInicial = 30000, .pesoFinal = 12000, .fecha = d,
                                    .numero = 8});
            // The reception is added with a normal date and then overwritten with the shape under
            // test, so only the reception's own date varies.
            Fijo(QStringLiteral("UPDATE Recepciones SET Fecha = ? WHERE Código = ?"), {fecha, r});
        } else {
            const int p = pedido = AgregarPedido({.cliente = cliente, .fecha = d, .numero = 12, .pesado = true});
            ticket = AgregarTicket({.pedido = p, .fecha = d, .numero = 8});
            if (documento == 0) {
                Fijo(QStringLiteral("UPDATE PedidoCliente SET Fecha = ? WHERE Código = ?"), {fecha, p});
            } else {
                const int f = AgregarFactura({.cliente = cliente, .fecha = d, .factura = 45, .control = 1234});
                Fijo(QStringLiteral("UPDATE PedidoCliente SET Venta = ? WHERE Código = ?"), {f, p});
                // Invoices live in the principal database's Ventas table, so this UPDATE uses Pri
                // rather than Fijo.
                Ejecutar(Pri(), QStringLiteral("UPDATE Ventas SET Fecha = ? WHERE Código = ?"), {fecha, f});
                columna = ColMonitor::Factura;
            }
        }
        // Whether the ticket, dated on `delTicket` (and the invoice's order
        // with it), shows its document over the period.
        auto muestra = [&](const QDate& delTicket, const QDate& desde, const QDate& hasta) {
            // The ticket's date is written as ISO text, so only the document's date takes the odd
            // shape.
            Fijo(QStringLiteral("UPDATE TicketRomana SET Fecha = ? WHERE Código = ?"), {delTicket.toString(Qt::ISODate), ticket});
            // In the invoice case the order's date moves with the ticket. This keeps the order
            // inside the period, so only the invoice's own date decides what shows.
            if (documento == 2)
                Fijo(QStringLiteral("UPDATE PedidoCliente SET Fecha = ? WHERE Código = ?"), {delTicket.toString(Qt::ISODate), pedido});
            const auto filas = FilasMonitor({desde, hasta, false, {}});
            const FilaMonitor* f = Fila(filas, 8);
            // Returns nullopt when ticket 8 is not listed at all. This tells a missing row apart
            // from a row without its document.
            return f ? std::optional<bool>(f->imagenes.contains(columna)) : std::nullopt;
        };
        // For every period holding the day, whether it is one day, a few days or a month, the
        // document shows exactly when its date is readable.
        for (const auto& [desde, hasta] : PeriodosConDia(d)) QCOMPARE(muestra(d, desde, hasta), std::optional<bool>(legible));
        // Everything dated on the day after: the document is never shown.
        QCOMPARE(muestra(d.addDays(1), d.addDays(1), d.addDays(1)), std::optional<bool>(false));
        // Ticket and order moved to d-1 and listed over d-1 alone. The invoice, still dated d,
        // counts because invoices are taken from the period's start on. The order and the
        // reception, dated d, fall outside the period.
        QCOMPARE(muestra(d.addDays(-1), d.addDays(-1), d.addDays(-1)), std::optional<bool>(documento == 2 && legible));
        // The same with a 20-day period ending on d-1: only the invoice shows, and only when its
        // date is readable.
        QCOMPARE(muestra(d.addDays(-1), d.addDays(-20), d.addDays(-1)), std::optional<bool>(documento == 2 && legible));
    }

    // Local tickets and orders only with "Local"; the search word hides rows.
    void localYBusqueda() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        const Datos d = Siembro();
        const int l = AgregarPedido({.cliente = d.cliente, .fecha = kDia, .numero = 4, .local = true, .pesado = true});
        AgregarTicket({.pedido = l, .fecha = kDia, .numero = 30, .local = true});
        // Without "Local" the local ticket 30 is missing from the list altogether, not merely
        // hidden.
        QVERIFY(!Fila(FilasMonitor(Filtro()), 30));
        const auto todas = FilasMonitor(Filtro(true));
        const FilaMonitor* f = Fila(todas, 30);
        QVERIFY(f);
        QCOMPARE(f->textos[ColMonitor::Local], QStringLiteral("1"));
        QCOMPARE(f->imagenes.value(ColMonitor::Ticket), int(ImagenMonitor::TicketLocal));
        QCOMPARE(f->textos[ColMonitor::Documento], QStringLiteral("   P00000004"));

        // The search matches regardless of case: "molinos" finds "   MOLINOS". Rows that do not
        // match stay in the list with oculta set; they are not removed.
        const auto buscadas = FilasMonitor(Filtro(false, QStringLiteral("molinos")));
        QVERIFY(!Fila(buscadas, 8)->oculta);
        QVERIFY(Fila(buscadas, 7)->oculta);
        // A word found only among the weights or the date hides the row.
        QVERIFY(Fila(FilasMonitor(Filtro(false, QStringLiteral("10400"))), 7)->oculta);
        QVERIFY(!Fila(FilasMonitor(Filtro(false, QStringLiteral("ávila"))), 7)->oculta);
        // The search box's idle text, passed as the word, hides nothing.
        QVERIFY(!Fila(FilasMonitor(Filtro(false, kBuscarMonitor)), 7)->oculta);

        // A driver's name shows "ANULADO" on an annulled ticket: listed first
        // (newest), it does not decide the search for the same driver's
        // other tickets, nor they for it.
        AgregarTicket({.proveedor = d.proveedor, .chofer = d.chofer, .pesoInicial = 30000, .pesoFinal = 12000, .fecha = kDia,
                       .numero = 20, .anulado = true});
        // Ticket 20 is annulled, so its driver column reads "ANULADO" instead of PEDRO. Each row
        // is matched on its own texts: ticket 20 is hidden for "pedro" while ticket 8 stays
        // visible.
        const auto porChofer = FilasMonitor(Filtro(false, QStringLiteral("pedro")));
        QCOMPARE(Fila(porChofer, 20)->textos[ColMonitor::Chofer], QStringLiteral("   ANULADO"));
        QVERIFY(Fila(porChofer, 20)->oculta);
        QVERIFY(!Fila(porChofer, 8)->oculta);
        // The reverse: "anulado" keeps ticket 20 visible and hides ticket 8.
        const auto porAnulado = FilasMonitor(Filtro(false, QStringLiteral("anulado")));
        QVERIFY(!Fila(porAnulado, 20)->oculta);
        QVERIFY(Fila(porAnulado, 8)->oculta);
    }

    void anchos_data() {
        QTest::addColumn<int>("ancho");
        // Widths are in twips. The same figures come back from Grid1->ColWidth in ajusteAlTamano,
        // at window width 18270.
        QTest::addColumn<QVector<int>>("esperados");  // 11, 13, 15, 17, 19, 21, 23, 26, 28, 32
        // At 15225 the last three listed columns get 0. At 15240 ("apenas más"), only 15 twips
        // wider, all three get their widths back, and the first listed columns shrink to make
        // room.
        QTest::newRow("mínimo") << 15225 << QVector<int>{1000, 1735, 1735, 2170, 1215, 1215, 885, 0, 0, 0};
        QTest::newRow("1.2") << 18270 << QVector<int>{1044, 1300, 1300, 1631, 1215, 1215, 885, 1000, 1000, 2505};
        QTest::newRow("apenas más") << 15240 << QVector<int>{700, 639, 639, 1200, 1215, 1215, 885, 1000, 1000, 2505};
        // As maximised on a 1366-pixel screen: the figures keep their room and
        // the names get the rest.
        QTest::newRow("1366") << 20400 << QVector<int>{2027, 1580, 1580, 2218, 1215, 1215, 885, 1000, 1000, 2505};
    }
    void anchos() {
        QFETCH(int, ancho);
        QFETCH(QVector<int>, esperados);
        // The second argument is the grid's width, 300 twips less than the window, the same
        // difference checked at the end of ajusteAlTamano.
        const QVector<int> a = AnchosAjustados(ancho, ancho - 300);
        const int columnas[] = {11, 13, 15, 17, 19, 21, 23, 26, 28, 32};
        for (int i = 0; i < 10; ++i) QCOMPARE(a[columnas[i]], esperados[i]);
        // These three columns keep the same widths at every window width in the table.
        QCOMPARE(a[ColMonitor::Fecha], 1100);
        QCOMPARE(a[ColMonitor::Documento], 1620);
        QCOMPARE(a[ColMonitor::Ticket], 1485);
        // Inside the grid, as far as the floors of the name columns allow.
        const int total = std::accumulate(a.begin(), a.end(), 0);
        // The sum fits within the window less 600 twips, unless the floors bind: then Producto
        // sits at its 1200 and Empresa at 1000 or less.
        QVERIFY(total <= ancho - 600 || (a[ColMonitor::Producto] == 1200 && a[ColMonitor::Empresa] <= 1000));
    }

    void minutos() {
        const QDate d(2024, 3, 5);
        // Counts minute boundaries crossed, not seconds elapsed. One second across a minute gives
        // 1, fifty-nine seconds inside a minute give 0, and a reversed pair gives a negative
        // count.
        QCOMPARE(MinutosEntre(QDateTime(d, QTime(10, 0, 59)), QDateTime(d, QTime(10, 1, 0))), 1);
        QCOMPARE(MinutosEntre(QDateTime(d, QTime(10, 0, 0)), QDateTime(d, QTime(10, 0, 59))), 0);
        QCOMPARE(MinutosEntre(QDateTime(d, QTime(10, 0, 59)), QDateTime(d, QTime(10, 31, 0))), 31);
        QCOMPARE(MinutosEntre(QDateTime(d, QTime(10, 5, 0)), QDateTime(d, QTime(10, 0, 0))), -5);
    }

    // The product card's lot size and kind for each stored lot size: a
    // NULL or a text that is not a number shows no figure and reads as bulk.
    void fichaProductoLote_data() {
        QTest::addColumn<QVariant>("lote");
        QTest::addColumn<QString>("tamano");
        QTest::addColumn<QString>("tipo");
        // 40 shows as " 40" and " Saco". 12.5 shows as " 12,5", still a sack. A lot size of 1
        // reads as bulk.
        QTest::newRow("sacos") << QVariant(40) << QStringLiteral(" 40") << QStringLiteral(" Saco");
        QTest::newRow("decimales") << QVariant(12.5) << QStringLiteral(" 12,5") << QStringLiteral(" Saco");
        QTest::newRow("granel") << QVariant(1) << QStringLiteral(" 1") << QStringLiteral(" Granel");
        QTest::newRow("nulo") << QVariant() << QStringLiteral(" ") << QStringLiteral(" Granel");
        QTest::newRow("texto") << QVariant(QStringLiteral("SACO")) << QStringLiteral(" ") << QStringLiteral(" Granel");
    }
    void fichaProductoLote() {
        QFETCH(QVariant, lote);
        QFETCH(QString, tamano);
        QFETCH(QString, tipo);
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        const Datos d = Siembro();
        // Binds the QVariant as given, so the column can end up holding a number, NULL or text.
        Ejecutar(Pri(), QStringLiteral("UPDATE Productos SET TamañoLote = ? WHERE Código = ?"), {lote, d.producto});
        // The card is built from the listed row's texts. FichaDe finds the product through the
        // hidden code column, not the name.
        const FichaMonitor producto = FichaDe(ColMonitor::Producto, 0, Fila(FilasMonitor(Filtro()), 7)->textos);
        // Eight label/value pairs. Every value carries a leading space, so an empty lot size reads
        // as a single space.
        QCOMPARE(producto.filas.size(), 8);
        QCOMPARE(producto.filas[0], qMakePair(QStringLiteral("Código"), QLatin1Char(' ') + QString::number(d.producto)));
        QCOMPARE(producto.filas[2], qMakePair(QStringLiteral("Nombre"), QStringLiteral(" ENGORDE")));
        QCOMPARE(producto.filas[6], qMakePair(QStringLiteral("Tamaño Lote"), tamano));
        QCOMPARE(producto.filas[7], qMakePair(QStringLiteral("Tipo"), tipo));
    }

    void fichas() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        const Datos d = Siembro();
        // A NULL contact shows as a single space. The CampoAux06 column appears on the card under
        // the label "Nota".
        Ejecutar(Pri(), QStringLiteral("UPDATE Clientes SET Contacto = NULL, CampoAux06 = 'PAGA LOS LUNES' WHERE Código = ?"), {d.cliente});
        // Entry 10:00:59 and exit 10:31:00 give the card's " 31 Minutos", by the minute-boundary
        // count in minutos.
        Fijo(QStringLiteral("UPDATE TicketRomana SET HoraEntrada = '2024-03-05 10:00:59', HoraSalida = '2024-03-05 10:31:00' WHERE Código = ?"),
             {d.ticketRecepcion});
        const auto filas = FilasMonitor(Filtro());
        const QStringList despacho = Fila(filas, 7)->textos;
        const QStringList recepcion = Fila(filas, 8)->textos;

        // On a dispatch row a second argument of 1 gives the client card (COD_CLI). On a reception
        // row, 2 gives the supplier card (COD_PROV).
        const FichaMonitor cliente = FichaDe(ColMonitor::Empresa, 1, despacho);
        QCOMPARE(cliente.titulo, QStringLiteral("Ficha de GRANJA ÁVILA"));
        QCOMPARE(cliente.filas.size(), 7);
        QCOMPARE(cliente.filas[0].first, QStringLiteral("COD_CLI"));
        QCOMPARE(cliente.filas[1], qMakePair(QStringLiteral("Nombre"), QStringLiteral(" GRANJA ÁVILA")));
        QCOMPARE(cliente.filas[5], qMakePair(QStringLiteral("Contacto"), QStringLiteral(" ")));
        QCOMPARE(cliente.filas[6], qMakePair(QStringLiteral("Nota"), QStringLiteral(" PAGA LOS LUNES")));
        const FichaMonitor proveedor = FichaDe(ColMonitor::Empresa, 2, recepcion);
        QCOMPARE(proveedor.filas[0].first, QStringLiteral("COD_PROV"));
        QCOMPARE(proveedor.filas[1].second, QStringLiteral(" MOLINOS"));

        // The driver card has 5 rows. The vehicle card has 8.
        const FichaMonitor chofer = FichaDe(ColMonitor::Chofer, 0, despacho);
        QCOMPARE(chofer.filas.size(), 5);
        QCOMPARE(chofer.filas[1].second, QStringLiteral(" PEDRO"));
        QCOMPARE(FichaDe(ColMonitor::Vehiculo, 0, despacho).filas.size(), 8);

        const FichaMonitor producto = FichaDe(ColMonitor::Producto, 0, despacho);
        QCOMPARE(producto.filas.size(), 8);
        QCOMPARE(producto.filas[7], qMakePair(QStringLiteral("Tipo"), QStringLiteral(" Saco")));
        QVERIFY(producto.foto.isEmpty());
        // Lot size 1 and a photo path: the same row's card now reads " Granel" and carries the
        // path. The card's values are read from the database on each call, not from the row texts.
        Ejecutar(Pri(), QStringLiteral("UPDATE Productos SET TamañoLote = 1, Foto1 = '/tmp/engorde.png' WHERE Código = ?"), {d.producto});
        const FichaMonitor granel = FichaDe(ColMonitor::Producto, 0, despacho);
        QCOMPARE(granel.filas[7].second, QStringLiteral(" Granel"));
        QCOMPARE(granel.foto, QStringLiteral("/tmp/engorde.png"));

        // The ticket card opens from the Final column here and from the Inicial column at the end
        // of this block.
        const FichaMonitor ticket = FichaDe(ColMonitor::Final, 0, recepcion);
        QCOMPARE(ticket.titulo, QStringLiteral("Ficha de Ticket 00000008"));
        QCOMPARE(ticket.filas.size(), 10);
        QCOMPARE(ticket.filas[0].second, QStringLiteral(" 00000008"));
        QCOMPARE(ticket.filas[1].second, QStringLiteral(" 05/03/2024 10:00:59"));
        QCOMPARE(ticket.filas[2].second, QStringLiteral(" 05/03/2024  10:31:00"));
        QCOMPARE(ticket.filas[3].second, QStringLiteral(" 31 Minutos"));
        // The net comes with its unit: " 18000 Kg." for the reception's 30000 minus 12000.
        QCOMPARE(ticket.filas[5].second, QStringLiteral(" 18000 Kg."));
        // On a reception ticket the label "Cliente" holds the supplier's name.
        QCOMPARE(ticket.filas[8], qMakePair(QStringLiteral("Cliente"), QStringLiteral(" MOLINOS")));
        QCOMPARE(ticket.filas[9], qMakePair(QStringLiteral("Documento"), QStringLiteral(" Recepción 00000005")));
        QCOMPARE(FichaDe(ColMonitor::Inicial, 0, despacho).filas[9].second, QStringLiteral(" Pedido 00000012"));

        // The difference note of an order never authorized, then authorized.
        Fijo(QStringLiteral("UPDATE PedidoCliente SET Diferencia = 45 WHERE Código = ?"), {d.pedido});
        // These row texts are read once and reused after the authorizing update. The note's
        // observation and authorizer therefore come from the database, not from the row.
        QStringList conDiferencia = Fila(FilasMonitor(Filtro()), 7)->textos;
        FichaMonitor nota = FichaDe(ColMonitor::Marca, 0, conDiferencia);
        QCOMPARE(nota.titulo, QStringLiteral("Nota de Autorización de Pedido P00000012"));
        QCOMPARE(nota.filas.size(), 3);
        QCOMPARE(nota.filas[0].second, QStringLiteral(" 45"));
        // Before authorization the observation is a single space and the authorizer an empty
        // string, without the leading space.
        QCOMPARE(nota.filas[1].second, QStringLiteral(" "));
        QCOMPARE(nota.filas[2].second, QString());
        const int u = AgregarUsuario({.nombre = QStringLiteral("MARÍA")});
        Fijo(QStringLiteral("UPDATE PedidoCliente SET ObservaciónDiferencia = 'SACOS ROTOS', UsuarioAutorizadorDiferencia = ? WHERE Código = ?"),
             {u, d.pedido});
        nota = FichaDe(ColMonitor::Marca, 0, conDiferencia);
        QCOMPARE(nota.filas[1].second, QStringLiteral(" SACOS ROTOS"));
        QCOMPARE(nota.filas[2].second, QStringLiteral(" MARÍA"));
    }

    // The window: one for the run; the list fills on Enter in a date picker;
    // clicks print, re-print and show cards; closing removes its controls.
    void ventana() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        CopioPlantillas();
        const Datos d = Siembro();
        const int f1 = AgregarFactura({.fecha = kDia});
        Fijo(QStringLiteral("UPDATE PedidoCliente SET Venta = ? WHERE Código = ?"), {f1, d.pedido});
        // Clears and refills the operation registry so that LlamarOperacion can find
        // "mnuRepMonitorRomana" in this test's own setup.
        LimpiarRegistro();
        RegistrarReportes();
        QVariantMap reimpresion;
        bool habilitadaDurante = true;
        // With this permission off, Check1, the control the window hides, stays hidden.
        Sesion.PuedeVerLocalesMonitor = false;
        // The QPointer goes null if the window is deleted elsewhere, which the final delete relies
        // on.
        QPointer<QWidget> w = LlamarOperacion(QStringLiteral("mnuRepMonitorRomana")).value<QWidget*>();
        auto* m = dynamic_cast<frmMonitorRomana*>(w.data());
        QVERIFY(m);
        // Replaces the invoice re-print with a recorder. It keeps the argument map and whether the
        // calling window was enabled while the operation ran.
        RegistrarOperacion(QStringLiteral("ReimprimoFactura"), [&](QWidget* llamador, const QVariantList& a) {
            reimpresion = a.value(0).toMap();
            habilitadaDurante = llamador->isEnabled();
            return QVariant();
        });
        // A second call returns the same window: there is one window per run.
        QCOMPARE(LlamarOperacion(QStringLiteral("mnuRepMonitorRomana")).value<QWidget*>(), m);
        // The first activation fills the list with the day's tickets and clears PrimeraVez.
        m->Activar();
        QVERIFY(!m->PrimeraVez());
        QVERIFY(m->Check1->isHidden());
        // The window opens with the day's tickets listed.
        QCOMPARE(m->Grid1->Rows(), 4);
        QCOMPARE(m->Grid1->TextMatrix(0, ColMonitor::Documento), QStringLiteral("Documento"));

        QTest::keyClick(m->FF, Qt::Key_Return);
        QCOMPARE(m->Grid1->Rows(), 4);
        QVERIFY(m->isEnabled());
        QVERIFY(m->Tapa->isHidden());
        // Grid row 0 is the header. Newest first puts ticket 9 on row 1, ticket 8 on row 2 and
        // ticket 7 on row 3.
        const int fila7 = 3, fila8 = 2, fila9 = 1;
        QCOMPARE(m->Grid1->TextMatrix(fila7, ColMonitor::Ticket), QStringLiteral("   00000007"));
        QCOMPARE(m->Grid1->CellBackColor(fila7, 0), kColorDespacho);
        // The annulled color covers the whole row, the last column included, not just the first
        // cell.
        QCOMPARE(m->Grid1->CellBackColor(fila9, 30), kColorAnulado);
        // Comparing cache keys checks that the cell holds the very pixmap from the image list.
        QCOMPARE(m->Grid1->CellPicture(fila8, ColMonitor::Clase).cacheKey(), m->ImageList1(ImagenMonitor::Recepcion).cacheKey());

        // A search word hides rows; a refresh from the dates drops it.
        m->BuscarPalabra->setText(QStringLiteral("MOLINOS"));
        // Sends the Enter key's code to the handler, as typing Enter would.
        m->BuscarPalabra_KeyPress(13);
        // Hidden rows get height 0. Ticket 7, on row 3, does not mention MOLINOS.
        QCOMPARE(m->Grid1->RowHeight(3), 0);
        QVERIFY(m->Grid1->RowHeight(2) > 0);

        // Messages are collected here instead of shown, and ReportesGrabados records each report
        // run with its title, formula and row count.
        MensajesGuionados mensajes;
        ReportesGrabados r;
        // Selects the cell and then calls the click handler, as a user's click on that cell would.
        auto clic = [&](int fila, int col) {
            m->Grid1->SetRow(fila);
            m->Grid1->SetCol(col);
            m->Grid1_Click();
        };
        clic(fila7, ColMonitor::Ticket);
        QCOMPARE(r.corridas.size(), 1);
        QCOMPARE(r.Ultima().titulo, QStringLiteral("Impresión de Ticket de Romana 00000007"));
        // The formula picks the one UsosMúltiples row by code and template, then appends the run
        // condition.
        QCOMPARE(r.Ultima().formula, QStringLiteral("{UsosMúltiples.Código}= %1 and {UsosMúltiples.EncabezadoTexto11}='repmodticketromana.rpt'")
                                             .arg(d.ticketDespacho) +
                                         CondicionCorrida());
        QCOMPARE(r.Ultima().filas, 1);
        // An annulled ticket gets the warning and no report run. Yet the ring's counter reads 2
        // after it, with only one run recorded.
        clic(fila9, ColMonitor::Ticket);
        QCOMPARE(mensajes.mensajes, QStringList{QStringLiteral("Por favor chequee si el ticket fué anulado. No podrá imprimirse.")});
        QCOMPARE(r.corridas.size(), 1);
        QCOMPARE(m->Anillo().ContadorCr, 2);
        clic(fila7, ColMonitor::Documento);
        QCOMPARE(r.Ultima().titulo, QStringLiteral("Impresión de Pedido 00000012"));
        QCOMPARE(r.Ultima().formula, QStringLiteral("{UsosMúltiples.Código}= %1 and {UsosMúltiples.EncabezadoTexto11}='repmodpedidospedido.rpt'")
                                             .arg(d.pedido) +
                                         CondicionCorrida());
        // Neither a reception's Documento cell nor Marca on a row without a difference adds a run,
        // so the counter stays at 3.
        clic(fila8, ColMonitor::Documento);  // a reception prints nothing
        clic(fila8, ColMonitor::Marca);
        QCOMPARE(m->Anillo().ContadorCr, 3);

        // The invoice re-print: the order's invoice, the window disabled meanwhile.
        clic(fila7, ColMonitor::Factura);
        // The order has no split invoice, so the model and the code passed for the re-print are
        // both f1.
        QCOMPARE(reimpresion.value(QStringLiteral("ModeloFactura")).toInt(), f1);
        QCOMPARE(reimpresion.value(QStringLiteral("Código")).toInt(), f1);
        // The window was disabled while the re-print ran and is enabled again once it returns.
        QVERIFY(!habilitadaDurante);
        QVERIFY(m->isEnabled());
        reimpresion.clear();
        clic(fila8, ColMonitor::Factura);  // no invoice: nothing
        QVERIFY(reimpresion.isEmpty());

        // A card in the items viewer.
        QString titulo;
        QStringList etiquetas;
        {
            // The braces end the scripted answer right after this click, so later modals are not
            // answered by it.
            ModalGuionado g(LeoFicha(titulo, etiquetas));
            clic(fila8, ColMonitor::Empresa);
        }
        QCOMPARE(titulo, QStringLiteral("Ficha de MOLINOS"));
        QCOMPARE(etiquetas.value(1), QStringLiteral("Nombre= MOLINOS"));

        // Three report controls belong to the window, matching ContadorCr 3. Closing the window
        // drops all of them, while the window object itself survives until the delete below.
        QCOMPARE(ControlesReporte(m).size(), 3);
        m->close();
        QCOMPARE(ControlesReporte(m).size(), 0);
        delete w.data();
    }

    // A word typed in the search box and Enter, through the window: the rows
    // without it are hidden and the box keeps the word; an emptied box that
    // loses the focus shows the idle text again.
    void busquedaTecleada() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        Siembro();
        frmMonitorRomana m;
        m.show();
        m.Activar();
        QCOMPARE(m.Grid1->Rows(), 4);
        m.activateWindow();
        m.BuscarPalabra->setFocus();
        QTest::mouseClick(m.BuscarPalabra, Qt::LeftButton);
        // Ctrl+A selects the idle text in the box, so the typed word replaces it instead of
        // joining it.
        QTest::keyClick(m.BuscarPalabra, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(m.BuscarPalabra, QStringLiteral("molinos"));
        QTest::keyClick(m.BuscarPalabra, Qt::Key_Return);
        // The word hides rows by height; the row count stays 4.
        QCOMPARE(m.Grid1->Rows(), 4);
        const int fila7 = 3, fila8 = 2, fila9 = 1;
        QCOMPARE(m.Grid1->TextMatrix(fila8, ColMonitor::Empresa), QStringLiteral("   MOLINOS"));
        QVERIFY(m.Grid1->RowHeight(fila8) > 0);
        QCOMPARE(m.Grid1->RowHeight(fila7), 0);
        QCOMPARE(m.Grid1->RowHeight(fila9), 0);
        QCOMPARE(m.BuscarPalabra->text(), QStringLiteral("molinos"));
        QVERIFY(m.isEnabled());
        // A refresh from a date keeps filtering by the word the box holds.
        QTest::keyClick(m.FF, Qt::Key_Return);
        QCOMPARE(m.Grid1->RowHeight(fila7), 0);
        // The box emptied and left: the idle text, and no filter.
        m.BuscarPalabra->clear();
        // The box is focused and then left while empty, which puts the idle text back. The later
        // refresh shows that the idle text filters nothing.
        m.BuscarPalabra->setFocus();
        m.Grid1->setFocus();
        QCOMPARE(m.BuscarPalabra->text(), kBuscarMonitor);
        QTest::keyClick(m.FF, Qt::Key_Return);
        QVERIFY(m.Grid1->RowHeight(fila7) > 0);
    }

    // The "Empresa" card opens the party the row shows: the client of a
    // dispatch whose order is dated before the period (empty "Documento"),
    // never the supplier that happens to have the same code.
    void fichaEmpresaDeDespachoSinDocumento() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        const int cliente = AgregarCliente({.nombre = QStringLiteral("GRANJA ÁVILA"), .rif = QStringLiteral("J-11111111-1")});
        // A supplier with the client's code.
        const int proveedor = AgregarProveedor({.nombre = QStringLiteral("MOLINOS"), .rif = QStringLiteral("J-22222222-2")});
        // Renumbers the supplier to the client's code when no supplier holds it yet, so both
        // tables share one code.
        if (Valor(Pri(), QStringLiteral("SELECT count(*) FROM Proveedores WHERE Código = ?"), {cliente}).toInt() == 0)
            Ejecutar(Pri(), QStringLiteral("UPDATE Proveedores SET Código = ? WHERE Código = ?"), {cliente, proveedor});
        const int producto = AgregarProducto({.tamanoLote = 40});
        // The order is two days before the period, so the row's Documento is empty. The Empresa
        // name still comes from the order's client.
        const int pedido = AgregarPedido({.cliente = cliente, .fecha = kDia.addDays(-2), .numero = 12, .lineas = {Sacos(producto, 10)},
                                          .pesado = true});
        AgregarTicket({.pedido = pedido, .pesoInicial = 10000, .pesoFinal = 10400, .fecha = kDia, .numero = 7});
        frmMonitorRomana m;
        m.show();
        m.Activar();
        // The header row plus ticket 7.
        QCOMPARE(m.Grid1->Rows(), 2);
        QCOMPARE(m.Grid1->TextMatrix(1, ColMonitor::Documento), QString());
        QCOMPARE(m.Grid1->TextMatrix(1, ColMonitor::Empresa), QStringLiteral("   GRANJA ÁVILA"));
        QStringList filas;
        QString titulo;
        ModalGuionado g(LeoFicha(titulo, filas));
        m.Grid1->SetRow(1);
        m.Grid1->SetCol(ColMonitor::Empresa);
        m.Grid1_Click();
        QCOMPARE(titulo, QStringLiteral("Ficha de GRANJA ÁVILA"));
        QVERIFY(filas.value(0).startsWith(QStringLiteral("COD_CLI=")));
        QCOMPARE(filas.value(1), QStringLiteral("Nombre= GRANJA ÁVILA"));
        // Each party's Rif differs, so this row shows that the client, not the supplier, was
        // opened.
        QCOMPARE(filas.value(2), QStringLiteral("Rif= J-11111111-1"));
    }

    // The key figures fit their columns at the window's smallest width with
    // the largest values: an 8-digit ticket and document, weights to
    // 9.999.999 kg, the date.
    void cifrasCabenEnSusColumnas() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        frmMonitorRomana m;
        m.show();
        m.Activar();
        m.showNormal();
        // The window's smallest size, in pixels converted from twips.
        m.resize(PixelesDeTwips(kAnchoMinimoMonitor), PixelesDeTwips(kAltoMinimoMonitor));
        Grilla* g = m.Grid1;
        // No data is seeded: one row is filled by hand with the widest values that each column
        // must hold.
        g->SetRows(2);
        // An image number of 0 sets no picture, as used for the date and net columns.
        auto poner = [&](int col, const QString& texto, int imagen) {
            g->SetTextMatrix(1, col, texto);
            if (imagen) g->SetCellPicture(1, col, m.ImageList1(imagen));
        };
        poner(ColMonitor::Fecha, QStringLiteral("28/12/2024"), 0);
        poner(ColMonitor::Ticket, QStringLiteral("   88888888"), ImagenMonitor::Documento);
        poner(ColMonitor::Inicial, QStringLiteral("9999999"), ImagenMonitor::PesoDespacho);
        poner(ColMonitor::Final, QStringLiteral("9999999"), ImagenMonitor::PesoDespacho);
        poner(ColMonitor::Neto, QStringLiteral("9999999"), 0);
        poner(ColMonitor::Documento, QStringLiteral("   P88888888"), ImagenMonitor::Documento);
        QStringList cortadas;
        auto mido = [&](int col) {
            const QModelIndex i = g->model()->index(0, col);  // the model leaves the header row out
            QStyleOptionViewItem op;
            op.initFrom(g);
            op.widget = g;
            op.font = g->font();
            op.fontMetrics = QFontMetrics(op.font);
            // The cell's rect uses the column's width and at least 1 pixel of height, so a zero
            // row height cannot give an empty rect.
            op.rect = QRect(0, 0, g->columnWidth(col), std::max(1, g->rowHeight(0)));
            op.decorationPosition = QStyleOptionViewItem::Left;
            // The delegate's width hint includes the picture and the text. A hint wider than the
            // column less one pixel means the text would be cut.
            const int falta = g->itemDelegateForIndex(i)->sizeHint(op, i).width();
            // Records each cut column with the window width and the twips it would need, the hint
            // plus one pixel converted back.
            if (falta > g->columnWidth(col) - 1)
                cortadas << QStringLiteral("%1 a %2 px: %3 px de %4 (%5 twips)")
                                .arg(col)
                                .arg(m.width())
                                .arg(g->columnWidth(col))
                                .arg(falta)
                                .arg(TwipsDePixeles(falta + 1));
        };
        for (int col : {ColMonitor::Fecha, ColMonitor::Ticket, ColMonitor::Inicial, ColMonitor::Final, ColMonitor::Neto, ColMonitor::Documento})
            mido(col);
        // As maximised on a 1366-pixel screen, with the invoice and the
        // difference columns shown.
        m.resize(1360, 700);
        poner(ColMonitor::Factura, QStringLiteral("   12345678-12345678"), ImagenMonitor::Documento);
        poner(ColMonitor::Diferencia, QStringLiteral("-9999999"), 0);
        QVERIFY(g->columnWidth(ColMonitor::Factura) > 0);
        for (int col : {ColMonitor::Fecha, ColMonitor::Ticket, ColMonitor::Inicial, ColMonitor::Final, ColMonitor::Neto, ColMonitor::Documento,
                        ColMonitor::Diferencia, ColMonitor::Factura})
            mido(col);
        // All columns at both sizes are measured before this check, so one failure lists every cut
        // column.
        QVERIFY2(cortadas.isEmpty(), qPrintable(cortadas.join(QStringLiteral("; "))));
        m.resize(PixelesDeTwips(kAnchoMinimoMonitor), PixelesDeTwips(kAltoMinimoMonitor));
        // The grid still shows every column of the row without scrolling.
        int suma = 0;
        for (int col = 0; col < ColMonitor::kColumnas; ++col) suma += g->columnWidth(col);
        // The widths together fit the viewport, so no horizontal scroll bar is needed at the
        // smallest size.
        QVERIFY2(suma <= g->viewport()->width(), qPrintable(QStringLiteral("%1 de %2").arg(suma).arg(g->viewport()->width())));
        // With HALVENDA_CAPTURAS naming a folder, the window is saved there
        // with the row of largest values.
        const QString capturas = qEnvironmentVariable("HALVENDA_CAPTURAS");
        // Screenshots are taken only when the variable names a folder, and the extra long names
        // are set only for them.
        if (!capturas.isEmpty()) {
            poner(ColMonitor::Empresa, QStringLiteral("   AGROPECUARIA E INVERSIONES LOS TRES HERMANOS DEL LLANO C.A."), ImagenMonitor::Encontrado);
            poner(ColMonitor::Chofer, QStringLiteral("   JOSÉ GREGORIO HERNÁNDEZ"), ImagenMonitor::Encontrado);
            poner(ColMonitor::Vehiculo, QStringLiteral("   MACK GRANITE BLANCO Cap: 9999999"), ImagenMonitor::Encontrado);
            poner(ColMonitor::Producto, QStringLiteral("   ALIMENTO ENGORDE POLLOS FASE FINAL 40 KG"), ImagenMonitor::Encontrado);
            // Paints every column with the dispatch color so the screenshot shows a full colored
            // row.
            for (int col = 0; col < ColMonitor::kColumnas; ++col) g->SetCellBackColor(1, col, kColorDespacho);
            QVERIFY(m.grab().save(QDir(capturas).filePath(QStringLiteral("monitor-romana-cifras.png"))));
            // As maximised on a 1366-pixel screen.
            m.resize(1360, 700);
            QVERIFY(m.grab().save(QDir(capturas).filePath(QStringLiteral("monitor-romana-cifras-1366.png"))));
        }
    }

    // The window keeps its smallest size and stretches its columns.
    void ajusteAlTamano() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        frmMonitorRomana m;
        m.show();
        m.Activar();
        m.showNormal();
        // Asking for 12000 by 8000 twips, below the minimum, leaves the window at its smallest
        // size.
        m.resize(PixelesDeTwips(12000), PixelesDeTwips(8000));
        QCOMPARE(m.width(), PixelesDeTwips(kAnchoMinimoMonitor));
        QCOMPARE(m.height(), PixelesDeTwips(kAltoMinimoMonitor));
        // At the smallest width Empresa is at 1000 twips and Guia is dropped to 0.
        QCOMPARE(m.Grid1->ColWidth(ColMonitor::Empresa), 1000);
        QCOMPARE(m.Grid1->ColWidth(ColMonitor::Guia), 0);
        // At 18270 twips the Empresa and Factura widths are the values in the "1.2" row of anchos.
        m.resize(PixelesDeTwips(18270), PixelesDeTwips(11000));
        QCOMPARE(m.Grid1->ColWidth(ColMonitor::Empresa), 1044);
        QCOMPARE(m.Grid1->ColWidth(ColMonitor::Factura), 2505);
        // The grid is 300 twips narrower than the window, the same pair of widths given to
        // AnchosAjustados.
        QCOMPARE(m.Grid1->width(), PixelesDeTwips(18270 - 300));
        // The FFF date picker's right edge sits 200 twips inside the window's right edge after the
        // resize.
        QCOMPARE(m.FFF->x() + m.FFF->width(), m.width() - PixelesDeTwips(200));
    }
};

// Builds the application object and runs each private slot in order. The moc include that follows
// is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(PruebaMonitorRomana)
#include "test_monitorromana.moc"
