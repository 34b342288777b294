// The dispatch weighing window driven offscreen: both grid layouts, the fill
// of an order, bulk lines weighed and reverted by double clicks, the final
// weight and the confirmation with its warnings and failures, and the second
// weighing of a sacks reception. The scale dialog is answered by typing into
// it, as a user with the manual-weight right would.
#include "platform/sqlite/BaseDatos.h"
#include "core/Sesion.h"
#include "platform/controles/Grilla.h"
#include "platform/numeros/Numeros.h"
#include "platform/controles/SelectorFecha.h"
#include "support/Apoyo.h"
#include "support/Semillas.h"
#include "tables/Comparacion.h"
#include "weighing/AbroPesaje.h"
#include "weighing/Pesaje.h"
#include "weighing/frmPesarCarga.h"
#include "weighing/frmTomaPesoRomana.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QtTest>
#include <deque>
#include <memory>

namespace {

// Handle for the module database, which holds the orders, their lines, the scale tickets, the
// receptions and the counters these tests read.
QSqlDatabase M() { return Conexion(BD::Modulo); }
// Handle for the main database, read here only for the entries a reception's confirmation writes.
QSqlDatabase P() { return Conexion(BD::Principal); }
// Runs a query and reads its first value as a 64-bit integer; 0 is passed to Valor as the
// fallback, and the counts, positions and weights compared below all go through it.
qint64 Num(QSqlDatabase db, const QString& sql, const QVariantList& v = {}) { return Valor(db, sql, v, 0).toLongLong(); }
// Reads one counter column of ConfiguraciónMódulo. The field name is spliced into the SQL text, so
// it must be a column name, never data; for example, NúmeroTicketRomana starts each test at 500.
qint64 Contador(const char* campo) {
    return Num(M(), QStringLiteral("SELECT %1 FROM ConfiguraciónMódulo").arg(QString::fromUtf8(campo)));
}
// The stored order row, read afresh on each call so that it shows what the window wrote. The
// result is dereferenced, so the order must exist.
QSqlRecord Pedido(int p) { return *Fila(M(), QStringLiteral("SELECT * FROM PedidoCliente WHERE Código = ?"), {p}); }
// The stored weighing position of an order line. As the checks below show, weighed lines hold 1,
// 2, … in the order they were weighed, and a line not yet weighed, or reverted, holds 0.
qint64 Posicion(qint64 linea) {
    return Num(M(), QStringLiteral("SELECT Posición FROM PedidoClienteDetalle WHERE Código = ?"), {linea});
}

// Answers every scale dialog with the next weight, typed and accepted; an
// empty text closes the dialog without a weight. Records the dialogs' inputs.
class RomanaTecleada {
public:
    // While this object lives, every modal dialog goes to the lambda. Dialogs other than the scale
    // one are rejected. For the scale dialog, its inputs are recorded, Activar runs as it would on
    // showing, and the front text is typed and accepted. An empty text, or an exhausted queue,
    // clicks Command2 instead. The dialog's own result is what the modal call returns.
    explicit RomanaTecleada(std::initializer_list<QString> pesos)
        : pesos_(pesos), modal_([this](QDialog& d) {
              auto* r = dynamic_cast<frmTomaPesoRomana*>(&d);
              if (!r) return int(QDialog::Rejected);
              casos << r->ElCaso;
              anteriores << r->PesoAnterior;
              pedidos << r->PesoPedido;
              r->Activar();
              if (pesos_.empty() || pesos_.front().isEmpty()) {
                  if (!pesos_.empty()) pesos_.pop_front();
                  r->Command2->click();
                  return r->result();
              }
              r->Peso->setText(pesos_.front());
              pesos_.pop_front();
              r->Aceptar->click();
              return r->result();
          }) {}
    // The ElCaso of each scale dialog, in order. The checks below find 2 for a bulk line and 3 for
    // a final weight.
    QList<int> casos;
    // The weight each dialog starts from. For the second line of a run, this is the first line's
    // typed exit weight.
    QList<double> anteriores;
    // The ordered kilograms each dialog received, such as 2000 for a 2000 kg bulk line.
    QList<double> pedidos;

private:
    // Typed weights, consumed from the front, one per dialog.
    std::deque<QString> pesos_;
    // Declared after pesos_, so it is constructed after the queue the lambda reads and destroyed
    // before it: the hook never sees a dead queue.
    ModalGuionado modal_;
};

// The texts of a grid column, rows 1 to the last.
QStringList Columna(Grilla* g, int c) {
    QStringList r;
    for (int i = 1; i < g->Rows(); ++i) r << g->TextMatrix(i, c);
    return r;
}

// Builds the row the order picker would pass. The date text matches kMomento. The number is
// formatted from Número and Local by NumeroDocumento: local order 12 appears as -00000012 in the
// titles checked below.
FilaPedidoPesaje FilaDe(int pedido) {
    const auto o = *Fila(M(), QStringLiteral("SELECT Número, Local, GuiaTraslado FROM PedidoCliente WHERE Código = ?"), {pedido});
    return {pedido, QStringLiteral("15/03/2024"), NumeroDocumento(o.value(0).toLongLong(), o.value(1).toBool()),
            QStringLiteral("CLIENTE"), o.value(2).toString()};
}

// A window filled for the order as the picker's operation fills it, shown and activated.
std::unique_ptr<frmPesarCarga> Abierta(int pedido, bool granel) {
    // Reading and filling are separate steps, as in the picker's operation. show and Activar come
    // last because the title suffix and the date are applied on activation, as variantes shows.
    auto w = std::make_unique<frmPesarCarga>();
    const FilaPedidoPesaje fila = FilaDe(pedido);
    const PesajeAbierto p = LeoPesajePedido(granel, fila);
    if (!p.error.isEmpty()) qFatal("%s", qPrintable(p.error));
    LlenoPesajePedido(*w, granel, fila, p);
    w->show();
    w->Activar();
    return w;
}

// A double click on a cell.
void DobleClic(frmPesarCarga& w, int fila, int col) {
    w.Grid1->SetRow(fila);
    w.Grid1->SetCol(col);
    w.Grid1_DblClick();
}

// The image-list index of a row's marker icon. In the bulk checks, 2 marks the row of the newest
// ticket and 1 marks every other row.
int Marca(frmPesarCarga& w, int fila) { return w.ImageList1.Indice(w.Grid1->CellPicture(fila, ColPesaje::Marca)); }

// The fixed clock's moment. Its date is what FechaCarga shows after activation, and the hour is
// used for the reception's HoraFinal.
const QDateTime kMomento(QDate(2024, 3, 15), QTime(10, 0));

}  // namespace

// Each test gets, from init, a fresh folder with its databases, a fixed clock and scripted message
// boxes; cleanup destroys them in reverse order.
class PruebaFrmPesarCarga : public QObject {
    Q_OBJECT
    std::unique_ptr<CarpetaPrueba> carpeta;
    // Fixes the current time at kMomento for the window and the records it writes.
    std::unique_ptr<RelojFijo> reloj;
    // Scripted message boxes: they record each message and question and answer questions from a
    // queue set with Responder.
    std::unique_ptr<MensajesGuionados> msg;

    // An authorized order with a new driver and vehicle. The truck's weight defaults to 10000 kg,
    // which is where the first bulk line starts.
    int Autorizado(const QVector<LineaPedido>& lineas, double peso = 10000, bool local = false, int numero = 0) {
        return AgregarPedido({.numero = numero, .local = local, .lineas = lineas, .autorizado = true,
                              .chofer = AgregarChofer(), .vehiculo = AgregarVehiculo(), .pesoInicial = peso});
    }

private slots:
    // User 2 holds the manual-weight right, so the scale dialog accepts the typed weights.
    void init() {
        carpeta = std::make_unique<CarpetaPrueba>();
        reloj = std::make_unique<RelojFijo>(kMomento);
        msg = std::make_unique<MensajesGuionados>();
        Sesion.UsuarioActual = 2;
        Sesion.PuedePesarManual = true;
        // With the counters at 500 and 30, the first ticket of the normal series is 501, which the
        // tests below expect.
        Ejecutar(M(), QStringLiteral("UPDATE ConfiguraciónMódulo SET NúmeroTicketRomana = 500, NúmeroTicketRomanaLocal = 30"));
    }
    // Destroyed in reverse order of init: the message script and the clock go before the folder.
    void cleanup() {
        msg.reset();
        reloj.reset();
        carpeta.reset();
    }

    // ---------------------------------------------------------------- the window

    void variantes_data() {
        // Each row runs the layout checks once per variant.
        QTest::addColumn<bool>("granel");
        QTest::newRow("granel") << true;
        QTest::newRow("sacos") << false;
    }
    // The window is built bare, without an order, to check the two layouts and the one-time
    // activation.
    void variantes() {
        QFETCH(bool, granel);
        frmPesarCarga w;
        w.EsGranel = granel;
        w.FuncionCarga = 1;
        w.setEnabled(false);  // loads the window
        QVERIFY(w.Cargada());
        // Fourteen columns in both variants. The sacks column 4 is hidden in bulk (width 0), and
        // its 1000 goes to column 3, giving 5000 + 1000 = 6000. Column 12 is always hidden, and
        // column 13, the marker, is 300 wide.
        QCOMPARE(w.Grid1->Cols(), 14);
        QCOMPARE(w.Grid1->Rows(), 2);
        QCOMPARE(w.Grid1->TextMatrix(0, 4), granel ? QString() : QStringLiteral("Sacos"));
        QCOMPARE(w.Grid1->ColWidth(4), granel ? 0 : 1000);
        QCOMPARE(w.Grid1->ColWidth(3), granel ? 6000 : 5000);
        QCOMPARE(w.Grid1->TextMatrix(0, 11), QStringLiteral("Diferencia"));
        QCOMPARE(w.Grid1->ColWidth(13), 300);
        QCOMPARE(w.Grid1->ColWidth(12), 0);
        // The title is set before activation; activation appends the variant, as the check below
        // shows.
        w.setWindowTitle(QStringLiteral("Pesando Pedido 00000007"));
        w.setEnabled(true);
        w.show();
        w.Activar();
        QCOMPARE(w.windowTitle(), granel ? QStringLiteral("Pesando Pedido 00000007 (GRANEL)")
                                         : QStringLiteral("Pesando Pedido 00000007 (SACOS)"));
        // The load date comes from the fixed clock on the first activation.
        QCOMPARE(w.FechaCarga->Value(), kMomento.date());
        QCOMPARE(w.Label9->isVisible(), !granel);
        QCOMPARE(w.Label11->isVisible(), !granel);
        QCOMPARE(w.CantidadUnidadesSeleccionadas->isVisible(), !granel);
        QCOMPARE(w.CantidadUnidadesCargadas->isVisible(), !granel);
        QCOMPARE(w.PesoFinal->isVisible(), !granel);
        QCOMPARE(w.Label10->isVisible(), !granel);
        QCOMPARE(w.PesoFinal->isEnabled(), !granel);
        QVERIFY(!w.Chofer->isEnabled() && !w.Vehiculos->isEnabled() && !w.PesoInicial->isEnabled());
        QVERIFY(w.Label8->font().bold());

        // A second activation changes nothing.
        w.FechaCarga->SetValue(QDate(2024, 1, 2));
        w.hide();
        w.show();
        // Whatever showing it again queued has run.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCoreApplication::processEvents();
        QCOMPARE(w.windowTitle(), granel ? QStringLiteral("Pesando Pedido 00000007 (GRANEL)")
                                         : QStringLiteral("Pesando Pedido 00000007 (SACOS)"));
        QCOMPARE(w.FechaCarga->Value(), QDate(2024, 1, 2));

        // Icons: only the bulk variant clears them.
        w.Grid1->SetTextMatrix(1, 0, QStringLiteral("1"));
        w.LimpioIconos();
        QCOMPARE(Marca(w, 1), granel ? 1 : 0);
        // PongoIcono marks the row and leaves the current cell on it, in the marker column 13.
        w.PongoIcono(1);
        QCOMPARE(Marca(w, 1), 2);
        QCOMPARE(w.Grid1->Row(), 1);
        QCOMPARE(w.Grid1->Col(), 13);
    }

    // A sacks order of the local series, its lines stacked on the truck's weight.
    void llenoSacosLocal() {
        // Lines of 75 and 50 sacks weigh 3000 and 2000 kg. The local series is the fourth
        // argument, and the order is number 12.
        const int p = Autorizado({Sacos(0, 75), Granel(0, 4000), Sacos(0, 50)}, 12000, true, 12);
        // The stored PesoFinal of 15000, not the initial 12000, is the weight the sack lines stack
        // on.
        Ejecutar(M(), QStringLiteral("UPDATE PedidoCliente SET PesoFinal = 15000, GuiaTraslado = 'G-12' WHERE Código = ?"), {p});
        auto w = Abierta(p, false);
        QCOMPARE(w->windowTitle(), QStringLiteral("Pesando Pedido -00000012 (Local) (SACOS)"));
        QVERIFY(w->EsLocal);
        QCOMPARE(w->Pedido->text(), QStringLiteral("-12"));
        // Only the two sack lines get rows; the bulk line is left out. They stack as 15000→18000
        // and 18000→20000, so the expected weight is 20000, the load is 5000 kg and there are 75 +
        // 50 = 125 sacks.
        QCOMPARE(w->Grid1->Rows(), 3);
        QCOMPARE(Columna(w->Grid1, ColPesaje::Entrada), (QStringList{"15000", "18000"}));
        QCOMPARE(Columna(w->Grid1, ColPesaje::Salida), (QStringList{"18000", "20000"}));
        QCOMPARE(Columna(w->Grid1, ColPesaje::Peso), (QStringList{"3000", "2000"}));
        QCOMPARE(Columna(w->Grid1, ColPesaje::Diferencia), (QStringList{"0", "0"}));
        // Sack rows carry a single space as their ticket until the confirmation writes the
        // tickets.
        QCOMPARE(Columna(w->Grid1, ColPesaje::Ticket), (QStringList{" ", " "}));
        QCOMPARE(w->PesoEsperado, 20000.0);
        QCOMPARE(w->PesoFinal->text(), QString());
        QCOMPARE(w->PesoInicial->text(), QStringLiteral("15000"));
        QCOMPARE(w->CantidadCantidadesCargados->text(), QStringLiteral("5000"));
        QCOMPARE(w->CantidadUnidadesCargadas->text(), QStringLiteral("125"));
        QVERIFY(w->Guia->isVisible());
        QCOMPARE(w->Guia->text(), QStringLiteral("G-12"));
        // After the fill, the cursor rests on the last row, in the free column.
        QCOMPARE(w->Grid1->Col(), ColPesaje::Libre);
        QCOMPARE(w->Grid1->Row(), 2);
        QVERIFY(w->isEnabled());
        QVERIFY(!w->Montando);
    }

    // A bulk order with two of three lines weighed earlier.
    void llenoGranelDosDeTres() {
        // Three bulk lines, A 5000, B 3000 and C 2000. B is weighed first with ticket 77
        // (10000→13000), then A with ticket 78 (13000→18050, 50 over its 5000).
        const int p = Autorizado({Granel(0, 5000), Granel(0, 3000), Granel(0, 2000)});
        const QVector<int> l = LineasDePedido(p);
        AgregarTicket({.pedido = p, .pedidoDetalle = l[1], .pesoInicial = 10000, .pesoFinal = 13000, .numero = 77});
        AgregarTicket({.pedido = p, .pedidoDetalle = l[0], .pesoInicial = 13000, .pesoFinal = 18050, .numero = 78});
        // Positions and the order's counters are set as two weighings would have left them.
        Ejecutar(M(), QStringLiteral("UPDATE PedidoClienteDetalle SET Posición = 1 WHERE Código = ?"), {l[1]});
        Ejecutar(M(), QStringLiteral("UPDATE PedidoClienteDetalle SET Posición = 2 WHERE Código = ?"), {l[0]});
        Ejecutar(M(), QStringLiteral("UPDATE PedidoCliente SET PesoFinal = 18050, ContadorItemPesado = 2 WHERE Código = ?"), {p});
        auto w = Abierta(p, true);
        QCOMPARE(w->windowTitle(), QStringLiteral("Pesando Pedido ") + FilaDe(p).numero + QStringLiteral(" (GRANEL)"));
        // After the fill, the unweighed line C is in row 1, with tickets 77 and 78 after it. Only
        // 78, the newest, carries mark 2, and the load is 3000 + 5050 = 8050.
        QCOMPARE(Columna(w->Grid1, ColPesaje::Ticket), (QStringList{"0", "00000077", "00000078"}));
        QCOMPARE(Columna(w->Grid1, ColPesaje::Diferencia), (QStringList{"", "0", "50"}));
        QCOMPARE(Marca(*w, 1), 1);
        QCOMPARE(Marca(*w, 2), 1);
        QCOMPARE(Marca(*w, 3), 2);
        QCOMPARE(w->CantidadCantidadesCargados->text(), QStringLiteral("8050"));
        QCOMPARE(w->PesoFinal->text(), QStringLiteral("18050"));
        // In bulk, the final weight is kept in the hidden field so that the next line starts from
        // it.
        QVERIFY(!w->PesoFinal->isVisible());
        QCOMPARE(w->ContadorItemPesado, 2);
    }

    // ---------------------------------------------------------------- bulk lines

    // Lines A, B, C weighed C then B: the grid shows C, B, A.
    void granelCYLuegoB() {
        // The grid shows lines A, B, C. C is weighed first from row 3 and moves to row 1, which
        // puts B in row 3 for the second double click.
        const int p = Autorizado({Granel(0, 5000), Granel(0, 3000), Granel(0, 2000)});
        const QVector<int> l = LineasDePedido(p);
        auto w = Abierta(p, true);
        // A station whose font is wider than the one the widths were planned for.
        QFont letra = w->Grid1->font();
        letra.setPointSizeF(letra.pointSizeF() * 1.25);
        w->Grid1->setFont(letra);
        {
            RomanaTecleada romana({QStringLiteral("12000"), QStringLiteral("15000")});
            DobleClic(*w, 3, 2);
            QCOMPARE(Columna(w->Grid1, ColPesaje::Linea),
                     (QStringList{QString::number(l[2]), QString::number(l[0]), QString::number(l[1])}));
            // C's dialog: case 2, starting at the truck's 10000, with 2000 ordered. Typing 12000
            // gives exactly 2000.
            QCOMPARE(romana.casos.value(0), 2);
            QCOMPARE(romana.anteriores.value(0), 10000.0);
            QCOMPARE(romana.pedidos.value(0), 2000.0);
            DobleClic(*w, 3, 2);  // B, now in row 3
            // B starts at C's exit weight of 12000, and typing 15000 gives its 3000.
            QCOMPARE(romana.anteriores.value(1), 12000.0);
        }
        QCOMPARE(Columna(w->Grid1, ColPesaje::Linea),
                 (QStringList{QString::number(l[2]), QString::number(l[1]), QString::number(l[0])}));
        QCOMPARE(Columna(w->Grid1, ColPesaje::Ticket), (QStringList{"00000501", "00000502", "0"}));
        {
            // The ticket number shows whole: its column widens to it.
            Grilla* g = w->Grid1;
            // The width a cell needs is the text's advance plus the focus-frame margin and one
            // pixel on each side. QTRY is used because the resize may happen after queued events.
            const int margen = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1);
            const int texto = g->fontMetrics().horizontalAdvance(QStringLiteral("00000501")) + margen;
            QTRY_VERIFY2(g->columnWidth(ColPesaje::Ticket) >= texto,
                         qPrintable(QStringLiteral("%1 < %2").arg(g->columnWidth(ColPesaje::Ticket)).arg(texto)));
        }
        QCOMPARE(Columna(w->Grid1, ColPesaje::Entrada), (QStringList{"10000", "12000", ""}));
        QCOMPARE(Columna(w->Grid1, ColPesaje::Salida), (QStringList{"12000", "15000", ""}));
        QCOMPARE(Columna(w->Grid1, ColPesaje::Peso), (QStringList{"2000", "3000", ""}));
        QCOMPARE(Columna(w->Grid1, ColPesaje::Diferencia), (QStringList{"0", "0", ""}));
        QCOMPARE(Marca(*w, 1), 1);
        QCOMPARE(Marca(*w, 2), 2);
        QCOMPARE(Marca(*w, 3), 1);
        // Weighing order is stored as the positions C=1, B=2, A=0. The order row and the file
        // counter agree with the window: final weight 15000, two lines weighed, last ticket 502.
        QCOMPARE(Posicion(l[2]), 1);
        QCOMPARE(Posicion(l[1]), 2);
        QCOMPARE(Posicion(l[0]), 0);
        QCOMPARE(w->ContadorItemPesado, 2);
        QCOMPARE(w->NumeroTicketRomana, 502);
        QCOMPARE(w->PesoFinal->text(), QStringLiteral("15000"));
        QCOMPARE(w->CantidadCantidadesCargados->text(), QStringLiteral("5000"));
        QCOMPARE(w->Grid1->Col(), 0);
        QVERIFY(w->isEnabled());
        const QSqlRecord o = Pedido(p);
        QCOMPARE(o.value(QStringLiteral("PesoFinal")).toDouble(), 15000.0);
        QCOMPARE(o.value(QStringLiteral("ContadorItemPesado")).toInt(), 2);
        QCOMPARE(Contador("NúmeroTicketRomana"), 502);
    }

    // Two windows open on one order weigh the same line. The second is
    // refused with its message, reloads the order (the line now shows the
    // first window's ticket) and stays open for the other line.
    void mismaLineaDosVentanas() {
        // Both windows are filled from the same stored state before either one weighs.
        const int p = Autorizado({Granel(0, 5000), Granel(0, 3000)});
        const QVector<int> l = LineasDePedido(p);
        auto una = Abierta(p, true);
        auto otra = Abierta(p, true);
        const QString titulo = otra->windowTitle();
        {
            // The first weight answers una's dialog and the second answers otra's. Only una's
            // write lands, as ticket 501.
            RomanaTecleada romana({QStringLiteral("15000"), QStringLiteral("15000")});
            DobleClic(*una, 1, 2);
            DobleClic(*otra, 1, 2);
        }
        QCOMPARE(msg->mensajes, QStringList{MensajePesaje::ItemYaPesado});
        // The refused write adds no ticket, does not take a number, and leaves the order's final
        // weight at una's 15000.
        QCOMPARE(Num(M(), QStringLiteral("SELECT count(*) FROM TicketRomana")), 1);
        QCOMPARE(Contador("NúmeroTicketRomana"), 501);
        QCOMPARE(Pedido(p).value(QStringLiteral("PesoFinal")).toDouble(), 15000.0);
        QVERIFY(otra->isVisible());
        QVERIFY(otra->isEnabled());
        QCOMPARE(otra->windowTitle(), titulo);
        QCOMPARE(otra->Grid1->Rows(), 3);
        // After the reload, rows are found by line code rather than by row number, because weighed
        // lines are reordered.
        const int pesada = Columna(otra->Grid1, ColPesaje::Linea).indexOf(QString::number(l[0])) + 1;
        const int abierta = Columna(otra->Grid1, ColPesaje::Linea).indexOf(QString::number(l[1])) + 1;
        QVERIFY(pesada > 0 && abierta > 0);
        QCOMPARE(otra->Grid1->TextMatrix(pesada, ColPesaje::Ticket), QStringLiteral("00000501"));
        QCOMPARE(otra->Grid1->TextMatrix(pesada, ColPesaje::Salida), QStringLiteral("15000"));
        QCOMPARE(otra->Grid1->TextMatrix(abierta, ColPesaje::Ticket), QStringLiteral("0"));
        QCOMPARE(otra->PesoFinal->text(), QStringLiteral("15000"));
        QCOMPARE(otra->ContadorItemPesado, 1);
        // The reloaded window weighs the other line from the stored truck weight.
        {
            // otra starts the remaining line from the stored 15000, not from the 10000 it was
            // filled with, so the reload also carried the truck weight.
            RomanaTecleada romana({QStringLiteral("18000")});
            DobleClic(*otra, abierta, 2);
            QCOMPARE(romana.anteriores.value(0), 15000.0);
        }
        // The line weighed second gets position 2, and the order's counter becomes 2.
        QCOMPARE(Posicion(l[1]), 2);
        QCOMPARE(Pedido(p).value(QStringLiteral("ContadorItemPesado")).toInt(), 2);
    }

    // A second station changes the order while the window is open: its
    // driver or vehicle (which every ticket carries), the truck's weight the
    // lines start from, a line's product or a sack line's kilograms. The
    // write is refused naming the order and what changed, nothing is
    // stored, and the window shows the order as stored now; the next try
    // writes what the order holds.
    void pedidoCambiadoAfuera_data() {
        // One single-line order per row. Each row is a change made by another station and the
        // reasons the refusal should list.
        QTest::addColumn<bool>("granel");
        // The placeholders are filled in order by QString::arg, with the ids created in the test
        // body.
        QTest::addColumn<QString>("cambio");  // %1 the order, %2 another driver, %3 another vehicle, %4 another product
        QTest::addColumn<QStringList>("que");  // what the refusal names
        QTest::newRow("granel: chofer") << true << "UPDATE PedidoCliente SET Chofer = %2 WHERE Código = %1" << QStringList{"su chofer (ahora OTRO CHOFER)"};
        QTest::newRow("granel: peso del vehículo") << true << "UPDATE PedidoCliente SET PesoFinal = 10500 WHERE Código = %1"
                                                   << QStringList{"el peso del vehículo"};
        QTest::newRow("granel: producto de la línea")
            << true << "UPDATE PedidoClienteDetalle SET Producto = %4 WHERE Pedido = %1" << QStringList{"el producto de una línea (ahora OTRO PRODUCTO)"};
        QTest::newRow("sacos: vehículo") << false << "UPDATE PedidoCliente SET Vehiculo = %3 WHERE Código = %1"
                                         << QStringList{"su vehículo (ahora ZZ999ZZ)"};
        QTest::newRow("sacos: chofer y vehículo") << false << "UPDATE PedidoCliente SET Chofer = %2, Vehiculo = %3 WHERE Código = %1"
                                                  << QStringList{"su chofer (ahora OTRO CHOFER)", "su vehículo (ahora ZZ999ZZ)"};
        // With the truck at 10500 and one 4000 kg line, both the weight before the line (10.500)
        // and the weight after it (14.500) differ, and both are named.
        QTest::newRow("sacos: peso del vehículo")
            << false << "UPDATE PedidoCliente SET PesoFinal = 10500 WHERE Código = %1"
            << QStringList{"el peso del vehículo antes de su línea de sacos 1 (ahora 10.500 kg)",
                           "el peso del vehículo después de su línea de sacos 1 (ahora 14.500 kg)"};
        // The start stays at 10000, and 110 sacks of 4400 kg move only the weight after the line,
        // to 14.400.
        QTest::newRow("sacos: kilos de una línea")
            << false << "UPDATE PedidoClienteDetalle SET Cantidad = 110, CantidadDecimal = 4400 WHERE Pedido = %1"
            << QStringList{"el peso del vehículo después de su línea de sacos 1 (ahora 14.400 kg)"};
        QTest::newRow("sacos: guía") << false << "UPDATE PedidoCliente SET GuiaTraslado = 'G-99' WHERE Código = %1"
                                     << QStringList{"su guía de traslado"};
    }
    void pedidoCambiadoAfuera() {
        QFETCH(bool, granel);
        QFETCH(QString, cambio);
        QFETCH(QStringList, que);
        // Order number 12 is what the refusal names as "El pedido 00000012".
        const int p = Autorizado({granel ? Granel(0, 5000) : Sacos(0, 100)}, 10000, false, 12);
        const int chofer = AgregarChofer(QStringLiteral("OTRO CHOFER"));
        const int vehiculo = AgregarVehiculo({.placas = QStringLiteral("ZZ999ZZ")});
        const int producto = AgregarProducto({.nombre = QStringLiteral("OTRO PRODUCTO")});
        Ejecutar(M(), QStringLiteral("UPDATE PedidoCliente SET GuiaTraslado = 'G-1' WHERE Código = ?"), {p});
        auto w = Abierta(p, granel);
        // The change goes to the module file after the window has filled, so the window holds the
        // old values.
        OtraEstacion(Sesion.RutaBDModulo, {cambio.arg(p).arg(chofer).arg(vehiculo).arg(producto)});
        // A single try. Yes is queued for the confirmation question. Bulk weighs its line with
        // 15000. Sacks takes a final weight of 14000 and confirms. Each scale answerer lives only
        // inside its branch.
        auto intento = [&] {
            msg->Responder({vbYes});
            if (granel) {
                RomanaTecleada romana({QStringLiteral("15000")});
                DobleClic(*w, 1, 2);
            } else {
                RomanaTecleada romana({QStringLiteral("14000")});
                w->PesoFinal_Click();
                w->Aceptar_Click();
            }
        };
        intento();
        // The refusal is the last message, built by Comparacion from the order's label and the
        // list of changes.
        QCOMPARE(msg->mensajes.value(msg->mensajes.size() - 1),
                 Comparacion::RegistroModificado({QStringLiteral("El pedido 00000012"), false}, que).Descripcion());
        QCOMPARE(Num(M(), QStringLiteral("SELECT count(*) FROM TicketRomana")), 0);
        QCOMPARE(Contador("NúmeroTicketRomana"), 500);
        // The window stays open and records that the order changed elsewhere.
        QVERIFY(w->CambioAfuera);
        QVERIFY(w->isVisible());
        // Refilled from the order as stored: the next try is written with it.
        msg->Limpiar();
        // The second try writes one ticket with the driver, vehicle and product now stored.
        intento();
        QCOMPARE(Num(M(), QStringLiteral("SELECT count(*) FROM TicketRomana")), 1);
        const QSqlRecord t = *Fila(M(), QStringLiteral("SELECT * FROM TicketRomana"));
        const QSqlRecord o = Pedido(p);
        QCOMPARE(t.value(QStringLiteral("Chofer")).toLongLong(), o.value(QStringLiteral("Chofer")).toLongLong());
        QCOMPARE(t.value(QStringLiteral("Vehiculo")).toLongLong(), o.value(QStringLiteral("Vehiculo")).toLongLong());
        const QSqlRecord linea = *Fila(M(), QStringLiteral("SELECT Producto, CantidadDecimal FROM PedidoClienteDetalle WHERE Pedido = ?"), {p});
        QCOMPARE(t.value(QStringLiteral("Producto")).toLongLong(), linea.value(0).toLongLong());
        // Only the truck-weight rows start from 10500; every other row starts from 10000.
        const double desde = QTest::currentDataTag() == QStringLiteral("granel: peso del vehículo") ||
                                     QTest::currentDataTag() == QStringLiteral("sacos: peso del vehículo")
                                 ? 10500
                                 : 10000;
        QCOMPARE(t.value(QStringLiteral("PesoInicial")).toDouble(), desde);
        // For sacks, the ticket's exit is the start plus the line's kilograms, not the typed
        // reading. With 10000 and 4400 kg this gives 14400, even though 14000 was typed.
        if (!granel) QCOMPARE(t.value(QStringLiteral("PesoFinal")).toDouble(), desde + linea.value(1).toDouble());
        // The other station's guide was shown and kept.
        if (!granel)
            QCOMPARE(o.value(QStringLiteral("GuiaTraslado")).toString(),
                     que.contains(QStringLiteral("su guía de traslado")) ? QStringLiteral("G-99") : QStringLiteral("G-1"));
    }

    // The order was annulled, or its sacks confirmed, from elsewhere while
    // the window was open: the write is refused with its message, nothing is
    // stored, and the window closes since the order can no longer be weighed.
    void pedidoCambiadoCierra_data() {
        // Changes after which the order can no longer be weighed. They carry no WHERE clause,
        // since the test creates only one order.
        QTest::addColumn<bool>("granel");
        QTest::addColumn<QString>("cambio");
        QTest::newRow("línea, anulado") << true << QStringLiteral("UPDATE PedidoCliente SET Anulado = 1");
        QTest::newRow("línea, facturado") << true << QStringLiteral("UPDATE PedidoCliente SET Facturado = 1");
        QTest::newRow("sacos, anulado") << false << QStringLiteral("UPDATE PedidoCliente SET Anulado = 1");
        QTest::newRow("sacos, ya confirmados") << false << QStringLiteral("UPDATE PedidoCliente SET PesadoSacos = 1, Pesado = 1");
    }
    // The change is made after the window has filled, so the window learns of it only when it
    // tries to write.
    void pedidoCambiadoCierra() {
        QFETCH(bool, granel);
        QFETCH(QString, cambio);
        const int p = Autorizado({granel ? Granel(0, 5000) : Sacos(0, 100)});
        auto w = Abierta(p, granel);
        Ejecutar(M(), cambio);
        if (granel) {
            RomanaTecleada romana({QStringLiteral("15000")});
            DobleClic(*w, 1, 2);
        } else {
            // The sacks path sets the final weight text directly, without opening the scale
            // dialog.
            w->PesoFinal->setText(QStringLiteral("14000"));
            msg->Responder({vbYes});
            w->Aceptar_Click();
        }
        // The refusal is the last message. No ticket or number is taken, and the window hides with
        // a rejected result.
        QCOMPARE(msg->mensajes.last(), MensajePesaje::NoPesable);
        QCOMPARE(Num(M(), QStringLiteral("SELECT count(*) FROM TicketRomana")), 0);
        QCOMPARE(Contador("NúmeroTicketRomana"), 500);
        QCOMPARE(Pedido(p).value(QStringLiteral("ContadorItemPesado")).toInt(), 0);
        QVERIFY(!w->PedidoFuePesado);
        QVERIFY(w->CambioAfuera);
        QVERIFY(!w->isVisible());
        QCOMPARE(w->result(), int(QDialog::Rejected));
    }

    // A short load is asked about by the scale dialog; Yes saves it with a negative difference.
    void cargaCorta_data() {
        // Both answers to the short-load question.
        QTest::addColumn<int>("respuesta");
        QTest::newRow("sí") << vbYes;
        QTest::newRow("no") << vbNo;
    }
    void cargaCorta() {
        QFETCH(int, respuesta);
        // Line of 5000 kg from a 10000 kg truck: typing 14500 loads 4500, which is 500 short.
        const int p = Autorizado({Granel(0, 5000)});
        auto w = Abierta(p, true);
        msg->Responder({respuesta});
        {
            RomanaTecleada romana({QStringLiteral("14500")});
            // A double click outside the marker column still weighs a line that has not been
            // weighed.
            DobleClic(*w, 1, 3);
        }
        QCOMPARE(msg->preguntas.size(), 1);
        QCOMPARE(msg->titulosPreguntas.value(0), QStringLiteral("Atención..."));
        // Yes saves the reading with a difference of 4500 − 5000 = −500. The order's final weight
        // becomes 14500.
        if (respuesta == vbYes) {
            QCOMPARE(w->Grid1->TextMatrix(1, ColPesaje::Entrada), QStringLiteral("10000"));
            QCOMPARE(w->Grid1->TextMatrix(1, ColPesaje::Salida), QStringLiteral("14500"));
            QCOMPARE(w->Grid1->TextMatrix(1, ColPesaje::Peso), QStringLiteral("4500"));
            QCOMPARE(w->Grid1->TextMatrix(1, ColPesaje::Diferencia), QStringLiteral("-500"));
            QCOMPARE(Pedido(p).value(QStringLiteral("PesoFinal")).toDouble(), 14500.0);
            QCOMPARE(w->PesoFinal->text(), QStringLiteral("14500"));
        } else {
            // No leaves the row empty and writes no ticket.
            QCOMPARE(w->Grid1->TextMatrix(1, ColPesaje::Entrada), QString());
            QCOMPARE(Num(M(), QStringLiteral("SELECT count(*) FROM TicketRomana")), 0);
        }
    }

    // Double clicks that do nothing.
    void dobleClicSinEfecto() {
        // A sacks window has no per-line weighing, so a double click opens no dialog.
        const int p = Autorizado({Sacos(0, 10)});
        auto w = Abierta(p, false);
        RomanaTecleada romana({QStringLiteral("12000")});
        DobleClic(*w, 1, 2);
        QVERIFY(romana.casos.isEmpty());
        // Bulk window without an initial weight.
        const int q = Autorizado({Granel(0, 1000)}, 0);
        auto g = Abierta(q, true);
        DobleClic(*g, 1, 2);
        QVERIFY(romana.casos.isEmpty());
        // A cancelled scale dialog writes nothing.
        const int r = Autorizado({Granel(0, 1000)});
        auto h = Abierta(r, true);
        // cancela is created while romana still lives, and it is the one that answers, as its
        // single recorded case shows.
        RomanaTecleada cancela({QString()});
        DobleClic(*h, 1, 2);
        QCOMPARE(cancela.casos.size(), 1);
        QCOMPARE(h->Grid1->TextMatrix(1, ColPesaje::Ticket), QStringLiteral("0"));
        QCOMPARE(Num(M(), QStringLiteral("SELECT count(*) FROM TicketRomana")), 0);
    }

    // The revert of the newest ticket, of an older one, and a No answer.
    void revertir() {
        // Weighed 10000→15000 (ticket 501) and then 15000→18000 (ticket 502), for a load of 5000 +
        // 3000 = 8000.
        const int p = Autorizado({Granel(0, 5000), Granel(0, 3000)});
        auto w = Abierta(p, true);
        {
            RomanaTecleada romana({QStringLiteral("15000"), QStringLiteral("18000")});
            DobleClic(*w, 1, 2);
            DobleClic(*w, 2, 2);
        }
        QCOMPARE(w->CantidadCantidadesCargados->text(), QStringLiteral("8000"));
        // A weighed line outside the marker column does nothing.
        DobleClic(*w, 1, 3);
        QVERIFY(msg->preguntas.isEmpty());
        // The older ticket: asked first, then refused.
        msg->Responder({vbYes});
        // Column 13 asks to revert. The question comes first, and the refusal comes only after
        // Yes, because 501 is not the newest ticket.
        DobleClic(*w, 1, 13);
        QCOMPARE(msg->preguntas.value(0),
                 QStringLiteral("¿Está seguro de querer revertir la operación de pesaje con ticket 00000501?"));
        QCOMPARE(msg->mensajes.value(0),
                 QStringLiteral("El ticket seleccionado no es el último. No podrá ser revertida la operación. Por favor verifique."));
        QCOMPARE(w->Grid1->TextMatrix(1, ColPesaje::Ticket), QStringLiteral("00000501"));
        // No: nothing at all, not even the refusal.
        msg->Limpiar();
        msg->Responder({vbNo});
        // Answered No, the revert does nothing, and the file counter stays at 502.
        DobleClic(*w, 2, 13);
        QCOMPARE(msg->mensajes.size(), 0);
        QCOMPARE(Contador("NúmeroTicketRomana"), 502);
        // Yes on the newest.
        msg->Responder({vbYes});
        // Yes on ticket 502 takes the file counter back to 501 and empties the row's weight and
        // ticket cells. The running weight returns to 15000 and the load to 5000.
        DobleClic(*w, 2, 13);
        QCOMPARE(msg->mensajes.size(), 0);
        QCOMPARE(Contador("NúmeroTicketRomana"), 501);
        QCOMPARE(w->ContadorItemPesado, 1);
        QCOMPARE(w->Grid1->TextMatrix(2, ColPesaje::Ticket), QStringLiteral("0"));
        for (int c : {ColPesaje::Entrada, ColPesaje::Salida, ColPesaje::Peso, ColPesaje::Diferencia, ColPesaje::CodigoTicket})
            QCOMPARE(w->Grid1->TextMatrix(2, c), QString());
        QCOMPARE(w->PesoFinal->text(), QStringLiteral("15000"));
        QCOMPARE(w->CantidadCantidadesCargados->text(), QStringLiteral("5000"));
        QCOMPARE(w->NumeroTicketRomana, 502);  // a revert leaves it
        QCOMPARE(Pedido(p).value(QStringLiteral("ContadorItemPesado")).toInt(), 1);
        // The next weighing takes 502 again.
        RomanaTecleada romana({QStringLiteral("18010")});
        DobleClic(*w, 2, 2);
        QCOMPARE(w->Grid1->TextMatrix(2, ColPesaje::Ticket), QStringLiteral("00000502"));
    }

    // Enter on a weighed line's marker column asks to revert with "No" as the
    // default: a second Enter answers it, and nothing is reverted.
    // The window is disabled while the scale dialog is up (Qt moves the
    // focus out of the grid meanwhile): once it closes, weighed or not, the
    // focus is back on the grid.
    void focoTrasRomana_data() {
        // Runs with a weight and with the dialog closed without one.
        QTest::addColumn<QString>("peso");
        QTest::newRow("pesada") << QStringLiteral("15000");
        QTest::newRow("cerrada sin peso") << QString();
    }
    void focoTrasRomana() {
        QFETCH(QString, peso);
        const int p = Autorizado({Granel(0, 5000), Granel(0, 3000)});
        auto w = Abierta(p, true);
        // Focus is only given inside the active window, so the test waits for activation before
        // setting it.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->Grid1->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(w->Grid1->hasFocus());
        {
            RomanaTecleada romana({peso});
            DobleClic(*w, 2, 2);
            QCOMPARE(romana.casos.size(), 1);
        }
        QVERIFY(w->isEnabled());
        // QTRY is used because the focus comes back through events. On failure, the message names
        // the widget that holds it.
        QTRY_VERIFY2(w->Grid1->hasFocus(),
                     qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("nada")));
        // A weighed line moves up among the weighed ones.
        if (peso.isEmpty()) QCOMPARE(w->Grid1->Row(), 2);
    }

    // A line is weighed first, so that the marker column has a ticket to revert.
    void dosEnterNoRevierten() {
        const int p = Autorizado({Granel(0, 5000)});
        auto w = Abierta(p, true);
        {
            RomanaTecleada romana({QStringLiteral("15000")});
            DobleClic(*w, 1, 2);
        }
        QCOMPARE(w->Grid1->TextMatrix(1, ColPesaje::Ticket), QStringLiteral("00000501"));
        // Enter on a question gives its default answer.
        class EnterResponde : public MensajesGuionados {
        public:
            // Questions asked with Yes as their default get Yes, as Enter would give.
            int Preguntar(const QString& texto, const QString& titulo) override {
                MensajesGuionados::Preguntar(texto, titulo);
                return vbYes;
            }
            // Questions asked with No as their default get No. The revert question comes through
            // here, as preguntasNo shows.
            int PreguntarNo(const QString& texto, const QString& titulo) override {
                MensajesGuionados::PreguntarNo(texto, titulo);
                return vbNo;
            }
        } enter;
        w->show();
        w->Grid1->SetRow(1);
        w->Grid1->SetCol(ColPesaje::Marca);
        w->Grid1->setFocus();
        // Enter on the weighed line's marker column asks the revert question. Its No default keeps
        // ticket 501, the counter at 501 and the single stored ticket.
        QTest::keyClick(w->Grid1, Qt::Key_Return);
        QCOMPARE(enter.preguntasNo,
                 QStringList{QStringLiteral("¿Está seguro de querer revertir la operación de pesaje con ticket 00000501?")});
        QCOMPARE(w->Grid1->TextMatrix(1, ColPesaje::Ticket), QStringLiteral("00000501"));
        QCOMPARE(Contador("NúmeroTicketRomana"), 501);
        QCOMPARE(Num(M(), QStringLiteral("SELECT count(*) FROM TicketRomana")), 1);
    }

    // A failed weighing leaves the grid, the counter and the running weight; the window is enabled.
    void granelFalla() {
        // Two bulk lines; the failure is injected on the next UPDATE of the order lines.
        const int p = Autorizado({Granel(0, 5000), Granel(0, 3000)});
        auto w = Abierta(p, true);
        InyectarFalla(Sesion.RutaBDModulo, QStringLiteral("PedidoClienteDetalle"), QStringLiteral("UPDATE"));
        {
            RomanaTecleada romana({QStringLiteral("15000")});
            DobleClic(*w, 2, 2);
        }
        // The only message is the failure, which starts with the operation text and a carriage
        // return before the detail.
        QCOMPARE(msg->mensajes.size(), 1);
        QVERIFY(msg->mensajes[0].startsWith(QStringLiteral("No se pudo realizar la operación. Por favor verifique:\r")));
        // Nothing moved in the grid. The running weight is still the truck's 10000, and the
        // window's ticket number is still 0.
        QCOMPARE(Columna(w->Grid1, ColPesaje::Ticket), (QStringList{"0", "0"}));
        QCOMPARE(Columna(w->Grid1, ColPesaje::Entrada), (QStringList{"", ""}));
        QCOMPARE(w->ContadorItemPesado, 0);
        QCOMPARE(w->PesoFinal->text(), QStringLiteral("10000"));
        QCOMPARE(w->NumeroTicketRomana, 0);
        QVERIFY(w->isEnabled());
        // The file counter is still at 500, so the failed write took no number.
        QCOMPARE(Contador("NúmeroTicketRomana"), 500);
    }

    // ---------------------------------------------------------------- confirmation

    void confirmarGranel() {
        const int p = Autorizado({Granel(0, 5000), Granel(0, 3000)});
        auto w = Abierta(p, true);
        {
            RomanaTecleada romana({QStringLiteral("15000")});
            DobleClic(*w, 1, 2);
        }
        // Confirming with one line unweighed gives the message and asks no question.
        w->Aceptar_Click();
        QCOMPARE(msg->mensajes.value(0), QStringLiteral("Debe pesar todos los items."));
        QVERIFY(msg->preguntas.isEmpty());
        {
            RomanaTecleada romana({QStringLiteral("18000")});
            DobleClic(*w, 2, 2);
        }
        // The guide typed before confirming is saved on the order and kept in LaGuia.
        w->Guia->setText(QStringLiteral("G-900"));
        msg->Responder({vbYes});
        w->Aceptar_Click();
        // The question and the success message both quote the order number the window shows.
        QCOMPARE(msg->preguntas.value(0), QStringLiteral("¿Está seguro de querer confirmar el proceso de carga del pedido ") +
                                              w->Pedido->text() + QStringLiteral("?"));
        QCOMPARE(msg->mensajes.last(), QStringLiteral("Pedido ") + w->Pedido->text() + QStringLiteral(" pesado con éxito."));
        QVERIFY(w->PedidoFuePesado);
        QVERIFY(!w->PesadoParcial);
        QCOMPARE(w->LaGuia, QStringLiteral("G-900"));
        QCOMPARE(w->result(), int(QDialog::Accepted));
        QCOMPARE(Pedido(p).value(QStringLiteral("GuiaTraslado")).toString(), QStringLiteral("G-900"));
        QCOMPARE(Pedido(p).value(QStringLiteral("Pesado")).toInt(), 1);
    }

    // Expected 20,000 kg: 30 kg off passes, 30.5 warns and flags the order.
    void toleranciaEnVentana_data() {
        // One row per reading, with the warning it should give, or none. The comma is the decimal
        // separator that LeoPeso reads.
        QTest::addColumn<QString>("peso");
        QTest::addColumn<QString>("aviso");
        const QString menor = QStringLiteral("Por favor enviar a revisión al vehículo. El peso es menor al esperado. ( 20000)");
        const QString mayor = QStringLiteral("Por favor enviar a revisión al vehículo. El peso es mayor al esperado. ( 20000)");
        QTest::newRow("19970") << "19970" << "";
        QTest::newRow("20030") << "20030" << "";
        QTest::newRow("19969,5") << "19969,5" << menor;
        QTest::newRow("20030,5") << "20030,5" << mayor;
    }
    void toleranciaEnVentana() {
        QFETCH(QString, peso);
        QFETCH(QString, aviso);
        // With 40 kg sacks, the truck's 10000 plus 10000 kg of sacks gives 20000 expected.
        const int p = Autorizado({Sacos(0, 100), Sacos(0, 150)}, 10000);  // 4,000 + 6,000 kg
        auto w = Abierta(p, false);
        QCOMPARE(w->PesoEsperado, 20000.0);
        // Confirming before any final weight asks for it and writes nothing.
        w->Aceptar_Click();
        QCOMPARE(msg->mensajes.value(0), QStringLiteral("Por favor tomar el peso del vehículo"));
        msg->Limpiar();
        {
            RomanaTecleada romana({peso});
            w->PesoFinal_Click();
            // The final weight is scale dialog case 3.
            QCOMPARE(romana.casos.value(0), 3);
        }
        QCOMPARE(w->PesoFinal->text(), peso);
        msg->Responder({vbYes});
        w->Aceptar_Click();
        // A warning replaces the success message and sets NoImprimir in the window and on the
        // order.
        QCOMPARE(msg->mensajes.first(), aviso.isEmpty() ? QStringLiteral("Pedido ") + w->Pedido->text() + QStringLiteral(" pesado con éxito.") : aviso);
        QCOMPARE(w->NoImprimir, !aviso.isEmpty());
        QVERIFY(w->PedidoFuePesado);
        const QSqlRecord o = Pedido(p);
        QCOMPARE(o.value(QStringLiteral("NoImprimir")).toInt(), aviso.isEmpty() ? 0 : 1);
        // The difference stored is the reading minus 20000, for example −30.5 for 19969,5. The
        // order's PesoFinal stays at the expected 20000, and two tickets (501, 502) are written.
        QCOMPARE(o.value(QStringLiteral("Diferencia")).toDouble(), LeoPeso(peso) - 20000);
        QCOMPARE(o.value(QStringLiteral("PesoFinal")).toDouble(), 20000.0);
        QCOMPARE(o.value(QStringLiteral("ContadorItemPesado")).toInt(), 2);
        QCOMPARE(w->NumeroTicketRomana, 502);
    }

    // A warning answered No, then a reading inside the tolerance: the flag stays.
    void avisoLuegoNo() {
        // Expected 14000. The first reading, 13000, is out by 1000 and brings the warning
        // question; the second, 14010, is within 30.
        const int p = Autorizado({Sacos(0, 100)}, 10000);
        auto w = Abierta(p, false);
        {
            RomanaTecleada romana({QStringLiteral("13000"), QStringLiteral("14010")});
            w->PesoFinal_Click();
            msg->Responder({vbNo});
            // No to the warning stores nothing, but NoImprimir is already set.
            w->Aceptar_Click();
            QVERIFY(w->NoImprimir);
            QCOMPARE(Num(M(), QStringLiteral("SELECT count(*) FROM TicketRomana")), 0);
            w->PesoFinal_Click();
        }
        msg->Responder({vbYes});
        // The reading within tolerance confirms, and the flag set earlier is saved with the order.
        w->Aceptar_Click();
        QCOMPARE(Pedido(p).value(QStringLiteral("NoImprimir")).toInt(), 1);
    }

    // A failure at the second sack ticket: nothing in the file, the window open and enabled.
    void sacosFallaSegundoTicket() {
        const int p = Autorizado({Sacos(0, 100), Sacos(0, 150)}, 10000);
        auto w = Abierta(p, false);
        // The failure fires only when one ticket already exists, so the first INSERT succeeds and
        // the second fails.
        const QString f = InyectarFalla(Sesion.RutaBDModulo, QStringLiteral("TicketRomana"), QStringLiteral("INSERT"),
                                        QStringLiteral("(SELECT count(*) FROM TicketRomana) >= 1"));
        {
            RomanaTecleada romana({QStringLiteral("20000")});
            w->PesoFinal_Click();
        }
        msg->Responder({vbYes});
        w->Aceptar_Click();
        // The first ticket is undone with the second, and neither the counters nor the order's
        // sacks flag move.
        QVERIFY(msg->mensajes.value(0).startsWith(QStringLiteral("No se pudo realizar la operación. Por favor verifique:\r")));
        QVERIFY(w->isEnabled());
        QVERIFY(w->isVisible());
        QVERIFY(!w->PedidoFuePesado);
        QVERIFY(!w->PesadoParcial);
        QCOMPARE(w->ContadorItemPesado, 0);
        QCOMPARE(Num(M(), QStringLiteral("SELECT count(*) FROM TicketRomana")), 0);
        QCOMPARE(Contador("NúmeroTicketRomana"), 500);
        QCOMPARE(Contador("NúmeroControlPesado"), 0);
        QCOMPARE(Pedido(p).value(QStringLiteral("PesadoSacos")).toInt(), 0);
        // A second attempt numbers its rows from the same count.
        QuitarFalla(Sesion.RutaBDModulo, f);
        msg->Limpiar();
        msg->Responder({vbYes});
        w->Aceptar_Click();
        const QVector<int> l = LineasDePedido(p);
        QCOMPARE(Posicion(l[0]), 1);
        QCOMPARE(Posicion(l[1]), 2);
        QCOMPARE(w->ContadorItemPesado, 2);
    }

    // Mode 2: the second weighing of a sacks reception, filled as the register fills it.
    void recepcionSacos() {
        // A type 3 reception whose truck comes in at 20000 kg.
        const int proveedor = AgregarProveedor();
        const int rec = AgregarRecepcion({.tipo = 3, .proveedor = proveedor, .chofer = AgregarChofer(),
                                          .vehiculo = AgregarVehiculo(), .pesoInicial = 20000});
        QVector<qint64> items;
        // Items of 3000 and 2000 kg, with 40 per lot, give quantities of 75 and 50.
        for (double k : {3000.0, 2000.0})
            items << Insertar(M(), QStringLiteral("INSERT INTO RecepcionesDetalle (Recepción, Producto, Cantidad, CantidadDecimal) "
                                                  "VALUES (?, ?, ?, ?)"),
                              {rec, AgregarProducto({.tamanoLote = 40}), int(k / 40), k});
        frmPesarCarga w;
        w.FuncionCarga = 2;
        w.EsGranel = false;
        // While Montando is set and the window is disabled, rows are filled without running the
        // interactive handlers.
        w.Montando = true;
        w.setEnabled(false);
        w.PedidoAutorizado = rec;
        w.ElCliente = proveedor;
        w.NoImprimir = true;
        w.setWindowTitle(QStringLiteral("Pesando Recepción 7"));
        w.Pedido->setText(QStringLiteral("7"));
        w.ElChofer = QStringLiteral("1");
        w.ElVehiculo = QStringLiteral("1");
        w.HoraFinal = kMomento.addSecs(-3600);
        // Only the header row remains; each PongoFila below adds a line.
        w.Grid1->SetRows(1);
        double corriente = 20000;
        for (int i = 0; i < 2; ++i) {
            const double k = i == 0 ? 3000 : 2000;
            // As the reception's opener puts them: the texts, and the values beside them.
            const qint64 producto = Num(M(), QStringLiteral("SELECT Producto FROM RecepcionesDetalle WHERE Código = ?"), {items[i]});
            // Each row is filled with the cell texts, split at the tabs, and with the values kept
            // beside them. The reception is unloading, so the weights go down: 20000→17000 and
            // 17000→15000.
            w.PongoFila(i + 1,
                        QStringLiteral("%1\t \t\t\t%2\t%3\t%4\t%5\t%3\t\t%6\t0")
                            .arg(items[i]).arg(k / 40).arg(k).arg(corriente).arg(corriente - k).arg(producto)
                            .split(QLatin1Char('\t')),
                        {items[i], producto, k, true, corriente, corriente - k, 0});
            corriente -= k;
        }
        // The expected weight is what remains after both items: 15000.
        w.PesoEsperado = corriente;
        w.Montando = false;
        w.setEnabled(true);
        w.show();
        w.Activar();
        QCOMPARE(w.windowTitle(), QStringLiteral("Pesando Recepción 7 (SACOS)"));
        {
            // 15020 is within 30 of the expected 15000, so the confirmation succeeds with no
            // warning.
            RomanaTecleada romana({QStringLiteral("15020")});
            w.PesoFinal_Click();
        }
        msg->Responder({vbYes});
        w.Aceptar_Click();
        QCOMPARE(msg->preguntas.value(0), QStringLiteral("¿Está seguro de querer confirmar la recepción 7?"));
        QCOMPARE(msg->mensajes.value(0), QStringLiteral("Pedido 7 pesado con éxito."));
        QVERIFY(w.RecepcionPesada);
        QCOMPARE(w.CantidadPesada, 15020.0);
        QCOMPARE(w.ContadorItemPesado, 2);
        QCOMPARE(w.NumeroTicketRomana, 502);
        // Each entry in the main database points at its ticket: RegistroAux01 holds the ticket
        // code and Observación holds the ticket number's text. Each ticket names its reception
        // item, in order.
        const auto entradas = Filas(P(), QStringLiteral("SELECT RegistroAux01, CantidadDecimal, Observación FROM Entrada ORDER BY Código"));
        const auto tickets = Filas(M(), QStringLiteral("SELECT Código, Número, RecepciónDetalle FROM TicketRomana ORDER BY Código"));
        QCOMPARE(entradas.size(), 2);
        QCOMPARE(tickets.size(), 2);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(entradas[i].value(0).toLongLong(), tickets[i].value(0).toLongLong());
            QCOMPARE(entradas[i].value(2).toString(), NumeroTicket(tickets[i].value(1).toLongLong()));
            QCOMPARE(tickets[i].value(2).toLongLong(), items[i]);
        }
        // The window keeps the code of the last ticket written, and the reception stores the
        // reading as its final weight.
        QCOMPARE(w.CodigoTicketRomana, tickets[1].value(0).toLongLong());
        QCOMPARE(Num(M(), QStringLiteral("SELECT PesoFinal FROM Recepciones WHERE Código = ?"), {rec}), 15020);
    }

    // ---------------------------------------------------------------- the operation

    void abroPesajeRechaza() {
        // An invoiced order cannot be weighed.
        const int p = Autorizado({Granel(0, 5000)});
        Ejecutar(M(), QStringLiteral("UPDATE PedidoCliente SET Facturado = 1 WHERE Código = ?"), {p});
        int ventanas = 0;
        // Counts every modal dialog, to show that no window was opened.
        ModalGuionado modal([&](QDialog&) {
            ++ventanas;
            return int(QDialog::Rejected);
        });
        // AbroPesaje refuses before opening the window: one message, and neither result flag is
        // set.
        const QVariantMap r = AbroPesaje(nullptr, {{QStringLiteral("Funcion"), 3}, {QStringLiteral("EsGranel"), true},
                                                   {QStringLiteral("Código"), p}, {QStringLiteral("Número"), FilaDe(p).numero}});
        QCOMPARE(ventanas, 0);
        QCOMPARE(msg->mensajes.value(0), QStringLiteral("Este pedido no podrá registrarse el pesaje.."));
        QVERIFY(!r.value(QStringLiteral("PedidoFuePesado")).toBool());
        QVERIFY(!r.value(QStringLiteral("PesadoParcial")).toBool());
    }

    // Closed without confirming: the tickets weighed stay, nothing is reported.
    void abroPesajeCerrado() {
        const int p = Autorizado({Granel(0, 5000), Granel(0, 3000)});
        // The hook plays the user once AbroPesaje shows the window. It weighs the first line, then
        // leaves through Salir without confirming.
        ModalGuionado modal([&](QDialog& d) {
            if (auto* w = dynamic_cast<frmPesarCarga*>(&d)) {
                w->Activar();
                RomanaTecleada romana({QStringLiteral("15000")});
                DobleClic(*w, 1, 2);
                w->Salir_Click();
                return w->result();
            }
            return int(QDialog::Rejected);
        });
        // EsGranel is not passed here, yet the double click still weighs a line, as the single
        // stored ticket shows.
        const QVariantMap r = AbroPesaje(nullptr, {{QStringLiteral("Funcion"), 3}, {QStringLiteral("Código"), p},
                                                   {QStringLiteral("Número"), FilaDe(p).numero}});
        // Leaving without confirming reports neither flag, but the ticket already weighed stays in
        // the file.
        QVERIFY(!r.value(QStringLiteral("PedidoFuePesado")).toBool());
        QVERIFY(!r.value(QStringLiteral("PesadoParcial")).toBool());
        QCOMPARE(Num(M(), QStringLiteral("SELECT count(*) FROM TicketRomana WHERE Pedido = ?"), {p}), 1);
    }
};

// Creates the application the windows need and runs each slot, with init and cleanup around every
// test.
QTEST_MAIN(PruebaFrmPesarCarga)
#include "test_frmpesarcarga.moc"
