// The main window's menu tree, and how its entries open windows through the registry.
#include "core/Acceso.h"
#include "core/Esquema.h"
#include "core/Programa.h"
#include "core/Registro.h"
#include "core/Sesion.h"
#include "core/VentanaPrincipal.h"
#include "platform/controles/Ventana.h"
#include "support/Apoyo.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QtTest>

namespace {

// A child window that counts how often its close handling ran and may refuse to close.
class VentanaPrueba : public Ventana {
public:
    // The counter is held by pointer and not owned, so it must outlive the window; a null pointer
    // means closes are not counted, and rehusa makes every close attempt fail.
    explicit VentanaPrueba(int* cierres = nullptr, bool rehusa = false) : cierres_(cierres), rehusa_(rehusa) {}

protected:
    // The counter goes up before the refusal check, so a refused close still counts once.
    // Returning after ignore() skips the base handling, which keeps the window open.
    void closeEvent(QCloseEvent* e) override {
        if (cierres_) ++*cierres_;
        if (rehusa_) {
            e->ignore();
            return;
        }
        Ventana::closeEvent(e);
    }

private:
    int* cierres_;
    bool rehusa_;
};

// Objects passed to deleteLater are only destroyed when the event loop handles DeferredDelete.
// These tests run no loop, so this flush is what lets a QPointer to a closed window turn null.
void VaciarBorrados() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// The menu an action sits in: the parent menu's own action, or nullptr at the top.
QAction* MenuPadre(QAction* a) {
    // Walks the QObject parent chain up to the nearest QMenu. When the action is a menu's own
    // action, that menu appears in its parent chain and is skipped, so the search goes on to the
    // menu above. A top-level menu finds no further QMenu and yields nullptr.
    for (QObject* o = a->parent(); o; o = o->parent())
        if (auto* m = qobject_cast<QMenu*>(o)) {
            if (m->menuAction() == a) continue;
            return m->menuAction();
        }
    return nullptr;
}

// Reachable: the entry and every menu above it enabled.
bool Alcanzable(QAction* a) {
    // Climbs one menu level per step through MenuPadre until it returns nullptr. A disabled or
    // hidden action at any level makes the entry unreachable, even when the entry itself is
    // enabled.
    for (QAction* x = a; x; x = MenuPadre(x))
        if (!x->isEnabled() || !x->isVisible()) return false;
    return true;
}

}  // namespace

// Qt Test runs init before each test slot and cleanup after it, so no registered operation or
// session state carries from one test into the next.
class PruebaMenus : public QObject {
    Q_OBJECT
private slots:
    // A do-nothing terminator is installed so that a test reaching the exit path runs no real
    // ending step. The session is reset to its default-constructed state.
    void init() {
        LimpiarRegistro();
        FijarTerminador([] {});
        Sesion = EstadoSesion{};
    }
    void cleanup() {
        LimpiarRegistro();
        FijarTerminador({});
    }

    void ventana() {
        frmMain w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Halvenda   V.1.0.6  -  Tarvelline"));
        QVERIFY(qobject_cast<QMdiArea*>(w.centralWidget()));
        QCOMPARE(AreaPrincipal(), w.Area());
        // The clock is pinned to 14:05:09 on 17 May 2024. The panels should show 17/05/2024 and
        // 14:05, so the seconds are dropped.
        RelojFijo reloj(QDateTime(QDate(2024, 5, 17), QTime(14, 5, 9)));
        // The panels follow the clock at the status bar's timer: here at the
        // next turn of the events, not a second later.
        auto* refresco = w.findChild<QTimer*>(QStringLiteral("RelojBarraEstado"));
        QVERIFY(refresco);
        // A zero interval fires the timer on the next event turn. QTRY_COMPARE keeps processing
        // events until the text matches or it times out.
        refresco->start(0);
        QTRY_COMPARE(w.Panel(2)->text(), QStringLiteral("17/05/2024"));
        QCOMPARE(w.Panel(3)->text(), QStringLiteral("14:05"));
        QVERIFY(!w.Panel(0)->text().isEmpty());
        QVERIFY(!w.Panel(1)->text().isEmpty());
    }

    // Every rights-controlled entry: caption and place as the rights table gives them.
    void entradas_data() {
        // An empty padre marks an entry that sits directly on the menu bar.
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("padre");
        // There are 49 rows, in the same order as the rights table. tablaDerechos checks that
        // count and order separately.
        const char* const filas[][3] = {
            {"mnuArch", "&Archivos", ""},
            {"mnuArchCOnfig", "Configuración", "mnuArch"},
            {"mnuArchBaseDAtos", "Base de datos", "mnuArch"},
            {"mnuArchChoferes", "Choferes", "mnuArch"},
            {"mnuArchVehiculs", "Vehiculos", "mnuArch"},
            {"mnuArchAjustPrec", "Ajustador de Precios", "mnuArch"},
            {"mnuOper", "&Despacho", ""},
            {"mnuOperRegPed", "Registro de Pedidos", "mnuOper"},
            {"mnuOperImprPed", "Imprimir Pedidos", "mnuOper"},
            {"mnuOperAnulPed", "Estatus de Pedidos", "mnuOper"},
            {"mnuOperEdicPed", "Edición del pedido", "mnuOper"},
            {"mnuOperAutorizarCarga", "Tomar Peso Inicial", "mnuOper"},
            {"mnuOperAutorizarCargaImpresion", "Imprimir Autorización", "mnuOper"},
            {"mnuOperPesarPedidoGranel", "Pesar Pedido Granel", "mnuOper"},
            {"mnuOperPesarPedidoSacos", "Pesar Pedido Sacos", "mnuOper"},
            {"mnuOperImprimirTicketPedidoRomana", "Imprimir Consolidado de Tickets", "mnuOper"},
            {"mnuOperFacturarPedido", "Facturar Pedido", "mnuOper"},
            {"mnuOperImprimirFactura", "Imprimir Factura", "mnuOper"},
            {"mnuOperAjustNumControl", "Ajustar Número de Control", "mnuOper"},
            {"mnuRecep", "&Recepción", ""},
            {"mnuRecepEntrada", "Registro de Entradas (Materia Prima)", "mnuRecep"},
            {"mnuRecepEntradaProd", "Registro de Entradas (Producto Terminado GRANEL)", "mnuRecep"},
            {"mnuRecepEntradaProdSacos", "Registro de Entradas (Producto Terminado SACOS)", "mnuRecep"},
            {"mnuRep", "&Reportes", ""},
            {"mnuRepPed", "Pedidos", "mnuRep"},
            {"mnuRepProm", "Promedios", "mnuRep"},
            {"mnuRepPesoNeto", "Pesos Netos", "mnuRep"},
            {"mnuSeg", "Seguridad", ""},
            {"mnuSegUsu", "Gestión de Usuarios", "mnuSeg"},
            {"mnuRepMonitorRomana", "Monitor de Romana", "mnuRep"},
            {"mnuRecepRegProduc", "Registro de Producción", "mnuRecep"},
            {"mnuArchOperador", "Operadores", "mnuArch"},
            {"mnuArchLugares", "Ubicaciones", "mnuArch"},
            {"mnuArchMáquinas", "Máquinas", "mnuArch"},
            {"mnuOperCxC", "Cuentas por Cobrar", "mnuOper"},
            {"mnuRecepRegDev", "Registro de Devoluciones", "mnuRecep"},
            {"mnuOperAutorizarCargaEditar", "Editar Peso Inicial", "mnuOper"},
            {"mnuRecepEntradaAnulacion", "Anulación de Entradas", "mnuRecep"},
            {"mnuOperReplicaPedidos", "Replicador de Pedidos", "mnuOper"},
            {"mnuRepCuentas", "Cuentas", "mnuRep"},
            {"mnuRepVentas", "Ventas", "mnuRep"},
            {"mnuOperReplicadorFactura", "Replicador de Factura", "mnuOper"},
            {"mnuOperNotaEntrega", "Elaborar Nota de Entrega", "mnuOper"},
            {"mnuOperNotaEntregaImprimir", "Imprimir Nota de Entrega", "mnuOper"},
            {"mnuOperNotaDébito", "Elaborar Nota de Débito", "mnuOper"},
            {"mnuOperImpNotaDébito", "Imprimir Nota de Débito", "mnuOper"},
            {"mnuArchProv", "Proveedores", "mnuArch"},
            {"mnuArchCli", "Clientes", "mnuArch"},
            {"mnuDespCambiarTasa", "Cambiar tasa", "mnuOper"},
        };
        // Each row is named after its entry. fromUtf8 keeps the accented names, such as
        // mnuArchMáquinas, intact.
        for (const auto& f : filas)
            QTest::newRow(f[0]) << QString::fromUtf8(f[0]) << QString::fromUtf8(f[1]) << QString::fromUtf8(f[2]);
    }
    void entradas() {
        QFETCH(QString, nombre);
        QFETCH(QString, titulo);
        QFETCH(QString, padre);
        frmMain w;
        QAction* a = w.Entrada(nombre);
        QVERIFY(a);
        // Entrada must return the same object that findChild locates by object name, so each
        // entry's objectName is its key.
        QCOMPARE(w.findChild<QAction*>(nombre), a);
        QCOMPARE(a->text(), titulo);
        QAction* p = MenuPadre(a);
        QCOMPARE(p ? p->objectName() : QString(), padre);
        // Only these two entries are built hidden; every other rights-controlled entry must be
        // visible.
        const bool oculta = nombre == QStringLiteral("mnuDespCambiarTasa") || nombre == QStringLiteral("mnuRecepRegDev");
        QCOMPARE(a->isVisible(), !oculta);
    }

    // The rights table names the same 49 entries, in the set-up's order.
    void tablaDerechos() {
        // Index 28 is the last entry before the operation rights, and index 29 is the first one
        // after them in the table.
        const QStringList menus = EntradasControladas();
        QCOMPARE(menus.size(), 49);
        QCOMPARE(menus.first(), QStringLiteral("mnuArch"));
        QCOMPARE(menus[28], QStringLiteral("mnuSegUsu"));
        QCOMPARE(menus[29], QStringLiteral("mnuRepMonitorRomana"));
        QCOMPARE(menus.last(), QStringLiteral("mnuDespCambiarTasa"));
        const auto& tabla = TablaDerechos();
        // The 62 rows break down as rows 0–28 for 29 menus, rows 29–41 for 13 operation rights,
        // and rows 42–61 for the remaining 20 menus. That gives 29 + 20 = 49 menus, so menus[29]
        // matches tabla[42].
        QCOMPARE(tabla.size(), 62);
        // The thirteen operation rights come right after entry 29.
        for (int i = 29; i < 42; ++i) QVERIFY2(!tabla[i].esMenu, qPrintable(tabla[i].campo));
        QCOMPARE(tabla[29].campo, QStringLiteral("PuedePesarManual"));
        QCOMPARE(tabla[35].campo, QStringLiteral("PuedeAutorizarDiferencia"));
        QVERIFY(!tabla[35].miembro);
        QCOMPARE(tabla[41].campo, QStringLiteral("PuedeCambiarMaterialRecep"));
        const QStringList primera = DerechosPrimeraCuenta();
        // The first account's 30 rights are table rows 0–29: the 29 leading menus plus
        // PuedePesarManual.
        QCOMPARE(primera.size(), 30);
        QCOMPARE(primera.last(), QStringLiteral("PuedePesarManual"));
    }

    void submenus() {
        frmMain w;
        auto cuenta = [&w](const char* menuPrincipal) {
            int entradas = 0, separadores = 0;
            // Every action is either a separator or an entry, so the ternary picks which counter
            // to increment.
            for (QAction* a : w.Entrada(QString::fromUtf8(menuPrincipal))->menu()->actions()) (a->isSeparator() ? separadores : entradas)++;
            return qMakePair(entradas, separadores);
        };
        QCOMPARE(cuenta("mnuRepCuentas"), qMakePair(5, 0));
        QCOMPARE(cuenta("mnuRepPed"), qMakePair(3, 0));
        QCOMPARE(cuenta("mnuRepProm"), qMakePair(5, 1));
        QCOMPARE(cuenta("mnuRepPesoNeto"), qMakePair(15, 1));
        QCOMPARE(cuenta("mnuRepVentas"), qMakePair(2, 0));
        QCOMPARE(w.Entrada(QStringLiteral("mnuRepPromPesoNetoProv"))->text(), QStringLiteral("Promedio Peso Neto por Proveedor "));
        QStringList barra;
        for (QAction* a : w.menuBar()->actions()) barra << a->text();
        // The six top menus appear in bar order. &Sistema is the only one that is not a
        // rights-controlled entry.
        QCOMPARE(barra, (QStringList{"&Archivos", "&Despacho", "&Recepción", "&Reportes", "Seguridad", "&Sistema"}));
        QCOMPARE(w.Entrada(QStringLiteral("mnuCerrarSesion"))->text(), QStringLiteral("Cerrar Sesión"));
        QCOMPARE(w.Entrada(QStringLiteral("mnuSistSalir"))->text(), QStringLiteral("Salir"));
    }

    // Each entry calls the operation registered under its own name, with what it opens.
    void registro() {
        // A fixed clock makes date settings such as Hasta.Valor predictable.
        RelojFijo reloj(QDateTime(QDate(2024, 5, 17), QTime(9, 0)));
        frmMain w;
        QMap<QString, QVariantMap> llamadas;
        QStringList nombres;
        for (const QString& n : w.NombresEntradas()) {
            QAction* a = w.Entrada(n);
            // Menu holders and separators open nothing. The configuration, logout and exit entries
            // are skipped because they are not driven through the registry.
            if (a->menu() || a->isSeparator() || n == QStringLiteral("mnuArchCOnfig") || n == QStringLiteral("mnuCerrarSesion") ||
                n == QStringLiteral("mnuSistSalir"))
                continue;
            nombres << n;
            // n is captured by value, so each handler records its call under its own entry's name.
            // The map and the window are captured by reference and outlive every trigger.
            // DescriptorDe turns the argument list into a keyed map.
            RegistrarOperacion(n, [&llamadas, n, &w](QWidget* llamador, const QVariantList& args) {
                if (llamador != &w) qWarning("caller is not the main window");
                llamadas.insert(n, DescriptorDe(args));
                return QVariant();
            });
        }
        // Through the registry: 38 rights-controlled entries and 30 report entries.
        QCOMPARE(nombres.size(), 38 + 30);
        // The size check follows the triggers directly, so every handler must run synchronously
        // inside trigger().
        for (const QString& n : nombres) w.Entrada(n)->trigger();
        QCOMPARE(llamadas.size(), nombres.size());

        const QVariantList edicion{QVariantList{"Funcion", 1}, QVariantList{"Caption", "Seleccione Pedido a Editar"}};
        QCOMPARE(llamadas["mnuOperEdicPed"]["Ventana"].toString(), QStringLiteral("frmBuscarPedido"));
        QCOMPARE(llamadas["mnuOperEdicPed"]["Compartida"].toBool(), false);
        QCOMPARE(llamadas["mnuOperEdicPed"]["Modal"].toBool(), false);
        QCOMPARE(llamadas["mnuOperEdicPed"]["Ajustes"].toList(), edicion);
        QCOMPARE(llamadas["mnuArchCli"]["Compartida"].toBool(), true);
        QCOMPARE(llamadas["mnuOperRegPed"]["Modal"].toBool(), true);
        // init reset the session, so the value 1 here comes from triggering the entries.
        QCOMPARE(Sesion.TipoProveedor, std::int16_t(1));

        // The recorded map is wrapped back into an argument list so that AjustesDe and AjusteDe
        // can read it the way a handler would.
        const QVariantList args{llamadas["mnuRepCuentasCxCdetalladoCliente"]};
        const QVariantList cliente = AjustesDe(args);
        QCOMPARE(cliente.first().toList().at(0).toString(), QStringLiteral("StruLocal"));
        QCOMPARE(AjusteDe(args, "StruLocal").toInt(), 29);
        QCOMPARE(AjusteDe(args, "Caption").toString(), QStringLiteral("Cuentas por Cobrar (Detallado)"));
        QCOMPARE(AjusteDe(args, "Desde.Valor").toDate(), QDate(2000, 1, 1));
        // Hasta.Valor takes today's date from the pinned clock, while Desde.Valor is a fixed start
        // date.
        QCOMPARE(AjusteDe(args, "Hasta.Valor").toDate(), QDate(2024, 5, 17));
        QCOMPARE(AjusteDe(args, "Hasta.Enabled", true).toBool(), false);
        QCOMPARE(AjusteDe(args, "Label3.Visible").toBool(), true);

        const QVariantList debito{llamadas["mnuOperNotaDébito"]};
        // The debit-note entry opens its window with Funcion 3 and the creation button captioned
        // "Crear".
        QCOMPARE(AjusteDe(debito, "Funcion").toInt(), 3);
        QCOMPARE(AjusteDe(debito, "Command8.Visible", true).toBool(), false);
        QCOMPARE(AjusteDe(debito, "Command1.Caption").toString(), QStringLiteral("Crear"));
        const QVariantList vendedor{llamadas["mnuRepPesoNetoClienteVendedor"]};
        QVERIFY(TieneAjuste(vendedor, "MontoCombos"));
        QCOMPARE(AjusteDe(vendedor, "Label2.Caption").toString(), QStringLiteral("Vendedor"));
        const QVariantList choferes{llamadas["mnuArchOperador"]};
        QCOMPARE(AjusteDe(choferes, "Tabla").toString(), QStringLiteral("Operador"));
        // The database path comes from the session, so it is compared against Sesion rather than
        // against a literal.
        QCOMPARE(AjusteDe(choferes, "Data1.DatabaseName").toString(), Sesion.RutaBDModulo);
        // Refrescar is the last setting in the list.
        QCOMPARE(AjustesDe(choferes).last().toList().at(0).toString(), QStringLiteral("Refrescar"));
    }

    void entradaSinRegistro() {
        frmMain w;
        w.Entrada(QStringLiteral("mnuOperEdicPed"))->trigger();
        // With nothing registered under the entry's name, triggering it opens no window and raises
        // no error.
        QVERIFY(w.Area()->subWindowList().isEmpty());
    }

    // New windows: one per use; shared windows: one for the run, afresh after closing.
    void hijasYCompartidas() {
        frmMain w;
        // AbrirHija builds a new frame on every call. AbrirCompartida keys the window by name and
        // calls the factory only when no window with that name is open.
        RegistrarOperacion("mnuOperEdicPed", [](QWidget* p, const QVariantList&) {
            AbrirHija(new VentanaPrueba, p);
            return QVariant();
        });
        RegistrarOperacion("mnuArchCli", [](QWidget* p, const QVariantList&) {
            AbrirCompartida("frmClientes", [] { return new VentanaPrueba; }, p);
            return QVariant();
        });
        w.Entrada("mnuOperEdicPed")->trigger();
        w.Entrada("mnuOperEdicPed")->trigger();
        QCOMPARE(w.Area()->subWindowList().size(), 2);
        w.Entrada("mnuArchCli")->trigger();
        QPointer<QWidget> clientes = VentanaCompartida("frmClientes");
        QVERIFY(clientes);
        w.Entrada("mnuArchCli")->trigger();
        // The count is three: two child frames plus one shared frame, because the second shared
        // trigger reused the open window.
        QCOMPARE(w.Area()->subWindowList().size(), 3);
        QCOMPARE(VentanaCompartida("frmClientes"), clientes.data());

        // A window that ends itself takes its frame with it.
        static_cast<QDialog*>(clientes.data())->reject();
        VaciarBorrados();
        QVERIFY(!clientes);
        QCOMPARE(w.Area()->subWindowList().size(), 2);
        w.Entrada("mnuArchCli")->trigger();
        QVERIFY(VentanaCompartida("frmClientes"));
        QCOMPARE(w.Area()->subWindowList().size(), 3);

        // Closing the frame runs the window's own close handling.
        int cierres = 0;
        auto* v = new VentanaPrueba(&cierres);
        // AbrirHija returns the frame, so the frame can be closed from outside.
        QPointer<QMdiSubWindow> marco = AbrirHija(v, &w);
        // Closing the frame forwards the close to the window's closeEvent, which runs exactly
        // once. The frame is then gone after the flush.
        marco->close();
        VaciarBorrados();
        QCOMPARE(cierres, 1);
        QVERIFY(!marco);
    }

    void salir() {
        bool terminado = false;
        // The terminator is replaced with a flag, so reaching exit is observed without ending the
        // test run.
        FijarTerminador([&terminado] { terminado = true; });
        frmMain w;
        w.Entrada("mnuSistSalir")->trigger();
        QVERIFY(terminado);
        QVERIFY(ProgramaTerminado());
    }

    void alcanzable() {
        frmMain w;
        QVERIFY(Alcanzable(w.Entrada("mnuRepPesoNetoChofer")));
        // Disabling only the submenu holder is enough to cut off the child entry, even though the
        // child stays enabled.
        w.Entrada("mnuRepPesoNeto")->setEnabled(false);
        QVERIFY(!Alcanzable(w.Entrada("mnuRepPesoNetoChofer")));
    }
};

// QTEST_MAIN creates the application object and runs every slot. The moc include is needed because
// the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(PruebaMenus)
#include "test_menus.moc"
