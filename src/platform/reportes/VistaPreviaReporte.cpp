/*
 * Shows a report run one page at a time on a white sheet inside a scroll area, with a toolbar for
 * paging, zooming, fitting and printing. The sheet lays out a page only when it is asked to show
 * it or must paint it, and it remembers which pages it has painted. Page moves go through
 * IrAPagina, which clamps the number and updates the label. Fitting goes through Ajusto, which
 * runs again on every resize until the clerk zooms by hand. Printing goes through ImprimoTrabajo,
 * and VentanasEnPantalla, a single static instance, opens previews, prints on the default printer
 * and builds a throttled progress callback.
 */
#include "platform/reportes/VistaPreviaReporte.h"

#include "platform/controles/Mensajes.h"
#include "platform/controles/Modal.h"
#include "platform/controles/Ventana.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The sheet of paper on screen: the page shown, laid out and painted when
// it is painted, at the sheet's scale.
class Hoja : public QWidget {
public:
    // The run is held by reference and is not owned, so it must outlive the sheet; the preview's
    // Datos keeps it alive through its shared pointer.
    Hoja(const TrabajoReporte& trabajo, QWidget* padre) : QWidget(padre), trabajo_(trabajo) {
        setObjectName(QStringLiteral("paginas"));
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::white);
        setPalette(p);
    }
    // pagina_ starts at -1, meaning nothing has been shown yet; this reports 0 then, so
    // PaginaActual reads 1 before any page is set.
    int Pagina() const { return std::max(0, pagina_); }
    // Shows a page, laid out now and painted at the next paint.
    void FijoPagina(int i) {
        // Asking for the page already shown keeps its layout. Any other index lays out the new
        // page at once and drops the old one, so only one laid-out page is held.
        if (i == pagina_) return;
        pagina_ = i;
        hecha_ = std::make_unique<PaginaReporte>(trabajo_.Pagina(pagina_));
        update();
    }
    // Scale: screen pixels per mm times the zoom.
    void FijoEscala(double pixelesPorMm) {
        escala_ = pixelesPorMm;
        const QSizeF papel = trabajo_.plantilla.Papel();
        // Paper size times pixels per mm gives the widget's fixed size, which is also the scroll
        // area's range: 210 mm at 3 px/mm is 630 px wide.
        setFixedSize(qRound(papel.width() * escala_), qRound(papel.height() * escala_));
        update();
    }
    double Escala() const { return escala_; }
    int Pintadas() const { return static_cast<int>(pintadas_.size()); }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!hecha_) hecha_ = std::make_unique<PaginaReporte>(trabajo_.Pagina(pagina_));
        // A set, so repaints of the same page (scrolling, zooming) count only once in Pintadas.
        pintadas_.insert(pagina_);
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        // The page is drawn in the widget's own mm (its logical DPI), scaled.
        const double mm = logicalDpiX() / 25.4;
        // At 96 logical DPI one mm is about 3.78 units; with escala_ 3 the painter scales by 3 /
        // 3.78 ≈ 0.79, so each page mm ends up 3 pixels wide.
        p.scale(escala_ / mm, escala_ / (logicalDpiY() / 25.4));
        PintoPagina(p, *hecha_);
    }

private:
    const TrabajoReporte& trabajo_;
    int pagina_ = -1;
    // Used until Ajusto sets the fitted scale.
    double escala_ = 3;
    std::unique_ptr<PaginaReporte> hecha_;
    QSet<int> pintadas_;
};

}  // namespace

struct VistaPreviaReporte::Datos {
    std::shared_ptr<const TrabajoReporte> trabajo;
    QScrollArea* area = nullptr;
    Hoja* hoja = nullptr;
    QLabel* pagina = nullptr;
    // Ancho and Completa let Ajusto recompute the scale from the area's size; Libre, set by
    // zooming, keeps whatever scale the clerk chose.
    enum Ajuste { Ancho, Completa, Libre } ajuste = Ancho;
    double zoom = 1;
    // Where the clerk came from (the owner's window and child window): in
    // front again, with the focus, once the preview closes.
    std::unique_ptr<FrenteAlCerrar> frente;
};

VistaPreviaReporte::VistaPreviaReporte(std::shared_ptr<const TrabajoReporte> trabajo, bool controles, QWidget* dueno)
    : QWidget(dueno, Qt::Window), d_(std::make_unique<Datos>()) {
    d_->trabajo = std::move(trabajo);
    d_->frente = std::make_unique<FrenteAlCerrar>(dueno);
    setObjectName(QStringLiteral("VistaPreviaReporte"));
    // Closing deletes the window, so a pointer to it is not valid after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    InstaloTeclasComunes();
    // The report's pages go back to the system once the program has rested
    // after the preview is gone.
    connect(this, &QObject::destroyed, QCoreApplication::instance(), [] { DevuelvoMemoriaEnReposo(); });
    setWindowTitle(d_->trabajo->titulo);

    auto* barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("barra"));
    d_->area = new QScrollArea(this);
    d_->area->setObjectName(QStringLiteral("area"));
    d_->area->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    d_->area->setBackgroundRole(QPalette::Dark);
    // The sheet is the scroll area's widget; its fixed size, set by FijoEscala, decides when
    // scroll bars appear.
    d_->hoja = new Hoja(*d_->trabajo, d_->area);
    d_->area->setWidget(d_->hoja);
    d_->pagina = new QLabel(this);
    d_->pagina->setObjectName(QStringLiteral("pagina"));

    // Every action has its key, shown in its tooltip, and its button is
    // reached by Tab (Enter or Space presses it).
    auto accion = [this, barra](const QString& texto, const char* nombre, QList<QKeySequence> teclas) {
        QAction* a = barra->addAction(texto);
        a->setObjectName(QString::fromLatin1(nombre));
        a->setShortcuts(teclas);
        a->setShortcutContext(Qt::WindowShortcut);
        if (!teclas.isEmpty())
            a->setToolTip(texto + QStringLiteral(" (") + teclas.front().toString(QKeySequence::NativeText) + QLatin1Char(')'));
        if (QWidget* boton = barra->widgetForAction(a)) boton->setFocusPolicy(Qt::StrongFocus);
        addAction(a);
        return a;
    };
    QAction* imprimir = accion(QStringLiteral("Imprimir"), "imprimir", {QKeySequence(Qt::CTRL | Qt::Key_P)});
    // Without controles the print action is hidden and disabled, so Ctrl+P does nothing; its
    // separator is added only when the action shows.
    imprimir->setVisible(controles);
    imprimir->setEnabled(controles);
    if (controles) barra->addSeparator();
    connect(accion(QStringLiteral("|<"), "primera", {QKeySequence(Qt::CTRL | Qt::Key_Home)}), &QAction::triggered, this,
            [this] { IrAPagina(1); });
    connect(accion(QStringLiteral("<"), "anterior", {QKeySequence(Qt::Key_PageUp)}), &QAction::triggered, this,
            [this] { IrAPagina(PaginaActual() - 1); });
    barra->addWidget(d_->pagina);
    connect(accion(QStringLiteral(">"), "siguiente", {QKeySequence(Qt::Key_PageDown)}), &QAction::triggered, this,
            [this] { IrAPagina(PaginaActual() + 1); });
    connect(accion(QStringLiteral(">|"), "ultima", {QKeySequence(Qt::CTRL | Qt::Key_End)}), &QAction::triggered, this,
            [this] { IrAPagina(Paginas()); });
    barra->addSeparator();
    // Multiplies the sheet's current, already clamped scale, not the stored zoom. For example 3 ×
    // 1.25 = 3.75 and 3.75 × 0.8 = 3, while at 20 a zoom in asks for 25 and stays at 20. Zooming
    // leaves fit mode, so later resizes keep the chosen scale.
    auto zoom = [this](double factor) {
        d_->zoom = d_->hoja->Escala() * factor;
        d_->ajuste = Datos::Libre;
        d_->hoja->FijoEscala(std::clamp(d_->zoom, 0.5, 20.0));
    };
    connect(accion(QStringLiteral("Acercar"), "acercar", {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}),
            &QAction::triggered, this, [zoom] { zoom(1.25); });
    connect(accion(QStringLiteral("Alejar"), "alejar", {QKeySequence(Qt::CTRL | Qt::Key_Minus)}), &QAction::triggered, this,
            [zoom] { zoom(0.8); });
    connect(accion(QStringLiteral("Ancho de página"), "anchoPagina", {QKeySequence(Qt::CTRL | Qt::Key_1)}), &QAction::triggered, this,
            [this] {
                d_->ajuste = Datos::Ancho;
                Ajusto();
            });
    connect(accion(QStringLiteral("Página completa"), "paginaCompleta", {QKeySequence(Qt::CTRL | Qt::Key_2)}), &QAction::triggered,
            this, [this] {
                d_->ajuste = Datos::Completa;
                Ajusto();
            });

    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);
    capa->addWidget(barra);
    capa->addWidget(d_->area, 1);

    QObject::connect(imprimir, &QAction::triggered, this, [this] {
        // The dialog opens on the default printer, at high resolution and full page, with the
        // template's page layout; the clerk may change any of these.
        QPrinter impresora(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
        impresora.setFullPage(true);
        impresora.setPageLayout(DisenoReporte(d_->trabajo->plantilla));
        impresora.setDocName(d_->trabajo->titulo);
        QPrintDialog dialogo(&impresora, this);
        // If the dialog is cancelled, nothing is printed.
        if (MostrarModal(dialogo) != QDialog::Accepted) return;
        // A file chosen in the dialog is written by the program's own PDF
        // writer from the rows and pages of this run.
        const ResultadoReporte r = ImprimoTrabajo(*d_->trabajo, impresora, {}, this);
        if (!r.Bien()) MsgBox(r.descripcion);
        // A document written to a file: the clerk is told where, by the file's full name.
        else if (impresora.outputFormat() == QPrinter::PdfFormat && !impresora.outputFileName().isEmpty())
            MsgBox(TextoPdfEscrito(impresora.outputFileName()));
    });

    // Inside the screen's free area, at most 900 x 1000.
    QSize tamano(900, 1000);
    // Uses the owner's screen when there is an owner, otherwise the window's own screen; with no
    // screen at all, the window is only resized.
    if (const QScreen* pantalla = dueno ? dueno->screen() : screen()) {
        const QRect libre = pantalla->availableGeometry();
        // Room for the window's frame and title.
        tamano = tamano.boundedTo(libre.size() - QSize(16, 48));
        resize(tamano);
        // Centred horizontally. Vertically it sits 20 px above centre but never above the top:
        // with 1080 px free and a window 1000 px tall, the top is at (1080 − 1000 − 40) / 2 = 20.
        move(libre.topLeft() + QPoint((libre.width() - tamano.width()) / 2, std::max(0, (libre.height() - tamano.height() - 40) / 2)));
    } else {
        resize(tamano);
    }
    // The first fit uses the area's size before the window is shown; resizeEvent fits again
    // whenever the size changes.
    Ajusto();
    IrAPagina(1);
}

// The sheet's scale for the page's width or the whole page in the area's
// current size (again whenever the window changes size), unless zoomed.
void VistaPreviaReporte::Ajusto() {
    if (d_->ajuste == Datos::Libre) return;
    const QSizeF papel = d_->trabajo->plantilla.Papel();
    // The vertical scroll bar's width is always reserved, so a width fit leaves room for that bar
    // even when it is not showing. Example: area 884 px wide with a 16 px bar gives 860 px free,
    // and 860 / 210 mm ≈ 4.10 px/mm.
    const int barra = d_->area->verticalScrollBar()->sizeHint().width();
    const QSize libre = d_->area->size() - QSize(8 + barra, 8);
    double escala = libre.width() / papel.width();
    // The whole page takes the smaller of the width and height scales: with 892 px of height and
    // 297 mm of paper, that is 3.00 instead of 4.10.
    if (d_->ajuste == Datos::Completa) escala = std::min(escala, libre.height() / papel.height());
    // Only a lower bound applies here; the upper bound of 20 is applied only to hand zooming.
    d_->hoja->FijoEscala(std::max(0.5, escala));
}

void VistaPreviaReporte::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Ajusto();
}

VistaPreviaReporte::~VistaPreviaReporte() = default;

int VistaPreviaReporte::Paginas() const { return d_->trabajo->Paginas(); }

int VistaPreviaReporte::PaginaActual() const { return d_->hoja->Pagina() + 1; }

void VistaPreviaReporte::IrAPagina(int pagina) {
    // Clamped to 1 through the page count, with at least 1, so a run with no pages still asks for
    // page 1. Asking for page 15 of 12 shows page 12.
    pagina = std::clamp(pagina, 1, std::max(1, Paginas()));
    d_->hoja->FijoPagina(pagina - 1);
    d_->area->verticalScrollBar()->setValue(0);
    d_->pagina->setText(QStringLiteral(" Página %1 de %2 ").arg(pagina).arg(Paginas()));
}

int VistaPreviaReporte::PaginasPintadas() const { return d_->hoja->Pintadas(); }

void VistaPreviaReporte::closeEvent(QCloseEvent* e) {
    QWidget::closeEvent(e);
    // The owner's window is brought back to the front only when the close is accepted, before the
    // window deletes itself.
    if (e->isAccepted()) d_->frente.reset();
}

void VistaPreviaReporte::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    // Escape goes through close(), so it passes through closeEvent just like the window's close
    // button does.
    case Qt::Key_Escape: close(); return;
    default: QWidget::keyPressEvent(e);
    }
}

ResultadoReporte ImprimoTrabajo(const TrabajoReporte& trabajo, QPrinter& impresora, AvanceReporte avance, QWidget* dueno) {
    // Both conditions are needed: PDF format with no file name goes through EscriboReporte with
    // the printer, and its failure text names the printer when it has a name.
    if (impresora.outputFormat() == QPrinter::PdfFormat && !impresora.outputFileName().isEmpty())
        return EscriboPdf(trabajo, impresora.outputFileName(), std::move(avance), dueno);
    const QString nombre = impresora.printerName();
    return EscriboReporte(trabajo, impresora,
                          nombre.isEmpty() ? QStringLiteral("No se pudo imprimir.") : QStringLiteral("No se pudo imprimir en \"%1\".").arg(nombre),
                          std::move(avance), dueno);
}

namespace {

class VentanasEnPantalla final : public VentanasReporte {
public:
    QObject* AbroVista(std::shared_ptr<const TrabajoReporte> trabajo, bool controles, bool maximizada, QObject* dueno) override {
        // An owner that is not a widget becomes null, so the window opens without an owner. The
        // returned window deletes itself when it closes.
        auto* v = new VistaPreviaReporte(std::move(trabajo), controles, qobject_cast<QWidget*>(dueno));
        if (maximizada) v->showMaximized();
        else v->show();
        v->raise();
        v->activateWindow();
        return v;
    }

    ResultadoReporte ImprimoPredeterminada(const TrabajoReporte& trabajo, int copias, const QString& titulo,
                                           AvanceReporte avance, QObject* dueno) override {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        // Without a default printer it fails with kSinImpresora before building a printer; a copy
        // count of zero or less becomes 1.
        if (info.isNull()) return {FallaReporte::kSinImpresora, TextoSinImpresora()};
        QPrinter impresora(info, QPrinter::HighResolution);
        impresora.setFullPage(true);
        impresora.setPageLayout(DisenoReporte(trabajo.plantilla));
        impresora.setCopyCount(std::max(1, copias));
        impresora.setDocName(titulo);
        return ImprimoTrabajo(trabajo, impresora, std::move(avance), qobject_cast<QWidget*>(dueno));
    }

    AvanceReporte AvanceConVentana(const TrabajoReporte& trabajo, QObject* dueno, std::unique_ptr<QObject>& ventana) override {
        // Without a widget application there is no window to show, so an empty callback is
        // returned.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return {};
        auto* v = new QProgressDialog(QStringLiteral("Imprimiendo..."), QStringLiteral("Cancelar"), 0, trabajo.Paginas(),
                                      qobject_cast<QWidget*>(dueno));
        // The caller's ventana owns the dialog. The callback keeps only the raw pointer, so it
        // must not be called once ventana has let the dialog go.
        ventana.reset(v);
        v->setObjectName(QStringLiteral("AvanceImpresión"));
        v->setWindowTitle(trabajo.titulo);
        // Wide enough for its whole title beside the manager's buttons.
        QFont letraTitulo = v->font();
        letraTitulo.setBold(true);
        letraTitulo.setPointSizeF(letraTitulo.pointSizeF() + 2);
        // The title is measured bold and 2 points larger, plus 160 px for the title buttons, and
        // capped at the screen width minus 40. A 300 px title asks for at least 460 px unless the
        // dialog's hint is wider; with no screen, the cap is that same width.
        const int anchoTitulo = QFontMetrics(letraTitulo).horizontalAdvance(trabajo.titulo) + 160;
        const int anchoPantalla = v->screen() ? v->screen()->availableGeometry().width() - 40 : anchoTitulo;
        v->setMinimumWidth(std::min(std::max(v->sizeHint().width(), anchoTitulo), anchoPantalla));
        v->setWindowModality(Qt::WindowModal);
        // The dialog appears only if the work lasts 500 ms, and while it shows it blocks the
        // owner's window.
        v->setMinimumDuration(500);
        // The window is brought up to date every few hundredths of a second, not
        // for each of thousands of pages.
        auto reloj = std::make_shared<QElapsedTimer>();
        return [v, reloj](FaseReporte, int hechos, int total) {
            // Skips the update when less than 40 ms have passed and the work is in the middle. The
            // first call (clock not yet started), hechos 0 and hechos at or past total always
            // update, so the end is always shown. Cancel is checked either way, and true means go
            // on.
            if (reloj->isValid() && reloj->elapsed() < 40 && hechos > 0 && hechos < total) return !v->wasCanceled();
            reloj->start();
            // A total of 0 becomes a maximum of 1 and the value is capped at it; processEvents
            // lets the dialog repaint and notice a click on Cancelar.
            v->setMaximum(std::max(total, 1));
            v->setValue(std::min(hechos, std::max(total, 1)));
            QCoreApplication::processEvents();
            return !v->wasCanceled();
        };
    }
};

}  // namespace

VentanasReporte& VentanasReportePantalla() {
    // One instance for the whole program, built on the first call.
    static VentanasEnPantalla ventanas;
    return ventanas;
}
