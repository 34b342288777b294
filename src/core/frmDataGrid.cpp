/*
 * Runs a grid window over the query model Data1, with refresh, sort, filter, export and close
 * buttons, a small order-or-filter dialog, and the messages shown when a read passes the time
 * bound. Every read goes through Corro: opening, refresh, sort, filter, later pages, rereads after
 * the clerk's writes, and the CSV export. Corro disables the buttons and the grid and shows the
 * panel with Cancelar. It runs the work through CorroEnOtroHilo, and control_ points at the
 * running ControlSentencia while it does. CorroAparte wraps Corro for reads that replace the whole
 * result: it prepares a Lectura on this thread, reads it apart and applies it. Entry points return
 * early while Trabajando(), queueing page requests in enEspera_, and Escape or closing during a
 * read cancels it.
 */
#include "core/frmDataGrid.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/ExportacionCSV.h"
#include "core/Procedimientos.h"
#include "platform/controles/ControlDatos.h"
#include "platform/controles/GrillaDatos.h"
#include "platform/controles/Mensajes.h"
#include "platform/controles/Modal.h"
#include "platform/controles/TrabajoAparte.h"
#include "platform/serie/Reloj.h"
#include "platform/sqlite/SentenciaVigilada.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>
#include <utility>

namespace {

// Every toolbar button built by Boton gets this fixed width, so the bar keeps a uniform row.
constexpr int kAnchoBoton = 65;  // 975 twips

QPushButton* Boton(QWidget* padre, const char* nombre, const QString& texto, const QString& ayuda) {
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setToolTip(ayuda);
    b->setFixedWidth(kAnchoBoton);
    // Keeps a focused button from becoming the dialog's default button that Enter would press.
    b->setAutoDefault(false);
    return b;
}

// Picks a format from the column's declared type, ignoring case: siNo wins first, "double
// precision" holds DOUB and becomes Monto, "SMALLINT" becomes Cantidad, and "INTEGER" falls
// through to Normal.
FormatoColumna FormatoPorTipo(const ColumnaConsulta& c) {
    if (c.siNo) return FormatoColumna::SiNo;
    const QString t = c.tipo.toUpper();
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("DOUB")) || t.contains(QLatin1String("FLOA")) ||
        t.contains(QLatin1String("CURRENCY")) || t.contains(QLatin1String("MONEY")) || t.contains(QLatin1String("SINGLE")))
        return FormatoColumna::Monto;
    if (t.contains(QLatin1String("SMALLINT")) || t.contains(QLatin1String("INT16")))
        return FormatoColumna::Cantidad;
    return FormatoColumna::Normal;
}

}  // namespace

namespace {
// A read of the rows stopped by the bound: why, then what the clerk sees.
QString LecturaDetenida(const QString& queSeMuestra) {
    // The seconds come from integer division, so a bound of 2500 ms would read as 2 seconds.
    return QStringLiteral("La lectura de los registros se detuvo porque mantuvo ocupada la base de datos más de %1 segundos, y las "
                          "demás estaciones no pueden esperar más para guardar sus datos. %2")
        .arg(kMilisegundosBloqueo / 1000)
        .arg(queSeMuestra);
}
}  // namespace

// The three messages share the reason and differ only in what the clerk sees: the previous rows
// kept, a page left empty, or no rows at all.
const QString kLecturaDetenidaPorTiempo = LecturaDetenida(QStringLiteral("Se muestran los registros anteriores."));

const QString kPaginaDetenidaPorTiempo =
    LecturaDetenida(QStringLiteral("Esas filas se muestran vacías; puede leerlas de nuevo con \"Renovar\"."));

const QString kAperturaDetenidaPorTiempo = LecturaDetenida(QStringLiteral("No se muestran los registros."));

// Both placeholders stay open; Command1_Click fills %1 with the seconds and %2 with the file path.
const QString kExportacionDetenidaPorTiempo = QStringLiteral(
    "La exportación se detuvo porque la lectura de los registros mantuvo ocupada la base de datos más de %1 segundos, y las demás "
    "estaciones no pueden esperar más para guardar sus datos. No se escribió el archivo %2.");

// For example, number 5 and description "x" give "Error:5 x".
QString TextoErrorVisor(int numero, const QString& descripcion) {
    return QStringLiteral("Error:") + QString::number(numero) + QLatin1Char(' ') + descripcion;
}

// In Orden mode, only Campo and Descendente are shown; in Filtro mode, Campo, Operador and Valor
// are shown. The caller reads the controls after the dialog is accepted.
frmOrdenFiltro::frmOrdenFiltro(Modo modo, const QStringList& campos, QWidget* parent) : Ventana(parent) {
    setWindowTitle(QStringLiteral("Halvenda"));
    Indicacion = new QLabel(modo == Orden ? QStringLiteral("Escriba la cadena de orden:") : QStringLiteral("Escriba la expresión de filtro:"),
                            this);
    Campo = new QComboBox(this);
    Campo->addItems(campos);
    Operador = new QComboBox(this);
    Operador->addItems({QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"),
                        QStringLiteral(">="), QStringLiteral("contiene")});
    Valor = new QLineEdit(this);
    Descendente = new QCheckBox(QStringLiteral("Descendente"), this);
    Aceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    Cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Campo"), Campo);
    if (modo == Filtro) {
        f->addRow(QStringLiteral("Comparación"), Operador);
        f->addRow(QStringLiteral("Valor"), Valor);
        Descendente->hide();
    } else {
        f->addRow(QString(), Descendente);
        Operador->hide();
        Valor->hide();
    }
    auto* b = new QHBoxLayout;
    b->addStretch(1);
    b->addWidget(Aceptar);
    b->addWidget(Cancelar);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(Indicacion);
    todo->addLayout(f);
    todo->addLayout(b);
    CerrarConEscape = true;
    connect(Aceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(Cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// Lays out the toolbar, the work panel with its Cancelar button, and the grid, which takes all the
// remaining height.
frmDataGrid::frmDataGrid(QWidget* parent) : Ventana(parent) {
    setObjectName(QStringLiteral("frmDataGrid"));
    setWindowFlags(Qt::Window);
    resize(760, 480);
    picButtons = new QWidget(this);
    picButtons->setObjectName(QStringLiteral("picButtons"));
    cmdRefresh = Boton(picButtons, "cmdRefresh", QStringLiteral("Reno&var"), QStringLiteral("Haga click para actualizar la consulta"));
    cmdSort = Boton(picButtons, "cmdSort", QStringLiteral("&Ordenar"), QStringLiteral("Haga click para ordenar los registros"));
    cmdFilter = Boton(picButtons, "cmdFilter", QStringLiteral("&Filtrar"), QStringLiteral("Haga click para filtrar los registros"));
    Command1 = Boton(picButtons, "Command1", QStringLiteral("&Exportar"), QStringLiteral("Haga click para exportar los datos"));
    cmdClose = Boton(picButtons, "cmdClose", QStringLiteral("&Cerrar"), QStringLiteral("Haga click para cerrar el formulrio"));
    auto* barra = new QHBoxLayout(picButtons);
    barra->setContentsMargins(0, 0, 0, 0);
    barra->setSpacing(0);
    for (QPushButton* b : {cmdRefresh, cmdSort, cmdFilter, Command1, cmdClose}) barra->addWidget(b);
    barra->addStretch(1);
    picTrabajo = new QWidget(this);
    picTrabajo->setObjectName(QStringLiteral("picTrabajo"));
    lblTrabajo = new QLabel(picTrabajo);
    lblTrabajo->setObjectName(QStringLiteral("lblTrabajo"));
    cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), picTrabajo);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setAutoDefault(false);
    auto* trabajo = new QHBoxLayout(picTrabajo);
    trabajo->addWidget(lblTrabajo, 1);
    trabajo->addWidget(cmdCancelar);
    // The work panel stays hidden until Corro shows it for the length of a read.
    picTrabajo->hide();
    grdDataGrid = new GrillaDatos(this);
    grdDataGrid->setObjectName(QStringLiteral("grdDataGrid"));
    // Data1 is the model the grid itself holds, so changes to it show in the grid directly.
    Data1 = grdDataGrid->Modelo();
    auto* todo = new QVBoxLayout(this);
    todo->setContentsMargins(0, 0, 0, 0);
    todo->addWidget(picButtons);
    todo->addWidget(picTrabajo);
    todo->addWidget(grdDataGrid, 1);

    connect(cmdRefresh, &QPushButton::clicked, this, [this] { cmdRefresh_Click(); });
    connect(cmdSort, &QPushButton::clicked, this, [this] { cmdSort_Click(); });
    connect(cmdFilter, &QPushButton::clicked, this, [this] { cmdFilter_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { Cancelar(); });
    connect(grdDataGrid, &GrillaDatos::HeaderClick, this, [this](int c) { OrdenoPorEncabezado(c); });
    // Pages past the first are read apart as the clerk moves through the rows.
    Data1->FijarPaginasAparte([this](int pagina) { LeoPaginaAparte(pagina); });
    // So are the recount after the clerk's new or deleted row and the read
    // of a refused row by its key.
    Data1->FijarLecturasAparte([this](const QString& que, const std::function<void(ControlSentencia&)>& lee) { return LeoTrasEscritura(que, lee); });
    connect(grdDataGrid, &GrillaDatos::Error, this, [this](int n, const QString& d) { MuestroError(n, d); });
    // The deletion goes ahead only when PreguntaNo returns true; otherwise the grid is told to
    // cancel it.
    connect(grdDataGrid, &GrillaDatos::BeforeDelete, this, [](bool* cancelar) {
        *cancelar = !PreguntaNo(QStringLiteral("¿Desea eliminar la fila actual?"));
    });
    FijarVistaPreviaTeclas(true);
}

void frmDataGrid::MuestroError(int numero, const QString& descripcion) {
    // A write refused because another station changed or deleted the row
    // is the program's own refusal, told as it is, without an engine code.
    if (numero == kErrCambiadoAfuera || numero == kErrEliminadoAfuera) {
        MsgBox(descripcion);
        return;
    }
    // Every other error gets its engine description from DescripcionMotor and is prefixed by
    // TextoErrorVisor.
    MsgBox(TextoErrorVisor(numero, DescripcionMotor(descripcion, numero)));
}

// Callers stop their command when this returns false, so the clerk's row is never lost under a new
// read.
bool frmDataGrid::ConfirmoFila() {
    // A row refused because another station changed it stays in the grid
    // with what the clerk typed; what was asked waits until it is seen.
    return grdDataGrid->ConfirmarCambios() || Data1->FilaPendiente() < 0;
}

frmDataGrid::~frmDataGrid() {
    // What reads stops; its thread is joined where it was started.
    Cancelar();
}

// Only signals the running ControlSentencia; with no read running, it does nothing.
void frmDataGrid::Cancelar() {
    if (control_) control_->Cancelar();
}

// The order is: busy or unconfirmed returns false, then prepara runs on this thread and its
// ErrorDatos is shown, and an empty Lectura means nothing to read. Otherwise Corro reads it. The
// QPointer checks that the window still exists after waiting, and Aplicar runs only after a full
// read, so a stopped or failed read leaves the old rows.
bool frmDataGrid::CorroAparte(const QString& que, const std::function<std::optional<ModeloConsulta::Lectura>()>& prepara,
                              const QString& porTiempo) {
    if (Trabajando() || !ConfirmoFila()) return false;
    std::optional<ModeloConsulta::Lectura> lectura;
    try {
        lectura = prepara();
    } catch (const ErrorDatos& e) {
        MuestroError(e.Numero(), e.Descripcion());
        return false;
    }
    if (!lectura) return false;
    const QPointer<frmDataGrid> yo(this);
    const bool leida = Corro(que, [&lectura](ControlSentencia& c) { lectura->Leer(c); }, porTiempo);
    if (!yo || !leida) return false;
    Data1->Aplicar(std::move(*lectura));
    // The pages asked meanwhile are asked again as the grid shows them.
    for (int p : std::exchange(enEspera_, {})) Data1->OlvidarPedida(p);
    return true;
}

// A page asked for while another read runs is only queued; after any read, the queue is drained
// with OlvidarPedida so the model asks for those pages again when they are shown.
void frmDataGrid::LeoPaginaAparte(int pagina) {
    if (Trabajando()) {
        enEspera_ << pagina;
        return;
    }
    std::optional<ModeloConsulta::Lectura> lectura;
    try {
        lectura = Data1->PaginaAparte(pagina);
    } catch (const ErrorDatos& e) {
        MuestroError(e.Numero(), e.Descripcion());
        return;
    }
    if (!lectura) return;
    const QPointer<frmDataGrid> yo(this);
    const bool leida = Corro(QStringLiteral("Leyendo los registros"), [&lectura](ControlSentencia& c) { lectura->Leer(c); },
                             kPaginaDetenidaPorTiempo);
    if (!yo) return;
    // A page stopped or failed is not taken; the viewport repaint then shows it as the timeout
    // message describes.
    if (leida) Data1->TomarPagina(std::move(*lectura));
    for (int p : std::exchange(enEspera_, {})) Data1->OlvidarPedida(p);
    grdDataGrid->viewport()->update();
}

// Returns false without reading while busy; otherwise returns whether the read finished, for the
// model that asked.
bool frmDataGrid::LeoTrasEscritura(const QString& que, const std::function<void(ControlSentencia&)>& lee) {
    if (Trabajando()) return false;
    const QPointer<frmDataGrid> yo(this);
    const bool leida = Corro(que, lee, kLecturaDetenidaPorTiempo);
    if (!yo) return false;
    for (int p : std::exchange(enEspera_, {})) Data1->OlvidarPedida(p);
    return leida;
}

bool frmDataGrid::Corro(const QString& que, const std::function<void(ControlSentencia&)>& trabajo, const QString& porTiempo,
                        const QString& cancelada) {
    ControlSentencia control;
    control_ = &control;
    ultimaDetencion_ = Detencion::Ninguna;
    // The window's commands and grid wait; the panel says what is read and since when.
    const bool botones = picButtons->isEnabled(), grilla = grdDataGrid->isEnabled();
    const QPointer<QWidget> foco = focusWidget();
    picButtons->setEnabled(false);
    grdDataGrid->setEnabled(false);
    picTrabajo->show();
    cmdCancelar->setFocus();
    std::exception_ptr falla;
    if (!CorroEnOtroHilo(this, lblTrabajo, que, control, trabajo, falla)) return false;
    // control is local to this call, so control_ is cleared before anything else can use it.
    control_ = nullptr;
    ultimaDetencion_ = control.Motivo();
    picTrabajo->hide();
    picButtons->setEnabled(botones);
    grdDataGrid->setEnabled(grilla);
    if (foco) foco->setFocus();
    // A close asked for during the read runs on the next event-loop pass, after callers have
    // unwound; returning false makes them apply nothing.
    if (cerrarAlTerminar_) {
        cerrarAlTerminar_ = false;
        QTimer::singleShot(0, this, [this] { close(); });
        return false;
    }
    // The stored exception is rethrown only to sort it: cancelled, timed out or a plain error. Any
    // exception other than ErrorDatos leaves Corro.
    if (falla) {
        try {
            std::rethrow_exception(falla);
        } catch (const ErrorDatos& e) {
            // Stopped by the clerk: the rows stay as they were.
            if (control.Motivo() == Detencion::Cancelada) {
                // cancelada defaults to empty, so a cancel is silent unless the caller passes a
                // message, as the export does.
                if (!cancelada.isEmpty()) MsgBox(cancelada);
                return false;
            }
            if (control.Motivo() == Detencion::Tiempo) {
                MsgBox(porTiempo);
                return false;
            }
            MuestroError(e.Numero(), e.Descripcion());
            return false;
        }
    }
    return true;
}

// The count and first page are read through CorroAparte; formats are applied only when the open
// succeeded.
bool frmDataGrid::FijarRecordset(const QString& ruta, const QString& sql, const QVariantList& valores, const QString& tablaBase,
                                 int limite) {
    // The count and the first page are read apart, as a sort is: the
    // source's cost depends on what is stored.
    if (!CorroAparte(QStringLiteral("Leyendo los registros"),
                     [&] { return std::optional<ModeloConsulta::Lectura>(Data1->Abriendo(ruta, sql, valores, tablaBase, limite)); },
                     kAperturaDetenidaPorTiempo))
        return false;
    FormatosPorTipo();
    return true;
}

bool frmDataGrid::FijarRecordset(const ControlDatos& d) {
    // The record count is passed as the limit only when HayMasFilas; otherwise the limit is 0.
    return FijarRecordset(d.DatabaseName(), d.RecordSource(), d.Valores(), QString(), d.HayMasFilas() ? d.RecordCount() : 0);
}

void frmDataGrid::PermitirAgregar(bool permitir) { grdDataGrid->SetAllowAddNew(permitir); }
void frmDataGrid::PermitirEliminar(bool permitir) { grdDataGrid->SetAllowDelete(permitir); }
void frmDataGrid::PermitirModificar(bool permitir) { grdDataGrid->SetAllowUpdate(permitir); }

void frmDataGrid::PrimeraActivacion() { FormatosPorTipo(); }

// Runs both after each open and on first activation; with no rows, it leaves the formats as they
// are.
void frmDataGrid::FormatosPorTipo() {
    // Number formats by the type of each field, when there are rows.
    if (Data1->RecordCount() < 1) return;
    const auto& columnas = Data1->Metadatos().columnas;
    for (int i = 0; i < columnas.size(); ++i) Data1->FijarFormato(i, FormatoPorTipo(columnas[i]));
}

void frmDataGrid::cmdRefresh_Click() {
    CorroAparte(QStringLiteral("Leyendo los registros"), [this] { return std::optional<ModeloConsulta::Lectura>(Data1->DeNuevo()); });
}

void frmDataGrid::OrdenoPorEncabezado(int columna) {
    // Shift, Ctrl or Alt on the header click sorts descending, and the modifiers are then
    // forgotten so the next plain click sorts ascending.
    const bool descendente = grdDataGrid->ModificadoresUltimoClic() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (descendente) grdDataGrid->OlvidarModificadores();
    if (!CorroAparte(QStringLiteral("Ordenando los registros"), [&] { return Data1->ConOrden(columna, descendente); })) return;
    // The sort indicator changes only after the sort succeeded, so a stopped sort keeps the old
    // indicator.
    grdDataGrid->horizontalHeader()->setSortIndicatorShown(true);
    grdDataGrid->horizontalHeader()->setSortIndicator(columna, descendente ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void frmDataGrid::cmdSort_Click() {
    if (Data1->columnCount() == 0) return;
    // The dialog lives on the stack; CorroAparte calls the lambda before returning, so it reads
    // the dialog's choices while they still exist.
    frmOrdenFiltro d(frmOrdenFiltro::Orden, Data1->Campos(), this);
    if (MostrarModal(d) != QDialog::Accepted || d.Campo->currentIndex() < 0) return;
    CorroAparte(QStringLiteral("Ordenando los registros"), [&] { return Data1->ConOrden(d.Campo->currentIndex(), d.Descendente->isChecked()); });
}

void frmDataGrid::cmdFilter_Click() {
    if (Data1->columnCount() == 0) return;
    frmOrdenFiltro d(frmOrdenFiltro::Filtro, Data1->Campos(), this);
    // An empty value or no chosen field applies no filter.
    if (MostrarModal(d) != QDialog::Accepted || d.Campo->currentIndex() < 0 || d.Valor->text().isEmpty()) return;
    // "contiene" becomes LIKE with PatronContiene of the text; other operators go as shown, so
    // ">=" and "10" filter on that field being at least 10.
    const bool contiene = d.Operador->currentText() == QLatin1String("contiene");
    CorroAparte(QStringLiteral("Filtrando los registros"), [&] {
        return Data1->ConFiltro(d.Campo->currentIndex(), contiene ? QStringLiteral("LIKE") : d.Operador->currentText(),
                                contiene ? PatronContiene(d.Valor->text()) : d.Valor->text());
    });
}

// Returns the written file's path, or an empty string when nothing was exported.
QString frmDataGrid::Command1_Click() {
    if (Trabajando() || !ConfirmoFila()) return {};
    const QString ruta = RutaExportacion(Hoy());
    // Read apart in short reads and written as read; a file not written
    // whole (stopped, failed) is not left, and whatever was there stays.
    ModeloConsulta::Recorrido recorrido;
    try {
        recorrido = Data1->RecorridoAparte();
    } catch (const ErrorDatos& e) {
        MuestroError(e.Numero(), e.Descripcion());
        return {};
    }
    // The metadata and the hidden-column flags are taken on this thread before the read starts, so
    // the worker never touches the grid.
    const MetadatosConsulta meta = Data1->Metadatos();
    // The file holds the columns the grid shows.
    QVector<bool> ocultas(Data1->columnCount());
    for (int i = 0; i < ocultas.size(); ++i) ocultas[i] = grdDataGrid->isColumnHidden(i);
    QString falla;
    const QPointer<frmDataGrid> yo(this);
    const bool hecho = Corro(
        QStringLiteral("Exportando los registros"),
        [&](ControlSentencia& c) {
            try {
                falla = EscriboCSV(meta, [&](const auto& porFila) { recorrido.Leer(c, porFila); }, ruta, ocultas);
            } catch (const ErrorDatos& e) {
                // A read that failed is told as the export's failure; a stopped one as stopped.
                if (c.Motivo() != Detencion::Ninguna) throw;
                falla = e.Descripcion();
            }
        },
        kExportacionDetenidaPorTiempo.arg(kMilisegundosBloqueo / 1000).arg(ruta),
        QStringLiteral("Se detuvo la exportación. No se escribió el archivo ") + ruta + QLatin1Char('.'));
    // A stopped or failed read, or a window destroyed meanwhile, returns with nothing more shown
    // here.
    if (!yo || !hecho) return {};
    if (!falla.isEmpty()) {
        MsgBox(QStringLiteral("No se pudo exportar el conjunto de datos al archivo ") + ruta + QStringLiteral(". Por favor verifique.") +
               QChar(13) + falla);
        return {};
    }
    MsgBox(QStringLiteral("Listo, se ha exportado el conjunto de datos al archivo ") + ruta + QStringLiteral(". Por favor verifique."));
    return ruta;
}

void frmDataGrid::cmdClose_Click() { close(); }

void frmDataGrid::closeEvent(QCloseEvent* e) {
    // Closed while it reads: the read stops, and the window closes once it has ended.
    if (Trabajando()) {
        cerrarAlTerminar_ = true;
        Cancelar();
        e->ignore();
        return;
    }
    // An unconfirmed pending row keeps the window open.
    if (!ConfirmoFila()) {
        e->ignore();
        return;
    }
    Ventana::closeEvent(e);
}

bool frmDataGrid::TeclaPrevia(QKeyEvent* e) {
    // Escape cancels only while a read runs; otherwise it is left for other handling.
    if (Trabajando() && e->key() == Qt::Key_Escape) {
        Cancelar();
        return true;
    }
    // F1 with no Shift, Ctrl or Alt opens help topic 0; returning true marks the key as handled.
    if (e->key() == Qt::Key_F1 && !(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        MuestroAyuda(0);
        return true;
    }
    return false;
}
