// Every window the main menu opens, with the font the program ships: each
// label, button, check box, frame title, tab and grid header shows its whole
// text, and each cell of a number, date or document column shows its whole
// value; child windows open at least at their design size, and fixed
// windows cannot be resized nor maximised.
#include "admin/RegistroAdministracion.h"
#include "core/Programa.h"
#include "core/Registro.h"
#include "core/Sesion.h"
#include "core/VentanaPrincipal.h"
#include "core/frmBuscador.h"
#include "core/frmLogin.h"
#include "invoicing/RegistroFacturacion.h"
#include "masterdata/RegistroMaestros.h"
#include "orders/RegistroPedidos.h"
#include "orders/frmBuscarPedido.h"
#include "platform/Grilla.h"
#include "platform/Letra.h"
#include "receivables/RegistroCuentasPorCobrar.h"
#include "receivables/frmCuentasPorCobrar.h"
#include "receptions/RegistroRecepciones.h"
#include "reports/RegistroReportes.h"
#include "support/Apoyo.h"
#include "support/Semillas.h"
#include "weighing/RegistroPesaje.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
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
#include <QtTest>

namespace {

QString SinAtajo(QString t) {
    // "&&" is a literal ampersand; a single "&" marks the shortcut and is not drawn.
    t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    t.remove(QLatin1Char('&'));
    t.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return t;
}

int AnchoTexto(const QFontMetrics& fm, const QString& t) {
    int ancho = 0;
    for (const QString& línea : t.split(QLatin1Char('\n'))) ancho = std::max(ancho, fm.horizontalAdvance(línea));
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
            if (!EsValor(x)) continue;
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
            const int falta = t->itemDelegateForIndex(i)->sizeHint(op, i).width();
            // The grid line takes the last pixel of the column.
            if (falta > ancho - (t->showGrid() ? 1 : 0))
                fallas << QStringLiteral("%1 fila %2 columna %3 \"%4\": %5 px de %6").arg(Nombre(ventana, t)).arg(r).arg(c).arg(x).arg(ancho).arg(falta);
        }
    }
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
            const QString visible = l->buddy() ? SinAtajo(t) : t;
            const QRect r = l->contentsRect();
            const int ancho = r.width() - 2 * l->margin() - std::max(0, l->indent());
            const int falta = AnchoTexto(fm, visible.trimmed());
            const int líneas = int(visible.count(QLatin1Char('\n'))) + 1;
            if (falta > ancho)
                fallas << QStringLiteral("%1 \"%2\": %3 px de %4").arg(Nombre(ventana, l), t).arg(ancho).arg(falta);
            else if (fm.height() * líneas > r.height() + 2)
                fallas << QStringLiteral("%1 \"%2\": alto %3 de %4").arg(Nombre(ventana, l), t).arg(r.height()).arg(fm.height() * líneas);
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
            if (b->text().trimmed().isEmpty()) continue;
            int falta = AnchoTexto(fm, SinAtajo(b->text()).trimmed()) + 4;
            if (!b->icon().isNull()) falta += b->iconSize().width() + 4;
            if (falta > b->width())
                fallas << QStringLiteral("%1 \"%2\": %3 px de %4").arg(Nombre(ventana, b), b->text()).arg(b->width()).arg(falta);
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
        }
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

int SiembroDatos() {
    const int cliente = AgregarCliente({.nombre = QStringLiteral("AGROPECUARIA EL LLANO")});
    const int producto = AgregarProducto({.nombre = QStringLiteral("ALIMENTO ENGORDE"), .precio = 150.55});
    const int sacos = AgregarProducto({.nombre = QStringLiteral("ALIMENTO SACOS"), .tamañoLote = 40, .precio = 88.25});
    const int chofer = AgregarChofer(QStringLiteral("JOSE PEREZ"), QStringLiteral("V-12345678"));
    const int vehículo = AgregarVehículo({.placas = QStringLiteral("A12BC3D")});
    AgregarPedido({.cliente = cliente, .número = 12345678, .líneas = {Granel(producto, 45000), Sacos(sacos, 1200)}});
    const int pesado = AgregarPedido({.cliente = cliente, .número = 12345679, .líneas = {Granel(producto, 45000)},
                                      .pesado = true, .chofer = chofer, .vehiculo = vehículo, .pesoInicial = 14850});
    AgregarPedido({.cliente = cliente, .número = 12345680, .local = true, .líneas = {Granel(producto, 38000)},
                   .autorizado = true, .chofer = chofer, .vehiculo = vehículo, .pesoInicial = 14850});
    const int aMedias = AgregarPedido({.cliente = cliente, .número = 12345681,
                                       .líneas = {Granel(producto, 45000), Granel(producto, 20000), Sacos(sacos, 600)},
                                       .autorizado = true, .chofer = chofer, .vehiculo = vehículo, .pesoInicial = 14850,
                                       .guía = QStringLiteral("12345678")});
    AgregarTicket({.pedido = aMedias, .pedidoDetalle = LíneasDePedido(aMedias).value(0), .chofer = chofer, .vehiculo = vehículo,
                   .pesoInicial = 14850, .pesoFinal = 59850, .número = 87654322});
    AgregarTicket({.pedido = pesado, .pedidoDetalle = LíneasDePedido(pesado).value(0), .chofer = chofer, .vehiculo = vehículo,
                   .pesoInicial = 14850, .pesoFinal = 59850, .número = 87654321});
    const int factura = AgregarFactura({.cliente = cliente, .fecha = kAhora.date().addDays(-40), .factura = 12345678, .control = 12345678,
                                        .líneas = {{.producto = producto, .kilos = 45000, .precio = 150.55}}});
    AgregarNotaDébito({.venta = factura, .monto = 1234567.89, .número = QStringLiteral("12345678")});
    AgregarAbono({.venta = factura, .monto = 99999999.99, .fecha = kAhora.date().addDays(-10), .cheque = QStringLiteral("12345678")});
    AgregarRecepción({.tipo = 1, .número = 12345678, .pesoInicial = 45000, .pesoFinal = 14850});
    return cliente;
}

struct Entorno {
    CarpetaPrueba carpeta;
    MensajesGuionados mensajes;
    RelojFijo reloj{kAhora};
    Entorno() {
        LimpiarRegistro();
        RegistrarPedidos();
        RegistrarPesaje();
        RegistrarRecepciones();
        RegistrarFacturación();
        RegistrarCuentasPorCobrar();
        RegistrarReportes();
        RegistrarMaestros();
        RegistrarAdministración();
        cliente = SiembroDatos();
    }
    int cliente = 0;
    ~Entorno() { LimpiarRegistro(); }
};

void TodosLosDerechos() {
    Sesión.UsuarioActual = 1;
    Sesión.PuedePesarManual = Sesión.PuedeFacturarLocal = Sesión.PuedeAnularPedidoPesado = true;
    Sesión.PuedeAnularPedidoFacturado = Sesión.PuedeReactivarPedidos = Sesión.PuedeVerOperLocales = true;
    Sesión.PuedeCobrar = Sesión.PuedeImprimirLocales = Sesión.PuedeVerLocalesMonitor = true;
    Sesión.PuedeEliminarRecepcion = Sesión.PuedeModificarUbicación = Sesión.PuedeCambiarMaterialRecep = true;
}

// Entries that open no window of their own.
bool AbreVentana(const QString& nombre) {
    return nombre != QLatin1String("mnuSistSalir") && nombre != QLatin1String("mnuCerrarSesion");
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

    void todasLasVentanasMuestranSusTextos() {
        Entorno e;
        QStringList fallas, vistas;
        // HALVENDA_CAPTURAS names a folder: the windows of the README are saved there as they open.
        const QString capturas = qEnvironmentVariable("HALVENDA_CAPTURAS");
        auto capturo = [&](QWidget* w, const QString& archivo) {
            if (!capturas.isEmpty()) QVERIFY(w->grab().save(QDir(capturas).filePath(archivo)));
        };
        bool eligeCliente = false, pesajeCapturado = false;
        ModalGuionado guion([&](QDialog& d) {
            if (auto* login = dynamic_cast<frmLogin*>(&d)) {
                login->Listo = true;
                login->ElUsuario = 1;
            }
            d.show();
            Procesar();
            vistas << d.objectName();
            fallas << Desajustes(&d);
            if (d.objectName() == QLatin1String("frmPesarCarga") && !pesajeCapturado) {
                capturo(&d, QStringLiteral("pesaje.png"));
                pesajeCapturado = true;
            }
            d.hide();
            if (auto* b = dynamic_cast<frmBuscador*>(&d); b && eligeCliente) {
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
        TodosLosDerechos();
        for (const QString& n : principal.NombresEntradas()) {
            QAction* a = principal.Entrada(n);
            if (!a || a->menu() || !AbreVentana(n)) continue;
            a->setEnabled(true);
            a->trigger();
            Procesar();
            if (n == QLatin1String("mnuOperEdicPed")) capturo(&principal, QStringLiteral("buscador-pedidos.png"));
            // The ledger of the seeded client.
            for (QMdiSubWindow* marco : principal.Área()->subWindowList())
                if (auto* cuentas = dynamic_cast<frmCuentasPorCobrar*>(marco->widget())) {
                    eligeCliente = true;
                    cuentas->Cliente_Click();
                    eligeCliente = false;
                    Procesar();
                    QVERIFY(cuentas->Libro.Rows() > 1);
                    capturo(&principal, QStringLiteral("cuentas-por-cobrar.png"));
                }
            // The order picker opens the windows of its operation on its first row.
            for (QMdiSubWindow* marco : principal.Área()->subWindowList())
                if (auto* lista = dynamic_cast<frmBuscarPedido*>(marco->widget()); lista && lista->Grid1->Rows() > 1) {
                    lista->Grid1->SetRow(1);
                    lista->Grid1_DblClick();
                    Procesar();
                }
            for (QMdiSubWindow* marco : principal.Área()->subWindowList()) {
                if (!marco->widget()) continue;
                vistas << marco->widget()->objectName();
                fallas << Desajustes(marco->widget());
            }
            principal.Área()->closeAllSubWindows();
            Procesar();
        }
        fallas.removeDuplicates();
        vistas.removeDuplicates();
        qInfo().noquote() << "Ventanas revisadas:" << vistas.join(u", ");
        for (const QString& f : fallas) qWarning().noquote() << f;
        QVERIFY(vistas.size() >= 25);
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
        QTest::addColumn<QSize>("diseño");
        QTest::addColumn<bool>("fija");
        QTest::newRow("buscador de pedidos") << "mnuOperEdicPed" << "frmBuscarPedido"
                                             << QSize(PixelesDeTwips(14800), PixelesDeTwips(7000)) << false;
        QTest::newRow("cuentas por cobrar") << "mnuOperCxC" << "frmCuentasPorCobrar"
                                            << QSize(PixelesDeTwips(15300), PixelesDeTwips(9600)) << true;
        QTest::newRow("reportes") << "mnuRepCuentasCxCresumen" << "frmParámetros" << QSize(470, 200) << true;
        QTest::newRow("herramienta de base de datos") << "mnuArchBaseDAtos" << "frmAdministradorBaseDeDatos"
                                                      << QSize(1008, 596) << true;
    }
    void ventanasHijasASuTamano() {
        QFETCH(QString, entrada);
        QFETCH(QString, ventana);
        QFETCH(QSize, diseño);
        QFETCH(bool, fija);
        Entorno e;
        ModalGuionado guion([](QDialog& d) {
            if (auto* login = dynamic_cast<frmLogin*>(&d)) {
                login->Listo = true;
                login->ElUsuario = 1;
            }
            return int(QDialog::Rejected);
        });
        frmMain principal;
        principal.show();
        Procesar();
        TodosLosDerechos();
        principal.Entrada(entrada)->setEnabled(true);
        principal.Entrada(entrada)->trigger();
        Procesar();
        const QList<QMdiSubWindow*> marcos = principal.Área()->subWindowList();
        QCOMPARE(marcos.size(), 1);
        QMdiSubWindow* marco = marcos.first();
        QWidget* w = marco->widget();
        QCOMPARE(w->objectName(), ventana);
        QVERIFY2(w->width() >= diseño.width() && w->height() >= diseño.height(),
                 qPrintable(QStringLiteral("%1 × %2").arg(w->width()).arg(w->height())));
        QVERIFY(marco->contentsRect().width() >= diseño.width());
        QVERIFY(marco->contentsRect().height() >= diseño.height());
        const Qt::WindowFlags f = marco->windowFlags();
        if (fija) {
            QCOMPARE(w->size(), diseño);
            QVERIFY(!(f & Qt::WindowMaximizeButtonHint));
            QVERIFY(!(f & Qt::WindowMinimizeButtonHint));
            QCOMPARE(marco->minimumSize(), marco->maximumSize());
            marco->resize(marco->size() + QSize(200, 200));
            QCOMPARE(w->size(), diseño);
        }
        principal.Área()->closeAllSubWindows();
        Procesar();
        principal.close();
        Procesar();
    }
};

QTEST_MAIN(PruebaAjusteVentanas)
#include "test_ajuste_ventanas.moc"
