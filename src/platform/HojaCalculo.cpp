/*
 * Writes one worksheet to an xlsx file through libxlsxwriter, and opens files with the desktop's
 * handler. The constructor creates the workbook and its sheet. Cell and column writes do nothing
 * when either one failed. The first error of any call is kept, so later errors never replace it.
 * Cerrar writes the file and returns that first error, which is empty on success. The destructor
 * closes a workbook that was never closed.
 */
#include "platform/HojaCalculo.h"

#include <QDesktopServices>
#include <QUrl>
#include <xlsxwriter.h>

namespace {
// A function-local static keeps the replaceable opener for the whole program.
AbridorEscritorio& Abridor() {
    static AbridorEscritorio abridor;
    return abridor;
}

// Integer and floating types are written as numbers. Every other type, such as bool or dates, is
// written as its text.
bool EsNúmero(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}
}  // namespace

HojaCalculo::HojaCalculo(const QString& ruta, const QString& nombreHoja) : ruta_(ruta) {
    const QByteArray r = ruta.toUtf8();
    libro_ = workbook_new(r.constData());
    if (!libro_) {
        falla_ = QStringLiteral("No se pudo crear el libro \"%1\".").arg(ruta);
        return;
    }
    const QByteArray n = nombreHoja.toUtf8();
    // An empty name passes nullptr, which lets the library pick its default sheet name.
    hoja_ = workbook_add_worksheet(libro_, nombreHoja.isEmpty() ? nullptr : n.constData());
    if (!hoja_) falla_ = QStringLiteral("No se pudo agregar la hoja al libro \"%1\".").arg(ruta);
}

HojaCalculo::~HojaCalculo() {
    // When Cerrar was never called, the file is still written here, but any error is lost.
    if (libro_) workbook_close(libro_);
}

void HojaCalculo::Anoto(int error) {
    if (error != LXW_NO_ERROR && falla_.isEmpty()) falla_ = QString::fromUtf8(lxw_strerror(static_cast<lxw_error>(error)));
}

void HojaCalculo::AnchoColumna(int columna, double ancho) {
    if (!hoja_) return;
    Anoto(worksheet_set_column(hoja_, static_cast<lxw_col_t>(columna), static_cast<lxw_col_t>(columna), ancho, nullptr));
}

void HojaCalculo::Texto(int fila, int columna, const QString& texto) {
    if (!hoja_) return;
    const QByteArray t = texto.toUtf8();
    Anoto(worksheet_write_string(hoja_, static_cast<lxw_row_t>(fila), static_cast<lxw_col_t>(columna), t.constData(), nullptr));
}

void HojaCalculo::Número(int fila, int columna, double valor) {
    if (!hoja_) return;
    Anoto(worksheet_write_number(hoja_, static_cast<lxw_row_t>(fila), static_cast<lxw_col_t>(columna), valor, nullptr));
}

void HojaCalculo::Valor(int fila, int columna, const QVariant& valor) {
    // Invalid and null values leave the cell empty.
    if (!valor.isValid() || valor.isNull()) return;
    if (EsNúmero(valor))
        Número(fila, columna, valor.toDouble());
    else
        Texto(fila, columna, valor.toString());
}

QString HojaCalculo::Cerrar() {
    if (!libro_) return falla_;
    const lxw_error e = workbook_close(libro_);
    // Clearing both pointers makes later writes and the destructor do nothing. A second Cerrar
    // returns the same text.
    libro_ = nullptr;
    hoja_ = nullptr;
    if (e != LXW_NO_ERROR && falla_.isEmpty())
        falla_ = QStringLiteral("No se pudo escribir el libro \"%1\": %2").arg(ruta_, QString::fromUtf8(lxw_strerror(e)));
    return falla_;
}

bool AbrirConEscritorio(const QString& ruta) {
    // An opener set through FijarAbridorEscritorio takes the place of the desktop's handler.
    if (Abridor()) return Abridor()(ruta);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(ruta));
}

AbridorEscritorio FijarAbridorEscritorio(AbridorEscritorio abridor) {
    // The previous opener is returned so the caller can restore it. An empty one brings back the
    // desktop's handler.
    AbridorEscritorio anterior = std::move(Abridor());
    Abridor() = std::move(abridor);
    return anterior;
}
