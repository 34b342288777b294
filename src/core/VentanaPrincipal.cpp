/*
 * Builds the program's main window: a multiple-document area painted with a scaled background
 * picture, a menu bar whose entries each carry a description of the window to open, and a status
 * bar with a clock. Every menu, entry and separator is recorded by object name in entradas_ and in
 * creation order in orden_; rights later enable or disable items through these names. The first
 * show queues Activar, which disables the controlled entries, brings the files up to date and
 * repairs them, then runs the login. CargoPermisos turns the login's outcome into enabled entries,
 * a forced revision, a message or the end of the program. Closing the session closes the other
 * windows and returns to the login; closing the window writes one audit record.
 */
#include "core/VentanaPrincipal.h"
#include "core/ReparacionArranque.h"
#include "core/PreparoDocumentos.h"

#include "core/Acceso.h"
#include "core/Auditoria.h"
#include "platform/sqlite/BaseDatos.h"
#include "core/Fondo.h"
#include "tables/TablaMaestros.h"
#include "core/PasosEsquema.h"
#include "core/Programa.h"
#include "core/Registro.h"
#include "core/Sesion.h"
#include "core/frmConfiguracionModulo.h"
#include "core/frmLogin.h"
#include "platform/controles/Mensajes.h"
#include "platform/controles/Modal.h"
#include "platform/serie/Reloj.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QCheckBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPaintEvent>
#include <QStatusBar>
#include <QTimer>

namespace {

// The program's version is 1.0.0.6: the caption shows its revision number.
constexpr int kRevisionVersion = 6;

// The multiple-document area with the decorative picture on white.
class AreaConFondo : public QMdiArea {
public:
    // Sets the area's own background to white as well, matching what paintEvent fills.
    explicit AreaConFondo(QWidget* padre) : QMdiArea(padre) { setBackground(Qt::white); }

protected:
    void paintEvent(QPaintEvent* e) override {
        // Paints on the viewport, filling only the exposed rectangle with white before the picture
        // is drawn over it.
        QPainter p(viewport());
        p.fillRect(e->rect(), Qt::white);
        const QSize area = viewport()->size();
        // A viewport with no area gets no picture, which also keeps the scaling below away from a
        // zero target size.
        if (area.isEmpty()) return;
        // The picture is fitted inside the viewport, keeping its proportions, and centred: an
        // 800x600 picture in a 1000x600 viewport stays 800x600 and is drawn at x 100, y 0.
        const QSize tamano = TamanoFondoPrincipal().scaled(area, Qt::KeepAspectRatio);
        // The scaled pixmap is rebuilt only when the fitted size changes, so repaints at the same
        // window size reuse it.
        if (escalado_.size() != tamano) escalado_ = QPixmap::fromImage(FondoPrincipal(tamano));
        p.drawPixmap((area.width() - tamano.width()) / 2, (area.height() - tamano.height()) / 2, escalado_);
    }

private:
    // The last scaled picture; empty until the first paint.
    QPixmap escalado_;
};

// Settings travel as two-item lists, name then value. Llamada leaves the value slot as an invalid
// QVariant.
QVariant Par(const char* nombre, const QVariant& valor) { return QVariantList{QString::fromUtf8(nombre), valor}; }
QVariant Llamada(const char* nombre) { return QVariantList{QString::fromUtf8(nombre), QVariant()}; }
// The literals hold accented text, so they are read as UTF-8.
QString T(const char* texto) { return QString::fromUtf8(texto); }

}  // namespace

// What a menu entry opens: the window, new or shared, modal or child, and
// the settings made before it is shown (computed when the entry is chosen).
struct frmMain::Destino {
    // Object name of the window to open, passed on as "Ventana".
    QString ventana;
    // True for windows that are shared rather than created anew; such entries carry no settings.
    bool compartida = false;
    bool modal = false;
    // Called each time the entry is chosen, so values such as Hoy() and Sesion.RutaBDModulo are
    // taken at that moment, not when the menus are built. It may be empty.
    std::function<QVariantList()> ajustes;
};

frmMain::frmMain() {
    setObjectName(QStringLiteral("frmMain"));
    // Closing the window does not delete it; its lifetime is held by the owner of the pointer that
    // CrearVentanaPrincipal returns.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Load: the first activation is pending, and the caption.
    activacionPendiente_ = true;
    setWindowTitle(QStringLiteral("Halvenda   V.1.0.") + QString::number(kRevisionVersion) + QStringLiteral("  -  Tarvelline"));
    setWindowIcon(IconoPrograma());

    area_ = new AreaConFondo(this);
    area_->setObjectName(QStringLiteral("MDIClient"));
    setCentralWidget(area_);
    // Registers this area as the program's main area; the destructor undoes this.
    FijarAreaPrincipal(area_);

    ConstruyoMenus();
    ConstruyoBarraEstado();
    resize(1024, 720);
}

frmMain::~frmMain() {
    // Clears the registration only if it still points at this area, so an area registered since
    // then is left in place.
    if (AreaPrincipal() == area_) FijarAreaPrincipal(nullptr);
}

// Unknown names give nullptr, which every caller here checks before use.
QAction* frmMain::Entrada(const QString& nombre) const { return entradas_.value(nombre, nullptr); }

// Panels run from 0 to 3; any other index gives nullptr.
QLabel* frmMain::Panel(int indice) const { return indice >= 0 && indice < 4 ? paneles_[indice] : nullptr; }

QMenu* frmMain::AgregoMenu(QWidget* padre, const char* nombre, const char* titulo) {
    // padre is either the menu bar or a QMenu; anything that is not a QMenuBar is treated as a
    // QMenu.
    QMenu* m = nullptr;
    if (auto* barra = qobject_cast<QMenuBar*>(padre))
        m = barra->addMenu(T(titulo));
    else
        m = static_cast<QMenu*>(padre)->addMenu(T(titulo));
    m->setObjectName(T(nombre));
    m->menuAction()->setObjectName(T(nombre));
    // The menu's own action is recorded under its name, so a whole menu can be enabled or disabled
    // like any entry.
    entradas_.insert(T(nombre), m->menuAction());
    orden_ << T(nombre);
    return m;
}

QAction* frmMain::AgregoEntrada(QMenu* menuPrincipal, const char* nombre, const char* titulo, std::shared_ptr<Destino> destino) {
    QAction* a = menuPrincipal->addAction(T(titulo));
    const QString n = T(nombre);
    a->setObjectName(n);
    entradas_.insert(n, a);
    orden_ << n;
    // The lambda copies the name and shares ownership of the Destino, keeping it alive as long as
    // the connection.
    connect(a, &QAction::triggered, this, [this, n, destino] { AbroEntrada(n, *destino); });
    return a;
}

void frmMain::AgregoSeparador(QMenu* menuPrincipal, const char* nombre) {
    QAction* s = menuPrincipal->addSeparator();
    s->setObjectName(T(nombre));
    // Separators are recorded too, so lookups by name and the creation order cover every item.
    entradas_.insert(T(nombre), s);
    orden_ << T(nombre);
}

void frmMain::ConstruyoMenus() {
    // A window created anew on each choice, modal or child, with optional settings.
    auto nueva = [](const char* ventana, bool modal, std::function<QVariantList()> ajustes = {}) {
        auto d = std::make_shared<Destino>();
        d->ventana = T(ventana);
        d->modal = modal;
        d->ajustes = std::move(ajustes);
        return d;
    };
    // A shared window: not modal and with no settings.
    auto compartida = [](const char* ventana) {
        auto d = std::make_shared<Destino>();
        d->ventana = T(ventana);
        d->compartida = true;
        return d;
    };
    constexpr bool kModal = true, kHija = false;
    // The order picker: always new, a mode and a caption, shown as a child.
    auto selector = [nueva](int funcion, const char* titulo) {
        // Uses differ only in the mode number and caption, so one picker window serves many
        // entries.
        return nueva("frmBuscarPedido", false, [funcion, titulo] {
            return QVariantList{Par("Funcion", funcion), Par("Caption", T(titulo))};
        });
    };
    // The reception register: always new, mode then caption, modal.
    auto registroEntrada = [nueva](int funcion, const char* titulo) {
        // Unlike the picker, the reception register opens modal.
        return nueva("frmRegistroEntrada", true, [funcion, titulo] {
            return QVariantList{Par("Funcion", funcion), Par("Caption", T(titulo))};
        });
    };
    // The drivers and operators window, or the places and machines window.
    auto maestro = [nueva](const char* ventana, const char* origen, const char* tabla, const char* titulo,
                           const char* etiqueta) {
        return nueva(ventana, false, [origen, tabla, titulo, etiqueta] {
            // The listing comes from the module file. The settings end with a call to "Refrescar",
            // after the data source, table and captions are set.
            return QVariantList{Par("Data1.DatabaseName", Sesion.RutaBDModulo), Par("Data1.RecordSource", T(origen)),
                                Par("Tabla", T(tabla)),
                                Par("Caption", T(titulo)),
                                Par("lblLabels(11).Caption", T(etiqueta)),
                                Llamada("Refrescar")};
        });
    };
    // A report dialog: always new, the report number, the caption, further settings, child.
    auto reporte = [nueva](int numero, const char* titulo, std::function<QVariantList()> mas = {}) {
        return nueva("frmParámetros", false, [numero, titulo, mas] {
            // The report number and caption come first; any extra settings are appended after
            // them.
            QVariantList a{Par("StruLocal", numero), Par("Caption", T(titulo))};
            if (mas) a += mas();
            return a;
        });
    };
    // Setting A: the period from 01/01/2000 to today, fixed.
    auto ajusteA = [] {
        // The period fields are filled and disabled, with Hoy() read when the entry is chosen.
        return QVariantList{Par("Desde.Valor", QDate(2000, 1, 1)), Par("Desde.Enabled", false), Par("Hasta.Valor", Hoy()),
                            Par("Hasta.Enabled", false), Par("Check1.Visible", false)};
    };
    // Setting S: the seller list.
    auto ajusteS = [] {
        return QVariantList{Llamada("MontoCombos"), Par("Label2.Visible", true), Par("Label2.Caption", T("Vendedor")),
                            Par("Combo1.Visible", true)};
    };
    // Setting P: one client, driver, supplier or vehicle.
    auto ajusteP = [](const char* palabra) {
        // Returns a settings function bound to the given word, which becomes the caption of the
        // selection field.
        return [palabra] {
            return QVariantList{Par("Cliente.Visible", true), Par("Label3.Visible", true), Par("Label3.Caption", T(palabra))};
        };
    };

    QMenuBar* barra = menuBar();

    // Archivos.
    QMenu* arch = AgregoMenu(barra, "mnuArch", "&Archivos");
    // This entry's Destino is not used: AbroEntrada recognises the entry name and opens the
    // settings window itself.
    AgregoEntrada(arch, "mnuArchCOnfig", "Configuración", nueva("frmConfiguraciónModulo", kModal));
    AgregoEntrada(arch, "mnuArchBaseDAtos", "Base de datos",
                  nueva("frmAdministradorBaseDeDatos", kHija, [] { return QVariantList{Par("LaBD", Sesion.RutaBDModulo)}; }));
    AgregoSeparador(arch, "mnuArchGuion0001");
    AgregoEntrada(arch, "mnuArchChoferes", "Choferes",
                  maestro("frmChoferes", TablaMaestros::FuentesListados::Choferes, "Choferes", "Gestión de Choferes",
                          "Listado de Choferes Definidos"));
    AgregoEntrada(arch, "mnuArchCli", "Clientes", compartida("frmClientes"));
    AgregoEntrada(arch, "mnuArchLugares", "Ubicaciones",
                  maestro("frmGenérico", TablaMaestros::FuentesListados::Lugares, "Lugares", "Gestión de Ubicaciones",
                          "Listado de Ubicaciones Definidas"));
    AgregoEntrada(arch, "mnuArchMáquinas", "Máquinas",
                  maestro("frmGenérico", TablaMaestros::FuentesListados::Maquinas, "Máquinas", "Gestión de Máquinas",
                          "Listado de Máquinas Definidas"));
    // Choosing this entry also makes AbroEntrada set Sesion.TipoProveedor to 1 before the window
    // opens.
    AgregoEntrada(arch, "mnuArchProv", "Proveedores", compartida("frmProveedores"));
    AgregoEntrada(arch, "mnuArchOperador", "Operadores",
                  maestro("frmChoferes", TablaMaestros::FuentesListados::Operadores, "Operador", "Gestión de Operadores",
                          "Listado de Operadores Definidos"));
    AgregoEntrada(arch, "mnuArchVehiculs", "Vehiculos", compartida("frmVehiculos"));
    AgregoSeparador(arch, "mnuArchGuion0002");
    AgregoEntrada(arch, "mnuArchAjustPrec", "Ajustador de Precios", nueva("frmCambiadorPrecios", kModal));

    // Despacho.
    QMenu* oper = AgregoMenu(barra, "mnuOper", "&Despacho");
    // Hidden but still recorded, so it keeps its name and can be enabled or disabled like the
    // others.
    AgregoEntrada(oper, "mnuDespCambiarTasa", "Cambiar tasa", nueva("frmCambiarTasaDollar", kModal))->setVisible(false);
    AgregoEntrada(oper, "mnuOperRegPed", "Registro de Pedidos", nueva("frmPedidos", kModal, [] {
                      return QVariantList{Par("ModoEdición", false), Par("Funcion", 1)};
                  }));
    AgregoEntrada(oper, "mnuOperImprPed", "Imprimir Pedidos", nueva("frmImprimirPedido", kHija, [] {
                      return QVariantList{Par("Funcion", 1), Par("Caption", T("Seleccione el Pedido a Imprimir"))};
                  }));
    AgregoEntrada(oper, "mnuOperAnulPed", "Estatus de Pedidos", compartida("frmAnularPedido"));
    AgregoEntrada(oper, "mnuOperEdicPed", "Edición del pedido", selector(1, "Seleccione Pedido a Editar"));
    AgregoEntrada(oper, "mnuOperReplicaPedidos", "Replicador de Pedidos", selector(8, "Seleccione Pedido a Replicar"));
    AgregoSeparador(oper, "mnuOperOper0001");
    AgregoEntrada(oper, "mnuOperAutorizarCarga", "Tomar Peso Inicial",
                  selector(2, "Seleccione Pedido a Tomar Peso Inicial"));
    AgregoEntrada(oper, "mnuOperAutorizarCargaEditar", "Editar Peso Inicial",
                  selector(7, "Seleccione Pedido que desea Editar primer Pesaje"));
    AgregoEntrada(oper, "mnuOperAutorizarCargaImpresion", "Imprimir Autorización", nueva("frmImprimirPedido", kHija, [] {
                      return QVariantList{Par("Funcion", 2), Par("Caption", T("Seleccione la Autorización de Carga a Imprimir"))};
                  }));
    AgregoSeparador(oper, "mnuOperOper0002");
    AgregoEntrada(oper, "mnuOperPesarPedidoGranel", "Pesar Pedido Granel", selector(3, "Seleccione Pedido (GRANEL) a Pesar"));
    AgregoEntrada(oper, "mnuOperPesarPedidoSacos", "Pesar Pedido Sacos", selector(5, "Seleccione Pedido (SACOS) a Pesar"));
    AgregoEntrada(oper, "mnuOperImprimirTicketPedidoRomana", "Imprimir Consolidado de Tickets",
                  nueva("frmImprimirPedido", kHija, [] {
                      return QVariantList{Par("Funcion", 3),
                                          Par("Caption", T("Seleccione el Pedido cuyo Consolidado de Tickets desea Imprimir"))};
                  }));
    AgregoSeparador(oper, "mnuOperOper0003");
    AgregoEntrada(oper, "mnuOperFacturarPedido", "Facturar Pedido", selector(4, "Seleccione Pedido a Facturar"));
    AgregoEntrada(oper, "mnuOperImprimirFactura", "Imprimir Factura", nueva("frmImprimirFactura", kModal, [] {
                      return QVariantList{Par("Funcion", 1), Par("Caption", T("Impresión de Facturas")),
                                          Par("Option1.Value", true), Par("Command8.Visible", true)};
                  }));
    AgregoEntrada(oper, "mnuOperAjustNumControl", "Ajustar Número de Control", reporte(11, "Ajustar Número de Control"));
    AgregoEntrada(oper, "mnuOperReplicadorFactura", "Replicador de Factura", nueva("frmReplicadorFactura", kModal));
    AgregoSeparador(oper, "mnuOperOper0006");
    AgregoEntrada(oper, "mnuOperNotaEntrega", "Elaborar Nota de Entrega", selector(9, "Seleccione Pedido a para Nota de Entrega"));
    AgregoEntrada(oper, "mnuOperNotaEntregaImprimir", "Imprimir Nota de Entrega", nueva("frmImprimirFactura", kModal, [] {
                      return QVariantList{Par("Funcion", 2), Par("Caption", T("Impresión de Notas de Entrega")),
                                          Par("Option2.Value", true)};
                  }));
    AgregoSeparador(oper, "mnuOperOper0005");
    // The debit note entry reuses the invoice printing window in mode 3, with its command
    // relabelled.
    AgregoEntrada(oper, "mnuOperNotaDébito", "Elaborar Nota de Débito", nueva("frmImprimirFactura", kModal, [] {
                      return QVariantList{Par("Funcion", 3),
                                          Par("Caption", T("Seleccione la Factura afectada por la Nota de Débito")),
                                          Par("Option1.Value", true), Par("Command8.Visible", false),
                                          Par("Command1.Caption", T("Crear")),
                                          Par("Command1.ToolTipText", T("Pulse aquí para crear la nota de debito a esta factura."))};
                  }));
    AgregoEntrada(oper, "mnuOperImpNotaDébito", "Imprimir Nota de Débito", compartida("frmImprimirNotaDébito"));
    AgregoSeparador(oper, "mnuOperOper0004");
    AgregoEntrada(oper, "mnuOperCxC", "Cuentas por Cobrar", compartida("frmCuentasPorCobrar"));

    // Recepción.
    QMenu* recep = AgregoMenu(barra, "mnuRecep", "&Recepción");
    AgregoEntrada(recep, "mnuRecepEntrada", "Registro de Entradas (Materia Prima)",
                  registroEntrada(1, "Registro de Entradas de Materia Prima"));
    AgregoEntrada(recep, "mnuRecepEntradaProd", "Registro de Entradas (Producto Terminado GRANEL)",
                  registroEntrada(2, "Registro de Entradas de Producto Terminado GRANEL"));
    AgregoEntrada(recep, "mnuRecepEntradaProdSacos", "Registro de Entradas (Producto Terminado SACOS)",
                  registroEntrada(3, "Registro de Entradas de Producto Terminado SACOS"));
    AgregoEntrada(recep, "mnuRecepEntradaAnulacion", "Anulación de Entradas", registroEntrada(4, "Anulación de Entradas"));
    AgregoSeparador(recep, "mnuRecep0001");
    AgregoEntrada(recep, "mnuRecepRegProduc", "Registro de Producción", nueva("frmRegProducción", kModal, [] {
                      return QVariantList{Par("Funcion", 1), Par("Caption", T("Registro de Producción"))};
                  }));
    AgregoSeparador(recep, "mnuRecep0002");
    AgregoEntrada(recep, "mnuRecepRegDev", "Registro de Devoluciones", selector(6, "Seleccione Pedido a devolver"))
        ->setVisible(false);

    // Reportes.
    QMenu* rep = AgregoMenu(barra, "mnuRep", "&Reportes");
    AgregoEntrada(rep, "mnuRepMonitorRomana", "Monitor de Romana", compartida("frmMonitorRomana"));
    QMenu* cuentas = AgregoMenu(rep, "mnuRepCuentas", "Cuentas");
    AgregoEntrada(cuentas, "mnuRepCuentasCxCresumen", "Cuentas por Cobrar (Resumen)",
                  reporte(25, "Cuentas por Cobrar (Resumen)", ajusteA));
    AgregoEntrada(cuentas, "mnuRepCuentasCxCdetallado", "Cuentas por Cobrar (Detallado)",
                  reporte(26, "Cuentas por Cobrar (Detallado)", ajusteA));
    AgregoEntrada(cuentas, "mnuRepCuentasCxCdetalladoCliente", "Cuentas por Cobrar Cliente (Detallado)",
                  reporte(29, "Cuentas por Cobrar (Detallado)", [ajusteA] {
                      // Report 29 uses the fixed period of setting A plus the client field.
                      return ajusteA() + QVariantList{Par("Cliente.Visible", true), Par("Label3.Visible", true)};
                  }));
    AgregoEntrada(cuentas, "mnuRepCuentasListAbonPer", "Listado de Abonos del Periodo",
                  reporte(30, "Listado de Abonos a Cuentas por Cobrar del Periodo", [] {
                      return QVariantList{Par("Desde.Valor", Hoy()), Par("Hasta.Valor", Hoy()), Par("Check1.Visible", false)};
                  }));
    AgregoEntrada(cuentas, "mnuRepCuentasCxCdetalladoSaldo", "Saldo Cliente a la Fecha",
                  reporte(31, "Saldo Cliente a la Fecha", [] {
                      return QVariantList{Par("Desde.Valor", QDate(2000, 1, 1)), Par("Desde.Enabled", false),
                                          Par("Hasta.Valor", Hoy()), Par("Check1.Visible", false)};
                  }));
    QMenu* ped = AgregoMenu(rep, "mnuRepPed", "Pedidos");
    AgregoEntrada(ped, "mnuRepPedPerProduccion", "Pedidos del Periodo (Producción)", reporte(1, "Pedidos del Periodo (Producción)"));
    AgregoEntrada(ped, "mnuRepPedPerVigilancia", "Pedidos del Periodo (Vigilancia)", reporte(2, "Pedidos del Periodo (Vigilancia)"));
    AgregoEntrada(ped, "mnuRepPedPerGeneral", "Pedidos del Periodo (General)", reporte(3, "Pedidos del Periodo (GENERAL)"));
    AgregoSeparador(rep, "mnuRepGuion0001");
    QMenu* prom = AgregoMenu(rep, "mnuRepProm", "Promedios");
    AgregoEntrada(prom, "mnuRepPromPesoNetoProd", "Promedio Peso Neto por Producto",
                  reporte(4, "Promedio de Peso Neto por Producto"));
    AgregoEntrada(prom, "mnuRepPromPesoNetoCliente", "Promedio Peso Neto por Cliente",
                  reporte(5, "Promedio de Peso Neto por Cliente"));
    AgregoEntrada(prom, "mnuRepPromPesoNetoClienteVendedor", "Promedio Peso Neto por Cliente (Vendedor)",
                  reporte(6, "Promedio de Peso Neto por Cliente (Vendedor)", ajusteS));
    AgregoSeparador(prom, "mnuRepGuion0002");
    AgregoEntrada(prom, "mnuRepPromPesoNetoMatPrima", "Promedio Peso Neto por Materia Prima",
                  reporte(12, "Promedio de Peso Neto por Materia Prima"));
    AgregoEntrada(prom, "mnuRepPromPesoNetoProv", "Promedio Peso Neto por Proveedor ",
                  reporte(13, "Promedio de Peso Neto por Proveedor"));
    QMenu* neto = AgregoMenu(rep, "mnuRepPesoNeto", "Pesos Netos");
    AgregoEntrada(neto, "mnuRepPesoNetoProd", "Peso Neto por Producto", reporte(7, "Peso Neto por Producto"));
    AgregoEntrada(neto, "mnuRepPesoNetoCliente", "Peso Neto por Cliente", reporte(8, "Peso Neto por Cliente"));
    AgregoEntrada(neto, "mnuRepPesoNetoClienteVendedor", "Peso Neto por Cliente (Vendedor)",
                  reporte(9, "Peso Neto por Cliente (Vendedor)", ajusteS));
    AgregoEntrada(neto, "mnuRepPesoNetoClienteCliente", "Peso Neto por Cliente (Cliente)",
                  reporte(10, "Peso Neto por Cliente (Cliente)", ajusteP("Cliente")));
    AgregoEntrada(neto, "mnuRepPesoNetoChofer", "Peso Neto por Chofer", reporte(18, "Peso Neto por Chofer"));
    AgregoEntrada(neto, "mnuRepPesoNetoChoferChofer", "Peso Neto por Chofer (Chofer)",
                  reporte(17, "Peso Neto por Chofer (Chofer)", ajusteP("Chofer")));
    AgregoEntrada(neto, "mnuRepPesoNetoVeh", "Peso Neto por Vehículo", reporte(19, "Peso Neto por Vehículo"));
    AgregoEntrada(neto, "mnuRepPesoNetoVehVeh", "Peso Neto por Vehículo (Vehículo)",
                  reporte(20, "Peso Neto por Vehículo (Vehículo)", ajusteP("Vehículo")));
    AgregoSeparador(neto, "mnuRepGuion0003");
    AgregoEntrada(neto, "mnuRepPesoNetoMatPrima", "Peso Neto por Materia Prima", reporte(14, "Peso Neto por Materia Prima"));
    AgregoEntrada(neto, "mnuRepPesoNetoProv", "Peso Neto por Proveedor", reporte(15, "Peso Neto por Proveedor"));
    AgregoEntrada(neto, "mnuRepPesoNetoProvProv", "Peso Neto por Proveedor (Proveedor)",
                  reporte(16, "Peso Neto por Proveedor (Proveedor)", ajusteP("Proveedor")));
    // Entries that share a caption are told apart by object name and report number.
    AgregoEntrada(neto, "mnuRepPesoNetoMatChofer", "Peso Neto por Chofer", reporte(21, "Peso Neto por Chofer (Materia Prima)"));
    AgregoEntrada(neto, "mnuRepPesoNetoMatChoferChofer", "Peso Neto por Chofer (Chofer)",
                  reporte(22, "Peso Neto por Chofer Materia Prima  (Chofer)", ajusteP("Chofer")));
    AgregoEntrada(neto, "mnuRepPesoNetoMatVeh", "Peso Neto por Vehículo", reporte(23, "Peso Neto por Vehículo (Materia Prima)"));
    AgregoEntrada(neto, "mnuRepPesoNetoMatVehVeh", "Peso Neto por Vehículo (Vehículo)",
                  reporte(24, "Peso Neto por Vehículo Materia Prima  (Vehículo)", ajusteP("Vehículo")));
    QMenu* ventas = AgregoMenu(rep, "mnuRepVentas", "Ventas");
    AgregoEntrada(ventas, "mnuRepVentasDetalladasPer", "Ventas Detalladas del Periodo", reporte(28, "Ventas Detalladas del Periodo"));
    AgregoEntrada(ventas, "mnuRepVentasExpLibroVentasXls", "Exportar Libro Ventas XLS",
                  reporte(27, "Exportar Ventas a Excel", [] {
                      return QVariantList{Par("Option1.Visible", false), Par("Option2.Visible", false),
                                          Par("Option3.Visible", false)};
                  }));

    // Seguridad.
    QMenu* seg = AgregoMenu(barra, "mnuSeg", "Seguridad");
    AgregoEntrada(seg, "mnuSegUsu", "Gestión de Usuarios", nueva("frmUsuarios", kModal));

    // Sistema: never disabled.
    QMenu* sist = AgregoMenu(barra, "mnuSist", "&Sistema");
    QAction* cerrar = sist->addAction(T("Cerrar Sesión"));
    cerrar->setObjectName(QStringLiteral("mnuCerrarSesion"));
    entradas_.insert(cerrar->objectName(), cerrar);
    orden_ << cerrar->objectName();
    // Connected straight to the session methods instead of through a Destino, so these two entries
    // never pass through AbroEntrada.
    connect(cerrar, &QAction::triggered, this, [this] { CerrarSesion(); });
    QAction* salir = sist->addAction(T("Salir"));
    salir->setObjectName(QStringLiteral("mnuSistSalir"));
    entradas_.insert(salir->objectName(), salir);
    orden_ << salir->objectName();
    connect(salir, &QAction::triggered, this, [this] { Salir(); });
}

void frmMain::ConstruyoBarraEstado() {
    QStatusBar* barra = statusBar();
    barra->setObjectName(QStringLiteral("StatusBar1"));
    barra->setSizeGripEnabled(false);
    // Only the first two panels get fixed text; panels 2 and 3 hold the date and time.
    const QString textos[2] = {T("Halvenda: romana, despacho y facturación"), T("Soporte: Departamento de Sistemas de Tarvelline")};
    for (int i = 0; i < 4; ++i) {
        paneles_[i] = new QLabel(this);
        paneles_[i]->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        paneles_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        paneles_[i]->setContentsMargins(6, 0, 6, 0);
        if (i < 2) paneles_[i]->setText(textos[i]);
    }
    // The two text panels share the stretch; the date and time panels sit at the right as
    // permanent widgets.
    barra->addWidget(paneles_[0], 1);
    barra->addWidget(paneles_[1], 1);
    barra->addPermanentWidget(paneles_[2]);
    barra->addPermanentWidget(paneles_[3]);
    // Filled once now, so the date and time are not blank during the first second.
    ActualizoFechaHora();
    auto* reloj = new QTimer(this);
    reloj->setObjectName(QStringLiteral("RelojBarraEstado"));
    connect(reloj, &QTimer::timeout, this, [this] { ActualizoFechaHora(); });
    // Ticks every second. The time shows only minutes, so its text changes at most once a minute.
    reloj->start(1000);
}

void frmMain::ActualizoFechaHora() {
    const QDateTime ahora = Ahora();
    // The date reads as day/month/year with a four-digit year, and the time as 24-hour hh:mm, both
    // taken from Ahora().
    paneles_[2]->setText(ahora.date().toString(QStringLiteral("dd/MM/yyyy")));
    paneles_[3]->setText(ahora.time().toString(QStringLiteral("hh:mm")));
}

void frmMain::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // Activar is queued with a zero timer, so it runs after the show has finished and the event
    // loop runs again. The QPointer skips the call if the window is gone by then. A second show
    // before the call runs queues another one, which Activar's flag turns into nothing.
    if (activacionPendiente_) {
        QPointer<frmMain> yo(this);
        QTimer::singleShot(0, this, [yo] {
            if (yo) yo->Activar();
        });
    }
}

void frmMain::Activar() {
    if (!activacionPendiente_) return;
    // Cleared before any work, so a nested show during the login or the repairs does not start it
    // again.
    activacionPendiente_ = false;
    DeshabilitoMenus();
    // Before the login: the files get the layout steps they lack, then what
    // a crash left half written across the main and the module file is
    // completed or named, and the staged rows of runs that ended or crashed
    // go.
    PongoAlDiaEsquema();
    ReparoEscriturasPartidas();
    BorroCorridasTerminadas();
    Ingreso();
}

// The login dialog is read and destroyed inside its own scope before anything acts on its result.
void frmMain::Ingreso() {
    bool listo = false;
    std::int32_t usuario = 0;
    {
        frmLogin login(this);
        MostrarModal(login);
        listo = login.Listo;
        usuario = login.ElUsuario;
    }
    // If the program was ended while the dialog was open, nothing more is done.
    if (ProgramaTerminado()) return;
    // Without a completed login, the main window closes.
    if (listo)
        CargoPermisos(usuario);
    else
        close();
}

void frmMain::DeshabilitoMenus() {
    // Only the entries that EntradasControladas names are disabled, and names with no entry are
    // skipped.
    for (const QString& n : EntradasControladas())
        if (QAction* a = Entrada(n)) a->setEnabled(false);
}

void frmMain::CargoPermisos(std::int32_t usuario) {
    // The rights loader reports each entry and whether it is allowed; entries this window lacks
    // are skipped.
    const ResultadoPermisos r = ::CargoPermisos(usuario, [this](const QString& entrada, bool valor) {
        if (QAction* a = Entrada(entrada)) a->setEnabled(valor);
    });
    switch (r.fin) {
    case FinPermisos::Completo:
    // Both outcomes leave the entries as the loader set them.
    case FinPermisos::PrimerIngreso: break;
    // SinDirectorio ends the session by closing the main window.
    case FinPermisos::SinDirectorio: close(); break;
    // The settings window opens in revision mode.
    case FinPermisos::Revision: ForzoRevisionBD(); break;
    case FinPermisos::Inhabilitado:
        MsgBox(T("Este usuario ha sido inhabilitado. No podrá usar el Sistema. Por Favor consulte con el Administrador del "
                 "Sistema."));
        break;
    case FinPermisos::Falla:
        // Nothing of a set-up that stopped part-way stays enabled.
        DeshabilitoMenus();
        MsgBox(r.descripcion);
        // A file that cannot be used is not mended by the revision: the
        // program ends after the message.
        if (r.archivo)
            TerminarPrograma();
        else
            ForzoRevisionBD();
        break;
    }
}

void frmMain::ForzoRevisionBD() {
    frmConfiguracionModulo configuracion(this);
    // Check1 is ticked and every box is disabled, so the window opens set for the revision with
    // the settings not editable.
    configuracion.Check1->setChecked(true);
    for (QLineEdit* t : configuracion.T) t->setEnabled(false);
    MostrarModal(configuracion);
}

void frmMain::AbroConfiguracion() {
    frmConfiguracionModulo configuracion(this);
    MostrarModal(configuracion);
}

void frmMain::AbroEntrada(const QString& nombre, const Destino& destino) {
    // The settings entry opens its window here, outside LlamarOperacion.
    if (nombre == QStringLiteral("mnuArchCOnfig")) {
        AbroConfiguracion();
        return;
    }
    if (nombre == QStringLiteral("mnuArchProv")) Sesion.TipoProveedor = 1;
    QVariantMap descriptor;
    descriptor.insert(QStringLiteral("Ventana"), destino.ventana);
    descriptor.insert(QStringLiteral("Compartida"), destino.compartida);
    descriptor.insert(QStringLiteral("Modal"), destino.modal);
    // The settings are computed now, at the moment the entry is chosen; an entry without them
    // passes an empty list.
    descriptor.insert(QStringLiteral("Ajustes"), destino.ajustes ? destino.ajustes() : QVariantList());
    try {
        // An ErrorBD from opening the window is shown to the clerk; other exceptions are not
        // caught here.
        LlamarOperacion(nombre, this, {descriptor});
    } catch (const ErrorBD& e) {
        MsgBox(e.Descripcion());
    }
}

void frmMain::CierroFormularios() {
    // Every child window runs its own close handling; one that does not
    // close is removed all the same, so nothing of the session stays open.
    const QList<QMdiSubWindow*> hijas = area_->subWindowList();
    for (QMdiSubWindow* h : hijas) {
        // Closing one window can destroy it, so the QPointer is checked before the close and again
        // before the delete.
        QPointer<QMdiSubWindow> marco(h);
        if (!marco) continue;
        marco->close();
        if (marco) delete marco.data();
    }
    // The top-level list is taken once; hidden windows, this window, popups, tooltips and the
    // desktop are left out.
    const QWidgetList ventanas = QApplication::topLevelWidgets();
    QList<QPointer<QWidget>> otras;
    for (QWidget* w : ventanas) {
        if (w == this || !w->isVisible()) continue;
        const Qt::WindowType tipo = w->windowType();
        if (tipo == Qt::Popup || tipo == Qt::ToolTip || tipo == Qt::Desktop) continue;
        otras << w;
    }
    // Closing one window may destroy another, so each is checked before its close.
    for (const QPointer<QWidget>& w : otras)
        if (w) w->close();
}

void frmMain::CerrarSesion() {
    // The windows close before the user is cleared, so their close handling still sees the user
    // who was logged in.
    CierroFormularios();
    DeshabilitoMenus();
    Sesion.UsuarioActual = 0;
    // Rights are withdrawn before the next login, so none of the previous user's stay in effect.
    RetiroDerechos();
    // The same login as at start-up follows, with the menus already disabled.
    Ingreso();
}

void frmMain::Salir() { TerminarPrograma(); }

void frmMain::closeEvent(QCloseEvent* e) {
    // The close is never cancelled.
    e->accept();
    // cerrado_ makes the windows close and the audit record get written once, however many close
    // events arrive; nothing is done once the program has been ended.
    if (ProgramaTerminado() || cerrado_) return;
    cerrado_ = true;
    CierroFormularios();
    try {
        // Written with the user still set in the session.
        RegistroAuditoria(Sesion.UsuarioActual, 2, 0);
    } catch (const ErrorBD&) {
        // The program ends in any case.
    }
}

// The caller owns the window; since WA_DeleteOnClose is off, closing it leaves deletion to this
// pointer.
std::unique_ptr<QWidget> CrearVentanaPrincipal() { return std::make_unique<frmMain>(); }
