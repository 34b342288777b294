// The report dialog as the menu opens it: presets, seller list, picker,
// runs through "Aceptar", the invoices of number 11 in the grid viewer; each
// report's dialog used with the keyboard alone.
#include "platform/sqlite/BaseDatos.h"
#include "core/Programa.h"
#include "core/Registro.h"
#include "core/Sesion.h"
#include "core/VentanaPrincipal.h"
#include "core/frmBuscador.h"
#include "core/frmDataGrid.h"
#include "platform/controles/GrillaDatos.h"
#include "platform/controles/PanelTapa.h"
#include "platform/reportes/HojaCalculo.h"
#include "platform/controles/SelectorFecha.h"
#include "reports/RegistroReportes.h"
#include "reports/frmParametros.h"
#include "support/Apoyo.h"
#include "support/ReportesGrabados.h"
#include "support/Semillas.h"
#include "support/Ventanas.h"
#include "tables/Comparacion.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

namespace {

const QDateTime kAhora(QDate(2024, 3, 10), QTime(9, 0, 0));

// Another child window of the main window, with a box of its own: the keys of
// a report dialog must not reach it.
class Otra : public Ventana {
public:
    Otra() {
        setObjectName(QStringLiteral("Otra"));
        setWindowTitle(QStringLiteral("Otra"));
        auto* caja = new QLineEdit(this);
        caja->setObjectName(QStringLiteral("CajaDeOtra"));
        caja->setGeometry(10, 10, 200, 24);
        resize(260, 60);
    }
};

QString NombreDe(const QWidget* w) {
    if (!w) return QStringLiteral("(ninguno)");
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// Presses a key where the focus is, as the clerk does (once a window is
// active again after a dialog closed).
void Tecla(Qt::Key tecla, Qt::KeyboardModifiers mod = Qt::NoModifier) {
    static_cast<void>(QTest::qWaitFor([] { return QApplication::activeWindow() != nullptr; }, 5000));
    QWidget* foco = QApplication::focusWidget();
    if (!foco) foco = QApplication::activeWindow();
    if (foco) QTest::keyClick(foco, tecla, mod);
}

// Tab until `control` has the focus (at most a round of the window's
// controls); every stop is checked to lie inside `d`.
bool TabHasta(frmParametros& d, QWidget* control, QStringList& fallas) {
    for (int i = 0; i < 40; ++i) {
        if (QApplication::focusWidget() == control) return true;
        Tecla(Qt::Key_Tab);
        if (!d.isAncestorOf(QApplication::focusWidget()))
            fallas << QStringLiteral("Tab lleva el foco a %1, fuera de la ventana").arg(NombreDe(QApplication::focusWidget()));
    }
    return QApplication::focusWidget() == control;
}

// The dialog opened by an entry: the operation returns it.
frmParametros* Dialogo(const char* menuPrincipal, const QVariantList& argumentos = {}) {
    QWidget* w = LlamarOperacion(QString::fromUtf8(menuPrincipal), nullptr, argumentos).value<QWidget*>();
    return dynamic_cast<frmParametros*>(w);
}

}  // namespace

class PruebaFrmParametros : public QObject {
    Q_OBJECT
private slots:
    void init() {
        LimpiarRegistro();
        RegistrarReportes();
    }

    // The presets of the catalogue when the entry comes without settings.
    void preajustes() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        AgregarVendedor(QStringLiteral("ZOILA"));
        AgregarVendedor(QStringLiteral("ANDRÉS"));
        std::unique_ptr<frmParametros> d(Dialogo("mnuRepPromPesoNetoClienteVendedor"));
        QVERIFY(d);
        QCOMPARE(d->StruLocal, 6);
        QCOMPARE(d->windowTitle(), QStringLiteral("Promedio de Peso Neto por Cliente (Vendedor)"));
        QVERIFY(!d->Combo1->isHidden());
        QVERIFY(!d->Label2->isHidden());
        QVERIFY(d->Cliente->isHidden());
        QCOMPARE(d->Combo1->currentIndex(), -1);
        QCOMPARE(d->Combo1->itemText(0), QStringLiteral("ANDRÉS"));
        QVERIFY(d->Combo1->findText(QStringLiteral("ZOILA")) > 0);
        QVERIFY(d->Option2->isChecked());
        QCOMPARE(d->Desde->Value(), kAhora.date());

        std::unique_ptr<frmParametros> cxc(Dialogo("mnuRepCuentasCxCdetalladoCliente"));
        QCOMPARE(cxc->Desde->Value(), QDate(2000, 1, 1));
        QVERIFY(!cxc->Desde->isEnabled());
        QVERIFY(!cxc->Hasta->isEnabled());
        QVERIFY(cxc->Check1->isHidden());
        QVERIFY(!cxc->Cliente->isHidden());
        QCOMPARE(cxc->Label3->text(), QStringLiteral("Cliente"));

        std::unique_ptr<frmParametros> saldo(Dialogo("mnuRepCuentasCxCdetalladoSaldo"));
        QVERIFY(!saldo->Desde->isEnabled());
        QVERIFY(saldo->Hasta->isEnabled());

        std::unique_ptr<frmParametros> xls(Dialogo("mnuRepVentasExpLibroVentasXls"));
        QVERIFY(xls->Option1->isHidden() && xls->Option2->isHidden() && xls->Option3->isHidden());

        std::unique_ptr<frmParametros> chofer(Dialogo("mnuRepPesoNetoMatChoferChofer"));
        QCOMPARE(chofer->StruLocal, 22);
        QCOMPARE(chofer->Label3->text(), QStringLiteral("Chofer"));
        QCOMPARE(chofer->windowTitle(), QStringLiteral("Peso Neto por Chofer Materia Prima  (Chofer)"));
    }

    // The main window's entries open the dialog with the settings of their row.
    void desdeElMenu() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        AgregarVendedor(QStringLiteral("ANA"));
        frmMain w;
        w.Entrada(QStringLiteral("mnuRepPesoNetoClienteVendedor"))->trigger();
        w.Entrada(QStringLiteral("mnuRepPesoNetoVehVeh"))->trigger();
        w.Entrada(QStringLiteral("mnuRepCuentasCxCresumen"))->trigger();
        w.Entrada(QStringLiteral("mnuOperAjustNumControl"))->trigger();
        const auto hijas = w.Area()->subWindowList();
        QCOMPARE(hijas.size(), 4);
        auto* vendedor = dynamic_cast<frmParametros*>(hijas[0]->widget());
        auto* vehiculo = dynamic_cast<frmParametros*>(hijas[1]->widget());
        auto* resumen = dynamic_cast<frmParametros*>(hijas[2]->widget());
        auto* control = dynamic_cast<frmParametros*>(hijas[3]->widget());
        QVERIFY(vendedor && vehiculo && resumen && control);
        QCOMPARE(vendedor->StruLocal, 9);
        QCOMPARE(vendedor->Combo1->count(), Valor(Conexion(BD::Principal), QStringLiteral("SELECT count(*) FROM Vendedor")).toInt());
        QVERIFY(!vendedor->Combo1->isHidden());
        QCOMPARE(vehiculo->StruLocal, 20);
        QCOMPARE(vehiculo->Label3->text(), QStringLiteral("Vehículo"));
        QVERIFY(!vehiculo->Cliente->isHidden());
        QCOMPARE(resumen->Desde->Value(), QDate(2000, 1, 1));
        QVERIFY(!resumen->Hasta->isEnabled());
        // Number 11 relabels its options on its first activation.
        QCOMPARE(control->StruLocal, 11);
        control->Activar();
        QCOMPARE(control->Option2->text(), QStringLiteral("Generales"));
        QCOMPARE(control->Option3->text(), QStringLiteral("Locales"));
        vendedor->Activar();
        QCOMPARE(vendedor->Option2->text(), QStringLiteral("General"));
    }

    // A run refused for the missing seller, then a run with it; closing the
    // dialog removes its report controls.
    void corridas() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        CopioPlantillas();
        AgregarVendedor(QStringLiteral("ANA"));
        MensajesGuionados m;
        ReportesGrabados r;
        std::unique_ptr<frmParametros> d(Dialogo("mnuRepPesoNetoClienteVendedor"));
        d->Aceptar_Click();
        QCOMPARE(m.mensajes, QStringList{QStringLiteral("Por favor elija el vendedor")});
        QCOMPARE(d->Anillo().ContadorCr, 1);
        d->Combo1->setCurrentIndex(d->Combo1->findText(QStringLiteral("ANA")));
        d->Aceptar_Click();
        d->Aceptar_Click();
        QCOMPARE(r.corridas.size(), 2);
        QCOMPARE(r.Ultima().titulo, QStringLiteral("PESO NETO POR CLIENTE (Vendedor: ANA)"));
        QCOMPARE(r.Ultima().formula, QStringLiteral("{UsosMúltiples.EncabezadoTexto11}='repmodpedidospesonetocliente.rpt' and "
                                                     "{UsosMúltiples.Lógico}=true and {UsosMúltiples.EncabezadoTexto09}='ANA' and "
                                                     "{UsosMúltiples.CampoTexto09}={?Corrida}"));
        QCOMPARE(ControlesReporte(d.get()).size(), 3);
        d->close();
        QCOMPARE(ControlesReporte(d.get()).size(), 0);

        // "Local" without the right: no control is taken.
        std::unique_ptr<frmParametros> l(Dialogo("mnuRepPedPerGeneral"));
        Sesion.PuedeImprimirLocales = false;
        l->Option3->setChecked(true);
        m.Limpiar();
        l->Aceptar_Click();
        QCOMPARE(m.mensajes.size(), 1);
        QCOMPARE(l->Anillo().ContadorCr, 0);
    }

    // Esc or Cancelar while a report stages orders whose numbers are texts of
    // 8 MB (digits and a letter: SQLite keeps them as text): the run stops at once, quietly, nothing staged and no
    // preview, the dialog stays open; the same run left alone shows them.
    void paradaDeLaCorrida_data() {
        QTest::addColumn<QString>("como");
        QTest::newRow("Esc") << QStringLiteral("Esc");
        QTest::newRow("Cancelar") << QStringLiteral("Cancelar");
        QTest::newRow("sin parar") << QString();
    }
    void paradaDeLaCorrida() {
        QFETCH(QString, como);
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        CopioPlantillas();
        for (int i = 0; i < 3; ++i) {
            const int p = AgregarPedido({.fecha = kAhora.date().addDays(-1)});
            Ejecutar(Conexion(BD::Modulo), QStringLiteral("UPDATE PedidoCliente SET Número = ? WHERE Código = ?"),
                     {QString(8 * 1024 * 1024, QLatin1Char('1' + i)) + QLatin1Char('A'), p});
        }
        MensajesGuionados m;
        ReportesGrabados r;
        std::unique_ptr<frmParametros> d(Dialogo("mnuRepPedPerGeneral"));
        d->Desde->SetValue(kAhora.date().addDays(-7));
        d->show();
        bool pedida = false;
        // At the run's first turn of the window's events.
        QTimer::singleShot(0, d.get(), [&] {
            pedida = true;
            if (como == QLatin1String("Esc")) QTest::keyClick(d.get(), Qt::Key_Escape);
            else if (como == QLatin1String("Cancelar")) d->Cancelar->click();
        });
        d->Aceptar_Click();
        QVERIFY(pedida);
        QVERIFY2(m.mensajes.isEmpty(), qPrintable(m.mensajes.join(QLatin1Char('|'))));
        QVERIFY(d->isVisible());
        QVERIFY(!d->Tapa->isVisible());
        const int staged = Valor(Conexion(BD::Modulo), QStringLiteral("SELECT count(*) FROM UsosMúltiples")).toInt();
        if (como.isEmpty()) {
            QCOMPARE(r.corridas.size(), 1);
            QCOMPARE(r.Ultima().filas, 3);
        } else {
            QVERIFY(r.corridas.isEmpty());
            QCOMPARE(staged, 0);
        }
    }

    // The picker gives the plain name (or plates); a cancel empties the box.
    void selector_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("nombre");
        QTest::newRow("cliente") << "mnuRepPesoNetoClienteCliente" << "GRANJA LA PAZ";
        QTest::newRow("proveedor") << "mnuRepPesoNetoProvProv" << "MOLINOS";
        QTest::newRow("chofer") << "mnuRepPesoNetoChoferChofer" << "PEDRO";
        QTest::newRow("vehiculo") << "mnuRepPesoNetoMatVehVeh" << "XYZ123";
    }
    void selector() {
        QFETCH(QString, menu);
        QFETCH(QString, nombre);
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        AgregarCliente({.nombre = QStringLiteral("GRANJA LA PAZ"), .rif = QStringLiteral("J-9")});
        AgregarProveedor({.nombre = QStringLiteral("MOLINOS")});
        AgregarChofer(QStringLiteral("PEDRO"), QStringLiteral("V-5"));
        AgregarVehiculo({.placas = QStringLiteral("XYZ123")});
        std::unique_ptr<frmParametros> d(Dialogo(menu.toUtf8().constData()));
        bool elegir = true;
        QString listado;
        bool conAlta = true;
        ModalGuionado g([&](QDialog& dlg) {
            auto* b = dynamic_cast<frmBuscador*>(&dlg);
            if (!b) return 0;
            conAlta = b->Alta() != AltaRapida::Ninguna;
            b->LlenoLista();
            for (int i = 0; i < b->FilasListadas(); ++i)
                if (b->TextoFila(i).startsWith(nombre)) {
                    listado = b->TextoFila(i);
                    if (elegir) b->ResaltoFila(i);
                }
            if (elegir)
                b->Aceptar_Click();
            else
                b->Salir_Click();
            return 0;
        });
        d->Cliente_Click();
        QCOMPARE(d->Cliente->text(), nombre);
        QVERIFY(listado.size() > nombre.size());  // the list shows more than the name
        QVERIFY(!conAlta);
        elegir = false;
        d->Cliente_Click();
        QCOMPARE(d->Cliente->text(), QString());
    }

    // Every report's dialog as the menu opens it, with another child window
    // open, used by the keyboard alone: its first usable control has the
    // focus ("Desde" is disabled on the receivables reports: the chosen
    // series option then); Tab goes round
    // its own controls and never into the other window; a seller is chosen
    // by typing its first letters, a client, supplier, driver or vehicle
    // through the pick the box opens with Space (typed, Enter, Tab, Enter),
    // an enabled "Hasta" typed; Enter runs the report (or opens the grid of
    // number 11, or writes the workbook of number 27), with no refusal.
    void soloConTeclado_data() {
        QTest::addColumn<int>("numero");
        for (int n = 1; n <= 31; ++n)
            if (const EntradaCatalogo* e = EntradaReporte(n))
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(e->menuPrincipal)))) << n;
    }
    void soloConTeclado() {
        QFETCH(int, numero);
        const EntradaCatalogo* entrada = EntradaReporte(numero);
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        CopioPlantillas();
        AgregarVendedor(QStringLiteral("ZOILA"));
        AgregarVendedor(QStringLiteral("ANA"));
        AgregarCliente({.nombre = QStringLiteral("GRANJA LA PAZ"), .rif = QStringLiteral("J-9")});
        AgregarProveedor({.nombre = QStringLiteral("MOLINOS")});
        AgregarChofer(QStringLiteral("PEDRO"), QStringLiteral("V-5"));
        AgregarVehiculo({.placas = QStringLiteral("XYZ123")});
        MensajesGuionados m;
        ReportesGrabados r;
        QStringList libros;
        const AbridorEscritorio abridor = FijarAbridorEscritorio([&libros](const QString& ruta) {
            libros << ruta;
            return true;
        });
        QStringList fallas;
        QString elegido;        // the name typed into the pick
        QStringList dialogos;   // the dialogs the keys opened
        ModalGuionado g([&](QDialog& dlg) {
            if (EntraPrimerUsuario(dlg)) return int(QDialog::Accepted);
            dialogos << NombreDe(&dlg);
            if (auto* b = dynamic_cast<frmBuscador*>(&dlg)) {
                // The pick by keys: its first control has the focus.
                dlg.show();
                dlg.activateWindow();
                if (!QTest::qWaitForWindowActive(&dlg, 5000)) fallas << QStringLiteral("la búsqueda no quedó activa");
                if (!QTest::qWaitFor([&dlg] { return dlg.isAncestorOf(QApplication::focusWidget()); }, 5000)) {
                    fallas << QStringLiteral("la búsqueda abre con el foco en %1").arg(NombreDe(QApplication::focusWidget()));
                    return int(QDialog::Rejected);
                }
                QTest::keyClicks(QApplication::focusWidget(), elegido);
                Tecla(Qt::Key_Return);
                for (int i = 0; i < 6 && dlg.isVisible() && QApplication::focusWidget() != b->List1; ++i) Tecla(Qt::Key_Tab);
                if (dlg.isVisible() && !b->List1->currentIndex().isValid()) Tecla(Qt::Key_Down);
                if (dlg.isVisible()) Tecla(Qt::Key_Return);
                return dlg.result();
            }
            // The grid of number 11, left with Esc.
            return int(QDialog::Rejected);
        });

        FijarTerminador([] {});
        frmMain w;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w, 10000));
        auto* otra = new Otra;
        AbrirHija(otra, &w);
        QTRY_VERIFY_WITH_TIMEOUT(otra->YaActivada(), 5000);
        otra->findChild<QLineEdit*>()->setFocus();
        QAction* a = w.Entrada(QString::fromUtf8(entrada->menuPrincipal));
        a->setEnabled(true);
        a->trigger();
        QMdiSubWindow* marco = w.Area()->activeSubWindow();
        QVERIFY(marco);
        auto* d = dynamic_cast<frmParametros*>(marco->widget());
        QVERIFY(d);
        QTRY_VERIFY_WITH_TIMEOUT(d->YaActivada(), 5000);

        // The first usable control has the focus.
        QVERIFY(d->PrimerControl());
        QTRY_COMPARE_WITH_TIMEOUT(NombreDe(QApplication::focusWidget()), NombreDe(d->PrimerControl()), 5000);
        // An option group has it on its chosen option ("General"): Space there changes nothing.
        if (auto* opcion = qobject_cast<QRadioButton*>(QApplication::focusWidget())) QCOMPARE(opcion->objectName(), QStringLiteral("Option2"));

        // Tab goes round the dialog's own controls, back to the first (a
        // date box takes Tab through its day, month and year first).
        QWidget* primero = QApplication::focusWidget();
        QList<QWidget*> visitados;
        for (int i = 0; i < 40; ++i) {
            Tecla(Qt::Key_Tab);
            QWidget* f = QApplication::focusWidget();
            if (!d->isAncestorOf(f)) fallas << QStringLiteral("Tab lleva el foco a %1, fuera de la ventana").arg(NombreDe(f));
            if (w.Area()->activeSubWindow() != marco)
                fallas << QStringLiteral("Tab trae al frente %1").arg(NombreDe(w.Area()->activeSubWindow() ? w.Area()->activeSubWindow()->widget() : nullptr));
            if (!visitados.isEmpty() && f == primero) break;
            if (f != primero && !visitados.contains(f)) visitados << f;
            if (!fallas.isEmpty()) break;
        }
        QVERIFY2(fallas.isEmpty(), qPrintable(fallas.join(u'\n')));
        QCOMPARE(NombreDe(QApplication::focusWidget()), NombreDe(primero));
        QStringList ronda;
        for (QWidget* v : visitados) ronda << NombreDe(v);
        QVERIFY2(visitados.contains(d->Aceptar), qPrintable(ronda.join(u',')));

        // The choices, typed.
        if (d->Combo1->isVisible()) {
            QVERIFY(TabHasta(*d, d->Combo1, fallas));
            QTest::keyClicks(d->Combo1, QStringLiteral("ZO"));
            QCOMPARE(d->Combo1->currentText(), QStringLiteral("ZOILA"));
        }
        if (d->Cliente->isVisible()) {
            const QString palabra = d->Label3->text();
            elegido = palabra == QLatin1String("Proveedor") ? QStringLiteral("MOLINOS")
                      : palabra == QLatin1String("Chofer")  ? QStringLiteral("PEDRO")
                      : palabra.startsWith(QLatin1String("Veh")) ? QStringLiteral("XYZ123")
                                                                 : QStringLiteral("GRANJA LA PAZ");
            QVERIFY(TabHasta(*d, d->Cliente, fallas));
            Tecla(Qt::Key_Space);
            QVERIFY2(fallas.isEmpty(), qPrintable(fallas.join(u'\n')));
            QCOMPARE(dialogos.value(0), QStringLiteral("frmBuscador"));
            QCOMPARE(d->Cliente->text(), elegido);
            dialogos.clear();
        }
        const QDate hasta(2024, 2, 15);
        if (d->Hasta->isEnabled()) {
            QVERIFY(TabHasta(*d, d->Hasta, fallas));
            QTest::keyClicks(d->Hasta, QStringLiteral("15022024"));
        }

        // Enter runs it: from the date box, or from Aceptar when the pick box
        // was the last choice (Enter there opens its pick), once the focus is
        // back in the dialog after the pick.
        if (d->Cliente->isVisible() && !d->Hasta->isEnabled()) {
            QTRY_VERIFY_WITH_TIMEOUT(d->isAncestorOf(QApplication::focusWidget()), 5000);
            QVERIFY(TabHasta(*d, d->Aceptar, fallas));
        }
        Tecla(Qt::Key_Return);
        QVERIFY2(fallas.isEmpty(), qPrintable(fallas.join(u'\n')));
        QCOMPARE(m.mensajes, QStringList());
        if (d->Hasta->isEnabled()) QCOMPARE(d->Hasta->Value(), hasta);
        if (entrada->clase == ClaseReporte::Facturas)
            QCOMPARE(dialogos, QStringList{QStringLiteral("frmDataGrid")});
        else if (entrada->clase == ClaseReporte::Exportacion)
            QCOMPARE(libros.size(), 1);
        else
            QCOMPARE(r.corridas.size(), 1);
        FijarAbridorEscritorio(abridor);
        w.Area()->closeAllSubWindows();
        FijarTerminador({});
    }

    // Number 11: the invoices of the period in the grid viewer, modally,
    // without adding or deleting; a corrected control number is written.
    void facturasEnLaGrilla() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        const int f = AgregarFactura({.fecha = QDate(2024, 3, 9), .factura = 41, .control = 70});
        AgregarFactura({.fecha = QDate(2024, 3, 9), .local = true});
        MensajesGuionados m;
        std::unique_ptr<frmParametros> d(Dialogo("mnuOperAjustNumControl"));
        d->Desde->SetValue(QDate(2024, 3, 1));
        QString titulo;
        int filas = -1;
        bool agregar = true, eliminar = true, codigoOculto = false;
        ModalGuionado g([&](QDialog& dlg) {
            auto* v = dynamic_cast<frmDataGrid*>(&dlg);
            if (!v) return 0;
            titulo = v->windowTitle();
            filas = v->Data1->RecordCount();
            agregar = v->Data1->AllowAddNew;
            eliminar = v->Data1->AllowDelete;
            codigoOculto = v->grdDataGrid->isColumnHidden(0);
            const int control = v->Data1->Metadatos().Columna(QStringLiteral("Control"));
            v->grdDataGrid->setCurrentIndex(v->Data1->index(0, control));
            v->Data1->setData(v->Data1->index(0, control), QStringLiteral("71"), Qt::EditRole);
            v->grdDataGrid->ConfirmarCambios();
            return 0;
        });
        d->Aceptar_Click();
        QCOMPARE(titulo, QStringLiteral(" Consulta: Facturas Generales del período  ( 01/03/2024  al  10/03/2024 )"));
        QCOMPARE(filas, 1);
        QVERIFY(!agregar);
        QVERIFY(!eliminar);
        QVERIFY(codigoOculto);
        QCOMPARE(Valor(Conexion(BD::Principal), QStringLiteral("SELECT Control FROM Ventas WHERE Código = ?"), {f}).toInt(), 71);
        QVERIFY(m.mensajes.isEmpty());
    }

    // A row refused because another station set its control number stays
    // with the clerk's number, and is written only when the clerk confirms
    // it again: "Cerrar", the title bar's close, Esc and moving to another
    // row ask (default No), and No leaves the other station's number and the
    // counter as they are.
    void controlRetenido_data() {
        QTest::addColumn<QString>("salida");
        QTest::addColumn<int>("respuesta");
        for (const char* s : {"Cerrar", "cierre", "Esc", "otra fila"}) QTest::addRow("%s, No", s) << QString::fromUtf8(s) << vbNo;
        QTest::addRow("otra fila, Sí") << QStringLiteral("otra fila") << vbYes;
        QTest::addRow("Cerrar, Sí") << QStringLiteral("Cerrar") << vbYes;
    }
    void controlRetenido() {
        QFETCH(QString, salida);
        QFETCH(int, respuesta);
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        const int f = AgregarFactura({.fecha = QDate(2024, 3, 9), .factura = 437, .control = 440});
        AgregarFactura({.fecha = QDate(2024, 3, 9), .factura = 438, .control = 441});
        QSqlDatabase db = Conexion(BD::Principal);
        const QString contador = QStringLiteral("SELECT NúmeroGeneralFacturaControl FROM Configuración");
        const QVariant antes = Valor(db, contador);
        MensajesGuionados m;
        std::unique_ptr<frmParametros> d(Dialogo("mnuOperAjustNumControl"));
        d->Desde->SetValue(QDate(2024, 3, 1));
        QStringList mensajes, preguntas;
        bool abierta = true, enRechazo = false;
        QString mostrado;
        ModalGuionado g([&](QDialog& dlg) {
            auto* v = dynamic_cast<frmDataGrid*>(&dlg);
            if (!v) return 0;
            v->show();
            const int control = v->Data1->Metadatos().Columna(QStringLiteral("Control"));
            int fila = -1;
            for (int r = 0; r < v->Data1->RecordCount(); ++r)
                if (v->Data1->Valor(r, 0).toInt() == f) fila = r;
            v->grdDataGrid->setCurrentIndex(v->Data1->index(fila, control));
            OtraEstacion(Sesion.RutaBDPrincipal, {QStringLiteral("UPDATE Ventas SET Control = 905 WHERE Código = %1").arg(f)});
            v->Data1->setData(v->Data1->index(fila, control), QStringLiteral("443"), Qt::EditRole);
            // Leaving the row: refused, the clerk's number kept.
            v->grdDataGrid->setCurrentIndex(v->Data1->index(1 - fila, control));
            mensajes = m.mensajes;
            enRechazo = v->grdDataGrid->currentIndex().row() == fila && v->Data1->index(fila, control).data().toString() == QLatin1String("443");
            m.Limpiar();
            // Yes also to the question of a number far past the counter.
            m.Responder({respuesta, vbYes});
            if (salida == QLatin1String("Cerrar"))
                v->cmdClose->click();
            else if (salida == QLatin1String("cierre"))
                v->close();
            else if (salida == QLatin1String("Esc"))
                QTest::keyClick(v->grdDataGrid, Qt::Key_Escape);
            else
                v->grdDataGrid->setCurrentIndex(v->Data1->index(1 - fila, control));
            preguntas = m.preguntasNo;
            abierta = v->isVisible();
            if (abierta) mostrado = v->Data1->index(fila, control).data().toString();
            v->close();
            return 0;
        });
        d->Aceptar_Click();
        QCOMPARE(mensajes.size(), 1);
        QVERIFY2(mensajes[0].endsWith(Comparacion::kOfrezco), qPrintable(mensajes[0]));
        QVERIFY(enRechazo);
        QVERIFY(!preguntas.isEmpty());
        QCOMPARE(preguntas.first(), GrillaDatos::kConfirmoRetenida);
        if (respuesta == vbNo) QCOMPARE(preguntas.size(), 1);
        const bool cierra = salida == QLatin1String("Cerrar") || salida == QLatin1String("cierre");
        QCOMPARE(abierta, !cierra);
        const qint64 guardado = Valor(db, QStringLiteral("SELECT Control FROM Ventas WHERE Código = ?"), {f}).toLongLong();
        if (respuesta == vbNo) {
            // Dropped: the row shows the other station's number.
            if (abierta) QCOMPARE(mostrado, QStringLiteral("905"));
            QCOMPARE(guardado, 905);
            QCOMPARE(Valor(db, contador), antes);
        } else {
            QCOMPARE(guardado, 443);
        }
    }
};

QTEST_MAIN(PruebaFrmParametros)
#include "test_frmparametros.moc"
