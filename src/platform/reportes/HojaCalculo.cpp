/*
 * Writes a one-sheet .xlsx through libxlsxwriter under a hidden temporary name beside the target,
 * and gives it its real name only at the end. The constructor removes any leftover temporary file
 * and makes the workbook and its sheet. Each cell writer returns at once when there is no sheet,
 * and hands the library's code to Anoto, which keeps only the first failure in falla_. Terminar is
 * the single way out: it closes the workbook, checks that the zip is whole, renames it, and
 * deletes the temporary file on any failure. The destructor calls it when Cerrar was not called.
 * Files are opened through a replaceable function held in a function-local static.
 */
#include "platform/reportes/HojaCalculo.h"
#include "platform/numeros/Numeros.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>

namespace {
// Built on first use; while it holds an empty function, AbrirConEscritorio falls back to
// QDesktopServices.
AbridorEscritorio& AbridorHoja() {
    static AbridorEscritorio abridor;
    return abridor;
}

}  // namespace

// Every zip failure gives the same text, and a code not listed shows its number.
QString TextoErrorLibro(int error) {
    switch (error) {
    case LXW_NO_ERROR: return {};
    case LXW_ERROR_MEMORY_MALLOC_FAILED: return QStringLiteral("No hay memoria suficiente.");
    case LXW_ERROR_CREATING_XLSX_FILE: return QStringLiteral("No se pudo crear el archivo; verifique la carpeta, sus permisos y el espacio en disco.");
    case LXW_ERROR_CREATING_TMPFILE: return QStringLiteral("No se pudo crear un archivo temporal; verifique el espacio en disco.");
    case LXW_ERROR_READING_TMPFILE: return QStringLiteral("No se pudo leer un archivo temporal.");
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_PARAMETER_ERROR:
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
    case LXW_ERROR_ZIP_INTERNAL_ERROR:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE: return QStringLiteral("No se pudo escribir el archivo comprimido; verifique el espacio en disco.");
    case LXW_ERROR_FEATURE_NOT_SUPPORTED: return QStringLiteral("La hoja pide algo que no se puede escribir.");
    case LXW_ERROR_NULL_PARAMETER_IGNORED:
    case LXW_ERROR_PARAMETER_VALIDATION: return QStringLiteral("Un valor no es válido para la hoja.");
    case LXW_ERROR_SHEETNAME_LENGTH_EXCEEDED:
    case LXW_ERROR_INVALID_SHEETNAME_CHARACTER:
    case LXW_ERROR_SHEETNAME_START_END_APOSTROPHE:
    case LXW_ERROR_SHEETNAME_ALREADY_USED: return QStringLiteral("El nombre de la hoja no es válido.");
    case LXW_ERROR_32_STRING_LENGTH_EXCEEDED:
    case LXW_ERROR_128_STRING_LENGTH_EXCEEDED:
    case LXW_ERROR_255_STRING_LENGTH_EXCEEDED:
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED: return QStringLiteral("Un texto es más largo de lo que cabe en una celda.");
    case LXW_ERROR_SHARED_STRING_INDEX_NOT_FOUND: return QStringLiteral("Falta un texto de la hoja.");
    case LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE: return QStringLiteral("Una fila o columna queda fuera de la hoja.");
    default: return QStringLiteral("La hoja no se pudo escribir (falla %1).").arg(error);
    }
}

// Bijective base 26 with no zero digit: for column 27, c = 28 gives 'B', then c = 1 gives 'A', so
// row 0 becomes "AB1".
QString NombreCelda(int fila, int columna) {
    QString letras;
    for (int c = columna + 1; c > 0; c = (c - 1) / 26) letras.prepend(QChar(u'A' + (c - 1) % 26));
    return letras + QString::number(fila + 1);
}

namespace {

// The temporary name of a workbook: hidden, in the same folder, so that the
// final rename stays on one file system.
QString NombreTemporal(const QString& ruta) {
    const QFileInfo i(ruta);
    // For "/x/ventas.xlsx" the result is "/x/.ventas.xlsx.parcial".
    return i.path() + QStringLiteral("/.") + i.fileName() + QStringLiteral(".parcial");
}

// A whole .xlsx ends with the zip's end record ("PK\5\6", 22 bytes when it
// has no comment): a file cut by a full disk does not.
bool ZipCompleto(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly) || f.size() < 22) return false;
    if (!f.seek(f.size() - 22)) return false;
    return f.read(4) == QByteArray("PK\x05\x06", 4);
}

// The first `n` characters of a text, never half a surrogate pair.
QString Primeros(const QString& t, int n) {
    QString r = t.left(n);
    // A high surrogate at the end means the cut fell inside a pair, so it is dropped and one
    // UTF-16 unit less is kept.
    if (!r.isEmpty() && r.back().isHighSurrogate()) r.chop(1);
    return r;
}

}  // namespace

HojaCalculo::HojaCalculo(const QString& ruta, const QString& nombreHoja) : ruta_(ruta), temporal_(NombreTemporal(ruta)) {
    // A partial file left by an earlier failed run must not be taken for this one's.
    QFile::remove(temporal_);
    const QByteArray r = QFile::encodeName(temporal_);
    libro_ = workbook_new(r.constData());
    if (!libro_) {
        falla_ = QStringLiteral("No se pudo crear el libro \"%1\".").arg(ruta);
        return;
    }
    const QByteArray n = nombreHoja.toUtf8();
    hoja_ = workbook_add_worksheet(libro_, nombreHoja.isEmpty() ? nullptr : n.constData());
    // With hoja_ null every writer does nothing, and Cerrar returns this text.
    if (!hoja_) falla_ = QStringLiteral("No se pudo agregar la hoja al libro \"%1\".").arg(ruta);
}

HojaCalculo::~HojaCalculo() {
    // libro_ is null after Terminar and after a failed construction, so the file is never closed
    // twice.
    if (libro_) Terminar();
}

void HojaCalculo::Anoto(int error) {
    // Only the first failure is kept; later ones never replace it.
    if (error != LXW_NO_ERROR && falla_.isEmpty()) falla_ = TextoErrorLibro(error);
}

void HojaCalculo::AnchoColumna(int columna, double ancho) {
    if (!hoja_) return;
    Anoto(worksheet_set_column(hoja_, static_cast<lxw_col_t>(columna), static_cast<lxw_col_t>(columna), ancho, nullptr));
}

void HojaCalculo::Texto(int fila, int columna, const QString& texto) {
    if (!hoja_) return;
    QString valor = texto;
    // The limit is counted in code points, so a surrogate pair counts as one character.
    if (valor.toUcs4().size() > kMaximoTextoCelda) valor = Primeros(valor, kMaximoTextoCelda);
    QByteArray t = valor.toUtf8();
    auto escribir = [&] {
        return worksheet_write_string(hoja_, static_cast<lxw_row_t>(fila), static_cast<lxw_col_t>(columna), t.constData(), nullptr);
    };
    // The lambda captures t by reference, so the shorter bytes made below are the ones the second
    // call writes.
    lxw_error e = escribir();
    if (e == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED) {
        // A library that counts the limit in bytes: cut to whole characters
        // within it.
        int n = int(valor.size());
        while (n > 0 && Primeros(valor, n).toUtf8().size() > kMaximoTextoCelda) n -= std::max(1, n / 64);
        valor = Primeros(valor, n);
        t = valor.toUtf8();
        e = escribir();
    }
    Anoto(e);
    // Any cut shortens the UTF-16 length; the message counts code points, as the limit does.
    if (valor.size() < texto.size())
        avisos_ << QStringLiteral("La celda %1 tenía %2 caracteres; se recortó a los %3 que caben en una celda.")
                       .arg(NombreCelda(fila, columna))
                       .arg(texto.toUcs4().size())
                       .arg(valor.toUcs4().size());
}

void HojaCalculo::Numero(int fila, int columna, double valor) {
    if (!hoja_) return;
    Anoto(worksheet_write_number(hoja_, static_cast<lxw_row_t>(fila), static_cast<lxw_col_t>(columna), valor, nullptr));
}

void HojaCalculo::Valor(int fila, int columna, const QVariant& valor) {
    // EsNumero decides the kind; any other value is written as its text and cut like any text.
    if (!valor.isValid() || valor.isNull()) return;
    if (EsNumero(valor))
        Numero(fila, columna, valor.toDouble());
    else
        Texto(fila, columna, valor.toString());
}

QString HojaCalculo::Cerrar() {
    // Without a workbook, falla_ holds the constructor's failure or the result of the earlier
    // close.
    if (!libro_) return falla_;
    return Terminar();
}

QString HojaCalculo::Terminar() {
    const lxw_error e = workbook_close(libro_);
    // These are cleared before anything else, so a second Cerrar or the destructor does not close
    // again.
    libro_ = nullptr;
    hoja_ = nullptr;
    // An earlier cell failure takes precedence over the close's own error.
    if (e != LXW_NO_ERROR && falla_.isEmpty())
        falla_ = QStringLiteral("No se pudo escribir el libro \"%1\": %2").arg(ruta_, TextoErrorLibro(e));
    // Even without a library error the file is read back, because a full disk can cut it quietly.
    if (falla_.isEmpty() && !ZipCompleto(temporal_))
        falla_ = QStringLiteral("No se pudo escribir el libro \"%1\": el archivo quedó incompleto; verifique el espacio en disco.").arg(ruta_);
    // The workbook takes its name only when it is whole.
    if (falla_.isEmpty() && std::rename(QFile::encodeName(temporal_).constData(), QFile::encodeName(ruta_).constData()) != 0)
        falla_ = QStringLiteral("No se pudo escribir el libro \"%1\": no se le pudo dar su nombre en la carpeta.").arg(ruta_);
    // On failure only the temporary file goes; nothing was renamed onto ruta_.
    if (!falla_.isEmpty()) QFile::remove(temporal_);
    return falla_;
}

bool AbrirConEscritorio(const QString& ruta) {
    if (AbridorHoja()) return AbridorHoja()(ruta);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(ruta));
}

AbridorEscritorio FijarAbridorEscritorio(AbridorEscritorio abridor) {
    // The old function is moved out before the new one is moved in, so the caller gets it back
    // whole.
    AbridorEscritorio anterior = std::move(AbridorHoja());
    AbridorHoja() = std::move(abridor);
    return anterior;
}
