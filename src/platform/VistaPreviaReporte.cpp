/*
 * Builds a report preview window: a tool bar with page moves, zoom and an optional print action
 * sits over a QPrintPreviewWidget that draws on a high-resolution printer laid out by the job's
 * template. The preview and the print both paint through PintoReporte with the same zero-margin
 * page layout, so a printed page is painted as its preview was. The job is shared and only read;
 * Datos holds it together with the printer the preview draws on and the widgets the tool bar's
 * actions reach.
 */
#include "platform/VistaPreviaReporte.h"

#include "platform/MotorReportes.h"
#include "platform/Modal.h"

#include <QAction>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QToolBar>
#include <QVBoxLayout>

struct VistaPreviaReporte::Datos {
    std::shared_ptr<const TrabajoReporte> trabajo;
    // The preview draws on this printer for the window's whole life, so it lives inside Datos next
    // to the widget that points to it.
    QPrinter impresora{QPrinter::HighResolution};
    QPrintPreviewWidget* vista = nullptr;
    QLabel* página = nullptr;
};

namespace {

// Zero margins together with setFullPage make the page's coordinates cover the whole sheet, so the
// template alone places everything.
QPageLayout Diseño(const PlantillaReporte& p) {
    return QPageLayout(p.tamaño, p.orientación, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

}  // namespace

VistaPreviaReporte::VistaPreviaReporte(std::shared_ptr<const TrabajoReporte> trabajo, bool controles, QWidget* dueño)
    : QWidget(dueño, Qt::Window), d_(std::make_unique<Datos>()) {
    d_->trabajo = std::move(trabajo);
    setObjectName(QStringLiteral("VistaPreviaReporte"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(d_->trabajo->título);

    d_->impresora.setFullPage(true);
    d_->impresora.setPageLayout(Diseño(d_->trabajo->plantilla));

    auto* barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("barra"));
    // The preview widget paints on d_->impresora, so that printer must be laid out before the
    // widget is made.
    d_->vista = new QPrintPreviewWidget(&d_->impresora, this);
    d_->vista->setObjectName(QStringLiteral("paginas"));
    d_->página = new QLabel(this);

    QAction* imprimir = barra->addAction(QStringLiteral("Imprimir"));
    imprimir->setObjectName(QStringLiteral("imprimir"));
    // Without controls the print action stays in the bar but hidden, and its separator is left
    // out.
    imprimir->setVisible(controles);
    if (controles) barra->addSeparator();
    barra->addAction(QStringLiteral("|<"), this, [this] { d_->vista->setCurrentPage(1); });
    barra->addAction(QStringLiteral("<"), this, [this] { d_->vista->setCurrentPage(d_->vista->currentPage() - 1); });
    barra->addWidget(d_->página);
    barra->addAction(QStringLiteral(">"), this, [this] { d_->vista->setCurrentPage(d_->vista->currentPage() + 1); });
    barra->addAction(QStringLiteral(">|"), this, [this] { d_->vista->setCurrentPage(d_->vista->pageCount()); });
    barra->addSeparator();
    barra->addAction(QStringLiteral("Acercar"), this, [this] { d_->vista->zoomIn(); });
    barra->addAction(QStringLiteral("Alejar"), this, [this] { d_->vista->zoomOut(); });
    barra->addAction(QStringLiteral("Ancho de página"), this, [this] { d_->vista->fitToWidth(); });
    barra->addAction(QStringLiteral("Página completa"), this, [this] { d_->vista->fitInView(); });

    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);
    capa->addWidget(barra);
    capa->addWidget(d_->vista, 1);

    // The preview asks for its pages here and every page of the job is painted on the printer it
    // hands over.
    QObject::connect(d_->vista, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* impresora) {
        PintoReporte(*impresora, d_->trabajo->páginas);
    });
    auto actualizo = [this] {
        d_->página->setText(QStringLiteral(" Página %1 de %2 ").arg(d_->vista->currentPage()).arg(d_->vista->pageCount()));
    };
    QObject::connect(d_->vista, &QPrintPreviewWidget::previewChanged, this, actualizo);
    // Printing uses a printer of its own for the default device, laid out as the preview, and
    // paints only when the dialog is accepted.
    QObject::connect(imprimir, &QAction::triggered, this, [this] {
        QPrinter impresora(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
        impresora.setFullPage(true);
        impresora.setPageLayout(Diseño(d_->trabajo->plantilla));
        impresora.setDocName(d_->trabajo->título);
        QPrintDialog diálogo(&impresora, this);
        if (MostrarModal(diálogo) == QDialog::Accepted) PintoReporte(impresora, d_->trabajo->páginas);
    });
    // The pages are laid out before the width fit and the label, so the label shows the real page
    // count.
    d_->vista->updatePreview();
    d_->vista->fitToWidth();
    actualizo();
    resize(900, 1000);
}

VistaPreviaReporte::~VistaPreviaReporte() = default;

int VistaPreviaReporte::Páginas() const { return d_->vista->pageCount(); }
