// Invoice replication: the copy under the next number of its series, the
// swap of numbers, the lines, the rollback, the replicator's list and
// preview; and the invoice review window.
#include "platform/sqlite/BaseDatos.h"
#include "core/Sesion.h"
#include "invoicing/ImpresionFacturas.h"
#include "invoicing/ReplicacionFacturas.h"
#include "invoicing/frmReplicadorFactura.h"
#include "invoicing/frmRevisionFactura.h"
#include "platform/controles/ControlDatos.h"
#include "platform/controles/Grilla.h"
#include "platform/controles/SelectorFecha.h"
#include "support/Apoyo.h"
#include "support/ReportesGrabados.h"
#include "support/Semillas.h"

#include <QCheckBox>
#include <QLabel>
#include <QSqlRecord>
#include <QtTest>

namespace {

const QDate kHoy(2024, 3, 12);

QSqlDatabase Pri() { return Conexion(BD::Principal); }
void FijoConfig(const char* campo, const QVariant& valor) {
    Ejecutar(Pri(), QStringLiteral("UPDATE Configuración SET %1 = ?").arg(QString::fromUtf8(campo)), {valor});
}
// Reads one Configuración column as an int; the column name is spliced in as in FijoConfig.
int Config(const char* campo) { return Valor(Pri(), QStringLiteral("SELECT %1 FROM Configuración").arg(QString::fromUtf8(campo))).toInt(); }
QSqlRecord Venta(qint64 codigo) { return *Fila(Pri(), QStringLiteral("SELECT * FROM Ventas WHERE Código = ?"), {codigo}); }
// Ordered by key, so line i of a copy pairs with line i of its source.
QVector<QSqlRecord> Lineas(qint64 venta) {
    return Filas(Pri(), QStringLiteral("SELECT * FROM VentasDetalles WHERE Venta = ? ORDER BY Código"), {venta});
}
// Invoices whose print flag Indicador is nonzero, by key.
QList<int> Marcadas() {
    QList<int> r;
    for (const QSqlRecord& f : Filas(Pri(), QStringLiteral("SELECT Código FROM Ventas WHERE Indicador <> 0 ORDER BY Código"))) r << f.value(0).toInt();
    return r;
}

class Grabador : public ReportesGrabados {
public:
    // One snapshot per report run, taken in Antes just before the base class records it.
    QList<QList<int>> marcadas;
    ResultadoReporte Antes(const CorridaReporte& c) override {
        marcadas << Marcadas();
        return ReportesGrabados::Antes(c);
    }
};

// A source invoice as another program may leave it: dates and fields of its own.
int Fuente(bool local, const QDate& fecha = kHoy.addDays(-3)) {
    const int v = AgregarFactura({.fecha = fecha, .factura = local ? 15 : 120, .control = local ? 16 : 900, .local = local, .pedido = 33,
                                  .numeroPedido = QStringLiteral("00000033"), .cancelada = true, .impresa = true,
                                  .lineas = {{.kilos = 1000, .precio = 2}, {.kilos = 500, .sacos = 10, .precio = 3}}});
    // Time, creation and dispatch dates, remark and extra fields are set after creation, so the
    // tests can check which of them the copy keeps.
    Ejecutar(Pri(), QStringLiteral("UPDATE Ventas SET Hora = '07:45:10', FechaElaboración = '2024-03-09 07:45:10', DespachoFecha = '2024-03-10', "
                                   "Observación = 'Entrega en granja', CampoTextoAdic03 = 'LOTE 7', Grupo = 'A', Especial = 1, Usuario = 4 "
                                   "WHERE Código = ?"),
             {v});
    // Lines with Cantidad 0 get NULL PorcentTerceros and PrecioDollar and Serial 'S1'. The copy
    // must turn the NULLs into values, and fallaRevierteTodo trips on that serial.
    Ejecutar(Pri(), QStringLiteral("UPDATE VentasDetalles SET PorcentTerceros = NULL, PrecioDollar = NULL, Serial = 'S1' "
                                   "WHERE Venta = ? AND Cantidad = 0"),
             {v});
    return v;
}

class Entorno {
public:
    // Same setup as the notes tests, with the clock fixed at kHoy 11:00.
    Entorno() : reloj(QDateTime(kHoy, QTime(11, 0))) { CopioPlantillas(); }
    CarpetaPrueba c;
    RelojFijo reloj;
    MensajesGuionados m;
    Grabador g;
};

}  // namespace

class PruebaReplicacionFacturas : public QObject {
    Q_OBJECT
private slots:
    // With the swap: the source keeps its code, lines and links under the
    // new number; the copy keeps the old number, annulled, with the lines.
    void replicacionConIntercambio_data() {
        QTest::addColumn<bool>("local");
        QTest::newRow("factura") << false;
        QTest::newRow("nota de entrega") << true;
    }
    void replicacionConIntercambio() {
        QFETCH(bool, local);
        Entorno e;
        // The two series start apart (general 200/950, local 30/31), so a step in the wrong series
        // would show.
        FijoConfig("NúmeroGeneralFactura", 200);
        FijoConfig("NúmeroGeneralFacturaControl", 950);
        FijoConfig("NúmeroLocalFactura", 30);
        FijoConfig("NúmeroLocalFacturaControl", 31);
        // Dated kHoy so the replicator's default list, today's documents, shows it as its only
        // row.
        const int v = Fuente(local, kHoy);
        const auto lineasFuente = Lineas(v);
        frmReplicadorFactura w;
        w.Activar();
        QCOMPARE(w.Data1->RecordCount(), 1);
        // The swap box starts ticked.
        QVERIFY(w.Check1->isChecked());
        e.m.Responder({vbYes});
        // Command2 replicates the current row.
        w.Command2_Click();
        QCOMPARE(e.m.preguntas, QStringList{QStringLiteral("¿Está seguro de querer anular la factura que ha replicado?")});
        // Enter answers Yes: its No would leave two live documents, both owed.
        QCOMPARE(e.m.preguntasNo, QStringList());
        QCOMPARE(e.m.mensajes, QStringList{QStringLiteral("Listo, operación realizada con éxito.")});
        QCOMPARE(w.result(), int(QDialog::Accepted));
        // Worked numbers: general 200→201 and 950→951; local 30→31 and 31→32.
        const int nuevo = local ? 31 : 201, control = local ? 32 : 951;
        QCOMPARE(Config(local ? "NúmeroLocalFactura" : "NúmeroGeneralFactura"), nuevo);
        QCOMPARE(Config(local ? "NúmeroLocalFacturaControl" : "NúmeroGeneralFacturaControl"), control);
        // The other series' number is unchanged.
        QCOMPARE(Config(local ? "NúmeroGeneralFactura" : "NúmeroLocalFactura"), local ? 200 : 30);

        // The source keeps its key and both lines but takes the new number and control, and stays
        // live.
        const QSqlRecord s = Venta(v);
        QCOMPARE(s.value("Factura").toInt(), nuevo);
        QCOMPARE(s.value("Control").toInt(), control);
        QCOMPARE(s.value("Anulada").toInt(), 0);
        QCOMPARE(Lineas(v).size(), 2);
        // Sesion.UltimoCodigo holds the copy's key, which is higher than the source's.
        const qint64 copia = Sesion.UltimoCodigo;
        QVERIFY(copia > v);
        const QSqlRecord c = Venta(copia);
        QCOMPARE(c.value("Factura").toInt(), local ? 15 : 120);
        QCOMPARE(c.value("Control").toInt(), local ? 16 : 900);
        QCOMPARE(c.value("Anulada").toInt(), 1);
        QCOMPARE(c.value("Local").toInt(), local ? 1 : 0);
        // The copy names itself as its own model.
        QCOMPARE(c.value("ModeloFactura").toLongLong(), copia);
        // The copy is dated kHoy by the fixed clock, while its time, creation and dispatch dates
        // come from the source.
        QCOMPARE(c.value("Fecha").toString(), QStringLiteral("2024-03-12"));
        QCOMPARE(c.value("Hora").toString(), QStringLiteral("07:45:10"));
        QCOMPARE(c.value("FechaElaboración").toString(), QStringLiteral("2024-03-09 07:45:10"));
        QCOMPARE(c.value("DespachoFecha").toString(), QStringLiteral("2024-03-10"));
        // The cancellation date is copied, but the copy is not cancelled, not printed, and its
        // sync code is 0.
        QCOMPARE(c.value("FechaCancelación").toString(), s.value("FechaCancelación").toString());
        QCOMPARE(c.value("Cancelada").toInt(), 0);
        QCOMPARE(c.value("Impresa").toInt() + c.value("Imprimir").toInt(), 0);
        QCOMPARE(c.value("CódigoSincronización").toInt(), 0);
        // Fields copied from the source as they are.
        for (const char* campo : {"Cliente", "ORD_COMP", "Alícuota", "Vendedor", "FormaPago", "Observación", "CampoTextoAdic01",
                                  "CampoTextoAdic03", "Grupo", "Especial", "Usuario", "TotalEnLetras", "Cheque", "TipoMoneda"})
            QCOMPARE(c.value(QString::fromUtf8(campo)), s.value(QString::fromUtf8(campo)));
        const auto l = Lineas(copia);
        QCOMPARE(l.size(), 2);
        for (int i = 0; i < 2; ++i) {
            for (const char* campo : {"Producto", "Cantidad", "CantidadDecimal", "Precio", "Ordenar", "Serial", "CódigoSincronización"})
                QCOMPARE(l[i].value(QString::fromUtf8(campo)), lineasFuente[i].value(QString::fromUtf8(campo)));
            // The NULLs set by Fuente arrive as 0.0 and non-null values in the copy.
            QCOMPARE(l[i].value("PorcentTerceros").toDouble(), 0.0);
            QVERIFY(!l[i].value("PorcentTerceros").isNull());
            QVERIFY(!l[i].value("PrecioDollar").isNull());
        }
    }

    // Two stations: the window lists invoice 120, then another station
    // annuls it or replicates it with the swap (it now holds number 121).
    // "Replicar" is refused naming the invoice the clerk picked; nothing is
    // written and the other station's change stays.
    void otraEstacionAntesDeReplicar_data() {
        QTest::addColumn<QString>("cambio");
        QTest::addColumn<QString>("razon");
        QTest::newRow("anulada") << "Anulada = 1" << "La factura 00000120 fue anulada.";
        QTest::newRow("replicada con intercambio") << "Factura = 121" << "La factura 00000120 tiene ahora el número 00000121.";
    }
    void otraEstacionAntesDeReplicar() {
        QFETCH(QString, cambio);
        QFETCH(QString, razon);
        Entorno e;
        FijoConfig("NúmeroGeneralFactura", 200);
        const int v = Fuente(false, kHoy);
        frmReplicadorFactura w;
        w.Activar();
        QCOMPARE(w.Data1->RecordCount(), 1);
        // Another connection applies the change after the list was loaded, so the window still
        // shows the old state.
        OtraEstacion(Sesion.RutaBDPrincipal, {QStringLiteral("UPDATE Ventas SET %1 WHERE Código = %2").arg(cambio).arg(v)});
        const QSqlRecord antes = Venta(v);
        e.m.Responder({vbYes});
        w.Command2_Click();
        // The reason names 00000120, the number the clerk saw, padded to eight digits.
        QCOMPARE(e.m.mensajes, QStringList{kFallaReplicacionFactura + QChar(13) + razon});
        QCOMPARE(w.result(), 0);
        QCOMPARE(Config("NúmeroGeneralFactura"), 200);
        // Still one row, so no copy was made, and the counter is unchanged.
        QCOMPARE(Valor(Pri(), QStringLiteral("SELECT count(*) FROM Ventas")).toInt(), 1);
        const QSqlRecord despues = Venta(v);
        // The other station's change is still in place.
        for (const char* campo : {"Factura", "Control", "Anulada"}) QCOMPARE(despues.value(campo), antes.value(campo));
    }

    // Without the swap (box not ticked, or No): two live documents.
    void sinIntercambio_data() {
        QTest::addColumn<bool>("marcada");
        QTest::newRow("casilla sin marcar") << false;
        QTest::newRow("respuesta No") << true;
    }
    void sinIntercambio() {
        QFETCH(bool, marcada);
        Entorno e;
        const int v = Fuente(false, kHoy);
        frmReplicadorFactura w;
        w.Activar();
        // Unticked, no question is asked. Ticked, the single question gets no scripted Yes, as the
        // row's name "respuesta No" has it.
        w.Check1->setChecked(marcada);
        w.Command2_Click();
        QCOMPARE(e.m.preguntas.size(), marcada ? 1 : 0);
        // The copy takes the next general number and stays live next to the untouched source.
        const QSqlRecord c = Venta(Sesion.UltimoCodigo);
        QCOMPARE(Venta(v).value("Factura").toInt(), 120);
        QCOMPARE(c.value("Factura").toInt(), Config("NúmeroGeneralFactura"));
        QCOMPARE(c.value("Anulada").toInt(), 0);
        QCOMPARE(Venta(v).value("Anulada").toInt(), 0);
    }

    // A split document moves as one, from either of its rows: both rows get
    // the new number and control, both copies keep the old ones (annulled,
    // with the swap) as one document, each with its own lines.
    void documentoDividido_data() {
        QTest::addColumn<bool>("desdeLaSegunda");
        QTest::addColumn<bool>("intercambio");
        QTest::newRow("first row, swap") << false << true;
        QTest::newRow("second row, swap") << true << true;
        QTest::newRow("second row, no swap") << true << false;
    }
    void documentoDividido() {
        QFETCH(bool, desdeLaSegunda);
        QFETCH(bool, intercambio);
        Entorno e;
        FijoConfig("NúmeroGeneralFactura", 60);
        FijoConfig("NúmeroGeneralFacturaControl", 700);
        // a and b share number 50 and control 650, and b's model is a, which makes them one
        // document. otra is a separate invoice.
        const int a = AgregarFactura({.fecha = kHoy, .factura = 50, .control = 650, .alicuota = 11});
        const int b = AgregarFactura({.fecha = kHoy, .factura = 50, .control = 650, .modelo = a});
        const int otra = AgregarFactura({.fecha = kHoy, .factura = 51, .control = 651});
        // Called directly from either row; both rows are replicated as one document.
        const ResultadoReplicacionFactura r = ReplicoFactura(desdeLaSegunda ? b : a, intercambio);
        // 60→61 and 700→701.
        QCOMPARE(r.factura, 61);
        QCOMPARE(r.control, 701);
        // Three sources and two copies.
        QCOMPARE(Valor(Pri(), QStringLiteral("SELECT count(*) FROM Ventas")).toInt(), 5);
        // Both copies name the first copy as their model, as both sources name a.
        const auto copias = Filas(Pri(), QStringLiteral("SELECT Código FROM Ventas WHERE ModeloFactura = ? ORDER BY Código"), {r.copia});
        QCOMPARE(copias.size(), 2);
        const qint64 ca = copias[0].value(0).toLongLong(), cb = copias[1].value(0).toLongLong();
        QCOMPARE(ca, r.copia);
        for (const auto& [fuente, copia] : {std::pair<qint64, qint64>{a, ca}, std::pair<qint64, qint64>{b, cb}}) {
            QCOMPARE(Lineas(copia).size(), Lineas(fuente).size());
            QCOMPARE(Lineas(copia)[0].value("Producto"), Lineas(fuente)[0].value("Producto"));
            QCOMPARE(Venta(fuente).value("Factura").toLongLong(), intercambio ? r.factura : 50);
            QCOMPARE(Venta(fuente).value("Control").toLongLong(), intercambio ? r.control : 650);
            QCOMPARE(Venta(fuente).value("Anulada").toInt(), 0);
            // The sources keep a as their model.
            QCOMPARE(Venta(fuente).value("ModeloFactura").toLongLong(), a);
            QCOMPARE(Venta(copia).value("Factura").toLongLong(), intercambio ? 50 : r.factura);
            QCOMPARE(Venta(copia).value("Control").toLongLong(), intercambio ? 650 : r.control);
            QCOMPARE(Venta(copia).value("Anulada").toInt(), intercambio ? 1 : 0);
        }
        // The old number stays live only on the source, and only without the swap.
        QCOMPARE(Valor(Pri(), QStringLiteral("SELECT count(*) FROM Ventas WHERE Factura = 50 AND Anulada = 0")).toInt(), intercambio ? 0 : 2);
        QCOMPARE(Venta(otra).value("Factura").toInt(), 51);
    }

    // The counter set back below numbers in use: the copy takes the next free ones.
    void contadorAtrasado() {
        Entorno e;
        const int v = Fuente(false, kHoy);
        // Number 121 and control 901 are already taken.
        AgregarFactura({.fecha = kHoy, .factura = 121, .control = 901});
        FijoConfig("NúmeroGeneralFactura", 119);
        FijoConfig("NúmeroGeneralFacturaControl", 899);
        // Counters 119/899 give 120/900, which the source itself holds, then 121/901, which the
        // other invoice holds, so the copy lands on 122/902, and the counters are saved there.
        const ResultadoReplicacionFactura r = ReplicoFactura(v, true);
        QCOMPARE(r.factura, 122);
        QCOMPARE(r.control, 902);
        QCOMPARE(Config("NúmeroGeneralFactura"), 122);
        QCOMPARE(Config("NúmeroGeneralFacturaControl"), 902);
    }

    // A failure part-way leaves nothing: counters, copy, swap and lines.
    void fallaRevierteTodo() {
        Entorno e;
        FijoConfig("NúmeroGeneralFactura", 200);
        const int v = Fuente(false, kHoy);
        // Fails only the insert of a line carrying Serial 'S1', so the copy's header and the swap
        // are already written when the failure hits.
        const QString falla = InyectarFalla(Sesion.RutaBDPrincipal, QStringLiteral("VentasDetalles"), QStringLiteral("INSERT"),
                                            QStringLiteral("NEW.Serial = 'S1'"));
        frmReplicadorFactura w;
        w.Activar();
        e.m.Responder({vbYes});
        w.Command2_Click();
        QCOMPARE(e.m.mensajes.size(), 1);
        QVERIFY(e.m.mensajes[0].startsWith(QStringLiteral("No se pudo replicar la factura. Por favor verifique:") + QChar(13)));
        QCOMPARE(w.result(), 0);
        // All rolled back: counter 200, one invoice, still numbered 120, and only the source's two
        // lines.
        QCOMPARE(Config("NúmeroGeneralFactura"), 200);
        QCOMPARE(Valor(Pri(), QStringLiteral("SELECT count(*) FROM Ventas")).toInt(), 1);
        QCOMPARE(Venta(v).value("Factura").toInt(), 120);
        QCOMPARE(Valor(Pri(), QStringLiteral("SELECT count(*) FROM VentasDetalles")).toInt(), 2);
        QuitarFalla(Sesion.RutaBDPrincipal, falla);
        // An annulled source is refused.
        Ejecutar(Pri(), QStringLiteral("UPDATE Ventas SET Anulada = 1 WHERE Código = ?"), {v});
        QVERIFY_THROWS_EXCEPTION(ErrorBD, ReplicoFactura(v, false));
    }

    // The list: today's documents first; an empty list refuses both buttons.
    void listaYBotonesSinDocumento() {
        Entorno e;
        const int hoy = AgregarFactura({.fecha = kHoy, .factura = 3});
        const int ayer = AgregarFactura({.fecha = kHoy.addDays(-1), .factura = 4});
        AgregarFactura({.fecha = kHoy, .factura = 5, .anulada = true});
        frmReplicadorFactura w;
        w.Activar();
        // By default only today's live invoices are listed; yesterday's and the annulled one are
        // not.
        QCOMPARE(w.Data1->RecordCount(), 1);
        QCOMPARE(w.Data1->Fields(QStringLiteral("Código")).toInt(), hoy);
        w.FF->SetValue(kHoy.addDays(-1));
        // Aviso reloads at once, unlike SetValue alone. Today's invoice is still current because
        // the newest come first.
        emit w.FF->Aviso();
        QCOMPARE(w.Data1->RecordCount(), 2);
        QCOMPARE(w.Data1->Fields(QStringLiteral("Código")).toInt(), hoy);
        w.FF->SetValue(kHoy.addDays(1));
        // A start date after kHoy empties the list once Enter is pressed.
        emit w.FF->Tecla(13);
        QCOMPARE(w.Data1->RecordCount(), 0);
        w.DBList1_Click();
        w.Command1_Click();
        w.Command2_Click();
        // On the empty list the click reports no records; preview and replicate each ask for an
        // invoice, and nothing runs or is written.
        QCOMPARE(e.m.mensajes, (QStringList{QStringLiteral("No hay registros. Por favor verifique."), QStringLiteral("Seleccione una factura."),
                                            QStringLiteral("Seleccione una factura.")}));
        QVERIFY(e.g.corridas.isEmpty());
        QCOMPARE(Valor(Pri(), QStringLiteral("SELECT count(*) FROM Ventas")).toInt(), 3);
        Q_UNUSED(ayer);
    }

    // The preview shows the chosen row alone, selected by its key (not the
    // other row of its document, not a row another station flagged), with
    // the model's template, and changes no print flag.
    void vistaPrevia_data() {
        QTest::addColumn<bool>("verCantidad");
        QTest::addColumn<bool>("verDecimal");
        QTest::addColumn<QString>("plantilla");
        // VerCantidad and VerCantidadDecimal pick the template: on/off repfactu.rpt, on/on
        // repfactu3.rpt, off none.
        QTest::newRow("modelo 1") << true << false << "repfactu.rpt";
        QTest::newRow("modelo 3") << true << true << "repfactu3.rpt";
        QTest::newRow("sin modelo") << false << false << "";
    }
    void vistaPrevia() {
        QFETCH(bool, verCantidad);
        QFETCH(bool, verDecimal);
        QFETCH(QString, plantilla);
        Entorno e;
        FijoConfig("VerCantidad", verCantidad ? 1 : 0);
        FijoConfig("VerCantidadDecimal", verDecimal ? 1 : 0);
        // An invoice from five days back, outside the list, is flagged beforehand. The preview
        // must leave its flag and neither clear nor add flags.
        const int previa = AgregarFactura({.fecha = kHoy.addDays(-5), .indicador = true});
        // a and its second row share number 50; a is the row chosen.
        const int a = AgregarFactura({.fecha = kHoy, .factura = 50, .alicuota = 11});
        AgregarFactura({.fecha = kHoy, .factura = 50, .modelo = a});
        Ejecutar(Pri(), QStringLiteral("UPDATE Ventas SET PlantillaAuxiliar = 1 WHERE Código = ?"), {a});
        frmReplicadorFactura w;
        w.Activar();
        QCOMPARE(w.Data1->Fields(QStringLiteral("Código")).toInt(), a);
        w.Command1_Click();
        QCOMPARE(e.g.corridas.size(), 1);
        const CorridaReporte& k = e.g.Ultima();
        QCOMPARE(k.accion, 7);
        QCOMPARE(k.archivo, plantilla);
        // After the run the flags are exactly as before: only previa.
        QCOMPARE(Marcadas(), QList<int>{previa});
        if (plantilla.isEmpty()) {
            // No template is named: the run fails and says so.
            QVERIFY(k.resultado.numero != 0);
            QCOMPARE(e.m.mensajes.size(), 1);
        } else {
            // During the run only previa was flagged, yet the report got a's single row, so the
            // preview picks by key and not by flag.
            QCOMPARE(e.g.marcadas.last(), QList<int>{previa});
            QCOMPARE(k.resultado.numero, 0);
            QCOMPARE(k.filas, 1);
            QCOMPARE(k.registros[0].value(QStringLiteral("Código")).toInt(), a);
        }
    }

    // Two replicators at once, each at its own invoice, while a third
    // station's invoice is flagged for its print: each preview shows its own
    // invoice, and the other station's flag stays.
    void dosVistasPreviasALaVez() {
        Entorno e;
        FijoConfig("VerCantidad", 1);
        FijoConfig("VerCantidadDecimal", 0);
        const int a = AgregarFactura({.fecha = kHoy, .factura = 438});
        const int b = AgregarFactura({.fecha = kHoy, .factura = 439});
        const int otra = AgregarFactura({.fecha = kHoy, .factura = 440});
        // A third station flags otra through its own connection before either preview runs.
        OtraEstacion(Sesion.RutaBDPrincipal, {QStringLiteral("UPDATE Ventas SET Indicador = 1 WHERE Código = %1").arg(otra)});
        frmReplicadorFactura primera, segunda;
        primera.Activar();
        segunda.Activar();
        // Each window moves its own current record to its own invoice.
        QVERIFY(primera.Data1->FindFirst(QStringLiteral("Código"), a));
        QVERIFY(segunda.Data1->FindFirst(QStringLiteral("Código"), b));
        primera.Command1_Click();
        segunda.Command1_Click();
        QCOMPARE(e.g.corridas.size(), 2);
        for (const auto& [corrida, factura] : {std::pair{0, a}, std::pair{1, b}}) {
            const CorridaReporte& k = e.g.corridas[corrida];
            // On failure the run's description is printed.
            QVERIFY2(k.resultado.Bien(), qPrintable(k.resultado.descripcion));
            QCOMPARE(k.filas, 1);
            QCOMPARE(k.registros[0].value(QStringLiteral("Código")).toInt(), factura);
        }
        // otra's flag set by the other station is kept.
        QCOMPARE(Marcadas(), QList<int>{otra});
        QVERIFY2(e.m.mensajes.isEmpty(), qPrintable(e.m.mensajes.join(QLatin1Char('|'))));
    }

    void ventanaDeRevision() {
        frmRevisionFactura w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Revisión Factura"));
        // The header grid is 4 by 7 before anything is filled in, with "Observación" already in
        // row 2, column 3.
        QCOMPARE(w.Grid1->Rows(), 4);
        QCOMPARE(w.Grid1->Cols(), 7);
        QCOMPARE(w.Grid1->TextMatrix(2, 3), QStringLiteral("Observación"));
        QCOMPARE(w.Grid2->TextMatrix(0, 0), QStringLiteral("COD_PROD"));
        QCOMPARE(w.Total->text(), QStringLiteral("0,00"));
        // Each setter writes its fixed header cell with a leading space.
        w.MontoFecha(QDate(2024, 3, 12));
        w.MontoFactura(QStringLiteral("00000120"));
        w.MontoOrdComp(QStringLiteral("11/03/2024"));
        w.MontoDescripcion(QStringLiteral("Entrega"));
        QCOMPARE(w.Grid1->TextMatrix(0, 1), QStringLiteral(" 12/03/2024"));
        QCOMPARE(w.Grid1->TextMatrix(0, 4), QStringLiteral(" 00000120"));
        QCOMPARE(w.Grid1->TextMatrix(2, 1), QStringLiteral(" 11/03/2024"));
        QCOMPARE(w.Grid1->TextMatrix(3, 4), QStringLiteral(" Entrega"));
        // Each item appends a row below Grid2's header, so three items give four rows.
        w.AgregoItem(QStringLiteral("P1"), QStringLiteral("MAIZ"), QStringLiteral("0"), QStringLiteral("1.000"), QStringLiteral("2,50"),
                     QStringLiteral("2.500,00"));
        w.AgregoItem(QStringLiteral("P2"), QStringLiteral("SAL"), QStringLiteral("10"), QStringLiteral("500"), QStringLiteral("1,00"),
                     QStringLiteral("500,00"));
        w.AgregoItem(QStringLiteral("P3"), QStringLiteral("SOYA"), QStringLiteral("0"), QStringLiteral("250"), QStringLiteral("4,00"),
                     QStringLiteral("1.000,00"));
        QCOMPARE(w.Grid2->Rows(), 4);
        QCOMPARE(w.Grid2->TextMatrix(1, 0), QStringLiteral(" P1"));
        QCOMPARE(w.Grid2->TextMatrix(2, 2), QStringLiteral(" 10"));
        // Code, description and sacks get a leading space; the quantity and amount columns do not,
        // as "500" and "1.000,00" show.
        QCOMPARE(w.Grid2->TextMatrix(2, 3), QStringLiteral("500"));
        QCOMPARE(w.Grid2->TextMatrix(3, 1), QStringLiteral(" SOYA"));
        QCOMPARE(w.Grid2->TextMatrix(3, 5), QStringLiteral("1.000,00"));
    }
};

QTEST_MAIN(PruebaReplicacionFacturas)
#include "test_replicacion_facturas.moc"
