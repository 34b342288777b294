#include "core/frmBuscador.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/Sesion.h"
#include "core/frmAgregarChofer.h"
#include "platform/controles/GrillaDatos.h"
#include "platform/controles/Imagenes.h"
#include "platform/controles/Mensajes.h"
#include "platform/controles/Modal.h"
#include "platform/controles/PanelTapa.h"
#include "platform/controles/TrabajoAparte.h"
#include "platform/sqlite/SentenciaVigilada.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

// The rows of the list: shown text, with the code and extras kept beside it.
class ModeloBuscador : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& padre = QModelIndex()) const override { return padre.isValid() ? 0 : filas.size(); }
    QVariant data(const QModelIndex& i, int rol) const override {
        if (!i.isValid() || i.row() >= filas.size()) return {};
        // A stored name of megabytes shows its start (laid out whole, it would hold the window).
        if (rol == Qt::DisplayRole) return InicioTextoCelda(filas[i.row()].texto);
        if (rol == Qt::UserRole) return filas[i.row()].codigo;
        return {};
    }
    void Fijar(QVector<FilaBuscador> nuevas, const QFontMetrics& fm) {
        beginResetModel();
        filas = std::move(nuevas);
        // The widest text: the list sizes every row (and its sideways scroll) by it.
        masAncha = 0;
        int ancho = -1;
        for (int i = 0; i < filas.size(); ++i) {
            const int a = fm.horizontalAdvance(InicioTextoCelda(filas[i].texto));
            if (a > ancho) {
                ancho = a;
                masAncha = i;
            }
        }
        endResetModel();
    }
    QVector<FilaBuscador> filas;
    int masAncha = 0;
};

// The list lays out every row at one size (long lists lay out at once):
// that of its widest row, so a long entry is reached by scrolling sideways.
class DelegadoBuscador : public QStyledItemDelegate {
public:
    DelegadoBuscador(ModeloBuscador* modelo, QObject* padre) : QStyledItemDelegate(padre), modelo_(modelo) {}
    QSize sizeHint(const QStyleOptionViewItem& op, const QModelIndex& i) const override {
        const QModelIndex ancha = modelo_->index(modelo_->masAncha);
        return QStyledItemDelegate::sizeHint(op, ancha.isValid() ? ancha : i);
    }

private:
    ModeloBuscador* modelo_;
};

frmBuscador::frmBuscador(QWidget* parent) : Ventana(parent), modelo_(new ModeloBuscador(this)) {
    setObjectName(QStringLiteral("frmBuscador"));
    setWindowTitle(QStringLiteral("Buscador"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(430, 470);

    BuscarPalabra = new QLineEdit(kTextoBuscarF6, this);
    BuscarPalabra->setObjectName(QStringLiteral("BuscarPalabra"));
    BuscarPalabra->setMaxLength(255);
    BuscarPalabra->setToolTip(QStringLiteral("Indique aquí el producto y presione ENTER"));

    List1 = new QListView(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setModel(modelo_);
    List1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    List1->setUniformItemSizes(true);  // long lists lay out at once
    List1->setItemDelegate(new DelegadoBuscador(modelo_, List1));

    // Shown only when the caller offers a previous pick (F5): "..." alone offers nothing.
    VerNombreAnt = new QLabel(QStringLiteral("..."), this);
    VerNombreAnt->setObjectName(QStringLiteral("VerNombreAnt"));
    VerNombreAnt->setVisible(false);

    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setIcon(Icono(Figura::Agregar));
    Command1->setToolTip(QStringLiteral("Agregar"));
    Command1->setAccessibleName(QStringLiteral("Agregar"));
    Command1->setEnabled(false);
    Command1->setAutoDefault(false);
    Command1->setFixedWidth(32);

    Aceptar = BotonImagen(this, QStringLiteral("Aceptar"), Figura::Aceptar);
    Salir = BotonImagen(this, QStringLiteral("Salir"), Figura::Salir);

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(BuscarPalabra, 1);
    arriba->addWidget(Command1);
    auto* abajo = new QHBoxLayout;
    abajo->addWidget(VerNombreAnt, 1);
    abajo->addWidget(Aceptar);
    abajo->addWidget(Salir);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(arriba);
    todo->addWidget(List1, 1);
    todo->addLayout(abajo);

    Tapa = new PanelTapa(this);
    cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setAutoDefault(false);
    abajo->insertWidget(1, cmdCancelar);
    cmdCancelar->hide();
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { CancelarBusqueda(); });

    connect(Aceptar, &QPushButton::clicked, this, [this] { Aceptar_Click(); });
    connect(Salir, &QPushButton::clicked, this, [this] { Salir_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(List1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& i) {
        if (i.isValid()) TomoFila(i.row());
    });
    connect(List1, &QListView::doubleClicked, this, [this](const QModelIndex& i) {
        if (!i.isValid()) return;
        TomoFila(i.row());
        accept();
    });
    BuscarPalabra->installEventFilter(this);
    List1->installEventFilter(this);
    VerNombreAnt->installEventFilter(this);
    FijarVistaPreviaTeclas(true);

    CentroEnPantalla();
}

frmBuscador::~frmBuscador() {
    // A search still running stops; its thread is joined where it was started.
    CancelarBusqueda();
}

const QString kBusquedaDetenidaPorTiempo = QStringLiteral(
    "La búsqueda se detuvo porque mantuvo ocupada la base de datos más de %1 segundos, y las demás estaciones no pueden "
    "esperar más para guardar sus datos. Escriba un texto más preciso.")
                                               .arg(kMilisegundosBloqueo / 1000);

void frmBuscador::closeEvent(QCloseEvent* e) {
    // Closed during a search: it stops, and the dialog closes once it ended.
    if (buscando_) {
        cerrarAlTerminar_ = true;
        CancelarBusqueda();
        e->ignore();
        return;
    }
    Ventana::closeEvent(e);
}

void frmBuscador::PermitirAlta(AltaRapida tipo) {
    alta_ = tipo;
    Command1->setEnabled(tipo != AltaRapida::Ninguna);
}

void frmBuscador::PrimeraActivacion() {
    if (CodigoAnt > 0) {
        VerNombreAnt->setText(QStringLiteral("F5 (") + NombreAnt + QStringLiteral(")"));
        VerNombreAnt->setToolTip(VerNombreAnt->text());
        VerNombreAnt->setVisible(true);
    }
    BuscarPalabra->setFocus();
}

ConsultaBuscador frmBuscador::Consulta() const {
    ConsultaBuscador c;
    c.base = LaBase;
    c.qwery = Qwery;
    c.orden = Orden;
    c.campoBusqueda = CampoBusqueda;
    c.campoIdentificador = CampoIdentificador;
    c.campoAdic01 = NombreCampoAdic01;
    c.campoAdic02 = NombreCampoAdic02;
    return c;
}

void frmBuscador::LlenoLista(std::optional<std::int32_t> codigo) {
    if (buscando_) return;
    buscando_ = true;
    // Read before the box is disabled: it loses the focus then.
    const QString texto = BuscarPalabra->text();
    modelo_->Fijar({}, List1->fontMetrics());
    // What starts other work waits; "Cancelar" (and Esc) stops the search.
    QList<QPair<QPointer<QWidget>, bool>> habilitados;
    for (QWidget* w : std::initializer_list<QWidget*>{BuscarPalabra, List1, Command1, Aceptar, Salir, VerNombreAnt}) {
        habilitados.append({w, w->isEnabled()});
        w->setEnabled(false);
    }
    Tapa->Mostrar(List1);
    cmdCancelar->show();
    cmdCancelar->setFocus();
    if (CampoBusqueda.isEmpty()) CampoBusqueda = QStringLiteral("Nombre");
    if (LaBase.isEmpty()) LaBase = Sesion.RutaBDPrincipal;

    // Read apart on a connection of its own, under the stop and the bound of
    // the database tool's statements: the accent-blind match costs the
    // length of each stored text, and the window keeps painting. The rows
    // are read and matched in one statement (Busqueda::Recorro), one state
    // of the file; the match asks the stop as it goes.
    QVector<FilaBuscador> filas;
    QString falla;
    ControlSentencia control;
    control_ = &control;
    std::exception_ptr error;
    const ConsultaBuscador consulta = Consulta();
    const QString espere = Tapa->Label3->text();
    if (!CorroEnOtroHilo(this, Tapa->Label3, QStringLiteral("Buscando"), control,
                         [&](ControlSentencia& c) { filas = BuscoFilas(consulta, texto, codigo, c); }, error))
        return;
    control_ = nullptr;
    Tapa->Label3->setText(espere);
    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const ErrorDatos& e) {
            if (control.Motivo() == Detencion::Tiempo)
                falla = kBusquedaDetenidaPorTiempo;
            else if (control.Motivo() != Detencion::Cancelada)
                falla = QStringLiteral("No se pudo realizar la búsqueda. Por favor verifique.") + QChar(13) + e.Descripcion();
        }
        filas.clear();
    }
    // The whole result goes into the list at once.
    Tapa->Barra->setRange(0, std::max(1, int(filas.size())));
    modelo_->Fijar(std::move(filas), List1->fontMetrics());
    Tapa->Barra->setValue(Tapa->Barra->maximum());
    cmdCancelar->hide();
    for (const auto& [w, antes] : habilitados)
        if (w) w->setEnabled(antes);
    if (modelo_->rowCount() > 0) {
        List1->setFocus();
        ResaltoFila(0);
    } else {
        // Nothing found: nothing is picked.
        Codigo = 0;
        Nombre.clear();
        BuscarPalabra->setFocus();
    }
    Tapa->hide();
    buscando_ = false;
    if (cerrarAlTerminar_) {
        cerrarAlTerminar_ = false;
        QTimer::singleShot(0, this, [this] { Salir_Click(); });
        return;
    }
    if (!falla.isEmpty()) MsgBox(falla);
}

void frmBuscador::CancelarBusqueda() {
    if (control_) control_->Cancelar();
}

int frmBuscador::FilasListadas() const { return modelo_->rowCount(); }

QString frmBuscador::TextoFila(int fila) const {
    return fila >= 0 && fila < modelo_->filas.size() ? modelo_->filas[fila].texto : QString();
}

void frmBuscador::ResaltoFila(int fila) {
    if (fila < 0 || fila >= modelo_->rowCount()) return;
    const QModelIndex i = modelo_->index(fila);
    List1->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    List1->scrollTo(i);
    TomoFila(fila);
}

void frmBuscador::TomoFila(int fila) {
    if (fila < 0 || fila >= modelo_->filas.size()) return;
    const FilaBuscador& f = modelo_->filas[fila];
    Codigo = f.codigo;
    Nombre = f.texto;
    if (!NombreCampoAdic01.isEmpty()) CampoAdic01 = f.adic01;
    if (!NombreCampoAdic02.isEmpty()) CampoAdic02 = f.adic02;
}

void frmBuscador::Aceptar_Click() { accept(); }

void frmBuscador::Salir_Click() {
    Codigo = 0;
    Nombre.clear();
    reject();
}

void frmBuscador::TeclaF5() {
    if (CodigoAnt <= 0) return;
    Codigo = CodigoAnt;
    Nombre = NombreAnt;
    accept();
}

void frmBuscador::Command1_Click() {
    std::int32_t agregado = 0;
    QString texto;
    if (alta_ == AltaRapida::Chofer) {
        frmAgregarChofer f(this);
        MostrarModal(f);
        agregado = f.RegistroAgregado;
        texto = f.NombreAgregado;
    } else if (alta_ == AltaRapida::Vehiculo) {
        frmAgregarVehiculo f(this);
        MostrarModal(f);
        agregado = f.RegistroAgregado;
        texto = f.NombreAgregado;
    } else {
        return;
    }
    if (agregado <= 0) return;
    // The new row is listed by its code and highlighted, so Aceptar returns it.
    BuscarPalabra->setText(texto);
    LlenoLista(agregado);
}

bool frmBuscador::TeclaPrevia(QKeyEvent* e) {
    // While a search runs only its stop is taken.
    if (buscando_ && e->key() != Qt::Key_Escape) return false;
    switch (e->key()) {
    case Qt::Key_F5:
        TeclaF5();
        return true;
    case Qt::Key_F6:
        BuscarPalabra->setFocus();
        return true;
    case Qt::Key_Escape:
        // During a search, Esc stops it; the dialog stays.
        if (buscando_)
            CancelarBusqueda();
        else
            Salir_Click();
        return true;
    default: break;
    }
    // Text typed anywhere else in the window (the list, a button, the window
    // after a search with no hits) starts a new search text in the box.
    const QString texto = e->text();
    if (focusWidget() == BuscarPalabra || texto.size() != 1 || !texto[0].isPrint() || texto[0].isSpace() ||
        (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    // The box's focus-in selects its text; not for this move.
    tecleoAjeno_ = true;
    BuscarPalabra->setFocus(Qt::OtherFocusReason);
    if (BuscarPalabra->hasFocus()) tecleoAjeno_ = false;
    BuscarPalabra->setText(texto);
    BuscarPalabra->end(false);
    return true;
}

bool frmBuscador::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == BuscarPalabra) {
        switch (evento->type()) {
        case QEvent::FocusIn:
            if (tecleoAjeno_)
                tecleoAjeno_ = false;
            else
                QTimer::singleShot(0, BuscarPalabra, [this] { BuscarPalabra->selectAll(); });
            break;
        case QEvent::MouseButtonRelease: BuscarPalabra->selectAll(); break;
        case QEvent::FocusOut:
            // A text that was not searched is dropped when the focus leaves.
            BuscarPalabra->setText(kTextoBuscarF6);
            break;
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(evento);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                LlenoLista();
                return true;
            }
            break;
        }
        default: break;
        }
    } else if (objeto == List1 && evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && List1->currentIndex().isValid()) {
            TomoFila(List1->currentIndex().row());
            accept();
            return true;
        }
    } else if (objeto == VerNombreAnt && evento->type() == QEvent::MouseButtonRelease) {
        TeclaF5();
        return true;
    }
    return Ventana::eventFilter(objeto, evento);
}
