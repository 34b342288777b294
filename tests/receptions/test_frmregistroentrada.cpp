// The reception register driven offscreen: the menu entries, the list and
// "+", the picks and the in-cell editor, the entry and exit weighings through
// the scale dialog, the sack items through the order item editor and the
// items viewer, the exit weighing of a sacks reception through the dispatch
// weighing window, the reprint, the deletion and the annulment. Dialogs are
// answered as a user would: picks by code, weights typed.
#include "core/AnilloReportes.h"
#include "platform/sqlite/BaseDatos.h"
#include "core/Registro.h"
#include "core/Sesion.h"
#include "core/frmBuscador.h"
#include "core/frmMostrarItems.h"
#include "orders/frmPedidos.h"
#include "platform/controles/Grilla.h"
#include "platform/controles/MarcaCambios.h"
#include "platform/controles/SelectorFecha.h"
#include "receptions/Recepciones.h"
#include "receptions/RegistroRecepciones.h"
#include "receptions/SalidaSacos.h"
#include "receptions/Produccion.h"
#include "receptions/frmRegProduccion.h"
#include "receptions/frmRegistroEntrada.h"
#include "receptions/GuardadosEditor.h"
#include "support/Apoyo.h"
#include "support/ApoyoRecepciones.h"
#include "support/EscrituraEntreLecturas.h"
#include "support/ReportesGrabados.h"
#include "support/Semillas.h"
#include "core/EnlaceRegistro.h"
#include "tables/Comparacion.h"
#include "weighing/Pesaje.h"
#include "weighing/frmPesarCarga.h"
#include "weighing/frmTomaPesoRomana.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QClipboard>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTextLayout>
#include <cmath>
#include <QGuiApplication>
#include <QtTest>
#include <optional>
#include <deque>
#include <functional>
#include <memory>

namespace {

// Answers every modal window: picks by code (0 cancels), scale readings by
// typed text (empty cancels), and the editor, viewer and weighing windows by
// the test's functions.
class Guion {
public:
    Guion()
        : modal_([this](QDialog& d) -> int {
              ++ventanas;
              if (auto* b = dynamic_cast<frmBuscador*>(&d)) return Pick(*b);
              if (auto* r = dynamic_cast<frmTomaPesoRomana*>(&d)) return Romana(*r);
              if (auto* e = dynamic_cast<frmPedidos*>(&d)) return editor ? editor(*e) : int(QDialog::Rejected);
              if (auto* v = dynamic_cast<frmMostrarItems*>(&d)) return visor ? visor(*v) : int(QDialog::Rejected);
              if (auto* p = dynamic_cast<frmPesarCarga*>(&d)) return pesaje ? pesaje(*p) : int(QDialog::Rejected);
              return int(QDialog::Rejected);
          }) {}
    std::deque<int> picks;
    std::deque<QString> pesos;
    QStringList titulos;      // captions of the picks and scale dialogs
    QStringList bases;        // database of each pick
    QList<int> casos;         // scale cases
    int ventanas = 0;
    std::function<void()> durante;  // runs while a scale dialog is open
    std::function<int(frmPedidos&)> editor;
    std::function<int(frmMostrarItems&)> visor;
    std::function<int(frmPesarCarga&)> pesaje;

private:
    int Pick(frmBuscador& b) {
        titulos << b.windowTitle();
        bases << b.LaBase;
        const int codigo = picks.empty() ? 0 : picks.front();
        if (!picks.empty()) picks.pop_front();
        if (codigo > 0) b.LlenoLista(codigo);
        if (codigo <= 0 || b.FilasListadas() == 0) {
            b.Salir_Click();
            return QDialog::Rejected;
        }
        b.ResaltoFila(0);
        b.Aceptar_Click();
        return QDialog::Accepted;
    }
    int Romana(frmTomaPesoRomana& r) {
        titulos << r.windowTitle();
        casos << r.ElCaso;
        if (durante) durante();
        r.Activar();
        const QString peso = pesos.empty() ? QString() : pesos.front();
        if (!pesos.empty()) pesos.pop_front();
        if (peso.isEmpty()) {
            r.Command2->click();
        } else {
            r.Peso->setText(peso);
            r.Aceptar->click();
        }
        return r.result();
    }
    ModalGuionado modal_;
};

// A register of the given mode, shown and activated (which lists today).
struct Registro {
    explicit Registro(int funcion) {
        w.Funcion = funcion;
        w.show();
        w.Activar();
    }
    void Clic(int fila, int col) {
        w.Grid1->SetRow(fila);
        w.Grid1->SetCol(col);
        w.Grid1_Click();
    }
    QString Celda(int fila, int col) const { return w.Grid1->TextMatrix(fila, col); }
    int Imagen(int fila, int col) const { return w.ImageList1.Indice(w.Grid1->CellPicture(fila, col)); }
    int Fila(qint64 codigo) const {
        for (int r = 1; r < w.Grid1->Rows(); ++r)
            if (Celda(r, ColRecep::CodigoRegistro).toLongLong() == codigo) return r;
        return -1;
    }
    frmRegistroEntrada w;
};

struct Maestros {
    int proveedor = AgregarProveedor({.nombre = QStringLiteral("AGRO SUR")});
    int chofer = AgregarChofer(QStringLiteral("PEDRO PEREZ"), QStringLiteral("V-1"));
    int vehiculo = AgregarVehiculo({.placas = QStringLiteral("AB123CD")});
    int materia = AgregarProducto({.nombre = QStringLiteral("MAIZ"), .categoria = 1});
    int lugar = AgregarLugar(QStringLiteral("SILO 2"));
};

// A sacks reception of those masters with two stored items, 10 sacks and
// 400 kg of `a` and 5 sacks and 150 kg of `b`; `item` is the first one's code.
struct RecepcionSacos : Maestros {
    int a = AgregarProducto({.nombre = QStringLiteral("POLLO INICIO"), .tamanoLote = 40});
    int b = AgregarProducto({.nombre = QStringLiteral("CERDO ENGORDE"), .tamanoLote = 30});
    int rec = AgregarRecepcion({.tipo = 3, .proveedor = proveedor, .chofer = chofer, .vehiculo = vehiculo, .numero = 31});
    qint64 item = Items();

private:
    qint64 Items() const {
        Ejecutar(M(), QStringLiteral("INSERT INTO RecepcionesDetalle (Recepción, Producto, Cantidad, CantidadDecimal) VALUES "
                                     "(?, ?, 10, 400), (?, ?, 5, 150)"),
                 {rec, a, rec, b});
        return Valor(M(), QStringLiteral("SELECT MIN(Código) FROM RecepcionesDetalle WHERE Recepción = ?"), {rec}).toLongLong();
    }
};

}  // namespace

class PruebaFrmRegistroEntrada : public QObject {
    Q_OBJECT
    std::optional<Escena> escena;
    std::unique_ptr<MensajesGuionados> msg;

    // Another station changes the reception (`otra`, a SET clause) while
    // the box is open; Enter is refused naming `cambio` and writes nothing.
    // Returns the reception as the other station left it.
    QSqlRecord EnterRechazado(Registro& r, int rec, int numero, const QString& otra, const QString& cambio) {
        OtraEstacion(Sesion.RutaBDModulo, {QStringLiteral("UPDATE Recepciones SET %1 WHERE Código = %2").arg(otra).arg(rec)});
        const QSqlRecord guardada = Rec(rec);
        QTest::keyClick(r.w.Casilla, Qt::Key_Return);
        [&] {
            QCOMPARE(msg->mensajes, QStringList{QStringLiteral("La recepción %1 fue modificada desde otra estación: %2. No se guardó nada.")
                                                        .arg(numero)
                                                        .arg(cambio) +
                                                    QChar(13) + Comparacion::kOfrezco});
            QCOMPARE(Rec(rec), guardada);
        }();
        return guardada;
    }

    int Completa(int tipo, const Maestros& m, double pesoInicial = 0, int producto = -1) {
        return AgregarRecepcion({.tipo = tipo, .proveedor = m.proveedor, .producto = producto < 0 ? m.materia : producto,
                                 .chofer = m.chofer, .vehiculo = m.vehiculo, .lugar = m.lugar, .pesoInicial = pesoInicial});
    }

private slots:
    void init() {
        escena.emplace(kMomento, 2);
        msg = std::make_unique<MensajesGuionados>();
        Sesion.PuedePesarManual = true;
        Sesion.PuedeEliminarRecepcion = true;
        Sesion.PuedeModificarUbicacion = false;
        Sesion.PuedeCambiarMaterialRecep = false;
        RegistrarRecepciones();
    }
    void cleanup() {
        LimpiarRegistro();
        msg.reset();
        escena.reset();
    }

    // ---------------------------------------------------------------- menu and layout

    void menu_data() {
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<int>("funcion");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("1") << "mnuRecepEntrada" << 1 << "Registro de Entradas de Materia Prima";
        QTest::newRow("2") << "mnuRecepEntradaProd" << 2 << "Registro de Entradas de Producto Terminado GRANEL";
        QTest::newRow("3") << "mnuRecepEntradaProdSacos" << 3 << "Registro de Entradas de Producto Terminado SACOS";
        QTest::newRow("4") << "mnuRecepEntradaAnulacion" << 4 << "Anulación de Entradas";
    }
    void menu() {
        QFETCH(QString, entrada);
        QFETCH(int, funcion);
        QFETCH(QString, titulo);
        int visto = 0;
        QString tituloVisto;
        bool mas = false;
        int anchoReimprimir = -1, anchoEstado = -1;
        ModalGuionado modal([&](QDialog& d) {
            auto* w = dynamic_cast<frmRegistroEntrada*>(&d);
            if (!w) return int(QDialog::Rejected);
            visto = w->Funcion;
            tituloVisto = w->windowTitle();
            w->Activar();
            mas = !w->Command1->isHidden();
            anchoReimprimir = w->Grid1->ColWidth(ColRecep::Reimprimir);
            anchoEstado = w->Grid1->ColWidth(ColRecep::Estado);
            return int(QDialog::Rejected);
        });
        QVariantMap d;
        d.insert(QStringLiteral("Ajustes"), QVariantList{QVariantList{QStringLiteral("Funcion"), funcion},
                                                         QVariantList{QStringLiteral("Caption"), titulo}});
        LlamarOperacion(entrada, nullptr, {d});
        QCOMPARE(visto, funcion);
        QCOMPARE(tituloVisto, titulo);
        // The annulment register creates no receptions, hides the reprint
        // column and shows the state.
        QCOMPARE(mas, funcion != 4);
        QCOMPARE(anchoReimprimir == 0, funcion == 4);
        QCOMPARE(anchoEstado > 0, funcion == 4);
    }

    // Narrower than the design width snaps back; at exactly that width the
    // grid's letters are 7 points; wider, they grow with the columns (in
    // quarter points) up to 10, so a value that fits at the design width
    // is never cut.
    void disposicion() {
        Registro r(1);
        r.w.setWindowState(Qt::WindowNoState);
        r.w.resize(600, 300);
        QCOMPARE(r.w.width(), PixelesDeTwips(15090));
        QCOMPARE(r.w.Grid1->font().pointSizeF(), 7.0);
        r.w.resize(2000, 700);
        QCOMPARE(r.w.Grid1->font().pointSizeF(), 10.0);
        r.w.resize(1300, 700);
        QCOMPARE(r.w.Grid1->font().pointSizeF(), 9.0);
        QCOMPARE(r.w.Grid1->width(), 1300 - PixelesDeTwips(300));
        // Wide enough for an eight-digit number at 10 points.
        QCOMPARE(r.w.Grid1->ColWidth(ColRecep::Numero), 1000);
        QCOMPARE(r.w.Grid1->ColWidth(ColRecep::Reimprimir), 300);
        QVERIFY(r.w.Grid1->ColWidth(ColRecep::NombreProveedor) > 2000);
    }

    // At 1366 x 768 with the largest values (names, plates and guides longer
    // than any stored in the sample plant, weights of 99.999.999.999,99, the
    // newest number and a large count), every shown column holds its header
    // and each cell whole, in every mode; past the window the grid scrolls
    // sideways, and a cell an operation rewrites longer widens its column.
    void valoresMayoresEnteros_data() {
        QTest::addColumn<int>("funcion");
        QTest::newRow("materia prima") << 1;
        QTest::newRow("sacos") << 3;
        QTest::newRow("anulación") << 4;
    }
    void valoresMayoresEnteros() {
        QFETCH(int, funcion);
        const int proveedor = AgregarProveedor({.nombre = QStringLiteral("AGROPECUARIA Y DISTRIBUIDORA DE MATERIAS PRIMAS MONTEVERDE WM, C.A.")});
        const int chofer = AgregarChofer(QStringLiteral("MAXIMILIANO WENCESLAO MONTENEGRO WALDHEIM"), QStringLiteral("V-99999999"));
        const int vehiculo = AgregarVehiculo({.placas = QStringLiteral("WWM999WWMW")});
        const int producto = AgregarProducto({.nombre = QStringLiteral("HARINA DE SOYA DESGRASADA 48% PROTEINA MOLIDA FINA GRADO MW PREMIUM"), .categoria = 1});
        const int lugar = AgregarLugar(QStringLiteral("GALPON NORTE WM 99 SILO MWMWMW"));
        FijoContador("NúmeroRecepción", 99999990);
        for (int i = 0; i < 3; ++i) {
            const int rec = AgregarRecepcion({.tipo = funcion == 4 ? 1 : funcion, .proveedor = proveedor, .producto = i == 1 && funcion == 3 ? 0 : producto,
                                              .chofer = chofer, .vehiculo = vehiculo, .lugar = lugar, .pesoInicial = 99999999999.99,
                                              .pesoFinal = i == 2 ? 0 : 0.01, .ticket = funcion == 4 ? 1 : 0});
            Ejecutar(M(), QStringLiteral("UPDATE Recepciones SET PesoExt = ?, GuiaTraslado = ?, Unidades = ? WHERE Código = ?"),
                     {99999999999.99, QStringLiteral("GT-9999999999-MWMWMW-2024"), 999999999, rec});
        }
        Registro r(funcion);
        r.w.setWindowState(Qt::WindowNoState);
        r.w.resize(1366, 740);
        QCOMPARE(r.w.Grid1->Rows(), 4);
        Grilla* g = r.w.Grid1;
        const auto cortadas = [&] {
            QStringList fallas;
            const int margen = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1);
            const int margenCabecera = 2 * g->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, g->horizontalHeader());
            for (int c = 0; c < g->Cols(); ++c) {
                if (g->isColumnHidden(c)) continue;
                const int ancho = g->columnWidth(c);
                const QString cabecera = g->TextMatrix(0, c);
                if (g->horizontalHeader()->fontMetrics().horizontalAdvance(cabecera) + margenCabecera > ancho)
                    fallas << QStringLiteral("cabecera %1 \"%2\"").arg(c).arg(cabecera);
                for (int f = 1; f < g->Rows(); ++f) {
                    const QString texto = g->TextMatrix(f, c);
                    if (texto.isEmpty()) continue;
                    const QPixmap imagen = g->CellPicture(f, c);
                    // The text laid out on the grid's screen, as the cells paint it.
                    QTextLayout capa(texto, g->font(), g->viewport());
                    capa.beginLayout();
                    const QTextLine linea = capa.createLine();
                    capa.endLayout();
                    const int falta = int(std::ceil(linea.naturalTextWidth())) + margen + 1 +
                                      (imagen.isNull() ? 0 : int(imagen.deviceIndependentSize().width()) + 4);
                    if (falta > ancho || !g->model()->index(f - 1, c).data(Qt::ToolTipRole).isNull())
                        fallas << QStringLiteral("fila %1 columna %2 \"%3\": %4 px de %5").arg(f).arg(c).arg(texto).arg(ancho).arg(falta);
                }
            }
            return fallas;
        };
        QTRY_COMPARE(cortadas(), QStringList());
        // Wider than the window: the grid scrolls sideways to its last column.
        int total = 0;
        for (int c = 0; c < g->Cols(); ++c)
            if (!g->isColumnHidden(c)) total += g->columnWidth(c);
        QVERIFY(total > g->viewport()->width());
        // The scroll bar follows the widths when the events in hand are done.
        QTRY_VERIFY(g->horizontalScrollBar()->maximum() >= total - g->viewport()->width());
        // A cell rewritten longer by an operation.
        g->SetTextMatrix(2, ColRecep::Guia, QStringLiteral("GT-9999999999-MWMWMW-2024-WMWMWMWMWMWMWM"));
        QTRY_COMPARE(cortadas(), QStringList());
    }

    // ---------------------------------------------------------------- list and "+"

    void listaYNueva() {
        Maestros m;
        FijoContador("NúmeroRecepción", 20);
        const int completa = Completa(1, m, 20000);
        const int incompleta = AgregarRecepcion({.tipo = 1});
        AgregarRecepcion({.tipo = 1, .fecha = kHoy.addDays(-1)});
        Registro r(1);
        QCOMPARE(r.w.Grid1->Rows(), 3);
        QCOMPARE(r.Celda(1, ColRecep::CodigoRegistro).toInt(), incompleta);
        QCOMPARE(r.Celda(2, ColRecep::CodigoRegistro).toInt(), completa);
        QCOMPARE(r.Imagen(1, ColRecep::Eliminar), 2);
        QCOMPARE(r.Imagen(2, ColRecep::Eliminar), 0);
        QCOMPARE(r.Celda(2, ColRecep::Llegada), QStringLiteral("08:00"));

        r.w.Command1_Click();
        r.w.Command1_Click();
        QCOMPARE(r.w.Grid1->Rows(), 5);
        QCOMPARE(r.Celda(1, ColRecep::Numero), QStringLiteral("25"));
        QCOMPARE(r.Celda(2, ColRecep::Numero), QStringLiteral("24"));
        QCOMPARE(r.Celda(1, ColRecep::Fecha), QStringLiteral("15/03/2024"));
        QCOMPARE(r.Imagen(1, ColRecep::Eliminar), 2);
        QCOMPARE(r.Imagen(2, ColRecep::Eliminar), 3);
        QCOMPARE(r.Imagen(3, ColRecep::Eliminar), 3);
        QCOMPARE(r.w.Grid1->Row(), 1);
        QCOMPARE(r.w.Grid1->Col(), int(ColRecep::Eliminar));
        QCOMPARE(Num(M(), QStringLiteral("SELECT Tipo FROM Recepciones WHERE Número = 25")), 1);

        // Enter in a picker reads the period again.
        r.w.FF->SetValue(kHoy.addDays(-1));
        QTest::keyClick(r.w.FF, Qt::Key_Return);
        QCOMPARE(r.w.Grid1->Rows(), 6);
        r.w.FF->SetValue(kHoy.addDays(1));
        QTest::keyClick(r.w.FFF, Qt::Key_Return);
        QCOMPARE(r.w.Grid1->Rows(), 1);
        QCOMPARE(r.w.Grid1->TextMatrix(0, ColRecep::Romana), QStringLiteral("Romana"));
    }

    // Stored texts holding tabs or line breaks (a guide pasted from a
    // spreadsheet, a supplier name written by another program) stay in
    // their cells: every row keeps its own reception's key and links.
    void textosConTabuladores_data() {
        QTest::addColumn<QString>("guia");
        QTest::addColumn<QString>("proveedor");
        QTest::newRow("one tab each") << "G-1\t7" << "AGRO\tSUR";
        QTest::newRow("many tabs") << "\t\t\t\t\t\t\t\t" << "A\tB\tC\tD\tE\tF";
        QTest::newRow("leading and trailing") << "\tG" << "AGRO SUR\t";
        QTest::newRow("line breaks") << "G-1\r\n7" << "AGRO\nSUR";
        QTest::newRow("tab only") << "\t" << "\t";
    }
    void textosConTabuladores() {
        QFETCH(QString, guia);
        QFETCH(QString, proveedor);
        Maestros m;
        Ejecutar(P(), QStringLiteral("UPDATE Proveedores SET Nombre = ? WHERE Código = ?"), {proveedor, m.proveedor});
        const int a = Completa(1, m, 20000);
        const int b = Completa(1, m);
        Ejecutar(M(), QStringLiteral("UPDATE Recepciones SET GuiaTraslado = ? WHERE Código = ?"), {guia, a});
        Registro r(1);
        QCOMPARE(r.w.Grid1->Rows(), 3);
        for (const int codigo : {a, b}) {
            const int f = r.Fila(codigo);
            QVERIFY(f > 0);
            QCOMPARE(r.Celda(f, ColRecep::Proveedor).toInt(), m.proveedor);
            QCOMPARE(r.Celda(f, ColRecep::Producto).toInt(), m.materia);
            QCOMPARE(r.Celda(f, ColRecep::Chofer).toInt(), m.chofer);
            QCOMPARE(r.Celda(f, ColRecep::Lugar).toInt(), m.lugar);
            QCOMPARE(r.Celda(f, ColRecep::NombreProveedor).trimmed(), proveedor.trimmed());
        }
        QCOMPARE(r.Celda(r.Fila(a), ColRecep::Guia).trimmed(), guia.trimmed());
        QCOMPARE(r.Celda(r.Fila(b), ColRecep::Guia).trimmed(), QString());
    }

    // By keyboard: Insert is the key of "+", Tab reaches the grid, the arrows
    // move to a cell, Enter acts on it as a click does and the focus comes
    // back to the grid; Esc closes.
    void porTeclado() {
        Maestros m;
        Registro r(1);
        r.w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&r.w));
        // Insert presses "+" (shortcuts are the platform's: tried under openbox).
        QCOMPARE(r.w.Command1->shortcut(), QKeySequence(Qt::Key_Insert));
        r.w.Command1->click();
        QCOMPARE(r.w.Grid1->Rows(), 2);
        for (int i = 0; i < 10 && !r.w.Grid1->hasFocus(); ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(r.w.Grid1->hasFocus());
        r.w.Grid1->SetRow(1);
        r.w.Grid1->SetCol(ColRecep::Fecha);
        QTest::keyClick(r.w.Grid1, Qt::Key_Right);
        QCOMPARE(r.w.Grid1->Col(), int(ColRecep::NombreProveedor));
        Guion g;
        g.picks = {m.proveedor};
        QTest::keyClick(r.w.Grid1, Qt::Key_Return);
        QCOMPARE(g.titulos, QStringList{QStringLiteral("Buscando Proveedor...")});
        QCOMPARE(r.Celda(1, ColRecep::NombreProveedor), QStringLiteral("AGRO SUR"));
        QVERIFY(msg->mensajes.isEmpty());
        // The grid disabled while the pick ran: the focus comes back to it.
        QTRY_VERIFY(r.w.Grid1->hasFocus());
        QTest::keyClick(r.w.Grid1, Qt::Key_Escape);
        QTRY_VERIFY(!r.w.isVisible());
    }

    // ---------------------------------------------------------------- data entry

    void picks() {
        Maestros m;
        const int rec = AgregarRecepcion({.tipo = 1});
        Registro r(1);
        Guion g;
        g.picks = {m.proveedor, m.chofer, m.vehiculo, m.lugar, m.materia};
        r.Clic(1, ColRecep::NombreProveedor);
        QCOMPARE(r.w.Grid1->Col(), 0);
        r.Clic(1, ColRecep::NombreChofer);
        r.Clic(1, ColRecep::Placas);
        r.Clic(1, ColRecep::NombreLugar);
        r.Clic(1, ColRecep::NombreProducto);
        QVERIFY(msg->mensajes.isEmpty());
        QCOMPARE(g.titulos, (QStringList{QStringLiteral("Buscando Proveedor..."), QStringLiteral("Buscando Chofer..."),
                                         QStringLiteral("Buscando Vehículo..."), QStringLiteral("Buscando Ubicación..."),
                                         QStringLiteral("Buscando Producto...")}));
        QCOMPARE(g.bases, (QStringList{Sesion.RutaBDPrincipal, Sesion.RutaBDModulo, Sesion.RutaBDModulo, Sesion.RutaBDModulo,
                                       Sesion.RutaBDPrincipal}));
        QCOMPARE(r.Celda(1, ColRecep::NombreProveedor), QStringLiteral("AGRO SUR"));
        QCOMPARE(r.Celda(1, ColRecep::Proveedor).toInt(), m.proveedor);
        QCOMPARE(r.Celda(1, ColRecep::NombreChofer), QStringLiteral("PEDRO PEREZ"));
        QCOMPARE(r.Celda(1, ColRecep::Chofer).toInt(), m.chofer);
        // The vehicle cell shows its plates only.
        QCOMPARE(r.Celda(1, ColRecep::Placas), QStringLiteral("AB123CD"));
        QCOMPARE(r.Celda(1, ColRecep::NombreLugar), QStringLiteral("SILO 2"));
        QCOMPARE(r.Celda(1, ColRecep::Lugar).toInt(), m.lugar);
        QCOMPARE(r.Celda(1, ColRecep::NombreProducto), QStringLiteral("MAIZ"));
        QCOMPARE(CampoRec(rec, "Proveedor").toInt(), m.proveedor);
        QCOMPARE(CampoRec(rec, "Chofer").toInt(), m.chofer);
        QCOMPARE(CampoRec(rec, "Vehículo").toInt(), m.vehiculo);
        QCOMPARE(CampoRec(rec, "Lugar").toInt(), m.lugar);
        QCOMPARE(CampoRec(rec, "Producto").toInt(), m.materia);
        QVERIFY(r.w.Grid1->isEnabled());

        // Mode 1 offers raw materials only: a finished product is not found.
        g.picks = {AgregarProducto({.categoria = 2})};
        r.Clic(1, ColRecep::NombreProducto);
        QCOMPARE(r.Celda(1, ColRecep::NombreProducto), QStringLiteral("MAIZ"));
        // A cancelled pick changes nothing and leaves the column.
        g.picks = {0};
        r.Clic(1, ColRecep::NombreProveedor);
        QCOMPARE(r.w.Grid1->Col(), int(ColRecep::NombreProveedor));
        QCOMPARE(CampoRec(rec, "Proveedor").toInt(), m.proveedor);
    }

    // Weighed in: supplier, driver, vehicle and material are closed (material
    // opens with its right); the click opens nothing and says nothing.
    void picksCerrados() {
        Maestros m;
        Completa(1, m, 20000);
        Registro r(1);
        Guion g;
        for (int c : {ColRecep::NombreProveedor, ColRecep::NombreChofer, ColRecep::Placas, ColRecep::NombreProducto,
                      ColRecep::Numero, ColRecep::Fecha})
            r.Clic(1, c);
        QCOMPARE(g.ventanas, 0);
        QVERIFY(msg->mensajes.isEmpty());
        QVERIFY(r.w.Grid1->isEnabled());
        Sesion.PuedeCambiarMaterialRecep = true;
        r.Clic(1, ColRecep::NombreProducto);
        QCOMPARE(g.titulos, QStringList{QStringLiteral("Buscando Producto...")});
    }

    // Another station changes one column (or two) of the reception between
    // the list and the clerk's Enter in the guide's box: nothing is written,
    // the one refusal names the reception and every changed column, the row
    // shows the reception as stored now with the moved cells marked, the box
    // keeps what was typed, and Enter again writes it, keeping the other
    // station's change.
    void cambioDeOtraEstacion_data() {
        QTest::addColumn<QString>("otra");       // the other station's SET ("%1" supplier, "%2" driver, "%3" vehicle, "%4" product, "%5" place, "%6" ticket)
        QTest::addColumn<QList<int>>("columnas");  // the cells that move
        QTest::addColumn<QString>("cambio");
        QTest::addColumn<bool>("escribe");         // whether Enter again writes
        using C = QList<int>;
        QTest::newRow("Num") << "Número = 999" << C{ColRecep::Numero} << "cambió su número" << true;
        QTest::newRow("Romana") << "TicketRomana = %6" << C{ColRecep::Romana, ColRecep::Ticket} << "cambió su ticket" << true;
        QTest::newRow("Fecha") << "Fecha = '2024-03-14'" << C{ColRecep::Fecha} << "cambió su fecha (ahora 14/03/2024)" << true;
        QTest::newRow("Proveedor") << "Proveedor = %1" << C{ColRecep::Proveedor, ColRecep::NombreProveedor}
                                   << "cambió su proveedor (ahora LLANO VERDE)" << true;
        QTest::newRow("Chofer") << "Chofer = %2" << C{ColRecep::Chofer, ColRecep::NombreChofer} << "cambió su chofer (ahora JUAN RIOS)" << true;
        QTest::newRow("Chofer: ninguno") << "Chofer = 0" << C{ColRecep::Chofer, ColRecep::NombreChofer} << "cambió su chofer (ahora ninguno)"
                                         << true;
        QTest::newRow("Chofer: no existe") << "Chofer = 9999" << C{ColRecep::Chofer, ColRecep::NombreChofer}
                                           << "cambió su chofer (ahora 9999 (no existe))" << true;
        QTest::newRow("Vehiculo") << "Vehículo = %3" << C{ColRecep::Vehiculo, ColRecep::Placas} << "cambió su vehículo (ahora XY987ZW)" << true;
        QTest::newRow("Producto") << "Producto = %4" << C{ColRecep::Producto, ColRecep::NombreProducto} << "cambió su producto (ahora SORGO)" << true;
        QTest::newRow("Ubicación") << "Lugar = %5" << C{ColRecep::Lugar, ColRecep::NombreLugar} << "cambió su lugar (ahora GALPON 9)" << true;
        QTest::newRow("P. Ext") << "PesoExt = 321" << C{ColRecep::PesoExt} << "cambió su peso externo" << true;
        QTest::newRow("Guía") << "GuiaTraslado = 'G-1'" << C{ColRecep::Guia} << "cambió su guía" << true;
        QTest::newRow("LLegada") << "FechaInicial = '2024-03-15 07:45:00'" << C{ColRecep::Llegada, ColRecep::HoraLlegada}
                                 << "cambió su pesada de entrada" << true;
        QTest::newRow("Entra Kg") << "PesoInicial = 21000" << C{ColRecep::EntraKg}
                                  << "cambió su pesada de entrada (ahora 21.000)" << true;
        QTest::newRow("Salida, Sale Kg y Peso") << "FechaFinal = '2024-03-15 09:00:00', PesoFinal = 5000"
                                                << C{ColRecep::Romana, ColRecep::Salida, ColRecep::HoraSalida, ColRecep::SaleKg,
                                                     ColRecep::Peso}
                                                << "cambió su pesada de salida" << true;
        QTest::newRow("Unid") << "Unidades = 5" << C{ColRecep::Unidades} << "cambiaron sus unidades" << true;
        // Annulled: the row shows it; the guide of an annulled reception is not written.
        QTest::newRow("Estado") << "Anulado = 1" << C{ColRecep::Estado} << "cambió su anulación" << false;
        QTest::newRow("dos columnas") << "Proveedor = %1, Chofer = %2"
                                      << C{ColRecep::Proveedor, ColRecep::NombreProveedor, ColRecep::Chofer, ColRecep::NombreChofer}
                                      << "cambiaron su proveedor (ahora LLANO VERDE) y su chofer (ahora JUAN RIOS)" << true;
    }
    void cambioDeOtraEstacion() {
        QFETCH(QString, otra);
        QFETCH(QList<int>, columnas);
        QFETCH(QString, cambio);
        QFETCH(bool, escribe);
        Maestros m;
        const int otros[] = {AgregarProveedor({.nombre = QStringLiteral("LLANO VERDE")}), AgregarChofer(QStringLiteral("JUAN RIOS")),
                             AgregarVehiculo({.placas = QStringLiteral("XY987ZW")}),
                             AgregarProducto({.nombre = QStringLiteral("SORGO"), .categoria = 1}), AgregarLugar(QStringLiteral("GALPON 9")),
                             AgregarTicket({.numero = 42})};
        for (int i = 0; i < 6; ++i) otra.replace(QStringLiteral("%%1").arg(i + 1), QString::number(otros[i]));
        const int rec = Completa(1, m, 20000);
        const int numero = CampoRec(rec, "Número").toInt();
        Registro r(1);
        const int fila = r.Fila(rec);
        r.Clic(fila, ColRecep::Guia);
        QTest::keyClicks(r.w.Casilla, QStringLiteral("G-9"));
        QVector<qint64> colores;
        for (int c = 0; c < ColRecep::kColumnas; ++c) colores << r.w.Grid1->CellBackColor(fila, c);
        const QSqlRecord guardada = EnterRechazado(r, rec, numero, otra, cambio);
        if (QTest::currentTestFailed()) return;
        // As the clerk sees it: the row as stored now, the moved cells marked, the typing kept.
        const auto ahora = LeoFilaRegistro(1, rec, kHoy, kHoy);
        QVERIFY(ahora);
        for (int c = 0; c < ColRecep::kColumnas; ++c) {
            QCOMPARE(r.Celda(fila, c), ahora->celdas[c]);
            QCOMPARE(r.w.Grid1->CellBackColor(fila, c) != colores[c], columnas.contains(c));
        }
        QVERIFY(r.w.Casilla->isVisible());
        QCOMPARE(r.w.Casilla->text(), QStringLiteral("G-9"));
        // The typed box carries the mark when its own stored value moved.
        QCOMPARE(MarcadaCambioAjeno(r.w.Casilla), columnas.contains(ColRecep::Guia));
        if (columnas.contains(ColRecep::Guia)) QCOMPARE(r.w.Casilla->toolTip(), TextoMarcaCambio(ahora->celdas[ColRecep::Guia]));
        // Enter again: the typed guide over the stored row, the other station's change kept.
        msg->Limpiar();
        QTest::keyClick(r.w.Casilla, Qt::Key_Return);
        if (!escribe) {
            QCOMPARE(msg->mensajes, QStringList{QStringLiteral("La recepción %1 fue modificada desde otra estación: %2. No se guardó "
                                                               "nada.")
                                                    .arg(numero)
                                                    .arg(cambio)});
            QCOMPARE(Rec(rec), guardada);
            return;
        }
        QVERIFY(msg->mensajes.isEmpty());
        QVERIFY(!r.w.Casilla->isVisible());
        QVERIFY(!MarcadaCambioAjeno(r.w.Casilla));
        QCOMPARE(CampoRec(rec, "GuiaTraslado").toString(), QStringLiteral("G-9"));
        const QSqlRecord escrita = Rec(rec);
        for (int i = 0; i < escrita.count(); ++i)
            if (escrita.fieldName(i) != QLatin1String("GuiaTraslado")) QCOMPARE(escrita.value(i), guardada.value(i));
        const auto despues = LeoFilaRegistro(1, rec, kHoy, kHoy);
        for (int c = 0; c < ColRecep::kColumnas; ++c) QCOMPARE(r.Celda(fila, c), despues->celdas[c]);
        for (int c = 0; c < ColRecep::kColumnas; ++c) QCOMPARE(r.w.Grid1->CellBackColor(fila, c), colores[c]);
    }

    // A column another program left in an odd shape (a fraction, a text, a
    // huge number, NULL) where the register reads a code, a count or a
    // weight: a value that a whole-number reading would take for the one
    // the clerk saw refuses the write naming the change, the cell shows the
    // stored value whole, and Enter again writes the guide over it, the
    // other station's value kept as stored.
    void columnaGuardadaRara_data() {
        QTest::addColumn<QString>("antes");   // SET before the register opens ("" none)
        QTest::addColumn<QString>("otra");    // the other station's SET ("%1" supplier, "%2" driver, "%4" product)
        QTest::addColumn<int>("columna");     // the cell that shows it (-1: none)
        QTest::addColumn<QString>("celda");   // "%1" supplier, "%4" product, "%n" number
        QTest::addColumn<QString>("cambio");
        QTest::newRow("Unid fracción") << "Unidades = 3" << "Unidades = 3.4" << int(ColRecep::Unidades) << "3,4" << "cambiaron sus unidades";
        QTest::newRow("Unid enorme") << "Unidades = 3" << "Unidades = 1e20" << int(ColRecep::Unidades) << "100000000000000000000"
                                     << "cambiaron sus unidades";
        QTest::newRow("Unid nulo") << "Unidades = 0" << "Unidades = NULL" << int(ColRecep::Unidades) << "0" << "cambiaron sus unidades";
        QTest::newRow("Unid texto") << "Unidades = 0" << "Unidades = 'x'" << int(ColRecep::Unidades) << "x" << "cambiaron sus unidades";
        QTest::newRow("Proveedor texto") << "" << "Proveedor = '%1x'" << int(ColRecep::Proveedor) << "%1x"
                                         << "cambió su proveedor (ahora %1x (no existe))";
        QTest::newRow("Proveedor fracción") << "" << "Proveedor = %1 + 0.2" << int(ColRecep::Proveedor) << "%1.2"
                                            << "cambió su proveedor (ahora %1.2 (no existe))";
        QTest::newRow("Chofer nulo") << "Chofer = 0" << "Chofer = NULL" << int(ColRecep::Chofer) << "0" << "cambió su chofer (ahora ninguno)";
        QTest::newRow("Producto fracción") << "" << "Producto = %4 + 0.4" << int(ColRecep::Producto) << "%4.4"
                                           << "cambió su producto (ahora %4.4 (no existe))";
        QTest::newRow("Lugar nulo") << "Lugar = 0" << "Lugar = NULL" << int(ColRecep::Lugar) << "0" << "cambió su lugar (ahora ninguno)";
        QTest::newRow("Vehículo texto") << "Vehículo = 0" << "Vehículo = 'A1'" << int(ColRecep::Vehiculo) << "A1"
                                        << "cambió su vehículo (ahora A1 (no existe))";
        QTest::newRow("Ticket fracción") << "TicketRomana = 12" << "TicketRomana = 12.0001" << int(ColRecep::Ticket) << "12.0001"
                                         << "cambió su ticket";
        QTest::newRow("Num fracción") << "" << "Número = Número + 0.4" << int(ColRecep::Numero) << "%n,4" << "cambió su número";
        QTest::newRow("Tipo fracción") << "" << "Tipo = 1.2" << -1 << "" << "cambió su tipo";
        QTest::newRow("Entra Kg texto") << "" << "PesoInicial = '20000 kg'" << int(ColRecep::EntraKg) << "20000 kg"
                                        << "cambió su pesada de entrada (ahora 20000 kg)";
        QTest::newRow("Sale Kg texto") << "PesoFinal = 0" << "PesoFinal = 'x'" << int(ColRecep::SaleKg) << "x" << "cambió su pesada de salida";
        QTest::newRow("Sale Kg nulo") << "PesoFinal = 0" << "PesoFinal = NULL" << int(ColRecep::SaleKg) << "" << "cambió su pesada de salida";
    }
    void columnaGuardadaRara() {
        QFETCH(QString, antes);
        QFETCH(QString, otra);
        QFETCH(int, columna);
        QFETCH(QString, celda);
        QFETCH(QString, cambio);
        Maestros m;
        const int rec = Completa(1, m, 20000);
        if (!antes.isEmpty()) Ejecutar(M(), QStringLiteral("UPDATE Recepciones SET %1 WHERE Código = ?").arg(antes), {rec});
        const int numero = CampoRec(rec, "Número").toInt();
        for (QString* t : {&otra, &celda, &cambio})
            t->replace(QStringLiteral("%1"), QString::number(m.proveedor))
                .replace(QStringLiteral("%2"), QString::number(m.chofer))
                .replace(QStringLiteral("%4"), QString::number(m.materia))
                .replace(QStringLiteral("%n"), QString::number(numero));
        Registro r(1);
        const int fila = r.Fila(rec);
        r.Clic(fila, ColRecep::Guia);
        QTest::keyClicks(r.w.Casilla, QStringLiteral("G-9"));
        const QSqlRecord guardada = EnterRechazado(r, rec, numero, otra, cambio);
        if (QTest::currentTestFailed()) return;
        if (columna >= 0) QCOMPARE(r.Celda(fila, columna), celda);
        QVERIFY(r.w.Casilla->isVisible());
        QCOMPARE(r.w.Casilla->text(), QStringLiteral("G-9"));
        msg->Limpiar();
        QTest::keyClick(r.w.Casilla, Qt::Key_Return);
        QVERIFY(msg->mensajes.isEmpty());
        QCOMPARE(CampoRec(rec, "GuiaTraslado").toString(), QStringLiteral("G-9"));
        const QSqlRecord escrita = Rec(rec);
        for (int i = 0; i < escrita.count(); ++i)
            if (escrita.fieldName(i) != QLatin1String("GuiaTraslado")) QCOMPARE(escrita.value(i), guardada.value(i));
        if (columna >= 0) QCOMPARE(r.Celda(fila, columna), celda);
    }

    // The other writes of the register after another station's change: a
    // pick and the exit weighing are refused naming what changed, the row
    // shows the reception as stored now with the moved cells marked, and
    // the same action again writes over it (the ticket carries what the row
    // shows).
    void accionesTrasCambio_data() {
        QTest::addColumn<int>("columna");   // the cell the clerk works on
        QTest::addColumn<QString>("otra");  // the other station's change ("%1": another supplier, "%2": another vehicle)
        QTest::addColumn<int>("movida");    // the name cell that shows it
        QTest::addColumn<QString>("cambio");
        QTest::newRow("proveedor") << int(ColRecep::NombreProveedor) << "Proveedor = %1" << int(ColRecep::NombreProveedor)
                                   << "cambió su proveedor (ahora LLANO VERDE)";
        QTest::newRow("pesada de salida") << int(ColRecep::Salida) << "Vehículo = %2" << int(ColRecep::Placas)
                                          << "cambió su vehículo (ahora XY987ZW)";
    }
    void accionesTrasCambio() {
        QFETCH(int, columna);
        QFETCH(QString, otra);
        QFETCH(int, movida);
        QFETCH(QString, cambio);
        Maestros m;
        const int otroProveedor = AgregarProveedor({.nombre = QStringLiteral("LLANO VERDE")});
        const int elegido = AgregarProveedor({.nombre = QStringLiteral("EL ELEGIDO")});
        const int otroVehiculo = AgregarVehiculo({.placas = QStringLiteral("XY987ZW")});
        const bool salida = columna == ColRecep::Salida;
        const int rec = Completa(1, m, salida ? 20000 : 0);
        Registro r(1);
        Guion g;
        const qint64 color = r.w.Grid1->CellBackColor(1, movida);
        auto actuo = [&] {
            g.picks = {elegido};
            g.pesos = {QStringLiteral("5000")};
            r.Clic(1, columna);
        };
        otra.replace(QStringLiteral("%1"), QString::number(otroProveedor)).replace(QStringLiteral("%2"), QString::number(otroVehiculo));
        OtraEstacion(Sesion.RutaBDModulo, {QStringLiteral("UPDATE Recepciones SET %1 WHERE Código = %2").arg(otra).arg(rec)});
        actuo();
        QCOMPARE(msg->mensajes, QStringList{QStringLiteral("La recepción %1 fue modificada desde otra estación: %2. No se guardó nada.")
                                                    .arg(CampoRec(rec, "Número").toInt())
                                                    .arg(cambio) +
                                                QChar(13) + Comparacion::kOfrezco});
        QVERIFY(r.w.Grid1->isEnabled());
        // Nothing written; the row as stored now, the moved cell marked.
        QCOMPARE(CampoRec(rec, "Proveedor").toInt(), salida ? m.proveedor : otroProveedor);
        QVERIFY(CampoRec(rec, "FechaFinal").isNull());
        QCOMPARE(Num(M(), QStringLiteral("SELECT count(*) FROM TicketRomana")), 0);
        QCOMPARE(r.Celda(1, movida), salida ? QStringLiteral("XY987ZW") : QStringLiteral("LLANO VERDE"));
        QVERIFY(r.w.Grid1->CellBackColor(1, movida) != color);
        if (salida) QVERIFY(r.Celda(1, ColRecep::Salida).isEmpty());
        // Again: it writes over the other station's change, and the mark goes.
        msg->Limpiar();
        actuo();
        QVERIFY(msg->mensajes.isEmpty());
        QCOMPARE(r.w.Grid1->CellBackColor(1, movida), color);
        if (salida) {
            QCOMPARE(Num(M(), QStringLiteral("SELECT Vehiculo FROM TicketRomana")), otroVehiculo);
            QCOMPARE(r.Celda(1, ColRecep::Salida), QStringLiteral("10:00"));
        } else {
            QCOMPARE(CampoRec(rec, "Proveedor").toInt(), elegido);
            QCOMPARE(r.Celda(1, ColRecep::NombreProveedor), QStringLiteral("EL ELEGIDO"));
        }
    }

    // The same writes of the register over a reception another station
    // deleted after the list: told as deleted, nothing written, its row gone.
    void eliminadaEnOtraEstacion_data() {
        QTest::addColumn<int>("funcion");
        QTest::addColumn<int>("columna");  // the cell the clerk works on
        QTest::addColumn<bool>("pesada");  // weighed in
        QTest::newRow("guía") << 1 << int(ColRecep::Guia) << false;
        QTest::newRow("P. Ext") << 1 << int(ColRecep::PesoExt) << false;
        QTest::newRow("proveedor") << 1 << int(ColRecep::NombreProveedor) << false;
        QTest::newRow("chofer") << 1 << int(ColRecep::NombreChofer) << false;
        QTest::newRow("vehículo") << 1 << int(ColRecep::Placas) << false;
        QTest::newRow("ubicación") << 1 << int(ColRecep::NombreLugar) << false;
        QTest::newRow("producto") << 1 << int(ColRecep::NombreProducto) << false;
        QTest::newRow("pesada de entrada") << 1 << int(ColRecep::Llegada) << false;
        QTest::newRow("pesada de salida") << 1 << int(ColRecep::Salida) << true;
        QTest::newRow("eliminación") << 1 << int(ColRecep::Eliminar) << false;
        QTest::newRow("anulación") << 4 << int(ColRecep::Estado) << true;
    }
    void eliminadaEnOtraEstacion() {
        QFETCH(int, funcion);
        QFETCH(int, columna);
        QFETCH(bool, pesada);
        Maestros m;
        const int ticket = funcion == 4 ? AgregarTicket({.numero = 42}) : 0;
        const int rec = AgregarRecepcion({.tipo = 1, .proveedor = m.proveedor, .producto = m.materia, .chofer = m.chofer,
                                          .vehiculo = m.vehiculo, .lugar = columna == ColRecep::Eliminar ? 0 : m.lugar,
                                          .pesoInicial = pesada ? 20000.0 : 0.0, .ticket = ticket});
        const int numero = CampoRec(rec, "Número").toInt();
        Registro r(funcion);
        Guion g;
        g.picks = {columna == ColRecep::NombreProveedor ? m.proveedor
                   : columna == ColRecep::NombreChofer  ? m.chofer
                   : columna == ColRecep::Placas        ? m.vehiculo
                   : columna == ColRecep::NombreLugar   ? m.lugar
                                                        : m.materia};
        g.pesos = {QStringLiteral("5000")};
        msg->Responder({vbYes});
        const bool casilla = columna == ColRecep::Guia || columna == ColRecep::PesoExt;
        if (casilla) {
            r.Clic(1, columna);
            QTest::keyClick(r.w.Casilla, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(r.w.Casilla, QStringLiteral("77"));
        }
        OtraEstacion(Sesion.RutaBDModulo, {QStringLiteral("DELETE FROM Recepciones WHERE Código = %1").arg(rec)});
        if (casilla)
            QTest::keyClick(r.w.Casilla, Qt::Key_Return);
        else
            r.Clic(1, columna);
        QCOMPARE(msg->mensajes, QStringList{QStringLiteral("La recepción %1 ya no existe: fue eliminada desde otra estación. No se "
                                                           "guardó nada.")
                                                .arg(numero)});
        QCOMPARE(r.Fila(rec), -1);
        QCOMPARE(r.w.Grid1->Rows(), 1);
        QVERIFY(!r.w.Casilla->isVisible());
        QVERIFY(r.w.Grid1->isEnabled());
        QCOMPARE(Num(M(), QStringLiteral("SELECT count(*) FROM Recepciones")), 0);
        QCOMPARE(Num(M(), QStringLiteral("SELECT count(*) FROM TicketRomana WHERE Anulado = 0")), funcion == 4 ? 1 : 0);
    }

    void casilla() {
        const int rec = AgregarRecepcion({.tipo = 1});
        Registro r(1);
        r.Clic(1, ColRecep::PesoExt);
        QVERIFY(r.w.Casilla->isVisible());
        QCOMPARE(r.w.Casilla->text(), QStringLiteral("0"));
        QVERIFY(r.w.Grid1->isEnabled());
        // Every key reaches the box; the text is read whole on Enter, where
        // a refusal names the box, stores nothing and keeps the box open.
        for (int k : {int('a'), int(' '), int(','), int('.'), 8}) {
            int tecla = k;
            r.w.Casilla_KeyPress(tecla);
            QCOMPARE(tecla, k);
        }
        QVERIFY(msg->mensajes.isEmpty());
        QTest::keyClick(r.w.Casilla, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(r.w.Casilla, QStringLiteral("15x230"));
        QCOMPARE(r.w.Casilla->text(), QStringLiteral("15x230"));
        QTest::keyClick(r.w.Casilla, Qt::Key_Return);
        QCOMPARE(msg->mensajes, QStringList{QStringLiteral("\"P. Ext\" no es un número válido. Escríbalo así: 1.234.567.")});
        QVERIFY(r.w.Casilla->isVisible());
        QCOMPARE(CampoRec(rec, "PesoExt").toInt(), 0);
        QTest::keyClick(r.w.Casilla, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(r.w.Casilla, QStringLiteral("15230"));
        QTest::keyClick(r.w.Casilla, Qt::Key_Return);
        QVERIFY(!r.w.Casilla->isVisible());
        QCOMPARE(r.Celda(1, ColRecep::PesoExt), QStringLiteral("15230"));
        QCOMPARE(CampoRec(rec, "PesoExt").toInt(), 15230);

        // The guide takes any text, apostrophes too; Esc saves nothing.
        r.Clic(1, ColRecep::Guia);
        QTest::keyClicks(r.w.Casilla, QStringLiteral("G'1"));
        QTest::keyClick(r.w.Casilla, Qt::Key_Escape);
        QVERIFY(r.Celda(1, ColRecep::Guia).isEmpty());
        QVERIFY(CampoRec(rec, "GuiaTraslado").isNull());
        r.Clic(1, ColRecep::Guia);
        QTest::keyClicks(r.w.Casilla, QStringLiteral("G'1"));
        QTest::keyClick(r.w.Casilla, Qt::Key_Enter);
        QCOMPARE(r.Celda(1, ColRecep::Guia), QStringLiteral("G'1"));
        QCOMPARE(CampoRec(rec, "GuiaTraslado").toString(), QStringLiteral("G'1"));
        QCOMPARE(msg->mensajes.size(), 1);

        // Weighed out with a guide: closed without the right.
        Ejecutar(M(), QStringLiteral("UPDATE Recepciones SET PesoInicial = 1, PesoFinal = 1, FechaInicial = '2024-03-15 08:00:00', "
                                     "FechaFinal = '2024-03-15 09:00:00' WHERE Código = ?"),
                 {rec});
        r.w.MontoRecepciones();
        r.Clic(1, ColRecep::Guia);
        QVERIFY(!r.w.Casilla->isVisible());
        Sesion.PuedeModificarUbicacion = true;
        r.Clic(1, ColRecep::Guia);
        QVERIFY(r.w.Casilla->isVisible());
        // A click elsewhere closes it without saving.
        r.w.Casilla->setText(QStringLiteral("OTRA"));
        r.Clic(1, ColRecep::Numero);
        QVERIFY(!r.w.Casilla->isVisible());
        QCOMPARE(CampoRec(rec, "GuiaTraslado").toString(), QStringLiteral("G'1"));
    }

    // Esc closes the register from the grid or a date box, as its close
    // button does; in the in-cell editor it closes only the editor.
    void escCierra_data() {
        QTest::addColumn<int>("control");
        QTest::newRow("grilla") << 0;
        QTest::newRow("desde") << 1;
        QTest::newRow("hasta") << 2;
    }
    void escCierra() {
        QFETCH(int, control);
        AgregarRecepcion({.tipo = 1});
        Registro r(1);
        r.Clic(1, ColRecep::Guia);
        QVERIFY(r.w.Casilla->isVisible());
        QTest::keyClicks(r.w.Casilla, QStringLiteral("G1"));
        QTest::keyClick(r.w.Casilla, Qt::Key_Escape);
        QVERIFY(!r.w.Casilla->isVisible());
        QVERIFY(r.w.isVisible());
        QWidget* donde = control == 0 ? static_cast<QWidget*>(r.w.Grid1) : control == 1 ? r.w.FF : r.w.FFF;
        QTest::keyClick(donde, Qt::Key_Escape);
        QVERIFY(!r.w.isVisible());
    }

    // What a clerk types or pastes into "P. Ext": the reception holds exactly
    // the typed weight, or nothing is stored, the box stays open and the
    // message names the box.
    void pesoExternoTecleado_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("pegado");
        QTest::addColumn<qint64>("kilos");  // what is stored; -1: nothing
        QTest::addColumn<QString>("mensaje");
        const QString malo = QStringLiteral("\"P. Ext\" no es un número válido. Escríbalo así: 1.234.567.");
        const QString decimales = QStringLiteral("\"P. Ext\" no admite decimales.");
        QTest::newRow("decimal") << "12,5" << false << qint64(-1) << decimales;
        QTest::newRow("miles y decimal") << "1.234,5" << false << qint64(-1) << decimales;
        QTest::newRow("punto inglés") << "1234.5" << false << qint64(-1) << malo;
        QTest::newRow("exponente") << "1e5" << false << qint64(-1) << malo;
        QTest::newRow("negativo") << "-3" << false << qint64(-1) << "\"P. Ext\" no admite valores negativos.";
        QTest::newRow("cero") << "0" << false << qint64(0) << "";
        QTest::newRow("once dígitos") << "99999999999" << false << qint64(-1) << "\"P. Ext\" no puede ser mayor que 9.999.999.";
        QTest::newRow("letra") << "12a" << false << qint64(-1) << malo;
        QTest::newRow("pegado con unidad") << "12,5 kg" << true << qint64(-1) << malo;
        QTest::newRow("miles") << "1.234" << false << qint64(1234) << "";
        QTest::newRow("pegado") << "15230" << true << qint64(15230) << "";
    }
    void pesoExternoTecleado() {
        QFETCH(QString, texto);
        QFETCH(bool, pegado);
        QFETCH(qint64, kilos);
        QFETCH(QString, mensaje);
        const int rec = AgregarRecepcion({.tipo = 1});
        Ejecutar(M(), QStringLiteral("UPDATE Recepciones SET PesoExt = 7 WHERE Código = ?"), {rec});
        Registro r(1);
        r.Clic(1, ColRecep::PesoExt);
        QVERIFY(r.w.Casilla->isVisible());
        QTest::keyClick(r.w.Casilla, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(r.w.Casilla, Qt::Key_Delete);
        if (pegado) {
            QGuiApplication::clipboard()->setText(texto);
            QTest::keyClick(r.w.Casilla, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(r.w.Casilla, texto);
        }
        QCOMPARE(r.w.Casilla->text(), texto);
        QTest::keyClick(r.w.Casilla, Qt::Key_Return);
        if (kilos < 0) {
            QCOMPARE(msg->mensajes, QStringList{mensaje});
            QVERIFY(r.w.Casilla->isVisible());
            QCOMPARE(CampoRec(rec, "PesoExt").toLongLong(), qint64(7));
            QCOMPARE(r.Celda(1, ColRecep::PesoExt), QStringLiteral("7"));
            return;
        }
        QVERIFY(msg->mensajes.isEmpty());
        QVERIFY(!r.w.Casilla->isVisible());
        QCOMPARE(CampoRec(rec, "PesoExt").toLongLong(), kilos);
        QCOMPARE(r.Celda(1, ColRecep::PesoExt), QString::number(kilos));
    }

    // Enter in a box the clerk did not type in writes nothing: the stored
    // value stays byte for byte, even one the box would refuse.
    void casillaSinTocar_data() {
        QTest::addColumn<int>("columna");
        QTest::addColumn<QString>("guardado");  // SQL literal
        QTest::newRow("P. Ext 7") << int(ColRecep::PesoExt) << "7";
        QTest::newRow("P. Ext con decimales") << int(ColRecep::PesoExt) << "1234.5";
        QTest::newRow("P. Ext máximo") << int(ColRecep::PesoExt) << "99999999999.99";
        QTest::newRow("guía") << int(ColRecep::Guia) << "'G-123  '";
    }
    void casillaSinTocar() {
        QFETCH(int, columna);
        QFETCH(QString, guardado);
        const int rec = AgregarRecepcion({.tipo = 1});
        const char* campo = columna == ColRecep::PesoExt ? "PesoExt" : "GuiaTraslado";
        Ejecutar(M(), QStringLiteral("UPDATE Recepciones SET %1 = %2 WHERE Código = ?").arg(QString::fromUtf8(campo), guardado), {rec});
        const QString antes = CampoRec(rec, columna == ColRecep::PesoExt ? "quote(PesoExt)" : "quote(GuiaTraslado)").toString();
        Registro r(1);
        r.Clic(1, columna);
        QVERIFY(r.w.Casilla->isVisible());
        QTest::keyClick(r.w.Casilla, Qt::Key_Return);
        QVERIFY(msg->mensajes.isEmpty());
        QVERIFY(!r.w.Casilla->isVisible());
        QCOMPARE(CampoRec(rec, columna == ColRecep::PesoExt ? "quote(PesoExt)" : "quote(GuiaTraslado)").toString(), antes);
    }

    // A "P. Ext" another program stored in any shape, on a weighed-out
    // reception: the cell and the box show it whole ("," decimals, no
    // thousands dots, a text as stored, an empty field as "0"); the box
    // opens without the right only while it shows "0"; left without typing
    // (Enter, Esc, a click elsewhere) it writes nothing, nor does the
    // guide's write of the row. A value another station stores meanwhile
    // that a whole-kilogram reading would take for the same refuses the
    // typed weight; Enter again writes the typed weight whole.
    void pesoExternoGuardado_data() {
        QTest::addColumn<QString>("guardado");     // SQL literal
        QTest::addColumn<QString>("texto");        // the cell and the box
        QTest::addColumn<bool>("libre");           // opens without the right
        QTest::addColumn<QString>("otro");         // another station's SQL literal
        QTest::addColumn<QString>("textoOtro");
        QTest::newRow("entero") << "15230" << "15230" << false << "15231" << "15231";
        QTest::newRow("fracción") << "11373.5" << "11373,5" << false << "11374" << "11374";
        QTest::newRow("fracción bajo 1") << "0.4" << "0,4" << false << "0" << "0";
        QTest::newRow("enorme") << "1e20" << "100000000000000000000" << false << "2e20" << "200000000000000000000";
        QTest::newRow("negativo") << "-5" << "-5" << false << "-5.25" << "-5,25";
        QTest::newRow("negativo con fracción") << "-0.25" << "-0,25" << false << "NULL" << "0";
        QTest::newRow("texto") << "'pesado'" << "pesado" << false << "0" << "0";
        QTest::newRow("texto con coma") << "'12,5'" << "12,5" << false << "'12,50'" << "12,50";
        QTest::newRow("nulo") << "NULL" << "0" << true << "0" << "0";
        QTest::newRow("texto vacío") << "''" << "0" << true << "NULL" << "0";
        QTest::newRow("cero") << "0" << "0" << true << "'nada'" << "nada";
    }
    void pesoExternoGuardado() {
        QFETCH(QString, guardado);
        QFETCH(QString, texto);
        QFETCH(bool, libre);
        QFETCH(QString, otro);
        QFETCH(QString, textoOtro);
        const int rec = AgregarRecepcion({.tipo = 1, .pesoInicial = 20000, .pesoFinal = 5000});
        const int numero = CampoRec(rec, "Número").toInt();
        Ejecutar(M(), QStringLiteral("UPDATE Recepciones SET PesoExt = %1 WHERE Código = ?").arg(guardado), {rec});
        const QString antes = CampoRec(rec, "quote(PesoExt)").toString();
        Registro r(1);
        QCOMPARE(r.Celda(1, ColRecep::PesoExt), texto);
        r.Clic(1, ColRecep::PesoExt);
        QCOMPARE(r.w.Casilla->isVisible(), libre);
        QTest::keyClick(r.w.Casilla, Qt::Key_Escape);
        Sesion.PuedeModificarUbicacion = true;
        for (const char* salida : {"Enter", "Esc", "clic"}) {
            r.Clic(1, ColRecep::PesoExt);
            QVERIFY(r.w.Casilla->isVisible());
            QCOMPARE(r.w.Casilla->text(), texto);
            QCOMPARE(r.w.Casilla->selectedText(), texto);
            if (qstrcmp(salida, "Enter") == 0)
                QTest::keyClick(r.w.Casilla, Qt::Key_Return);
            else if (qstrcmp(salida, "Esc") == 0)
                QTest::keyClick(r.w.Casilla, Qt::Key_Escape);
            else
                r.Clic(1, ColRecep::Numero);
            QVERIFY2(!r.w.Casilla->isVisible(), salida);
            QVERIFY(msg->mensajes.isEmpty());
            QCOMPARE(CampoRec(rec, "quote(PesoExt)").toString(), antes);
            QCOMPARE(r.Celda(1, ColRecep::PesoExt), texto);
        }
        r.Clic(1, ColRecep::Guia);
        QTest::keyClicks(r.w.Casilla, QStringLiteral("G-1"));
        QTest::keyClick(r.w.Casilla, Qt::Key_Return);
        QVERIFY(msg->mensajes.isEmpty());
        QCOMPARE(CampoRec(rec, "GuiaTraslado").toString(), QStringLiteral("G-1"));
        QCOMPARE(CampoRec(rec, "quote(PesoExt)").toString(), antes);

        OtraEstacion(Sesion.RutaBDModulo, {QStringLiteral("UPDATE Recepciones SET PesoExt = %1 WHERE Código = %2").arg(otro).arg(rec)});
        const QString ahora = CampoRec(rec, "quote(PesoExt)").toString();
        r.Clic(1, ColRecep::PesoExt);
        QTest::keyClick(r.w.Casilla, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(r.w.Casilla, QStringLiteral("2.500"));
        QTest::keyClick(r.w.Casilla, Qt::Key_Return);
        QCOMPARE(msg->mensajes, QStringList{QStringLiteral("La recepción %1 fue modificada desde otra estación: cambió su peso externo. "
                                                           "No se guardó nada.")
                                                    .arg(numero) +
                                                QChar(13) + Comparacion::kOfrezco});
        QCOMPARE(CampoRec(rec, "quote(PesoExt)").toString(), ahora);
        QCOMPARE(r.Celda(1, ColRecep::PesoExt), textoOtro);
        QVERIFY(r.w.Casilla->isVisible());
        QCOMPARE(r.w.Casilla->text(), QStringLiteral("2.500"));
        msg->Limpiar();
        QTest::keyClick(r.w.Casilla, Qt::Key_Return);
        QVERIFY(msg->mensajes.isEmpty());
        QVERIFY(!r.w.Casilla->isVisible());
        QCOMPARE(CampoRec(rec, "quote(PesoExt)").toString(), QStringLiteral("2500"));
        QCOMPARE(r.Celda(1, ColRecep::PesoExt), QStringLiteral("2500"));
    }

    // ---------------------------------------------------------------- weighings

    void pesoEntradaYSalida() {
        Maestros m;
        AgregarTicket({.numero = 41});
        FijoContador("NúmeroTicketRomana", 41);
        const int rec = Completa(1, m);
        Ejecutar(M(), QStringLiteral("UPDATE Recepciones SET Lugar = 0 WHERE Código = ?"), {rec});  // no place needed
        Registro r(1);
        Guion g;
        qint64 color = 0;
        g.durante = [&] { color = r.w.Grid1->CellBackColor(1, 5); };
        g.pesos = {QStringLiteral("12345,5")};
        r.Clic(1, ColRecep::Llegada);
        QCOMPARE(color, frmRegistroEntrada::kColorPesando);
        QCOMPARE(r.w.Grid1->CellBackColor(1, 5), frmRegistroEntrada::kColorBlanco);
        QCOMPARE(g.titulos.value(0), QStringLiteral("Entrada de AB123CD con MAIZ"));
        QCOMPARE(g.casos.value(0), 4);
        QCOMPARE(r.Celda(1, ColRecep::Llegada), QStringLiteral("10:00"));
        QCOMPARE(r.Celda(1, ColRecep::HoraLlegada), QStringLiteral("10:00:00"));
        QCOMPARE(r.Celda(1, ColRecep::EntraKg), QStringLiteral("12345,5"));
        QCOMPARE(r.Imagen(1, ColRecep::Eliminar), 3);
        QCOMPARE(r.Imagen(1, ColRecep::Reimprimir), 3);
        QCOMPARE(CampoRec(rec, "PesoInicial").toDouble(), 12345.5);
        // Weighed in already: nothing.
        r.Clic(1, ColRecep::EntraKg);
        QCOMPARE(g.ventanas, 1);

        escena->Reloj().Avanzar(1800);
        g.pesos = {QStringLiteral("5000")};
        r.Clic(1, ColRecep::SaleKg);
        QCOMPARE(g.titulos.value(1), QStringLiteral("Salida de AB123CD con MAIZ"));
        QCOMPARE(g.casos.value(1), 5);
        QCOMPARE(r.Celda(1, ColRecep::Romana), QStringLiteral("00000042"));
        const qint64 ticket = Num(M(), QStringLiteral("SELECT Código FROM TicketRomana WHERE Número = 42"));
        QCOMPARE(r.Celda(1, ColRecep::Ticket).toLongLong(), ticket);
        QCOMPARE(r.Celda(1, ColRecep::Salida), QStringLiteral("10:30"));
        QCOMPARE(r.Celda(1, ColRecep::HoraSalida), QStringLiteral("10:30:00"));
        QCOMPARE(r.Celda(1, ColRecep::SaleKg), QStringLiteral("5000"));
        QCOMPARE(r.Celda(1, ColRecep::Peso), QStringLiteral("7345,5"));
        QCOMPARE(r.Imagen(1, ColRecep::Reimprimir), 1);
        QCOMPARE(r.w.Grid1->CellBackColor(1, 0), frmRegistroEntrada::kColorBlanco);
        QCOMPARE(Num(P(), QStringLiteral("SELECT CantidadDecimal FROM Entrada")), 7346);
        r.Clic(1, ColRecep::Salida);
        QCOMPARE(g.ventanas, 2);
        QVERIFY(msg->mensajes.isEmpty());
        // The row as the next refresh shows it.
        const auto lista = ListoRecepciones(1, kHoy, kHoy);
        for (int c : {ColRecep::Romana, ColRecep::Ticket, ColRecep::Salida, ColRecep::SaleKg, ColRecep::Peso, ColRecep::EntraKg})
            QCOMPARE(r.Celda(1, c), lista[0].celdas[c]);
    }

    // A cancelled reading writes nothing but blanks the icon cells; an exit
    // weight that cannot be stored leaves the row without a ticket.
    void pesoCanceladoYFalla() {
        Maestros m;
        const int rec = Completa(1, m);
        Registro r(1);
        QCOMPARE(r.Imagen(1, ColRecep::Eliminar), 2);
        Guion g;
        g.pesos = {QString()};
        r.Clic(1, ColRecep::Llegada);
        QVERIFY(r.Celda(1, ColRecep::Llegada).isEmpty());
        QVERIFY(CampoRec(rec, "FechaInicial").isNull());
        QCOMPARE(r.Imagen(1, ColRecep::Eliminar), 3);
        QCOMPARE(r.w.Grid1->CellBackColor(1, 3), frmRegistroEntrada::kColorBlanco);
        // The exit before the entry: nothing.
        r.Clic(1, ColRecep::Salida);
        QCOMPARE(g.ventanas, 1);

        g.pesos = {QStringLiteral("20000"), QStringLiteral("6000")};
        r.Clic(1, ColRecep::Llegada);
        InyectarFalla(Sesion.RutaBDPrincipal, QStringLiteral("Entrada"));
        r.Clic(1, ColRecep::Salida);
        QVERIFY(msg->mensajes.value(0).startsWith(QStringLiteral("No se pudo realizar la operación. Por favor verifique:\r")));
        QVERIFY(r.Celda(1, ColRecep::Romana).isEmpty());
        QVERIFY(r.Celda(1, ColRecep::Salida).isEmpty());
        QCOMPARE(r.Imagen(1, ColRecep::Reimprimir), 3);
        QCOMPARE(r.w.Grid1->CellBackColor(1, 3), frmRegistroEntrada::kColorBlanco);
        QVERIFY(r.w.Grid1->isEnabled());
        QCOMPARE(Num(M(), QStringLiteral("SELECT count(*) FROM TicketRomana")), 0);
        QVERIFY(CampoRec(rec, "FechaFinal").isNull());
    }

    // ---------------------------------------------------------------- sack items

    // Another station changes the reception between the editor's read and
    // its Aceptar, one column or item per row, while the clerk added a row
    // of 700 kg. The refusal names every column and item that changed; the
    // rows the clerk left show the items as stored now, the clerk's row
    // stays; Aceptar again stores exactly the rows shown.
    void sacosEditorTrasCambioAfuera_data() {
        QTest::addColumn<QString>("cambio");   // %1 the reception, %2 product A, %3 product B, %4 another product, %5 another supplier
        QTest::addColumn<QStringList>("nombra");
        QTest::newRow("sacos de un item") << "UPDATE RecepcionesDetalle SET Cantidad = 12, CantidadDecimal = 480 WHERE Producto = %2"
                                          << QStringList{"la cantidad de sacos de su item 1 (ahora 12)", "el peso de su item 1 (ahora 480 kg)"};
        QTest::newRow("producto de un item") << "UPDATE RecepcionesDetalle SET Producto = %4 WHERE Producto = %3"
                                             << QStringList{"el producto de su item 2 (ahora CONEJO)"};
        QTest::newRow("item agregado") << "INSERT INTO RecepcionesDetalle (Recepción, Producto, Cantidad, CantidadDecimal) "
                                          "VALUES (%1, %4, 2, 60)"
                                       << QStringList{"el número de sus items (ahora 3)"};
        QTest::newRow("item quitado") << "DELETE FROM RecepcionesDetalle WHERE Producto = %3" << QStringList{"el número de sus items (ahora 1)"};
        QTest::newRow("proveedor") << "UPDATE Recepciones SET Proveedor = %5 WHERE Código = %1" << QStringList{"su proveedor (ahora AGRO NORTE)"};
    }
    void sacosEditorTrasCambioAfuera() {
        QFETCH(QString, cambio);
        QFETCH(QStringList, nombra);
        const RecepcionSacos m;
        const int a = m.a, b = m.b, rec = m.rec;
        const int c = AgregarProducto({.nombre = QStringLiteral("GALLINA"), .tamanoLote = 100});
        const int otro = AgregarProducto({.nombre = QStringLiteral("CONEJO"), .tamanoLote = 30});
        const int otroProveedor = AgregarProveedor({.nombre = QStringLiteral("AGRO NORTE")});
        Registro r(3);
        Guion g;
        // The stored items, and the editor's rows, as "product|sacks|kilograms", sorted.
        auto guardados = [&] {
            QStringList l;
            for (const QSqlRecord& i : Filas(M(), QStringLiteral("SELECT Producto, Cantidad, CantidadDecimal FROM RecepcionesDetalle "
                                                               "WHERE Recepción = ?"),
                                            {rec}))
                l << QStringLiteral("%1|%2|%3").arg(i.value(0).toInt()).arg(i.value(1).toInt()).arg(i.value(2).toDouble());
            l.sort();
            return l;
        };
        auto filas = [](frmPedidos& e) {
            QStringList l;
            for (int f = 1; f < e.Grid1->Rows(); ++f)
                if (!e.Grid1->TextMatrix(f, ColPedido::Producto).isEmpty())
                    l << e.Grid1->TextMatrix(f, ColPedido::Producto) + QLatin1Char('|') + e.Grid1->TextMatrix(f, ColPedido::Sacos) +
                             QLatin1Char('|') + e.Grid1->TextMatrix(f, ColPedido::Kilos);
            l.sort();
            return l;
        };
        const QString tecleada = QStringLiteral("%1|7|700").arg(c);
        QStringList mensajes, trasRechazo, otra;
        bool listo = false;
        g.editor = [&](frmPedidos& e) {
            // The clerk adds a row; meanwhile the other station writes.
            e.Grid1->AddItem(QStringLiteral("%1\t0\t P\tGALLINA\t7\t700\t\t\t\t\t100").arg(c), e.Grid1->Rows() - 1);
            e.HagoSuma();
            OtraEstacion(Sesion.RutaBDModulo, {QString(cambio)
                                                   .replace(QStringLiteral("%1"), QString::number(rec))
                                                   .replace(QStringLiteral("%2"), QString::number(a))
                                                   .replace(QStringLiteral("%3"), QString::number(b))
                                                   .replace(QStringLiteral("%4"), QString::number(otro))
                                                   .replace(QStringLiteral("%5"), QString::number(otroProveedor))});
            otra = guardados();
            e.Aceptar_Click();
            mensajes = msg->mensajes;
            trasRechazo = filas(e);
            msg->Limpiar();
            e.Aceptar_Click();
            listo = e.Listo;
            return e.result();
        };
        r.Clic(1, ColRecep::NombreProducto);
        QCOMPARE(mensajes.size(), 1);
        QCOMPARE(mensajes[0], Comparacion::RegistroModificado({QStringLiteral("La recepción 31"), true}, nombra).Descripcion() + QChar(13) +
                                  Comparacion::kOfrezco);
        // The rows the clerk left show the items as stored now; the clerk's row stays.
        QStringList esperadas = otra;
        esperadas << tecleada;
        esperadas.sort();
        QCOMPARE(trasRechazo, esperadas);
        // Saved again: exactly the rows shown.
        QVERIFY(listo);
        QCOMPARE(guardados(), esperadas);
    }

    // The reception deleted by another station while its items are being
    // edited: the editor says so and offers to close; nothing is written.
    void sacosEditorDeRecepcionEliminada() {
        Maestros m;
        const int a = AgregarProducto({.nombre = QStringLiteral("POLLO INICIO"), .tamanoLote = 40});
        const int rec = AgregarRecepcion({.tipo = 3, .proveedor = m.proveedor, .chofer = m.chofer, .vehiculo = m.vehiculo,
                                          .numero = 31});
        Ejecutar(M(), QStringLiteral("INSERT INTO RecepcionesDetalle (Recepción, Producto, Cantidad, CantidadDecimal) VALUES (?, ?, 10, 400)"),
                 {rec, a});
        Registro r(3);
        Guion g;
        g.editor = [&](frmPedidos& e) {
            OtraEstacion(Sesion.RutaBDModulo, {QStringLiteral("DELETE FROM Recepciones WHERE Código = %1").arg(rec)});
            msg->Responder({vbYes});
            e.Aceptar_Click();
            return e.result();
        };
        r.Clic(1, ColRecep::NombreProducto);
        QCOMPARE(msg->preguntas.size(), 1);
        QVERIFY2(msg->preguntas[0].startsWith(QStringLiteral("La recepción 31 ya no existe")), qPrintable(msg->preguntas[0]));
        QVERIFY(msg->preguntas[0].endsWith(EnlaceCajas::kOfrezcoCerrar));
        QCOMPARE(Num(M(), QStringLiteral("SELECT count(*) FROM RecepcionesDetalle WHERE Recepción = ?"), {rec}), 1);
    }

    // A sack item as a file may hold it: sacks or kilograms the editor's
    // cells never take (four decimals, the largest values, a text, NULL), or
    // a product that is gone. Its cells show the stored value whole in the
    // plant's format; "Aceptar" (at once; after another station's change of
    // the supplier, or of the item's kilograms by less than a gram, refused
    // the first one; after the clerk went through the item's cells with
    // Enter, leaving each as it showed) writes that item back as stored
    // (sqlite3's quote()), as stored now after a refusal. An item whose
    // product is gone shows with an empty name, and the save is refused
    // naming its row: nothing is dropped.
    void sacosGuardadosIntactos_data() {
        QTest::addColumn<QString>("asignacion");  // on the first item, the second row of the editor
        QTest::addColumn<QString>("sacos");       // what its cells show
        QTest::addColumn<QString>("kilos");
        QTest::addColumn<QString>("paso");        // "", "rechazo", "gramo" or "Enter"
        QTest::addColumn<QString>("rechazo");     // the save's refusal; empty: saved
        const char* const casos[][4] = {
            {"ordinario", "Cantidad = 10", "10", "400"},
            {"kilos con cuatro decimales", "CantidadDecimal = 400.1234", "10", "400,1234"},
            {"kilos mayores", "CantidadDecimal = 99999999999.99", "10", "99.999.999.999,99"},
            {"kilos con miles", "CantidadDecimal = 1234567.89", "10", "1.234.567,89"},
            {"kilos texto", "CantidadDecimal = 'ABC'", "10", "ABC"},
            {"kilos nulos", "CantidadDecimal = NULL", "10", ""},
            {"sacos mayores", "Cantidad = 9223372036854775807", "9.223.372.036.854.775.807", "400"},
            {"sacos con decimales", "Cantidad = 2.5", "2,5", "400"},
            {"sacos texto", "Cantidad = 'DIEZ'", "DIEZ", "400"},
            {"sacos nulos", "Cantidad = NULL", "", "400"},
        };
        for (const auto& c : casos)
            for (const char* paso : {"", "rechazo", "Enter"})
                QTest::addRow("%s%s%s", c[0], *paso ? " tras " : "", paso)
                    << QString::fromUtf8(c[1]) << QString::fromUtf8(c[2]) << QString::fromUtf8(c[3]) << QString::fromUtf8(paso) << QString();
        QTest::newRow("kilos con cuatro decimales cambiados bajo el gramo")
            << "CantidadDecimal = 400.1234" << "10" << "400,1234" << "gramo" << QString();
        const QString gone = QStringLiteral("El producto de la fila 2 no existe. Por favor verifique.");
        QTest::newRow("producto inexistente") << "Producto = 9999" << "10" << "400" << "" << gone;
        QTest::newRow("producto nulo") << "Producto = NULL" << "10" << "400" << "" << gone;
        QTest::newRow("producto mayor") << "Producto = 4294967297" << "10" << "400" << "" << gone;
    }
    void sacosGuardadosIntactos() {
        QFETCH(QString, asignacion);
        QFETCH(QString, sacos);
        QFETCH(QString, kilos);
        QFETCH(QString, paso);
        QFETCH(QString, rechazo);
        const RecepcionSacos m;
        const int rec = m.rec;
        const qint64 item = m.item;
        const int otroProveedor = AgregarProveedor({.nombre = QStringLiteral("AGRO NORTE")});
        Ejecutar(M(), QStringLiteral("UPDATE RecepcionesDetalle SET %1 WHERE Código = ?").arg(asignacion), {item});
        // The items' columns the editor shows, as sqlite3's quote() gives them, in stored order.
        const auto citados = [&] {
            QStringList l;
            for (const QSqlRecord& f : Filas(M(), QStringLiteral("SELECT quote(Producto) || ' ' || quote(Cantidad) || ' ' || "
                                                               "quote(CantidadDecimal) FROM RecepcionesDetalle WHERE Recepción = ? "
                                                               "ORDER BY Código"),
                                            {rec}))
                l << f.value(0).toString();
            return l;
        };
        const QStringList antes = citados();
        Registro r(3);
        Guion g;
        QStringList vistas, abiertas, mensajes, trasCambio = antes;
        QString kilosTrasRechazo;
        bool listo = false;
        g.editor = [&](frmPedidos& e) {
            // The last item read shows first: the odd one is in the second row.
            vistas << e.Grid1->TextMatrix(2, ColPedido::Descripcion) << e.Grid1->TextMatrix(2, ColPedido::Sacos)
                   << e.Grid1->TextMatrix(2, ColPedido::Kilos);
            if (paso == QLatin1String("Enter")) {
                e.Grid1->SetRow(2);
                e.Grid1->SetCol(ColPedido::Sacos);
                e.Grid1_Click();
                for (int i = 0; i < 3 && !e.Casilla->isHidden(); ++i) {
                    abiertas << e.Casilla->text();
                    QTest::keyClick(e.Casilla, Qt::Key_Return);
                }
                if (!e.Casilla->isHidden()) abiertas << QStringLiteral("sigue abierta");
            } else if (paso == QLatin1String("rechazo")) {
                OtraEstacion(Sesion.RutaBDModulo,
                             {QStringLiteral("UPDATE Recepciones SET Proveedor = %1 WHERE Código = %2").arg(otroProveedor).arg(rec)});
                e.Aceptar_Click();
            } else if (paso == QLatin1String("gramo")) {
                OtraEstacion(Sesion.RutaBDModulo,
                             {QStringLiteral("UPDATE RecepcionesDetalle SET CantidadDecimal = 400.12341 WHERE Código = %1").arg(item)});
                trasCambio = citados();
                e.Aceptar_Click();
                kilosTrasRechazo = e.Grid1->TextMatrix(2, ColPedido::Kilos);
            }
            e.Aceptar_Click();
            mensajes = msg->mensajes;
            listo = e.Listo;
            return e.result();
        };
        r.Clic(1, ColRecep::NombreProducto);
        // A product gone shows without its name.
        QCOMPARE(vistas, (QStringList{rechazo.isEmpty() ? QStringLiteral("POLLO INICIO") : QString(), sacos, kilos}));
        if (paso == QLatin1String("Enter")) {
            QCOMPARE(abiertas.value(0), sacos);
            QVERIFY2(!abiertas.contains(QStringLiteral("sigue abierta")), qPrintable(abiertas.join(QLatin1Char('|'))));
        }
        if (!rechazo.isEmpty()) {
            QCOMPARE(mensajes, QStringList{kFallaDetalleRecepcion + QChar(13) + rechazo});
            QVERIFY(!listo);
            QCOMPARE(citados(), antes);
            return;
        }
        QCOMPARE(mensajes.size(), paso == QLatin1String("rechazo") || paso == QLatin1String("gramo") ? 1 : 0);
        if (paso == QLatin1String("gramo")) {
            QVERIFY2(mensajes[0].contains(QStringLiteral("el peso de su item 1 (ahora 400,12341 kg)")), qPrintable(mensajes[0]));
            QCOMPARE(kilosTrasRechazo, QStringLiteral("400,12341"));
        }
        QVERIFY(listo);
        // Rewritten in the editor's order: the untouched odd item exactly as stored.
        QCOMPARE(citados(), (QStringList{trasCambio.value(1), trasCambio.value(0)}));
    }

    // The viewer of a reception already weighed in, over a sack item as a
    // file may hold it (its odd value on the first item, the second row):
    // every item shows, its cells as the editor's (the stored value whole in
    // the plant's format; a product gone without its code and name), and the
    // total row counts what the editor's totals count (a cell they do not
    // take counts 0).
    void sacosGuardadosEnElVisor_data() {
        QTest::addColumn<QString>("asignacion");
        QTest::addColumn<QString>("fila");   // code|name|sacks|kilos of the odd item ("P" the product's code)
        QTest::addColumn<QString>("total");  // sacks|kilos
        const char* const casos[][4] = {
            {"kilos con cuatro decimales", "CantidadDecimal = 400.1234", "P|POLLO INICIO|10|400,1234", "15|150 (1 sin sumar)"},
            {"kilos mayores", "CantidadDecimal = 99999999999.99", "P|POLLO INICIO|10|99.999.999.999,99", "15|100.000.000.149,99"},
            {"kilos con miles", "CantidadDecimal = 1234567.89", "P|POLLO INICIO|10|1.234.567,89", "15|1.234.717,89"},
            {"kilos texto", "CantidadDecimal = 'ABC'", "P|POLLO INICIO|10|ABC", "15|150 (1 sin sumar)"},
            {"kilos nulos", "CantidadDecimal = NULL", "P|POLLO INICIO|10|", "15|150"},
            {"sacos mayores", "Cantidad = 9223372036854775807", "P|POLLO INICIO|9.223.372.036.854.775.807|400", "5 (1 sin sumar)|550"},
            {"sacos con decimales", "Cantidad = 2.5", "P|POLLO INICIO|2,5|400", "5 (1 sin sumar)|550"},
            {"sacos texto", "Cantidad = 'DIEZ'", "P|POLLO INICIO|DIEZ|400", "5 (1 sin sumar)|550"},
            {"sacos nulos", "Cantidad = NULL", "P|POLLO INICIO||400", "5|550"},
            {"sacos y kilos con miles", "Cantidad = 1234, CantidadDecimal = 49360", "P|POLLO INICIO|1.234|49.360", "1.239|49.510"},
            {"producto inexistente", "Producto = 9999", "||10|400", "15|550"},
            {"producto nulo", "Producto = NULL", "||10|400", "15|550"},
            {"producto texto", "Producto = 'MAIZ'", "||10|400", "15|550"},
        };
        for (const auto& c : casos)
            QTest::newRow(c[0]) << QString::fromUtf8(c[1]) << QString::fromUtf8(c[2]) << QString::fromUtf8(c[3]);
    }
    void sacosGuardadosEnElVisor() {
        QFETCH(QString, asignacion);
        QFETCH(QString, fila);
        QFETCH(QString, total);
        const RecepcionSacos m;
        const int a = m.a, b = m.b, rec = m.rec;
        const qint64 item = m.item;
        Ejecutar(M(), QStringLiteral("UPDATE RecepcionesDetalle SET %1 WHERE Código = ?").arg(asignacion), {item});
        Registro r(3);
        Guion g;
        Ejecutar(M(), QStringLiteral("UPDATE Recepciones SET FechaInicial = '2024-03-01 10:00:00' WHERE Código = ?"), {rec});
        r.w.Grid1->SetTextMatrix(1, ColRecep::Llegada, QStringLiteral("10:00"));
        QStringList filas, cortados;
        g.visor = [&](frmMostrarItems& v) {
            for (int i = 1; i < v.Grid1->Rows(); ++i)
                filas << QStringList{v.Grid1->TextMatrix(i, 2), v.Grid1->TextMatrix(i, 3), v.Grid1->TextMatrix(i, 4),
                                     v.Grid1->TextMatrix(i, 5)}
                             .join(QLatin1Char('|'));
            const int total = v.Grid1->Rows() - 1;
            for (int c = 3; c <= 5; ++c) {
                const QString t = v.Grid1->TextMatrix(total, c);
                if (v.Grid1->columnWidth(c) < v.Grid1->fontMetrics().horizontalAdvance(t)) cortados << t;
            }
            return int(QDialog::Rejected);
        };
        r.Clic(1, ColRecep::NombreProducto);
        QCOMPARE(filas, (QStringList{QStringLiteral(" P%1|CERDO ENGORDE|5|150").arg(b),
                                     fila.startsWith(QLatin1Char('P')) ? QStringLiteral(" P%1").arg(a) + fila.mid(1) : fila,
                                     QStringLiteral("|TOTAL|") + total}));
        // Every cell of the total row whole in its column.
        QVERIFY2(cortados.isEmpty(), qPrintable(cortados.join(QLatin1Char(','))));
    }

    void sacosEditorYVisor() {
        Maestros m;
        const int a = AgregarProducto({.nombre = QStringLiteral("POLLO INICIO"), .tamanoLote = 40});
        const int b = AgregarProducto({.nombre = QStringLiteral("CERDO ENGORDE"), .tamanoLote = 30});
        const int rec = AgregarRecepcion({.tipo = 3, .proveedor = m.proveedor, .chofer = m.chofer, .vehiculo = m.vehiculo,
                                          .numero = 31});
        Registro r(3);
        Guion g;
        // Without supplier, driver and vehicle the sacks column does nothing.
        Ejecutar(M(), QStringLiteral("UPDATE Recepciones SET Vehículo = 0 WHERE Código = ?"), {rec});
        r.w.MontoRecepciones();
        r.Clic(1, ColRecep::NombreProducto);
        QCOMPARE(g.ventanas, 0);
        Ejecutar(M(), QStringLiteral("UPDATE Recepciones SET Vehículo = ? WHERE Código = ?"), {m.vehiculo, rec});
        r.w.MontoRecepciones();

        // First opening: an empty editor; two lines typed and accepted.
        g.editor = [&](frmPedidos& e) {
            [&] {
                QCOMPARE(e.windowTitle(), QStringLiteral("Seleccione los Sacos Recibidos"));
                QCOMPARE(e.Funcion, 2);
                QCOMPARE(e.Recepcion, rec);
                QCOMPARE(e.Label1->text(), QStringLiteral("Recepción"));
                QCOMPARE(e.Pedido->text(), QStringLiteral("31"));
                QCOMPARE(e.Label2->text(), QStringLiteral("Proveedor"));
                QCOMPARE(e.Cliente->text(), QStringLiteral("AGRO SUR"));
                QVERIFY(e.Observacion->isHidden());
                QVERIFY(!e.Fecha->isEnabled());
                QCOMPARE(e.Grid1->Rows(), 2);
            }();
            e.Grid1->AddItem(QStringLiteral("%1\t0\t P\tPOLLO INICIO\t10\t400\t\t\t\t\t40").arg(a), 1);
            e.Grid1->AddItem(QStringLiteral("%1\t0\t P\tCERDO ENGORDE\t5\t150\t\t\t\t\t30").arg(b), 2);
            e.CodigoUltimoItem = b;
            e.UltimoItem = QStringLiteral("CERDO ENGORDE");
            e.HagoSuma();
            e.Aceptar_Click();
            return e.result();
        };
        r.Clic(1, ColRecep::NombreProducto);
        QVERIFY(msg->mensajes.isEmpty());
        QCOMPARE(r.Celda(1, ColRecep::NombreProducto), QStringLiteral("Varios Items"));
        QCOMPARE(r.Celda(1, ColRecep::Producto), QStringLiteral("0"));
        QCOMPARE(r.Celda(1, ColRecep::Unidades), QStringLiteral("15"));
        QCOMPARE(CampoRec(rec, "Unidades").toInt(), 15);
        QCOMPARE(Num(M(), QStringLiteral("SELECT count(*) FROM RecepcionesDetalle WHERE Recepción = ?"), {rec}), 2);

        // Reopened: the items above the entry row, the last read first; one
        // removed and the other accepted without a new pick keeps its product.
        g.editor = [&](frmPedidos& e) {
            [&] {
                QCOMPARE(e.Grid1->Rows(), 4);
                QCOMPARE(e.Grid1->TextMatrix(1, ColPedido::Descripcion), QStringLiteral("CERDO ENGORDE"));
                QCOMPARE(e.Grid1->TextMatrix(2, ColPedido::Descripcion), QStringLiteral("POLLO INICIO"));
                QCOMPARE(e.Grid1->TextMatrix(2, ColPedido::Lote), QStringLiteral("40"));
                QCOMPARE(e.Grid1->TextMatrix(2, ColPedido::CodigoProducto), QStringLiteral(" P%1").arg(a));
                QVERIFY(e.Grid1->TextMatrix(3, ColPedido::Producto).isEmpty());
                QVERIFY(!e.Grid1->CellPicture(1, ColPedido::Quitar).isNull());
                QCOMPARE(e.CantidadUnidadesSeleccionadas->text(), QStringLiteral("15"));
                QCOMPARE(e.CantidadCantidadesSeleccionadas->text(), QStringLiteral("550"));
            }();
            e.Grid1->RemoveItem(1);
            e.HagoSuma();
            e.Aceptar_Click();
            return e.result();
        };
        r.Clic(1, ColRecep::NombreProducto);
        QCOMPARE(r.Celda(1, ColRecep::NombreProducto), QStringLiteral("POLLO INICIO"));
        QCOMPARE(r.Celda(1, ColRecep::Producto).toInt(), a);
        QCOMPARE(r.Celda(1, ColRecep::Unidades), QStringLiteral("10"));
        QCOMPARE(CampoRec(rec, "Producto").toInt(), a);

        // Closed without accepting: the row stays.
        g.editor = [&](frmPedidos& e) {
            e.Salir_Click();
            return e.result();
        };
        r.Clic(1, ColRecep::NombreProducto);
        QCOMPARE(r.Celda(1, ColRecep::NombreProducto), QStringLiteral("POLLO INICIO"));

        // Weighed in: the viewer, every item (one whose product no longer
        // exists without its name) and a total row over them.
        Ejecutar(M(), QStringLiteral("INSERT INTO RecepcionesDetalle (Recepción, Producto, Cantidad, CantidadDecimal) "
                                     "VALUES (?, 9999, 2, 80)"),
                 {rec});
        Ejecutar(M(), QStringLiteral("UPDATE Recepciones SET FechaInicial = '2024-03-01 10:00:00' WHERE Código = ?"), {rec});
        r.w.Grid1->SetTextMatrix(1, ColRecep::Llegada, QStringLiteral("10:00"));
        QStringList filas;
        g.visor = [&](frmMostrarItems& v) {
            filas.clear();
            filas << v.windowTitle();
            for (int i = 1; i < v.Grid1->Rows(); ++i)
                filas << v.Grid1->TextMatrix(i, 3) + QLatin1Char('|') + v.Grid1->TextMatrix(i, 4) + QLatin1Char('|') +
                             v.Grid1->TextMatrix(i, 5);
            return int(QDialog::Rejected);
        };
        g.editor = nullptr;
        const int antes = g.ventanas;
        r.Clic(1, ColRecep::NombreProducto);
        QCOMPARE(g.ventanas, antes + 1);
        QCOMPARE(filas, (QStringList{QStringLiteral("Sacos Recibidos"), QStringLiteral("|2|80"), QStringLiteral("POLLO INICIO|10|400"),
                                     QStringLiteral("TOTAL|12|480")}));
        QCOMPARE(r.Celda(1, ColRecep::NombreProducto), QStringLiteral("POLLO INICIO"));
    }

    // Sacks the editor cannot take are refused with a message naming them,
    // and the row stays as it was.
    void sacosFalla() {
        Maestros m;
        const int a = AgregarProducto({.tamanoLote = 40});
        AgregarRecepcion({.tipo = 3, .proveedor = m.proveedor, .chofer = m.chofer, .vehiculo = m.vehiculo});
        Registro r(3);
        Guion g;
        g.editor = [&](frmPedidos& e) {
            e.Grid1->AddItem(QStringLiteral("%1\t0\t P\tX\t99999999999\t400\t\t\t\t\t40").arg(a), 1);
            e.Aceptar_Click();
            return e.result();
        };
        r.Clic(1, ColRecep::NombreProducto);
        QVERIFY2(msg->mensajes.value(0).startsWith(QStringLiteral("\"Sacos\" no puede ser mayor que")), qPrintable(msg->mensajes.join(QLatin1Char('|'))));
        QVERIFY(r.Celda(1, ColRecep::NombreProducto).isEmpty());
        QCOMPARE(r.Celda(1, ColRecep::Unidades), QStringLiteral("0"));
    }

    // A single item's name is that of the state its code was saved in:
    // another station's save of its name (main file) or of the item's
    // product (module file), tried as the save names the item, waits for it.
    void sacosNombreDelGuardado_data() {
        QTest::addColumn<bool>("principal");  // the file the other station writes
        QTest::addColumn<QString>("cambio");  // %1 the saved product, %2 another product
        QTest::newRow("producto renombrado") << true << "UPDATE Productos SET Nombre = 'POLLO FINAL' WHERE Código = %1";
        QTest::newRow("producto del item cambiado") << false << "UPDATE RecepcionesDetalle SET Producto = %2 WHERE Producto = %1";
    }
    void sacosNombreDelGuardado() {
        QFETCH(bool, principal);
        QFETCH(QString, cambio);
        Maestros m;
        const int a = AgregarProducto({.nombre = QStringLiteral("POLLO INICIO"), .tamanoLote = 40});
        const int b = AgregarProducto({.nombre = QStringLiteral("CERDO ENGORDE"), .tamanoLote = 30});
        const int rec = AgregarRecepcion({.tipo = 3, .proveedor = m.proveedor, .chofer = m.chofer, .vehiculo = m.vehiculo, .numero = 31});
        frmPedidos e;
        PreparoEditorSacos(e, QStringLiteral("Seleccione los Sacos Recibidos"), QStringLiteral("Recepción"), QStringLiteral("31"),
                           QStringLiteral("Proveedor"), QStringLiteral("AGRO SUR"), 2);
        e.Recepcion = rec;
        // Opened as the register opens it, over the reception as read.
        const auto leida = LeoRecepcionConItems(rec);
        QVERIFY(leida);
        AsocioRecepcionLeida(e, leida->recepcion, leida->items);
        e.Grid1->AddItem(QStringLiteral("%1\t0\t P\tPOLLO INICIO\t10\t400\t\t\t\t\t40").arg(a), 1);
        bool guardado = false;
        {
            EscrituraEntreLecturas otra(ConexionConjunta(), principal ? Sesion.RutaBDPrincipal : Sesion.RutaBDModulo, "p.COD_PROD",
                                        QString(cambio)
                                            .replace(QStringLiteral("%1"), QString::number(a))
                                            .replace(QStringLiteral("%2"), QString::number(b))
                                            .toUtf8());
            guardado = GuardoDetalleRecepcion(e);
            QCOMPARE(otra.resultado, SQLITE_BUSY);
        }
        QVERIFY(guardado);
        QCOMPARE(e.CodigoUltimoItem, a);
        QCOMPARE(e.UltimoItem, QStringLiteral("POLLO INICIO"));
        QCOMPARE(msg->mensajes, QStringList{});
    }

    // The register's row after the editor's save is one state of both files,
    // its copy and every cell: another station's save of the guide, right
    // after the editor's or as the row's read begins, shows in the row, and
    // the next write from the row compares with what it shows; tried at the
    // row's statement, it waits for the read, which shows the save alone.
    void sacosReleidosDeUnEstado_data() {
        QTest::addColumn<QByteArray>("fragmento");  // the statement the save is tried at (empty: at once)
        QTest::addColumn<int>("resultado");
        QTest::newRow("tras el guardado") << QByteArray() << SQLITE_OK;
        QTest::newRow("al empezar la lectura") << QByteArray("BEGIN DEFERRED") << SQLITE_OK;
        QTest::newRow("en la lectura de la fila") << QByteArray("r.GuiaTraslado") << SQLITE_BUSY;
    }
    void sacosReleidosDeUnEstado() {
        QFETCH(QByteArray, fragmento);
        QFETCH(int, resultado);
        const RecepcionSacos m;
        Registro r(3);
        Guion g;
        std::optional<EscrituraEntreLecturas> otra;
        g.editor = [&](frmPedidos& e) {
            // The second item (the first row: the last read first) removed.
            e.Grid1->RemoveItem(1);
            e.HagoSuma();
            e.Aceptar_Click();
            // Saved: the other station saves, at once or at the register's read of the row.
            const QString guia = QStringLiteral("UPDATE Recepciones SET GuiaTraslado = 'G-77' WHERE Código = %1").arg(m.rec);
            if (fragmento.isEmpty()) OtraEstacion(Sesion.RutaBDModulo, {guia});
            else otra.emplace(ConexionConjunta(), Sesion.RutaBDModulo, fragmento, guia.toUtf8());
            return e.result();
        };
        r.Clic(1, ColRecep::NombreProducto);
        if (!fragmento.isEmpty()) {
            QVERIFY(otra);
            QCOMPARE(otra->resultado, resultado);
            otra.reset();
        }
        const auto ahora = LeoFilaRegistro(3, m.rec, kHoy, kHoy);
        QVERIFY(ahora);
        for (int c = 0; c < ColRecep::kColumnas; ++c) QCOMPARE(r.Celda(1, c), ahora->celdas[c]);
        QCOMPARE(r.Celda(1, ColRecep::Guia), resultado == SQLITE_OK ? QStringLiteral("G-77") : QString());
        QCOMPARE(r.Celda(1, ColRecep::NombreProducto), QStringLiteral("POLLO INICIO"));
        QCOMPARE(r.Celda(1, ColRecep::Producto).toInt(), m.a);
        QCOMPARE(r.Celda(1, ColRecep::Unidades), QStringLiteral("10"));
        // The external weight typed is written over the row as it shows.
        r.Clic(1, ColRecep::PesoExt);
        QTest::keyClick(r.w.Casilla, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(r.w.Casilla, QStringLiteral("350"));
        QTest::keyClick(r.w.Casilla, Qt::Key_Return);
        QCOMPARE(msg->mensajes, QStringList{});
        QCOMPARE(CampoRec(m.rec, "PesoExt").toInt(), 350);
    }

    // ---------------------------------------------------------------- exit of a sacks reception

    void salidaSacos_data() {
        QTest::addColumn<int>("items");
        QTest::addColumn<bool>("otraGuia");  // another station writes the guide once the exit is saved
        QTest::newRow("dos items") << 2 << false;
        QTest::newRow("un item") << 1 << false;
        QTest::newRow("un item, guía de otra estación") << 1 << true;
    }
    void salidaSacos() {
        QFETCH(int, items);
        QFETCH(bool, otraGuia);
        Maestros m;
        FijoContador("NúmeroTicketRomana", 500);
        const int rec = AgregarRecepcion({.tipo = 3, .proveedor = m.proveedor, .chofer = m.chofer, .vehiculo = m.vehiculo,
                                          .numero = 8, .pesoInicial = 20000});
        const int a = AgregarProducto({.nombre = QStringLiteral("POLLO INICIO"), .codProd = QStringLiteral("PI"), .tamanoLote = 40});
        // Items listed by position; one without sacks is left out.
        auto itemRecepcion = [&](int producto, int sacos, double kilos, int posicion) {
            Ejecutar(M(), QStringLiteral("INSERT INTO RecepcionesDetalle (Recepción, Producto, Cantidad, CantidadDecimal, Posición) "
                                         "VALUES (?, ?, ?, ?, ?)"),
                     {rec, producto, sacos, kilos, posicion});
        };
        // A product stored without code or name: its item shows blank (a ticket is only written for a stored product).
        if (items == 2) Ejecutar(P(), QStringLiteral("INSERT INTO Productos (Código, COD_PROD, Nombre, TamañoLote) VALUES (9999, '', '', 40)"));
        if (items == 2) itemRecepcion(9999, 40, 2000, 2);
        itemRecepcion(a, 75, 3000, 1);
        itemRecepcion(a, 0, 100, 0);
        Ejecutar(M(), QStringLiteral("UPDATE Recepciones SET Unidades = 115, Producto = 0 WHERE Código = ?"), {rec});
        Registro r(3);
        Guion g;
        QStringList vistos;
        g.pesaje = [&](frmPesarCarga& w) {
            w.Activar();
            vistos << w.windowTitle() << w.Label2->text() << w.Pedido->text() << w.PesoInicial->text() << w.PesoFinal->text()
                   << w.CantidadCantidadesCargados->text() << w.CantidadUnidadesCargadas->text()
                   << QString::number(w.PesoEsperado) << QString::number(w.FuncionCarga)
                   << QString::number(w.Label8->isHidden() && w.Fecha->isHidden() && w.Label3->isHidden());
            for (int i = 1; i < w.Grid1->Rows(); ++i) {
                QStringList c;
                for (int col : {1, 2, 3, 4, 5, 6, 7, 8, 11}) c << w.Grid1->TextMatrix(i, col);
                vistos << c.join(QLatin1Char('|'));
            }
            {
                // The exit weight on the scale, then the confirmation.
                ModalGuionado romana([](QDialog& d) {
                    auto* t = dynamic_cast<frmTomaPesoRomana*>(&d);
                    t->Activar();
                    t->Peso->setText(QStringLiteral("15020"));
                    t->Aceptar->click();
                    return t->result();
                });
                w.PesoFinal_Click();
            }
            msg->Responder({vbYes});
            w.Aceptar_Click();
            if (otraGuia)
                OtraEstacion(Sesion.RutaBDModulo, {QStringLiteral("UPDATE Recepciones SET GuiaTraslado = 'G-77' WHERE Código = %1").arg(rec)});
            return w.result();
        };
        r.Clic(1, ColRecep::Salida);
        // The row shows one state: every cell as the list reads the row now.
        const auto ahora = LeoFilaRegistro(3, rec, kHoy, kHoy);
        QVERIFY(ahora);
        for (int c = 0; c < ColRecep::kColumnas; ++c) QCOMPARE(r.Celda(1, c), ahora->celdas[c]);
        QCOMPARE(r.Celda(1, ColRecep::Guia), otraGuia ? QStringLiteral("G-77") : QString());
        const QString entradas = items == 2 ? QStringLiteral("5000") : QStringLiteral("3000");
        QStringList esperado{QStringLiteral("Pesando Recepción 8 (SACOS)"), QStringLiteral("Proveedor"), QStringLiteral("8"),
                             QStringLiteral("20000"), QString(), entradas, items == 2 ? QStringLiteral("115") : QStringLiteral("75"),
                             items == 2 ? QStringLiteral("15000") : QStringLiteral("17000"), QStringLiteral("2"), QStringLiteral("1"),
                             QStringLiteral(" | PI|POLLO INICIO|75|3000|20000|17000|3000|0")};
        if (items == 2) esperado << QStringLiteral(" | ||40|2000|17000|15000|2000|0");
        QCOMPARE(vistos, esperado);
        QCOMPARE(msg->preguntas.value(0), QStringLiteral("¿Está seguro de querer confirmar la recepción 8?"));
        const auto tickets = Filas(M(), QStringLiteral("SELECT Código, Número FROM TicketRomana ORDER BY Código"));
        QCOMPARE(tickets.size(), items);
        if (items == 2) {
            QCOMPARE(r.Celda(1, ColRecep::Romana), QStringLiteral("Varios"));
            QCOMPARE(r.Celda(1, ColRecep::Ticket), QStringLiteral("0"));
        } else {
            QCOMPARE(r.Celda(1, ColRecep::Romana), QStringLiteral("00000501"));
            QCOMPARE(r.Celda(1, ColRecep::Ticket).toLongLong(), tickets[0].value(0).toLongLong());
        }
        QCOMPARE(r.Celda(1, ColRecep::Salida), QStringLiteral("10:00"));
        QCOMPARE(r.Celda(1, ColRecep::SaleKg), QStringLiteral("15020"));
        QCOMPARE(r.Celda(1, ColRecep::Peso), QStringLiteral("4980"));
        QCOMPARE(r.Imagen(1, ColRecep::Reimprimir), 1);
        QCOMPARE(Num(P(), QStringLiteral("SELECT count(*) FROM Entrada")), items);
        QCOMPARE(CampoRec(rec, "PesoFinal").toDouble(), 15020.0);
        // The print mark prints the tickets the exit wrote, one per item,
        // from the fresh row and again once the register is read anew; the
        // row reads the same both times.
        CopioPlantillas();
        ReportesGrabados reportes;
        const qsizetype antes = msg->mensajes.size();
        QList<qint64> escritos;
        for (const QSqlRecord& t : tickets) escritos << t.value(0).toLongLong();
        const QStringList fresca{r.Celda(1, ColRecep::Romana), r.Celda(1, ColRecep::Ticket)};
        for (const char* vez : {"tras la salida", "releída"}) {
            if (QByteArray(vez) == "releída") {
                r.w.MontoRecepciones();
                QCOMPARE(r.Fila(rec), 1);
                QCOMPARE((QStringList{r.Celda(1, ColRecep::Romana), r.Celda(1, ColRecep::Ticket)}), fresca);
                QCOMPARE(r.Imagen(1, ColRecep::Reimprimir), 1);
            }
            const qsizetype corridas = reportes.corridas.size();
            r.Clic(1, ColRecep::Reimprimir);
            QList<qint64> impresos;
            for (qsizetype i = corridas; i < reportes.corridas.size(); ++i) {
                impresos << reportes.corridas[i].parametros.value(QStringLiteral("Código")).toLongLong();
                QCOMPARE(reportes.corridas[i].filas, 1);
            }
            QVERIFY2(impresos == escritos, vez);
            if (items == 1) QCOMPARE(reportes.Ultima().titulo, QStringLiteral("Impresión de Ticket de Romana 00000501"));
        }
        QCOMPARE(msg->mensajes.mid(antes), QStringList{});
    }

    // The reception is annulled, or weighed out, from another station while
    // its exit window is open: the confirmation is refused with its message,
    // writes nothing, the window closes and the register lists the
    // receptions as the files hold them.
    void salidaSacosCambiada_data() {
        QTest::addColumn<QString>("cambio");
        QTest::addColumn<int>("columna");  // the cell that shows it afterwards
        QTest::addColumn<QString>("texto");
        QTest::newRow("anulada") << QStringLiteral("UPDATE Recepciones SET Anulado = 1") << int(ColRecep::Estado) << "Anulado";
        QTest::newRow("pesada en otra estación")
            << QStringLiteral("UPDATE Recepciones SET PesoFinal = 14000, FechaFinal = '2024-03-15 09:50:00'") << int(ColRecep::SaleKg)
            << "14000";
    }
    void salidaSacosCambiada() {
        QFETCH(QString, cambio);
        QFETCH(int, columna);
        QFETCH(QString, texto);
        Maestros m;
        FijoContador("NúmeroTicketRomana", 500);
        const int rec = AgregarRecepcion({.tipo = 3, .proveedor = m.proveedor, .chofer = m.chofer, .vehiculo = m.vehiculo,
                                          .pesoInicial = 20000});
        Ejecutar(M(), QStringLiteral("INSERT INTO RecepcionesDetalle (Recepción, Producto, Cantidad, CantidadDecimal) VALUES (?, ?, 75, 3000)"),
                 {rec, AgregarProducto({.tamanoLote = 40})});
        Ejecutar(M(), QStringLiteral("UPDATE Recepciones SET Unidades = 75 WHERE Código = ?"), {rec});
        Registro r(3);
        Guion g;
        bool cerrada = false;
        g.pesaje = [&](frmPesarCarga& w) {
            w.Activar();
            Ejecutar(M(), cambio);
            w.PesoFinal->setText(QStringLiteral("17000"));
            msg->Responder({vbYes});
            w.Aceptar_Click();
            cerrada = !w.isVisible() || w.result() == QDialog::Rejected;
            return w.result();
        };
        r.Clic(1, ColRecep::Salida);
        QVERIFY(cerrada);
        QCOMPARE(msg->mensajes, QStringList{MensajePesaje::RecepcionCambiada});
        QCOMPARE(Num(M(), QStringLiteral("SELECT count(*) FROM TicketRomana")), 0);
        QCOMPARE(Num(P(), QStringLiteral("SELECT count(*) FROM Entrada")), 0);
        QCOMPARE(Num(M(), QStringLiteral("SELECT NúmeroTicketRomana FROM ConfiguraciónMódulo")), 500);
        // The row shows the reception as stored now.
        QCOMPARE(r.Fila(rec), 1);
        QCOMPARE(r.Celda(1, columna), texto);
    }

    // Another station changes the reception. Before its exit window opens
    // (the register's row is then older than the file): the window shows,
    // and the tickets carry, the supplier, driver and vehicle as stored.
    // While the window is open: the confirmation is refused naming the
    // reception and what changed, and nothing is written.
    void salidaSacosDosEstaciones_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<bool>("antes");
        QTest::addColumn<QStringList>("cambio");  // what the refusal names
        for (bool antes : {true, false}) {
            const char* cuando = antes ? "antes de abrir" : "con la ventana abierta";
            QTest::addRow("proveedor %s", cuando) << "Proveedor" << antes << QStringList{"su proveedor (ahora AGRO NORTE)"};
            QTest::addRow("chofer %s", cuando) << "Chofer" << antes << QStringList{"su chofer (ahora JUAN LOPEZ)"};
            QTest::addRow("vehículo %s", cuando) << "Vehículo" << antes << QStringList{"su vehículo (ahora ZZ999ZZ)"};
        }
        QTest::newRow("kilos de un item") << "CantidadDecimal" << false
                                          << QStringList{"el peso del vehículo después de su item 1 (ahora 16.900 kg)"};
        QTest::newRow("peso de entrada") << "PesoInicial" << false
                                         << QStringList{"el peso del vehículo antes de su item 1 (ahora 20.500 kg)",
                                                        "el peso del vehículo después de su item 1 (ahora 17.500 kg)"};
        QTest::newRow("item agregado") << "item" << false << QStringList{"el número de sus items (ahora 2)"};
    }
    void salidaSacosDosEstaciones() {
        QFETCH(QString, campo);
        QFETCH(bool, antes);
        QFETCH(QStringList, cambio);
        Maestros m;
        const int proveedor = AgregarProveedor({.nombre = QStringLiteral("AGRO NORTE")});
        const int chofer = AgregarChofer(QStringLiteral("JUAN LOPEZ"), QStringLiteral("V-2"));
        const int vehiculo = AgregarVehiculo({.placas = QStringLiteral("ZZ999ZZ")});
        FijoContador("NúmeroTicketRomana", 500);
        const int rec = AgregarRecepcion({.tipo = 3, .proveedor = m.proveedor, .chofer = m.chofer, .vehiculo = m.vehiculo,
                                          .numero = 9, .pesoInicial = 20000});
        const int producto = AgregarProducto({.tamanoLote = 40});
        Ejecutar(M(), QStringLiteral("INSERT INTO RecepcionesDetalle (Recepción, Producto, Cantidad, CantidadDecimal) VALUES (?, ?, 75, 3000)"),
                 {rec, producto});
        Ejecutar(M(), QStringLiteral("UPDATE Recepciones SET Unidades = 75 WHERE Código = ?"), {rec});
        QString sentencia;
        if (campo == QStringLiteral("Proveedor")) sentencia = QStringLiteral("UPDATE Recepciones SET Proveedor = %1").arg(proveedor);
        if (campo == QStringLiteral("Chofer")) sentencia = QStringLiteral("UPDATE Recepciones SET Chofer = %1").arg(chofer);
        if (campo == QStringLiteral("Vehículo")) sentencia = QStringLiteral("UPDATE Recepciones SET Vehículo = %1").arg(vehiculo);
        if (campo == QStringLiteral("CantidadDecimal")) sentencia = QStringLiteral("UPDATE RecepcionesDetalle SET CantidadDecimal = 3100");
        if (campo == QStringLiteral("PesoInicial")) sentencia = QStringLiteral("UPDATE Recepciones SET PesoInicial = 20500");
        if (campo == QStringLiteral("item"))
            sentencia = QStringLiteral("INSERT INTO RecepcionesDetalle (Recepción, Producto, Cantidad, CantidadDecimal) "
                                       "VALUES (%1, %2, 10, 400)").arg(rec).arg(producto);
        Registro r(3);
        if (antes) OtraEstacion(Sesion.RutaBDModulo, {sentencia});
        Guion g;
        QStringList cajas;
        g.pesaje = [&](frmPesarCarga& w) {
            w.Activar();
            cajas << w.Cliente->text() << w.Chofer->text() << w.Vehiculos->text();
            if (!antes) OtraEstacion(Sesion.RutaBDModulo, {sentencia});
            w.PesoFinal->setText(QStringLiteral("17000"));
            msg->Responder({vbYes});
            w.Aceptar_Click();
            return w.result();
        };
        r.Clic(1, ColRecep::Salida);
        const auto tickets = Filas(M(), QStringLiteral("SELECT Proveedor, Chofer, Vehiculo FROM TicketRomana"));
        if (!antes) {
            QCOMPARE(msg->mensajes, QStringList{Comparacion::RegistroModificado({QStringLiteral("La recepción 9"), true}, cambio).Descripcion()});
            QVERIFY(tickets.isEmpty());
            QCOMPARE(Num(P(), QStringLiteral("SELECT count(*) FROM Entrada")), 0);
            QVERIFY(CampoRec(rec, "FechaFinal").isNull());
            return;
        }
        const bool nuevoProveedor = campo == QStringLiteral("Proveedor"), nuevoChofer = campo == QStringLiteral("Chofer"),
                   nuevoVehiculo = campo == QStringLiteral("Vehículo");
        QCOMPARE(cajas, (QStringList{nuevoProveedor ? QStringLiteral("AGRO NORTE") : QStringLiteral("AGRO SUR"),
                                     nuevoChofer ? QStringLiteral("JUAN LOPEZ") : QStringLiteral("PEDRO PEREZ"),
                                     nuevoVehiculo ? QStringLiteral("ZZ999ZZ") : QStringLiteral("AB123CD")}));
        QCOMPARE(tickets.size(), 1);
        QCOMPARE(tickets[0].value(0).toInt(), nuevoProveedor ? proveedor : m.proveedor);
        QCOMPARE(tickets[0].value(1).toInt(), nuevoChofer ? chofer : m.chofer);
        QCOMPARE(tickets[0].value(2).toInt(), nuevoVehiculo ? vehiculo : m.vehiculo);
    }

    // Closed without confirming: nothing changes and it can be weighed again.
    void salidaSacosSinConfirmar() {
        Maestros m;
        const int rec = AgregarRecepcion({.tipo = 3, .proveedor = m.proveedor, .chofer = m.chofer, .vehiculo = m.vehiculo,
                                          .pesoInicial = 20000});
        Ejecutar(M(), QStringLiteral("UPDATE Recepciones SET Unidades = 1 WHERE Código = ?"), {rec});
        Registro r(3);
        Guion g;
        g.pesaje = [&](frmPesarCarga& w) {
            w.Salir_Click();
            return w.result();
        };
        r.Clic(1, ColRecep::SaleKg);
        r.Clic(1, ColRecep::SaleKg);
        QCOMPARE(g.ventanas, 2);
        QVERIFY(r.Celda(1, ColRecep::Salida).isEmpty());
        QCOMPARE(r.w.Grid1->CellBackColor(1, 0), frmRegistroEntrada::kColorBlanco);
        QVERIFY(CampoRec(rec, "FechaFinal").isNull());
    }

    // The register's row read again after the exit is one state of both
    // files: another station's annulment of the reception and its tickets,
    // saved as that read begins, shows whole in the row (its state and its
    // ticket); tried as the tickets are read, it waits for the read, which
    // shows the exit as written. Either way every cell is the list's row.
    void salidaSacosReleidaDeUnEstado_data() {
        QTest::addColumn<QByteArray>("fragmento");  // the statement the save is tried at
        QTest::addColumn<int>("resultado");
        QTest::newRow("al empezar la lectura") << QByteArray("BEGIN DEFERRED") << SQLITE_OK;
        QTest::newRow("entre la fila y sus tickets") << QByteArray("j CROSS JOIN") << SQLITE_BUSY;
    }
    void salidaSacosReleidaDeUnEstado() {
        QFETCH(QByteArray, fragmento);
        QFETCH(int, resultado);
        Maestros m;
        const int rec = AgregarRecepcion({.tipo = 3, .proveedor = m.proveedor, .chofer = m.chofer, .vehiculo = m.vehiculo,
                                          .pesoInicial = 20000});
        Ejecutar(M(), QStringLiteral("INSERT INTO RecepcionesDetalle (Recepción, Producto, Cantidad, CantidadDecimal) VALUES (?, ?, 75, 3000)"),
                 {rec, AgregarProducto({.tamanoLote = 40})});
        Ejecutar(M(), QStringLiteral("UPDATE Recepciones SET Unidades = 75 WHERE Código = ?"), {rec});
        Registro r(3);
        Guion g;
        std::optional<EscrituraEntreLecturas> otra;
        g.pesaje = [&](frmPesarCarga& w) {
            w.Activar();
            w.PesoFinal->setText(QStringLiteral("17000"));
            msg->Responder({vbYes});
            w.Aceptar_Click();
            // Written: the other station saves at the register's read of the row.
            otra.emplace(ConexionConjunta(), Sesion.RutaBDModulo, fragmento,
                         QStringLiteral("BEGIN; UPDATE Recepciones SET Anulado = 1 WHERE Código = %1; "
                                        "UPDATE TicketRomana SET Anulado = 1 WHERE Recepción = %1; COMMIT")
                             .arg(rec)
                             .toUtf8());
            return w.result();
        };
        r.Clic(1, ColRecep::Salida);
        QVERIFY(otra);
        QCOMPARE(otra->resultado, resultado);
        otra.reset();
        const auto tickets = Filas(M(), QStringLiteral("SELECT Código FROM TicketRomana WHERE Recepción = ?"), {rec});
        QCOMPARE(tickets.size(), 1);
        const bool anulada = resultado == SQLITE_OK;
        const auto ahora = LeoFilaRegistro(3, rec, kHoy, kHoy);
        QVERIFY(ahora);
        for (int c = 0; c < ColRecep::kColumnas; ++c) QCOMPARE(r.Celda(1, c), ahora->celdas[c]);
        QCOMPARE(ahora->leida.anulado, anulada);
        QCOMPARE(r.Celda(1, ColRecep::Estado) == QLatin1String("Anulado"), anulada);
        QCOMPARE(r.Celda(1, ColRecep::SaleKg), QStringLiteral("17000"));
        QCOMPARE(ahora->ticketsSalida, anulada ? QVector<qint64>{} : QVector<qint64>{tickets[0].value(0).toLongLong()});
        QCOMPARE(r.Celda(1, ColRecep::Ticket).toLongLong(), anulada ? 0 : tickets[0].value(0).toLongLong());
    }

    void pesoEntradaEntero_data() {
        QTest::addColumn<double>("guardado");
        QTest::addColumn<double>("peso");
        QTest::newRow("12345,5") << 12345.5 << 12346.0;
        QTest::newRow("12344,5") << 12344.5 << 12344.0;
        QTest::newRow("20000") << 20000.0 << 20000.0;
    }
    void pesoEntradaEntero() {
        QFETCH(double, guardado);
        QFETCH(double, peso);
        QCOMPARE(PesoEntradaEntero(guardado), peso);
    }

    // ---------------------------------------------------------------- reprint

    void reimpresion() {
        CopioPlantillas();
        ReportesGrabados reportes;
        Maestros m;
        const int t = AgregarTicket({.proveedor = m.proveedor, .numero = 42});
        AgregarRecepcion({.tipo = 1, .proveedor = m.proveedor, .producto = m.materia, .chofer = m.chofer,
                          .vehiculo = m.vehiculo, .pesoInicial = 20000, .pesoFinal = 5000, .ticket = t});
        const int sacos = AgregarRecepcion({.tipo = 1, .proveedor = m.proveedor, .pesoInicial = 20000, .pesoFinal = 15000});
        Registro r(1);
        QCOMPARE(r.Fila(sacos), 1);
        QCOMPARE(r.Celda(1, ColRecep::Romana), QStringLiteral("Varios"));
        // No ticket of its own: the staging's message and no report.
        r.Clic(1, ColRecep::Reimprimir);
        QCOMPARE(msg->mensajes.value(0), QStringLiteral("Por favor chequee si el ticket fué anulado. No podrá imprimirse."));
        QCOMPARE(reportes.corridas.size(), 0);
        QVERIFY(r.w.isEnabled());

        for (int i = 0; i < 12; ++i) r.Clic(2, ColRecep::Reimprimir);
        QCOMPARE(reportes.corridas.size(), 12);
        const CorridaReporte& c = reportes.Ultima();
        QCOMPARE(c.archivo, QStringLiteral("repmodticketromana.rpt"));
        QCOMPARE(c.titulo, QStringLiteral("Impresión de Ticket de Romana 00000042"));
        QCOMPARE(c.accion, 7);
        QCOMPARE(c.filas, 1);
        QCOMPARE(c.parametros.value(QStringLiteral("Código")).toInt(), t);
        // The ring: the twelfth run took the first name again.
        QCOMPARE(r.w.Anillo().ContadorCr, 2);
        QVERIFY(r.w.Anillo().VueltaCr);
        QVERIFY(ControlesReporte(&r.w).size() <= 11);
        // A row not weighed out offers nothing.
        AgregarRecepcion({.tipo = 1});
        r.w.MontoRecepciones();
        r.Clic(1, ColRecep::Reimprimir);
        QCOMPARE(reportes.corridas.size(), 12);
    }

    // ---------------------------------------------------------------- deletion

    void eliminacion() {
        Maestros m;
        FijoContador("NúmeroRecepción", 56);
        const int vieja = AgregarRecepcion({.tipo = 1});
        const int nueva = AgregarRecepcion({.tipo = 1});
        Ejecutar(M(), QStringLiteral("INSERT INTO RecepcionesDetalle (Recepción, Producto, Cantidad) VALUES (?, 1, 1)"), {nueva});
        Registro r(1);
        QCOMPARE(r.Celda(1, ColRecep::Numero), QStringLiteral("58"));
        // Only the first row counts.
        r.Clic(2, ColRecep::Eliminar);
        QVERIFY(msg->preguntas.isEmpty());
        // Without the right.
        Sesion.PuedeEliminarRecepcion = false;
        r.Clic(1, ColRecep::Eliminar);
        QCOMPARE(msg->mensajes.value(0), QStringLiteral("No tiene permiso para eliminar la recepción. Por favor consulte con el "
                                                        "Administrador del sistema."));
        QVERIFY(msg->preguntas.isEmpty());
        Sesion.PuedeEliminarRecepcion = true;
        // No: nothing, the row white again.
        qint64 color = 0;
        r.Clic(1, ColRecep::Eliminar);
        color = r.w.Grid1->CellBackColor(1, 4);
        QCOMPARE(msg->preguntas.value(0), QStringLiteral("¿Está seguro de querer eliminar el registro?"));
        QCOMPARE(color, frmRegistroEntrada::kColorBlanco);
        QCOMPARE(Num(M(), QStringLiteral("SELECT count(*) FROM Recepciones")), 2);
        // Yes: gone with its items, the number given back; the next row gets the picture.
        msg->Responder({vbYes});
        r.Clic(1, ColRecep::Eliminar);
        QCOMPARE(r.w.Grid1->Rows(), 2);
        QCOMPARE(r.Celda(1, ColRecep::CodigoRegistro).toInt(), vieja);
        QCOMPARE(r.Imagen(1, ColRecep::Eliminar), 2);
        QCOMPARE(Num(M(), QStringLiteral("SELECT NúmeroRecepción FROM ConfiguraciónMódulo")), 57);
        QCOMPARE(Num(M(), QStringLiteral("SELECT count(*) FROM RecepcionesDetalle")), 0);
        QVERIFY(r.w.Grid1->isEnabled());
        // The last row: the grid keeps its header only.
        msg->Responder({vbYes});
        r.Clic(1, ColRecep::Eliminar);
        QCOMPARE(r.w.Grid1->Rows(), 1);
        QCOMPARE(Num(M(), QStringLiteral("SELECT NúmeroRecepción FROM ConfiguraciónMódulo")), 56);
    }

    // A newer reception exists elsewhere: refused after the question. A row
    // weighed in that lacks only its place shows no picture but may go.
    void eliminacionRechazadaYSinLugar() {
        Maestros m;
        FijoContador("NúmeroRecepción", 10);
        const int rec = AgregarRecepcion({.tipo = 1, .proveedor = m.proveedor, .producto = m.materia, .chofer = m.chofer,
                                          .vehiculo = m.vehiculo, .pesoInicial = 20000});
        AgregarRecepcion({.tipo = 2});
        Registro r(1);
        QCOMPARE(r.Imagen(1, ColRecep::Eliminar), 0);
        msg->Responder({vbYes});
        r.Clic(1, ColRecep::Eliminar);
        QCOMPARE(msg->mensajes.value(0), QStringLiteral("Solo puede eliminar el ultimo registro creado."));
        QCOMPARE(r.w.Grid1->Rows(), 2);
        QCOMPARE(r.w.Grid1->CellBackColor(1, 0), frmRegistroEntrada::kColorBlanco);
        Ejecutar(M(), QStringLiteral("DELETE FROM Recepciones WHERE Tipo = 2"));
        FijoContador("NúmeroRecepción", 11);
        msg->Responder({vbYes});
        r.Clic(1, ColRecep::Eliminar);
        QCOMPARE(r.w.Grid1->Rows(), 1);
        QVERIFY(!CampoRec(rec, "Código").isValid());
    }

    // Weighed out without a place: never deleted (its ticket and stock entry stay).
    void eliminacionDePesadaSinLugar() {
        Maestros m;
        const int rec = AgregarRecepcion({.tipo = 1, .proveedor = m.proveedor, .producto = m.materia, .chofer = m.chofer,
                                          .vehiculo = m.vehiculo, .pesoInicial = 20000, .pesoFinal = 5000,
                                          .ticket = AgregarTicket()});
        Registro r(1);
        msg->Responder({vbYes});
        r.Clic(1, ColRecep::Eliminar);
        QVERIFY(msg->preguntas.isEmpty());
        QCOMPARE(r.w.Grid1->Rows(), 2);
        QCOMPARE(CampoRec(rec, "Código").toInt(), rec);
    }

    // ---------------------------------------------------------------- annulment

    void anulacion() {
        Maestros m;
        const int rec = AgregarRecepcion({.tipo = 2, .proveedor = m.proveedor, .producto = m.materia, .chofer = m.chofer,
                                          .vehiculo = m.vehiculo, .pesoInicial = 20000});
        const SalidaRecepcion s = CompletoRecepcion(rec, 5000, kMomento);
        Registro r(4);
        Guion g;
        QCOMPARE(r.Celda(1, ColRecep::Estado), QStringLiteral("Activo"));
        // No: nothing.
        r.Clic(1, ColRecep::NombreProveedor);
        QCOMPARE(msg->preguntas.value(0), QStringLiteral("¿Está seguro de querer Anular la Entrada con ticket de Romana %1?")
                                              .arg(NumeroTicket(s.numero)));
        QCOMPARE(CampoRec(rec, "Anulado").toInt(), 0);
        // A failure: the message, nothing changed.
        const QString f = InyectarFalla(Sesion.RutaBDPrincipal, QStringLiteral("Entrada"), QStringLiteral("UPDATE"));
        msg->Responder({vbYes});
        r.Clic(1, ColRecep::Llegada);
        QVERIFY(msg->mensajes.value(0).startsWith(QStringLiteral("No se pudo realizar la operación. Por favor verifique:\r")));
        QCOMPARE(r.Celda(1, ColRecep::Estado), QStringLiteral("Activo"));
        QuitarFalla(Sesion.RutaBDPrincipal, f);
        msg->Responder({vbYes});
        r.Clic(1, ColRecep::Salida);
        QCOMPARE(r.Celda(1, ColRecep::Estado), QStringLiteral("Anulado"));
        QCOMPARE(CampoRec(rec, "Anulado").toInt(), 1);
        QCOMPARE(Num(P(), QStringLiteral("SELECT CantidadDecimal FROM Entrada")), 0);
        msg->Limpiar();
        r.Clic(1, ColRecep::Numero);
        QCOMPARE(msg->mensajes, QStringList{QStringLiteral("El registro seleccionado ya está anulado.")});
        QVERIFY(msg->preguntas.isEmpty());
        // No click of this mode opens a dialog.
        QCOMPARE(g.ventanas, 0);
    }
};

QTEST_MAIN(PruebaFrmRegistroEntrada)
#include "test_frmregistroentrada.moc"
