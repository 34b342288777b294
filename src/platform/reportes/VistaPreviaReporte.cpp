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
    Hoja(const TrabajoReporte& trabajo, QWidget* padre) : QWidget(padre), trabajo_(trabajo) {
        setObjectName(QStringLiteral("paginas"));
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::white);
        setPalette(p);
    }
    int Página() const { return std::max(0, página_); }
    // Shows a page, laid out now and painted at the next paint.
    void FijoPágina(int i) {
        if (i == página_) return;
        página_ = i;
        hecha_ = std::make_unique<PáginaReporte>(trabajo_.Página(página_));
        update();
    }
    // Scale: screen pixels per mm times the zoom.
    void FijoEscala(double pixelesPorMm) {
        escala_ = pixelesPorMm;
        const QSizeF papel = trabajo_.plantilla.Papel();
        setFixedSize(qRound(papel.width() * escala_), qRound(papel.height() * escala_));
        update();
    }
    double Escala() const { return escala_; }
    int Pintadas() const { return static_cast<int>(pintadas_.size()); }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!hecha_) hecha_ = std::make_unique<PáginaReporte>(trabajo_.Página(página_));
        pintadas_.insert(página_);
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        // The page is drawn in the widget's own mm (its logical DPI), scaled.
        const double mm = logicalDpiX() / 25.4;
        p.scale(escala_ / mm, escala_ / (logicalDpiY() / 25.4));
        PintoPágina(p, *hecha_);
    }

private:
    const TrabajoReporte& trabajo_;
    int página_ = -1;
    double escala_ = 3;
    std::unique_ptr<PáginaReporte> hecha_;
    QSet<int> pintadas_;
};

}  // namespace

struct VistaPreviaReporte::Datos {
    std::shared_ptr<const TrabajoReporte> trabajo;
    QScrollArea* área = nullptr;
    Hoja* hoja = nullptr;
    QLabel* página = nullptr;
    enum Ajuste { Ancho, Completa, Libre } ajuste = Ancho;
    double zoom = 1;
    // Where the clerk came from (the owner's window and child window): in
    // front again, with the focus, once the preview closes.
    std::unique_ptr<FrenteAlCerrar> frente;
};

VistaPreviaReporte::VistaPreviaReporte(std::shared_ptr<const TrabajoReporte> trabajo, bool controles, QWidget* dueño)
    : QWidget(dueño, Qt::Window), d_(std::make_unique<Datos>()) {
    d_->trabajo = std::move(trabajo);
    d_->frente = std::make_unique<FrenteAlCerrar>(dueño);
    setObjectName(QStringLiteral("VistaPreviaReporte"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The report's pages go back to the system once the preview is gone.
    connect(this, &QObject::destroyed, QCoreApplication::instance(), [] { DevuelvoMemoriaPronto(); });
    setWindowTitle(d_->trabajo->título);

    auto* barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("barra"));
    d_->área = new QScrollArea(this);
    d_->área->setObjectName(QStringLiteral("area"));
    d_->área->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    d_->área->setBackgroundRole(QPalette::Dark);
    d_->hoja = new Hoja(*d_->trabajo, d_->área);
    d_->área->setWidget(d_->hoja);
    d_->página = new QLabel(this);
    d_->página->setObjectName(QStringLiteral("pagina"));

    QAction* imprimir = barra->addAction(QStringLiteral("Imprimir"));
    imprimir->setObjectName(QStringLiteral("imprimir"));
    imprimir->setVisible(controles);
    if (controles) barra->addSeparator();
    barra->addAction(QStringLiteral("|<"), this, [this] { IrAPágina(1); });
    barra->addAction(QStringLiteral("<"), this, [this] { IrAPágina(PáginaActual() - 1); });
    barra->addWidget(d_->página);
    barra->addAction(QStringLiteral(">"), this, [this] { IrAPágina(PáginaActual() + 1); });
    barra->addAction(QStringLiteral(">|"), this, [this] { IrAPágina(Páginas()); });
    barra->addSeparator();
    auto zoom = [this](double factor) {
        d_->zoom = d_->hoja->Escala() * factor;
        d_->ajuste = Datos::Libre;
        d_->hoja->FijoEscala(std::clamp(d_->zoom, 0.5, 20.0));
    };
    barra->addAction(QStringLiteral("Acercar"), this, [zoom] { zoom(1.25); });
    barra->addAction(QStringLiteral("Alejar"), this, [zoom] { zoom(0.8); });
    barra->addAction(QStringLiteral("Ancho de página"), this, [this] {
        d_->ajuste = Datos::Ancho;
        Ajusto();
    });
    barra->addAction(QStringLiteral("Página completa"), this, [this] {
        d_->ajuste = Datos::Completa;
        Ajusto();
    });

    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);
    capa->addWidget(barra);
    capa->addWidget(d_->área, 1);

    QObject::connect(imprimir, &QAction::triggered, this, [this] {
        QPrinter impresora(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
        impresora.setFullPage(true);
        impresora.setPageLayout(DiseñoReporte(d_->trabajo->plantilla));
        impresora.setDocName(d_->trabajo->título);
        QPrintDialog diálogo(&impresora, this);
        if (MostrarModal(diálogo) != QDialog::Accepted) return;
        // A file chosen in the dialog is written by the program's own PDF
        // writer from the rows and pages of this run.
        const ResultadoReporte r = ImprimoTrabajo(*d_->trabajo, impresora, {}, this);
        if (!r.Bien()) MsgBox(r.descripción);
        // A document written to a file: the clerk is told where, by the file's full name.
        else if (impresora.outputFormat() == QPrinter::PdfFormat && !impresora.outputFileName().isEmpty())
            MsgBox(TextoPdfEscrito(impresora.outputFileName()));
    });

    // Inside the screen's free area, at most 900 x 1000.
    QSize tamaño(900, 1000);
    if (const QScreen* pantalla = dueño ? dueño->screen() : screen()) {
        const QRect libre = pantalla->availableGeometry();
        // Room for the window's frame and title.
        tamaño = tamaño.boundedTo(libre.size() - QSize(16, 48));
        resize(tamaño);
        move(libre.topLeft() + QPoint((libre.width() - tamaño.width()) / 2, std::max(0, (libre.height() - tamaño.height() - 40) / 2)));
    } else {
        resize(tamaño);
    }
    Ajusto();
    IrAPágina(1);
}

// The sheet's scale for the page's width or the whole page in the area's
// current size (again whenever the window changes size), unless zoomed.
void VistaPreviaReporte::Ajusto() {
    if (d_->ajuste == Datos::Libre) return;
    const QSizeF papel = d_->trabajo->plantilla.Papel();
    const int barra = d_->área->verticalScrollBar()->sizeHint().width();
    const QSize libre = d_->área->size() - QSize(8 + barra, 8);
    double escala = libre.width() / papel.width();
    if (d_->ajuste == Datos::Completa) escala = std::min(escala, libre.height() / papel.height());
    d_->hoja->FijoEscala(std::max(0.5, escala));
}

void VistaPreviaReporte::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Ajusto();
}

VistaPreviaReporte::~VistaPreviaReporte() = default;

int VistaPreviaReporte::Páginas() const { return d_->trabajo->Páginas(); }

int VistaPreviaReporte::PáginaActual() const { return d_->hoja->Página() + 1; }

void VistaPreviaReporte::IrAPágina(int página) {
    página = std::clamp(página, 1, std::max(1, Páginas()));
    d_->hoja->FijoPágina(página - 1);
    d_->área->verticalScrollBar()->setValue(0);
    d_->página->setText(QStringLiteral(" Página %1 de %2 ").arg(página).arg(Páginas()));
}

int VistaPreviaReporte::PáginasPintadas() const { return d_->hoja->Pintadas(); }

void VistaPreviaReporte::closeEvent(QCloseEvent* e) {
    QWidget::closeEvent(e);
    if (e->isAccepted()) d_->frente.reset();
}

void VistaPreviaReporte::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Escape: close(); return;
    case Qt::Key_PageDown: IrAPágina(PáginaActual() + 1); return;
    case Qt::Key_PageUp: IrAPágina(PáginaActual() - 1); return;
    default: QWidget::keyPressEvent(e);
    }
}

ResultadoReporte ImprimoTrabajo(const TrabajoReporte& trabajo, QPrinter& impresora, AvanceReporte avance, QWidget* dueño) {
    if (impresora.outputFormat() == QPrinter::PdfFormat && !impresora.outputFileName().isEmpty())
        return EscriboPdf(trabajo, impresora.outputFileName(), std::move(avance), dueño);
    const QString nombre = impresora.printerName();
    return EscriboReporte(trabajo, impresora,
                          nombre.isEmpty() ? QStringLiteral("No se pudo imprimir.") : QStringLiteral("No se pudo imprimir en \"%1\".").arg(nombre),
                          std::move(avance), dueño);
}

namespace {

class VentanasEnPantalla final : public VentanasReporte {
public:
    QObject* AbroVista(std::shared_ptr<const TrabajoReporte> trabajo, bool controles, bool maximizada, QObject* dueño) override {
        auto* v = new VistaPreviaReporte(std::move(trabajo), controles, qobject_cast<QWidget*>(dueño));
        if (maximizada) v->showMaximized();
        else v->show();
        v->raise();
        v->activateWindow();
        return v;
    }

    ResultadoReporte ImprimoPredeterminada(const TrabajoReporte& trabajo, int copias, const QString& título,
                                           AvanceReporte avance, QObject* dueño) override {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull()) return {FallaReporte::kSinImpresora, TextoSinImpresora()};
        QPrinter impresora(info, QPrinter::HighResolution);
        impresora.setFullPage(true);
        impresora.setPageLayout(DiseñoReporte(trabajo.plantilla));
        impresora.setCopyCount(std::max(1, copias));
        impresora.setDocName(título);
        return ImprimoTrabajo(trabajo, impresora, std::move(avance), qobject_cast<QWidget*>(dueño));
    }

    AvanceReporte AvanceConVentana(const TrabajoReporte& trabajo, QObject* dueño, std::unique_ptr<QObject>& ventana) override {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return {};
        auto* v = new QProgressDialog(QStringLiteral("Imprimiendo..."), QStringLiteral("Cancelar"), 0, trabajo.Páginas(),
                                      qobject_cast<QWidget*>(dueño));
        ventana.reset(v);
        v->setObjectName(QStringLiteral("AvanceImpresión"));
        v->setWindowTitle(trabajo.título);
        // Wide enough for its whole title beside the manager's buttons.
        QFont letraTítulo = v->font();
        letraTítulo.setBold(true);
        letraTítulo.setPointSizeF(letraTítulo.pointSizeF() + 2);
        const int anchoTítulo = QFontMetrics(letraTítulo).horizontalAdvance(trabajo.título) + 160;
        const int anchoPantalla = v->screen() ? v->screen()->availableGeometry().width() - 40 : anchoTítulo;
        v->setMinimumWidth(std::min(std::max(v->sizeHint().width(), anchoTítulo), anchoPantalla));
        v->setWindowModality(Qt::WindowModal);
        v->setMinimumDuration(500);
        // The window is brought up to date every few hundredths of a second, not
        // for each of thousands of pages.
        auto reloj = std::make_shared<QElapsedTimer>();
        return [v, reloj](FaseReporte, int hechos, int total) {
            if (reloj->isValid() && reloj->elapsed() < 40 && hechos > 0 && hechos < total) return !v->wasCanceled();
            reloj->start();
            v->setMaximum(std::max(total, 1));
            v->setValue(std::min(hechos, std::max(total, 1)));
            QCoreApplication::processEvents();
            return !v->wasCanceled();
        };
    }
};

}  // namespace

VentanasReporte& VentanasReportePantalla() {
    static VentanasEnPantalla ventanas;
    return ventanas;
}
