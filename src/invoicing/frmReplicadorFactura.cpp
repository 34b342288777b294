/*
 * Lists the sales documents of a date range and lets the user preview or replicate the chosen one.
 * The constructor builds the period list, sets both dates to today and fills the list through
 * MontoFacturas. MontoFacturas runs again whenever either date selector reports Enter or its
 * notice. A click on the list moves Data1's current row, and both command handlers read that row
 * through FilaElegida and check it against what is stored. When the row changed, they re-read the
 * list with ReleoFila so the user sees it as it is now. ModeloReporte is read once, on first
 * activation, and chooses the preview's template.
 */
#include "invoicing/frmReplicadorFactura.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/DisenoVentanas.h"
#include "core/Procedimientos.h"
#include "core/Sesion.h"
#include "invoicing/CargaLista.h"
#include "invoicing/ImpresionFacturas.h"
#include "invoicing/ListaFacturas.h"
#include "invoicing/ReplicacionFacturas.h"
#include "platform/controles/ControlDatos.h"
#include "platform/controles/Espera.h"
#include "platform/controles/Grilla.h"
#include "platform/controles/Imagenes.h"
#include "platform/controles/Mensajes.h"
#include "platform/reportes/MotorReportes.h"
#include "platform/serie/Reloj.h"
#include "platform/controles/SelectorFecha.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

frmReplicadorFactura::frmReplicadorFactura(QWidget* parent) : Ventana(parent) {
    setObjectName(QStringLiteral("frmReplicadorFactura"));
    setWindowTitle(QStringLiteral(" Replicador de Facturas"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(PixelesDeTwips(8760), PixelesDeTwips(8700));
    FijarVistaPreviaTeclas(true);
    CerrarConEscape = true;

    // The period list's widgets come back together from ArmoListaPeriodo and are unpacked into the
    // members in this order; every later connect and tab-order call needs them set.
    std::tie(Label1, lblLabels0, lblLabels1, FF, FFF, Data1, DBList1) =
        ArmoListaPeriodo(this, QStringLiteral("Listado de Facturas"), 3600, 7620);
    Check1 = new QCheckBox(QStringLiteral("Anular Factura Replicada y reenlazar pedido"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(Lugar(4320, 8160, 3615, 255));
    Check1->setChecked(true);
    Command2 = BotonImagen(this, QStringLiteral("Command2"), Figura::Documento,
                           QStringLiteral("Haga click aquí para crear una réplica de la factura seleccionada"));
    Command2->setGeometry(Lugar(8040, 8040, 615, 540));
    // Outside the visible area: reached with Tab after the list.
    Command1 = Boton(this, "Command1", QStringLiteral("Vista Previa"), QStringLiteral("Haga click aquí para imprimir la factura seleccionada"),
                     Lugar(5880, 8760, 975, 300));
    cmdCerrar = Boton(this, "cmdCerrar", QStringLiteral("Cerrar"), QStringLiteral("Haga click aquí para cerrar el formulario"),
                      Lugar(7680, 8880, 975, 300));
    Cr = new ControlReporte(this);
    Cr->setObjectName(QStringLiteral("Cr"));
    // Tab order runs list, preview, close, from, to, check box, picture button, so the two buttons
    // below the visible area come right after the list.
    setTabOrder(DBList1, Command1);
    setTabOrder(Command1, cmdCerrar);
    setTabOrder(cmdCerrar, FF);
    setTabOrder(FF, FFF);
    setTabOrder(FFF, Check1);
    setTabOrder(Check1, Command2);
    DBList1->setFocus();

    QObject::connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    QObject::connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    QObject::connect(cmdCerrar, &QPushButton::clicked, this, [this] { close(); });
    // Both date selectors refill the list with the current range: on key code 13 and on their
    // Aviso signal.
    for (SelectorFecha* f : {FF, FFF}) {
        QObject::connect(f, &SelectorFecha::Tecla, this, [this](int tecla) {
            if (tecla == 13) MontoFacturas();
        });
        QObject::connect(f, &SelectorFecha::Aviso, this, [this] { MontoFacturas(); });
    }
    // Click and double click do the same thing: move the data control's current row.
    QObject::connect(DBList1, &ListaEnlazada::Click, this, [this] { DBList1_Click(); });
    QObject::connect(DBList1, &ListaEnlazada::DblClick, this, [this] { DBList1_Click(); });

    // Form_Load.
    ModeloReporte = 0;
    move(PixelesDeTwips(100), PixelesDeTwips(100));
    // Data1 needs its database before the list is bound to it and MontoFacturas runs its query.
    Data1->SetDatabaseName(Sesion.RutaBDPrincipal);
    FF->SetValue(Hoy());
    FFF->SetValue(Hoy());
    DBList1->SetRowSource(Data1);
    DBList1->SetListField(QStringLiteral("Vista1"));
    // The first load runs with ModeloReporte at 0; the stored setting replaces it only on first
    // activation.
    MontoFacturas();
}

void frmReplicadorFactura::PrimeraActivacion() {
    try {
        // A database failure here is only shown, and ModeloReporte then keeps its previous value.
        ModeloReporte = static_cast<std::int16_t>(LeoAjustesImpresion().modeloReporte);
    } catch (const ErrorBD& e) {
        MsgBox(e.Descripcion());
    }
}

void frmReplicadorFactura::MontoFacturas() {
    // Replaces the list's contents with the documents between the two selected dates, passed as
    // they stand.
    CargoLista(Data1, DBList1, ConsultaVentasPeriodo(FF->Value(), FFF->Value()));
}

void frmReplicadorFactura::DBList1_Click() {
    // With an empty list the click only warns. Otherwise a non-negative selected index becomes
    // Data1's bookmark; a negative one leaves the current row unchanged.
    if (Data1->RecordCount() < 1) {
        MsgBox(QStringLiteral("No hay registros. Por favor verifique."));
        return;
    }
    const int marca = DBList1->SelectedItem();
    if (marca >= 0) Data1->SetBookmark(marca);
}

TablaVentas::FilaControl frmReplicadorFactura::FilaElegida() const {
    // Each field comes from Data1's current row; the two flags are true for any nonzero stored
    // value, so Anulada 2 gives anulada true.
    auto campo = [this](const char* nombre) { return Data1->Fields(QString::fromUtf8(nombre)); };
    TablaVentas::FilaControl f;
    f.codigo = campo("Código").toLongLong();
    f.modelo = campo("ModeloFactura").toLongLong();
    f.fecha = DiaGuardado(campo("Fecha"));
    f.factura = campo("Factura").toLongLong();
    f.control = campo("Control").toLongLong();
    f.cliente = campo("Cliente").toLongLong();
    f.anulada = campo("Anulada").toLongLong() != 0;
    f.local = campo("Local").toLongLong() != 0;
    return f;
}

// Re-queries the range and, when the code is found, puts that row's Vista1 text back in the list;
// a row now outside the range is not selected by this method.
void frmReplicadorFactura::ReleoFila(qint64 codigo) {
    MontoFacturas();
    if (Data1->RecordCount() > 0 && Data1->FindFirst(QStringLiteral("Código"), codigo))
        DBList1->SetText(Data1->Fields(QStringLiteral("Vista1")).toString());
}

void frmReplicadorFactura::Command1_Click() {
    // Both checks are needed: a non-empty list may still have no current row.
    if (Data1->RecordCount() < 1 || !Data1->HayActual()) {
        MsgBox(QStringLiteral("Seleccione una factura."));
        return;
    }
    const TablaVentas::FilaControl leida = FilaElegida();
    const qint64 codigo = leida.codigo;
    try {
        // The preview goes ahead only when the listed row still matches the stored one; a changed
        // row refreshes the list and stops here.
        ComprueboFacturaListada(leida);
    } catch (const Comparacion::RegistroModificado& e) {
        // The list takes the row as it is stored now.
        MsgBox(e.Descripcion());
        ReleoFila(codigo);
        return;
    } catch (const ErrorBD& e) {
        MsgBox(e.Descripcion());
        return;
    }
    const QString plantilla = PlantillaModelo(ModeloReporte);
    // An empty template name leaves the report file empty instead of pointing at the program
    // folder itself.
    Cr->ReportFileName = plantilla.isEmpty() ? QString() : Sesion.RutaPrograma + QLatin1Char('/') + plantilla;
    Cr->SelectionFormula = kFormulaFacturaElegida;
    // The document's code reaches the selection formula as a named parameter rather than as text
    // built into it.
    Cr->ParametrosSeleccion = {{QStringLiteral("Código"), codigo}};
    const ResultadoReporte r = Cr->Action(kAccionVistaPrevia);
    // On failure the message shows the report's description and the file it tried, each on its own
    // line.
    if (!r.Bien())
        MsgBox(QStringLiteral("No se pudo mostrar el reporte. Por favor verifique.") + QChar(13) + r.descripcion + QChar(13) +
               Cr->ReportFileName);
}

void frmReplicadorFactura::Command2_Click() {
    if (Data1->RecordCount() < 1 || !Data1->HayActual()) {
        MsgBox(QStringLiteral("Seleccione una factura."));
        return;
    }
    const TablaVentas::FilaControl leida = FilaElegida();
    // Asked before anything is written, so that no transaction waits on the user.
    // Yes is the default: No leaves two live documents with the same lines, both owed.
    const bool intercambio = Check1->isChecked() && Pregunta(QStringLiteral("¿Está seguro de querer anular la factura que ha replicado?"));
    try {
        ReplicoFactura(leida, intercambio);
    } catch (const Comparacion::RegistroModificado& e) {
        // The list takes the row as it is stored now: replicating again acts on it knowingly.
        MsgBox(kFallaReplicacionFactura + QChar(13) + e.Descripcion());
        ReleoFila(leida.codigo);
        return;
    } catch (const ErrorBD& e) {
        MsgBox(kFallaReplicacionFactura + QChar(13) + e.Descripcion());
        return;
    }
    // The list is refreshed before the message and accept so it shows the new state while the
    // message is up.
    MontoFacturas();
    MsgBox(QStringLiteral("Listo, operación realizada con éxito."));
    accept();
}

bool frmReplicadorFactura::TeclaPrevia(QKeyEvent* e) {
    // Only plain F1 is taken; F1 with a modifier and every other key return false and go on to
    // normal handling.
    if (e->key() == Qt::Key_F1 && e->modifiers() == Qt::NoModifier) {
        MuestroAyuda(0);
        return true;
    }
    return false;
}
