/*
 * Builds the common pieces of the master windows. Each helper makes a widget owned by `padre`,
 * names it for lookups, places it and sets its starting state, while AplicoEstiloMaestro and
 * TeclasPestanas act on a whole window. Option buttons and contributor lists start disabled, so
 * the window must enable them when an edit begins. AgrupoOpciones has to run after the options
 * exist inside their frames, since it collects only the buttons already there.
 */
#include "masterdata/DisenoMaestros.h"

#include "masterdata/Clientes.h"
#include "platform/controles/Colores.h"
#include "platform/controles/Grilla.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>
#include <utility>

void AplicoEstiloMaestro(QWidget* ventana, int ancho, int alto) {
    ventana->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint);
    QFont letra(QStringLiteral("Arial"));
    letra.setPointSizeF(8.25);
    ventana->setFont(letra);
    QPalette p = ventana->palette();
    p.setColor(QPalette::Window, ColorBGR(0xE0E0E0));
    ventana->setPalette(p);
    ventana->setAutoFillBackground(true);
    // With either size 0, the default, the size is left as it is; otherwise both are converted
    // from twips and fixed.
    if (ancho > 0 && alto > 0) ventana->setFixedSize(PixelesDeTwips(ancho), PixelesDeTwips(alto));
}

QPushButton* NuevoBoton(QWidget* padre, const char* nombre, const QString& texto, const QString& ayuda) {
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QString::fromUtf8(nombre));
    // Both flags are off so Enter in an edit box of the dialog presses no button.
    b->setAutoDefault(false);
    b->setDefault(false);
    QPalette fondo = b->palette();
    fondo.setColor(QPalette::Button, Qt::white);
    b->setPalette(fondo);
    if (!ayuda.isEmpty()) b->setToolTip(ayuda);
    return b;
}

QLabel* NuevaEtiqueta(QWidget* padre, const QString& nombre, const QString& texto, const QRect& lugar, bool conBorde) {
    auto* l = new QLabel(texto, padre);
    l->setObjectName(nombre);
    l->setGeometry(lugar);
    if (conBorde) l->setFrameStyle(QFrame::Box | QFrame::Plain);
    return l;
}

QRadioButton* NuevaOpcion(QWidget* padre, const char* nombre, const QString& texto, const QRect& lugar) {
    auto* o = new QRadioButton(texto, padre);
    o->setObjectName(QString::fromUtf8(nombre));
    o->setGeometry(lugar);
    o->setEnabled(false);
    return o;
}

QComboBox* NuevoTipoContribuyente(QWidget* padre, const char* nombre, const QRect& lugar) {
    auto* c = new QComboBox(padre);
    c->setObjectName(QString::fromUtf8(nombre));
    c->addItems(TiposContribuyente());
    // Index -1 leaves no type shown until the window picks one.
    c->setCurrentIndex(-1);
    c->setGeometry(lugar);
    c->setEnabled(false);
    return c;
}

QGroupBox* NuevoMarco(QWidget* padre, const char* nombre, const QString& titulo, const QRect& lugar) {
    auto* g = new QGroupBox(titulo, padre);
    g->setObjectName(QString::fromUtf8(nombre));
    g->setGeometry(lugar);
    return g;
}

void AgrupoOpciones(std::initializer_list<QGroupBox*> marcos) {
    for (QGroupBox* g : marcos) {
        // The group is a child of the frame and lives as long as it; findChildren searches the
        // frame's descendants recursively.
        auto* grupo = new QButtonGroup(g);
        for (QRadioButton* o : g->findChildren<QRadioButton*>()) grupo->addButton(o);
    }
}

void TeclasPestanas(QWidget* ventana, QTabWidget* pestanas) {
    auto paso = [pestanas](int sentido) {
        const int n = pestanas->count();
        for (int i = 1; i < n; ++i) {
            // Adding n before the second % turns C++'s negative remainder into a valid index: with
            // 4 pages, current 0 and sentido -1, i=1 gives ((0-1)%4+4)%4 = 3, the last page.
            // Starting i at 1 skips the current page; when no other page is visible and enabled,
            // nothing changes.
            const int p = ((pestanas->currentIndex() + sentido * i) % n + n) % n;
            if (pestanas->isTabVisible(p) && pestanas->isTabEnabled(p)) {
                pestanas->setCurrentIndex(p);
                return;
            }
        }
    };
    for (const auto& [tecla, sentido] : {std::pair{Qt::CTRL | Qt::Key_PageDown, 1}, std::pair{Qt::CTRL | Qt::Key_PageUp, -1}}) {
        auto* atajo = new QShortcut(QKeySequence(tecla), ventana);
        // This context makes the keys work while the focus is on any widget inside the window.
        atajo->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(atajo, &QShortcut::activated, ventana, [paso, sentido = sentido] { paso(sentido); });
    }
}
