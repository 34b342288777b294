// The order window driven as a user would: picks answered through the pick
// dialog's own search, quantities typed into the cell editor.
#include "platform/sqlite/BaseDatos.h"
#include "core/Registro.h"
#include "core/Sesion.h"
#include "core/VentanaPrincipal.h"
#include "core/frmLogin.h"
#include "core/frmBuscador.h"
#include "orders/RegistroPedidos.h"
#include "orders/frmPedidos.h"
#include "platform/controles/Grilla.h"
#include "platform/numeros/Numeros.h"
#include "platform/serie/Reloj.h"
#include "platform/controles/SelectorFecha.h"
#include "receptions/RegistroRecepciones.h"
#include "support/Apoyo.h"
#include "support/Partes.h"
#include "support/BuscadorGuionado.h"
#include "support/Semillas.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace {

QSqlDatabase Mod() { return Conexion(BD::Modulo); }

// Answers every pick dialog from a script: a code picks that row through the
// dialog's own query, 0 cancels. The captions and queries are recorded.
class Picks {
public:
    Picks()
        : modal_([this](QDialog& d) -> int {
              if (auto* b = dynamic_cast<frmBuscador*>(&d)) return Responder(*b);
              if (auto* p = dynamic_cast<frmPedidos*>(&d)) return ventana ? ventana(*p) : 0;
              return 0;
          }) {}
    void Elegir(std::initializer_list<int> codigos) {
        for (int c : codigos) guion.push_back(c);
    }
    std::deque<int> guion;
    QStringList titulos;
    QStringList consultas;
    QStringList bases;
    std::function<int(frmPedidos&)> ventana;  // for a window opened modally

private:
    int Responder(frmBuscador& b) {
        titulos << b.windowTitle();
        consultas << b.Qwery;
        bases << b.LaBase;
        return RespondoBuscador(b, Siguiente(guion));
    }
    ModalGuionado modal_;
};

// A new-order window, opened and activated.
struct Ventana1 {
    explicit Ventana1(int funcion = 1, bool edicion = false) {
        w.ModoEdicion = edicion;
        w.Funcion = funcion;
        w.show();
        w.Activar();
    }
    frmPedidos w;
    QString Celda(int f, int c) const { return w.Grid1->TextMatrix(f, c); }
    void Teclear(const QString& texto) {
        QTest::keyClicks(w.Casilla, texto);
        QTest::keyClick(w.Casilla, Qt::Key_Return);
    }
    // A click on a cell of the grid, as the grid reports it.
    void Clic(int fila, int col) {
        w.Grid1->SetRow(fila);
        w.Grid1->SetCol(col);
        w.Grid1_Click();
    }
};

// Fills a row with texts, as the reception register does for a stored item
// (numbers as NúmeroPlano writes them).
void FilaLlena(frmPedidos& w, int fila, int producto, const QString& sacos, const QString& kilos, const QString& lote) {
    if (w.Grid1->Rows() <= fila) w.Grid1->SetRows(fila + 1);
    w.Grid1->SetTextMatrix(fila, 0, QString::number(producto));
    w.Grid1->SetTextMatrix(fila, 1, QStringLiteral("0"));
    w.Grid1->SetTextMatrix(fila, 2, QStringLiteral(" P%1").arg(producto));
    w.Grid1->SetTextMatrix(fila, 3, QStringLiteral("PRODUCTO %1").arg(producto));
    w.Grid1->SetTextMatrix(fila, 4, sacos);
    w.Grid1->SetTextMatrix(fila, 5, kilos);
    w.Grid1->SetTextMatrix(fila, 10, lote);
    w.Grid1->SetCellPicture(fila, 9, w.ImageList1(1));
}

// Types (or pastes) a text into the open cell editor and presses Enter.
void Escribo(QLineEdit* casilla, const QString& texto, bool pegado) {
    if (pegado) {
        QGuiApplication::clipboard()->setText(texto);
        QTest::keyClick(casilla, Qt::Key_V, Qt::ControlModifier);
    } else {
        QTest::keyClicks(casilla, texto);
    }
    QTest::keyClick(casilla, Qt::Key_Return);
}

// The reception windows registered for one test, and the registry emptied
// after it whatever the test's outcome.
struct RecepcionesRegistradas {
    RecepcionesRegistradas() { RegistrarRecepciones(); }
    ~RecepcionesRegistradas() { LimpiarRegistro(); }
    RecepcionesRegistradas(const RecepcionesRegistradas&) = delete;
    RecepcionesRegistradas& operator=(const RecepcionesRegistradas&) = delete;
};

}  // namespace

class PruebaVentanaPedidos : public QObject {
    Q_OBJECT
private slots:
    void init() {
        if (!EnEstaParte()) QSKIP("Caso de otra parte.");
    }

    void apertura() {
        CarpetaPrueba c;
        Ejecutar(Mod(), QStringLiteral("Update ConfiguraciónMódulo set NúmeroPedido=41"));
        Sesion.PuedeVerOperLocales = true;
        Ventana1 v;
        QCOMPARE(v.w.windowTitle(), QStringLiteral("Registro de Pedidos"));
        QCOMPARE(v.w.Pedido->text(), QStringLiteral("42"));
        QCOMPARE(v.w.Grid1->Rows(), 2);
        QCOMPARE(v.w.Grid1->Cols(), 13);
        QCOMPARE(v.Celda(0, 3), QStringLiteral("Descripción"));
        QCOMPARE(v.w.Grid1->ColWidth(0), 0);
        QCOMPARE(v.w.Grid1->ColWidth(3), 7000);
        QCOMPARE(v.w.Grid1->ColWidth(10), 0);
        QVERIFY(v.w.Check1->isVisible());
        QVERIFY(!v.w.Maquina->isVisible());
        QCOMPARE(v.w.CantidadUnidadesSeleccionadas->text(), QStringLiteral("..."));
        QCOMPARE(v.w.Fecha->date(), Hoy());
        v.w.Observacion->setPlainText(QString(300, QLatin1Char('x')));
        QCOMPARE(v.w.Observacion->toPlainText().size(), 255);
        // Without the rights the Local box stays hidden; without settings row the number is 1.
        Sesion.PuedeVerOperLocales = false;
        Ejecutar(Mod(), QStringLiteral("Delete from ConfiguraciónMódulo"));
        Ventana1 sin;
        QVERIFY(!sin.w.Check1->isVisible());
        QCOMPARE(sin.w.Pedido->text(), QStringLiteral("1"));
    }

    void kilosPorLote_data() {
        QTest::addColumn<QVariant>("lote");
        QTest::addColumn<QString>("sacos");
        QTest::addColumn<QString>("kilos");      // Kilos after Enter in Sacos; empty: Sacos not offered
        QTest::addColumn<int>("columnaEditor");  // where the editor is after the pick and the Enter
        QTest::newRow("40 x 12") << QVariant(40.0) << "12" << "480" << 1;
        QTest::newRow("24.5 x 12") << QVariant(24.5) << "12" << "288" << 1;
        QTest::newRow("25.5 x 12") << QVariant(25.5) << "12" << "312" << 1;
        QTest::newRow("0 sacos pasa a Kilos") << QVariant(40.0) << "0" << "0" << 5;
        QTest::newRow("sin sacos pasa a Kilos") << QVariant(40.0) << "" << "" << 5;
        QTest::newRow("lote 1: granel") << QVariant(1.0) << "" << "" << 5;
        QTest::newRow("lote 0: granel") << QVariant(0.0) << "" << "" << 5;
        QTest::newRow("lote vacío: granel") << QVariant() << "" << "" << 5;
    }
    void kilosPorLote() {
        QFETCH(QVariant, lote);
        QFETCH(QString, sacos);
        QFETCH(QString, kilos);
        QFETCH(int, columnaEditor);
        CarpetaPrueba c;
        MensajesGuionados m;
        const int p = AgregarProducto({.nombre = QStringLiteral("ENGORDE"), .tamanoLote = 1});
        Ejecutar(Conexion(BD::Principal), QStringLiteral("Update Productos set TamañoLote=? Where Código=?"), {lote, p});
        Picks picks;
        picks.Elegir({p, 0});
        Ventana1 v;
        v.Clic(1, 1);
        QCOMPARE(picks.titulos.value(0), QStringLiteral("Buscando Producto..."));
        QCOMPARE(v.Celda(1, 0), QString::number(p));
        QCOMPARE(v.Celda(1, 1), QStringLiteral("0"));
        QCOMPARE(v.Celda(1, 2), QStringLiteral(" P%1").arg(p));
        QCOMPARE(v.Celda(1, 3), QStringLiteral("ENGORDE"));
        QCOMPARE(v.w.UltimoItem, QStringLiteral("ENGORDE"));
        QCOMPARE(v.w.CodigoUltimoItem, p);
        QVERIFY(v.w.Casilla->isVisible());
        const bool granel = v.w.Grid1->Col() == 5;
        if (granel) {
            // A bulk product: Sacos is "0" and the editor waits in Kilos.
            QCOMPARE(v.Celda(1, 4), QStringLiteral("0"));
            QCOMPARE(columnaEditor, 5);
            return;
        }
        QCOMPARE(v.w.Grid1->Col(), 4);
        v.Teclear(sacos);
        QCOMPARE(v.Celda(1, 5), kilos);
        if (columnaEditor == 5) {
            // The kilograms are typed: the editor moved on to Kilos.
            QCOMPARE(v.w.Grid1->Col(), 5);
            QVERIFY(v.w.Casilla->isVisible());
            QCOMPARE(v.w.Grid1->Rows(), 2);
        } else {
            // The row is complete: a new row, and the product search for it (cancelled).
            QCOMPARE(v.w.Grid1->Rows(), 3);
            QCOMPARE(v.w.Grid1->Row(), 2);
            QCOMPARE(picks.titulos.size(), 2);
            QCOMPARE(v.w.CantidadCantidadesSeleccionadas->text(), FormatoCantidad(kilos.toDouble()));
            QCOMPARE(v.w.CantidadUnidadesSeleccionadas->text(), QStringLiteral("12"));
        }
    }

    void teclasDelEditor() {
        CarpetaPrueba c;
        const int p = AgregarProducto({.tamanoLote = 40});
        Picks picks;
        picks.Elegir({p});
        Ventana1 v;
        v.Clic(1, 1);
        QCOMPARE(v.w.Grid1->Col(), 4);
        // No key is dropped, and a paste reaches the editor too: what it
        // holds is judged at Enter (see the table of typed quantities).
        QTest::keyClicks(v.w.Casilla, QStringLiteral("1a.,-2"));
        QCOMPARE(v.w.Casilla->text(), QStringLiteral("1a.,-2"));
        QTest::keyClick(v.w.Casilla, Qt::Key_Backspace);
        QCOMPARE(v.w.Casilla->text(), QStringLiteral("1a.,-"));
        QTest::keyClick(v.w.Casilla, Qt::Key_A, Qt::ControlModifier);
        QGuiApplication::clipboard()->setText(QStringLiteral("x9"));
        QTest::keyClick(v.w.Casilla, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(v.w.Casilla->text(), QStringLiteral("x9"));
        QTest::keyClick(v.w.Casilla, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(v.w.Casilla, QStringLiteral("5"));
        QCOMPARE(v.w.Casilla->text(), QStringLiteral("5"));
        // The mouse passing over the window's background keeps what was typed;
        // a click there drops it.
        QTest::mouseMove(&v.w, QPoint(5, v.w.height() - 5));
        QTest::mouseMove(&v.w, QPoint(9, v.w.height() - 7));
        QVERIFY(v.w.Casilla->isVisible());
        QCOMPARE(v.w.Casilla->text(), QStringLiteral("5"));
        QTest::mouseClick(&v.w, Qt::LeftButton, {}, QPoint(9, v.w.height() - 7));
        QVERIFY(!v.w.Casilla->isVisible());
        QCOMPARE(v.Celda(1, 4), QString());
        // Sacos on this sack line opens the editor; Kilos does not.
        v.Clic(1, 5);
        QVERIFY(!v.w.Casilla->isVisible());
        v.Clic(1, 4);
        QVERIFY(v.w.Casilla->isVisible());
        // The date or the remark taking the focus closes the editor too.
        QTest::keyClicks(v.w.Casilla, QStringLiteral("7"));
        v.w.Fecha->setFocus();
        QVERIFY(!v.w.Casilla->isVisible());
        QCOMPARE(v.Celda(1, 4), QString());
        v.Clic(1, 4);
        v.w.Observacion->setFocus();
        QVERIFY(!v.w.Casilla->isVisible());
        // Enter on the cell in the grid opens the editor as the click does.
        v.w.Grid1->setFocus();
        v.w.Grid1->SetRow(1);
        v.w.Grid1->SetCol(4);
        QTest::keyClick(v.w.Grid1, Qt::Key_Return);
        QVERIFY(v.w.Casilla->isVisible());
    }

    void totalesRedondeanEnCadaPaso() {
        CarpetaPrueba c;
        Ventana1 v;
        FilaLlena(v.w, 1, 5, QStringLiteral("0"), QStringLiteral("10,4"), QStringLiteral("1"));
        FilaLlena(v.w, 2, 6, QStringLiteral("0"), QStringLiteral("10,4"), QStringLiteral("1"));
        v.w.HagoSuma();
        QCOMPARE(v.w.CantidadCantidadesSeleccionadas->text(), QStringLiteral("20"));
        QCOMPARE(v.w.CantidadUnidadesSeleccionadas->text(), QStringLiteral("0"));
        // Thousands come back in the plant's format and are read back in it.
        FilaLlena(v.w, 3, 7, QStringLiteral("1000"), QStringLiteral("40000"), QStringLiteral("40"));
        v.w.HagoSuma();
        QCOMPARE(v.w.CantidadCantidadesSeleccionadas->text(), QStringLiteral("40.020"));
        v.w.MontoSuma(1000, 500);
        QCOMPARE(v.w.CantidadCantidadesSeleccionadas->text(), QStringLiteral("41.020"));
        QCOMPARE(v.w.CantidadUnidadesSeleccionadas->text(), QStringLiteral("1.500"));
    }

    void diezFilas() {
        CarpetaPrueba c;
        const int p = AgregarProducto({.tamanoLote = 40});
        Picks picks;
        Ventana1 v;
        for (int f = 1; f <= 10; ++f) FilaLlena(v.w, f, p, QStringLiteral("1"), QStringLiteral("40"), QStringLiteral("40"));
        v.Clic(10, 4);
        v.Teclear(QStringLiteral("3"));
        QCOMPARE(v.w.Grid1->Rows(), 11);
        QCOMPARE(v.w.Grid1->Row(), 10);
        QVERIFY(picks.titulos.isEmpty());
        QCOMPARE(v.w.CantidadUnidadesSeleccionadas->text(), QStringLiteral("12"));
        QCOMPARE(v.Celda(10, 5), QStringLiteral("120"));
    }

    void quitarFilas() {
        CarpetaPrueba c;
        MensajesGuionados m;
        Ventana1 v;
        FilaLlena(v.w, 1, 5, QStringLiteral("0"), QStringLiteral("700"), QStringLiteral("1"));
        FilaLlena(v.w, 2, 6, QStringLiteral("3"), QStringLiteral("120"), QStringLiteral("40"));
        v.w.HagoSuma();
        // No: nothing changes.
        v.Clic(1, 9);
        QCOMPARE(m.preguntas.value(0), QStringLiteral("¿Está seguro que desea quitar este item?"));
        QCOMPARE(m.titulosPreguntas.value(0), QStringLiteral("Atención..."));
        QCOMPARE(v.w.Grid1->Rows(), 3);
        // Yes: the row goes and the totals follow.
        m.Responder({vbYes});
        v.Clic(1, 9);
        QCOMPARE(v.w.Grid1->Rows(), 2);
        QCOMPARE(v.Celda(1, 0), QStringLiteral("6"));
        QCOMPARE(v.w.CantidadCantidadesSeleccionadas->text(), QStringLiteral("120"));
        QCOMPARE(v.w.CantidadUnidadesSeleccionadas->text(), QStringLiteral("3"));
        // The only row is emptied, not removed.
        m.Responder({vbYes});
        v.Clic(1, 9);
        QCOMPARE(v.w.Grid1->Rows(), 2);
        QCOMPARE(v.Celda(1, 0), QString());
        QVERIFY(v.w.Grid1->CellPicture(1, 9).isNull());
        QCOMPARE(v.w.CantidadCantidadesSeleccionadas->text(), QStringLiteral("0"));
        // In return mode the only row cannot be removed: not even the question.
        Ventana1 d(4, true);
        FilaLlena(d.w, 1, 5, QStringLiteral("3"), QStringLiteral("120"), QStringLiteral("40"));
        m.Limpiar();
        d.Clic(1, 9);
        QVERIFY(m.preguntas.isEmpty());
        QCOMPARE(d.Celda(1, 0), QStringLiteral("5"));
    }

    void devolucion() {
        CarpetaPrueba c;
        MensajesGuionados m;
        Picks picks;
        Ventana1 v(4, true);
        FilaLlena(v.w, 1, 5, QStringLiteral("10"), QStringLiteral("400"), QStringLiteral("40"));
        v.w.Grid1->SetTextMatrix(1, 11, QStringLiteral("10"));
        v.w.Grid1->SetTextMatrix(1, 12, QStringLiteral("400"));
        // The product cannot be changed.
        v.Clic(1, 3);
        QVERIFY(picks.titulos.isEmpty());
        // More sacks than ordered fall back to the ordered sacks; no row is added.
        v.Clic(1, 4);
        v.Teclear(QStringLiteral("25"));
        QCOMPARE(v.Celda(1, 4), QStringLiteral("10"));
        QCOMPARE(v.Celda(1, 5), QStringLiteral("400"));
        QCOMPARE(v.w.Grid1->Rows(), 2);
        v.Clic(1, 4);
        v.Teclear(QStringLiteral("4"));
        QCOMPARE(v.Celda(1, 5), QStringLiteral("160"));
        // Aceptar validates and saves nothing; the window stays open.
        v.w.Aceptar_Click();
        QVERIFY(m.mensajes.isEmpty());
        QVERIFY(m.preguntas.isEmpty());
        QVERIFY(v.w.isVisible());
    }

    void validaciones() {
        CarpetaPrueba c;
        MensajesGuionados m;
        {
            // A product in row 2 below an empty row 1.
            Ventana1 v;
            FilaLlena(v.w, 2, 5, QStringLiteral("0"), QStringLiteral("700"), QStringLiteral("1"));
            v.w.Grid1->SetTextMatrix(1, 1, QString());
            v.w.Aceptar_Click();
            QCOMPARE(m.mensajes, QStringList{QStringLiteral("Por favor ingrese los datos.")});
        }
        {
            // Sacks erased after the pick, in a row that is not current.
            m.Limpiar();
            Ventana1 v;
            FilaLlena(v.w, 1, 5, QStringLiteral("0"), QStringLiteral("700"), QStringLiteral("1"));
            FilaLlena(v.w, 2, 6, QString(), QStringLiteral("120"), QStringLiteral("40"));
            v.w.Grid1->SetRow(1);
            v.w.Aceptar_Click();
            QCOMPARE(m.mensajes, QStringList{QStringLiteral("Por favor indique todos los campos.")});
            QVERIFY(m.preguntas.isEmpty());
        }
        {
            // Production without machine.
            m.Limpiar();
            Ventana1 v(3);
            FilaLlena(v.w, 1, 5, QStringLiteral("3"), QStringLiteral("120"), QStringLiteral("40"));
            v.w.Pedido->setText(QStringLiteral("GALPON 1"));
            v.w.Cliente->setText(QStringLiteral("PEDRO"));
            v.w.Aceptar_Click();
            QCOMPARE(m.mensajes, QStringList{QStringLiteral("Por favor indique todos los datos.")});
            QVERIFY(!v.w.Listo);
        }
        QCOMPARE(Valor(Mod(), QStringLiteral("Select count(*) from PedidoCliente")).toInt(), 0);
    }

    void pedidoNuevoDesdeLaVentana() {
        CarpetaPrueba c;
        MensajesGuionados m;
        Sesion.PuedeFacturarLocal = true;
        Ejecutar(Mod(), QStringLiteral("Update ConfiguraciónMódulo set NúmeroPedido=7"));
        const int vendedor = AgregarVendedor();
        const int cliente = AgregarCliente({.nombre = QStringLiteral("GRANJA EL SOL"), .vendedor = vendedor});
        const int granel = AgregarProducto({.nombre = QStringLiteral("ENGORDE GRANEL"), .tamanoLote = 1});
        const int sacos = AgregarProducto({.nombre = QStringLiteral("INICIO SACOS"), .tamanoLote = 40});
        Picks picks;
        picks.Elegir({cliente, granel, sacos, 0});
        Ventana1 v;
        v.w.Fecha->setDate(QDate(2024, 5, 2));
        v.w.Cliente_Click();
        QCOMPARE(v.w.ElCliente, cliente);
        QVERIFY(v.w.Cliente->text().startsWith(QStringLiteral("GRANJA EL SOL")));
        // The client pick goes on to the product of the first row.
        v.Teclear(QStringLiteral("12000"));
        v.Teclear(QStringLiteral("12"));
        QCOMPARE(picks.titulos, (QStringList{QStringLiteral("Buscando Cliente..."), QStringLiteral("Buscando Producto..."),
                                             QStringLiteral("Buscando Producto..."), QStringLiteral("Buscando Producto...")}));
        QCOMPARE(v.w.CantidadCantidadesSeleccionadas->text(), QStringLiteral("12.480"));
        v.w.Observacion->setPlainText(QStringLiteral("temprano"));
        m.Responder({vbNo});
        v.w.Aceptar_Click();
        QCOMPARE(m.preguntas.value(0), QStringLiteral("¿Está seguro de querer registrar el Pedido?"));
        QCOMPARE(Valor(Mod(), QStringLiteral("Select count(*) from PedidoCliente")).toInt(), 0);
        m.Responder({vbYes});
        v.w.Aceptar_Click();
        QCOMPARE(m.mensajes, QStringList{QStringLiteral("Listo. Pedido realizado con éxito.")});
        const auto p = Fila(Mod(), QStringLiteral("Select * from PedidoCliente"));
        QVERIFY(p);
        QCOMPARE(p->value("Número").toInt(), 8);
        QCOMPARE(p->value("Cliente").toInt(), cliente);
        QCOMPARE(p->value("Vendedor").toInt(), vendedor);
        QCOMPARE(p->value("Fecha").toString(), QStringLiteral("2024-05-02"));
        QCOMPARE(p->value("Observación").toString(), QStringLiteral("temprano"));
        QCOMPARE(p->value("CantidadItems").toInt(), 2);
        QCOMPARE(p->value("TieneGranel").toInt(), 1);
        QCOMPARE(p->value("TieneSacos").toInt(), 1);
        // The window is ready for the next order.
        QCOMPARE(v.w.Grid1->Rows(), 2);
        QCOMPARE(v.Celda(1, 0), QString());
        QCOMPARE(v.w.Cliente->text(), QString());
        QCOMPARE(v.w.ElCliente, 0);
        QCOMPARE(v.w.Observacion->toPlainText(), QString());
        QCOMPARE(v.w.Pedido->text(), QStringLiteral("9"));
        QCOMPARE(v.w.Fecha->date(), QDate(2024, 5, 2));
        QCOMPARE(v.w.CantidadCantidadesSeleccionadas->text(), QStringLiteral("0"));
        QVERIFY(v.w.isEnabled());
        QVERIFY(v.w.isVisible());
    }

    // Another station changes a product's lot size between the typing and
    // "Aceptar": the save is refused naming the row and the product, nothing
    // is stored, every row stays as typed and the named row's Sacos cell is
    // current; typed again at the new lot size, the order is saved.
    void loteCambiadoEnOtraEstacion() {
        CarpetaPrueba c;
        MensajesGuionados m;
        const int cliente = AgregarCliente();
        const int granel = AgregarProducto({.nombre = QStringLiteral("ENGORDE GRANEL"), .tamanoLote = 1});
        const int sacos = AgregarProducto({.nombre = QStringLiteral("INICIO SACOS"), .tamanoLote = 40});
        Picks picks;
        picks.Elegir({cliente, granel, sacos, 0});
        Ventana1 v;
        v.w.Cliente_Click();
        v.Teclear(QStringLiteral("1.500"));
        v.Teclear(QStringLiteral("10"));
        QCOMPARE(v.Celda(2, ColPedido::Kilos), QStringLiteral("400"));
        OtraEstacion(Sesion.RutaBDPrincipal,
                     {QStringLiteral("UPDATE Productos SET TamañoLote = 50 WHERE Código = %1").arg(sacos)});
        m.Responder({vbYes});
        v.w.Aceptar_Click();
        QCOMPARE(m.mensajes.size(), 1);
        QVERIFY(m.mensajes[0].startsWith(kFallaPedido + QLatin1Char('\r')));
        QVERIFY2(m.mensajes[0].contains(QStringLiteral("INICIO SACOS (fila 2)")) && m.mensajes[0].contains(QStringLiteral("50 kg")),
                 qPrintable(m.mensajes[0]));
        QCOMPARE(Valor(Mod(), QStringLiteral("Select count(*) from PedidoCliente")).toInt(), 0);
        QCOMPARE(Valor(Mod(), QStringLiteral("Select count(*) from PedidoClienteDetalle")).toInt(), 0);
        QVERIFY(v.w.isVisible());
        QVERIFY(v.w.isEnabled());
        const QStringList esperadas[] = {{QString::number(granel), QStringLiteral("0"), QStringLiteral("1.500")},
                                         {QString::number(sacos), QStringLiteral("10"), QStringLiteral("400")}};
        for (int f = 1; f <= 2; ++f)
            QCOMPARE((QStringList{v.Celda(f, ColPedido::Producto), v.Celda(f, ColPedido::Sacos), v.Celda(f, ColPedido::Kilos)}),
                     esperadas[f - 1]);
        QCOMPARE(v.w.Grid1->Row(), 2);
        QCOMPARE(v.w.Grid1->Col(), ColPedido::Sacos);
        // The refused cell takes the keys: its editor open with the text selected.
        QVERIFY(v.w.Casilla->isVisible());
        QVERIFY(v.w.Casilla->hasFocus());
        QCOMPARE(v.w.Casilla->selectedText(), QStringLiteral("10"));

        // The row's sacks typed again take the new lot size.
        m.Limpiar();
        picks.Elegir({0});
        v.Teclear(QStringLiteral("10"));
        QCOMPARE(v.Celda(2, ColPedido::Lote), QStringLiteral("50"));
        QCOMPARE(v.Celda(2, ColPedido::Kilos), QStringLiteral("500"));
        m.Responder({vbYes});
        v.w.Aceptar_Click();
        QCOMPARE(m.mensajes, QStringList{QStringLiteral("Listo. Pedido realizado con éxito.")});
        QCOMPARE(Valor(Mod(), QStringLiteral("Select CantidadDecimal from PedidoClienteDetalle Where Producto = ?"), {sacos}).toDouble(),
                 500.0);
    }

    void cancelarClienteLoConserva() {
        CarpetaPrueba c;
        const int cliente = AgregarCliente();
        Picks picks;
        picks.Elegir({cliente, 0, 0});
        Ventana1 v;
        v.w.Cliente_Click();
        QCOMPARE(v.w.ElCliente, cliente);
        const QString nombre = v.w.Cliente->text();
        QVERIFY(!nombre.isEmpty());
        // A search closed with Esc leaves the client that was there, and
        // opens no product search.
        const int busquedas = picks.titulos.size();
        v.w.Cliente_Click();
        QCOMPARE(v.w.ElCliente, cliente);
        QCOMPARE(v.w.Cliente->text(), nombre);
        QCOMPARE(picks.titulos.size(), busquedas + 1);
    }

    // An order edited with a cancelled client search is stored with its client.
    void edicionConBusquedaCancelada() {
        CarpetaPrueba c;
        MensajesGuionados m;
        const int cliente = AgregarCliente({.nombre = QStringLiteral("GRANJA EL SOL")});
        const int prod = AgregarProducto({.tamanoLote = 40});
        const int pedido = AgregarPedido({.cliente = cliente, .fecha = QDate(2024, 5, 1), .lineas = {Sacos(prod, 10)}});
        Picks picks;
        picks.Elegir({0});
        frmPedidos w;
        w.ModoEdicion = true;
        w.Funcion = 1;
        w.PedidoEditado = pedido;
        w.ElCliente = cliente;
        w.Cliente->setText(QStringLiteral("GRANJA EL SOL"));
        w.Grid1->SetRows(1);
        FilaLlena(w, 1, prod, QStringLiteral("10"), QStringLiteral("400"), QStringLiteral("40"));
        w.show();
        w.Activar();
        w.Cliente_Click();
        QCOMPARE(picks.titulos, QStringList{QStringLiteral("Buscando Cliente...")});
        QCOMPARE(w.Cliente->text(), QStringLiteral("GRANJA EL SOL"));
        m.Responder({vbYes});
        w.Aceptar_Click();
        QCOMPARE(m.mensajes, QStringList{QStringLiteral("Listo. Edición realizada con éxito.")});
        QCOMPARE(Valor(Mod(), QStringLiteral("Select Cliente from PedidoCliente Where Código=?"), {pedido}).toInt(), cliente);
    }

    // Aceptar refuses an order without a client, new or edited, before the
    // question and with nothing written.
    void pedidoSinClienteRechazado_data() {
        QTest::addColumn<bool>("edicion");
        QTest::newRow("nuevo") << false;
        QTest::newRow("edición") << true;
    }
    void pedidoSinClienteRechazado() {
        QFETCH(bool, edicion);
        CarpetaPrueba c;
        MensajesGuionados m;
        const int cliente = AgregarCliente();
        const int prod = AgregarProducto({.tamanoLote = 40});
        const int pedido = AgregarPedido({.cliente = cliente, .fecha = QDate(2024, 5, 1), .lineas = {Sacos(prod, 10)}});
        Ventana1 v(1, edicion);
        v.w.PedidoEditado = edicion ? pedido : 0;
        v.w.ElCliente = 0;
        FilaLlena(v.w, 1, prod, QStringLiteral("3"), QStringLiteral("120"), QStringLiteral("40"));
        m.Responder({vbYes});
        v.w.Aceptar_Click();
        QCOMPARE(m.mensajes, QStringList{QStringLiteral("Por favor indique el cliente del pedido.")});
        QVERIFY(m.preguntas.isEmpty());
        QVERIFY(!v.w.PedidoFueEditado);
        QVERIFY(v.w.isVisible());
        QCOMPARE(Valor(Mod(), QStringLiteral("Select count(*) from PedidoCliente")).toInt(), 1);
        QCOMPARE(Valor(Mod(), QStringLiteral("Select Cliente from PedidoCliente")).toInt(), cliente);
        QCOMPARE(Valor(Mod(), QStringLiteral("Select Cantidad from PedidoClienteDetalle")).toInt(), 10);
    }

    // Another sack product picked on a filled row: the kilograms follow the
    // new lot size at once, even when the clerk clicks elsewhere instead of
    // pressing Enter, and the order is stored with them.
    void cambioDeProductoRecalculaKilos() {
        CarpetaPrueba c;
        MensajesGuionados m;
        const int cliente = AgregarCliente();
        const int de30 = AgregarProducto({.nombre = QStringLiteral("INICIO 30 KG"), .tamanoLote = 30});
        const int de40 = AgregarProducto({.nombre = QStringLiteral("INICIO 40 KG"), .tamanoLote = 40});
        const int granel = AgregarProducto({.nombre = QStringLiteral("GRANEL"), .tamanoLote = 1});
        Picks picks;
        picks.Elegir({de30, 0, de40, granel});
        Ventana1 v;
        v.w.ElCliente = cliente;
        v.Clic(1, 3);
        v.Teclear(QStringLiteral("12"));  // 360 kg; the next search is cancelled
        QCOMPARE(v.Celda(1, 5), QStringLiteral("360"));
        v.Clic(1, 3);
        QCOMPARE(v.Celda(1, 0), QString::number(de40));
        QCOMPARE(v.Celda(1, 4), QStringLiteral("12"));
        QCOMPARE(v.Celda(1, 5), QStringLiteral("480"));
        v.w.Observacion->setFocus();  // a click elsewhere, not Enter
        QVERIFY(!v.w.Casilla->isVisible());
        QCOMPARE(v.w.CantidadCantidadesSeleccionadas->text(), QStringLiteral("480"));
        m.Responder({vbYes});
        v.w.Aceptar_Click();
        QCOMPARE(m.mensajes, QStringList{QStringLiteral("Listo. Pedido realizado con éxito.")});
        const auto l = Fila(Mod(), QStringLiteral("Select Producto, Cantidad, CantidadDecimal from PedidoClienteDetalle"));
        QCOMPARE(l->value(0).toInt(), de40);
        QCOMPARE(l->value(1).toInt(), 12);
        QCOMPARE(l->value(2).toDouble(), 480.0);
        // A bulk product on a filled row keeps the typed kilograms, with Sacos 0.
        FilaLlena(v.w, 1, de30, QStringLiteral("2"), QStringLiteral("60"), QStringLiteral("30"));
        v.Clic(1, 3);
        QCOMPARE(v.Celda(1, 4), QStringLiteral("0"));
        QCOMPARE(v.Celda(1, 5), QStringLiteral("60"));
    }

    // Rows whose kilograms do not match their sacks are refused, with the row
    // named and nothing written.
    void kilosQueNoCorrespondenRechazados() {
        CarpetaPrueba c;
        MensajesGuionados m;
        const int cliente = AgregarCliente();
        Ventana1 v;
        v.w.ElCliente = cliente;
        FilaLlena(v.w, 1, 5, QStringLiteral("0"), QStringLiteral("700"), QStringLiteral("1"));
        FilaLlena(v.w, 2, 6, QStringLiteral("12"), QStringLiteral("360"), QStringLiteral("40"));
        m.Responder({vbYes});
        v.w.Aceptar_Click();
        QCOMPARE(m.mensajes, QStringList{QStringLiteral("Los kilos de la fila 2 no corresponden a sus sacos: 12 sacos de 40 kg son "
                                                        "480 kg, no 360. Por favor indique los sacos de nuevo.")});
        QVERIFY(m.preguntas.isEmpty());
        QCOMPARE(Valor(Mod(), QStringLiteral("Select count(*) from PedidoCliente")).toInt(), 0);
    }

    void edicionDesdeLaVentana() {
        CarpetaPrueba c;
        MensajesGuionados m;
        const int a = AgregarCliente({.nombre = QStringLiteral("PRIMERO")});
        const int b = AgregarCliente({.nombre = QStringLiteral("SEGUNDO")});
        const int prod = AgregarProducto({.tamanoLote = 40});
        const int pedido = AgregarPedido({.cliente = a, .fecha = QDate(2024, 5, 1), .lineas = {Sacos(prod, 10)}});
        Ejecutar(Mod(), QStringLiteral("Update PedidoCliente set Observación='guardada'"));
        auto preparar = [&](frmPedidos& w) {
            // As the order picker fills it.
            w.ModoEdicion = true;
            w.Funcion = 1;
            w.Montando = true;
            w.setEnabled(false);
            w.PedidoEditado = pedido;
            w.PedidoFueEditado = false;
            w.ElCliente = b;
            w.ElNombreCliente = QStringLiteral("PRIMERO");
            w.setWindowTitle(QStringLiteral("Editando Pedido 00000001"));
            w.Pedido->setText(QStringLiteral("1"));
            w.Fecha->setDate(QDate(2024, 5, 3));
            w.Cliente->setText(QStringLiteral("SEGUNDO"));
            w.Grid1->SetRows(1);
            w.PongoLinea(1, {prod, 0, 400'500, LoteProducto::DeKilos(1)}, QStringLiteral(" P1"), QStringLiteral("PRODUCTO"));
            w.HagoSuma();
            w.Grid1->SetRows(3);
            w.Grid1->SetRow(0);
            w.Grid1->SetCol(0);
            w.Montando = false;
            w.setEnabled(true);
        };
        {
            frmPedidos w;
            preparar(w);
            w.show();
            w.Activar();
            QCOMPARE(w.Pedido->text(), QStringLiteral("1"));  // no number proposed in edit mode
            m.Responder({vbYes});
            w.Aceptar_Click();
            QCOMPARE(m.mensajes, QStringList{QStringLiteral("Listo. Edición realizada con éxito.")});
            QVERIFY(w.PedidoFueEditado);
            QCOMPARE(w.NuevaCantidad, 0);
            QCOMPARE(w.NuevaCantidadDecimal, 401.0);
            QCOMPARE(w.LaFecha, QDate(2024, 5, 3));
            QCOMPARE(w.ElNombreCliente, QStringLiteral("SEGUNDO"));
            QVERIFY(!w.isVisible());
        }
        const auto r = Fila(Mod(), QStringLiteral("Select * from PedidoCliente Where Código=?"), {pedido});
        QCOMPARE(r->value("Cliente").toInt(), b);
        QCOMPARE(r->value("ClienteAnterior").toInt(), a);
        QCOMPARE(r->value("FechaAnterior").toString(), QStringLiteral("2024-05-01"));
        QCOMPARE(r->value("Observación").toString(), QStringLiteral("guardada"));
        QCOMPARE(Valor(Mod(), QStringLiteral("Select CantidadDecimal from PedidoClienteDetalle Where Pedido=?"), {pedido}).toDouble(), 400.5);
        // With a ticket on its line the edit is refused and the window stays as it was.
        AgregarTicket({.pedido = pedido, .pedidoDetalle = LineasDePedido(pedido).value(0)});
        m.Limpiar();
        frmPedidos w;
        preparar(w);
        w.show();
        w.Activar();
        m.Responder({vbYes});
        w.Aceptar_Click();
        QCOMPARE(m.mensajes.size(), 1);
        QVERIFY(m.mensajes[0].startsWith(QStringLiteral("No se pudo crear el pedido. Por favor verifique.\r")));
        QVERIFY(!w.PedidoFueEditado);
        QVERIFY(w.isVisible());
        QVERIFY(w.isEnabled());
        QCOMPARE(w.Grid1->TextMatrix(1, 0), QString::number(prod));
    }

    // From the menu, as a user with the entry's right: an order of one bulk
    // and one sack line typed with the keyboard alone, the picks included.
    void tecladoDesdeElMenu() {
        CarpetaPrueba c;
        MensajesGuionados m;
        LimpiarRegistro();
        RegistrarPedidos();
        AgregarUsuario({.nombre = QStringLiteral("ANA"), .derechos = {QStringLiteral("mnuOper"), QStringLiteral("mnuOperRegPed")}});
        const int vendedor = AgregarVendedor();
        const int cliente = AgregarCliente({.nombre = QStringLiteral("GRANJA EL SOL"), .vendedor = vendedor});
        AgregarCliente({.nombre = QStringLiteral("AVICOLA LA LUNA")});
        const int granel = AgregarProducto({.nombre = QStringLiteral("ENGORDE POLLO GRANEL"), .tamanoLote = 1});
        const int sacos = AgregarProducto({.nombre = QStringLiteral("INICIO CERDO 40 KG"), .tamanoLote = 40});
        AgregarProducto({.nombre = QStringLiteral("PONEDORA 25 KG"), .tamanoLote = 25});
        Ejecutar(Mod(), QStringLiteral("Update ConfiguraciónMódulo set NúmeroPedido=120"));

        // Keys go where the window sends them: the widget with the focus, else the window.
        auto destino = [](QWidget& ventana) { return ventana.focusWidget() ? ventana.focusWidget() : &ventana; };
        auto tecla = [destino](QWidget& ventana, Qt::Key k) { QTest::keyClick(destino(ventana), k); };
        auto escribir = [destino](QWidget& ventana, const QString& t) { QTest::keyClicks(destino(ventana), t); };
        QStringList busquedas{QStringLiteral("sol"), QStringLiteral("pollo"), QStringLiteral("cerdo"), QString()};
        QString enFoco;
        QImage captura;
        ModalGuionado modal([&](QDialog& d) -> int {
            if (auto* login = dynamic_cast<frmLogin*>(&d)) {
                login->Combo1->setCurrentIndex(login->Combo1->findText(QStringLiteral("ANA")));
                login->Clave->setText(QStringLiteral("clave"));
                login->Aceptar->click();
                return QDialog::Accepted;
            }
            auto abrir = [](Ventana& v) {
                v.show();
                v.activateWindow();
                v.Activar();
                QCoreApplication::processEvents();
            };
            if (auto* b = dynamic_cast<frmBuscador*>(&d)) {
                abrir(*b);
                const QString t = busquedas.isEmpty() ? QString() : busquedas.takeFirst();
                if (t.isEmpty()) {
                    tecla(*b, Qt::Key_Escape);
                } else {
                    escribir(*b, t);
                    tecla(*b, Qt::Key_Return);
                    tecla(*b, Qt::Key_Return);
                }
                return b->result();
            }
            auto& w = dynamic_cast<frmPedidos&>(d);
            abrir(w);
            enFoco = w.focusWidget()->objectName();
            tecla(w, Qt::Key_Return);       // client search; then the first product
            escribir(w, QStringLiteral("15000"));
            tecla(w, Qt::Key_Return);       // bulk kilograms; then the second product
            escribir(w, QStringLiteral("30"));
            tecla(w, Qt::Key_Return);       // sacks; the kilograms follow; the third search is left with Esc
            captura = w.grab().toImage();
            for (int i = 0; i < 12 && w.focusWidget() != w.Aceptar; ++i) tecla(w, Qt::Key_Tab);
            m.Responder({vbYes});
            tecla(w, Qt::Key_Space);
            tecla(w, Qt::Key_Escape);
            return w.result();
        });
        frmMain principal;
        principal.show();
        principal.Activar();
        QAction* entrada = principal.Entrada(QStringLiteral("mnuOperRegPed"));
        QVERIFY(entrada && entrada->isEnabled());
        entrada->trigger();

        QCOMPARE(enFoco, QStringLiteral("Cliente"));
        QVERIFY(busquedas.isEmpty());
        QCOMPARE(m.mensajes, QStringList{QStringLiteral("Listo. Pedido realizado con éxito.")});
        const auto p = Fila(Mod(), QStringLiteral("Select * from PedidoCliente"));
        QVERIFY(p);
        QCOMPARE(p->value("Número").toInt(), 121);
        QCOMPARE(p->value("Cliente").toInt(), cliente);
        QCOMPARE(p->value("Vendedor").toInt(), vendedor);
        QCOMPARE(p->value("CantidadItems").toInt(), 2);
        const auto lineas = Filas(Mod(), QStringLiteral("Select Producto, Cantidad, CantidadDecimal from PedidoClienteDetalle Order by Código"));
        QCOMPARE(lineas.size(), 2);
        QCOMPARE(lineas[0].value(0).toInt(), granel);
        QCOMPARE(lineas[0].value(2).toDouble(), 15000.0);
        QCOMPARE(lineas[1].value(0).toInt(), sacos);
        QCOMPARE(lineas[1].value(1).toInt(), 30);
        QCOMPARE(lineas[1].value(2).toDouble(), 1200.0);
        QVERIFY(!captura.isNull());
        const QString carpeta = qEnvironmentVariable("HALVENDA_CAPTURAS");
        if (!carpeta.isEmpty()) QVERIFY(captura.save(QDir(carpeta).filePath(QStringLiteral("ventana-pedidos.png"))));
        LimpiarRegistro();
    }

    // What the clerk types into Sacos or Kilos (keys, or a paste) reaches
    // the stored record exactly, or nothing of it is stored and a message
    // names the cell: in a new order, an edited one and a production. Order
    // kilograms are whole, at most those of one order line (9.999.999 kg,
    // sacks times the lot size for sacks); produced kilograms are a scale's
    // weight, to the gram.
    void cantidadesTecleadas_data() {
        QTest::addColumn<QString>("modo");     // pedido, edición, producción
        QTest::addColumn<int>("columna");      // 4 Sacos (lot size 40), 5 Kilos (bulk)
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("pegado");
        QTest::addColumn<int>("sacos");        // stored; -1: nothing stored
        QTest::addColumn<qint64>("gramos");    // stored kilograms in thousandths
        QTest::addColumn<QString>("campo");    // the cell the refusal names
        const QString sacos = QStringLiteral("\"Sacos\"");
        const QString kilos = QStringLiteral("\"Kilos\"");
        // Texts no cell takes, typed and pasted alike.
        const QStringList malos{QStringLiteral("1234.5"), QStringLiteral("1e5"), QStringLiteral("-3"), QStringLiteral("99999999999"),
                                QStringLiteral("12a"), QStringLiteral("12,5 kg")};
        auto fila = [](const QString& modo, int col, const QString& texto, bool pegado, int s, qint64 g, const QString& campo) {
            QTest::addRow("%s %s \"%s\"%s", qPrintable(modo), col == 4 ? "sacos" : "kilos", qPrintable(texto),
                          pegado ? " pegado" : "")
                << modo << col << texto << pegado << s << g << campo;
        };
        for (bool pegado : {false, true}) {
            for (const QString& modo : {QStringLiteral("pedido"), QStringLiteral("edición"), QStringLiteral("producción")}) {
                for (const QString& t : malos) {
                    fila(modo, 4, t, pegado, -1, 0, sacos);
                    fila(modo, 5, t, pegado, -1, 0, kilos);
                }
                // Whole sacks; their kilograms follow the lot size of 40.
                fila(modo, 4, QStringLiteral("12,5"), pegado, -1, 0, sacos);
                fila(modo, 4, QStringLiteral("1.234,5"), pegado, -1, 0, sacos);
                fila(modo, 4, QStringLiteral("12"), pegado, 12, 480'000, QString());
                fila(modo, 4, QStringLiteral("1.234"), pegado, 1234, 49'360'000, QString());
            }
            for (const QString& modo : {QStringLiteral("pedido"), QStringLiteral("edición")}) {
                fila(modo, 4, QStringLiteral("249999"), pegado, 249'999, 9'999'960'000, QString());
                fila(modo, 4, QStringLiteral("250.000"), pegado, -1, 0, sacos);
                fila(modo, 4, QStringLiteral("9999999"), pegado, -1, 0, sacos);
                fila(modo, 4, QStringLiteral("0"), pegado, 0, 0, QString());  // sacks 0: a bulk line
                fila(modo, 5, QStringLiteral("12,5"), pegado, -1, 0, kilos);
                fila(modo, 5, QStringLiteral("1.234,5"), pegado, -1, 0, kilos);
                fila(modo, 5, QStringLiteral("0"), pegado, 0, 0, QString());
                fila(modo, 5, QStringLiteral("1.234"), pegado, 0, 1'234'000, QString());
                fila(modo, 5, QStringLiteral("9.999.999"), pegado, 0, 9'999'999'000, QString());
                fila(modo, 5, QStringLiteral("10000000"), pegado, -1, 0, kilos);
            }
            // Production: 0 sacks of a product sold in sacks is what the save
            // refuses, so the cell refuses it at once.
            fila(QStringLiteral("producción"), 4, QStringLiteral("0"), pegado, -1, 0, sacos);
            fila(QStringLiteral("producción"), 5, QStringLiteral("12,5"), pegado, 0, 12'500, QString());
            fila(QStringLiteral("producción"), 5, QStringLiteral("1.234,5"), pegado, 0, 1'234'500, QString());
            fila(QStringLiteral("producción"), 5, QStringLiteral("9.999.999,999"), pegado, 0, 9'999'999'999, QString());
            fila(QStringLiteral("producción"), 5, QStringLiteral("12,3456"), pegado, -1, 0, kilos);
            fila(QStringLiteral("producción"), 5, QStringLiteral("0"), pegado, -1, 0, kilos);
        }
    }
    void cantidadesTecleadas() {
        QFETCH(QString, modo);
        QFETCH(int, columna);
        QFETCH(QString, texto);
        QFETCH(bool, pegado);
        QFETCH(int, sacos);
        QFETCH(qint64, gramos);
        QFETCH(QString, campo);
        CarpetaPrueba c;
        MensajesGuionados m;
        const RecepcionesRegistradas registradas;
        const bool enSacos = columna == ColPedido::Sacos;
        const int prod = AgregarProducto({.tamanoLote = enSacos ? 40.0 : 1.0});
        const int cliente = AgregarCliente();
        const bool produccion = modo == QStringLiteral("producción");
        const bool edicion = modo == QStringLiteral("edición");
        // The edited order's line before the edit: 10 sacks, or 700 kg in bulk.
        const FilaPedido antes = enSacos ? FilaPedido{prod, 10, 400'000, LoteProducto::DeKilos(40)}
                                         : FilaPedido{prod, 0, 700'000, LoteProducto::DeKilos(1)};
        const int pedido = edicion ? AgregarPedido({.cliente = cliente, .lineas = {enSacos ? Sacos(prod, 10) : Granel(prod, 700)}}) : 0;
        Picks picks;
        frmPedidos w;
        if (edicion) {
            // As the order picker fills it.
            w.ModoEdicion = true;
            w.Funcion = 1;
            w.Montando = true;
            w.setEnabled(false);
            w.PedidoEditado = pedido;
            w.ElCliente = cliente;
            w.Grid1->SetRows(1);
            w.PongoLinea(1, antes, QStringLiteral(" P1"), QStringLiteral("PRODUCTO"));
            w.HagoSuma();
            w.Grid1->SetRow(0);
            w.Grid1->SetCol(0);
            w.Montando = false;
            w.setEnabled(true);
            w.show();
            w.Activar();
            w.Grid1->SetRow(1);
            w.Grid1->SetCol(columna);
            w.Grid1_Click();
        } else {
            w.Funcion = produccion ? 3 : 1;
            w.show();
            w.Activar();
            if (produccion) {
                w.Label5->show();
                w.Maquina->show();
                picks.Elegir({AgregarLugar(), AgregarOperador(), prod});
                w.Pedido_Click();
                w.Cliente_Click();  // the operator, then the product of the first row
            } else {
                w.ElCliente = cliente;
                picks.Elegir({prod});
                w.Grid1->SetRow(1);
                w.Grid1->SetCol(1);
                w.Grid1_Click();
            }
        }
        QVERIFY(w.Casilla->isVisible());
        QCOMPARE(w.Grid1->Col(), columna);
        Escribo(w.Casilla, texto, pegado);
        if (!campo.isEmpty() && !m.mensajes.isEmpty()) {
            // Refused at the cell's end: the editor keeps the text as typed.
            QVERIFY(w.Casilla->isVisible());
            QCOMPARE(w.Casilla->text(), texto);
        }
        if (produccion) {
            picks.Elegir({AgregarMaquina()});
            w.Maquina_Click();
        }
        m.Responder({vbYes});
        w.Aceptar_Click();

        const QString tabla = produccion ? QStringLiteral("Producción") : QStringLiteral("PedidoClienteDetalle");
        const auto lineas = Filas(Mod(), QStringLiteral("Select Cantidad, CantidadDecimal from %1").arg(tabla));
        if (campo.isEmpty()) {
            QVERIFY2(lineas.size() == 1, qPrintable(m.mensajes.join(QLatin1Char('|'))));
            QCOMPARE(lineas[0].value(0).toInt(), sacos);
            QCOMPARE(lineas[0].value(1).toDouble(), static_cast<double>(gramos) / 1000.0);
            if (produccion)
                QCOMPARE(Valor(Conexion(BD::Principal), QStringLiteral("Select CantidadDecimal from Entrada")).toDouble(),
                         static_cast<double>(gramos) / 1000.0);
            return;
        }
        // Nothing of the text is stored (the edited order keeps its line),
        // and the first message names the cell.
        QVERIFY2(m.mensajes.value(0).contains(campo), qPrintable(m.mensajes.join(QLatin1Char('|'))));
        if (edicion) {
            QCOMPARE(lineas.size(), 1);
            QCOMPARE(lineas[0].value(0).toInt(), antes.Sacos);
            QCOMPARE(lineas[0].value(1).toDouble(), static_cast<double>(antes.Gramos) / 1000.0);
        } else {
            QVERIFY(lineas.isEmpty());
            QCOMPARE(Valor(Conexion(BD::Principal), QStringLiteral("Select count(*) from Entrada")).toInt(), 0);
        }
    }

    // Each editor of rows (an order, the sacks received of a reception, the
    // sacks produced): Esc in the cell editor drops only that edit; Esc on
    // the window with rows not stored asks, and No keeps every row; a save
    // refused for a row opens that row's cell with its text selected, and
    // the keys typed then, with Enter, are what is stored.
    void editoresRechazoTeclasYEsc_data() {
        QTest::addColumn<int>("funcion");
        QTest::addColumn<QString>("tabla");
        QTest::newRow("pedido") << 1 << QStringLiteral("PedidoClienteDetalle");
        QTest::newRow("sacos recibidos") << 2 << QStringLiteral("RecepcionesDetalle");
        QTest::newRow("sacos producidos") << 3 << QStringLiteral("Producción");
    }
    void editoresRechazoTeclasYEsc() {
        QFETCH(int, funcion);
        QFETCH(QString, tabla);
        CarpetaPrueba c;
        MensajesGuionados m;
        const RecepcionesRegistradas registradas;
        const int a = AgregarProducto({.nombre = QStringLiteral("INICIO SACOS"), .tamanoLote = 40});
        const int b = AgregarProducto({.nombre = QStringLiteral("ENGORDE SACOS"), .tamanoLote = 30});
        Picks picks;
        picks.Elegir({a, b, 0});
        frmPedidos w;
        w.Funcion = funcion;
        if (funcion == 2) w.Recepcion = AgregarRecepcion({.tipo = 3, .proveedor = AgregarProveedor(), .chofer = AgregarChofer(),
                                                          .vehiculo = AgregarVehiculo()});
        if (funcion == 3) {
            w.ElOperador = AgregarOperador();
            w.ElLugar = AgregarLugar();
            w.LaMaquina = AgregarMaquina();
            w.Pedido->setText(QStringLiteral("GALPON 1"));
            w.Cliente->setText(QStringLiteral("OPERADOR DE PRUEBA"));
            w.Maquina->setText(QStringLiteral("ENSACADORA 1"));
        }
        w.show();
        w.activateWindow();
        w.Activar();
        if (funcion == 1) w.ElCliente = AgregarCliente();  // as the client pick leaves it
        QTRY_VERIFY_WITH_TIMEOUT(w.isActiveWindow(), 10000);
        // Typed as the clerk types: into the widget that has the focus.
        auto tecleo = [](const QString& texto) {
            QWidget* foco = QApplication::focusWidget();
            QVERIFY(foco);
            QTest::keyClicks(foco, texto);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        };
        auto filas = [&] {
            QList<QStringList> r;
            for (int f = 1; f < w.Grid1->Rows(); ++f)
                r << QStringList{w.Grid1->TextMatrix(f, ColPedido::Producto), w.Grid1->TextMatrix(f, ColPedido::Sacos),
                                 w.Grid1->TextMatrix(f, ColPedido::Kilos)};
            return r;
        };
        w.Grid1->SetRow(1);
        w.Grid1->SetCol(ColPedido::Ticket);
        w.Grid1_Click();  // the product of row 1, then its sacks
        tecleo(QStringLiteral("10"));
        tecleo(QStringLiteral("5"));  // row 2; the third row's pick is left
        const QList<QStringList> tecleadas = {{QString::number(a), QStringLiteral("10"), QStringLiteral("400")},
                                              {QString::number(b), QStringLiteral("5"), QStringLiteral("150")},
                                              {QString(), QString(), QString()}};
        QCOMPARE(filas(), tecleadas);
        QVERIFY(w.FilasSinGuardar());

        // Esc in the cell editor: the edit is dropped, the window stays, nothing is asked.
        w.Grid1->SetRow(2);
        w.Grid1->SetCol(ColPedido::Sacos);
        w.Grid1_Click();
        QVERIFY(w.Casilla->hasFocus());
        QTest::keyClicks(w.Casilla, QStringLiteral("7"));
        QTest::keyClick(w.Casilla, Qt::Key_Escape);
        QVERIFY(!w.Casilla->isVisible());
        QVERIFY(w.isVisible());
        QVERIFY(m.preguntas.isEmpty());
        QCOMPARE(filas(), tecleadas);

        // Esc on the window with the rows not stored: asked; No keeps every row.
        m.Responder({vbNo});
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_Escape);
        QCOMPARE(m.preguntas,
                 QStringList{QStringLiteral("Hay filas escritas que no se han guardado. ¿Desea cerrar la ventana sin guardarlas?")});
        QCOMPARE(m.titulosPreguntas.value(0), QStringLiteral("Atención..."));
        QVERIFY(w.isVisible());
        const QList<QStringList> quedan = filas();
        for (int f = 0; f < tecleadas.size(); ++f) QCOMPARE(quedan.value(f), tecleadas[f]);
        m.Limpiar();

        // A save refused for row 1 (its lot size changed at another station):
        // the cell's editor takes the keys; "10" and Enter are stored.
        OtraEstacion(Sesion.RutaBDPrincipal, {QStringLiteral("UPDATE Productos SET TamañoLote = 50 WHERE Código = %1").arg(a)});
        if (funcion == 1) m.Responder({vbYes});
        w.Aceptar_Click();
        QVERIFY2(m.mensajes.value(0).contains(QStringLiteral("INICIO SACOS (fila 1)")), qPrintable(m.mensajes.join(u'|')));
        QCOMPARE(Valor(Mod(), QStringLiteral("SELECT count(*) FROM %1").arg(tabla)).toInt(), 0);
        QCOMPARE(w.Grid1->Row(), 1);
        QCOMPARE(w.Grid1->Col(), ColPedido::Sacos);
        QVERIFY(w.Casilla->isVisible());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.Casilla));
        QCOMPARE(w.Casilla->selectedText(), QStringLiteral("10"));
        m.Limpiar();
        picks.Elegir({0});
        tecleo(QStringLiteral("10"));
        QCOMPARE(w.Grid1->TextMatrix(1, ColPedido::Kilos), QStringLiteral("500"));
        if (funcion == 1) m.Responder({vbYes});
        w.Aceptar_Click();
        const auto guardadas =
            Filas(Mod(), QStringLiteral("SELECT Producto, Cantidad, CantidadDecimal FROM %1 ORDER BY Producto").arg(tabla));
        QVERIFY2(guardadas.size() == 2, qPrintable(m.mensajes.join(u'|')));
        QCOMPARE(guardadas[0].value(0).toInt(), a);
        QCOMPARE(guardadas[0].value(1).toInt(), 10);
        QCOMPARE(guardadas[0].value(2).toDouble(), 500.0);
        QCOMPARE(guardadas[1].value(1).toInt(), 5);
        QCOMPARE(guardadas[1].value(2).toDouble(), 150.0);
        QVERIFY(!w.FilasSinGuardar());
        if (funcion != 1) {
            QVERIFY(!w.isVisible());
            return;
        }
        // The new order's window stays, emptied: Esc closes it without a
        // question; with a row typed, Yes closes it.
        m.Limpiar();
        picks.Elegir({b, 0});
        w.Grid1_Click();
        tecleo(QStringLiteral("3"));
        m.Responder({vbYes});
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_Escape);
        QCOMPARE(m.preguntas.size(), 1);
        QVERIFY(!w.isVisible());
    }

    // A total over cells the window cannot read sums the others and says,
    // beside its figure, how many it left out; removing such a row takes its
    // mark away.
    void totalesConCeldasIlegibles_data() {
        QTest::addColumn<int>("funcion");
        QTest::newRow("pedido") << 1;
        QTest::newRow("sacos recibidos") << 2;
    }
    void totalesConCeldasIlegibles() {
        QFETCH(int, funcion);
        CarpetaPrueba c;
        Ventana1 v(funcion);
        FilaLlena(v.w, 1, 1, QStringLiteral("10"), QStringLiteral("1.234.567,89"), QStringLiteral("40"));
        FilaLlena(v.w, 2, 2, QStringLiteral("9.223.372.036.854.775.807"), QStringLiteral("80,1234"), QStringLiteral("40"));
        FilaLlena(v.w, 3, 3, QStringLiteral("330"), QStringLiteral("20"), QStringLiteral("40"));
        v.w.HagoSuma();
        QCOMPARE(v.w.CantidadCantidadesSeleccionadas->text(), QStringLiteral("1.234.588 (1 sin sumar)"));
        QCOMPARE(v.w.CantidadUnidadesSeleccionadas->text(), QStringLiteral("340 (1 sin sumar)"));
        QCOMPARE(v.w.CantidadUnidadesSeleccionadas->toolTip(), QStringLiteral("340 (1 sin sumar)"));
        // Each total whole in its label.
        for (QLabel* l : {v.w.CantidadCantidadesSeleccionadas, v.w.CantidadUnidadesSeleccionadas})
            QVERIFY2(l->contentsRect().width() >= l->fontMetrics().horizontalAdvance(l->text()), qPrintable(l->text()));
        MensajesGuionados m;
        m.Responder({vbYes});
        v.Clic(2, ColPedido::Quitar);
        QCOMPARE(v.w.CantidadCantidadesSeleccionadas->text(), QStringLiteral("1.234.588"));
        QCOMPARE(v.w.CantidadUnidadesSeleccionadas->text(), QStringLiteral("340"));
    }

    // The kilograms of received and produced sacks are weights to the gram:
    // their total is the exact sum, rounded once.
    void totalesDeSacosPesadosSumanExacto_data() {
        QTest::addColumn<int>("funcion");
        QTest::newRow("sacos recibidos") << 2;
        QTest::newRow("sacos producidos") << 3;
    }
    void totalesDeSacosPesadosSumanExacto() {
        QFETCH(int, funcion);
        CarpetaPrueba c;
        Ventana1 v(funcion);
        const QString kilos[] = {QStringLiteral("12,5"), QStringLiteral("1234,5"), QStringLiteral("1234,5"), QStringLiteral("12,5")};
        for (int f = 1; f <= 4; ++f) FilaLlena(v.w, f, f, QStringLiteral("1"), kilos[f - 1], QStringLiteral("40"));
        v.w.HagoSuma();
        QCOMPARE(v.w.CantidadCantidadesSeleccionadas->text(), QStringLiteral("2.494"));
        QCOMPARE(v.w.CantidadUnidadesSeleccionadas->text(), QStringLiteral("4"));
        // A row removed takes off what it added, exactly.
        v.w.MontoResta(12.5, 1);
        QCOMPARE(v.w.CantidadCantidadesSeleccionadas->text(), QStringLiteral("2.482"));
        v.w.MontoResta(0.5, 0);
        QCOMPARE(v.w.CantidadCantidadesSeleccionadas->text(), QStringLiteral("2.481"));
    }

    void modosDeRecepcionYProduccion() {
        CarpetaPrueba c;
        MensajesGuionados m;
        const int lugar = AgregarLugar();
        const int operador = AgregarOperador();
        const int maquina = AgregarMaquina();
        const int prod = AgregarProducto({.tamanoLote = 40});
        QVector<FilaPedido> leidas;
        int operadorLeido = 0;
        bool resultado = true;
        RegistrarOperacion(kOperGuardoProduccion, [&](QWidget* llamador, const QVariantList&) {
            auto* w = dynamic_cast<frmPedidos*>(llamador);
            leidas = w->FilasGrilla();
            operadorLeido = w->ElOperador;
            return QVariant(resultado);
        });
        Picks picks;
        picks.Elegir({lugar, operador, prod, 0, maquina});
        Ventana1 v(3);
        v.w.Label5->show();
        v.w.Maquina->show();
        // Each pick box opens by keyboard, as by a click: F4, Enter, Alt+Down.
        QTest::keyClick(v.w.Pedido, Qt::Key_F4);
        QTest::keyClick(v.w.Cliente, Qt::Key_Return);  // the operator pick goes on to the product
        v.Teclear(QStringLiteral("5"));
        QTest::keyClick(v.w.Maquina, Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(picks.titulos, (QStringList{QStringLiteral("Buscando Ubicación..."), QStringLiteral("Buscando Operador..."),
                                             QStringLiteral("Buscando Producto..."), QStringLiteral("Buscando Producto..."),
                                             QStringLiteral("Buscando Máquina...")}));
        QCOMPARE(picks.bases.value(0), Sesion.RutaBDModulo);
        QCOMPARE(picks.bases.value(2), QString());
        QCOMPARE(v.w.ElLugar, lugar);
        QCOMPARE(v.w.LaMaquina, maquina);
        v.w.Aceptar_Click();
        QVERIFY(m.mensajes.isEmpty());
        QCOMPARE(operadorLeido, operador);
        QCOMPARE(leidas.size(), 2);
        QCOMPARE(leidas[0].Gramos, 200'000);
        QVERIFY(v.w.Listo);
        QCOMPARE(v.w.NuevaCantidad, 5);
        QCOMPARE(v.w.NuevaCantidadDecimal, 200.0);
        QCOMPARE(v.w.CantidadItems, 1);
        QVERIFY(!v.w.isVisible());

        // Mode 2 lists only sack products; a failed save leaves the window
        // open with the row as typed and Listo false; Salir then closes it.
        RegistrarOperacion(kOperGuardoDetalleRecepcion, [&](QWidget*, const QVariantList&) { return QVariant(false); });
        picks.titulos.clear();
        picks.Elegir({prod});
        Ventana1 r(2);
        r.Clic(1, 1);
        QVERIFY(picks.consultas.last().contains(QStringLiteral("TamañoLote>1")));
        r.Teclear(QStringLiteral("2"));
        r.w.Aceptar_Click();
        QVERIFY(!r.w.Listo);
        QCOMPARE(r.w.NuevaCantidad, 0);
        QVERIFY(r.w.isVisible());
        QCOMPARE(r.Celda(1, ColPedido::Sacos), QStringLiteral("2"));
        QCOMPARE(r.Celda(1, ColPedido::Kilos), QStringLiteral("80"));
        r.w.Salir_Click();
        QVERIFY(!r.w.Listo);
        QVERIFY(!r.w.isVisible());
        LimpiarRegistro();
    }
};

QTEST_MAIN(PruebaVentanaPedidos)
#include "test_frmPedidos.moc"
