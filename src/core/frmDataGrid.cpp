#include "core/frmDataGrid.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/ExportacionCSV.h"
#include "core/Procedimientos.h"
#include "platform/controles/ControlDatos.h"
#include "platform/controles/GrillaDatos.h"
#include "platform/controles/Mensajes.h"
#include "platform/controles/Modal.h"
#include "platform/serie/Reloj.h"

#include <QApplication>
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

namespace {

constexpr int kAnchoBoton = 65;  // 975 twips

QPushButton* Boton(QWidget* padre, const char* nombre, const QString& texto, const QString& ayuda) {
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setToolTip(ayuda);
    b->setFixedWidth(kAnchoBoton);
    b->setAutoDefault(false);
    return b;
}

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

QString TextoErrorVisor(int numero, const QString& descripcion) {
    return QStringLiteral("Error:") + QString::number(numero) + QLatin1Char(' ') + descripcion;
}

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
    grdDataGrid = new GrillaDatos(this);
    grdDataGrid->setObjectName(QStringLiteral("grdDataGrid"));
    Data1 = grdDataGrid->Modelo();
    auto* todo = new QVBoxLayout(this);
    todo->setContentsMargins(0, 0, 0, 0);
    todo->addWidget(picButtons);
    todo->addWidget(grdDataGrid, 1);

    connect(cmdRefresh, &QPushButton::clicked, this, [this] { cmdRefresh_Click(); });
    connect(cmdSort, &QPushButton::clicked, this, [this] { cmdSort_Click(); });
    connect(cmdFilter, &QPushButton::clicked, this, [this] { cmdFilter_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(grdDataGrid, &GrillaDatos::HeaderClick, this, [this](int c) { OrdenoPorEncabezado(c); });
    connect(grdDataGrid, &GrillaDatos::Error, this, [this](int n, const QString& d) { MuestroError(n, d); });
    connect(grdDataGrid, &GrillaDatos::BeforeDelete, this, [](bool* cancelar) {
        *cancelar = MsgBoxSiNo(QStringLiteral("¿Desea eliminar la fila actual?")) != vbYes;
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
    MsgBox(TextoErrorVisor(numero, DescripcionMotor(descripcion, numero)));
}

bool frmDataGrid::ConfirmoFila() {
    // A row refused because another station changed it stays in the grid
    // with what the clerk typed; what was asked waits until it is seen.
    return grdDataGrid->ConfirmarCambios() || Data1->FilaPendiente() < 0;
}

void frmDataGrid::CorroConEspera(const std::function<void()>& accion) {
    if (!ConfirmoFila()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        accion();
    } catch (const ErrorDatos& e) {
        QApplication::restoreOverrideCursor();
        MuestroError(e.Numero(), e.Descripcion());
        return;
    }
    QApplication::restoreOverrideCursor();
}

bool frmDataGrid::FijarRecordset(const QString& ruta, const QString& sql, const QVariantList& valores, const QString& tablaBase,
                                 int limite) {
    if (!ConfirmoFila()) return false;
    try {
        Data1->AbrirOrigen(ruta, sql, valores, tablaBase, limite);
        return true;
    } catch (const ErrorDatos& e) {
        MuestroError(e.Numero(), e.Descripcion());
        return false;
    }
}

bool frmDataGrid::FijarRecordset(const ControlDatos& d) {
    return FijarRecordset(d.DatabaseName(), d.RecordSource(), d.Valores(), QString(), d.HayMasFilas() ? d.RecordCount() : 0);
}

void frmDataGrid::PermitirAgregar(bool permitir) { grdDataGrid->SetAllowAddNew(permitir); }
void frmDataGrid::PermitirEliminar(bool permitir) { grdDataGrid->SetAllowDelete(permitir); }
void frmDataGrid::PermitirModificar(bool permitir) { grdDataGrid->SetAllowUpdate(permitir); }

void frmDataGrid::PrimeraActivacion() {
    // Number formats by the type of each field, when there are rows.
    if (Data1->RecordCount() < 1) return;
    const auto& columnas = Data1->Metadatos().columnas;
    for (int i = 0; i < columnas.size(); ++i) Data1->FijarFormato(i, FormatoPorTipo(columnas[i]));
}

void frmDataGrid::cmdRefresh_Click() {
    if (!ConfirmoFila()) return;
    try {
        Data1->Refresh();
    } catch (const ErrorDatos& e) {
        MuestroError(e.Numero(), e.Descripcion());
    }
}

void frmDataGrid::OrdenoPorEncabezado(int columna) {
    const bool descendente = grdDataGrid->ModificadoresUltimoClic() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (descendente) grdDataGrid->OlvidarModificadores();
    CorroConEspera([&] {
        Data1->Ordenar(columna, descendente);
        grdDataGrid->horizontalHeader()->setSortIndicatorShown(true);
        grdDataGrid->horizontalHeader()->setSortIndicator(columna, descendente ? Qt::DescendingOrder : Qt::AscendingOrder);
    });
}

void frmDataGrid::cmdSort_Click() {
    if (Data1->columnCount() == 0) return;
    frmOrdenFiltro d(frmOrdenFiltro::Orden, Data1->Campos(), this);
    if (MostrarModal(d) != QDialog::Accepted || d.Campo->currentIndex() < 0) return;
    CorroConEspera([&] { Data1->Ordenar(d.Campo->currentIndex(), d.Descendente->isChecked()); });
}

void frmDataGrid::cmdFilter_Click() {
    if (Data1->columnCount() == 0) return;
    frmOrdenFiltro d(frmOrdenFiltro::Filtro, Data1->Campos(), this);
    if (MostrarModal(d) != QDialog::Accepted || d.Campo->currentIndex() < 0 || d.Valor->text().isEmpty()) return;
    const bool contiene = d.Operador->currentText() == QLatin1String("contiene");
    CorroConEspera([&] {
        Data1->Filtrar(d.Campo->currentIndex(), contiene ? QStringLiteral("LIKE") : d.Operador->currentText(),
                       contiene ? PatronContiene(d.Valor->text()) : d.Valor->text());
    });
}

QString frmDataGrid::Command1_Click() {
    if (!ConfirmoFila()) return {};
    const QString ruta = RutaExportacion(Hoy());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString falla = EscriboCSV(*Data1, ruta);
    QApplication::restoreOverrideCursor();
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
    if (!ConfirmoFila()) {
        e->ignore();
        return;
    }
    Ventana::closeEvent(e);
}

bool frmDataGrid::TeclaPrevia(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1 && !(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        MuestroAyuda(0);
        return true;
    }
    return false;
}
