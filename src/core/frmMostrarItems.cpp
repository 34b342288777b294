/*
 * The window is filled by a grid that MontoGrid shapes. A white frame holding a scaled picture
 * label stays hidden over the grid until MontoImagen loads the file named in Foto. ColocoImagen
 * places that frame over the right two fifths of the window, below the header. resizeEvent places
 * it again whenever the frame is shown.
 */
#include "core/frmMostrarItems.h"

#include "platform/controles/Grilla.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

frmMostrarItems::frmMostrarItems(QWidget* parent) : Ventana(parent) {
    setObjectName(QStringLiteral("frmMostrarItems"));
    setWindowTitle(QStringLiteral("Múltiples Items"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(640, 400);
    Grid1 = new Grilla(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    auto* todo = new QVBoxLayout(this);
    todo->setContentsMargins(0, 0, 0, 0);
    todo->addWidget(Grid1);
    BaseImagen = new QFrame(this);
    BaseImagen->setObjectName(QStringLiteral("BaseImagen"));
    BaseImagen->setAutoFillBackground(true);
    QPalette p = BaseImagen->palette();
    p.setColor(QPalette::Window, Qt::white);
    BaseImagen->setPalette(p);
    Picture1 = new QLabel(BaseImagen);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setScaledContents(true);
    Picture1->hide();
    BaseImagen->hide();
    CentroEnPantalla();
    MontoGrid();
    Listo = false;
}

void frmMostrarItems::MontoGrid() {
    Grid1->SetRows(2);
    Grid1->SetCols(11);
    // Every header cell is cleared first, so the unlabelled columns show nothing.
    for (int c = 0; c < 11; ++c) Grid1->SetTextMatrix(0, c, QString());
    Grid1->SetTextMatrix(0, 2, QStringLiteral("Código"));
    Grid1->SetTextMatrix(0, 3, QStringLiteral("Descripción"));
    Grid1->SetTextMatrix(0, 4, QStringLiteral("Sacos"));
    Grid1->SetTextMatrix(0, 5, QStringLiteral("Kilos"));
    // A width of 0 hides columns 0, 1 and 6 to 10.
    const int anchos[] = {0, 0, 1000, 5000, 1000, 1000, 0, 0, 0, 0, 0};
    for (int c = 0; c < 11; ++c) Grid1->SetColWidth(c, anchos[c]);
}

void frmMostrarItems::ColocoImagen() {
    // The right part of the grid, below its header row.
    const int ancho = width() * 2 / 5;
    BaseImagen->setGeometry(width() - ancho, Grid1->geometry().top() + Grid1->horizontalHeader()->height(), ancho,
                            height() - Grid1->horizontalHeader()->height());
    // An 8-pixel white margin surrounds the picture.
    Picture1->setGeometry(BaseImagen->rect().adjusted(8, 8, -8, -8));
    BaseImagen->raise();
}

bool frmMostrarItems::MontoImagen() {
    QPixmap imagen;
    // An empty Foto or an unreadable file returns false before anything is shown.
    if (Foto.isEmpty() || !imagen.load(Foto)) return false;
    ColocoImagen();
    BaseImagen->show();
    Picture1->setPixmap(imagen);
    Picture1->show();
    return true;
}

void frmMostrarItems::resizeEvent(QResizeEvent* e) {
    Ventana::resizeEvent(e);
    // A hidden frame is not moved; MontoImagen places it before showing it.
    if (!BaseImagen->isHidden()) ColocoImagen();
}
