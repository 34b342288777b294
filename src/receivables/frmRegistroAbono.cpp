/*
 * Collects one payment entry for the selection made in the ledger. A summary panel and 22 numbered
 * boxes, t_[0] to t_[21], are spread over five tabs: payment, IVA, ISLR and municipal retentions,
 * and credit note. MuestroSeleccion stores the selection's totals in cents through TomoSeleccion
 * and shows them through enlace_, which binds the summary labels and boxes 0, 6 and 8.
 * Aceptar_Click snapshots the boxes with Campos, checks them with ValidoAbono against those stored
 * totals, and asks for confirmation. It then copies the result into the dialog's fields and, when
 * Registrar is set, books through the binding, closing only when booking succeeds.
 */
#include "receivables/frmRegistroAbono.h"

#include "platform/sqlite/BaseDatos.h"
#include "platform/controles/GrillaDatos.h"
#include "platform/controles/Imagenes.h"
#include "platform/controles/Mensajes.h"
#include "platform/numeros/Numeros.h"
#include "platform/serie/Reloj.h"
#include "platform/controles/SelectorFecha.h"
#include "receivables/CajasTexto.h"
#include "receivables/LibroCuentas.h"

#include <QComboBox>
#include <QFontMetrics>
#include <algorithm>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSizePolicy>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Boxes of several lines, and the amount boxes (right-aligned).
constexpr int kNotas[] = {3, 5, 11, 16, 21};
// Box 6 is right-aligned separately, as a read-only box. Every index here, and 2, 6, 13 and 14, is
// cast to QLineEdit below, so none of them may ever appear in kNotas.
constexpr int kMontos[] = {0, 7, 8, 9, 12, 15, 17, 18};

// Does a linear search over kNotas: EsNota(5) is true, so box 5 becomes a CajaNota, while
// EsNota(6) is false, so box 6 stays a QLineEdit.
bool EsNota(int i) { return std::find(std::begin(kNotas), std::end(kNotas), i) != std::end(kNotas); }

// Builds one value label of the summary panel, named as the member it fills, navy and
// right-aligned.
QLabel* ValorResumen(QWidget* padre, const char* nombre, const QString& inicial) {
    auto* l = new QLabel(inicial, padre);
    l->setObjectName(QString::fromUtf8(nombre));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setStyleSheet(QStringLiteral("color: #000080;"));
    // As wide as the widest value, so the captions keep the rest of the row:
    // a total of several of the largest amounts, or the selected document as
    // the ledger writes it (three blanks, its kind, eight-digit number and
    // control number). Every value the same width keeps the amounts aligned.
    const QFontMetrics fm = l->fontMetrics();
    // Adds two pixels to the wider of the two sample texts.
    l->setFixedWidth(std::max(fm.horizontalAdvance(QStringLiteral("-999.999.999.999,99")),
                              fm.horizontalAdvance(QStringLiteral("   D 99999999-99999999"))) +
                     2);
    return l;
}

QLabel* Rotulo(QWidget* padre, const QString& texto) { return new QLabel(texto, padre); }

}  // namespace

frmRegistroAbono::frmRegistroAbono(QWidget* parent) : Ventana(parent) {
    setObjectName(QStringLiteral("frmRegistroAbono"));
    setWindowTitle(QStringLiteral("Registrando Abono"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* raiz = new QVBoxLayout(this);

    // ---- Summary panel: caption, a leader of dots, the value.
    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::StyledPanel);
    auto* resumen = new QGridLayout(Picture1);
    resumen->setVerticalSpacing(1);
    resumen->setColumnStretch(0, 1);
    int filaResumen = 0;
    // Each call appends one grid row: the caption padded with 120 dots in the stretching column 0,
    // and the value in column 1. The Ignored horizontal policy lets the dots be cut off instead of
    // widening the panel.
    auto fila = [&](const QString& rotulo, QLabel*& valor, const char* nombre, const QString& inicial) {
        auto* r = new QLabel(rotulo + QLatin1Char(' ') + QString(120, QLatin1Char('.')), Picture1);
        r->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // The caption itself always whole; the dots fill what is left.
        r->setMinimumWidth(r->fontMetrics().horizontalAdvance(rotulo) + 2 * r->margin());
        valor = ValorResumen(Picture1, nombre, inicial);
        resumen->addWidget(r, filaResumen, 0);
        resumen->addWidget(valor, filaResumen, 1);
        ++filaResumen;
    };
    const QString cero = QStringLiteral("0,00");
    const QString ninguno = QStringLiteral("0");
    fila(QStringLiteral("Deuda Total del Cliente:"), VerMontoTotalDeudaCliente, "VerMontoTotalDeudaCliente", cero);
    fila(QStringLiteral("Deuda Seleccionada:"), VerMontoTotalDeudaSeleccionada, "VerMontoTotalDeudaSeleccionada", cero);
    fila(QStringLiteral("Abonos a lo Seleccionado:"), VerMontoTotalAbonado, "VerMontoTotalAbonado", cero);
    fila(QStringLiteral("Cantidad de Facturas Pendientes Seleccionadas:"), VerFacturasSeleccionadas, "VerFacturasSeleccionadas", ninguno);
    fila(QStringLiteral("Cantidad de Facturas Pendientes No Seleccionadas:"), VerFacturasNoSeleccionadas, "VerFacturasNoSeleccionadas", ninguno);
    // The selected document starts blank; the other values start at zero.
    fila(QStringLiteral("Factura Seleccionada:"), VerFacturaSeleccionada, "VerFacturaSeleccionada", QString());
    fila(QStringLiteral("Retenciones de IVA encontradas:"), VerCantidadRetencionesIVA, "VerCantidadRetencionesIVA", ninguno);
    fila(QStringLiteral("Retenciones de ISLR encontradas:"), VerCantidadRetencionesISLR, "VerCantidadRetencionesISLR", ninguno);
    fila(QStringLiteral("Retenciones de Municipales encontradas:"), VerCantidadRetencionesMun, "VerCantidadRetencionesMun", ninguno);
    fila(QStringLiteral("Base Imponible Seleccionada:"), VerMontoBaseTotal, "VerMontoBaseTotal", cero);
    fila(QStringLiteral("Monto Exento Seleccionado:"), VerMontoExentoAumulado, "VerMontoExentoAumulado", cero);
    fila(QStringLiteral("Monto Impuesto Seleccionado:"), VerMontoImpuestoAcumulado, "VerMontoImpuestoAcumulado", cero);
    raiz->addWidget(Picture1);

    // ---- The boxes.
    for (int i = 0; i < 22; ++i) {
        // Boxes whose index is in kNotas are multi-line CajaNota, and every other box is a
        // single-line QLineEdit. Texto and FijoTexto hide this difference.
        QWidget* w = nullptr;
        if (EsNota(i))
            w = new CajaNota(this, 200);
        else
            w = new QLineEdit(this);
        w->setObjectName(QStringLiteral("T(%1)").arg(i));
        t_[i] = w;
    }
    for (int i : kMontos) static_cast<QLineEdit*>(t_[i])->setAlignment(Qt::AlignRight);
    for (int i : {0, 6, 12, 15, 17, 18, 20}) {
        QFont negrita = t_[i]->font();
        negrita.setBold(true);
        t_[i]->setFont(negrita);
    }
    for (int i : {2, 13, 14}) static_cast<QLineEdit*>(t_[i])->setMaxLength(20);
    // Box 6 is derived data: it is rewritten from Combo1's rate and the stored tax by
    // Combo1_Click, TomoSeleccion and the binding.
    static_cast<QLineEdit*>(t_[6])->setReadOnly(true);
    static_cast<QLineEdit*>(t_[6])->setAlignment(Qt::AlignRight);
    // Watching box 0 lets eventFilter reformat the amount when focus leaves it.
    t_[0]->installEventFilter(this);

    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    // The item data, 75 or 100, is the rate that RetenidoIVA receives through
    // currentData().toInt().
    Combo1->addItem(QStringLiteral("Ret IVA   75%"), 75);
    Combo1->addItem(QStringLiteral("Ret IVA 100%"), 100);
    Combo2 = new QComboBox(this);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->addItems(TextosMedios());
    // No payment medium is chosen at first, so Campos reports medio as -1 until the clerk picks
    // one.
    Combo2->setCurrentIndex(-1);
    Combo3 = new QComboBox(this);
    Combo3->setObjectName(QStringLiteral("Combo3"));
    FechaRegIVA = new SelectorFecha(this);
    FechaRegIVA->setObjectName(QStringLiteral("FechaRegIVA"));
    FechaLibroIVA = new SelectorFecha(this);
    FechaLibroIVA->setObjectName(QStringLiteral("FechaLibroIVA"));
    FechaCompISLR = new SelectorFecha(this);
    FechaCompISLR->setObjectName(QStringLiteral("FechaCompISLR"));

    // ---- Tabs.
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    // Tab visits each page's controls as they stand, top to bottom (a page's
    // controls hidden with it are passed over), then the tabs and Aceptar.
    QWidget* anterior = nullptr;
    // Builds one tab page, with a caption and a widget per row, and reparents each widget onto the
    // page. The variable anterior carries the tab chain across pages. The stretch row after the
    // last field keeps the fields at the top.
    auto pagina = [&](const QString& titulo, std::initializer_list<std::pair<const char*, QWidget*>> campos) {
        auto* p = new QWidget(SSTab1);
        auto* g = new QGridLayout(p);
        int f = 0;
        for (const auto& [rotulo, w] : campos) {
            g->addWidget(Rotulo(p, QString::fromUtf8(rotulo)), f, 0, Qt::AlignTop);
            w->setParent(p);
            g->addWidget(w, f, 1);
            if (anterior) setTabOrder(anterior, w);
            anterior = w;
            ++f;
        }
        g->setRowStretch(f, 1);
        SSTab1->addTab(p, titulo);
    };
    // The page indexes 0 to 4 follow this order: TomoSeleccion toggles tabs 1 to 4,
    // PrimeraActivacion tests tab 2 and SSTab1_Click tests tab 4, so reordering the pages breaks
    // all three.
    pagina(QStringLiteral("Abono"), {{"Monto", t_[0]}, {"Número", t_[1]}, {"Banco", t_[2]}, {"Medio", Combo2}, {"Nota", t_[3]}});
    pagina(QStringLiteral("Ret IVA"), {{"Tipo", Combo1},
                                       {"Fecha Registro", FechaRegIVA},
                                       {"Fecha Documento", FechaLibroIVA},
                                       {"Num. Comprobante", t_[4]},
                                       {"Monto Retenido", t_[6]},
                                       {"Nota", t_[5]}});
    pagina(QStringLiteral("Ret ISLR"), {{"Concepto", Combo3},
                                        {"Porcentaje", t_[7]},
                                        {"Monto Base", t_[8]},
                                        {"Substraendo", t_[9]},
                                        {"Retenido", t_[12]},
                                        {"Comprobante", t_[10]},
                                        {"Fecha Doc", FechaCompISLR},
                                        {"Nota", t_[11]}});
    pagina(QStringLiteral("Ret Municipal"), {{"Monto", t_[15]}, {"Número", t_[14]}, {"REF", t_[13]}, {"Nota", t_[16]}});
    pagina(QStringLiteral("Nota Cred"), {{"Descuento Base", t_[17]},
                                         {"Descuento Exento", t_[18]},
                                         {"Número de Nota", t_[19]},
                                         {"Número de Control", t_[20]},
                                         {"Observación", t_[21]}});
    raiz->addWidget(SSTab1);

    Aceptar = BotonImagen(this, QStringLiteral("Aceptar"), Figura::Aceptar, QStringLiteral("Aceptar"));
    raiz->addWidget(Aceptar, 0, Qt::AlignRight);
    // After the last box of the credit-note page, Tab moves to the tab bar and then to Aceptar.
    setTabOrder(anterior, SSTab1);
    setTabOrder(SSTab1, Aceptar);

    QObject::connect(Aceptar, &QPushButton::clicked, this, [this] { Aceptar_Click(); });
    QObject::connect(SSTab1, &QTabWidget::currentChanged, this, [this](int p) { SSTab1_Click(p); });
    // QComboBox::activated fires only on a user choice, so setting the index in code does not
    // trigger Combo1_Click.
    QObject::connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
    QObject::connect(Combo3, &QComboBox::activated, this, [this] { Combo3_Click(); });
    // A concept's name may be longer than the list box shows: whole in its tooltip.
    QObject::connect(Combo3, &QComboBox::currentTextChanged, Combo3, &QWidget::setToolTip);

    // Load: the first tab, today's dates, the IVA voucher pattern, the first IVA rate.
    SSTab1->setCurrentIndex(0);
    const QDate hoy = Hoy();
    FechaRegIVA->SetValue(hoy);
    FechaLibroIVA->SetValue(hoy);
    FechaCompISLR->SetValue(hoy);
    // Box 4 starts with the voucher pattern for today, and the two discount boxes start at zero.
    FijoTexto(4, PatronComprobanteIVA(hoy));
    FijoTexto(17, QStringLiteral("0,00"));
    FijoTexto(18, QStringLiteral("0,00"));
    Combo1->setCurrentIndex(0);
    // The explicit call is needed because setCurrentIndex above does not emit activated; without
    // it box 6 would stay empty until the first user choice.
    Combo1_Click();
    // Enter in a box accepts the entry, as the button does.
    Aceptar->setDefault(true);

    // What the dialog shows of the selection, bound once: after a refusal the
    // binding shows the selection as stored now in every place the clerk
    // left as it was, marks what moved and keeps what was typed.
    using R = const ResumenSeleccion&;
    // Each Enlazo pairs a widget with the text it should show for a selection.
    enlace_.Enlazo(VerMontoTotalDeudaCliente, [](R r) { return TextoMonto(r.deudaCliente); });
    enlace_.Enlazo(VerMontoTotalDeudaSeleccionada, [](R r) { return TextoMonto(r.deudaSeleccionada); });
    enlace_.Enlazo(VerMontoTotalAbonado, [](R r) { return TextoMonto(r.abonado); });
    enlace_.Enlazo(VerFacturasSeleccionadas, [](R r) { return QString::number(r.seleccionados); });
    enlace_.Enlazo(VerFacturasNoSeleccionadas, [](R r) { return QString::number(r.abiertosNoSeleccionados); });
    enlace_.Enlazo(VerFacturaSeleccionada, [](R r) { return PreparoDialogoAbono(r).facturaSeleccionada; });
    enlace_.Enlazo(VerCantidadRetencionesIVA, [](R r) { return QString::number(r.retencionesIVA); });
    enlace_.Enlazo(VerCantidadRetencionesISLR, [](R r) { return QString::number(r.retencionesISLR); });
    enlace_.Enlazo(VerCantidadRetencionesMun, [](R r) { return QString::number(r.retencionesMunicipales); });
    enlace_.Enlazo(VerMontoBaseTotal, [](R r) { return TextoMonto(r.base); });
    enlace_.Enlazo(VerMontoExentoAumulado, [](R r) { return TextoMonto(r.exento); });
    enlace_.Enlazo(VerMontoImpuestoAcumulado, [](R r) { return TextoMonto(r.impuesto); });
    enlace_.Enlazo(t_[0], [](R r) { return PreparoDialogoAbono(r).monto; });
    // Box 6 follows the rate chosen at the moment of the read, not the rate chosen when the
    // binding was made.
    enlace_.Enlazo(t_[6], [this](R r) { return RetenidoIVA(Combo1->currentData().toInt(), Dinero::EnCentavos(r.impuesto)).Texto(); });
    enlace_.Enlazo(t_[8], [](R r) { return PreparoDialogoAbono(r).baseISLR; });
    // When no Releer callback is set, the binding gets an empty optional.
    enlace_.Releo([this] { return Releer ? Releer() : std::optional<ResumenSeleccion>(); });
    // TomoSeleccion runs each time the binding takes a selection, so the stored totals stay in
    // step with what is shown.
    enlace_.AlTomar([this](R r) { TomoSeleccion(r); });

    // Sizing happens last, once every fixed width and page is in place.
    adjustSize();
    CentroEnPantalla();
    // Esc leaves the dialog as its close box does: nothing is booked.
    CerrarConEscape = true;
}

// Stores the totals first, then lets the binding show r in every bound box. TomoSeleccion writes
// box 6 itself only when enlace_.HayFila() is true.
void frmRegistroAbono::MuestroSeleccion(const ResumenSeleccion& r) {
    TomoSeleccion(r);
    enlace_.Leo(r);
}

// The cent amounts and counts stored here feed Combo1_Click and the limits of Aceptar_Click. Tab 0
// is never disabled; tabs 1 to 4 and the two discount boxes follow PreparoDialogoAbono.
void frmRegistroAbono::TomoSeleccion(const ResumenSeleccion& r) {
    const PreparacionAbono p = PreparoDialogoAbono(r);
    CantidadRetencionesIVA = r.retencionesIVA;
    CantidadRetencionesISLR = r.retencionesISLR;
    CantidadRetencionesMUN = r.retencionesMunicipales;
    CuentaNotasDebSelect = r.notasDebito;
    MontoTotalBase = Dinero::EnCentavos(r.base);
    MontoTotalImpuesto = Dinero::EnCentavos(r.impuesto);
    MontoTotalExento = Dinero::EnCentavos(r.exento);
    CuentaFactNoSelect = r.abiertosNoSeleccionados;
    CuentaFactSelect = r.seleccionados;
    MontoDeudaTotal = Dinero::EnCentavos(r.deudaCliente);
    MontoSeleccionado = Dinero::EnCentavos(r.deudaSeleccionada);
    MontoTotalAbonado = Dinero::EnCentavos(r.abonado);
    for (int t = 1; t <= 4; ++t) SSTab1->setTabEnabled(t, p.pestana[t]);
    t_[17]->setEnabled(p.descuentoBase);
    t_[18]->setEnabled(p.descuentoExento);
    // The retained IVA at the rate chosen, of the tax as now shown.
    if (enlace_.HayFila()) FijoTexto(6, RetenidoIVA(Combo1->currentData().toInt(), MontoTotalImpuesto).Texto());
}

// Boxes are read and written by index through helpers that handle both kinds of box.
QString frmRegistroAbono::Texto(int i) const { return TextoDeCaja(t_[i]); }

void frmRegistroAbono::FijoTexto(int i, const QString& texto) { FijoTextoDeCaja(t_[i], texto); }

// The ISLR concepts load only if tab 2 is enabled at the first activation, so MuestroSeleccion has
// to run before the dialog is first shown.
void frmRegistroAbono::PrimeraActivacion() {
    if (SSTab1->isTabEnabled(2)) MontoConceptos();
}

// Each concept's text is shown, and its code is kept as the item data. On a database error the
// list keeps whatever loaded before the failure. Index -1 leaves no concept chosen, which
// Combo3_Click and Campos both treat as none.
void frmRegistroAbono::MontoConceptos() {
    try {
        for (const auto& c : ConceptosISLR()) Combo3->addItem(InicioTextoCelda(c.second), c.first);
    } catch (const ErrorBD& e) {
        MsgBox(QStringLiteral("No se pudieron leer los conceptos de retención. Por favor verifique.") + QChar(13) + e.Descripcion());
    }
    Combo3->setCurrentIndex(-1);
}

void frmRegistroAbono::Combo1_Click() {
    FijoTexto(6, RetenidoIVA(Combo1->currentData().toInt(), MontoTotalImpuesto).Texto());
}

void frmRegistroAbono::Combo3_Click() {
    // A retention is computed only when a base has been typed and a concept is chosen. Otherwise
    // the ISLR boxes stay as they are.
    if (Texto(8).isEmpty() || Combo3->currentIndex() < 0) return;
    try {
        // A concept without a rate leaves boxes 7, 9 and 12 untouched.
        if (const auto p = PorcentajeConcepto(Combo3->currentData().toInt())) {
            // The rate as the retention takes it: two decimals, so box 7 and
            // box 12 show what is stored.
            FijoTexto(7, TextoPorcentaje(*p));
            FijoTexto(9, QStringLiteral("0,00"));
            // The base as typed, read once; a base that does not read retains nothing.
            const LecturaCaja base = LeoCaja(Texto(8), ReglaCajaAbono(8));
            FijoTexto(12, RetenidoISLR(*p, Dinero::EnCentavos(base.Ok() ? base.valor : 0)).Texto());
        }
    } catch (const ErrorBD& e) {
        MsgBox(QStringLiteral("No se pudo leer el concepto de retención. Por favor verifique.") + QChar(13) + e.Descripcion());
    }
}

// Every visit to tab 4 proposes fresh numbers, overwriting any numbers already typed in boxes 19
// and 20.
void frmRegistroAbono::SSTab1_Click(int pestana) {
    if (pestana == 4) PropongoNumerosNota();
}

void frmRegistroAbono::PropongoNumerosNota() {
    try {
        // The leading :: calls the free function of the same name, not this method, which would
        // otherwise recurse.
        const auto n = ::PropongoNumerosNota();
        FijoTexto(19, QString::number(n.first));
        FijoTexto(20, QString::number(n.second));
    } catch (const ErrorBD& e) {
        MsgBox(QStringLiteral("No se pudieron proponer los números de la nota. Por favor verifique.") + QChar(13) + e.Descripcion());
    }
}

// An empty box is left as it is.
void frmRegistroAbono::T0_LostFocus() {
    const QString t = Texto(0);
    if (t.isEmpty()) return;
    // A readable amount is shown in the plant's format; what does not read
    // stays as typed, for the refusal at "Aceptar".
    if (const LecturaCaja l = LeoCaja(t, ReglaCajaAbono(0)); l.Ok()) FijoTexto(0, FormatoCentavos(l.valor));
}

// Only focus leaving box 0 is acted on. The event always goes on to Ventana, so nothing is
// swallowed here.
bool frmRegistroAbono::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == t_[0] && evento->type() == QEvent::FocusOut) T0_LostFocus();
    return Ventana::eventFilter(objeto, evento);
}

// Takes a snapshot of the entry. Amount boxes are parsed into montos, with failed reads kept for
// ValidoAbono to refuse, and all other boxes go into T as text. The medium and the ISLR concept
// are -1 when none is chosen.
CamposAbono frmRegistroAbono::Campos() const {
    CamposAbono c;
    c.pestana = SSTab1->currentIndex();
    // Each amount box read once, by its own rule; the others as typed.
    for (int i = 0; i < 22; ++i) {
        if (EsCajaMonto(i))
            c.montos[i] = LeoCaja(Texto(i), ReglaCajaAbono(i));
        else
            c.T[i] = Texto(i);
    }
    c.medio = Combo2->currentIndex();
    c.porcentajeIVA = Combo1->currentData().toInt();
    c.textoIVA = Combo1->currentText();
    c.conceptoISLR = Combo3->currentIndex() < 0 ? -1 : Combo3->currentData().toInt();
    c.fechaRegistroIVA = FechaRegIVA->Value();
    c.fechaLibroIVA = FechaLibroIVA->Value();
    c.fechaComprobanteISLR = FechaCompISLR->Value();
    return c;
}

void frmRegistroAbono::Aceptar_Click() {
    // Nota is cleared first, so a refusal or a No at the confirmation leaves it empty.
    Nota.clear();
    const CamposAbono c = Campos();
    // The limits come from the totals stored by TomoSeleccion, not from what the labels show.
    const LimitesAbono l{MontoSeleccionado, CuentaFactNoSelect, MontoTotalImpuesto, MontoTotalBase, MontoTotalExento};
    if (const auto r = ValidoAbono(c, l)) {
        MsgBox(r->mensaje);
        if (r->caja >= 0) t_[r->caja]->setFocus();
        return;
    }
    // The seed carries the dates and ISLR fields of an earlier accepted entry into
    // ResultadosAbono, for example on a second Aceptar after a refused write.
    AbonoEnCurso inicial;
    inicial.LaFechaRegistro = LaFechaRegistro;
    inicial.LaFechaDocumento = LaFechaDocumento;
    inicial.ElPorcRetIVA = ElPorcRetIVA;
    inicial.ElPorcRetISLR = ElPorcRetISLR;
    inicial.ElConceptoISLR = ElConceptoISLR;
    inicial.LaBaseISLR = LaBaseISLR;
    inicial.ElSustraendo = ElSustraendo;
    inicial.ElMontoISLR = ElMontoISLR;
    inicial.ElCompISLR = ElCompISLR;
    const AbonoEnCurso a = ResultadosAbono(c, l, inicial, Hoy());
    // A No keeps the dialog open with the boxes as typed, and every field except Nota unchanged.
    if (!Pregunta(PreguntaAbono(a))) return;
    // The fields are filled before Registrar runs, so Registrar already sees this entry's values
    // in them.
    ElTipo = a.ElTipo;
    ElMonto = a.ElMonto;
    ElMontoExento = a.ElMontoExento;
    ElNumero = a.ElNumero;
    ElBanco = a.ElBanco;
    ElMedio = a.ElMedio;
    Nota = a.Nota;
    LaFechaRegistro = a.LaFechaRegistro;
    LaFechaDocumento = a.LaFechaDocumento;
    ElPorcRetIVA = a.ElPorcRetIVA;
    ElPorcRetISLR = a.ElPorcRetISLR;
    ElConceptoISLR = a.ElConceptoISLR;
    LaBaseISLR = a.LaBaseISLR;
    ElSustraendo = a.ElSustraendo;
    ElMontoISLR = a.ElMontoISLR;
    ElCompISLR = a.ElCompISLR;
    // A failed write keeps the dialog and its boxes as typed; a refused one
    // (a selected document changed elsewhere) shows the selection as stored
    // now beside what was typed, so that Aceptar again books what is shown.
    if (Registrar) {
        bool hecho = false;
        // Stays open unless the binding reports Guardado and Registrar returned true. Without
        // Registrar, the dialog closes here and booking is left to the caller.
        if (enlace_.Guardo([&](const ResumenSeleccion&) { hecho = Registrar(); }) != EnlaceCajas::Guardado || !hecho) return;
    }
    // Listo becomes true only on this path, just before accept.
    Listo = true;
    accept();
}
