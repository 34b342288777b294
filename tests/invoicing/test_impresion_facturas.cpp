// The invoice print window: its list, the general and delivery-note prints
// with flags, printed mark and ticket range, the control-number change, the
// re-prints other windows run by name, the templates over real rows and the
// menu entries that open the window.
#include "core/AnilloReportes.h"
#include "platform/numeros/Numeros.h"
#include "platform/sqlite/BaseDatos.h"
#include "core/Registro.h"
#include "core/Sesion.h"
#include "core/VentanaPrincipal.h"
#include "core/frmBuscador.h"
#include "invoicing/BuscadorClientes.h"
#include "invoicing/Facturacion.h"
#include "invoicing/ImpresionFacturas.h"
#include "invoicing/ListaFacturas.h"
#include "invoicing/NotasDebito.h"
#include "invoicing/ReplicacionFacturas.h"
#include "invoicing/RegistroFacturacion.h"
#include "invoicing/frmFacturandoPedido.h"
#include "invoicing/frmImprimirFactura.h"
#include "invoicing/frmImprimirNotaDebito.h"
#include "invoicing/frmNotaDebito.h"
#include "invoicing/frmReplicadorFactura.h"
#include "platform/controles/ControlDatos.h"
#include "platform/controles/Grilla.h"
#include "platform/controles/SelectorFecha.h"
#include "support/Apoyo.h"
#include "support/ApoyoVentanas.h"
#include "tables/Comparacion.h"
#include "support/EscrituraEntreLecturas.h"
#include "support/ReportesGrabados.h"
#include "support/Semillas.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QRegularExpression>
#include <QtTest>
#include <functional>
#include <optional>
#include <utility>

using namespace PlantillaFacturacion;

namespace {

const QDate kHoy(2024, 3, 12);

QSqlDatabase Pri() { return Conexion(BD::Principal); }

void FijoConfig(const char* campo, const QVariant& valor) {
    Ejecutar(Pri(), QStringLiteral("UPDATE Configuración SET %1 = ?").arg(QString::fromUtf8(campo)), {valor});
}
QVariant Config(const char* campo) { return Valor(Pri(), QStringLiteral("SELECT %1 FROM Configuración").arg(QString::fromUtf8(campo))); }
QVariant DeVenta(int codigo, const char* campo) {
    return Valor(Pri(), QStringLiteral("SELECT %1 FROM Ventas WHERE Código = ?").arg(QString::fromUtf8(campo)), {codigo});
}
QList<int> Marcadas() {
    QList<int> r;
    for (const QSqlRecord& f : Filas(Pri(), QStringLiteral("SELECT Código FROM Ventas WHERE Indicador <> 0 ORDER BY Código"))) r << f.value(0).toInt();
    return r;
}
QPair<qint64, qint64> Rango() {
    const auto f = Fila(Conexion(BD::Temporal), QStringLiteral("SELECT Registro, Registro2 FROM ConfiguraciónLocal"));
    return {f->value(0).toLongLong(), f->value(1).toLongLong()};
}

// Records, besides each run, the flagged invoice rows and the ticket range at that moment.
class Grabador : public ReportesGrabados {
public:
    QList<QList<int>> marcadas;
    QList<QPair<qint64, qint64>> rangos;
    std::function<void()> durante;  // what another station does while a run goes on
    ResultadoReporte Antes(const CorridaReporte& c) override {
        marcadas << Marcadas();
        rangos << Rango();
        if (durante) std::exchange(durante, {})();
        return ReportesGrabados::Antes(c);
    }
};

// A split document: two rows with one number, control and model.
QPair<int, int> Dividida(int cliente, const QDate& fecha, int factura, bool local = false) {
    const int a = AgregarFactura({.cliente = cliente, .fecha = fecha, .factura = factura, .control = factura + 500, .local = local,
                                  .alicuota = 11});
    const int b = AgregarFactura({.cliente = cliente, .fecha = fecha, .factura = factura, .control = factura + 500, .local = local,
                                  .modelo = a});
    return {a, b};
}

QList<int> Listados(const frmImprimirFactura& w) {
    QList<int> r;
    for (int f = 1; f < w.Grid1->Rows(); ++f) r << w.Grid1->TextMatrix(f, 0).toInt();
    return r;
}

bool Elijo(frmImprimirFactura& w, int codigo) { return ElijoClave(w, codigo); }

// With HALVENDA_MUESTRAS set, the run is also written as a PDF into that folder.
void Muestra(ControlReporte* c, const QString& nombre) {
    const QString carpeta = qEnvironmentVariable("HALVENDA_MUESTRAS");
    if (carpeta.isEmpty()) return;
    SumideroReportes* sumidero = FijarSumideroReportes(nullptr);
    c->GuardoPdf(carpeta + QLatin1Char('/') + nombre + QStringLiteral(".pdf"));
    FijarSumideroReportes(sumidero);
}

// ---- reading printed documents back ---------------------------------------

// A number as printed ("15.499,5", "-1.085", "36.733,82") in units of
// 1/10^decimales; nothing when the text is not one or has more decimals.
std::optional<qint64> Impreso(const QString& texto, int decimales) {
    static const QRegularExpression numero(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*(,\\d+)?$"));
    if (!numero.match(texto).hasMatch()) return std::nullopt;
    QString t = texto;
    t.remove(QLatin1Char('.'));
    const bool negativo = t.startsWith(QLatin1Char('-'));
    if (negativo) t.remove(0, 1);
    const QStringList partes = t.split(QLatin1Char(','));
    QString fraccion = partes.size() > 1 ? partes[1] : QString();
    if (fraccion.size() > decimales) return std::nullopt;
    fraccion = fraccion.leftJustified(decimales, QLatin1Char('0'));
    const qint64 v = (partes[0] + fraccion).toLongLong();
    return negativo ? -v : v;
}

// A printed document line: kilograms, price per kilogram and line total.
struct LineaImpresa {
    QString texto;
    qint64 milesimasKg = 0;
    qint64 millonesimasPrecio = 0;
    qint64 centavos = 0;
};

// The lines that end in three numbers, the last one with two decimals (the
// product lines of invoices, delivery notes and their tickets).
QVector<LineaImpresa> LineasDeProducto(const QString& texto) {
    QVector<LineaImpresa> r;
    for (const QString& l : texto.split(QLatin1Char('\n'))) {
        const QStringList t = l.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (t.size() < 3 || !QRegularExpression(QStringLiteral(",\\d\\d$")).match(t.last()).hasMatch()) continue;
        const auto kg = Impreso(t[t.size() - 3], 3), precio = Impreso(t[t.size() - 2], 6), total = Impreso(t.last(), 2);
        if (kg && precio && total) r.push_back({l.simplified(), *kg, *precio, *total});
    }
    return r;
}

// The amounts of a document's footer, by kind, read from the end of their lines.
struct PieImpreso {
    QVector<qint64> bases, impuestos;
    std::optional<qint64> subtotal, exento, total;
    QStringList tasas;  // "IVA 16%" ...
};

PieImpreso PieDe(const QString& texto) {
    static const QRegularExpression etiqueta(QStringLiteral(
        "(Sub-Total|Monto exento|Aumento exento|Exento|Aumento de la base imponible|Base imponible(?: IVA [\\d,]+%)?|"
        "(IVA [\\d,]+%)(?: sobre la base)?|TOTAL A PAGAR|TOTAL NOTA DE DÉBITO|Total nota|TOTAL)\\s+(-?[\\d.]+,\\d\\d)$"));
    PieImpreso p;
    for (const QString& l : texto.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = etiqueta.match(l.simplified());
        if (!m.hasMatch()) continue;
        const QString e = m.captured(1);
        const qint64 monto = *Impreso(m.captured(3), 2);
        if (e == QLatin1String("Sub-Total")) p.subtotal = monto;
        else if (e.endsWith(QLatin1String("xento"))) p.exento = monto;
        else if (e.contains(QLatin1String("ase imponible"))) p.bases << monto;
        else if (!m.captured(2).isEmpty()) {
            p.impuestos << monto;
            p.tasas << m.captured(2);
        } else p.total = monto;
    }
    return p;
}

class Entorno {
public:
    Entorno() : reloj(QDateTime(kHoy, QTime(9, 0))) { CopioPlantillas(); }
    CarpetaPrueba c;
    RelojFijo reloj;
    MensajesGuionados m;
    Grabador g;
};

}  // namespace

class PruebaImpresionFacturas : public QObject {
    Q_OBJECT
private slots:
    // The list shows each stored value as its boxes do, whatever its stored
    // type: the date with the time it holds, the number and control number
    // whole, the order number as stored; a row per document number.
    void listaValoresGuardados_data() {
        QTest::addColumn<QString>("asignacion");
        QTest::addColumn<QStringList>("celdas");  // date, number, control, order
        QTest::newRow("del programa") << "Fecha = Fecha" << QStringList{"12/03/2024", "21", "600", ""};
        QTest::newRow("fecha con hora") << "Fecha = '2024-03-12 08:30:00'" << QStringList{"12/03/2024 08:30:00", "21", "600", ""};
        QTest::newRow("fecha con T") << "Fecha = '2024-03-12T08:30:00'" << QStringList{"12/03/2024 08:30:00", "21", "600", ""};
        QTest::newRow("fecha día primero") << "Fecha = '12/03/2024'" << QStringList{"12/03/2024", "21", "600", ""};
        QTest::newRow("fecha en días contados") << "Fecha = 45363" << QStringList{"12/03/2024", "21", "600", ""};
        QTest::newRow("fecha en días contados con hora") << "Fecha = 45363.5" << QStringList{"12/03/2024", "21", "600", ""};
        QTest::newRow("número en texto") << "Factura = '21'" << QStringList{"12/03/2024", "21", "600", ""};
        QTest::newRow("número real") << "Factura = 21.0" << QStringList{"12/03/2024", "21", "600", ""};
        QTest::newRow("control fracción") << "Control = 2.5" << QStringList{"12/03/2024", "21", "2,5", ""};
        QTest::newRow("control texto") << "Control = 'X'" << QStringList{"12/03/2024", "21", "X", ""};
        QTest::newRow("control nulo") << "Control = NULL" << QStringList{"12/03/2024", "21", "", ""};
        QTest::newRow("pedido número") << "CampoTextoAdic01 = 4" << QStringList{"12/03/2024", "21", "600", "4"};
    }
    void listaValoresGuardados() {
        QFETCH(QString, asignacion);
        QFETCH(QStringList, celdas);
        Entorno e;
        const int cli = AgregarCliente({.nombre = QStringLiteral("GRANJA EL PORVENIR")});
        const int f = AgregarFactura({.cliente = cli, .fecha = kHoy, .factura = 21, .control = 600});
        AgregarFactura({.cliente = cli, .fecha = kHoy.addDays(-1), .factura = 20});
        Ejecutar(Conexion(BD::Principal), QStringLiteral("UPDATE Ventas SET %1 WHERE Código = ?").arg(asignacion), {f});
        frmImprimirFactura w;
        w.Funcion = 1;
        w.Activar();
        QCOMPARE(w.Grid1->Rows(), 3);
        QCOMPARE(w.Grid1->TextMatrix(1, 0), QString::number(f));
        QStringList vistas;
        for (int c = 1; c <= 3; ++c) vistas << w.Grid1->TextMatrix(1, c);
        vistas << w.Grid1->TextMatrix(1, 5);
        QCOMPARE(vistas, celdas);
        QCOMPARE(w.Grid1->TextMatrix(1, 4), QStringLiteral("GRANJA EL PORVENIR"));
        QCOMPARE(w.Grid1->TextMatrix(2, 2), QStringLiteral("20"));
    }

    // The list of each series: the date range with its last day, newest
    // first, one row per document number, annulled ones left out.
    void listaPorSerie() {
        Entorno e;
        const int cli = AgregarCliente({.nombre = QStringLiteral("GRANJA EL PORVENIR")});
        const int otro = AgregarCliente({.nombre = QStringLiteral("AVÍCOLA D'ANDREA")});
        const int viejo = AgregarFactura({.cliente = cli, .fecha = kHoy.addDays(-31), .factura = 10, .numeroPedido = QStringLiteral("00000004")});
        AgregarFactura({.cliente = cli, .fecha = kHoy.addDays(-32), .factura = 9});
        const auto [d1, d2] = Dividida(otro, kHoy, 12);
        const int hoy = AgregarFactura({.cliente = cli, .fecha = kHoy, .factura = 11, .control = 611});
        AgregarFactura({.cliente = cli, .fecha = kHoy.addDays(1), .factura = 13});
        AgregarFactura({.cliente = cli, .fecha = kHoy, .factura = 14, .anulada = true});
        const int nota = AgregarFactura({.cliente = cli, .fecha = kHoy, .factura = 3, .local = true});

        frmImprimirFactura w;
        w.Funcion = 1;
        w.Activar();
        QCOMPARE(w.FF->Value(), kHoy.addDays(-31));
        QCOMPARE(w.FFF->Value(), kHoy);
        QCOMPARE(Listados(w), (QList<int>{d1, hoy, viejo}));
        QCOMPARE(w.RecordCount(), 4);
        QCOMPARE(w.Grid1->TextMatrix(0, 2), QStringLiteral("Factura"));
        QCOMPARE(w.Grid1->ColWidth(0), 0);
        QCOMPARE(w.Grid1->TextMatrix(2, 1), QStringLiteral("12/03/2024"));
        QCOMPARE(w.Grid1->TextMatrix(2, 2), QStringLiteral("11"));
        QCOMPARE(w.Grid1->TextMatrix(2, 3), QStringLiteral("611"));
        QCOMPARE(w.Grid1->TextMatrix(2, 4), QStringLiteral("GRANJA EL PORVENIR"));
        QCOMPARE(w.Grid1->TextMatrix(2, 5), QString());
        QCOMPARE(w.Grid1->TextMatrix(3, 5), QStringLiteral("00000004"));
        QVERIFY(!w.Elegido());
        QVERIFY(Elijo(w, hoy));
        QCOMPARE(w.Elegido()->codigo, hoy);

        // The client filter, by the chosen row's code, and "*".
        w.QUORBuscador1_Elegido(otro, QStringLiteral("AVÍCOLA D'ANDREA (J-12345678-9)"));
        QCOMPARE(w.ElCliente->text(), QStringLiteral("AVÍCOLA D'ANDREA (J-12345678-9)"));
        QCOMPARE(w.ClienteFiltro, otro);
        QCOMPARE(Listados(w), QList<int>{d1});
        QVERIFY(!w.Elegido());
        w.Command4_Click();
        QCOMPARE(w.ElCliente->text(), QStringLiteral("Seleccione el cliente..."));
        QCOMPARE(Listados(w).size(), 3);

        // The client-search button: the pick dialog over the clients; closing it changes nothing.
        QString consulta;
        bool elijo = true;
        ModalGuionado guion([&](QDialog& d) {
            auto* b = dynamic_cast<frmBuscador*>(&d);
            if (!b) return 0;
            consulta = b->Qwery + QLatin1Char('|') + b->CampoBusqueda + QLatin1Char('|') + b->windowTitle();
            if (!elijo) return 0;
            b->BuscarPalabra->setText(QStringLiteral("porvenir"));
            b->LlenoLista();
            if (b->FilasListadas() != 1) return 0;
            b->ResaltoFila(0);
            b->Aceptar_Click();
            return 1;
        });
        w.QUORBuscador1->Buscar();
        QCOMPARE(consulta, QStringLiteral("Select Código, NombreRif From [Consulta Clientes Completo] Where Código>0 |NombreRif|Clientes"));
        QCOMPARE(w.ClienteFiltro, cli);
        QCOMPARE(Listados(w), (QList<int>{hoy, viejo}));
        elijo = false;
        w.QUORBuscador1->Buscar();
        QCOMPARE(w.ClienteFiltro, cli);
        w.Command4_Click();

        // A date changes nothing until Enter.
        w.FFF->SetValue(kHoy.addDays(1));
        QCOMPARE(Listados(w).size(), 3);
        emit w.FFF->Tecla(13);
        QCOMPARE(Listados(w).first(), Valor(Pri(), QStringLiteral("SELECT Código FROM Ventas WHERE Factura = 13")).toInt());

        frmImprimirFactura locales;
        locales.Funcion = 2;
        locales.Option2->setChecked(true);
        locales.Activar();
        QCOMPARE(Listados(locales), QList<int>{nota});
    }

    // The client filter takes the row picked in the search: another station
    // renaming that client, or giving its name to another client, after the
    // pick leaves the list on the client picked.
    void clienteElegidoPorSuCodigo_data() {
        QTest::addColumn<bool>("nombreAOtro");  // the other client takes the name the picked one had
        QTest::newRow("elegido renombrado") << false;
        QTest::newRow("su nombre a otro cliente") << true;
    }
    void clienteElegidoPorSuCodigo() {
        QFETCH(bool, nombreAOtro);
        Entorno e;
        const int cli = AgregarCliente({.nombre = QStringLiteral("GRANJA EL PORVENIR")});
        const int otro = AgregarCliente({.nombre = QStringLiteral("AVÍCOLA D'ANDREA")});
        const int suya = AgregarFactura({.cliente = cli, .fecha = kHoy, .factura = 11});
        AgregarFactura({.cliente = otro, .fecha = kHoy, .factura = 12});
        frmImprimirFactura w;
        w.Activar();
        ModalGuionado guion([&](QDialog& d) {
            auto* b = dynamic_cast<frmBuscador*>(&d);
            if (!b) return 0;
            b->BuscarPalabra->setText(QStringLiteral("porvenir"));
            b->LlenoLista();
            if (b->FilasListadas() != 1) return 0;
            b->ResaltoFila(0);
            b->Aceptar_Click();
            // Another station, once the row is picked.
            Ejecutar(Pri(), QStringLiteral("UPDATE Clientes SET Nombre = 'GRANJA LA ESPERANZA' WHERE Código = ?"), {cli});
            if (nombreAOtro) Ejecutar(Pri(), QStringLiteral("UPDATE Clientes SET Nombre = 'GRANJA EL PORVENIR' WHERE Código = ?"), {otro});
            return 1;
        });
        w.QUORBuscador1->Buscar();
        QCOMPARE(w.ElCliente->text(), QStringLiteral("GRANJA EL PORVENIR (J-12345678-9)"));
        QCOMPARE(w.ClienteFiltro, cli);
        QCOMPARE(Listados(w), QList<int>{suya});
    }

    // A document's row and the rows it spans read in one state: a change of
    // its series another station saves as the rows are read waits for them.
    void documentoDeUnEstado() {
        Entorno e;
        const int f = AgregarFactura({.cliente = AgregarCliente(), .fecha = kHoy, .factura = 11, .control = 611});
        DocumentoVenta d;
        {
            EscrituraEntreLecturas otra(Pri(), Sesion.RutaBDPrincipal, "WHERE ModeloFactura",
                                        QStringLiteral("UPDATE Ventas SET Local = 1 WHERE Código = %1").arg(f).toUtf8());
            d = LeoDocumento(f);
            QCOMPARE(otra.resultado, SQLITE_BUSY);
        }
        QCOMPARE(d.primera, qint64(f));
        QCOMPARE(d.ultima, qint64(f));
        QVERIFY(!d.local);
    }

    // A print's title (the document's number) and copies read in one state
    // with the document: one save of another station changing the number,
    // the template mark and the copies, tried as the title or the copies are
    // read, waits for the print's reads, which show the state before it.
    void impresionDeUnEstado_data() {
        QTest::addColumn<int>("caso");  // 0 invoice, 1 delivery note, 2 invoice review, 3 review ticket
        QTest::addColumn<QByteArray>("fragmento");  // of the statement the save is tried at
        QTest::newRow("factura, título") << 0 << QByteArray("ModeloFactura, Fecha, Factura, Control");
        QTest::newRow("factura, copias") << 0 << QByteArray("CopiasFacturaGeneral");
        QTest::newRow("nota de entrega, título") << 1 << QByteArray("ModeloFactura, Fecha, Factura, Control");
        QTest::newRow("nota de entrega, copias") << 1 << QByteArray("CopiasFacturalocal");
        QTest::newRow("revisión, título") << 2 << QByteArray("ModeloFactura, Fecha, Factura, Control");
        QTest::newRow("revisión en ticket, título") << 3 << QByteArray("ModeloFactura, Fecha, Factura, Control");
    }
    void impresionDeUnEstado() {
        QFETCH(int, caso);
        QFETCH(QByteArray, fragmento);
        const bool local = caso == 1;
        Entorno e;
        FijoConfig("CopiasFacturaGeneral", 3);
        FijoConfig("CopiasFacturalocal", 2);
        const int f = AgregarFactura({.cliente = AgregarCliente(), .fecha = kHoy, .factura = 40, .local = local});
        QWidget ventana;
        AnilloReportes anillo(&ventana);
        {
            EscrituraEntreLecturas otra(Pri(), Sesion.RutaBDPrincipal, fragmento,
                                        QStringLiteral("BEGIN; UPDATE Ventas SET Factura = 99, PlantillaAuxiliar = 1 WHERE Código = %1; "
                                                       "UPDATE Configuración SET CopiasFacturaGeneral = 5, CopiasFacturalocal = 5; COMMIT;")
                                            .arg(f)
                                            .toUtf8());
            if (caso == 0)
                ImprimoFacturaGeneral(anillo, f, {.modeloReporte = 2});
            else if (caso == 1)
                ImprimoFacturaLocal(anillo, f);
            else if (caso == 2)
                ImprimoFacturaVisor(anillo, f);
            else
                ImprimoFacturaTicket(anillo, f);
            QCOMPARE(otra.resultado, SQLITE_BUSY);
        }
        QCOMPARE(e.g.corridas.size(), 1);
        const CorridaReporte& k = e.g.Ultima();
        const QString titulo[] = {QStringLiteral("Impresión de Factura"), QStringLiteral("Impresión de Nota de Entrega"),
                                  QStringLiteral("Revisión de Factura"), QStringLiteral("Revisión de Factura")};
        QCOMPARE(k.titulo, titulo[caso] + QStringLiteral(" 00000040"));
        if (caso < 2) {
            QCOMPARE(k.copias, local ? 2 : 3);
            QCOMPARE(k.archivo, local ? kPlantillaTicket : kPlantillaFactura2);
        }
        QCOMPARE(DeVenta(f, "Factura").toInt(), 40);
    }

    // Invoices whose date is missing or is not a date are named when the
    // list is built, never left out silently; the same names only once. A
    // day stored in another shape (day first, a count of days) is listed
    // under its day and not named.
    void facturasSinFecha() {
        Entorno e;
        const int cli = AgregarCliente({.nombre = QStringLiteral("GRANJA EL PORVENIR")});
        const int hoy = AgregarFactura({.cliente = cli, .fecha = kHoy, .factura = 11, .control = 611});
        const int nula = AgregarFactura({.cliente = cli, .fecha = kHoy, .factura = 12, .control = 612});
        const int texto = AgregarFactura({.cliente = cli, .fecha = kHoy, .factura = 13, .control = 613});
        const int contado = AgregarFactura({.cliente = cli, .fecha = kHoy, .factura = 14, .control = 614});
        const int ajena = AgregarFactura({.cliente = cli, .fecha = kHoy, .factura = 15, .control = 615});
        const int local = AgregarFactura({.cliente = cli, .fecha = kHoy, .factura = 4, .local = true});
        Ejecutar(Pri(), QStringLiteral("UPDATE Ventas SET Fecha = NULL WHERE Código IN (?, ?)"), {nula, local});
        Ejecutar(Pri(), QStringLiteral("UPDATE Ventas SET Fecha = '12/03/2024' WHERE Código = ?"), {texto});
        Ejecutar(Pri(), QStringLiteral("UPDATE Ventas SET Fecha = 45363.5 WHERE Código = ?"), {contado});
        Ejecutar(Pri(), QStringLiteral("UPDATE Ventas SET Fecha = 'MAÑANA' WHERE Código = ?"), {ajena});
        QCOMPARE(FacturasSinFecha({SerieFacturas::General, 0, kHoy, kHoy}),
                 (QStringList{QStringLiteral("Factura 12 (control 612)"), QStringLiteral("Factura 15 (control 615)")}));
        QCOMPARE(FacturasSinFecha({SerieFacturas::Todas, 0, kHoy, kHoy}).size(), 3);
        QCOMPARE(FacturasSinFecha({SerieFacturas::General, AgregarCliente(), kHoy, kHoy}), QStringList());
        auto& m = e.m;
        frmImprimirFactura w;
        w.Funcion = 1;
        w.Activar();
        QCOMPARE(Listados(w), (QList<int>{contado, hoy, texto}));
        QCOMPARE(m.mensajes, QStringList{QStringLiteral("Estas facturas no tienen una fecha válida y no aparecen en la lista de ningún período:"
                                                        "\r- Factura 12 (control 612)\r- Factura 15 (control 615)")});
        emit w.FFF->Tecla(13);
        QCOMPARE(m.mensajes.size(), 1);
    }

    // The general print of the chosen document: template by the settings
    // or the row's auxiliary mark, both rows flagged and named, copies, and
    // the rows marked printed afterwards with no flag left.
    void impresionGeneral_data() {
        QTest::addColumn<bool>("verCantidad");
        QTest::addColumn<bool>("verDecimal");
        QTest::addColumn<bool>("auxiliar");
        QTest::addColumn<QString>("plantilla");
        QTest::newRow("modelo 1") << true << false << false << "repfactu.rpt";
        QTest::newRow("modelo 2") << false << true << false << "repfactu2.rpt";
        QTest::newRow("modelo 3") << true << true << false << "repfactu3.rpt";
        QTest::newRow("auxiliar") << false << true << true << "repfactuaux.rpt";
    }
    void impresionGeneral() {
        QFETCH(bool, verCantidad);
        QFETCH(bool, verDecimal);
        QFETCH(bool, auxiliar);
        QFETCH(QString, plantilla);
        Entorno e;
        FijoConfig("VerCantidad", verCantidad ? 1 : 0);
        FijoConfig("VerCantidadDecimal", verDecimal ? 1 : 0);
        FijoConfig("CopiasFacturaGeneral", 3);
        const auto [a, b] = Dividida(AgregarCliente(), kHoy, 40);
        const int otra = AgregarFactura({.fecha = kHoy, .indicador = true});
        if (auxiliar) Ejecutar(Pri(), QStringLiteral("UPDATE Ventas SET PlantillaAuxiliar = 1 WHERE Código = ?"), {a});
        frmImprimirFactura w;
        w.Activar();
        QVERIFY(Elijo(w, a));
        w.Command1_Click();
        QCOMPARE(e.g.corridas.size(), 1);
        const CorridaReporte& k = e.g.Ultima();
        QCOMPARE(k.plantilla, Sesion.RutaPrograma + QLatin1Char('/') + plantilla);
        QCOMPARE(k.accion, 1);
        QCOMPARE(k.copias, 3);
        QCOMPARE(k.estadoVentana, 2);
        QCOMPARE(k.formula, QStringLiteral("({Reporte Factura.Código}= %1 or {Reporte Factura.Código}= %2)").arg(a).arg(b));
        QCOMPARE(k.resultado.numero, 0);
        QCOMPARE(k.filas, 2);
        // The flag another station left on its invoice stays as it was.
        QCOMPARE(e.g.marcadas.last(), (QList<int>{a, b, otra}));
        QCOMPARE(Marcadas(), QList<int>{otra});
        QCOMPARE(DeVenta(a, "Impresa").toInt(), 1);
        QCOMPARE(DeVenta(b, "Impresa").toInt(), 1);
        QCOMPARE(DeVenta(otra, "Impresa").toInt(), 0);
        QVERIFY(!w.Imprimiendo);
        QVERIFY(w.Command1->isEnabled() && w.FF->isEnabled() && w.cmdCerrar->isEnabled());
        QCOMPARE(w.Anillo().ContadorCr, 1);
    }

    // Failed runs are tried four times and reported once; the document is
    // marked printed only when a run went well or printing is internal.
    void corridasFallidas_data() {
        QTest::addColumn<int>("modelo");
        QTest::addColumn<int>("fallas");
        QTest::addColumn<int>("corridas");
        QTest::addColumn<bool>("mensaje");
        QTest::addColumn<int>("impresa");
        QTest::newRow("sin modelo") << 0 << 0 << 4 << true << 0;
        QTest::newRow("impresora falla siempre") << 2 << 4 << 4 << true << 0;
        QTest::newRow("impresora responde a la cuarta") << 2 << 3 << 4 << false << 1;
    }
    void corridasFallidas() {
        QFETCH(int, modelo);
        QFETCH(int, fallas);
        QFETCH(int, corridas);
        QFETCH(bool, mensaje);
        QFETCH(int, impresa);
        Entorno e;
        FijoConfig("VerCantidad", 0);
        FijoConfig("VerCantidadDecimal", modelo == 2 ? 1 : 0);
        const int f = AgregarFactura({.fecha = kHoy});
        e.g.FallarProximas(fallas);
        frmImprimirFactura w;
        w.Activar();
        QVERIFY(Elijo(w, f));
        w.Command1_Click();
        QCOMPARE(e.g.corridas.size(), corridas);
        QCOMPARE(e.m.mensajes.size(), mensaje ? 1 : 0);
        if (mensaje) {
            const CorridaReporte& k = e.g.Ultima();
            QCOMPARE(e.m.mensajes[0], QStringLiteral("No se pudo imprimir el documento. Por favor verifique.") + QChar(13) +
                                          k.resultado.descripcion + QChar(13) + (modelo == 0 ? QString() : k.plantilla));
        }
        QCOMPARE(DeVenta(f, "Impresa").toInt(), impresa);
        QVERIFY(Marcadas().isEmpty());
    }

    // Without a printer the invoice is not retried: the clerk is told once
    // and the invoice stays not printed.
    void sinImpresora() {
        Entorno e;
        FijoConfig("VerCantidad", 0);
        FijoConfig("VerCantidadDecimal", 1);
        const int f = AgregarFactura({.fecha = kHoy});
        e.g.FallarProximas(9, FallaReporte::kSinImpresora, TextoSinImpresora());
        frmImprimirFactura w;
        w.Activar();
        QVERIFY(Elijo(w, f));
        w.Command1_Click();
        QCOMPARE(e.g.corridas.size(), 1);
        QCOMPARE(e.m.mensajes, QStringList{TextoSinImpresora()});
        QCOMPARE(DeVenta(f, "Impresa").toInt(), 0);
        QVERIFY(Marcadas().isEmpty());
    }

    // Internal printing: no report runs, the wait is taken and the document
    // is marked printed; a wait that is not a number stops the print there.
    void impresionInterna() {
        Entorno e;
        FijoConfig("UsarImpresiónFacturaInt", 1);
        const int f = AgregarFactura({.fecha = kHoy});
        {
            frmImprimirFactura w;
            w.Activar();
            QVERIFY(w.ImpresionInterna);
            QVERIFY(Elijo(w, f));
            w.Command1_Click();
            QVERIFY(e.g.corridas.isEmpty());
            QVERIFY(e.m.mensajes.isEmpty());
            QCOMPARE(DeVenta(f, "Impresa").toInt(), 1);
        }
        Ejecutar(Pri(), QStringLiteral("UPDATE Ventas SET Impresa = 0"));
        FijoConfig("DelayPosteriorFactGen", QStringLiteral("dos"));
        frmImprimirFactura w;
        w.Activar();
        QVERIFY(Elijo(w, f));
        w.Command1_Click();
        QCOMPARE(e.m.mensajes.size(), 1);
        QVERIFY(e.m.mensajes[0].startsWith(kFallaImpresionFactura + QChar(13)));
        QCOMPARE(Marcadas(), QList<int>{f});
        QCOMPARE(DeVenta(f, "Impresa").toInt(), 0);
        QVERIFY(w.Command1->isEnabled());
    }

    void esperaPosterior_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("centesimas");
        QTest::newRow("2,5") << "2,5" << 250;
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("1,25") << "1,25" << 125;
        QTest::newRow("vacío") << "" << -1;
        QTest::newRow("letras") << "2 s" << -1;
    }
    void esperaPosterior() {
        QFETCH(QString, texto);
        QFETCH(int, centesimas);
        const auto r = CentesimasDeSegundos(texto);
        QCOMPARE(r.has_value() ? *r : -1, centesimas);
    }

    // The delivery note as a ticket: the print folder's template, the
    // workstation range while it runs, no flag and no printed mark.
    void impresionLocal_data() {
        QTest::addColumn<bool>("auxiliar");
        QTest::newRow("ticket") << false;
        QTest::newRow("ticket auxiliar") << true;
    }
    void impresionLocal() {
        QFETCH(bool, auxiliar);
        Entorno e;
        FijoConfig("CopiasFacturalocal", 2);
        const auto [a, b] = Dividida(AgregarCliente(), kHoy, 5, true);
        if (auxiliar) Ejecutar(Pri(), QStringLiteral("UPDATE Ventas SET PlantillaAuxiliar = 1 WHERE Código = ?"), {a});
        frmImprimirFactura w;
        w.Funcion = 2;
        w.Option2->setChecked(true);
        w.Activar();
        QVERIFY(Elijo(w, a));
        w.Grid1_DblClick();
        QCOMPARE(e.g.corridas.size(), 1);
        const CorridaReporte& k = e.g.Ultima();
        QCOMPARE(k.plantilla, Sesion.RutaImpresion + QLatin1Char('/') + (auxiliar ? kPlantillaTicketAuxiliar : kPlantillaTicket));
        QCOMPARE(k.accion, 1);
        QCOMPARE(k.copias, 2);
        QCOMPARE(k.formula, FormulaFactura(a, b));
        QCOMPARE(k.resultado.numero, 0);
        QCOMPARE(e.g.rangos.last(), (QPair<qint64, qint64>{a, b}));
        QVERIFY(e.g.marcadas.last().isEmpty());
        QCOMPARE(Rango(), (QPair<qint64, qint64>{0, 0}));
        QCOMPARE(DeVenta(a, "Impresa").toInt(), 0);
    }

    // Nothing to print, nothing chosen, a print already running.
    void sinDocumento() {
        Entorno e;
        frmImprimirFactura vacia;
        vacia.Activar();
        vacia.Command1_Click();
        QCOMPARE(e.m.mensajes, QStringList{QStringLiteral("Seleccione una factura.")});
        QVERIFY(e.g.corridas.isEmpty());

        const int f = AgregarFactura({.fecha = kHoy});
        frmImprimirFactura w;
        w.Activar();
        e.m.Limpiar();
        w.Command1_Click();
        QCOMPARE(e.m.mensajes.size(), 1);
        QVERIFY(e.m.mensajes[0].startsWith(QStringLiteral("Disculpe. Ocurrió un error imprimiendo la factura. Por favor verifique:") + QChar(13)));
        QVERIFY(e.g.corridas.isEmpty());
        QVERIFY(w.Command1->isEnabled());
        QVERIFY(Elijo(w, f));
        w.Imprimiendo = true;
        e.m.Limpiar();
        w.Command1_Click();
        w.Grid1_DblClick();
        QVERIFY(e.m.mensajes.isEmpty());
        QVERIFY(e.g.corridas.isEmpty());
    }

    // A control number for the whole document; the counter only goes up.
    void cambioDeControl() {
        Entorno e;
        FijoConfig("NúmeroGeneralFacturaControl", 500);
        const auto [a, b] = Dividida(AgregarCliente(), kHoy, 30);
        const int otra = AgregarFactura({.fecha = kHoy, .control = 531});
        frmImprimirFactura w;
        w.Command8->setVisible(true);
        w.Activar();
        int numero = 480, veces = 0, vueltas = -1;
        QString mostrado, titulo, reabierto;
        bool oculto = false;
        ModalGuionado guion([&](QDialog& d) {
            auto* f = dynamic_cast<frmFacturandoPedido*>(&d);
            if (!f) return 0;
            // Opened again (after a No): the clerk closes it, seeing the number kept.
            if (vueltas >= 0 && ++vueltas > 1) {
                reabierto = f->T0->text();
                return 0;
            }
            ++veces;
            mostrado = f->T0->text();
            titulo = f->windowTitle();
            oculto = f->Combo1->isHidden() && f->Label1->isHidden();
            f->T0->setText(QString::number(numero));
            f->Aceptar_Click();
            return f->result();
        });
        w.Command8_Click();  // nothing chosen: no dialog
        QCOMPARE(veces, 0);
        QVERIFY(Elijo(w, a));
        w.Command8_Click();
        QCOMPARE(mostrado, QStringLiteral("530"));
        QCOMPARE(titulo, QStringLiteral("Cambio de Control"));
        QVERIFY(oculto);
        QCOMPARE(DeVenta(a, "Control").toInt(), 480);
        QCOMPARE(DeVenta(b, "Control").toInt(), 480);
        QCOMPARE(DeVenta(otra, "Control").toInt(), 531);
        QCOMPARE(Config("NúmeroGeneralFacturaControl").toInt(), 500);
        QCOMPARE(w.Grid1->TextMatrix(Listados(w).indexOf(a) + 1, 3), QStringLiteral("480"));
        QVERIFY(!w.Elegido());
        numero = 520;
        QVERIFY(Elijo(w, a));
        w.Command8_Click();
        QCOMPARE(DeVenta(b, "Control").toInt(), 520);
        QCOMPARE(Config("NúmeroGeneralFacturaControl").toInt(), 520);

        // A row deleted since the list was built: refused naming it, nothing else changes.
        QVERIFY(Elijo(w, otra));
        Ejecutar(Pri(), QStringLiteral("DELETE FROM Ventas WHERE Código = ?"), {otra});
        numero = 900;
        e.m.Limpiar();
        w.Command8_Click();
        QCOMPARE(e.m.mensajes.size(), 0);
        QCOMPARE(e.m.preguntas.size(), 1);
        QVERIFY2(e.m.preguntas[0].startsWith(QStringLiteral("La factura ")) && e.m.preguntas[0].contains(QStringLiteral(" ya no existe")),
                 qPrintable(e.m.preguntas[0]));
        QCOMPARE(Config("NúmeroGeneralFacturaControl").toInt(), 520);
        QCOMPARE(DeVenta(a, "Control").toInt(), 520);

        // A number another document holds is asked about, naming it: No
        // changes nothing, Yes gives it to the whole document. The
        // document's own number asks nothing.
        AgregarFactura({.fecha = kHoy, .factura = 44, .control = 560});
        const QString pregunta = QStringLiteral("El número de control 560 ya lo tiene la factura 00000044.") + QChar(13) +
                                 QStringLiteral("¿Desea usarlo de todos modos?");
        numero = 520;
        e.m.Limpiar();
        QVERIFY(Elijo(w, a));
        w.Command8_Click();
        QCOMPARE(e.m.preguntas, QStringList());
        numero = 560;
        for (const int respuesta : {vbNo, vbYes}) {
            e.m.Limpiar();
            e.m.Responder({respuesta});
            QVERIFY(Elijo(w, a));
            vueltas = 0;
            reabierto.clear();
            w.Command8_Click();
            // No opens the dialog again with the typed number.
            QCOMPARE(vueltas, respuesta == vbYes ? 1 : 2);
            QCOMPARE(reabierto, respuesta == vbYes ? QString() : QStringLiteral("560"));
            QCOMPARE(e.m.preguntas, QStringList{pregunta});
            // No is what Enter answers.
            QCOMPARE(e.m.preguntasNo, QStringList{pregunta});
            QCOMPARE(e.m.mensajes, QStringList());
            const int esperado = respuesta == vbYes ? 560 : 520;
            QCOMPARE(DeVenta(a, "Control").toInt(), esperado);
            QCOMPARE(DeVenta(b, "Control").toInt(), esperado);
            QCOMPARE(Config("NúmeroGeneralFacturaControl").toInt(), esperado);
        }
    }

    // Aceptar on the number as shown: the invoice's rows stay byte for byte,
    // the counter is raised to that number when below it.
    void cambioDeControlSinTocar_data() {
        QTest::addColumn<int>("contador");
        QTest::addColumn<int>("despues");
        QTest::newRow("contador debajo") << 500 << 530;
        QTest::newRow("contador encima") << 600 << 600;
    }
    void cambioDeControlSinTocar() {
        QFETCH(int, contador);
        QFETCH(int, despues);
        Entorno e;
        FijoConfig("NúmeroGeneralFacturaControl", contador);
        const auto [a, b] = Dividida(AgregarCliente(), kHoy, 30);
        const QString filas = QStringLiteral("SELECT group_concat(quote(Código) || quote(Control) || quote(Fecha) || quote(Factura), '|') FROM Ventas");
        const QString antes = Valor(Pri(), filas).toString();
        frmImprimirFactura w;
        w.Command8->setVisible(true);
        w.Activar();
        QString mostrado;
        ModalGuionado guion([&](QDialog& d) {
            auto* f = dynamic_cast<frmFacturandoPedido*>(&d);
            if (!f) return 0;
            mostrado = f->T0->text();
            f->Aceptar_Click();
            return f->result();
        });
        QVERIFY(Elijo(w, a));
        w.Command8_Click();
        QCOMPARE(mostrado, QStringLiteral("530"));
        QCOMPARE(e.m.mensajes, QStringList());
        QCOMPARE(Valor(Pri(), filas).toString(), antes);
        QCOMPARE(Config("NúmeroGeneralFacturaControl").toInt(), despues);
    }

    // Another station changes the invoice between the list's read and the
    // "Cambio de Control" dialog's Aceptar, one column the list shows per
    // row: refused naming it; the dialog opens again with the number typed
    // (marked where the stored one moved); Aceptar again gives the document
    // that number and keeps the other station's date and number.
    void cambioDeControlTrasCambioAfuera_data() {
        QTest::addColumn<QString>("cambio");   // the other station's SET clause
        QTest::addColumn<QString>("nombra");
        QTest::newRow("control") << "Control = 540" << "cambió su número de control (ahora 540)";
        QTest::newRow("número") << "Factura = 77" << "cambió su número (ahora 00000077)";
        QTest::newRow("fecha") << "Fecha = '2024-01-02'" << "cambió su fecha (ahora 02/01/2024)";
        QTest::newRow("número y fecha") << "Factura = 77, Fecha = '2024-01-02'"
                                        << "cambiaron su número (ahora 00000077) y su fecha (ahora 02/01/2024)";
    }
    void cambioDeControlTrasCambioAfuera() {
        QFETCH(QString, cambio);
        QFETCH(QString, nombra);
        Entorno e;
        FijoConfig("NúmeroGeneralFacturaControl", 600);
        const int f = AgregarFactura({.fecha = kHoy, .factura = 12, .control = 531});
        frmImprimirFactura w;
        w.Command8->setVisible(true);
        w.Activar();
        QStringList mostrados;
        int veces = 0;
        QSqlRecord otra;
        ModalGuionado guion([&](QDialog& d) {
            auto* c = dynamic_cast<frmFacturandoPedido*>(&d);
            if (!c) return 0;
            mostrados << c->T0->text();
            if (++veces == 1) {
                c->T0->setText(QStringLiteral("555"));
                Ejecutar(Pri(), QStringLiteral("UPDATE Ventas SET %1 WHERE Código = ?").arg(cambio), {f});
                otra = *Fila(Pri(), QStringLiteral("SELECT * FROM Ventas WHERE Código = ?"), {f});
            }
            // Enter in the number box accepts.
            QTest::keyClick(c->T0, Qt::Key_Return);
            return c->result();
        });
        QVERIFY(Elijo(w, f));
        w.Command8_Click();
        QCOMPARE(veces, 2);
        QCOMPARE(e.m.mensajes.size(), 1);
        QCOMPARE(e.m.mensajes[0], QStringLiteral("La factura 00000012 fue modificada desde otra estación: ") + nombra +
                                      QStringLiteral(". No se guardó nada.") + QChar(13) + Comparacion::kOfrezco);
        // The dialog opened again with the number typed.
        QCOMPARE(mostrados, (QStringList{QStringLiteral("531"), QStringLiteral("555")}));
        const QSqlRecord despues = *Fila(Pri(), QStringLiteral("SELECT * FROM Ventas WHERE Código = ?"), {f});
        QCOMPARE(despues.value(QStringLiteral("Control")).toInt(), 555);
        // The other station's number and date stay.
        QCOMPARE(despues.value(QStringLiteral("Factura")), otra.value(QStringLiteral("Factura")));
        QCOMPARE(despues.value(QStringLiteral("Fecha")), otra.value(QStringLiteral("Fecha")));
    }

    // The re-prints other windows run by name: the viewer for an invoice,
    // the ticket for a delivery note, on the caller's ring.
    void reimpresiones() {
        Entorno e;
        LimpiarRegistro();
        RegistrarFacturacion();
        const int sola = AgregarFactura({.fecha = kHoy});
        const auto [a, b] = Dividida(AgregarCliente(), kHoy, 60);
        const auto [n1, n2] = Dividida(AgregarCliente(), kHoy, 8, true);
        QWidget monitor;
        auto reimprimo = [&](const QVariantMap& m) {
            return LlamarOperacion(QStringLiteral("ReimprimoFactura"), &monitor, {m}).toMap().value(QStringLiteral("Hecho")).toBool();
        };
        QVERIFY(reimprimo({{QStringLiteral("ModeloFactura"), sola}, {QStringLiteral("Local"), false}}));
        QCOMPARE(e.g.Ultima().archivo, kPlantillaFacturaVisor);
        // Titled with the document's own number.
        auto numero = [](qint64 codigo) {
            return QString::number(Valor(Conexion(BD::Principal), QStringLiteral("SELECT Factura FROM Ventas WHERE Código = ?"), {codigo})
                                       .toLongLong())
                .rightJustified(8, QLatin1Char('0'));
        };
        QCOMPARE(e.g.Ultima().titulo, QStringLiteral("Revisión de Factura ") + numero(sola));
        QCOMPARE(e.g.Ultima().accion, 7);
        QVERIFY(!e.g.Ultima().controlesVentana);
        QCOMPARE(e.g.Ultima().formula, QStringLiteral("({Reporte Factura.Código}= %1 or {Reporte Factura.Código}= 0)").arg(sola));
        QCOMPARE(e.g.marcadas.last(), QList<int>{sola});
        QVERIFY(Marcadas().isEmpty());

        // By the code of the second row: the document is looked up.
        QVERIFY(reimprimo({{QStringLiteral("Código"), b}}));
        QCOMPARE(e.g.Ultima().formula, FormulaFactura(a, b));
        QCOMPARE(e.g.Ultima().filas, 2);

        QVERIFY(reimprimo({{QStringLiteral("ModeloFactura"), n1}}));
        const CorridaReporte& t = e.g.Ultima();
        QCOMPARE(t.plantilla, Sesion.RutaImpresion + QStringLiteral("/repfactTIKET.rpt"));
        QCOMPARE(t.titulo, QStringLiteral("Revisión de Factura ") + numero(n1));
        QCOMPARE(t.accion, 1);
        QCOMPARE(t.formula, FormulaFactura(n1, n2));
        QCOMPARE(e.g.rangos.last(), (QPair<qint64, qint64>{n1, n2}));
        QCOMPARE(Rango(), (QPair<qint64, qint64>{0, 0}));
        // The ticket's flags are set while it prints and cleared after it.
        QCOMPARE(e.g.marcadas.last(), (QList<int>{n1, n2}));
        QVERIFY(Marcadas().isEmpty());
        QVERIFY(reimprimo({{QStringLiteral("ModeloFactura"), sola}}));
        QCOMPARE(e.g.marcadas.last(), QList<int>{sola});
        QCOMPARE(ControlesReporte(&monitor).size(), 4);

        QVERIFY(!reimprimo({{QStringLiteral("ModeloFactura"), 9999}, {QStringLiteral("Local"), false}}));
        QVERIFY(e.m.mensajes.last().startsWith(kFallaImpresionFactura + QChar(13)));
        LimpiarRegistro();
    }

    // Every template of this subsystem runs over real rows; a split invoice
    // shows its lines, both rates and one total.
    void plantillasSobreDatos() {
        Entorno e;
        const int cli = AgregarCliente({.nombre = QStringLiteral("AGROPECUARIA LOS SAMANES, C.A."), .rif = QStringLiteral("J-29876543-1")});
        const int reducido = AgregarProducto({.nombre = QStringLiteral("MAIZ MOLIDO"), .precio = 2.5, .marca01 = true});
        const int exento = AgregarProducto({.nombre = QStringLiteral("SAL MINERAL"), .exento = true});
        const int general = AgregarProducto({.nombre = QStringLiteral("ALIMENTO CERDOS"), .tamanoLote = 40, .precio = 1.5});
        const int o = AgregarPedido({.cliente = cli, .lineas = {Granel(reducido, 1000), Granel(exento, 2000), Sacos(general, 75)}, .pesado = true});
        const auto l = LineasDePedido(o);
        AgregarTicket({.pedido = o, .pedidoDetalle = l[0], .pesoInicial = 10000, .pesoFinal = 11000});
        AgregarTicket({.pedido = o, .pedidoDetalle = l[1], .pesoInicial = 11000, .pesoFinal = 13000});
        const ResultadoFacturacion r = CreoDocumento({o, false},
                                                     {.control = 345, .formaPago = 1});
        QVERIFY(r.segunda > 0);
        const int nota = AgregarNotaDebito({.venta = int(r.primera), .monto = 1000, .exento = 50, .numero = QStringLiteral("11")});
        QWidget ventana;
        AnilloReportes anillo(&ventana);
        for (const QString& plantilla : {kPlantillaFactura1, kPlantillaFactura2, kPlantillaFactura3, kPlantillaFacturaAuxiliar,
                                         kPlantillaFacturaVisor, kPlantillaTicket, kPlantillaTicketAuxiliar}) {
            ControlReporte* c = anillo.NuevoControl({plantilla});
            c->SelectionFormula = FormulaFactura(r.primera, r.segunda);
            QCOMPARE(c->Action(kAccionVistaPrevia).numero, 0);
            Muestra(c, plantilla);
            const QStringList textos = e.g.Ultima().textos;
            QCOMPARE(e.g.Ultima().filas, 3);
            for (const char* s : {"AGROPECUARIA LOS SAMANES, C.A.", "MAIZ MOLIDO", "SAL MINERAL", "ALIMENTO CERDOS", "9.000,00", "200,00",
                                  "720,00", "9.920,00"})
                QVERIFY2(textos.join(QLatin1Char('|')).contains(QString::fromUtf8(s)), qPrintable(plantilla + QLatin1Char(' ') + s));
        }
        const QString factura = e.g.corridas[2].textos.join(QLatin1Char('|'));
        for (const char* s : {"Nº 00000001", "Nº de Control: 00000345", "IVA 8%", "IVA 16%", "2.000,00", "(E)", "75", "3.000"})
            QVERIFY2(factura.contains(QString::fromUtf8(s)), s);
        ControlReporte* c = anillo.NuevoControl({kPlantillaNotaDebito});
        c->SelectionFormula = kFormulaNotasMarcadas;
        ImprimoConIndicador(Indicador::NotaDebito, nota, 0, 0, [&] {
            QCOMPARE(c->Action(kAccionVistaPrevia).numero, 0);
            Muestra(c, kPlantillaNotaDebito);
        });
        QCOMPARE(e.g.Ultima().filas, 1);
        const QString textoNota = e.g.Ultima().textos.join(QLatin1Char('|'));
        for (const char* s : {"NOTA DE DÉBITO", "Nº 11", "00000001", "00000345", "1.000,00", "50,00", "IVA 8%", "80,00", "1.130,00"})
            QVERIFY2(textoNota.contains(QString::fromUtf8(s)), s);
    }

    // Every invoice, delivery-note and debit-note template over a document
    // with half-kilogram weights and three-decimal prices, read back from
    // the PDF: on each line the printed kilograms times the printed price
    // give the printed total, and the footer adds up.
    void documentosQueCuadran_data() {
        QTest::addColumn<QString>("plantilla");
        QTest::addColumn<bool>("nota");
        for (const QString& p : {kPlantillaFactura1, kPlantillaFactura2, kPlantillaFactura3, kPlantillaFacturaAuxiliar,
                                 kPlantillaFacturaVisor, kPlantillaTicket, kPlantillaTicketAuxiliar})
            QTest::newRow(qPrintable(p)) << p << false;
        QTest::newRow("repnotadeb.rpt") << kPlantillaNotaDebito << true;
        QTest::newRow("repnotadebvisor.rpt") << QStringLiteral("repnotadebvisor.rpt") << true;
    }
    void documentosQueCuadran() {
        QFETCH(QString, plantilla);
        QFETCH(bool, nota);
        Entorno e;
        const QString nombreLargo = QStringLiteral("CONCENTRADO GANADO LECHERO ALTA PRODUCCIÓN 18%");
        const int cli = AgregarCliente({.nombre = QStringLiteral("AGROPECUARIA LOS SAMANES, C.A."), .rif = QStringLiteral("J-29876543-1"),
                                        .direccion = QStringLiteral("Carretera Tinaquillo - El Pao, Km 12, Edo. Cojedes")});
        const int reducido = AgregarProducto({.nombre = QStringLiteral("MAIZ MOLIDO"), .marca01 = true});
        const int exento = AgregarProducto({.nombre = QStringLiteral("SAL MINERAL"), .tamanoLote = 37.5, .exento = true});
        const int general = AgregarProducto({.nombre = nombreLargo, .tamanoLote = 40});
        const int a = AgregarFactura({.cliente = cli, .fecha = kHoy, .factura = 21, .control = 521, .alicuota = 11,
                                      .lineas = {{.producto = reducido, .kilos = 15499.5, .precio = 2.3749},
                                                 {.producto = exento, .kilos = 37.5, .sacos = 1, .precio = 1.085}}});
        const int b = AgregarFactura({.cliente = cli, .fecha = kHoy, .factura = 21, .control = 521, .alicuota = 16, .modelo = a,
                                      .lineas = {{.producto = general, .kilos = 3000.5, .sacos = 75, .precio = 1.125}}});
        ControlReporte c;
        c.ReportFileName = Sesion.RutaPrograma + QLatin1Char('/') + plantilla;
        c.WindowTitle = plantilla;
        if (nota) {
            const int n = AgregarNotaDebito({.venta = b, .monto = 100, .exento = 10, .numero = QStringLiteral("11")});
            Ejecutar(Pri(), QStringLiteral("UPDATE NotaDébitoVenta SET Indicador = 1 WHERE Código = ?"), {n});
            c.SelectionFormula = kFormulaNotasMarcadas;
        } else {
            c.SelectionFormula = FormulaFactura(a, b);
        }
        const QString texto = TextoPdf(c, CarpetaMuestras() + QStringLiteral("/cuadre-") + plantilla + QStringLiteral(".pdf"));
        QVERIFY2(!texto.startsWith(QStringLiteral("FALLA")), qPrintable(texto));
        const PieImpreso pie = PieDe(texto);
        QVERIFY2(pie.total, qPrintable(texto));
        if (nota) {
            // 100,00 taxed at the invoice's 16 % and 10,00 exempt.
            QCOMPARE(pie.bases, QVector<qint64>{10000});
            QCOMPARE(pie.exento, std::optional<qint64>(1000));
            QCOMPARE(pie.tasas, QStringList{QStringLiteral("IVA 16%")});
            QCOMPARE(pie.impuestos, QVector<qint64>{1600});
            QCOMPARE(pie.total, std::optional<qint64>(12600));
            QVERIFY2(texto.contains(QStringLiteral("Carretera Tinaquillo - El Pao, Km 12, Edo. Cojedes")), qPrintable(texto));
            return;
        }
        const QVector<LineaImpresa> lineas = LineasDeProducto(texto);
        QCOMPARE(lineas.size(), 3);
        for (const LineaImpresa& l : lineas) {
            // The price is printed with every decimal it has (2,3749, not 2,375):
            // thousandths times millionths is billionths; to the cent, half away from zero.
            const qint64 producto = l.milesimasKg * l.millonesimasPrecio;
            QCOMPARE((producto + 5'000'000) / 10'000'000, l.centavos);
        }
        const QString todas = texto.simplified();
        for (const char* s : {"15.499,5", "2,3749", "36.809,76", "37,5", "1,085", "40,69", "3.000,5", "1,125", "3.375,56"})
            QVERIFY2(todas.contains(QString::fromUtf8(s)), s);
        // The exempt line is marked, and the long name is printed whole
        // (wrapped on two lines by some templates, never cut with "…").
        QVERIFY(todas.contains(QStringLiteral("SAL MINERAL (E)")));
        QVERIFY2(!texto.contains(QChar(0x2026)), qPrintable(texto));
        int desde = 0;
        for (const QString& palabra : nombreLargo.split(QLatin1Char(' '))) {
            desde = todas.indexOf(palabra, desde);
            QVERIFY2(desde >= 0, qPrintable(palabra));
        }
        // The footer: bases, exempt and taxes give the total.
        QVERIFY(pie.subtotal && pie.exento);
        qint64 impuestos = 0;
        for (qint64 i : pie.impuestos) impuestos += i;
        QCOMPARE(*pie.subtotal + impuestos, *pie.total);
        QCOMPARE(*pie.exento, 4069);
        if (!pie.bases.isEmpty()) {
            qint64 bases = 0;
            for (qint64 x : pie.bases) bases += x;
            QCOMPARE(bases + *pie.exento + impuestos, *pie.total);
        }
        QCOMPARE(pie.tasas, (QStringList{QStringLiteral("IVA 8%"), QStringLiteral("IVA 16%")}));
    }

    // The three menu entries of the print window, the replicator and the
    // shared debit-note list.
    void entradasDelMenu() {
        Entorno e;
        LimpiarRegistro();
        RegistrarFacturacion();
        {
            frmMain principal;
            struct Visto {
                int funcion = 0;
                QString titulo, accion, ayuda;
                bool general = false, local = false, cambiar = false;
            } visto;
            QString abierta;
            ModalGuionado guion([&](QDialog& d) {
                abierta = d.objectName();
                if (auto* w = dynamic_cast<frmImprimirFactura*>(&d)) {
                    visto = {w->Funcion, w->windowTitle(), w->Command1->text(), w->Command1->toolTip(), w->Option1->isChecked(),
                             w->Option2->isChecked(), !w->Command8->isHidden()};
                }
                return 0;
            });
            struct Caso {
                const char* entrada;
                int funcion;
                const char* titulo;
                bool general, cambiar;
                const char* accion;
            };
            const Caso casos[] = {
                {"mnuOperImprimirFactura", 1, "Impresión de Facturas", true, true, "Imprimir"},
                {"mnuOperNotaEntregaImprimir", 2, "Impresión de Notas de Entrega", false, false, "Imprimir"},
                {"mnuOperNotaDébito", 3, "Seleccione la Factura afectada por la Nota de Débito", true, false, "Crear"},
            };
            for (const Caso& c : casos) {
                QAction* a = principal.Entrada(QString::fromUtf8(c.entrada));
                QVERIFY(a);
                a->setEnabled(true);
                a->trigger();
                QCOMPARE(visto.funcion, c.funcion);
                QCOMPARE(visto.titulo, QString::fromUtf8(c.titulo));
                QCOMPARE(visto.general, c.general);
                QCOMPARE(visto.local, !c.general);
                QCOMPARE(visto.cambiar, c.cambiar);
                QCOMPARE(visto.accion, QString::fromUtf8(c.accion));
            }
            QCOMPARE(visto.ayuda, QStringLiteral("Pulse aquí para crear la nota de debito a esta factura."));
            QAction* replicador = principal.Entrada(QStringLiteral("mnuOperReplicadorFactura"));
            replicador->setEnabled(true);
            replicador->trigger();
            QCOMPARE(abierta, QStringLiteral("frmReplicadorFactura"));
            QAction* notas = principal.Entrada(QStringLiteral("mnuOperImpNotaDébito"));
            notas->setEnabled(true);
            notas->trigger();
            QWidget* primera = VentanaCompartida(QStringLiteral("frmImprimirNotaDébito"));
            QVERIFY(dynamic_cast<frmImprimirNotaDebito*>(primera));
            notas->trigger();
            QCOMPARE(VentanaCompartida(QStringLiteral("frmImprimirNotaDébito")), primera);
            QCOMPARE(principal.Area()->subWindowList().size(), 1);
            principal.Area()->closeAllSubWindows();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        LimpiarRegistro();
    }
    // The writes over an invoice a list showed: another station changes a
    // column the list showed between the list's read and the write. The
    // write refuses naming the invoice, leaves the files as the other
    // station left them, the window shows the row as stored now and its key
    // writes at the second press; unchanged, the first press writes.
    // Another station prints while this one does: it flags an invoice of
    // its own (only the document printed here is marked printed, and the
    // other station's flag stays for its print), or it clears every flag,
    // ours included, as a print of its own starts (the document printed
    // here is still marked printed).
    void marcaImpresoSoloLoImpreso_data() {
        QTest::addColumn<QString>("otraEstacion");
        QTest::addColumn<bool>("quedaMarcada");
        QTest::newRow("marca la suya") << "UPDATE Ventas SET Indicador = 1 WHERE Código = %1" << true;
        QTest::newRow("borra todas las marcas") << "UPDATE Ventas SET Indicador = 0 WHERE Indicador <> 0" << false;
    }
    void marcaImpresoSoloLoImpreso() {
        QFETCH(QString, otraEstacion);
        QFETCH(bool, quedaMarcada);
        Entorno e;
        FijoConfig("VerCantidad", 1);
        FijoConfig("VerCantidadDecimal", 0);
        const auto [a, b] = Dividida(AgregarCliente(), kHoy, 40);
        const int otra = AgregarFactura({.fecha = kHoy, .factura = 41});
        e.g.durante = [otra, otraEstacion] { OtraEstacion(Sesion.RutaBDPrincipal, {otraEstacion.arg(otra)}); };
        frmImprimirFactura w;
        w.Activar();
        QVERIFY(Elijo(w, a));
        w.Command1_Click();
        QCOMPARE(e.g.corridas.size(), 1);
        QCOMPARE(DeVenta(a, "Impresa").toInt(), 1);
        QCOMPARE(DeVenta(b, "Impresa").toInt(), 1);
        QCOMPARE(DeVenta(otra, "Impresa").toInt(), 0);
        QCOMPARE(Marcadas(), quedaMarcada ? QList<int>{otra} : QList<int>{});
    }

    void escriturasSobreFacturaListada_data() {
        QTest::addColumn<QString>("escritura");
        QTest::addColumn<QString>("cambio");  // empty: nothing changes
        QTest::addColumn<QString>("razon");
        const QString modificada = QStringLiteral("La factura 00000040 fue modificada desde otra estación: %1. No se guardó nada.");
        QTest::newRow("replicar, control") << "replicar" << "Control = 905"
                                          << kFallaReplicacionFactura + QChar(13) + modificada.arg(QStringLiteral("cambió su número de control (ahora 905)"));
        QTest::newRow("replicar") << "replicar" << "" << "";
        QTest::newRow("vista previa del replicador, cliente")
            << "vista previa" << "Cliente = Cliente + 1000" << modificada.arg(QStringLiteral("cambió su cliente"));
        QTest::newRow("vista previa del replicador") << "vista previa" << "" << "";
        QTest::newRow("imprimir, fecha") << "imprimir" << "Fecha = '2024-03-11'"
                                        << kFallaImpresionFactura + QChar(13) + modificada.arg(QStringLiteral("cambió su fecha (ahora 11/03/2024)"));
        QTest::newRow("imprimir") << "imprimir" << "" << "";
        QTest::newRow("nota de débito, control y cliente")
            << "nota de débito" << "Control = 905, Cliente = Cliente + 1000"
            << kFallaNotaDebito + QChar(13) + modificada.arg(QStringLiteral("cambiaron su número de control (ahora 905) y su cliente"));
        QTest::newRow("nota de débito") << "nota de débito" << "" << "";
    }
    void escriturasSobreFacturaListada() {
        QFETCH(QString, escritura);
        QFETCH(QString, cambio);
        QFETCH(QString, razon);
        Entorno e;
        FijoConfig("VerCantidad", 1);
        FijoConfig("VerCantidadDecimal", 0);
        const int v = AgregarFactura({.fecha = kHoy, .factura = 40, .control = 540});
        const QStringList tablas{QStringLiteral("Ventas"), QStringLiteral("VentasDetalles"), QStringLiteral("NotaDébitoVenta"),
                                 QStringLiteral("Configuración")};
        frmReplicadorFactura replicador;
        frmImprimirFactura impresion;
        std::optional<ModalGuionado> nota;
        std::function<void()> escribo;
        std::function<bool()> escrito;  // whether the write took place
        if (escritura == QLatin1String("replicar")) {
            replicador.Activar();
            escribo = [&] {
                e.m.Responder({vbYes});
                replicador.Command2_Click();
            };
            escrito = [&] { return Valor(Pri(), QStringLiteral("SELECT count(*) FROM Ventas")).toInt() == 2; };
        } else if (escritura == QLatin1String("vista previa")) {
            replicador.Activar();
            escribo = [&] { replicador.Command1_Click(); };
            // The preview ran, over the listed invoice alone.
            escrito = [&] {
                return !e.g.corridas.isEmpty() && e.g.Ultima().filas == 1 &&
                       e.g.Ultima().registros.value(0).value(QStringLiteral("Código")).toInt() == v;
            };
        } else if (escritura == QLatin1String("imprimir")) {
            impresion.Activar();
            QVERIFY(Elijo(impresion, v));
            escribo = [&] {
                QVERIFY(Elijo(impresion, v));
                impresion.Command1_Click();
            };
            escrito = [&] { return DeVenta(v, "Impresa").toInt() == 1; };
        } else {
            // The print window in its debit-note mode; the note dialog takes an amount and is confirmed.
            impresion.Funcion = 3;
            impresion.Activar();
            nota.emplace([](QDialog& d) {
                auto* n = dynamic_cast<frmNotaDebito*>(&d);
                if (!n) return 0;
                n->Activar();
                n->T17->setText(QStringLiteral("10,00"));
                n->Aceptar_Click();
                return n->result();
            });
            escribo = [&] {
                QVERIFY(Elijo(impresion, v));
                e.m.Responder({vbYes});
                impresion.Command1_Click();
            };
            escrito = [] { return Valor(Pri(), QStringLiteral("SELECT count(*) FROM NotaDébitoVenta")).toInt() == 1; };
        }
        if (!cambio.isEmpty()) OtraEstacion(Sesion.RutaBDPrincipal, {QStringLiteral("UPDATE Ventas SET %1 WHERE Código = %2").arg(cambio).arg(v)});
        const QStringList antes = FotoPrincipal(tablas);
        escribo();
        if (cambio.isEmpty()) {
            QVERIFY(escrito());
            return;
        }
        QCOMPARE(e.m.mensajes.value(0), razon);
        QCOMPARE(FotoPrincipal(tablas), antes);
        QVERIFY(Marcadas().isEmpty());
        QVERIFY(!escrito());
        // The row as stored now is the window's copy: the same key writes.
        escribo();
        QVERIFY(escrito());
    }
};

QTEST_MAIN(PruebaImpresionFacturas)
#include "test_impresion_facturas.moc"
