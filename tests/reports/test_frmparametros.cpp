// The report dialog as the menu opens it: presets, seller list, picker,
// runs through "Aceptar", the invoices of number 11 in the grid viewer.
#include "platform/BaseDatos.h"
#include "core/Registro.h"
#include "core/Sesion.h"
#include "core/VentanaPrincipal.h"
#include "core/frmBuscador.h"
#include "core/frmDataGrid.h"
#include "platform/GrillaDatos.h"
#include "platform/SelectorFecha.h"
#include "reports/RegistroReportes.h"
#include "reports/frmParametros.h"
#include "support/Apoyo.h"
#include "support/ReportesGrabados.h"
#include "support/Semillas.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QtTest>

namespace {

const QDateTime kAhora(QDate(2024, 3, 10), QTime(9, 0, 0));

// The dialog opened by an entry: the operation returns it.
frmParámetros* Diálogo(const char* menú, const QVariantList& argumentos = {}) {
    QWidget* w = LlamarOperación(QString::fromUtf8(menú), nullptr, argumentos).value<QWidget*>();
    return dynamic_cast<frmParámetros*>(w);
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
        std::unique_ptr<frmParámetros> d(Diálogo("mnuRepPromPesoNetoClienteVendedor"));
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

        std::unique_ptr<frmParámetros> cxc(Diálogo("mnuRepCuentasCxCdetalladoCliente"));
        QCOMPARE(cxc->Desde->Value(), QDate(2000, 1, 1));
        QVERIFY(!cxc->Desde->isEnabled());
        QVERIFY(!cxc->Hasta->isEnabled());
        QVERIFY(cxc->Check1->isHidden());
        QVERIFY(!cxc->Cliente->isHidden());
        QCOMPARE(cxc->Label3->text(), QStringLiteral("Cliente"));

        std::unique_ptr<frmParámetros> saldo(Diálogo("mnuRepCuentasCxCdetalladoSaldo"));
        QVERIFY(!saldo->Desde->isEnabled());
        QVERIFY(saldo->Hasta->isEnabled());

        std::unique_ptr<frmParámetros> xls(Diálogo("mnuRepVentasExpLibroVentasXls"));
        QVERIFY(xls->Option1->isHidden() && xls->Option2->isHidden() && xls->Option3->isHidden());

        std::unique_ptr<frmParámetros> chofer(Diálogo("mnuRepPesoNetoMatChoferChofer"));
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
        const auto hijas = w.Área()->subWindowList();
        QCOMPARE(hijas.size(), 4);
        auto* vendedor = dynamic_cast<frmParámetros*>(hijas[0]->widget());
        auto* vehículo = dynamic_cast<frmParámetros*>(hijas[1]->widget());
        auto* resumen = dynamic_cast<frmParámetros*>(hijas[2]->widget());
        auto* control = dynamic_cast<frmParámetros*>(hijas[3]->widget());
        QVERIFY(vendedor && vehículo && resumen && control);
        QCOMPARE(vendedor->StruLocal, 9);
        QCOMPARE(vendedor->Combo1->count(), Valor(Conexión(BD::Principal), QStringLiteral("SELECT count(*) FROM Vendedor")).toInt());
        QVERIFY(!vendedor->Combo1->isHidden());
        QCOMPARE(vehículo->StruLocal, 20);
        QCOMPARE(vehículo->Label3->text(), QStringLiteral("Vehículo"));
        QVERIFY(!vehículo->Cliente->isHidden());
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
        std::unique_ptr<frmParámetros> d(Diálogo("mnuRepPesoNetoClienteVendedor"));
        d->Aceptar_Click();
        QCOMPARE(m.mensajes, QStringList{QStringLiteral("Por favor elija el vendedor")});
        QCOMPARE(d->Anillo().ContadorCr, 1);
        d->Combo1->setCurrentIndex(d->Combo1->findText(QStringLiteral("ANA")));
        d->Aceptar_Click();
        d->Aceptar_Click();
        QCOMPARE(r.corridas.size(), 2);
        QCOMPARE(r.Última().título, QStringLiteral("PESO NETO POR CLIENTE (Vendedor: ANA)"));
        QCOMPARE(r.Última().fórmula, QStringLiteral("{UsosMúltiples.EncabezadoTexto11}='repmodpedidospesonetocliente.rpt' and "
                                                     "{UsosMúltiples.Lógico}=true and {UsosMúltiples.EncabezadoTexto09}='ANA' and "
                                                     "{UsosMúltiples.CampoTexto09}={?Corrida}"));
        QCOMPARE(ControlesReporte(d.get()).size(), 3);
        d->close();
        QCOMPARE(ControlesReporte(d.get()).size(), 0);

        // "Local" without the right: no control is taken.
        std::unique_ptr<frmParámetros> l(Diálogo("mnuRepPedPerGeneral"));
        Sesión.PuedeImprimirLocales = false;
        l->Option3->setChecked(true);
        m.Limpiar();
        l->Aceptar_Click();
        QCOMPARE(m.mensajes.size(), 1);
        QCOMPARE(l->Anillo().ContadorCr, 0);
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
        AgregarVehículo({.placas = QStringLiteral("XYZ123")});
        std::unique_ptr<frmParámetros> d(Diálogo(menu.toUtf8().constData()));
        bool elegir = true;
        QString listado;
        bool conAlta = true;
        ModalGuionado g([&](QDialog& dlg) {
            auto* b = dynamic_cast<frmBuscador*>(&dlg);
            if (!b) return 0;
            conAlta = b->Alta() != AltaRápida::Ninguna;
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

    // Number 11: the invoices of the period in the grid viewer, modally,
    // without adding or deleting; a corrected control number is written.
    void facturasEnLaGrilla() {
        RelojFijo reloj(kAhora);
        CarpetaPrueba c;
        const int f = AgregarFactura({.fecha = QDate(2024, 3, 9), .factura = 41, .control = 70});
        AgregarFactura({.fecha = QDate(2024, 3, 9), .local = true});
        MensajesGuionados m;
        std::unique_ptr<frmParámetros> d(Diálogo("mnuOperAjustNumControl"));
        d->Desde->SetValue(QDate(2024, 3, 1));
        QString título;
        int filas = -1;
        bool agregar = true, eliminar = true, códigoOculto = false;
        ModalGuionado g([&](QDialog& dlg) {
            auto* v = dynamic_cast<frmDataGrid*>(&dlg);
            if (!v) return 0;
            título = v->windowTitle();
            filas = v->Data1->RecordCount();
            agregar = v->Data1->AllowAddNew;
            eliminar = v->Data1->AllowDelete;
            códigoOculto = v->grdDataGrid->isColumnHidden(0);
            const int control = v->Data1->Metadatos().Columna(QStringLiteral("Control"));
            v->grdDataGrid->setCurrentIndex(v->Data1->index(0, control));
            v->Data1->setData(v->Data1->index(0, control), QStringLiteral("71"), Qt::EditRole);
            v->grdDataGrid->ConfirmarCambios();
            return 0;
        });
        d->Aceptar_Click();
        QCOMPARE(título, QStringLiteral(" Consulta: Facturas Generales del período  ( 01/03/2024  al  10/03/2024 )"));
        QCOMPARE(filas, 1);
        QVERIFY(!agregar);
        QVERIFY(!eliminar);
        QVERIFY(códigoOculto);
        QCOMPARE(Valor(Conexión(BD::Principal), QStringLiteral("SELECT Control FROM Ventas WHERE Código = ?"), {f}).toInt(), 71);
        QVERIFY(m.mensajes.isEmpty());
    }
};

QTEST_MAIN(PruebaFrmParametros)
#include "test_frmparametros.moc"
