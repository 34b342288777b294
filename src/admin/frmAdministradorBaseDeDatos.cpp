#include "admin/frmAdministradorBaseDeDatos.h"

#include "core/BaseDatos.h"
#include "core/Procedimientos.h"
#include "core/Registro.h"
#include "core/Sesion.h"
#include "core/frmDataGrid.h"
#include "platform/ControlDatos.h"
#include "platform/GrillaDatos.h"
#include "platform/Mensajes.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kContextoAyuda = 0;

// The window: 15120 x 8940 twips.
constexpr int kAncho = 1008;
constexpr int kAlto = 596;

const QString kRaíz = QStringLiteral("*");
const QString kTablas = QStringLiteral("B");
const QString kConsultas = QStringLiteral("C");
const QString kMódulos = QStringLiteral("D");

// The generic error message, with the engine's number and description.
QString TextoError(const ErrorBD& e) {
    return QStringLiteral("Disculpe. Se ha encontrado un error intentando realizar la operación.") + QChar(13) +
           QStringLiteral("Numero de error: ") + QString::number(e.Número()) + QChar(13) + QStringLiteral("Descripción: ") +
           DescripciónMotor(e.Descripción(), e.Número());
}

QString TextoError(const ErrorDatos& e) { return TextoError(ErrorBD(e.Descripción(), e.Número())); }

}  // namespace

frmAdministradorBaseDeDatos::frmAdministradorBaseDeDatos(QWidget* parent) : Ventana(parent) {
    setObjectName(QStringLiteral("frmAdministradorBaseDeDatos"));
    setWindowTitle(QStringLiteral(" Gestión de Base de Datos"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(kAncho, kAlto);

    ImageList1 = ListaImagenes({Figura::Servidor, Figura::Ventanas, Figura::TablaLista, Figura::VentanaSQL, Figura::Rejilla});

    TreeView = new QTreeWidget(this);
    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setHeaderHidden(true);
    TreeView->setColumnCount(1);
    TreeView->setFixedWidth(300);

    Command1 = BotónImagen(this, QStringLiteral("Command1"), Figura::Disquete, QStringLiteral("Guardar"));
    Command2 = BotónImagen(this, QStringLiteral("Command2"), Figura::Rejilla, QStringLiteral("Abrir"));
    Command3 = BotónImagen(this, QStringLiteral("Command3"), Figura::TablaMás, QStringLiteral("Agregar Consulta"));
    Command6 = BotónImagen(this, QStringLiteral("Command6"), Figura::CruzRoja, QStringLiteral("Eliminar Consulta"));
    QUERY = new QLineEdit(this);
    QUERY->setObjectName(QStringLiteral("QUERY"));
    Command7 = new QPushButton(this);
    Command7->setObjectName(QStringLiteral("Command7"));
    Command7->setFixedSize(18, QUERY->sizeHint().height());
    Command7->setAutoDefault(false);
    Command7->setToolTip(QStringLiteral("Ejecutar la instrucción"));
    Texto = new QPlainTextEdit(this);
    Texto->setObjectName(QStringLiteral("Texto"));
    Texto->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Data1 = new ControlDatos(this);
    Data1->setObjectName(QStringLiteral("Data1"));
    Data1->SetReadOnly(true);

    auto* barra = new QHBoxLayout;
    for (QPushButton* b : {Command1, Command2, Command3, Command6}) barra->addWidget(b);
    barra->addWidget(QUERY, 1);
    barra->addWidget(Command7);
    barra->addWidget(Data1);
    auto* derecha = new QVBoxLayout;
    derecha->addLayout(barra);
    derecha->addWidget(Texto, 1);
    auto* todo = new QHBoxLayout(this);
    todo->addWidget(TreeView);
    todo->addLayout(derecha, 1);

    // The add panel, over the middle of the window.
    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::Panel);
    Picture1->setFrameShadow(QFrame::Raised);
    Picture1->setAutoFillBackground(true);
    Label1 = new QLabel(QStringLiteral("Nombre"), Picture1);
    Text1 = new QLineEdit(Picture1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Command5 = new QPushButton(QStringLiteral("Aceptar"), Picture1);
    Command5->setObjectName(QStringLiteral("Command5"));
    Command5->setAutoDefault(false);
    Command4 = new QPushButton(QStringLiteral("Cancelar"), Picture1);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command4->setAutoDefault(false);
    auto* panel = new QGridLayout(Picture1);
    panel->addWidget(Label1, 0, 0);
    panel->addWidget(Text1, 0, 1, 1, 2);
    panel->addWidget(Command5, 1, 1);
    panel->addWidget(Command4, 1, 2);
    Picture1->resize(360, Picture1->sizeHint().height());
    Picture1->move((kAncho - Picture1->width()) / 2, (kAlto - Picture1->height()) / 2);
    Picture1->hide();

    connect(TreeView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* n) { TreeView_NodeClick(n); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    FijarVistaPreviaTeclas(true);
}

void frmAdministradorBaseDeDatos::PrimeraActivación() {
    // Data1 reads the file administered.
    Data1->SetDatabaseName(LaBD);
    MontoÁrbol();
    if (TreeView->topLevelItemCount() > 0) TreeView->topLevelItem(0)->setExpanded(true);
}

bool frmAdministradorBaseDeDatos::TeclaPrevia(QKeyEvent* e) {
    const bool sinModificadores = !(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    if (e->key() == Qt::Key_F1 && sinModificadores) {
        MuestroAyuda(kContextoAyuda);
        return true;
    }
    return false;
}

bool frmAdministradorBaseDeDatos::eventFilter(QObject* objeto, QEvent* evento) {
    // Enter and Esc are the window's own, seen once where the key is first
    // delivered (its focus widget), also while the window is a child of the
    // main window.
    if (evento->type() == QEvent::KeyPress && objeto->isWidgetType()) {
        auto* w = static_cast<QWidget*>(objeto);
        QWidget* foco = focusWidget();
        if ((w == this || isAncestorOf(w)) && w == (foco ? foco : static_cast<QWidget*>(this)) && TeclaPropia(static_cast<QKeyEvent*>(evento)))
            return true;
    }
    return Ventana::eventFilter(objeto, evento);
}

bool frmAdministradorBaseDeDatos::TeclaPropia(QKeyEvent* e) {
    if (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) return false;
    const bool intro = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (Picture1->isVisible()) {
        // The panel's accept button is also the window's cancel button: Esc accepts.
        if (e->key() == Qt::Key_Escape || (intro && focusWidget() == Text1)) {
            Command5_Click();
            return true;
        }
    }
    // Enter in the statement box runs it, as its button does.
    if (intro && focusWidget() == QUERY) {
        Command7_Click();
        return true;
    }
    return false;
}

QTreeWidgetItem* frmAdministradorBaseDeDatos::Agrego(QTreeWidgetItem* padre, const QString& clave, const QString& texto,
                                                     int imagen) {
    auto* n = padre ? new QTreeWidgetItem(padre) : new QTreeWidgetItem(TreeView);
    n->setText(0, texto);
    n->setData(0, Qt::UserRole, clave);
    n->setData(0, Qt::UserRole + 1, imagen);
    n->setIcon(0, QIcon(ImageList1(imagen)));
    return n;
}

QTreeWidgetItem* frmAdministradorBaseDeDatos::Nodo(const QString& clave) const {
    for (QTreeWidgetItemIterator it(TreeView); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == clave) return *it;
    return nullptr;
}

void frmAdministradorBaseDeDatos::MontoÁrbol() {
    TreeView->clear();
    QTreeWidgetItem* raíz = Agrego(nullptr, kRaíz, LaBD, 1);
    ObjetosBase objetos;
    try {
        objetos = LeoObjetos(LaBD);
    } catch (const ErrorBD& e) {
        // The root alone: the file could not be read.
        MsgBox(TextoError(e));
        return;
    }
    QTreeWidgetItem* tablas = Agrego(raíz, kTablas, QStringLiteral("Tablas"), 2);
    for (const ObjetoBase& t : objetos.tablas) Agrego(tablas, t.clave, t.nombre, 3);
    QTreeWidgetItem* consultas = Agrego(raíz, kConsultas, QStringLiteral("Consultas"), 4);
    for (const ObjetoBase& c : objetos.consultas) Agrego(consultas, c.clave, c.nombre, 5);
    MontoSubrutinas(objetos.módulos);
}

void frmAdministradorBaseDeDatos::MontoSubrutinas(const QVector<ObjetoBase>& módulos) {
    if (módulos.isEmpty()) return;
    QTreeWidgetItem* grupo = Agrego(TreeView->topLevelItem(0), kMódulos, QStringLiteral("Subrutinas"), 2);
    for (const ObjetoBase& m : módulos) Agrego(grupo, m.clave, m.nombre, 5);
}

void frmAdministradorBaseDeDatos::ExpandoRaízYConsultas() {
    if (TreeView->topLevelItemCount() > 0) TreeView->topLevelItem(0)->setExpanded(true);
    if (QTreeWidgetItem* c = Nodo(kConsultas)) c->setExpanded(true);
}

bool frmAdministradorBaseDeDatos::ConsultaSeleccionada() const {
    return LaClave.size() > 1 && LaClave.startsWith(kConsultas) && !LaConsulta.isEmpty();
}

bool frmAdministradorBaseDeDatos::TablaSeleccionada() const {
    return LaClave.size() > 1 && LaClave.startsWith(kTablas) && !LaTabla.isEmpty();
}

void frmAdministradorBaseDeDatos::TreeView_NodeClick(QTreeWidgetItem* nodo) {
    LaTabla.clear();
    LaConsulta.clear();
    LaClave.clear();
    if (!nodo) return;
    const QString clave = nodo->data(0, Qt::UserRole).toString();
    if (clave.size() < 2) {
        Texto->clear();
        return;
    }
    if (clave.startsWith(kTablas)) {
        Texto->clear();
        LaTabla = nodo->text(0);
        LaClave = clave;
    } else if (clave.startsWith(kConsultas)) {
        try {
            // The text of the query the node names, so that the box and the
            // query a save replaces are always the same one.
            Texto->setPlainText(TextoConsulta(LaBD, nodo->text(0)));
            LaConsulta = nodo->text(0);
            LaClave = clave;
        } catch (const ErrorBD& e) {
            Texto->setPlainText(TextoVisible(TextoError(e) + QChar(13)));
        }
    }
}

void frmAdministradorBaseDeDatos::Command1_Click() {
    if (Texto->toPlainText().isEmpty() || !ConsultaSeleccionada()) return;
    Sesión.Respuesta = static_cast<std::int16_t>(MsgBoxSiNo(QStringLiteral("¿Está seguro de querer guardar la modifcación realizada?")));
    if (Sesión.Respuesta != vbYes) return;
    try {
        // The replacement checks the text first and keeps the old one when
        // the engine refuses it.
        ReemplazoConsulta(LaBD, LaConsulta, Texto->toPlainText(), QString(), QString());
    } catch (const ErrorBD& e) {
        MsgBox(TextoError(e));
        return;
    }
    MsgBox(QStringLiteral("Operación realizada con éxito."));
}

void frmAdministradorBaseDeDatos::AbroEnVisor(const QString& origen, const QString& título) {
    try {
        Data1->SetDatabaseName(LaBD);
        Data1->SetRecordSource(QStringLiteral("SELECT * FROM ") + Nombre(origen));
        Data1->Refresh();
    } catch (const ErrorDatos& e) {
        MsgBox(TextoError(e));
        return;
    }
    bool editor = false;
    try {
        editor = PuedeEditarUsuarios(Sesión.UsuarioActual);
    } catch (const ErrorBD& e) {
        MsgBox(TextoError(e));
        return;
    }
    auto* visor = new frmDataGrid;
    if (!visor->FijarRecordset(*Data1)) {
        delete visor;
        return;
    }
    // The viewer's changes go through the tool's own connection and its
    // guard, as a typed statement does, with the right read at each change;
    // a rights table opens read-only for a user without that right.
    visor->Data1->FijarEscritor([ruta = LaBD](const QString& sql, const QVariantList& valores) {
        try {
            SesiónHerramienta(ruta).Ejecuto(sql, valores, PuedeEditarUsuarios(Sesión.UsuarioActual));
        } catch (const ErrorBD& e) {
            throw ErrorDatos(e.Número() ? e.Número() : kErrMotor, e.Descripción());
        }
    });
    if (!editor && (origen.compare(QLatin1String("Usuarios"), Qt::CaseInsensitive) == 0 ||
                    visor->Data1->Metadatos().tablaBase.compare(QLatin1String("Usuarios"), Qt::CaseInsensitive) == 0)) {
        visor->PermitirAgregar(false);
        visor->PermitirEliminar(false);
        visor->PermitirModificar(false);
    }
    visor->setWindowTitle(título + origen);
    AbrirHija(visor, this);
}

void frmAdministradorBaseDeDatos::Command2_Click() {
    if (!Texto->toPlainText().isEmpty() && ConsultaSeleccionada()) AbroEnVisor(LaConsulta, QStringLiteral(" Consulta: "));
    if (TablaSeleccionada()) AbroEnVisor(LaTabla, QStringLiteral(" Tabla: "));
}

void frmAdministradorBaseDeDatos::Command3_Click() {
    Texto->clear();
    Picture1->show();
    Picture1->raise();
    TreeView->setEnabled(false);
    Texto->setEnabled(false);
    Text1->setFocus();
}

void frmAdministradorBaseDeDatos::OcultoPanel() {
    Picture1->hide();
    TreeView->setEnabled(true);
    Texto->setEnabled(true);
}

void frmAdministradorBaseDeDatos::Command4_Click() { OcultoPanel(); }

void frmAdministradorBaseDeDatos::Command5_Click() {
    if (Text1->text().isEmpty()) return;
    try {
        CreoConsultaNueva(LaBD, Text1->text());
    } catch (const ErrorBD& e) {
        MsgBox(TextoError(e));
        OcultoPanel();
        return;
    }
    MontoÁrbol();
    ExpandoRaízYConsultas();
    Texto->clear();
    OcultoPanel();
    Text1->clear();
}

void frmAdministradorBaseDeDatos::Command6_Click() {
    if (Texto->toPlainText().isEmpty() || !ConsultaSeleccionada()) return;
    Sesión.Respuesta = static_cast<std::int16_t>(
        MsgBoxSiNo(QStringLiteral("¿Está seguro de querer eliminar la consulta: ") + LaConsulta + QStringLiteral("?")));
    if (Sesión.Respuesta != vbYes) return;
    try {
        EliminoConsulta(LaBD, LaConsulta);
    } catch (const ErrorBD& e) {
        MsgBox(TextoError(e));
        return;
    }
    MontoÁrbol();
    ExpandoRaízYConsultas();
    Texto->clear();
}

void frmAdministradorBaseDeDatos::Command7_Click() {
    if (QUERY->text().isEmpty()) return;
    try {
        EjecutoSentencia(LaBD, QUERY->text(), PuedeEditarUsuarios(Sesión.UsuarioActual));
    } catch (const ErrorBD& e) {
        MsgBox(QStringLiteral("Error aplicando qwery.") + QChar(13) + DescripciónMotor(e.Descripción(), e.Número()));
        return;
    }
    MsgBox(QStringLiteral("Listo."));
}
