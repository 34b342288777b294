/*
 * Turns a JSON report template into a PlantillaReporte and formats field values for printing.
 * CargoPlantilla reads the file and hands its bytes to LeoPlantilla, which builds a fresh Lector;
 * Lector::Leo walks the JSON from the root down through page, font, formulas, bands, groups and
 * detail, and throws ErrorPlantilla at the first fault. While reading elements, Lector records
 * each {@Nombre} mark and checks them against "fórmulas" at the end. FormateoValor picks integer,
 * real, date, time or plain-text output for a value, using number formats parsed once per thread
 * and kept in a small cache.
 */
#include "platform/reportes/PlantillaReporte.h"
#include "platform/reportes/PdfReporte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>

#include "platform/numeros/Numeros.h"
#include "platform/serie/Reloj.h"

QSizeF PlantillaReporte::Papel() const {
    QSizeF s = tamano.size(QPageSize::Millimeter);
    if (orientacion == QPageLayout::Landscape) s.transpose();
    return s;
}

// Gathers names from every band, group, column and detail element, then the sort fields.
QStringList PlantillaReporte::Campos() const {
    QStringList c;
    auto deElemento = [&c](const ElementoReporte& e) {
        if (!e.campo.isEmpty()) c << e.campo;
        for (const MarcaTexto& m : MarcasDe(e.texto))
            if (m.clase.isNull()) c << m.nombre;
        if (!e.mostrarSi.isEmpty()) c << e.mostrarSi;
        if (!e.ocultarSi.isEmpty()) c << e.ocultarSi;
    };
    auto deBanda = [&](const BandaReporte& b) {
        for (const ElementoReporte& e : b.elementos) deElemento(e);
    };
    deBanda(encabezadoReporte);
    deBanda(encabezadoPagina);
    deBanda(pieReporte);
    deBanda(piePagina);
    for (const GrupoReporte& g : grupos) {
        c << g.campo;
        deBanda(g.encabezado);
        deBanda(g.pie);
    }
    for (const ColumnaReporte& col : detalle.columnas) {
        c << col.campo;
        if (!col.mostrarSi.isEmpty()) c << col.mostrarSi;
        if (!col.ocultarSi.isEmpty()) c << col.ocultarSi;
    }
    for (const ElementoReporte& e : detalle.elementos) deElemento(e);
    c << orden;
    // QString() compares equal to an empty text, so columns without a field add nothing here;
    // removeDuplicates keeps each name at its first place.
    c.removeAll(QString());
    c.removeDuplicates();
    return c;
}

namespace {

// Capture 1 holds the marks before the integer zeros, 2 the zeros, 3 the fixed decimals and 4 the
// optional ones. The lookahead after the dot means a bare "0." does not match.
const QRegularExpression& PatronNumero() {
    // "#,##0.00#": zeros are digits always shown, "#" decimals only when not zero.
    static const QRegularExpression r(QStringLiteral("^([#,]*)(0+)(?:\\.(?=[0#])(0*)(#*))?$"));
    return r;
}

// Only pattern letters, separators and the a/A/P marks are allowed, and at least one of d, M, y,
// H, h, m or s must appear. A text made only of separators is therefore refused.
const QRegularExpression& PatronFecha() {
    static const QRegularExpression r(QStringLiteral("^[dMyHhmsaAP/:.\\- ,]*[dMyHhms][dMyHhmsaAP/:.\\- ,]*$"));
    return r;
}

// A number format taken apart once: "#,##0.00#" is thousands marks, at
// least one integer digit, two fixed decimals and one optional one.
struct FormatoNumerico {
    bool numero = false;  // false: not a number format
    bool miles = false;
    // Count of integer digits always printed, from the run of zeros: "00000000" gives 8.
    int minimo = 0;
    // Decimals always printed: "#,##0.00#" gives 2.
    int fijos = 0;
    // Total decimals, fixed plus optional: "#,##0.00#" gives 3, and rounding is done to this many.
    int decimales = 0;
};

// Tracing "#,##0.00#": capture 1 is "#,##" and holds a comma, so miles is true; capture 2 "0"
// gives minimo 1; capture 3 "00" gives fijos 2; capture 4 "#" makes decimales 2 + 1 = 3. A text
// that does not match gives numero false.
FormatoNumerico AnalizoFormato(const QString& formato) {
    const QRegularExpressionMatch m = PatronNumero().match(formato);
    if (!m.hasMatch()) return {};
    return {true, m.captured(1).contains(QLatin1Char(',')), static_cast<int>(m.captured(2).size()),
            static_cast<int>(m.captured(3).size()), static_cast<int>(m.captured(3).size() + m.captured(4).size())};
}

// A report formats thousands of cells with the same few formats: each is
// analysed once per thread.
const FormatoNumerico& FormatoDe(const QString& formato) {
    // Each thread has its own cache, so no locking is needed. The returned reference stays valid
    // only until this thread's next FormatoDe call, because an insert or a clear may move the
    // entries.
    thread_local QHash<QString, FormatoNumerico> vistos;
    auto it = vistos.constFind(formato);
    if (it == vistos.constEnd()) {
        // Once the cache holds more than 256 formats it is emptied rather than trimmed.
        if (vistos.size() > 256) vistos.clear();
        it = vistos.insert(formato, AnalizoFormato(formato));
    }
    return *it;
}

QString NumeroConFormato(double v, const FormatoNumerico& f) {
    const int decimales = f.decimales;
    // Rounds to all decimals, optional ones included. The steps below treat ',' as the decimal
    // mark in both branches, so the plain branch swaps in a comma for '.'.
    const double r = RedondeoComercial(v, decimales);
    QString t = f.miles ? FormatoNumero(std::fabs(r), decimales)
                        : QString::number(std::fabs(r), 'f', decimales).replace(QLatin1Char('.'), QLatin1Char(','));
    // Optional decimals that are zero are dropped, and the comma with them.
    if (decimales > f.fijos) {
        // Trace with "0.00#" and 2.37: the text is "2,370" and one optional decimal is allowed, so
        // the trailing '0' is chopped, giving "2,37". With "0.#" and 5, "5,0" loses its '0' and
        // then its comma, giving "5".
        int quitar = 0;
        while (quitar < decimales - f.fijos && t[t.size() - 1 - quitar] == QLatin1Char('0')) ++quitar;
        t.chop(quitar);
        if (t.endsWith(QLatin1Char(','))) t.chop(1);
    }
    // The integer part ends at the comma, or at the end of the text when there are no decimals.
    // Zeros are added in front up to minimo: "000.00" turns 7 into "007,00".
    int entero = t.indexOf(QLatin1Char(','));
    if (entero < 0) entero = t.size();
    if (entero < f.minimo) t.prepend(QString(f.minimo - entero, QLatin1Char('0')));
    // The sign is added by hand around the magnitude. A value that rounds to exactly zero prints
    // with no minus sign.
    const bool cero = r == 0;
    return r < 0 && !cero ? QLatin1Char('-') + t : t;
}

// A whole number given by its digits (no sign, at least one), formatted
// digit by digit: a double holds whole numbers exactly only up to 2^53, so a
// long document number would print with wrong digits through one.
QString EnteroConFormato(bool negativo, QStringView digitos, const FormatoNumerico& f) {
    // Leading zeros are stripped but the last digit is kept, so "000" becomes "0" and "0042"
    // becomes "42".
    qsizetype primero = 0;
    while (primero < digitos.size() - 1 && digitos[primero] == QLatin1Char('0')) ++primero;
    QString entero = digitos.mid(primero).toString();
    // Padding comes before grouping, so with thousands marks the padded zeros are grouped too.
    if (entero.size() < f.minimo) entero.prepend(QString(f.minimo - entero.size(), QLatin1Char('0')));
    QString t;
    if (f.miles) {
        for (qsizetype i = 0; i < entero.size(); ++i) {
            // A dot goes before each digit whose count of remaining digits is a multiple of three:
            // "1234567" becomes "1.234.567".
            if (i > 0 && (entero.size() - i) % 3 == 0) t += QLatin1Char('.');
            t += entero[i];
        }
    } else {
        t = entero;
    }
    // Optional decimals of a whole number are zero and dropped.
    if (f.fijos > 0) t += QLatin1Char(',') + QString(f.fijos, QLatin1Char('0'));
    // All zeros is a zero value, so "-000" prints as "0", not "-0".
    const bool cero = entero.count(QLatin1Char('0')) == entero.size();
    return negativo && !cero ? QLatin1Char('-') + t : t;
}

// The digits of a whole number held as an integer or as a text of digits
// (with a leading "-" when negative); false for anything else.
bool DigitosDeEntero(const QVariant& v, int tipo, bool& negativo, QString& digitos) {
    switch (tipo) {
    case QMetaType::Int:
    case QMetaType::LongLong: {
        // Int is read through toLongLong too, so both signed widths share the branch below.
        const qlonglong n = v.toLongLong();
        negativo = n < 0;
        // The magnitude as unsigned, so the smallest value keeps its digits.
        digitos = QString::number(negativo ? 0ULL - static_cast<qulonglong>(n) : static_cast<qulonglong>(n));
        return true;
    }
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        negativo = false;
        digitos = QString::number(v.toULongLong());
        return true;
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        // Surrounding blanks are dropped and a single leading '-' marks a negative. A '+' or any
        // other non-digit makes the text not a whole number, and so does a lone "-", which leaves
        // no digits.
        const QString t = v.toString().trimmed();
        negativo = t.startsWith(QLatin1Char('-'));
        digitos = negativo ? t.mid(1) : t;
        // "-0042" gives negativo true and digits "0042"; "12.5" is refused, so the caller goes on
        // to the real-number paths.
        return !digitos.isEmpty() && std::all_of(digitos.cbegin(), digitos.cend(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
    }
    default: return false;
    }
}

}  // namespace

// The company-heading special marks. Elemento also accepts these names after '#'.
const QStringList& MarcasEmpresa() {
    static const QStringList marcas = {QStringLiteral("Empresa"), QStringLiteral("RIF"), QStringLiteral("Actividad"),
                                       QStringLiteral("Dirección"), QStringLiteral("Teléfono")};
    return marcas;
}

QVector<MarcaTexto> MarcasDe(const QString& texto) {
    // Captures: an optional '@' or '#' class, a name up to ':' or a brace, and an optional format
    // after the first ':'. "{Total:#,##0.00}" gives a null class, name "Total" and format
    // "#,##0.00".
    static const QRegularExpression patron(QStringLiteral("\\{([@#]?)([^{}:]+)(?::([^{}]*))?\\}"));
    QVector<MarcaTexto> r;
    auto it = patron.globalMatch(texto);
    while (it.hasNext()) {
        const auto m = it.next();
        // The name is trimmed, so "{ Cuenta }" names "Cuenta". Start and end are offsets into
        // texto, with the end one past the '}'.
        r.push_back({m.captured(1).isEmpty() ? QChar() : m.captured(1)[0], m.captured(2).trimmed(), m.captured(3),
                     static_cast<int>(m.capturedStart()), static_cast<int>(m.capturedEnd())});
    }
    return r;
}

// The empty format counts as valid, meaning the value is shown in its default text form.
bool FormatoValido(const QString& formato) {
    return formato.isEmpty() || PatronNumero().match(formato).hasMatch() || PatronFecha().match(formato).hasMatch();
}

QString FormateoValor(const QVariant& v, const QString& formato) {
    // Invalid and SQL-null values both print as the empty text, before any format is looked at.
    if (!v.isValid() || v.isNull()) return QString();
    const int tipo = v.typeId();
    const bool esNumero = tipo == QMetaType::Double || tipo == QMetaType::Int || tipo == QMetaType::LongLong ||
                          tipo == QMetaType::UInt || tipo == QMetaType::ULongLong || tipo == QMetaType::Float;
    if (formato.isEmpty()) {
        // With no format, reals print with up to 15 significant digits in 'g' form, booleans as
        // "Sí"/"No", and everything else through QVariant::toString.
        if (tipo == QMetaType::Double || tipo == QMetaType::Float) return QString::number(v.toDouble(), 'g', 15);
        if (tipo == QMetaType::Bool) return v.toBool() ? QStringLiteral("Sí") : QStringLiteral("No");
        return v.toString();
    }
    // Number formats come first; a text that is not a number format falls through to the date and
    // time handling below.
    const FormatoNumerico& f = FormatoDe(formato);
    if (f.numero) {
        bool negativo = false;
        QString digitos;
        // Whole values, whether integers or texts of digits, go digit by digit and never through a
        // double, so every digit prints exactly.
        if (DigitosDeEntero(v, tipo, negativo, digitos)) return EnteroConFormato(negativo, digitos, f);
        // A zero-padded whole format ("00000000") is a document's number: a
        // real prints from its own digits when whole, as stored otherwise
        // ("12.6"), never rounded to another document's number.
        if (esNumero && f.minimo > 1 && f.decimales == 0 && !f.miles) {
            bool entero = false;
            // CifrasGuardadas gives the real's text and reports whether it is whole. A non-whole
            // value is returned as that text, unpadded.
            const QString t = CifrasGuardadas(v, &entero);
            if (!entero) return t;
            negativo = t.startsWith(QLatin1Char('-'));
            return EnteroConFormato(negativo, negativo ? QStringView(t).mid(1) : QStringView(t), f);
        }
        bool ok = esNumero;
        double d = v.toDouble(&ok);
        if (!ok) return v.toString();
        return NumeroConFormato(d, f);
    }
    // Real date and time types use Qt's own toString with the template pattern.
    if (tipo == QMetaType::QDate) return v.toDate().toString(formato);
    if (tipo == QMetaType::QDateTime) return v.toDateTime().toString(formato);
    if (tipo == QMetaType::QTime) return v.toTime().toString(formato);
    const QString t = v.toString().trimmed();
    // Only texts shaped like "yyyy-MM-dd..." (dashes at positions 4 and 7, at least 10 characters)
    // are tried as dates. A bare date gets midnight as its hour.
    if (t.size() >= 10 && t[4] == QLatin1Char('-') && t[7] == QLatin1Char('-')) {
        // The day and hour as written, formatted without the local zone: its
        // rules cost a system call for every value of a long report.
        const QDate dia = DiaDeTexto(t);
        const QTime hora = t.size() > 10 ? HoraDeTexto(t) : QTime(0, 0);
        // Tagging the moment UTC keeps the clock fields exactly as written. MomentoDeTexto is the
        // fallback when the day or hour parts do not parse.
        if (dia.isValid() && hora.isValid()) return QDateTime(dia, hora, Qt::UTC).toString(formato);
        const QDateTime dt = MomentoDeTexto(t);
        if (dt.isValid()) return dt.toString(formato);
    }
    // A five-character text is tried as "HH:mm" and any other as "HH:mm:ss". When that fails too,
    // the original value's text is returned.
    const QTime hora = QTime::fromString(t, t.size() == 5 ? QStringLiteral("HH:mm") : QStringLiteral("HH:mm:ss"));
    if (hora.isValid()) return hora.toString(formato);
    return v.toString();
}

namespace {

// Every validation failure goes through here with kPlantillaInvalida and a message naming the file
// and the place. It never returns, so callers need no value after it.
[[noreturn]] void Invalida(const QString& ruta, const QString& que) {
    throw ErrorPlantilla(FallaReporte::kPlantillaInvalida,
                         QStringLiteral("La plantilla \"%1\" no es válida: %2").arg(ruta, que));
}

// Reads one template and holds its path for messages. It also collects formula marks across all
// elements, which is why LeoPlantilla builds a fresh Lector for each read.
class Lector {
public:
    explicit Lector(const QString& ruta) : ruta_(ruta) {}

    // Refuses keys the object may not have, so a misspelt key is reported.
    void Claves(const QJsonObject& o, const QString& donde, std::initializer_list<const char*> permitidas) {
        // Missing keys are allowed; only keys outside the list are refused.
        QSet<QString> p;
        for (const char* k : permitidas) p.insert(QString::fromUtf8(k));
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!p.contains(it.key())) Invalida(ruta_, QStringLiteral("clave desconocida \"%1\" en %2").arg(it.key(), donde));
    }

    // An absent value is not an object either, so any section read through here without an
    // isUndefined check is required.
    QJsonObject Objeto(const QJsonValue& v, const QString& donde) {
        if (!v.isObject()) Invalida(ruta_, QStringLiteral("%1 debe ser un objeto").arg(donde));
        return v.toObject();
    }

    double Medida(const QJsonObject& o, const char* clave, double porDefecto, const QString& donde) {
        const QJsonValue v = o.value(QString::fromUtf8(clave));
        // Absent keys take the default. A present value must be a number of zero or more; a JSON
        // null counts as present and is refused.
        if (v.isUndefined()) return porDefecto;
        if (!v.isDouble() || v.toDouble() < 0)
            Invalida(ruta_, QStringLiteral("\"%1\" de %2 debe ser un número no negativo").arg(QString::fromUtf8(clave), donde));
        return v.toDouble();
    }

    QString Texto(const QJsonObject& o, const char* clave, const QString& donde, const QString& porDefecto = {}) {
        const QJsonValue v = o.value(QString::fromUtf8(clave));
        // A key present with JSON null is not undefined and is refused as not a text.
        if (v.isUndefined()) return porDefecto;
        if (!v.isString()) Invalida(ruta_, QStringLiteral("\"%1\" de %2 debe ser un texto").arg(QString::fromUtf8(clave), donde));
        return v.toString();
    }

    bool Logico(const QJsonObject& o, const char* clave, bool porDefecto, const QString& donde) {
        const QJsonValue v = o.value(QString::fromUtf8(clave));
        if (v.isUndefined()) return porDefecto;
        if (!v.isBool()) Invalida(ruta_, QStringLiteral("\"%1\" de %2 debe ser true o false").arg(QString::fromUtf8(clave), donde));
        return v.toBool();
    }

    FuenteReporte Fuente(const QJsonValue& v, const FuenteReporte& base, const QString& donde) {
        // An absent font inherits base whole, and a partial one overrides only the keys it gives.
        // A size of 0 gets past Medida, so it is refused here.
        if (v.isUndefined()) return base;
        const QJsonObject o = Objeto(v, donde);
        Claves(o, donde, {"familia", "tamaño", "negrita", "cursiva", "subrayado"});
        FuenteReporte f = base;
        f.familia = Texto(o, "familia", donde, base.familia);
        f.tamano = Medida(o, "tamaño", base.tamano, donde);
        if (f.tamano <= 0) Invalida(ruta_, QStringLiteral("el tamaño de la fuente de %1 debe ser mayor que 0").arg(donde));
        f.negrita = Logico(o, "negrita", base.negrita, donde);
        f.cursiva = Logico(o, "cursiva", base.cursiva, donde);
        f.subrayado = Logico(o, "subrayado", base.subrayado, donde);
        return f;
    }

    // No "alineación" key, or an empty text, gives the caller's default.
    Qt::Alignment Alineacion(const QJsonObject& o, const QString& donde, Qt::Alignment porDefecto) {
        const QString a = Texto(o, "alineación", donde);
        if (a.isEmpty()) return porDefecto;
        if (a == QLatin1String("izquierda")) return Qt::AlignLeft;
        if (a == QLatin1String("centro")) return Qt::AlignHCenter;
        if (a == QLatin1String("derecha")) return Qt::AlignRight;
        Invalida(ruta_, QStringLiteral("alineación desconocida \"%1\" en %2").arg(a, donde));
    }

    void Formato(const QString& f, const QString& donde) {
        if (!FormatoValido(f)) Invalida(ruta_, QStringLiteral("formato desconocido \"%1\" en %2").arg(f, donde));
    }

    ElementoReporte Elemento(const QJsonValue& v, const FuenteReporte& fuente, const QString& donde) {
        const QJsonObject o = Objeto(v, donde);
        Claves(o, donde, {"tipo", "x", "y", "ancho", "alto", "texto", "campo", "formato", "alineación", "fuente",
                          "mostrarSi", "ocultarSi", "borde", "ajustar", "grosor", "relleno", "archivo"});
        ElementoReporte e;
        // "tipo" defaults to "texto". Any name missing from the table below is refused.
        const QString tipo = Texto(o, "tipo", donde, QStringLiteral("texto"));
        static const QHash<QString, TipoElemento> tipos = {
            {QStringLiteral("texto"), TipoElemento::Texto},   {QStringLiteral("campo"), TipoElemento::Campo},
            {QStringLiteral("suma"), TipoElemento::Suma},     {QStringLiteral("promedio"), TipoElemento::Promedio},
            {QStringLiteral("cuenta"), TipoElemento::Cuenta}, {QStringLiteral("línea"), TipoElemento::Linea},
            {QStringLiteral("rectángulo"), TipoElemento::Rectangulo}, {QStringLiteral("imagen"), TipoElemento::Imagen}};
        if (!tipos.contains(tipo)) Invalida(ruta_, QStringLiteral("tipo de elemento desconocido \"%1\" en %2").arg(tipo, donde));
        e.tipo = tipos.value(tipo);
        // Height defaults to 5 mm, or to 0 for a line. Width defaults to 0, which the check at the
        // end refuses for most types.
        e.caja = QRectF(Medida(o, "x", 0, donde), Medida(o, "y", 0, donde), Medida(o, "ancho", 0, donde),
                        Medida(o, "alto", e.tipo == TipoElemento::Linea ? 0 : 5, donde));
        e.texto = Texto(o, "texto", donde);
        e.campo = Texto(o, "campo", donde);
        e.formato = Texto(o, "formato", donde);
        Formato(e.formato, donde);
        const bool numerico = e.tipo == TipoElemento::Suma || e.tipo == TipoElemento::Promedio || e.tipo == TipoElemento::Cuenta;
        // Totals and counts default to right alignment; other types default to left.
        e.alineacion = Alineacion(o, donde, numerico ? Qt::AlignRight : Qt::AlignLeft);
        // The element's font starts from the font of its band or detail and overrides only the
        // keys it gives.
        e.fuente = Fuente(o.value(QStringLiteral("fuente")), fuente, donde);
        e.mostrarSi = Texto(o, "mostrarSi", donde);
        e.ocultarSi = Texto(o, "ocultarSi", donde);
        e.borde = Logico(o, "borde", false, donde);
        e.ajustar = Logico(o, "ajustar", false, donde);
        e.grosor = Medida(o, "grosor", 0.25, donde);
        const QString relleno = Texto(o, "relleno", donde);
        if (!relleno.isEmpty()) {
            e.relleno = QColor::fromString(relleno);
            if (!e.relleno.isValid()) Invalida(ruta_, QStringLiteral("color no válido \"%1\" en %2").arg(relleno, donde));
        }
        // Special marks must be known names. Formula marks are only recorded here, since their
        // check in Leo runs after all elements are read.
        for (const MarcaTexto& m : MarcasDe(e.texto)) {
            if (m.clase == QLatin1Char('#')) {
                static const QStringList especiales = QStringList{QStringLiteral("Página"), QStringLiteral("Páginas"),
                                                                  QStringLiteral("Fecha"), QStringLiteral("Hora")}
                                                      << MarcasEmpresa();
                if (!especiales.contains(m.nombre))
                    Invalida(ruta_, QStringLiteral("marca desconocida \"{#%1}\" en %2").arg(m.nombre, donde));
            } else if (m.clase == QLatin1Char('@')) {
                marcasFormula_ << qMakePair(m.nombre, donde);
            }
            if (!FormatoValido(m.formato)) Invalida(ruta_, QStringLiteral("formato desconocido \"%1\" en %2").arg(m.formato, donde));
        }
        const QString archivo = Texto(o, "archivo", donde);
        if (e.tipo == TipoElemento::Imagen) {
            if (archivo.isEmpty()) Invalida(ruta_, QStringLiteral("falta \"archivo\" en %1").arg(donde));
            // A file beside the template, named alone (no folder, no device).
            const QFileInfo ruta(QFileInfo(ruta_).absoluteDir().filePath(archivo));
            if (archivo.contains(QLatin1Char('/')) || archivo.contains(QLatin1Char('\\')) || !ruta.isFile() ||
                (e.imagen = LeoImagen(ruta.filePath())).isNull())
                Invalida(ruta_, QStringLiteral("no se puede leer la imagen \"%1\" en %2").arg(archivo, donde));
        }
        // "cuenta" counts rows, so unlike "campo", "suma" and "promedio" it may have no field.
        const bool necesitaCampo = e.tipo == TipoElemento::Campo || e.tipo == TipoElemento::Suma || e.tipo == TipoElemento::Promedio;
        if (necesitaCampo && e.campo.isEmpty()) Invalida(ruta_, QStringLiteral("falta \"campo\" en %1").arg(donde));
        // Lines and rectangles may have zero width, such as a vertical line; every other type
        // needs a positive width.
        if (e.tipo != TipoElemento::Linea && e.tipo != TipoElemento::Rectangulo && e.caja.width() <= 0)
            Invalida(ruta_, QStringLiteral("falta \"ancho\" en %1").arg(donde));
        return e;
    }

    BandaReporte Banda(const QJsonValue& v, const FuenteReporte& fuente, const QString& donde) {
        BandaReporte b;
        // An absent band stays existe false with height 0. A present band exists even with no
        // elements and no height.
        if (v.isUndefined()) return b;
        const QJsonObject o = Objeto(v, donde);
        Claves(o, donde, {"alto", "elementos"});
        b.existe = true;
        b.alto = Medida(o, "alto", 0, donde);
        const QJsonValue els = o.value(QStringLiteral("elementos"));
        if (!els.isUndefined() && !els.isArray()) Invalida(ruta_, QStringLiteral("\"elementos\" de %1 debe ser una lista").arg(donde));
        const QJsonArray a = els.toArray();
        for (int i = 0; i < a.size(); ++i)
            b.elementos << Elemento(a[i], fuente, QStringLiteral("%1, elemento %2").arg(donde).arg(i + 1));
        return b;
    }

    PlantillaReporte Leo(const QByteArray& texto) {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(texto, &error);
        if (error.error != QJsonParseError::NoError) {
            // The parse error gives a byte offset; counting newlines before it turns that into a
            // 1-based line for the message.
            const int linea = texto.left(error.offset).count('\n') + 1;
            Invalida(ruta_, QStringLiteral("%1 (línea %2)").arg(error.errorString()).arg(linea));
        }
        if (!doc.isObject()) Invalida(ruta_, QStringLiteral("debe ser un objeto JSON"));
        const QJsonObject r = doc.object();
        Claves(r, QStringLiteral("la plantilla"),
               {"descripción", "origen", "página", "fuente", "fórmulas", "encabezadoReporte", "encabezadoPágina", "grupos",
                "detalle", "pieReporte", "piePágina"});
        PlantillaReporte p;
        p.ruta = ruta_;

        // "origen" is required: an absent value fails the object check in Objeto.
        const QJsonObject origen = Objeto(r.value(QStringLiteral("origen")), QStringLiteral("\"origen\""));
        Claves(origen, QStringLiteral("\"origen\""), {"base", "tabla", "orden"});
        p.base = Texto(origen, "base", QStringLiteral("\"origen\""));
        static const QStringList bases = {QStringLiteral("principal"), QStringLiteral("módulo"), QStringLiteral("auditoría"),
                                          QStringLiteral("temporal")};
        // "base" must be one of these four names; an absent base is the empty text and is refused
        // too.
        if (!bases.contains(p.base)) Invalida(ruta_, QStringLiteral("base desconocida \"%1\" en \"origen\"").arg(p.base));
        p.tabla = Texto(origen, "tabla", QStringLiteral("\"origen\""));
        if (p.tabla.isEmpty()) Invalida(ruta_, QStringLiteral("falta \"tabla\" en \"origen\""));
        const QJsonValue orden = origen.value(QStringLiteral("orden"));
        if (!orden.isUndefined()) {
            if (!orden.isArray()) Invalida(ruta_, QStringLiteral("\"orden\" debe ser una lista de campos"));
            for (const QJsonValue& c : orden.toArray()) {
                if (!c.isString()) Invalida(ruta_, QStringLiteral("\"orden\" debe ser una lista de campos"));
                p.orden << c.toString();
            }
        }

        const QJsonValue pagina = r.value(QStringLiteral("página"));
        if (!pagina.isUndefined()) {
            const QString donde = QStringLiteral("\"página\"");
            const QJsonObject o = Objeto(pagina, donde);
            Claves(o, donde, {"tamaño", "orientación", "márgenes"});
            // An absent "página" keeps the header defaults, letter and portrait. Inside it, size
            // and orientation also default to "carta" and "vertical".
            const QString tamano = Texto(o, "tamaño", donde, QStringLiteral("carta"));
            if (tamano == QLatin1String("carta")) p.tamano = QPageSize(QPageSize::Letter);
            else if (tamano == QLatin1String("oficio")) p.tamano = QPageSize(QPageSize::Legal);
            else if (tamano == QLatin1String("A4")) p.tamano = QPageSize(QPageSize::A4);
            else if (tamano == QLatin1String("media carta")) p.tamano = QPageSize(QSizeF(139.7, 215.9), QPageSize::Millimeter, QStringLiteral("Media carta"));
            else Invalida(ruta_, QStringLiteral("tamaño de página desconocido \"%1\"").arg(tamano));
            const QString orientacion = Texto(o, "orientación", donde, QStringLiteral("vertical"));
            if (orientacion == QLatin1String("vertical")) p.orientacion = QPageLayout::Portrait;
            else if (orientacion == QLatin1String("horizontal")) p.orientacion = QPageLayout::Landscape;
            else Invalida(ruta_, QStringLiteral("orientación desconocida \"%1\"").arg(orientacion));
            const QJsonValue m = o.value(QStringLiteral("márgenes"));
            if (!m.isUndefined()) {
                const QString dm = QStringLiteral("\"márgenes\"");
                const QJsonObject mo = Objeto(m, dm);
                Claves(mo, dm, {"izquierdo", "derecho", "superior", "inferior"});
                // Margins not given keep their current values, so {"izquierdo": 20} changes only
                // the left margin of 15, 12, 15, 12.
                p.margenes = QMarginsF(Medida(mo, "izquierdo", p.margenes.left(), dm), Medida(mo, "superior", p.margenes.top(), dm),
                                       Medida(mo, "derecho", p.margenes.right(), dm), Medida(mo, "inferior", p.margenes.bottom(), dm));
            }
        }

        // The root font must be read before the bands, groups and detail, because they all inherit
        // from p.fuente.
        p.fuente = Fuente(r.value(QStringLiteral("fuente")), FuenteReporte{}, QStringLiteral("\"fuente\""));

        const QJsonValue formulas = r.value(QStringLiteral("fórmulas"));
        if (!formulas.isUndefined()) {
            const QJsonObject o = Objeto(formulas, QStringLiteral("\"fórmulas\""));
            // QJsonObject iterates its keys in sorted order. Names and default values are appended
            // together, so the two lists stay index-aligned.
            for (auto it = o.begin(); it != o.end(); ++it) {
                if (!it.value().isString()) Invalida(ruta_, QStringLiteral("la fórmula \"%1\" debe tener un texto").arg(it.key()));
                p.formulas << it.key();
                p.valoresFormulas << it.value().toString();
            }
        }

        p.encabezadoReporte = Banda(r.value(QStringLiteral("encabezadoReporte")), p.fuente, QStringLiteral("\"encabezadoReporte\""));
        p.encabezadoPagina = Banda(r.value(QStringLiteral("encabezadoPágina")), p.fuente, QStringLiteral("\"encabezadoPágina\""));
        p.pieReporte = Banda(r.value(QStringLiteral("pieReporte")), p.fuente, QStringLiteral("\"pieReporte\""));
        p.piePagina = Banda(r.value(QStringLiteral("piePágina")), p.fuente, QStringLiteral("\"piePágina\""));

        const QJsonValue grupos = r.value(QStringLiteral("grupos"));
        if (!grupos.isUndefined()) {
            if (!grupos.isArray()) Invalida(ruta_, QStringLiteral("\"grupos\" debe ser una lista"));
            const QJsonArray a = grupos.toArray();
            for (int i = 0; i < a.size(); ++i) {
                const QString donde = QStringLiteral("el grupo %1").arg(i + 1);
                const QJsonObject o = Objeto(a[i], donde);
                Claves(o, donde, {"campo", "encabezado", "pie"});
                GrupoReporte g;
                g.campo = Texto(o, "campo", donde);
                // Groups sort and break on their field, so a group without one is refused.
                if (g.campo.isEmpty()) Invalida(ruta_, QStringLiteral("falta \"campo\" en %1").arg(donde));
                g.encabezado = Banda(o.value(QStringLiteral("encabezado")), p.fuente, donde + QStringLiteral(", encabezado"));
                g.pie = Banda(o.value(QStringLiteral("pie")), p.fuente, donde + QStringLiteral(", pie"));
                p.grupos << g;
            }
        }

        const QJsonValue detalle = r.value(QStringLiteral("detalle"));
        if (!detalle.isUndefined()) {
            const QString donde = QStringLiteral("\"detalle\"");
            const QJsonObject o = Objeto(detalle, donde);
            Claves(o, donde, {"alto", "x", "fuente", "columnas", "elementos", "títulos"});
            DetalleReporte& d = p.detalle;
            d.existe = true;
            d.alto = Medida(o, "alto", 5, donde);
            d.fuente = Fuente(o.value(QStringLiteral("fuente")), p.fuente, donde);
            // The running left edge for columns, starting from the detail's "x" (default 0).
            double x = Medida(o, "x", 0, donde);
            const QJsonValue cols = o.value(QStringLiteral("columnas"));
            if (!cols.isUndefined() && !cols.isArray()) Invalida(ruta_, QStringLiteral("\"columnas\" debe ser una lista"));
            const QJsonArray ca = cols.toArray();
            for (int i = 0; i < ca.size(); ++i) {
                const QString dc = QStringLiteral("la columna %1").arg(i + 1);
                const QJsonObject co = Objeto(ca[i], dc);
                Claves(co, dc, {"título", "campo", "x", "ancho", "formato", "alineación", "mostrarSi", "ocultarSi", "ajustar"});
                ColumnaReporte c;
                c.titulo = Texto(co, "título", dc);
                // A column without a field only gives its title (detail elements fill it).
                c.campo = Texto(co, "campo", dc);
                // A column without "x" goes at the previous column's right edge. Detail x 10 with
                // widths 30 and 25 places the columns at 10 and 40; a column given x 100 and width
                // 20 puts the next one at 120.
                c.x = Medida(co, "x", x, dc);
                c.ancho = Medida(co, "ancho", 20, dc);
                c.formato = Texto(co, "formato", dc);
                Formato(c.formato, dc);
                // Only formats with '#' are aligned right by default, so a zero-padded "00000000"
                // column stays on the left.
                const bool numerico = c.formato.contains(QLatin1Char('#'));
                c.alineacion = Alineacion(co, dc, numerico ? Qt::AlignRight : Qt::AlignLeft);
                c.mostrarSi = Texto(co, "mostrarSi", dc);
                c.ocultarSi = Texto(co, "ocultarSi", dc);
                c.ajustar = Logico(co, "ajustar", false, dc);
                x = c.x + c.ancho;
                d.columnas << c;
            }
            const QJsonValue els = o.value(QStringLiteral("elementos"));
            if (!els.isUndefined() && !els.isArray()) Invalida(ruta_, QStringLiteral("\"elementos\" de \"detalle\" debe ser una lista"));
            const QJsonArray ea = els.toArray();
            for (int i = 0; i < ea.size(); ++i)
                d.elementos << Elemento(ea[i], d.fuente, QStringLiteral("\"detalle\", elemento %1").arg(i + 1));
            const QJsonValue titulos = o.value(QStringLiteral("títulos"));
            if (!titulos.isUndefined()) {
                const QString dt = QStringLiteral("\"títulos\"");
                const QJsonObject to = Objeto(titulos, dt);
                Claves(to, dt, {"alto", "fuente", "línea"});
                d.titulos = true;
                d.altoTitulos = Medida(to, "alto", 6, dt);
                // Titles default to the detail font in bold; their own "fuente" overrides keys
                // from there.
                FuenteReporte negrita = d.fuente;
                negrita.negrita = true;
                d.fuenteTitulos = Fuente(to.value(QStringLiteral("fuente")), negrita, dt);
                d.lineaTitulos = Logico(to, "línea", true, dt);
            }
        }
        // Runs last so that marks from every band, group and detail element are checked against
        // the declared formulas.
        for (const auto& [nombre, donde] : marcasFormula_)
            if (!p.formulas.contains(nombre))
                Invalida(ruta_, QStringLiteral("la fórmula \"%1\" de %2 no está declarada en \"fórmulas\"").arg(nombre, donde));
        return p;
    }

private:
    QString ruta_;
    // The formula name, and the place text used in the error message.
    QVector<QPair<QString, QString>> marcasFormula_;  // {@Nombre} seen, and where
};

}  // namespace

// Each call gets a new Lector, so formula marks from an earlier read never carry over.
PlantillaReporte LeoPlantilla(const QByteArray& texto, const QString& ruta) { return Lector(ruta).Leo(texto); }

PlantillaReporte CargoPlantilla(const QString& ruta) {
    QFile f(ruta);
    // Both a missing file and an unreadable one throw kPlantillaNoEncontrada. JSON and content
    // faults come later from LeoPlantilla as kPlantillaInvalida.
    if (!f.exists())
        throw ErrorPlantilla(FallaReporte::kPlantillaNoEncontrada, QStringLiteral("No se encuentra la plantilla \"%1\".").arg(ruta));
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorPlantilla(FallaReporte::kPlantillaNoEncontrada,
                             QStringLiteral("No se puede leer la plantilla \"%1\": %2").arg(ruta, f.errorString()));
    return LeoPlantilla(f.readAll(), ruta);
}
