/*
 * Keeps the receivables ledger as rows of cell texts, each with a numeric value stored beside it,
 * plus per-row extras such as date, medium, rate and colours. It also holds the shared helpers
 * that turn codes, amounts, dates and rates into ledger text. Every setter writes the shown text
 * and the kept value together, so the rules can read values and never parse text. Row 0 is the
 * header that MontoEncabezado builds. Writes to cells outside the table are ignored and reads
 * return empty or zero. CalculoSaldo and DocumentoDe walk the data rows from 1 on.
 */
#include "receivables/LibroCuentas.h"

#include "platform/numeros/ValoresCaja.h"
#include "tables/ValorGuardado.h"

#include <cmath>
#include <cstring>

qint64 ElijoColorFondo(bool bandaAlterna) { return bandaAlterna ? kBandaMelocoton : kBandaClara; }

qint64 ElijoColorLetras(bool pagado) { return pagado ? kLetraPagado : kLetraAbierto; }

// The list position is the stored `TipoMecanismo` code, so index 5 is "Retención"
// (kMedioRetencion), 6 is "Nota de Crédito" and 10 is "Abono Previo". The static list is built on
// the first call and shared after that.
const QStringList& NombresMedios() {
    static const QStringList n{QStringLiteral("Efectivo"),        QStringLiteral("Cheque"),         QStringLiteral("T.Débito"),
                               QStringLiteral("T.Crédito"),       QStringLiteral("Depósito"),       QStringLiteral("Retención"),
                               QStringLiteral("Nota de Crédito"), QStringLiteral("Transferencia"),  QStringLiteral("C.Tiket"),
                               QStringLiteral("Otros"),           QStringLiteral("Abono Previo"),   QStringLiteral("Impuesto Municipal"),
                               QStringLiteral("Cambio USD")};
    return n;
}

// Codes below 0 or above 12 give the empty text instead of indexing past the list.
QString NombreMedio(int codigo) { return codigo >= 0 && codigo < NombresMedios().size() ? NombresMedios()[codigo] : QString(); }

// Has the same positions as NombresMedios. Only the spacing of "T. Débito", "T. Crédito" and "C.
// Tiket" differs, so a dialog's list position still equals the code.
const QStringList& TextosMedios() {
    static const QStringList t{QStringLiteral("Efectivo"),        QStringLiteral("Cheque"),        QStringLiteral("T. Débito"),
                               QStringLiteral("T. Crédito"),      QStringLiteral("Depósito"),      QStringLiteral("Retención"),
                               QStringLiteral("Nota de Crédito"), QStringLiteral("Transferencia"), QStringLiteral("C. Tiket"),
                               QStringLiteral("Otros"),           QStringLiteral("Abono Previo"),  QStringLiteral("Impuesto Municipal"),
                               QStringLiteral("Cambio USD")};
    return t;
}

QString TextoMonto(Centavos c) { return FormatoCentavos(c); }

Centavos CentavosDe(const QString& texto) { return ACentavos(LeoNumero(texto)); }

// An invalid date gives the empty text. For 5 March 2016, dia 5 gives '0','5' and ano 2016 gives
// 2016/1000=2, 2016/100%10=0, 2016/10%10=1 and 2016%10=6, which makes "05/03/2016".
QString TextoFecha(const QDate& d) {
    if (!d.isValid()) return QString();
    int dia = 0, mes = 0, ano = 0;
    d.getDate(&ano, &mes, &dia);
    // The digits written straight (the ledger writes one or two dates a
    // row); a year outside four digits as Qt writes it.
    if (ano < 1 || ano > 9999) return d.toString(QStringLiteral("dd/MM/yyyy"));
    const char16_t t[10] = {char16_t(u'0' + dia / 10), char16_t(u'0' + dia % 10), u'/', char16_t(u'0' + mes / 10), char16_t(u'0' + mes % 10), u'/',
                            char16_t(u'0' + ano / 1000), char16_t(u'0' + ano / 100 % 10), char16_t(u'0' + ano / 10 % 10), char16_t(u'0' + ano % 10)};
    return QString(reinterpret_cast<const QChar*>(t), 10);
}

// Surrounding spaces are trimmed first. Text that does not match "dd/MM/yyyy" gives an invalid
// QDate.
QDate FechaDeTexto(const QString& texto) { return QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy")); }

QString TextoTasa(double tasa) {
    // NaN and infinities are written as the rate 0.
    if (!std::isfinite(tasa)) tasa = 0;
    return TextoNumeroEntero(tasa, 0, false);
}

// NULL shows nothing. A key from 0 to 12 shows its name. Anything else shows the stored value's
// text followed by " (no existe)".
QString TextoMedio(const QVariant& guardado) {
    if (guardado.isNull()) return {};
    if (const auto codigo = ValorGuardado::Clave(guardado); codigo && *codigo >= 0 && *codigo < NombresMedios().size())
        return NombresMedios()[static_cast<int>(*codigo)];
    return TextoDeValor(guardado, ClaseValor::CodigoRegistro) + QStringLiteral(" (no existe)");
}

const QStringList& TitulosLibro() {
    // Starts with one empty title per column, so columns without a heading (keys, flags, hidden
    // values) stay blank and every ColCxC index stays valid.
    static const QStringList t = [] {
        QStringList r;
        for (int c = 0; c < ColCxC::kColumnas; ++c) r << QString();
        r[ColCxC::Fecha] = QStringLiteral("Fecha");
        r[ColCxC::Documento] = QStringLiteral("Fact/ND - Control");
        r[ColCxC::Pedido] = QStringLiteral("Pedido/Fact");
        r[ColCxC::Vence] = QStringLiteral("Vence");
        r[ColCxC::Referencia] = QStringLiteral("Referencia");
        r[ColCxC::Banco] = QStringLiteral("Banco/Descrip");
        r[ColCxC::Medio] = QStringLiteral("Tipo/Medio");
        r[ColCxC::Cod] = QStringLiteral("Cod");
        r[ColCxC::Debe] = QStringLiteral("Debe");
        r[ColCxC::Haber] = QStringLiteral("Haber");
        r[ColCxC::Saldo] = QStringLiteral("Saldo");
        return r;
    }();
    return t;
}

// There are 35 entries, in ColCxC order: for example, index 7 (Fecha) is 930 and index 8
// (Documento) is 2265.
const QVector<int>& AnchosLibro() {
    // Every column as wide as its widest value: dates; documents (picture,
    // series letter, eight-digit number and control number); orders and
    // references of eight digits with their picture; the longest payment
    // medium ("Impuesto Municipal"); eight-digit codes; amounts to
    // 99.999.999.999,99, the running balance (a sum of them) to
    // -999.999.999.999,99; bank names such as
    // "BANCO NACIONAL DE CRÉDITO". Longer names and descriptions show whole
    // in a tooltip.
    static const QVector<int> a{0,    0,    0,    0, 0, 250, 0, 930, 2265, 1170, 930, 1380, 2700, 1530, 300, 0, 840, 0,
                                1500, 1500, 1710, 0, 0, 0, 0, 0,   0, 0,   300,  300,  0,   0,    0,    0,    0};
    return a;
}

LibroCuentas::LibroCuentas() { MontoEncabezado(); }

// Drops every data row as well, so a reload starts from the header alone. The header's kept values
// stay 0.
void LibroCuentas::MontoEncabezado() {
    filas_.clear();
    Fila encabezado;
    for (int c = 0; c < ColCxC::kColumnas; ++c) encabezado.textos[c] = TitulosLibro()[c];
    filas_.push_back(encabezado);
}

// Clamps to 1 so the header row always survives. New rows start with empty texts, zero values, a
// white back colour and the grid's own text colour.
void LibroCuentas::SetRows(int n) {
    if (n < 1) n = 1;
    filas_.resize(n);
}

int LibroCuentas::AgregoFila() {
    filas_.emplace_back();
    return Rows() - 1;
}

// Clamped to 1..Rows(), so nothing is inserted above the header; an index of Rows() appends.
void LibroCuentas::InsertoFila(int fila) {
    if (fila < 1) fila = 1;
    if (fila > Rows()) fila = Rows();
    filas_.insert(fila, Fila{});
}

QString LibroCuentas::TextMatrix(int fila, int col) const { return Valida(fila, col) ? filas_[fila].textos[col] : QString(); }

// Clears the kept value so Monto and Clave read 0 for plain text. On the rate column it also
// clears the rate.
void LibroCuentas::SetTextMatrix(int fila, int col, const QString& texto) {
    if (!Valida(fila, col)) return;
    filas_[fila].textos[col] = texto;
    filas_[fila].valores[col] = 0;
    if (col == ColCxC::Tasa) filas_[fila].tasa = 0;
}

void LibroCuentas::SetMonto(int fila, int col, Centavos c) {
    if (!Valida(fila, col)) return;
    filas_[fila].textos[col] = TextoMonto(c);
    filas_[fila].valores[col] = c;
}

Centavos LibroCuentas::Monto(int fila, int col) const { return Valida(fila, col) ? filas_[fila].valores[col] : 0; }

void LibroCuentas::SetClave(int fila, int col, qint64 valor) {
    if (!Valida(fila, col)) return;
    filas_[fila].textos[col] = TextoEntero(valor);
    filas_[fila].valores[col] = valor;
}

qint64 LibroCuentas::Clave(int fila, int col) const { return Valida(fila, col) ? filas_[fila].valores[col] : 0; }

// Only the last rate's text is cached. For rows at 0.16, 0.16 and 0.08, the text is formatted for
// the first and third rows only. memcmp compares bit patterns, and the null text forces formatting
// on the first call, even for 0.
void LibroCuentas::SetTasa(int fila, double tasa) {
    if (!Valida(fila, ColCxC::Tasa)) return;
    if (!std::isfinite(tasa)) tasa = 0;
    // The documents of a ledger share a few rates: each one's text is made once.
    if (std::memcmp(&tasa, &ultimaTasa_, sizeof tasa) != 0 || textoUltimaTasa_.isNull()) {
        ultimaTasa_ = tasa;
        textoUltimaTasa_ = TextoTasa(tasa);
    }
    filas_[fila].textos[ColCxC::Tasa] = textoUltimaTasa_;
    filas_[fila].tasa = tasa;
}

double LibroCuentas::Tasa(int fila) const { return Valida(fila, ColCxC::Tasa) ? filas_[fila].tasa : 0.0; }

void LibroCuentas::FijoValor(int fila, int col, qint64 valor, const QString& texto) {
    if (!Valida(fila, col)) return;
    filas_[fila].textos[col] = texto;
    filas_[fila].valores[col] = valor;
}

// Ninguna shows an empty cell with value 0.
void LibroCuentas::SetClase(int fila, ClaseFila clase) {
    const int v = static_cast<int>(clase);
    FijoValor(fila, ColCxC::Clase, v, v == 0 ? QString() : QString::number(v));
}

ClaseFila LibroCuentas::Clase(int fila) const {
    const qint64 v = Valor(fila, ColCxC::Clase);
    // Any value other than 1, 2 or 3 reads as Ninguna.
    return v >= 1 && v <= 3 ? static_cast<ClaseFila>(v) : ClaseFila::Ninguna;
}

void LibroCuentas::SetPagado(int fila, bool pagado) {
    FijoValor(fila, ColCxC::Pagado, pagado ? 1 : 0, pagado ? QStringLiteral("1") : QStringLiteral("0"));
}

void LibroCuentas::SetMarca(int fila, bool marcada) {
    FijoValor(fila, ColCxC::Marca, marcada ? 1 : 0, marcada ? QStringLiteral("1") : QStringLiteral("0"));
}

void LibroCuentas::SetLetra(int fila, bool factura) {
    // The value is the character code, which EsFactura and EsNotaDebito compare with 'F' and 'D'.
    // A row never given a letter holds 0 and is neither.
    FijoValor(fila, ColCxC::Letra, factura ? 'F' : 'D', factura ? QStringLiteral("F") : QStringLiteral("D"));
}

// A non-local row shows an empty cell, not "0".
void LibroCuentas::SetLocal(int fila, bool local) { FijoValor(fila, ColCxC::Local, local ? 1 : 0, local ? QStringLiteral("1") : QString()); }

void LibroCuentas::SetRetenciones(int fila, int retenciones) {
    if (Valida(fila, 0)) filas_[fila].retenciones = retenciones;
}

void LibroCuentas::SetNombre(int fila, const QString& nombre) {
    if (Valida(fila, 0)) filas_[fila].nombre = nombre;
}

void LibroCuentas::SetLeido(int fila, const TablaVentas::FilaCobro& leido) {
    if (Valida(fila, 0)) filas_[fila].leido = leido;
}

TablaVentas::FilaCobro LibroCuentas::Leido(int fila) const { return Valida(fila, 0) ? filas_[fila].leido : TablaVentas::FilaCobro{}; }

// A name kept from the load wins. Otherwise the code names the row, and any row whose letter is
// not 'F' is called a debit note.
QString LibroCuentas::Nombre(int fila) const {
    if (!Valida(fila, 0)) return QString();
    if (!filas_[fila].nombre.isEmpty()) return filas_[fila].nombre;
    return NombreDocumentoPorCodigo(EsFactura(fila), Clave(fila, ColCxC::CodigoRegistro));
}

QString NombreDocumentoPorCodigo(bool factura, qint64 codigo) {
    return (factura ? QStringLiteral("La factura de código ") : QStringLiteral("La nota de débito de código ")) + QString::number(codigo);
}

// Matching ignores letter case. "ISLR" and "Municipal" count only when "Ret" is also present. "Ret
// ISLR 2%" gives 2, and "CR: 0012 Ret Municipal" gives 1|4 = 5.
int RetencionesDeReferencia(const QString& cheque) {
    auto tiene = [&](const char* t) { return cheque.contains(QLatin1String(t), Qt::CaseInsensitive); };
    int r = 0;
    if (tiene("CR: ")) r |= kRetencionIVA;
    if (tiene("Ret")) {
        if (tiene("ISLR")) r |= kRetencionISLR;
        if (tiene("Municipal")) r |= kRetencionMunicipal;
    }
    return r;
}

// Goes through SetTextMatrix, so the column's kept value is zeroed and the date lives only in the
// row's `fecha`. An invalid date shows empty.
void LibroCuentas::SetFecha(int fila, const QDate& fecha) {
    if (!Valida(fila, ColCxC::Fecha)) return;
    SetTextMatrix(fila, ColCxC::Fecha, TextoFecha(fecha));
    filas_[fila].fecha = fecha;
}

QDate LibroCuentas::Fecha(int fila) const { return Valida(fila, 0) ? filas_[fila].fecha : QDate(); }

void LibroCuentas::SetPedido(int fila, const QString& pedido) {
    if (!Valida(fila, ColCxC::Pedido)) return;
    SetTextMatrix(fila, ColCxC::Pedido, pedido);
    filas_[fila].pedido = pedido;
}

QString LibroCuentas::Pedido(int fila) const { return Valida(fila, 0) ? filas_[fila].pedido : QString(); }

// `medio` is kept even when the cell shows the stored value's text, so Medio can return a code
// that differs from what the cell reads.
void LibroCuentas::SetMedio(int fila, int medio, const QVariant& guardado) {
    if (!Valida(fila, ColCxC::Medio)) return;
    SetTextMatrix(fila, ColCxC::Medio, guardado.isValid() ? TextoMedio(guardado) : NombreMedio(medio));
    filas_[fila].medio = medio;
}

int LibroCuentas::Medio(int fila) const { return Valida(fila, 0) ? filas_[fila].medio : -1; }

// Writes the decimal text and key of column 31 and also keeps the optional, which stays empty on
// rows never given one.
void LibroCuentas::SetExterno(int fila, qint64 externo) {
    if (!Valida(fila, ColCxC::Externo)) return;
    SetClave(fila, ColCxC::Externo, externo);
    filas_[fila].externo = externo;
}

std::optional<qint64> LibroCuentas::Externo(int fila) const { return Valida(fila, 0) ? filas_[fila].externo : std::nullopt; }

void LibroCuentas::SetDescripcion(int fila, const QString& descripcion) {
    if (!Valida(fila, ColCxC::Descripcion)) return;
    SetTextMatrix(fila, ColCxC::Descripcion, descripcion);
    filas_[fila].descripcion = descripcion;
}

QString LibroCuentas::Descripcion(int fila) const { return Valida(fila, 0) ? filas_[fila].descripcion : QString(); }

void LibroCuentas::SetPrevioPendiente(int fila, bool pendiente) {
    if (!Valida(fila, ColCxC::Documento)) return;
    // The pending state is shown in the document column's text, while the flag is kept separately
    // for PrevioPendiente.
    SetTextMatrix(fila, ColCxC::Documento, pendiente ? QStringLiteral(" Pendiente") : QStringLiteral(" Asignado"));
    filas_[fila].previoPendiente = pendiente;
}

bool LibroCuentas::PrevioPendiente(int fila) const { return Valida(fila, 0) && filas_[fila].previoPendiente; }

int LibroCuentas::Picture(int fila, int col) const { return Valida(fila, col) ? filas_[fila].imagenes[col] : 0; }

void LibroCuentas::SetPicture(int fila, int col, int imagen) {
    if (Valida(fila, col)) filas_[fila].imagenes[col] = imagen;
}

// Rows outside the table read white, matching a new row's default.
qint64 LibroCuentas::BackColor(int fila) const { return fila >= 0 && fila < Rows() ? filas_[fila].fondo : 0xFFFFFF; }

qint64 LibroCuentas::ForeColor(int fila) const { return fila >= 0 && fila < Rows() ? filas_[fila].letra : kLetraPredeterminada; }

// The header row and rows outside the table are never painted. The colour number is also stored as
// a key in column 22.
void LibroCuentas::PintoFila(int fila, qint64 color) {
    if (fila < 1 || fila >= Rows()) return;
    filas_[fila].fondo = color;
    SetClave(fila, ColCxC::Color, color);
}

void LibroCuentas::PintoLetrasFila(int fila, qint64 color) {
    if (fila < 1 || fila >= Rows()) return;
    filas_[fila].letra = color;
}

// Without data rows there is nothing to sum. With Debe 100,00 on row 1 and Haber 30,00 on row 2,
// Saldo reads 100,00 and then 70,00. A row with neither amount carries the balance forward.
void LibroCuentas::CalculoSaldo() {
    if (Rows() < 2) return;
    Centavos saldo = 0;
    for (int f = 1; f < Rows(); ++f) {
        // An empty Debe or Haber cell adds nothing, because text written alone leaves the value at
        // 0 anyway.
        if (!TextMatrix(f, ColCxC::Debe).isEmpty()) saldo += Monto(f, ColCxC::Debe);
        if (!TextMatrix(f, ColCxC::Haber).isEmpty()) saldo -= Monto(f, ColCxC::Haber);
        SetMonto(f, ColCxC::Saldo, saldo);
    }
}

// Starts at `fila` itself, so a document row returns its own index. The walk stops at row 1, and 0
// means no document lies above.
int LibroCuentas::DocumentoDe(int fila) const {
    for (int f = fila; f >= 1; --f)
        if (EsDocumento(f)) return f;
    return 0;
}
