// The writes of records a window showed, driven through their windows: a
// second station changes one column between the window's read and its save,
// and the save either refuses naming the record (leaving the other station's
// work as it is) or writes on top of it with nothing of it lost.
#include "platform/sqlite/BaseDatos.h"
#include "core/Registro.h"
#include "core/Sesion.h"
#include "core/frmConfiguracionModulo.h"
#include "core/frmDataGrid.h"
#include "invoicing/frmFacturandoPedido.h"
#include "invoicing/frmImprimirFactura.h"
#include "masterdata/frmChoferes.h"
#include "orders/frmPedidos.h"
#include "platform/controles/Grilla.h"
#include "platform/controles/GrillaDatos.h"
#include "platform/sqlite/ModeloConsulta.h"
#include "platform/controles/SelectorFecha.h"
#include "receivables/Asignacion.h"
#include "receivables/CargaLibro.h"
#include "receivables/CuentaCambiada.h"
#include "receptions/Recepciones.h"
#include "receptions/RegistroRecepciones.h"
#include "receptions/frmRegistroEntrada.h"
#include "reports/RegistroReportes.h"
#include "reports/frmParametros.h"
#include "support/Apoyo.h"
#include "support/Semillas.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>

namespace {

// Fixed day used as the clock date in every row and as the dates of the invoices and the prior
// payment. The control-number grid puts invoice 45 forty days earlier, so it falls before the
// Desde date set to the day before.
const QDate kHoy(2024, 3, 12);

// The "P:" and "M:" prefixes of a table row pick between these two connections when escritura
// reads its check query.
QSqlDatabase Pri() { return Conexion(BD::Principal); }
QSqlDatabase Mod() { return Conexion(BD::Modulo); }

// The other station's statements, on the main (P) or module (M) file.
void Otra(const QString& sql, qint64 registro) {
    // Only an "M:" prefix is tested; anything else goes to the main file. Both prefixes are two
    // characters, which is why mid(2) strips either.
    const bool modulo = sql.startsWith(QLatin1String("M:"));
    // Only statements holding %1 get the record's key. For example, "P:UPDATE Ventas SET Control =
    // 905 WHERE Código = %1" with key 12 runs as "... WHERE Código = 12". Statements without %1,
    // such as "Código = 2" on an item, keep their literal keys. "P:SELECT %1" becomes a harmless
    // select, used by the rows where the other station changes nothing.
    const QString sentencia = sql.contains(QLatin1String("%1")) ? sql.mid(2).arg(registro) : sql.mid(2);
    // The other station is given a database file path, not one of this process's connections, so
    // its write arrives as a separate writer's would.
    OtraEstacion(modulo ? Sesion.RutaBDModulo : Sesion.RutaBDPrincipal, {sentencia});
}

// Messages recorded; a question first runs what another station does meanwhile.
class MensajesOtra : public MensajesGuionados {
public:
    // std::exchange empties durante before calling it, so the other station's write runs only at
    // the first question. A second question, or a question asked from inside the callback, does
    // not repeat it.
    int Preguntar(const QString& texto, const QString& titulo) override {
        if (durante) std::exchange(durante, {})();
        return MensajesGuionados::Preguntar(texto, titulo);
    }
    // Set only by the driver that deletes a driver record. It places the other station's write
    // between the delete click and the clerk's answer to the confirmation.
    std::function<void()> durante;
};

// What one row of the table leaves: the texts mostrado and a check of the files.
struct Resultado {
    // Compared in escritura with the row's `mensaje` column: empty means none at all, otherwise
    // exactly one that contains the text. Drivers whose record-gone case is told as a question
    // fold the questions in here and return no questions.
    QStringList mensajes;
    // Checked only for the two control-number rows that must be asked about: the far-above number
    // and the number held by another invoice.
    QStringList preguntas;
};

// ---- The drivers, one per window write path. Each opens its window, lets
// `otra` run between the read and the save, types `tecleo` and saves.

// The received-sacks editor over a reception with two items.
Resultado Sacos(MensajesOtra& m, const QString& otra, const QString&) {
    // Every sacos row expects a refusal. The clerk's 6 sacks never appear in the items query, so
    // the check shows the other station's state surviving untouched.
    const int proveedor = AgregarProveedor({.nombre = QStringLiteral("AGRO SUR")});
    const int a = AgregarProducto({.nombre = QStringLiteral("POLLO INICIO"), .tamanoLote = 40});
    const int b = AgregarProducto({.nombre = QStringLiteral("CERDO ENGORDE"), .tamanoLote = 30});
    AgregarProveedor({.nombre = QStringLiteral("OTRO")});
    // Number 194 is the one the expected refusal texts name ("La recepción 194 ...").
    const int rec = AgregarRecepcion({.tipo = 3, .proveedor = proveedor, .chofer = AgregarChofer(), .vehiculo = AgregarVehiculo(),
                                      .numero = 194});
    // Two items, 10 sacks/400 kg and 5 sacks/150 kg. The items query therefore reads "10/5" when
    // nothing moved; that is the baseline of most sacos rows.
    for (const auto& [p, s, k] : {std::tuple{a, 10, 400}, std::tuple{b, 5, 150}})
        Ejecutar(Mod(), QStringLiteral("INSERT INTO RecepcionesDetalle (Recepción, Producto, Cantidad, CantidadDecimal) VALUES (?, ?, ?, ?)"),
                 {rec, p, s, k});
    // Unidades 15 is the two items' sacks added, 10 + 5.
    Ejecutar(Mod(), QStringLiteral("UPDATE Recepciones SET Producto = 0, Unidades = 15 WHERE Código = ?"), {rec});
    frmRegistroEntrada w;
    w.Funcion = 3;
    w.Activar();
    // Every dialog other than the sacks editor is rejected. Inside the editor, the other station
    // writes after the editor has read the reception and before the clerk edits, which is the
    // window between read and save.
    ModalGuionado g([&](QDialog& d) {
        auto* e = dynamic_cast<frmPedidos*>(&d);
        if (!e) return int(QDialog::Rejected);
        Otra(otra, rec);
        // The clerk adds a sack to the item on top (the last read) and accepts.
        e->Grid1->SetTextMatrix(1, ColPedido::Sacos, QStringLiteral("6"));
        // Kilos change along with sacks, and HagoSuma runs before Aceptar_Click, so the totals the
        // save compares and writes reflect the edit.
        e->Grid1->SetTextMatrix(1, ColPedido::Kilos, QStringLiteral("180"));
        e->HagoSuma();
        e->Aceptar_Click();
        // A refused accept leaves the dialog open. Salir_Click closes it so the modal handler can
        // return and the test does not hang.
        if (e->result() != QDialog::Accepted) e->Salir_Click();
        return e->result();
    });
    // Selecting row 1 in the product column and clicking opens the editor modally; the scripted
    // handler above runs inside Grid1_Click.
    w.Grid1->SetRow(1);
    w.Grid1->SetCol(ColRecep::NombreProducto);
    w.Grid1_Click();
    // A reception gone is told in the question that offers to close the editor.
    return {m.mensajes + m.preguntas, {}};
}

// The module settings window: the clerk changes box `tecleo` ("5=19200").
Resultado Configuracion(MensajesOtra& m, const QString& otra, const QString& tecleo) {
    // Baseline for the config query: "488/1153/193/40/1/1/9600/8/1/N". Each row moves one field
    // from here.
    Ejecutar(Mod(), QStringLiteral("UPDATE ConfiguraciónMódulo SET NúmeroPedido = 488, NúmeroTicketRomana = 1153, NúmeroControlPesado = 193, "
                                   "NúmeroRecepción = 40, Puerto = 1, Metodo = 1, Baudios = 9600, BitDatos = 8, BitParada = 1, "
                                   "Paridad = 'N'"));
    frmConfiguracionModulo f;
    f.Activar();
    // The other station writes after Activar has loaded the boxes, before the clerk types.
    Otra(otra, 0);
    // "5=19200" splits into box 5 and text 19200. Per the table, box 5 lands in the Baudios slot,
    // and box 0 is the one the refusal calls "Contador Pedidos".
    const QStringList t = tecleo.split(QLatin1Char('='));
    f.T[t[0].toInt()]->setText(t[1]);
    f.Aceptar->click();
    return {m.mensajes, m.preguntas};
}

// "Cambiar Control" of the print window, on invoice 44 (control 450 of 1153).
Resultado CambiarControl(MensajesOtra& m, const QString& otra, const QString& tecleo) {
    // With the counter at 1153, the next control number is 1154, the figure the far-above question
    // must name.
    Ejecutar(Pri(), QStringLiteral("UPDATE Configuración SET NúmeroGeneralFacturaControl = 1153"));
    // Invoice 44 with control 450 is the record under test. The extra invoice 45 holds control
    // 460, the number the "otra factura" rows type.
    const int f = AgregarFactura({.cliente = AgregarCliente(), .fecha = kHoy, .factura = 44, .control = 450});
    AgregarCliente();
    AgregarFactura({.fecha = kHoy, .factura = 45, .control = 460});
    frmImprimirFactura w;
    w.Command8->setVisible(true);
    w.Activar();
    // The row whose column 0 holds invoice 44's key is selected, so Command8 acts on that invoice.
    for (int r = 1; r < w.Grid1->Rows(); ++r)
        if (w.Grid1->TextMatrix(r, 0).toInt() == f) {
            w.Grid1->SetRow(r);
            w.Grid1_Click();
        }
    int veces = 0;
    ModalGuionado g([&](QDialog& d) {
        auto* p = dynamic_cast<frmFacturandoPedido*>(&d);
        // The dialog opened again after a refusal is closed: nothing written.
        if (!p || ++veces > 1) return int(QDialog::Rejected);
        // The other station writes after the dialog has read the invoice and before the clerk's
        // number is typed and accepted.
        Otra(otra, f);
        p->T0->setText(tecleo);
        p->Aceptar_Click();
        return p->result();
    });
    w.Command8_Click();
    return {m.mensajes, m.preguntas};
}

// The control-number grid of "Ajustar Número de Control", the same invoice.
Resultado GrillaControl(MensajesOtra& m, const QString& otra, const QString& tecleo) {
    Ejecutar(Pri(), QStringLiteral("UPDATE Configuración SET NúmeroGeneralFacturaControl = 1153"));
    const int f = AgregarFactura({.cliente = AgregarCliente(), .fecha = kHoy, .factura = 44, .control = 450});
    AgregarCliente();
    AgregarFactura({.fecha = kHoy.addDays(-40), .factura = 45, .control = 460});
    // The operation registry is emptied and filled with report operations, so LlamarOperacion can
    // find "mnuOperAjustNumControl"; init had registered receptions instead.
    LimpiarRegistro();
    RegistrarReportes();
    // unique_ptr owns the parameters window the operation returns, so it is destroyed when the
    // driver returns.
    std::unique_ptr<frmParametros> d(
        dynamic_cast<frmParametros*>(LlamarOperacion(QStringLiteral("mnuOperAjustNumControl"), nullptr, {}).value<QWidget*>()));
    d->Desde->SetValue(kHoy.addDays(-1));
    QString mostrado;
    ModalGuionado g([&](QDialog& dlg) {
        auto* v = dynamic_cast<frmDataGrid*>(&dlg);
        if (!v) return 0;
        // The Control column is looked up by name in the model's metadata rather than by position.
        const int control = v->Data1->Metadatos().Columna(QStringLiteral("Control"));
        // The row as the grid shows it, before the other station writes.
        mostrado = v->Data1->data(v->Data1->index(0, control), Qt::DisplayRole).toString();
        Otra(otra, f);
        // Current index, then setData, then ConfirmarCambios: the edit is made on the focused cell
        // and then committed, which is when the comparison with the other station's row happens.
        v->grdDataGrid->setCurrentIndex(v->Data1->index(0, control));
        v->Data1->setData(v->Data1->index(0, control), tecleo, Qt::EditRole);
        v->grdDataGrid->ConfirmarCambios();
        return 0;
    });
    d->Aceptar_Click();
    // A grid that did not show invoice 44's 450 adds a second message. That fails both the
    // empty-message rows and the size-one check of the others.
    if (mostrado != QLatin1String("450")) m.mensajes << QStringLiteral("la grilla mostró ") + mostrado;
    return {m.mensajes, m.preguntas};
}

// The drivers window: the clerk changes the phone of driver "PEDRO PEREZ"
// (tecleo "guardar") or deletes him (tecleo "eliminar"), answering Yes.
Resultado Chofer(MensajesOtra& m, const QString& otra, const QString& tecleo) {
    const int pedro = AgregarChofer(QStringLiteral("PEDRO PEREZ"), QStringLiteral("V-1"));
    AgregarChofer(QStringLiteral("ZOILO ZAPATA"), QStringLiteral("V-2"));
    // Both permissions are cleared so the modify and delete buttons act instead of refusing on
    // rights.
    Sesion.NegarModificar = false;
    Sesion.NegarEliminar = false;
    frmChoferes w;
    w.Tabla = QStringLiteral("Choferes");
    w.Refrescar();
    w.Activar();
    // Deletion path: the other station's write is deferred to the confirmation question, and Yes
    // is scripted so the delete goes on to its comparison.
    if (tecleo == QLatin1String("eliminar")) {
        // The other station writes while the clerk is asked to confirm.
        m.durante = [&] { Otra(otra, pedro); };
        m.Responder({vbYes});
        QTest::mouseClick(w.cmdDelete, Qt::LeftButton);
    } else {
        // Modify mode is entered before the other station writes, so the window has already read
        // the record when it changes.
        QTest::mouseClick(w.CmdModificar, Qt::LeftButton);
        Otra(otra, pedro);
        // Box 3 gets "0414". No expected result holds that value, so every driver row shows the
        // clerk's phone refused and the other station's value kept.
        w.FijoTexto(3, QStringLiteral("0414"));
        QTest::mouseClick(w.cmdUpdate, Qt::LeftButton);
        // A record gone is told in the question that offers to close the window.
        return {m.mensajes + m.preguntas, {}};
    }
    // Deletion outcomes come back as plain messages. The record-gone question only arises on the
    // save path above.
    return {m.mensajes, m.preguntas};
}

// A prior payment's assignment as the ledger proposes it.
Resultado AbonoPrevio(MensajesOtra& m, const QString& otra, const QString&) {
    const int c = AgregarCliente();
    AgregarFactura({.cliente = c, .fecha = QDate(2024, 3, 1), .factura = 123});
    const int previo = AgregarAbonoPrevio(c, 500, QDate(2024, 3, 3));
    LibroCuentas l;
    // The ledger is built for client c as of kHoy; the prior payment of 500 dated 3 March shows up
    // in it.
    MontoCuentasPorCobrar(l, {c, false, false, kHoy});
    int fila = 0;
    // The last prior-payment row found is the one used.
    for (int r = 1; r < l.Rows(); ++r)
        if (l.EsAbonoPrevio(r)) fila = r;
    // The proposal is taken before the other station writes, so the assignment carries what the
    // ledger showed.
    const PropuestaAsignacion p = MontoAsignacion(l, fila);
    Otra(otra, previo);
    try {
        // Amounts are passed in cents, along with the ledger row's description and Haber amount.
        // The call compares these against the stored prior payment.
        AsignoAbonoPrevio({c, previo, Dinero::EnCentavos(p.resta), l.TextMatrix(fila, ColCxC::Descripcion),
                           Dinero::EnCentavos(l.Monto(fila, ColCxC::Haber))},
                          p.filas, 1, kHoy);
    } catch (const ErrorBD& e) {
        // A refusal arrives as an ErrorBD; its description stands in for the message a window
        // would have shown.
        m.mensajes << e.Descripcion();
    }
    return {m.mensajes, m.preguntas};
}

using Conductor = Resultado (*)(MensajesOtra&, const QString&, const QString&);
const QHash<QString, Conductor>& Conductores() {
    // Keys are the table's `ventana` column. The static hash is built once and shared by every
    // row.
    static const QHash<QString, Conductor> c{{QStringLiteral("sacos"), Sacos},
                                             {QStringLiteral("configuración"), Configuracion},
                                             {QStringLiteral("cambiar control"), CambiarControl},
                                             {QStringLiteral("grilla de control"), GrillaControl},
                                             {QStringLiteral("chofer"), Chofer},
                                             {QStringLiteral("abono previo"), AbonoPrevio}};
    return c;
}

}  // namespace

class PruebaEscriturasComparadas : public QObject {
    Q_OBJECT
private slots:
    // Each row starts with only reception operations registered, the set the sacos driver's window
    // uses.
    void init() {
        LimpiarRegistro();
        RegistrarRecepciones();
    }
    // Clearing again keeps the report operations GrillaControl registers from reaching the next
    // row.
    void cleanup() { LimpiarRegistro(); }

    // Each row: the window, what the other station writes ("M:" module file,
    // "P:" main file; %1 the record), what the clerk types, the text the
    // message must hold (empty: written on top, no message), and a query
    // with its expected value after the save, which shows what survived.
    void escritura_data() {
        QTest::addColumn<QString>("ventana");
        QTest::addColumn<QString>("otra");
        QTest::addColumn<QString>("tecleo");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("consulta");
        QTest::addColumn<QString>("queda");

        // group_concat over items ordered by Código gives sacks per item in insertion order, for
        // example "10/5", or "10/5/7" after an insert.
        const QString items = QStringLiteral("M:SELECT group_concat(Cantidad, '/') FROM (SELECT Cantidad FROM RecepcionesDetalle ORDER BY Código)");
        const QString modificada = QStringLiteral("La recepción 194 fue modificada desde otra estación: ");
        // "10/100": the other station's 100 stays and the clerk's 6 on the first item is not
        // written.
        QTest::newRow("sacos: sacos de un item") << "sacos" << "M:UPDATE RecepcionesDetalle SET Cantidad = 100 WHERE Código = 2" << ""
                                                 << modificada + "cambió la cantidad de sacos de su item 2 (ahora 100)" << items << "10/100";
        QTest::newRow("sacos: kilos de un item") << "sacos" << "M:UPDATE RecepcionesDetalle SET CantidadDecimal = 151 WHERE Código = 2"
                                                 << "" << modificada + "cambió el peso de su item 2 (ahora 151 kg)" << items << "10/5";
        QTest::newRow("sacos: producto de un item") << "sacos" << "M:UPDATE RecepcionesDetalle SET Producto = 1 WHERE Código = 2" << ""
                                                    << modificada + "cambió el producto de su item 2" << items << "10/5";
        // One item gone leaves "10", and the refusal counts the remaining items.
        QTest::newRow("sacos: item eliminado") << "sacos" << "M:DELETE FROM RecepcionesDetalle WHERE Código = 2" << ""
                                               << modificada + "cambió el número de sus items (ahora 1)" << items << "10";
        // The %1 here is the reception key, so the new item belongs to this reception and the
        // count becomes 3.
        QTest::newRow("sacos: item agregado") << "sacos"
                                              << "M:INSERT INTO RecepcionesDetalle (Recepción, Producto, Cantidad, CantidadDecimal) "
                                                 "VALUES (%1, 1, 7, 280)"
                                              << "" << modificada + "cambió el número de sus items (ahora 3)" << items << "10/5/7";
        QTest::newRow("sacos: número") << "sacos" << "M:UPDATE Recepciones SET Número = 195 WHERE Código = %1" << ""
                                       << modificada + "cambió su número" << items << "10/5";
        QTest::newRow("sacos: proveedor") << "sacos" << "M:UPDATE Recepciones SET Proveedor = 2 WHERE Código = %1" << ""
                                          << modificada + "cambió su proveedor" << items << "10/5";
        QTest::newRow("sacos: anulada") << "sacos" << "M:UPDATE Recepciones SET Anulado = 1 WHERE Código = %1" << ""
                                        << modificada + "cambió su anulación" << items << "10/5";
        QTest::newRow("sacos: pesada de entrada")
            << "sacos" << "M:UPDATE Recepciones SET FechaInicial = '2024-03-12 10:00:00' WHERE Código = %1" << ""
            << modificada + "cambió su pesada de entrada" << items << "10/5";
        QTest::newRow("sacos: pesada de salida")
            << "sacos" << "M:UPDATE Recepciones SET FechaFinal = '2024-03-12 11:00:00' WHERE Código = %1" << ""
            << modificada + "cambió su pesada de salida" << items << "10/5";
        // A reception deleted is told with its own text, not as a modification.
        QTest::newRow("sacos: eliminada") << "sacos" << "M:DELETE FROM Recepciones WHERE Código = %1" << ""
                                          << "La recepción 194 ya no existe: fue eliminada desde otra estación" << items << "10/5";

        // The settings window writes only the box the clerk changed: the
        // other station's counters and serial settings stay.
        const QString config = QStringLiteral("M:SELECT NúmeroPedido || '/' || NúmeroTicketRomana || '/' || NúmeroControlPesado || '/' || "
                                              "NúmeroRecepción || '/' || Puerto || '/' || Metodo || '/' || Baudios || '/' || BitDatos || '/' || "
                                              "BitParada || '/' || Paridad FROM ConfiguraciónMódulo");
        // Every row below types the same baud rate, except the last, which types a counter.
        const char* const baudios = "5=19200";
        // Different fields changed by each side: no message, and both survive, for example 491
        // from the other station beside the clerk's 19200.
        QTest::newRow("configuración: contador de pedidos") << "configuración" << "M:UPDATE ConfiguraciónMódulo SET NúmeroPedido = 491"
                                                             << baudios << "" << config << "491/1153/193/40/1/1/19200/8/1/N";
        QTest::newRow("configuración: contador de tickets")
            << "configuración" << "M:UPDATE ConfiguraciónMódulo SET NúmeroTicketRomana = 1160" << baudios << "" << config
            << "488/1160/193/40/1/1/19200/8/1/N";
        QTest::newRow("configuración: contador de consolidados")
            << "configuración" << "M:UPDATE ConfiguraciónMódulo SET NúmeroControlPesado = 196" << baudios << "" << config
            << "488/1153/196/40/1/1/19200/8/1/N";
        QTest::newRow("configuración: contador de recepciones")
            << "configuración" << "M:UPDATE ConfiguraciónMódulo SET NúmeroRecepción = 41" << baudios << "" << config
            << "488/1153/193/41/1/1/19200/8/1/N";
        QTest::newRow("configuración: puerto") << "configuración" << "M:UPDATE ConfiguraciónMódulo SET Puerto = 2" << baudios << ""
                                               << config << "488/1153/193/40/2/1/19200/8/1/N";
        QTest::newRow("configuración: método") << "configuración" << "M:UPDATE ConfiguraciónMódulo SET Metodo = 3" << baudios << ""
                                               << config << "488/1153/193/40/1/3/19200/8/1/N";
        QTest::newRow("configuración: bits de datos") << "configuración" << "M:UPDATE ConfiguraciónMódulo SET BitDatos = 7" << baudios
                                                      << "" << config << "488/1153/193/40/1/1/19200/7/1/N";
        QTest::newRow("configuración: bits de parada") << "configuración" << "M:UPDATE ConfiguraciónMódulo SET BitParada = 2" << baudios
                                                       << "" << config << "488/1153/193/40/1/1/19200/8/2/N";
        QTest::newRow("configuración: paridad") << "configuración" << "M:UPDATE ConfiguraciónMódulo SET Paridad = 'E'" << baudios << ""
                                                << config << "488/1153/193/40/1/1/19200/8/1/E";
        // Both sides changed Baudios, so the save refuses, and the other station's 4800 stays in
        // place of the clerk's 19200.
        QTest::newRow("configuración: baudios de ambas") << "configuración" << "M:UPDATE ConfiguraciónMódulo SET Baudios = 4800" << baudios
                                                         << "La configuración del módulo fue modificada desde otra estación: cambió \"Baudios\" (ahora 4800)"
                                                         << config << "488/1153/193/40/1/1/4800/8/1/N";
        // Both sides changed the order counter: refused with 491 kept, and Baudios stays 9600
        // because the refused save writes nothing.
        QTest::newRow("configuración: contador de ambas")
            << "configuración" << "M:UPDATE ConfiguraciónMódulo SET NúmeroPedido = 491" << "0=500"
            << "La configuración del módulo fue modificada desde otra estación: cambió \"Contador Pedidos\" (ahora 491)" << config
            << "491/1153/193/40/1/1/9600/8/1/N";

        // "Cambiar Control" and the grid: invoice 44, control 450, counter 1153.
        const QString venta = QStringLiteral(
            "P:SELECT Control || '/' || Factura || '/' || Fecha || '/' || Anulada || '/' || "
            "(SELECT NúmeroGeneralFacturaControl FROM Configuración) FROM Ventas WHERE Código = 1");
        // The invoice number appears zero-padded to eight digits in the texts.
        const QString cambiada = QStringLiteral("La factura 00000044 fue modificada desde otra estación: ");
        // The same rows run through both windows that write an invoice's control number.
        for (const char* v : {"cambiar control", "grilla de control"}) {
            const QString ventana = QString::fromUtf8(v);
            QTest::addRow("%s: control", v) << ventana << "P:UPDATE Ventas SET Control = 905 WHERE Código = %1" << "470"
                                            << cambiada + "cambió su número de control (ahora 905)" << venta << "905/44/2024-03-12/0/1153";
            QTest::addRow("%s: fecha", v) << ventana << "P:UPDATE Ventas SET Fecha = '2024-03-11' WHERE Código = %1" << "470"
                                          << cambiada + "cambió su fecha (ahora 11/03/2024)" << venta << "450/44/2024-03-11/0/1153";
            QTest::addRow("%s: número", v) << ventana << "P:UPDATE Ventas SET Factura = 46 WHERE Código = %1" << "470"
                                           << cambiada + "cambió su número (ahora 00000046)" << venta << "450/46/2024-03-12/0/1153";
            QTest::addRow("%s: anulada", v) << ventana << "P:UPDATE Ventas SET Anulada = 1 WHERE Código = %1" << "470"
                                            << cambiada + "cambió su anulación" << venta << "450/44/2024-03-12/1/1153";
            // Nothing changed elsewhere, so the clerk's 470 is written over 450 with no message.
            QTest::addRow("%s: sin cambio de otra", v) << ventana << "P:SELECT %1" << "470" << "" << venta << "470/44/2024-03-12/0/1153";
            // A number far past the counter is asked about (No here) before the counter moves.
            QTest::addRow("%s: muy por encima del contador", v) << ventana << "P:SELECT %1" << "437460" << "" << venta
                                                                << "450/44/2024-03-12/0/1153";
            // A number another invoice holds is asked about (No here).
            QTest::addRow("%s: número de otra factura", v) << ventana << "P:SELECT %1" << "460" << "" << venta
                                                           << "450/44/2024-03-12/0/1153";
        }
        // Only "Cambiar Control" has a row for the client changing; the grid has none.
        QTest::newRow("cambiar control: cliente") << "cambiar control" << "P:UPDATE Ventas SET Cliente = 2 WHERE Código = %1" << "470"
                                                  << cambiada + "cambió su cliente" << venta << "450/44/2024-03-12/0/1153";

        // The drivers window: a change writes nothing over another station's;
        // a deletion sees a use written while the clerk confirms.
        const QString chofer =
            QStringLiteral("M:SELECT count(*) || '/' || ifnull((SELECT Nombre || '/' || Cédula || '/' || ifnull(Teléfono, '') "
                           "FROM Choferes WHERE Código = 1), '') FROM Choferes");
        // The driver's key and name as the refusal names them.
        const QString choferCambiado = QStringLiteral("El chofer 1 (PEDRO PEREZ) fue modificado desde otra estación: cambió ");
        QTest::newRow("chofer: nombre") << "chofer" << "M:UPDATE Choferes SET Nombre = 'PEDRO PÉREZ' WHERE Código = %1" << "guardar"
                                        << choferCambiado + "su nombre" << chofer << "2/PEDRO PÉREZ/V-1/0414-5550000";
        QTest::newRow("chofer: cédula") << "chofer" << "M:UPDATE Choferes SET Cédula = 'V-9' WHERE Código = %1" << "guardar"
                                        << choferCambiado + "su cédula" << chofer << "2/PEDRO PEREZ/V-9/0414-5550000";
        QTest::newRow("chofer: teléfono") << "chofer" << "M:UPDATE Choferes SET Teléfono = '0212' WHERE Código = %1" << "guardar"
                                          << choferCambiado + "su teléfono" << chofer << "2/PEDRO PEREZ/V-1/0212";
        // The count drops to 1, and the ifnull yields an empty tail once Código 1 is gone, giving
        // "1/".
        QTest::newRow("chofer: eliminado") << "chofer" << "M:DELETE FROM Choferes WHERE Código = %1" << "guardar"
                                           << "El chofer 1 (PEDRO PEREZ) ya no existe: fue eliminado desde otra estación" << chofer << "1/";
        QTest::newRow("chofer: nombre al eliminar") << "chofer" << "M:UPDATE Choferes SET Nombre = 'PEDRO PÉREZ' WHERE Código = %1"
                                                    << "eliminar" << choferCambiado + "su nombre" << chofer << "2/PEDRO PÉREZ/V-1/0414-5550000";
        // A use written while the clerk confirms makes the delete refuse with the in-use text, and
        // the driver stays.
        QTest::newRow("chofer: usado al eliminar")
            << "chofer" << "M:INSERT INTO PedidoCliente (Número, Chofer) VALUES (1, %1)" << "eliminar"
            << "Existe uno o varios pedidos registrados a este chofer" << chofer << "2/PEDRO PEREZ/V-1/0414-5550000";

        // A prior payment's assignment compares the whole prior payment the ledger showed.
        const QString previo = QStringLiteral("P:SELECT count(*) || '/' || (SELECT Abono FROM AbonoPrevioVenta WHERE Código = 1) FROM AbonosVenta");
        // Most rows only check that this prefix is contained; the assignment row adds what
        // changed.
        const QString previoCambiado = QStringLiteral("El abono previo 1 fue modificado desde otra estación");
        // Any change to the prior payment refuses, and "0/0" shows no payment was created and none
        // assigned.
        QTest::newRow("abono previo: descripción") << "abono previo" << "P:UPDATE AbonoPrevioVenta SET Descripción = 'OTRA' WHERE Código = %1"
                                                   << "" << previoCambiado << previo << "0/0";
        QTest::newRow("abono previo: monto") << "abono previo" << "P:UPDATE AbonoPrevioVenta SET Monto = 400 WHERE Código = %1" << ""
                                             << previoCambiado << previo << "0/0";
        QTest::newRow("abono previo: cliente") << "abono previo" << "P:UPDATE AbonoPrevioVenta SET Cliente = 99 WHERE Código = %1"
                                               << "" << previoCambiado << previo << "0/0";
        // The other station's assignment to 77 survives, hence "0/77".
        QTest::newRow("abono previo: asignado") << "abono previo" << "P:UPDATE AbonoPrevioVenta SET Abono = 77 WHERE Código = %1" << ""
                                                << "El abono previo 1 fue modificado desde otra estación: cambió su asignación (ahora asignado al abono 77)" << previo << "0/77";
    }
    void escritura() {
        QFETCH(QString, ventana);
        QFETCH(QString, otra);
        QFETCH(QString, tecleo);
        QFETCH(QString, mensaje);
        QFETCH(QString, consulta);
        QFETCH(QString, queda);
        CarpetaPrueba c;
        // Clock pinned at 09:00 of kHoy for every row.
        RelojFijo reloj(QDateTime(kHoy, QTime(9, 0)));
        MensajesOtra m;
        Sesion.UsuarioActual = 2;
        // The driver is picked by the row's window name and runs the whole read, the other
        // station's write, the typing and the save.
        const Resultado r = Conductores().value(ventana)(m, otra, tecleo);
        // An empty expected message means written on top: any message at all fails, and the
        // messages are printed.
        if (mensaje.isEmpty()) {
            QVERIFY2(r.mensajes.isEmpty(), qPrintable(r.mensajes.join(QLatin1Char('|'))));
        } else {
            QVERIFY2(r.mensajes.size() == 1 && r.mensajes[0].contains(mensaje), qPrintable(r.mensajes.join(QLatin1Char('|'))));
        }
        // The check query's prefix picks the file, like Otra does.
        const bool modulo = consulta.startsWith(QLatin1String("M:"));
        QCOMPARE(Valor(modulo ? Mod() : Pri(), consulta.mid(2)).toString(), queda);
        // Far past the counter or held by another invoice: asked, naming the number.
        if (tecleo == QLatin1String("437460"))
            QVERIFY2(r.preguntas.size() == 1 && r.preguntas[0].startsWith(QStringLiteral("El número de control 437460 está muy por encima "
                                                                                         "del siguiente (1154)")),
                     qPrintable(r.preguntas.join(QLatin1Char('|'))));
        // Only the 460 row must ask, because invoice 45 already holds 460.
        if (tecleo == QLatin1String("460"))
            QVERIFY2(r.preguntas.size() == 1 && r.preguntas[0].startsWith(QStringLiteral("El número de control 460 ya lo tiene")),
                     qPrintable(r.preguntas.join(QLatin1Char('|'))));
    }

    // Far past the counter, answered Yes: the counter moves to the number.
    void controlMuyPorEncimaAceptado() {
        CarpetaPrueba c;
        RelojFijo reloj(QDateTime(kHoy, QTime(9, 0)));
        MensajesOtra m;
        // Yes is scripted for the single far-above question.
        m.Responder({vbYes});
        const Resultado r = CambiarControl(m, QStringLiteral("P:SELECT %1"), QStringLiteral("437460"));
        QCOMPARE(r.preguntas.size(), 1);
        // Answering Yes moves both the counter and invoice 44's control to 437460.
        QCOMPARE(Valor(Pri(), QStringLiteral("SELECT NúmeroGeneralFacturaControl FROM Configuración")).toLongLong(), 437460);
        QCOMPARE(Valor(Pri(), QStringLiteral("SELECT Control FROM Ventas WHERE Factura = 44")).toLongLong(), 437460);
    }
};

// QTEST_MAIN builds the application object the windows and dialogs above need and runs every slot.
QTEST_MAIN(PruebaEscriturasComparadas)
#include "test_escrituras_comparadas.moc"
