// Every window the main menu opens, with the font the program ships: each
// label, button, check box, frame title, tab and grid header shows its whole
// text, and each cell of a number, date or document column shows its whole
// value; a name a box cannot hold shows from its start with its whole text
// in the tooltip; no button is blank; every window opens inside the screen
// and clear of the main window's menu bar; child windows open at least at
// their design size, and fixed windows cannot be resized nor maximised; the
// keys of the child windows work inside the main window; Qt's dialogs
// speak Spanish.
#include "admin/RegistroAdministracion.h"
#include "core/Programa.h"
#include "core/Registro.h"
#include "core/Sesion.h"
#include "core/VentanaPrincipal.h"
#include "admin/frmAdministradorBaseDeDatos.h"
#include "core/frmAgregarChofer.h"
#include "core/frmBuscador.h"
#include "core/frmLogin.h"
#include "invoicing/frmImprimirFactura.h"
#include "invoicing/RegistroFacturacion.h"
#include "masterdata/RegistroMaestros.h"
#include "orders/RegistroPedidos.h"
#include "orders/frmAutorizacion.h"
#include "orders/frmBuscarPedido.h"
#include "platform/controles/CajaNombre.h"
#include "platform/controles/Grilla.h"
#include "platform/controles/Mensajes.h"
#include "platform/reportes/Letra.h"
#include "platform/numeros/Numeros.h"
#include "platform/controles/SelectorFecha.h"
#include "receivables/RegistroCuentasPorCobrar.h"
#include "receivables/LibroCuentas.h"
#include "receivables/frmAgregarAbonoPrevio.h"
#include "receivables/frmCuentasPorCobrar.h"
#include "receivables/frmRegistroAbono.h"
#include "receivables/frmRegistroAbonoAsignacion.h"
#include "receptions/RegistroRecepciones.h"
#include "reports/RegistroReportes.h"
#include "support/Apoyo.h"
#include "support/ReportesGrabados.h"
#include "support/Semillas.h"
#include "support/Ventanas.h"
#include "reports/MonitorRomana.h"
#include "reports/frmMonitorRomana.h"
#include "reports/frmParametros.h"
#include "weighing/RegistroPesaje.h"
#include "weighing/frmAutorizacionCarga.h"
#include "weighing/frmPesarCarga.h"
#include "weighing/frmTomaPesoRomana.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QToolButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QValidator>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocument>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QProcess>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>
#include <memory>

namespace {

// The largest amount the program stores.
const QString kMonto = QStringLiteral("99.999.999.999,99");

QString SinAtajo(QString t) {
    // "&&" is a literal ampersand; a single "&" marks the shortcut and is not drawn.
    t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    t.remove(QLatin1Char('&'));
    t.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return t;
}

int AnchoTexto(const QFontMetrics& fm, const QString& t) {
    int ancho = 0;
    for (const QString& linea : t.split(QLatin1Char('\n'))) ancho = std::max(ancho, fm.horizontalAdvance(linea));
    return ancho;
}

// A value whose every character matters: numbers, amounts, dates, document
// numbers with a short prefix ("F 00000123", "-00000012").
bool EsValor(const QString& t) {
    static const QRegularExpression valor(QStringLiteral("^[A-Za-z]{0,3}\\s?[-+]?[0-9][0-9.,/:\\s-]*$"));
    return valor.match(t.trimmed()).hasMatch();
}

QString Nombre(const QWidget* ventana, const QWidget* w) {
    return ventana->objectName() + QStringLiteral("[%1x%2 %3pt]").arg(ventana->width()).arg(ventana->height()).arg(w->font().pointSizeF()) + QLatin1Char('.') +
           (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
}

// The texts of a table view that its columns cut: header texts always, cell
// texts when they are values.
void RevisoTabla(const QWidget* ventana, QTableView* t, QStringList& fallas) {
    QAbstractItemModel* m = t->model();
    if (!m) return;
    const int margenCelda = 2 * (t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1);
    const int margenCabecera = 2 * t->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, t->horizontalHeader());
    for (int c = 0; c < m->columnCount(); ++c) {
        if (t->isColumnHidden(c) || t->columnWidth(c) <= 1) continue;
        const int ancho = t->columnWidth(c);
        if (t->horizontalHeader()->isVisible()) {
            const QString h = m->headerData(c, Qt::Horizontal).toString();
            QFont f = t->horizontalHeader()->font();
            const QVariant fh = m->headerData(c, Qt::Horizontal, Qt::FontRole);
            if (fh.canConvert<QFont>()) f = fh.value<QFont>();
            const int falta = AnchoTexto(QFontMetrics(f), h.trimmed()) + margenCabecera;
            if (!h.trimmed().isEmpty() && falta > ancho)
                fallas << QStringLiteral("%1 cabecera %2 \"%3\": %4 px de %5").arg(Nombre(ventana, t)).arg(c).arg(h).arg(ancho).arg(falta);
        }
        for (int r = 0; r < m->rowCount(); ++r) {
            if (t->isRowHidden(r) || t->rowHeight(r) <= 1) continue;
            const QModelIndex i = m->index(r, c);
            const QString x = m->data(i).toString();
            if (x.trimmed().isEmpty()) continue;
            const bool valor = EsValor(x);
            // The width the view's own delegate asks for the cell (text,
            // picture and margins), as it paints it.
            QStyleOptionViewItem op;
            op.initFrom(t);
            op.widget = t;
            op.font = t->font();
            op.fontMetrics = QFontMetrics(op.font);
            op.rect = QRect(0, 0, ancho, std::max(1, t->rowHeight(r)));
            op.decorationPosition = QStyleOptionViewItem::Left;
            op.showDecorationSelected = true;
            // Never less than the text in the cell's letter with the cell's
            // margins, whatever a delegate of the program says it needs.
            QFont letraCelda = t->font();
            const QVariant fc = m->data(i, Qt::FontRole);
            if (fc.canConvert<QFont>()) letraCelda = fc.value<QFont>();
            const int falta = std::max(t->itemDelegateForIndex(i)->sizeHint(op, i).width(),
                                       AnchoTexto(QFontMetrics(letraCelda), x) + margenCelda);
            // The grid line takes the last pixel of the column.
            // A value never; a name only with its whole text as the cell's tooltip.
            if (falta > ancho - (t->showGrid() ? 1 : 0) && (valor || m->data(i, Qt::ToolTipRole).toString() != x))
                fallas << QStringLiteral("%1 fila %2 columna %3 \"%4\": %5 px de %6").arg(Nombre(ventana, t)).arg(r).arg(c).arg(x).arg(ancho).arg(falta);
        }
    }
}

// The entries of a list that the list can show neither whole nor by
// scrolling sideways, nor in a tooltip.
void RevisoLista(const QWidget* ventana, QListView* l, QStringList& fallas) {
    QAbstractItemModel* m = l->model();
    if (!m) return;
    l->doItemsLayout();
    const bool desliza = l->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
    const int alcance = l->viewport()->width() + (desliza ? l->horizontalScrollBar()->maximum() : 0);
    for (int r = 0; r < std::min(m->rowCount(), 500); ++r) {
        const QModelIndex i = m->index(r, l->modelColumn());
        const QString x = m->data(i).toString();
        QStyleOptionViewItem op;
        op.initFrom(l);
        op.widget = l;
        op.font = l->font();
        op.fontMetrics = QFontMetrics(op.font);
        const int falta = l->itemDelegateForIndex(i)->sizeHint(op, i).width();
        if (falta > alcance && m->data(i, Qt::ToolTipRole).toString() != x)
            fallas << QStringLiteral("%1 fila %2 \"%3\": %4 px de %5").arg(Nombre(ventana, l)).arg(r).arg(x).arg(alcance).arg(falta);
    }
}

// A value in a text box that the box cuts; a name the box cuts without its
// whole text as the tooltip's first line, or shown from anywhere but its start.
void RevisoCaja(const QWidget* ventana, QLineEdit* c, QStringList& fallas) {
    const QString x = c->text();
    if (x.isEmpty() || c->echoMode() != QLineEdit::Normal) return;
    if (!EsValor(x)) {
        if (!CabeEnCaja(c) && (c->toolTip().section(QLatin1Char('\n'), 0, 0) != x || (!c->hasFocus() && c->cursorPosition() != 0)))
            fallas << QStringLiteral("%1 \"%2\": cortado, ayuda \"%3\", cursor en %4").arg(Nombre(ventana, c), x, c->toolTip()).arg(c->cursorPosition());
        return;
    }
    QStyleOptionFrame op;
    op.initFrom(c);
    op.rect = c->rect();
    op.lineWidth = c->hasFrame() ? c->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &op, c) : 0;
    op.midLineWidth = 0;
    op.state |= QStyle::State_Sunken;
    op.features = QStyleOptionFrame::None;
    const QRect r = c->style()->subElementRect(QStyle::SE_LineEditContents, &op, c).marginsRemoved(c->textMargins());
    // The box keeps two pixels on each side of its text.
    const int ancho = r.width() - 4;
    const int falta = c->fontMetrics().horizontalAdvance(x);
    if (falta > ancho)
        fallas << QStringLiteral("%1 \"%2\": %3 px de %4").arg(Nombre(ventana, c), x).arg(ancho).arg(falta);
}

// A value shown by a list box that the box cuts.
void RevisoCombo(const QWidget* ventana, QComboBox* c, QStringList& fallas) {
    const QString x = c->currentText();
    if (x.isEmpty() || c->isEditable() || !EsValor(x)) return;
    QStyleOptionComboBox op;
    op.initFrom(c);
    op.editable = false;
    op.currentText = x;
    const QRect r = c->style()->subControlRect(QStyle::CC_ComboBox, &op, QStyle::SC_ComboBoxEditField, c);
    const int falta = c->fontMetrics().horizontalAdvance(x);
    if (falta > r.width())
        fallas << QStringLiteral("%1 \"%2\": %3 px de %4").arg(Nombre(ventana, c), x).arg(r.width()).arg(falta);
}

// Every text of the window that its control cuts.
QStringList Desajustes(QWidget* ventana) {
    QStringList fallas;
    for (QWidget* w : ventana->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(ventana) || w->width() <= 0) continue;
        const QFontMetrics fm(w->font());
        if (auto* l = qobject_cast<QLabel*>(w)) {
            const QString t = l->text();
            if (t.trimmed().isEmpty() || !l->pixmap().isNull()) continue;
            if (l->wordWrap() || Qt::mightBeRichText(t)) {
                if (l->heightForWidth(l->width()) > l->height())
                    fallas << QStringLiteral("%1 \"%2\": alto %3 de %4").arg(Nombre(ventana, l), t).arg(l->height()).arg(l->heightForWidth(l->width()));
                continue;
            }
            // A leader of dots after a caption fills what the caption leaves; the caption itself must fit.
            static const QRegularExpression guia(QStringLiteral("\\s*\\.{4,}\\s*$"));
            QString visible = l->buddy() ? SinAtajo(t) : t;
            visible.remove(guia);
            const QRect r = l->contentsRect();
            const int ancho = r.width() - 2 * l->margin() - std::max(0, l->indent());
            const int falta = AnchoTexto(fm, visible.trimmed());
            const int lineas = int(visible.count(QLatin1Char('\n'))) + 1;
            // A name may be cut where its tooltip holds it whole; a value never.
            const bool enAyuda = !EsValor(visible) && l->toolTip() == visible;
            if (falta > ancho && !enAyuda)
                fallas << QStringLiteral("%1 \"%2\": %3 px de %4").arg(Nombre(ventana, l), t).arg(ancho).arg(falta);
            else if (fm.height() * lineas > r.height() + 2)
                fallas << QStringLiteral("%1 \"%2\": alto %3 de %4").arg(Nombre(ventana, l), t).arg(r.height()).arg(fm.height() * lineas);
        } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            auto* b = static_cast<QAbstractButton*>(w);
            if (b->text().trimmed().isEmpty()) continue;
            const bool caja = qobject_cast<QCheckBox*>(w);
            const int indicador = b->style()->pixelMetric(caja ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth, nullptr, b);
            const int espacio = b->style()->pixelMetric(caja ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing, nullptr, b);
            const int falta = indicador + espacio + AnchoTexto(fm, SinAtajo(b->text()).trimmed());
            if (falta > b->width())
                fallas << QStringLiteral("%1 \"%2\": %3 px de %4").arg(Nombre(ventana, b), b->text()).arg(b->width()).arg(falta);
        } else if (auto* b = qobject_cast<QPushButton*>(w)) {
            // A button without a text says what it does in its tooltip.
            if (b->text().trimmed().isEmpty() && b->toolTip().trimmed().isEmpty())
                fallas << QStringLiteral("%1: botón sin texto ni ayuda").arg(Nombre(ventana, b));
            if (b->text().trimmed().isEmpty()) continue;
            int falta = AnchoTexto(fm, SinAtajo(b->text()).trimmed()) + 4;
            if (!b->icon().isNull()) falta += b->iconSize().width() + 4;
            if (falta > b->width())
                fallas << QStringLiteral("%1 \"%2\": %3 px de %4").arg(Nombre(ventana, b), b->text()).arg(b->width()).arg(falta);
        } else if (auto* b = qobject_cast<QToolButton*>(w)) {
            // Qt's own arrows (tab bars, calendars) aside.
            const QString n = b->objectName();
            if (!n.startsWith(QLatin1String("qt_")) && !n.startsWith(QLatin1String("Scroll")) && b->text().trimmed().isEmpty() &&
                b->toolTip().trimmed().isEmpty())
                fallas << QStringLiteral("%1: botón sin texto ni ayuda").arg(Nombre(ventana, b));
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            if (g->title().trimmed().isEmpty()) continue;
            const int falta = AnchoTexto(fm, SinAtajo(g->title()).trimmed()) + 8;
            if (falta > g->width())
                fallas << QStringLiteral("%1 \"%2\": %3 px de %4").arg(Nombre(ventana, g), g->title()).arg(g->width()).arg(falta);
        } else if (auto* p = qobject_cast<QTabWidget*>(w)) {
            QTabBar* barra = p->tabBar();
            int falta = 0;
            for (int i = 0; i < barra->count(); ++i) falta += barra->tabRect(i).width();
            if (falta > p->width())
                fallas << QStringLiteral("%1 pestañas: %2 px de %3").arg(Nombre(ventana, p)).arg(p->width()).arg(falta);
        } else if (auto* t = qobject_cast<QTableView*>(w)) {
            RevisoTabla(ventana, t, fallas);
        } else if (auto* l = qobject_cast<QListView*>(w)) {
            RevisoLista(ventana, l, fallas);
        } else if (auto* c = qobject_cast<QLineEdit*>(w)) {
            RevisoCaja(ventana, c, fallas);
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            RevisoCombo(ventana, c, fallas);
        }
    }
    return fallas;
}

// Fills the number boxes of a window that the user types into with the
// largest value each takes: amounts with eleven digits, digit boxes with
// eight (or as many as the box takes).
void LlenoCajas(QWidget* ventana) {
    for (QLineEdit* c : ventana->findChildren<QLineEdit*>()) {
        if (!c->isVisibleTo(ventana) || !c->isEnabled() || c->isReadOnly() || !c->validator()) continue;
        if (qobject_cast<QAbstractSpinBox*>(c->parentWidget())) continue;
        const auto toma = [c](QString t) {
            int pos = 0;
            return c->validator()->validate(t, pos) == QValidator::Acceptable;
        };
        c->clear();
        if (toma(QStringLiteral("A"))) continue;
        if (toma(QStringLiteral("1,5")))
            c->setText(kMonto.right(c->maxLength()));
        else if (toma(QStringLiteral("12")))
            c->setText(QStringLiteral("99999999").left(c->maxLength()));
    }
}

// Where a window opens: a dialog inside the screen's free area and clear of
// the main window's menu bar; a child window inside the main window's area.
QStringList Colocacion(QWidget* w, QWidget* principal) {
    QStringList fallas;
    const QString nombre = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    if (w->isWindow()) {
        // A maximised window takes the whole free area.
        if (w->windowState() & Qt::WindowMaximized) return fallas;
        const QRect libre = w->screen()->availableGeometry();
        const QRect marco = w->frameGeometry();
        if (!libre.contains(marco))
            fallas << QStringLiteral("%1 abre en %2,%3 %4x%5, fuera de la pantalla").arg(nombre).arg(marco.x()).arg(marco.y()).arg(marco.width()).arg(marco.height());
        if (auto* m = qobject_cast<QMainWindow*>(principal); m && m->isVisible() && m->menuBar()->isVisible()) {
            const QRect barra(m->menuBar()->mapToGlobal(QPoint(0, 0)), m->menuBar()->size());
            if (marco.intersects(barra))
                fallas << QStringLiteral("%1 abre en %2,%3 %4x%5, sobre la barra de menú (%6 px)")
                              .arg(nombre).arg(marco.x()).arg(marco.y()).arg(marco.width()).arg(marco.height()).arg(barra.bottom() + 1);
        }
    } else if (auto* marco = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
        const QRect area = marco->mdiArea()->viewport()->rect();
        const QRect g = marco->geometry();
        if (!area.contains(g) && (g.x() != 0 || g.y() != 0 || (g.width() <= area.width() && g.height() <= area.height())))
            fallas << QStringLiteral("%1 abre en %2,%3 %4x%5, fuera del área de %6x%7")
                          .arg(nombre).arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height()).arg(area.width()).arg(area.height());
    }
    return fallas;
}

void Procesar() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A day whose every part has two digits and the widest values the windows list.
const QDateTime kAhora(QDate(2024, 12, 28), QTime(10, 30));

// The largest values the program stores: names of 60 characters, 8-digit
// document numbers, weights to 9.999.999 kg, amounts to 99.999.999.999,99.
const QString kCliente = QStringLiteral("DISTRIBUIDORA AGROPECUARIA DE ALIMENTOS BALANCEADOS EL MORRO");
const QString kProducto = QStringLiteral("ALIMENTO CONCENTRADO PARA POLLOS DE ENGORDE FASE FINAL 40 KG");
const QString kChofer = QStringLiteral("JOSÉ GREGORIO MONTERO WILLIAMS DE LA TRINIDAD MÁRQUEZ PÉREZ");
const QString kProveedor = QStringLiteral("MOLINOS Y SILOS DE GRANOS Y CEREALES DEL LLANO OCCIDENTAL C.A");
const QString kBanco = QStringLiteral("BANCO NACIONAL DE CRÉDITO");
constexpr double kPesoMayor = 9999999;

int SiembroDatos() {
    const int cliente = AgregarCliente({.nombre = kCliente});
    const int producto = AgregarProducto({.nombre = kProducto, .precio = 10000});
    const int sacos = AgregarProducto({.nombre = kProducto.left(57) + QStringLiteral(" SC"), .tamanoLote = 40, .precio = 88.25});
    AgregarProducto({.nombre = kProducto.left(56) + QStringLiteral(" MP"), .categoria = 1});
    // A short name listed first: the pick list reaches the long one after it.
    AgregarChofer(QStringLiteral("ANA"), QStringLiteral("V-1"));
    const int chofer = AgregarChofer(kChofer, QStringLiteral("V-12345678"));
    AgregarOperador(kChofer, QStringLiteral("V-87654321"));
    const int vehiculo = AgregarVehiculo({.placas = QStringLiteral("A12BC3D"), .capacidad = 9999999});
    AgregarProveedor({.nombre = kProveedor});
    AgregarLugar(kProducto.left(60));
    AgregarMaquina(kProducto.left(60));
    AgregarPedido({.cliente = cliente, .numero = 12345678, .lineas = {Granel(producto, kPesoMayor), Sacos(sacos, 249999)}});
    const int pesado = AgregarPedido({.cliente = cliente, .numero = 12345679, .lineas = {Granel(producto, kPesoMayor)},
                                      .pesado = true, .chofer = chofer, .vehiculo = vehiculo, .pesoInicial = 1234567});
    AgregarPedido({.cliente = cliente, .numero = 12345680, .local = true, .lineas = {Granel(producto, kPesoMayor)},
                   .autorizado = true, .chofer = chofer, .vehiculo = vehiculo, .pesoInicial = 1234567});
    const int aMedias = AgregarPedido({.cliente = cliente, .numero = 12345681,
                                       .lineas = {Granel(producto, kPesoMayor), Granel(producto, 8888888), Sacos(sacos, 249999)},
                                       .autorizado = true, .chofer = chofer, .vehiculo = vehiculo, .pesoInicial = 1234567,
                                       .guia = QStringLiteral("12345678")});
    AgregarTicket({.pedido = aMedias, .pedidoDetalle = LineasDePedido(aMedias).value(0), .chofer = chofer, .vehiculo = vehiculo,
                   .pesoInicial = 1234567, .pesoFinal = kPesoMayor, .numero = 87654322});
    AgregarTicket({.pedido = pesado, .pedidoDetalle = LineasDePedido(pesado).value(0), .chofer = chofer, .vehiculo = vehiculo,
                   .pesoInicial = 1234567, .pesoFinal = kPesoMayor, .numero = 87654321});
    // 8.620.689 kg at 10.000,00 and the tax: an invoice of eleven digits.
    const int factura = AgregarFactura({.cliente = cliente, .fecha = kAhora.date().addDays(-40), .factura = 12345678, .control = 12345678,
                                        .pedido = pesado, .numeroPedido = QStringLiteral("12345679"),
                                        .lineas = {{.producto = producto, .kilos = 8620689, .precio = 10000}}});
    // An older invoice as large: the ledger's running balance passes the largest amount.
    AgregarFactura({.cliente = cliente, .fecha = kAhora.date().addDays(-41), .factura = 12345677, .control = 12345677,
                    .lineas = {{.producto = producto, .kilos = 8620689, .precio = 10000}}});
    AgregarFactura({.cliente = cliente, .fecha = kAhora.date().addDays(-2), .factura = 12345679, .control = 12345679,
                    .lineas = {{.producto = producto, .kilos = 1234567, .precio = 10000}}});
    AgregarNotaDebito({.venta = factura, .monto = 1234567.89, .numero = QStringLiteral("12345678"), .control = QStringLiteral("12345678")});
    AgregarAbono({.venta = factura, .monto = 12345678901.23, .fecha = kAhora.date().addDays(-10), .tipoMecanismo = 7,
                  .cheque = QStringLiteral("12345678"), .banco = kBanco});
    AgregarAbono({.venta = factura, .monto = 9876543210.98, .fecha = kAhora.date().addDays(-9), .tipoMecanismo = 11,
                  .cheque = QStringLiteral("87654321"), .banco = kBanco});
    AgregarAbonoPrevio(cliente, 98765432109.87, kAhora.date().addDays(-1));
    // A reception weighed on the scale: its ticket of eight digits in the register.
    const int ticketRecepcion = AgregarTicket({.chofer = chofer, .vehiculo = vehiculo, .pesoInicial = kPesoMayor, .pesoFinal = 1234567,
                                               .numero = 87654323});
    AgregarRecepcion({.tipo = 1, .numero = 12345678, .pesoInicial = kPesoMayor, .pesoFinal = 1234567, .ticket = ticketRecepcion});
    return cliente;
}

struct Entorno {
    CarpetaPrueba carpeta;
    MensajesGuionados mensajes;
    RelojFijo reloj{kAhora};
    Entorno() {
        RegistrarTodasLasVentanas();
        cliente = SiembroDatos();
        CopioPlantillas();
    }
    int cliente = 0;
    ~Entorno() { LimpiarRegistro(); }
};


// The main window shown with every right and the menu entry `entrada`
// chosen, as the clerk opens a child window.
void AbroDesdeElMenu(frmMain& principal, const QString& entrada) {
    principal.show();
    Procesar();
    TodosLosDerechos();
    principal.Entrada(entrada)->setEnabled(true);
    principal.Entrada(entrada)->trigger();
    Procesar();
}

// Entries that open no window of their own.
bool AbreVentana(const QString& nombre) {
    return nombre != QLatin1String("mnuSistSalir") && nombre != QLatin1String("mnuCerrarSesion");
}

// English words that Qt's dialogs show when a text lacks its translation.
QStringList PalabrasInglesas(const QString& texto) {
    static const QSet<QString> ingles = {
        QStringLiteral("Print"),    QStringLiteral("Printer"),  QStringLiteral("Pages"),    QStringLiteral("Page"),
        QStringLiteral("Off"),      QStringLiteral("Advanced"), QStringLiteral("Double"),   QStringLiteral("Sided"),
        QStringLiteral("Printing"), QStringLiteral("Long"),     QStringLiteral("Short"),    QStringLiteral("side"),
        QStringLiteral("binding"),  QStringLiteral("Options"),  QStringLiteral("Properties"), QStringLiteral("Copies"),
        QStringLiteral("Name"),     QStringLiteral("Location"), QStringLiteral("Type"),     QStringLiteral("File"),
        QStringLiteral("Cancel"),   QStringLiteral("Yes"),      QStringLiteral("OK"),       QStringLiteral("Close"),
        QStringLiteral("Apply"),    QStringLiteral("Help"),     QStringLiteral("Open"),     QStringLiteral("Save"),
        QStringLiteral("Today"),    QStringLiteral("There"),    QStringLiteral("conflicts"), QStringLiteral("Please"),
        QStringLiteral("Collate"),  QStringLiteral("Reverse"),  QStringLiteral("Duplex"),   QStringLiteral("None"),
        QStringLiteral("Output"),   QStringLiteral("Settings"), QStringLiteral("Paper"),    QStringLiteral("Size"),
        QStringLiteral("Width"),    QStringLiteral("Height"),   QStringLiteral("Margins"),  QStringLiteral("Orientation"),
        QStringLiteral("Portrait"), QStringLiteral("Landscape"), QStringLiteral("Job"),     QStringLiteral("Previous"),
        QStringLiteral("Next"),     QStringLiteral("Month"),    QStringLiteral("Year"),     QStringLiteral("Current"),
        QStringLiteral("Selection"), QStringLiteral("Abort"),   QStringLiteral("Retry"),    QStringLiteral("Ignore"),
        QStringLiteral("Show"),     QStringLiteral("Details"),  QStringLiteral("Range"),    QStringLiteral("Layout"),
    };
    QStringList halladas;
    static const QRegularExpression palabra(QStringLiteral("[A-Za-z]+"));
    for (auto it = palabra.globalMatch(SinAtajo(texto)); it.hasNext();) {
        const QString p = it.next().captured();
        if (ingles.contains(p)) halladas << p;
    }
    return halladas;
}

// Every text a dialog shows or may show (hidden tabs and pages included):
// captions, tooltips, group titles, tabs, list entries, tree entries.
QStringList TextosEnIngles(QWidget* dialogo) {
    QStringList fallas;
    auto reviso = [&](const QWidget* w, const QString& t) {
        const QStringList p = PalabrasInglesas(t);
        if (!p.isEmpty())
            fallas << QStringLiteral("%1 %2 \"%3\": %4")
                          .arg(dialogo->metaObject()->className(), w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName(), t, p.join(u' '));
    };
    QList<QWidget*> todos = dialogo->findChildren<QWidget*>();
    todos.prepend(dialogo);
    for (QWidget* w : todos) {
        reviso(w, w->windowTitle());
        reviso(w, w->toolTip());
        if (auto* l = qobject_cast<QLabel*>(w)) reviso(w, l->text());
        else if (auto* b = qobject_cast<QAbstractButton*>(w)) reviso(w, b->text());
        else if (auto* g = qobject_cast<QGroupBox*>(w)) reviso(w, g->title());
        else if (auto* c = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < c->count(); ++i) reviso(w, c->itemText(i));
        } else if (auto* t = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < t->count(); ++i) reviso(w, t->tabText(i));
        }
    }
    return fallas;
}



}  // namespace

class PruebaAjusteVentanas : public QObject {
    Q_OBJECT
public:
    // Before the application exists: a clerk's screen of 1366 × 768 pixels
    // at 96 dots per inch instead of the offscreen platform's 800 × 600, so
    // windows that maximise themselves get a real width.
    static void initMain() {
        if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen"))) return;
        static QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("pantalla.json"));
        QFile f(ruta);
        if (!f.open(QIODevice::WriteOnly)) return;
        f.write(R"({"screens": [{"name": "pantalla", "x": 0, "y": 0, "width": 1366, "height": 768, "dpi": 96, "dpr": 1}]})");
        f.close();
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + ruta).toLocal8Bit());
    }

private slots:
    void init() { FijarTerminador([] {}); }
    void cleanup() { FijarTerminador({}); }

    void letraDelPrograma() {
        // The tests see the font the program ships, with Arial's metrics.
        const QFontInfo info(QApplication::font());
        QCOMPARE(info.family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(QFontInfo(QFont(QStringLiteral("Arial"))).family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("00000000")), 49);
    }

    // Qt's own widgets speak Spanish (the calendar of every date box, the
    // standard buttons, the print dialog); the figures the program writes
    // itself keep the plant's format.
    void widgetsDeQtEnEspanol() {
        QCOMPARE(QLocale().language(), QLocale::Spanish);
        QCOMPARE(QLocale().territory(), QLocale::Venezuela);
        SelectorFecha fecha;
        fecha.SetValue(QDate(2024, 12, 28));
        fecha.show();
        QCalendarWidget* calendario = fecha.calendarWidget();
        calendario->setSelectedDate(QDate(2024, 12, 28));
        auto* mes = calendario->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
        QVERIFY(mes);
        QCOMPARE(mes->text(), QStringLiteral("diciembre"));
        auto* vista = calendario->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
        QVERIFY(vista);
        QStringList dias;
        for (int c = 0; c < vista->model()->columnCount(); ++c) dias << vista->model()->index(0, c).data().toString();
        QVERIFY2(dias.contains(QStringLiteral("lun")) && dias.contains(QStringLiteral("dom")), qPrintable(dias.join(u' ')));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Sí"));
        QCOMPARE(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Imprimir"));
        // The program's own figures.
        QCOMPARE(fecha.Texto(), QStringLiteral("28/12/2024"));
        QCOMPARE(FormatoMonto(99999999999.99), kMonto);
        QCOMPARE(FormatoCantidad(9999999), QStringLiteral("9.999.999"));
        QCOMPARE(LeoNumero(kMonto), 99999999999.99);
    }

    void todasLasVentanasMuestranSusTextos() {
        Entorno e;
        QStringList fallas, vistas;
        // HALVENDA_CAPTURAS names a folder: the windows of the README are saved there as they open.
        const QString capturas = qEnvironmentVariable("HALVENDA_CAPTURAS");
        QSet<QString> capturadas;
        auto capturo = [&](QWidget* w, const QString& archivo) {
            if (capturas.isEmpty() || capturadas.contains(archivo)) return;
            capturadas << archivo;
            QVERIFY(w->grab().save(QDir(capturas).filePath(archivo)));
        };
        auto reviso = [&](QWidget* w) {
            vistas << w->objectName();
            fallas << Desajustes(w);
        };
        bool eligeCliente = false;
        QWidget* ventanaPrincipal = nullptr;
        // The dialogs a dialog opens in its turn, each walked once.
        QSet<QString> abiertos;
        auto primeraVez = [&](const QString& clave) {
            if (abiertos.contains(clave)) return false;
            abiertos << clave;
            return true;
        };
        ModalGuionado guion([&](QDialog& d) {
            EntraPrimerUsuario(d);
            d.show();
            Procesar();
            fallas << Colocacion(&d, ventanaPrincipal);
            auto* b = dynamic_cast<frmBuscador*>(&d);
            // A pick dialog lists its whole query, the longest entries among them.
            if (b && b->FilasListadas() == 0) {
                b->LlenoLista();
                Procesar();
            }
            // Its caption whole in the title bar.
            if (auto* v = dynamic_cast<Ventana*>(&d); v && v->width() < v->AnchoTitulo())
                fallas << QStringLiteral("%1: \"%2\" pide %3 px, la ventana tiene %4").arg(d.objectName(), d.windowTitle()).arg(v->AnchoTitulo()).arg(v->width());
            LlenoCajas(&d);
            // The scale's reading at its largest.
            if (auto* romana = dynamic_cast<frmTomaPesoRomana*>(&d)) romana->Peso->setText(QStringLiteral("9999999"));
            Procesar();
            reviso(&d);
            const QString nombre = d.objectName();
            if (nombre == QLatin1String("frmPesarCarga")) capturo(&d, QStringLiteral("ventana-pesaje-granel.png"));
            if (nombre == QLatin1String("frmRegistroAbono")) capturo(&d, QStringLiteral("ventana-registro-abono.png"));
            if (nombre == QLatin1String("frmRegistroEntrada")) capturo(&d, QStringLiteral("ventana-registro-entradas.png"));
            if (nombre == QLatin1String("frmTomaPesoRomana")) capturo(&d, QStringLiteral("ventana-lectura-romana.png"));
            if (nombre == QStringLiteral("frmNotaDébito")) capturo(&d, QStringLiteral("ventana-nota-debito.png"));
            if (b && b->FilasListadas() > 0 && b->windowTitle() == QLatin1String("Buscando Chofer..."))
                capturo(&d, QStringLiteral("ventana-buscador.png"));
            // What the dialog opens: the scale reading of the weighing
            // windows, the quick add of a pick dialog.
            if (auto* p = dynamic_cast<frmPesarCarga*>(&d); p && primeraVez(QStringLiteral("romana salida")))
                p->PesoFinal_Click();
            if (auto* a = dynamic_cast<frmAutorizacionCarga*>(&d); a && primeraVez(QStringLiteral("autorización"))) {
                a->PesoInicial_Click();
                a->Chofer_Click();
                a->Vehiculos_Click();
            }
            // The invoice list of the debit note opens the note on its first invoice.
            if (auto* facturas = dynamic_cast<frmImprimirFactura*>(&d);
                facturas && facturas->Funcion == 3 && primeraVez(QStringLiteral("nota de débito"))) {
                if (facturas->Grid1->Rows() > 1) {
                    facturas->Grid1->SetRow(1);
                    facturas->Command1_Click();
                }
            }
            if (b && b->Command1->isEnabled() && primeraVez(QStringLiteral("alta ") + b->windowTitle())) b->Command1_Click();
            d.hide();
            if (b && eligeCliente) {
                b->LlenoLista(e.cliente);
                if (b->FilasListadas() > 0) b->ResaltoFila(0);
                b->Aceptar_Click();
                return int(QDialog::Accepted);
            }
            return int(QDialog::Rejected);
        });
        frmMain principal;
        principal.showMaximized();
        Procesar();
        ventanaPrincipal = &principal;
        TodosLosDerechos();
        for (const QString& n : principal.NombresEntradas()) {
            QAction* a = principal.Entrada(n);
            if (!a || a->menu() || !AbreVentana(n)) continue;
            a->setEnabled(true);
            a->trigger();
            Procesar();
            if (n == QLatin1String("mnuOperEdicPed")) capturo(&principal, QStringLiteral("ventana-buscador-pedidos.png"));
            for (QMdiSubWindow* marco : principal.Area()->subWindowList()) {
                QWidget* v = marco->widget();
                // The ledger of the seeded client, and the dialogs it opens:
                // the prior payment, the payment over every open document,
                // the assignment of the prior payment and the cards.
                if (auto* cuentas = dynamic_cast<frmCuentasPorCobrar*>(v)) {
                    eligeCliente = true;
                    cuentas->Cliente_Click();
                    eligeCliente = false;
                    Procesar();
                    QVERIFY(cuentas->Libro.Rows() > 1);
                    LibroCuentas& libro = cuentas->Libro;
                    cuentas->Command1_Click();
                    for (int f = 1; f < libro.Rows(); ++f)
                        if (libro.Abierto(f) && !libro.Marcado(f)) cuentas->Grid1_Click(f, ColCxC::Estado);
                    cuentas->Command1_Click();
                    Procesar();
                    bool previo = false, ficha = false;
                    for (int f = 1; f < libro.Rows(); ++f) {
                        if (!previo && libro.EsAbonoPrevio(f)) {
                            cuentas->AsignoAbonoPrevio(f);
                            previo = true;
                        }
                        if (!ficha && libro.EsAbono(f) && libro.Picture(f, ColCxC::Referencia) > 0) {
                            cuentas->Grid1_Click(f, ColCxC::Referencia);
                            ficha = true;
                        }
                    }
                    QVERIFY(previo && ficha);
                    // The ledger as it opens, with the marks of the payment undone.
                    cuentas->LlenoCuentas();
                    Procesar();
                    capturo(&principal, QStringLiteral("ventana-cuentas-por-cobrar.png"));
                }
                // The order picker opens the windows of its operation on its first row.
                if (auto* lista = dynamic_cast<frmBuscarPedido*>(v); lista && lista->Grid1->Rows() > 1) {
                    lista->Grid1->SetRow(1);
                    lista->Grid1_DblClick();
                    Procesar();
                }
                // The scale monitor lists the day's tickets, and opens a ticket's card.
                if (auto* monitor = dynamic_cast<frmMonitorRomana*>(v)) {
                    monitor->LlenoMonitor();
                    Procesar();
                    QVERIFY(monitor->Grid1->Rows() > 1);
                    monitor->Grid1->SetRow(1);
                    for (int columna : {int(ColMonitor::Empresa), int(ColMonitor::Producto), int(ColMonitor::Marca)})
                        monitor->MuestroFicha(columna, columna == ColMonitor::Empresa ? 1 : 0);
                }
                // The invoices of the control-number adjustment open in the grid viewer.
                if (auto* parametros = dynamic_cast<frmParametros*>(v); parametros && n == QLatin1String("mnuOperAjustNumControl")) {
                    parametros->Desde->SetValue(QDate(2000, 1, 1));
                    parametros->Aceptar_Click();
                    Procesar();
                }
                // A report dialog runs its report into the preview.
                if (auto* parametros = dynamic_cast<frmParametros*>(v); parametros && n == QLatin1String("mnuRepPedPerGeneral")) {
                    parametros->Aceptar_Click();
                    Procesar();
                    bool vista = false;
                    for (QWidget* w : QApplication::topLevelWidgets())
                        if (w->objectName() == QLatin1String("VistaPreviaReporte") && w->isVisible()) {
                            reviso(w);
                            w->close();
                            vista = true;
                        }
                    QVERIFY2(vista, qPrintable(e.mensajes.mensajes.join(u"|")));
                }
            }
            for (QMdiSubWindow* marco : principal.Area()->subWindowList()) {
                if (!marco->widget()) continue;
                fallas << Colocacion(marco->widget(), &principal);
                LlenoCajas(marco->widget());
                Procesar();
                reviso(marco->widget());
            }
            if (n == QLatin1String("mnuRepMonitorRomana")) capturo(&principal, QStringLiteral("ventana-monitor-romana.png"));
            principal.Area()->closeAllSubWindows();
            Procesar();
        }
        // The weight-difference authorization that a weighing asks for.
        MuestroAutorizacionDiferencia(1, -999999999.99, &principal);
        Procesar();
        fallas.removeDuplicates();
        vistas.removeDuplicates();
        qInfo().noquote() << "Ventanas revisadas:" << vistas.join(u", ");
        for (const QString& f : fallas) qWarning().noquote() << f;
        for (const char* dialogo : {"frmRegistroAbono", "frmAgregarAbonoPrevio", "frmRegistroAbonoAsignación", "frmNotaDébito",
                                    "frmMostrarItems", "frmDataGrid", "frmAutorización", "frmBuscador", "frmTomaPesoRomana", "frmAgregarChofer", "VistaPreviaReporte"})
            QVERIFY2(vistas.contains(QString::fromUtf8(dialogo)), dialogo);
        QVERIFY(vistas.size() >= 35);
        QVERIFY2(fallas.isEmpty(), qPrintable(QString::number(fallas.size()) + QStringLiteral(" textos cortados")));
        principal.close();
        Procesar();
    }

    // Child windows open inside the main window at least at their design
    // size; a fixed window keeps that size, cannot be resized and shows no
    // maximise or minimise button.
    void ventanasHijasASuTamano_data() {
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("ventana");
        QTest::addColumn<QSize>("diseno");
        QTest::addColumn<bool>("fija");
        QTest::newRow("buscador de pedidos") << "mnuOperEdicPed" << "frmBuscarPedido"
                                             << QSize(PixelesDeTwips(14800), PixelesDeTwips(7000)) << false;
        QTest::newRow("cuentas por cobrar") << "mnuOperCxC" << "frmCuentasPorCobrar"
                                            << QSize(PixelesDeTwips(17940), PixelesDeTwips(9600)) << true;
        QTest::newRow("reportes") << "mnuRepCuentasCxCresumen" << "frmParámetros" << QSize(470, 200) << true;
        QTest::newRow("herramienta de base de datos") << "mnuArchBaseDAtos" << "frmAdministradorBaseDeDatos"
                                                      << QSize(1008, 596) << true;
    }
    void ventanasHijasASuTamano() {
        QFETCH(QString, entrada);
        QFETCH(QString, ventana);
        QFETCH(QSize, diseno);
        QFETCH(bool, fija);
        Entorno e;
        ModalGuionado guion([](QDialog& d) {
            EntraPrimerUsuario(d);
            return int(QDialog::Rejected);
        });
        frmMain principal;
        AbroDesdeElMenu(principal, entrada);
        const QList<QMdiSubWindow*> marcos = principal.Area()->subWindowList();
        QCOMPARE(marcos.size(), 1);
        QMdiSubWindow* marco = marcos.first();
        QWidget* w = marco->widget();
        QCOMPARE(w->objectName(), ventana);
        QVERIFY2(w->width() >= diseno.width() && w->height() >= diseno.height(),
                 qPrintable(QStringLiteral("%1 × %2").arg(w->width()).arg(w->height())));
        QVERIFY(marco->contentsRect().width() >= diseno.width());
        QVERIFY(marco->contentsRect().height() >= diseno.height());
        const Qt::WindowFlags f = marco->windowFlags();
        if (fija) {
            QCOMPARE(w->size(), diseno);
            QVERIFY(!(f & Qt::WindowMaximizeButtonHint));
            QVERIFY(!(f & Qt::WindowMinimizeButtonHint));
            QCOMPARE(marco->minimumSize(), marco->maximumSize());
            marco->resize(marco->size() + QSize(200, 200));
            QCOMPARE(w->size(), diseno);
        }
        principal.Area()->closeAllSubWindows();
        Procesar();
        principal.close();
        Procesar();
    }

    // The keys each child window takes, pressed in the window as it sits
    // inside the main window: F1 is the window's (the help hook shows
    // nothing, but the control with the focus never gets the key); Esc
    // closes the window or, where the window keeps it, leaves it open.
    void teclasDeVentanasHijas_data() {
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("ventana");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QString>("efecto");
        const QList<std::pair<const char*, const char*>> ventanas = {
            {"mnuOperImpNotaDébito", "frmImprimirNotaDébito"}, {"mnuArchCli", "frmClientes"},
            {"mnuArchProv", "frmProveedores"},                 {"mnuArchVehiculs", "frmVehiculos"},
            {"mnuArchBaseDAtos", "frmAdministradorBaseDeDatos"},
        };
        for (const auto& [entrada, ventana] : ventanas)
            QTest::newRow(qPrintable(QString::fromUtf8(ventana) + QStringLiteral(" F1"))) << QString::fromUtf8(entrada) << QString::fromUtf8(ventana)
                                                                                         << int(Qt::Key_F1) << "la toma";
        QTest::newRow("frmImprimirNotaDébito Esc") << "mnuOperImpNotaDébito" << "frmImprimirNotaDébito" << int(Qt::Key_Escape) << "cierra";
        QTest::newRow("frmClientes Esc") << "mnuArchCli" << "frmClientes" << int(Qt::Key_Escape) << "cierra";
        QTest::newRow("frmProveedores Esc") << "mnuArchProv" << "frmProveedores" << int(Qt::Key_Escape) << "cierra";
        QTest::newRow("frmVehiculos Esc") << "mnuArchVehiculs" << "frmVehiculos" << int(Qt::Key_Escape) << "cierra";
    }
    void teclasDeVentanasHijas() {
        QFETCH(QString, entrada);
        QFETCH(QString, ventana);
        QFETCH(int, tecla);
        QFETCH(QString, efecto);
        Entorno e;
        ModalGuionado guion([](QDialog& d) {
            EntraPrimerUsuario(d);
            return int(QDialog::Rejected);
        });
        frmMain principal;
        AbroDesdeElMenu(principal, entrada);
        QWidget* w = nullptr;
        for (QMdiSubWindow* marco : principal.Area()->subWindowList())
            if (marco->widget() && marco->widget()->objectName() == ventana) w = marco->widget();
        QVERIFY2(w, qPrintable(ventana));
        QVERIFY(!w->isWindow());
        // The key goes where the clerk's keyboard sends it: the control with the focus.
        QWidget* destino = w->focusWidget() ? w->focusWidget() : w;
        struct Testigo : QObject {
            int tecla = 0;
            bool vista = false;
            bool eventFilter(QObject*, QEvent* ev) override {
                if (ev->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(ev)->key() == tecla) vista = true;
                return false;
            }
        } testigo;
        testigo.tecla = tecla;
        destino->installEventFilter(&testigo);
        QPointer<QWidget> viva(w);
        QTest::keyClick(destino, Qt::Key(tecla));
        Procesar();
        const bool abierta = viva && principal.Area()->subWindowList().contains(qobject_cast<QMdiSubWindow*>(viva->parentWidget()));
        if (efecto == QLatin1String("la toma")) {
            QVERIFY2(!testigo.vista, "el control recibió la tecla de la ventana");
            QVERIFY(abierta);
        } else if (efecto == QLatin1String("cierra")) {
            QVERIFY(!abierta);
        } else {
            QVERIFY(abierta);
        }
        if (viva) destino->removeEventFilter(&testigo);
        principal.Area()->closeAllSubWindows();
        Procesar();
        principal.close();
        Procesar();
    }

    // Dialogs without a way out of their own are left with Esc, as with
    // their close box: nothing is added nor booked.
    void escapeDejaLosDialogos_data() {
        QTest::addColumn<QString>("dialogo");
        for (const char* d : {"frmAgregarChofer", "frmAgregarVehiculo", "frmRegistroAbono", "frmAgregarAbonoPrevio", "frmRegistroAbonoAsignación"})
            QTest::newRow(d) << QString::fromUtf8(d);
    }
    void escapeDejaLosDialogos() {
        QFETCH(QString, dialogo);
        Entorno e;
        std::unique_ptr<Ventana> d;
        if (dialogo == QLatin1String("frmAgregarChofer")) d = std::make_unique<frmAgregarChofer>();
        else if (dialogo == QLatin1String("frmAgregarVehiculo")) d = std::make_unique<frmAgregarVehiculo>();
        else if (dialogo == QLatin1String("frmRegistroAbono")) d = std::make_unique<frmRegistroAbono>();
        else if (dialogo == QLatin1String("frmAgregarAbonoPrevio")) d = std::make_unique<frmAgregarAbonoPrevio>();
        else d = std::make_unique<frmRegistroAbonoAsignacion>();
        QCOMPARE(d->objectName(), dialogo);
        d->show();
        d->Activar();
        Procesar();
        QWidget* destino = d->focusWidget() ? d->focusWidget() : d.get();
        QTest::keyClick(destino, Qt::Key_Escape);
        Procesar();
        QVERIFY(!d->isVisible());
        QCOMPARE(d->result(), int(QDialog::Rejected));
        if (auto* chofer = dynamic_cast<frmAgregarChofer*>(d.get())) QCOMPARE(chofer->RegistroAgregado, 0);
        QVERIFY(e.mensajes.mensajes.isEmpty());
    }

    // Qt's dialogs that the program opens speak Spanish in every text: the
    // print dialog of the report preview (its hidden options and its
    // printer properties too), the message boxes and the date boxes' calendar.
    void dialogosDeQtSinIngles() {
        Entorno e;
        QStringList fallas;
        bool vistoImprimir = false;
        ModalGuionado guion([&](QDialog& d) {
            EntraPrimerUsuario(d);
            if (qobject_cast<QPrintDialog*>(&d)) {
                vistoImprimir = true;
                d.show();
                Procesar();
                fallas << TextosEnIngles(&d);
                // The printer's properties: a dialog of its own, opened by its button.
                if (auto* propiedades = d.findChild<QPushButton*>(QStringLiteral("properties")); propiedades && propiedades->isEnabled()) {
                    QTimer::singleShot(0, [&] {
                        for (QWidget* w : QApplication::topLevelWidgets())
                            if (w != &d && w->isVisible() && qobject_cast<QDialog*>(w)) {
                                fallas << TextosEnIngles(w);
                                static_cast<QDialog*>(w)->reject();
                            }
                    });
                    propiedades->click();
                }
                d.hide();
            }
            return int(QDialog::Rejected);
        });
        frmMain principal;
        AbroDesdeElMenu(principal, QStringLiteral("mnuRepPedPerGeneral"));
        for (QMdiSubWindow* marco : principal.Area()->subWindowList())
            if (auto* parametros = dynamic_cast<frmParametros*>(marco->widget())) parametros->Aceptar_Click();
        Procesar();
        QWidget* vista = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("VistaPreviaReporte") && w->isVisible()) vista = w;
        QVERIFY2(vista, qPrintable(e.mensajes.mensajes.join(u"|")));
        fallas << TextosEnIngles(vista);
        for (QAction* a : vista->findChildren<QAction*>())
            if (a->text() == QLatin1String("Imprimir")) a->trigger();
        QVERIFY(vistoImprimir);
        vista->close();

        // The message boxes, as the program's message service shows them.
        ServicioMensajes* guionado = FijarServicioMensajes(nullptr);
        for (bool pregunta : {false, true}) {
            QTimer::singleShot(0, [&] {
                if (auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    fallas << TextosEnIngles(caja);
                    caja->done(QMessageBox::No);
                }
            });
            if (pregunta)
                MsgBoxSiNo(QStringLiteral("¿Desea continuar?"));
            else
                MsgBox(QStringLiteral("Listo."));
        }
        FijarServicioMensajes(guionado);

        // The calendar of a date box.
        SelectorFecha fecha;
        fecha.SetValue(QDate(2024, 12, 28));
        fecha.show();
        fallas << TextosEnIngles(fecha.calendarWidget());

        for (const QString& f : fallas) qWarning().noquote() << f;
        QVERIFY2(fallas.isEmpty(), qPrintable(QString::number(fallas.size()) + QStringLiteral(" textos en inglés")));
        principal.Area()->closeAllSubWindows();
        Procesar();
        principal.close();
        Procesar();
    }

    // The grid viewer the database tool opens sits inside the main window's
    // area, centred on the tool.
    void visorCentradoEnSuDueno() {
        Entorno e;
        ModalGuionado guion([](QDialog& d) {
            EntraPrimerUsuario(d);
            return int(QDialog::Rejected);
        });
        frmMain principal;
        principal.showMaximized();
        Procesar();
        TodosLosDerechos();
        principal.Entrada(QStringLiteral("mnuArchBaseDAtos"))->setEnabled(true);
        principal.Entrada(QStringLiteral("mnuArchBaseDAtos"))->trigger();
        Procesar();
        QCOMPARE(principal.Area()->subWindowList().size(), 1);
        QMdiSubWindow* marcoHerramienta = principal.Area()->subWindowList().first();
        auto* herramienta = dynamic_cast<frmAdministradorBaseDeDatos*>(marcoHerramienta->widget());
        QVERIFY(herramienta);
        // A table of the tree, opened in the viewer.
        QTreeWidgetItem* tabla = nullptr;
        for (QTreeWidgetItemIterator it(herramienta->TreeView); *it && !tabla; ++it)
            if ((*it)->text(0) == QLatin1String("TicketRomana")) tabla = *it;
        QVERIFY(tabla);
        herramienta->TreeView->setCurrentItem(tabla);
        herramienta->TreeView_NodeClick(tabla);
        herramienta->Command2_Click();
        Procesar();
        QMdiSubWindow* visor = nullptr;
        for (QMdiSubWindow* m : principal.Area()->subWindowList())
            if (m->widget() && m->widget()->objectName() == QLatin1String("frmDataGrid")) visor = m;
        QVERIFY(visor);
        const QRect area = principal.Area()->viewport()->rect();
        QVERIFY2(area.contains(visor->geometry()), qPrintable(QStringLiteral("%1,%2 %3x%4 en %5x%6").arg(visor->x()).arg(visor->y())
                                                               .arg(visor->width()).arg(visor->height()).arg(area.width()).arg(area.height())));
        QVERIFY((visor->geometry().center() - marcoHerramienta->geometry().center()).manhattanLength() <= 2);
        principal.Area()->closeAllSubWindows();
        Procesar();
        principal.close();
        Procesar();
    }

    // With HALVENDA_CAPTURAS naming a folder and a real display (Xvfb and a
    // window manager at 1366 × 768), the whole screen as the clerk sees it,
    // window frames included: the reception register, the client window,
    // the grid viewer over the database tool and the print dialog; and the
    // main window after the first account's second login, a menu open.
    void capturasDePantalla() {
        const QString carpeta = qEnvironmentVariable("HALVENDA_CAPTURAS");
        if (carpeta.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("sin pantalla ni carpeta de capturas");
        Entorno e;
        auto pantalla = [&](const QString& archivo, const QWidget* ventana) {
            ESPERO_PANTALLA_QUIETA(ventana);
            QCOMPARE(QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QDir(carpeta).filePath(archivo)}), 0);
        };
        ModalGuionado guion([&](QDialog& d) {
            if (EntraPrimerUsuario(d)) return int(QDialog::Accepted);
            d.show();
            if (d.objectName() == QLatin1String("frmRegistroEntrada")) pantalla(QStringLiteral("pantalla-registro-entradas.png"), &d);
            if (qobject_cast<QPrintDialog*>(&d)) {
                // With its options open, on the tab of the double-sided printing.
                for (QPushButton* b : d.findChildren<QPushButton*>())
                    if (b->text().contains(QLatin1String("Opciones"))) b->click();
                if (auto* pestanas = d.findChild<QTabWidget*>(QStringLiteral("tabs"))) pestanas->setCurrentIndex(pestanas->count() - 1);
                pantalla(QStringLiteral("pantalla-dialogo-imprimir.png"), &d);
            }
            d.hide();
            return int(QDialog::Rejected);
        });
        frmMain principal;
        principal.showMaximized();
        ESPERO_PANTALLA_QUIETA(&principal);
        // The main window after the first account's second login, its "Despacho" menu open.
        principal.Entrada(QStringLiteral("mnuCerrarSesion"))->trigger();
        ESPERO_PANTALLA_QUIETA(&principal);
        for (QAction* a : principal.menuBar()->actions())
            if (a->menu() && SinAtajo(a->text()) == QLatin1String("Despacho")) {
                principal.menuBar()->setActiveAction(a);
                pantalla(QStringLiteral("ventana-principal.png"), nullptr);
                a->menu()->hide();
            }
        ESPERO_PANTALLA_QUIETA(&principal);
        TodosLosDerechos();
        auto abro = [&](const char* entrada) {
            principal.Entrada(QString::fromUtf8(entrada))->setEnabled(true);
            principal.Entrada(QString::fromUtf8(entrada))->trigger();
            Procesar();
        };
        abro("mnuRecepEntrada");
        abro("mnuArchCli");
        pantalla(QStringLiteral("pantalla-clientes.png"), &principal);
        principal.Area()->closeAllSubWindows();
        Procesar();
        abro("mnuArchBaseDAtos");
        auto* herramienta = dynamic_cast<frmAdministradorBaseDeDatos*>(principal.Area()->subWindowList().value(0)->widget());
        QVERIFY(herramienta);
        for (QTreeWidgetItemIterator it(herramienta->TreeView); *it; ++it)
            if ((*it)->text(0) == QLatin1String("TicketRomana")) {
                herramienta->TreeView->setCurrentItem(*it);
                herramienta->TreeView_NodeClick(*it);
                herramienta->Command2_Click();
                break;
            }
        pantalla(QStringLiteral("pantalla-visor-datos.png"), &principal);
        principal.Area()->closeAllSubWindows();
        Procesar();
        abro("mnuRepPedPerGeneral");
        for (QMdiSubWindow* marco : principal.Area()->subWindowList())
            if (auto* parametros = dynamic_cast<frmParametros*>(marco->widget())) parametros->Aceptar_Click();
        Procesar();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("VistaPreviaReporte") && w->isVisible()) {
                for (QAction* a : w->findChildren<QAction*>())
                    if (a->text() == QLatin1String("Imprimir")) a->trigger();
                w->close();
            }
        principal.Area()->closeAllSubWindows();
        Procesar();
        principal.close();
        Procesar();
    }
};

QTEST_MAIN(PruebaAjusteVentanas)
#include "test_ajuste_ventanas.moc"
