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
    QSizeF s = tamaño.size(QPageSize::Millimeter);
    if (orientación == QPageLayout::Landscape) s.transpose();
    return s;
}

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
    deBanda(encabezadoPágina);
    deBanda(pieReporte);
    deBanda(piePágina);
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
    c.removeAll(QString());
    c.removeDuplicates();
    return c;
}

namespace {

const QRegularExpression& PatrónNúmero() {
    // "#,##0.00#": zeros are digits always shown, "#" decimals only when not zero.
    static const QRegularExpression r(QStringLiteral("^([#,]*)(0+)(?:\\.(?=[0#])(0*)(#*))?$"));
    return r;
}

const QRegularExpression& PatrónFecha() {
    static const QRegularExpression r(QStringLiteral("^[dMyHhmsaAP/:.\\- ,]*[dMyHhms][dMyHhmsaAP/:.\\- ,]*$"));
    return r;
}

// A number format taken apart once: "#,##0.00#" is thousands marks, at
// least one integer digit, two fixed decimals and one optional one.
struct FormatoNumérico {
    bool número = false;  // false: not a number format
    bool miles = false;
    int mínimo = 0;
    int fijos = 0;
    int decimales = 0;
};

FormatoNumérico AnalizoFormato(const QString& formato) {
    const QRegularExpressionMatch m = PatrónNúmero().match(formato);
    if (!m.hasMatch()) return {};
    return {true, m.captured(1).contains(QLatin1Char(',')), static_cast<int>(m.captured(2).size()),
            static_cast<int>(m.captured(3).size()), static_cast<int>(m.captured(3).size() + m.captured(4).size())};
}

// A report formats thousands of cells with the same few formats: each is
// analysed once per thread.
const FormatoNumérico& FormatoDe(const QString& formato) {
    thread_local QHash<QString, FormatoNumérico> vistos;
    auto it = vistos.constFind(formato);
    if (it == vistos.constEnd()) {
        if (vistos.size() > 256) vistos.clear();
        it = vistos.insert(formato, AnalizoFormato(formato));
    }
    return *it;
}

QString NúmeroConFormato(double v, const FormatoNumérico& f) {
    const int decimales = f.decimales;
    const double r = RedondeoComercial(v, decimales);
    QString t = f.miles ? FormatoNúmero(std::fabs(r), decimales)
                        : QString::number(std::fabs(r), 'f', decimales).replace(QLatin1Char('.'), QLatin1Char(','));
    // Optional decimals that are zero are dropped, and the comma with them.
    if (decimales > f.fijos) {
        int quitar = 0;
        while (quitar < decimales - f.fijos && t[t.size() - 1 - quitar] == QLatin1Char('0')) ++quitar;
        t.chop(quitar);
        if (t.endsWith(QLatin1Char(','))) t.chop(1);
    }
    int entero = t.indexOf(QLatin1Char(','));
    if (entero < 0) entero = t.size();
    if (entero < f.mínimo) t.prepend(QString(f.mínimo - entero, QLatin1Char('0')));
    const bool cero = r == 0;
    return r < 0 && !cero ? QLatin1Char('-') + t : t;
}

// A whole number given by its digits (no sign, at least one), formatted
// digit by digit: a double holds whole numbers exactly only up to 2^53, so a
// long document number would print with wrong digits through one.
QString EnteroConFormato(bool negativo, QStringView dígitos, const FormatoNumérico& f) {
    qsizetype primero = 0;
    while (primero < dígitos.size() - 1 && dígitos[primero] == QLatin1Char('0')) ++primero;
    QString entero = dígitos.mid(primero).toString();
    if (entero.size() < f.mínimo) entero.prepend(QString(f.mínimo - entero.size(), QLatin1Char('0')));
    QString t;
    if (f.miles) {
        for (qsizetype i = 0; i < entero.size(); ++i) {
            if (i > 0 && (entero.size() - i) % 3 == 0) t += QLatin1Char('.');
            t += entero[i];
        }
    } else {
        t = entero;
    }
    // Optional decimals of a whole number are zero and dropped.
    if (f.fijos > 0) t += QLatin1Char(',') + QString(f.fijos, QLatin1Char('0'));
    const bool cero = entero.count(QLatin1Char('0')) == entero.size();
    return negativo && !cero ? QLatin1Char('-') + t : t;
}

// The digits of a whole number held as an integer or as a text of digits
// (with a leading "-" when negative); false for anything else.
bool DígitosDeEntero(const QVariant& v, int tipo, bool& negativo, QString& dígitos) {
    switch (tipo) {
    case QMetaType::Int:
    case QMetaType::LongLong: {
        const qlonglong n = v.toLongLong();
        negativo = n < 0;
        // The magnitude as unsigned, so the smallest value keeps its digits.
        dígitos = QString::number(negativo ? 0ULL - static_cast<qulonglong>(n) : static_cast<qulonglong>(n));
        return true;
    }
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        negativo = false;
        dígitos = QString::number(v.toULongLong());
        return true;
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        const QString t = v.toString().trimmed();
        negativo = t.startsWith(QLatin1Char('-'));
        dígitos = negativo ? t.mid(1) : t;
        return !dígitos.isEmpty() && std::all_of(dígitos.cbegin(), dígitos.cend(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
    }
    default: return false;
    }
}

}  // namespace

const QStringList& MarcasEmpresa() {
    static const QStringList marcas = {QStringLiteral("Empresa"), QStringLiteral("RIF"), QStringLiteral("Actividad"),
                                       QStringLiteral("Dirección"), QStringLiteral("Teléfono")};
    return marcas;
}

QVector<MarcaTexto> MarcasDe(const QString& texto) {
    static const QRegularExpression patrón(QStringLiteral("\\{([@#]?)([^{}:]+)(?::([^{}]*))?\\}"));
    QVector<MarcaTexto> r;
    auto it = patrón.globalMatch(texto);
    while (it.hasNext()) {
        const auto m = it.next();
        r.push_back({m.captured(1).isEmpty() ? QChar() : m.captured(1)[0], m.captured(2).trimmed(), m.captured(3),
                     static_cast<int>(m.capturedStart()), static_cast<int>(m.capturedEnd())});
    }
    return r;
}

bool FormatoVálido(const QString& formato) {
    return formato.isEmpty() || PatrónNúmero().match(formato).hasMatch() || PatrónFecha().match(formato).hasMatch();
}

QString FormateoValor(const QVariant& v, const QString& formato) {
    if (!v.isValid() || v.isNull()) return QString();
    const int tipo = v.typeId();
    const bool esNúmero = tipo == QMetaType::Double || tipo == QMetaType::Int || tipo == QMetaType::LongLong ||
                          tipo == QMetaType::UInt || tipo == QMetaType::ULongLong || tipo == QMetaType::Float;
    if (formato.isEmpty()) {
        if (tipo == QMetaType::Double || tipo == QMetaType::Float) return QString::number(v.toDouble(), 'g', 15);
        if (tipo == QMetaType::Bool) return v.toBool() ? QStringLiteral("Sí") : QStringLiteral("No");
        return v.toString();
    }
    const FormatoNumérico& f = FormatoDe(formato);
    if (f.número) {
        bool negativo = false;
        QString dígitos;
        if (DígitosDeEntero(v, tipo, negativo, dígitos)) return EnteroConFormato(negativo, dígitos, f);
        // A zero-padded whole format ("00000000") is a document's number: a
        // real prints from its own digits when whole, as stored otherwise
        // ("12.6"), never rounded to another document's number.
        if (esNúmero && f.mínimo > 1 && f.decimales == 0 && !f.miles) {
            bool entero = false;
            const QString t = CifrasGuardadas(v, &entero);
            if (!entero) return t;
            negativo = t.startsWith(QLatin1Char('-'));
            return EnteroConFormato(negativo, negativo ? QStringView(t).mid(1) : QStringView(t), f);
        }
        bool ok = esNúmero;
        double d = v.toDouble(&ok);
        if (!ok) return v.toString();
        return NúmeroConFormato(d, f);
    }
    if (tipo == QMetaType::QDate) return v.toDate().toString(formato);
    if (tipo == QMetaType::QDateTime) return v.toDateTime().toString(formato);
    if (tipo == QMetaType::QTime) return v.toTime().toString(formato);
    const QString t = v.toString().trimmed();
    if (t.size() >= 10 && t[4] == QLatin1Char('-') && t[7] == QLatin1Char('-')) {
        // The day and hour as written, formatted without the local zone: its
        // rules cost a system call for every value of a long report.
        const QDate día = DíaDeTexto(t);
        const QTime hora = t.size() > 10 ? HoraDeTexto(t) : QTime(0, 0);
        if (día.isValid() && hora.isValid()) return QDateTime(día, hora, Qt::UTC).toString(formato);
        const QDateTime dt = MomentoDeTexto(t);
        if (dt.isValid()) return dt.toString(formato);
    }
    const QTime hora = QTime::fromString(t, t.size() == 5 ? QStringLiteral("HH:mm") : QStringLiteral("HH:mm:ss"));
    if (hora.isValid()) return hora.toString(formato);
    return v.toString();
}

namespace {

[[noreturn]] void Inválida(const QString& ruta, const QString& qué) {
    throw ErrorPlantilla(FallaReporte::kPlantillaInválida,
                         QStringLiteral("La plantilla \"%1\" no es válida: %2").arg(ruta, qué));
}

class Lector {
public:
    explicit Lector(const QString& ruta) : ruta_(ruta) {}

    // Refuses keys the object may not have, so a misspelt key is reported.
    void Claves(const QJsonObject& o, const QString& dónde, std::initializer_list<const char*> permitidas) {
        QSet<QString> p;
        for (const char* k : permitidas) p.insert(QString::fromUtf8(k));
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!p.contains(it.key())) Inválida(ruta_, QStringLiteral("clave desconocida \"%1\" en %2").arg(it.key(), dónde));
    }

    QJsonObject Objeto(const QJsonValue& v, const QString& dónde) {
        if (!v.isObject()) Inválida(ruta_, QStringLiteral("%1 debe ser un objeto").arg(dónde));
        return v.toObject();
    }

    double Medida(const QJsonObject& o, const char* clave, double porDefecto, const QString& dónde) {
        const QJsonValue v = o.value(QString::fromUtf8(clave));
        if (v.isUndefined()) return porDefecto;
        if (!v.isDouble() || v.toDouble() < 0)
            Inválida(ruta_, QStringLiteral("\"%1\" de %2 debe ser un número no negativo").arg(QString::fromUtf8(clave), dónde));
        return v.toDouble();
    }

    QString Texto(const QJsonObject& o, const char* clave, const QString& dónde, const QString& porDefecto = {}) {
        const QJsonValue v = o.value(QString::fromUtf8(clave));
        if (v.isUndefined()) return porDefecto;
        if (!v.isString()) Inválida(ruta_, QStringLiteral("\"%1\" de %2 debe ser un texto").arg(QString::fromUtf8(clave), dónde));
        return v.toString();
    }

    bool Lógico(const QJsonObject& o, const char* clave, bool porDefecto, const QString& dónde) {
        const QJsonValue v = o.value(QString::fromUtf8(clave));
        if (v.isUndefined()) return porDefecto;
        if (!v.isBool()) Inválida(ruta_, QStringLiteral("\"%1\" de %2 debe ser true o false").arg(QString::fromUtf8(clave), dónde));
        return v.toBool();
    }

    FuenteReporte Fuente(const QJsonValue& v, const FuenteReporte& base, const QString& dónde) {
        if (v.isUndefined()) return base;
        const QJsonObject o = Objeto(v, dónde);
        Claves(o, dónde, {"familia", "tamaño", "negrita", "cursiva", "subrayado"});
        FuenteReporte f = base;
        f.familia = Texto(o, "familia", dónde, base.familia);
        f.tamaño = Medida(o, "tamaño", base.tamaño, dónde);
        if (f.tamaño <= 0) Inválida(ruta_, QStringLiteral("el tamaño de la fuente de %1 debe ser mayor que 0").arg(dónde));
        f.negrita = Lógico(o, "negrita", base.negrita, dónde);
        f.cursiva = Lógico(o, "cursiva", base.cursiva, dónde);
        f.subrayado = Lógico(o, "subrayado", base.subrayado, dónde);
        return f;
    }

    Qt::Alignment Alineación(const QJsonObject& o, const QString& dónde, Qt::Alignment porDefecto) {
        const QString a = Texto(o, "alineación", dónde);
        if (a.isEmpty()) return porDefecto;
        if (a == QLatin1String("izquierda")) return Qt::AlignLeft;
        if (a == QLatin1String("centro")) return Qt::AlignHCenter;
        if (a == QLatin1String("derecha")) return Qt::AlignRight;
        Inválida(ruta_, QStringLiteral("alineación desconocida \"%1\" en %2").arg(a, dónde));
    }

    void Formato(const QString& f, const QString& dónde) {
        if (!FormatoVálido(f)) Inválida(ruta_, QStringLiteral("formato desconocido \"%1\" en %2").arg(f, dónde));
    }

    ElementoReporte Elemento(const QJsonValue& v, const FuenteReporte& fuente, const QString& dónde) {
        const QJsonObject o = Objeto(v, dónde);
        Claves(o, dónde, {"tipo", "x", "y", "ancho", "alto", "texto", "campo", "formato", "alineación", "fuente",
                          "mostrarSi", "ocultarSi", "borde", "ajustar", "grosor", "relleno", "archivo"});
        ElementoReporte e;
        const QString tipo = Texto(o, "tipo", dónde, QStringLiteral("texto"));
        static const QHash<QString, TipoElemento> tipos = {
            {QStringLiteral("texto"), TipoElemento::Texto},   {QStringLiteral("campo"), TipoElemento::Campo},
            {QStringLiteral("suma"), TipoElemento::Suma},     {QStringLiteral("promedio"), TipoElemento::Promedio},
            {QStringLiteral("cuenta"), TipoElemento::Cuenta}, {QStringLiteral("línea"), TipoElemento::Línea},
            {QStringLiteral("rectángulo"), TipoElemento::Rectángulo}, {QStringLiteral("imagen"), TipoElemento::Imagen}};
        if (!tipos.contains(tipo)) Inválida(ruta_, QStringLiteral("tipo de elemento desconocido \"%1\" en %2").arg(tipo, dónde));
        e.tipo = tipos.value(tipo);
        e.caja = QRectF(Medida(o, "x", 0, dónde), Medida(o, "y", 0, dónde), Medida(o, "ancho", 0, dónde),
                        Medida(o, "alto", e.tipo == TipoElemento::Línea ? 0 : 5, dónde));
        e.texto = Texto(o, "texto", dónde);
        e.campo = Texto(o, "campo", dónde);
        e.formato = Texto(o, "formato", dónde);
        Formato(e.formato, dónde);
        const bool numérico = e.tipo == TipoElemento::Suma || e.tipo == TipoElemento::Promedio || e.tipo == TipoElemento::Cuenta;
        e.alineación = Alineación(o, dónde, numérico ? Qt::AlignRight : Qt::AlignLeft);
        e.fuente = Fuente(o.value(QStringLiteral("fuente")), fuente, dónde);
        e.mostrarSi = Texto(o, "mostrarSi", dónde);
        e.ocultarSi = Texto(o, "ocultarSi", dónde);
        e.borde = Lógico(o, "borde", false, dónde);
        e.ajustar = Lógico(o, "ajustar", false, dónde);
        e.grosor = Medida(o, "grosor", 0.25, dónde);
        const QString relleno = Texto(o, "relleno", dónde);
        if (!relleno.isEmpty()) {
            e.relleno = QColor::fromString(relleno);
            if (!e.relleno.isValid()) Inválida(ruta_, QStringLiteral("color no válido \"%1\" en %2").arg(relleno, dónde));
        }
        for (const MarcaTexto& m : MarcasDe(e.texto)) {
            if (m.clase == QLatin1Char('#')) {
                static const QStringList especiales = QStringList{QStringLiteral("Página"), QStringLiteral("Páginas"),
                                                                  QStringLiteral("Fecha"), QStringLiteral("Hora")}
                                                      << MarcasEmpresa();
                if (!especiales.contains(m.nombre))
                    Inválida(ruta_, QStringLiteral("marca desconocida \"{#%1}\" en %2").arg(m.nombre, dónde));
            } else if (m.clase == QLatin1Char('@')) {
                marcasFórmula_ << qMakePair(m.nombre, dónde);
            }
            if (!FormatoVálido(m.formato)) Inválida(ruta_, QStringLiteral("formato desconocido \"%1\" en %2").arg(m.formato, dónde));
        }
        const QString archivo = Texto(o, "archivo", dónde);
        if (e.tipo == TipoElemento::Imagen) {
            if (archivo.isEmpty()) Inválida(ruta_, QStringLiteral("falta \"archivo\" en %1").arg(dónde));
            // A file beside the template, named alone (no folder, no device).
            const QFileInfo ruta(QFileInfo(ruta_).absoluteDir().filePath(archivo));
            if (archivo.contains(QLatin1Char('/')) || archivo.contains(QLatin1Char('\\')) || !ruta.isFile() ||
                (e.imagen = LeoImagen(ruta.filePath())).isNull())
                Inválida(ruta_, QStringLiteral("no se puede leer la imagen \"%1\" en %2").arg(archivo, dónde));
        }
        const bool necesitaCampo = e.tipo == TipoElemento::Campo || e.tipo == TipoElemento::Suma || e.tipo == TipoElemento::Promedio;
        if (necesitaCampo && e.campo.isEmpty()) Inválida(ruta_, QStringLiteral("falta \"campo\" en %1").arg(dónde));
        if (e.tipo != TipoElemento::Línea && e.tipo != TipoElemento::Rectángulo && e.caja.width() <= 0)
            Inválida(ruta_, QStringLiteral("falta \"ancho\" en %1").arg(dónde));
        return e;
    }

    BandaReporte Banda(const QJsonValue& v, const FuenteReporte& fuente, const QString& dónde) {
        BandaReporte b;
        if (v.isUndefined()) return b;
        const QJsonObject o = Objeto(v, dónde);
        Claves(o, dónde, {"alto", "elementos"});
        b.existe = true;
        b.alto = Medida(o, "alto", 0, dónde);
        const QJsonValue els = o.value(QStringLiteral("elementos"));
        if (!els.isUndefined() && !els.isArray()) Inválida(ruta_, QStringLiteral("\"elementos\" de %1 debe ser una lista").arg(dónde));
        const QJsonArray a = els.toArray();
        for (int i = 0; i < a.size(); ++i)
            b.elementos << Elemento(a[i], fuente, QStringLiteral("%1, elemento %2").arg(dónde).arg(i + 1));
        return b;
    }

    PlantillaReporte Leo(const QByteArray& texto) {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(texto, &error);
        if (error.error != QJsonParseError::NoError) {
            const int línea = texto.left(error.offset).count('\n') + 1;
            Inválida(ruta_, QStringLiteral("%1 (línea %2)").arg(error.errorString()).arg(línea));
        }
        if (!doc.isObject()) Inválida(ruta_, QStringLiteral("debe ser un objeto JSON"));
        const QJsonObject r = doc.object();
        Claves(r, QStringLiteral("la plantilla"),
               {"descripción", "origen", "página", "fuente", "fórmulas", "encabezadoReporte", "encabezadoPágina", "grupos",
                "detalle", "pieReporte", "piePágina"});
        PlantillaReporte p;
        p.ruta = ruta_;

        const QJsonObject origen = Objeto(r.value(QStringLiteral("origen")), QStringLiteral("\"origen\""));
        Claves(origen, QStringLiteral("\"origen\""), {"base", "tabla", "orden"});
        p.base = Texto(origen, "base", QStringLiteral("\"origen\""));
        static const QStringList bases = {QStringLiteral("principal"), QStringLiteral("módulo"), QStringLiteral("auditoría"),
                                          QStringLiteral("temporal")};
        if (!bases.contains(p.base)) Inválida(ruta_, QStringLiteral("base desconocida \"%1\" en \"origen\"").arg(p.base));
        p.tabla = Texto(origen, "tabla", QStringLiteral("\"origen\""));
        if (p.tabla.isEmpty()) Inválida(ruta_, QStringLiteral("falta \"tabla\" en \"origen\""));
        const QJsonValue orden = origen.value(QStringLiteral("orden"));
        if (!orden.isUndefined()) {
            if (!orden.isArray()) Inválida(ruta_, QStringLiteral("\"orden\" debe ser una lista de campos"));
            for (const QJsonValue& c : orden.toArray()) {
                if (!c.isString()) Inválida(ruta_, QStringLiteral("\"orden\" debe ser una lista de campos"));
                p.orden << c.toString();
            }
        }

        const QJsonValue página = r.value(QStringLiteral("página"));
        if (!página.isUndefined()) {
            const QString dónde = QStringLiteral("\"página\"");
            const QJsonObject o = Objeto(página, dónde);
            Claves(o, dónde, {"tamaño", "orientación", "márgenes"});
            const QString tamaño = Texto(o, "tamaño", dónde, QStringLiteral("carta"));
            if (tamaño == QLatin1String("carta")) p.tamaño = QPageSize(QPageSize::Letter);
            else if (tamaño == QLatin1String("oficio")) p.tamaño = QPageSize(QPageSize::Legal);
            else if (tamaño == QLatin1String("A4")) p.tamaño = QPageSize(QPageSize::A4);
            else if (tamaño == QLatin1String("media carta")) p.tamaño = QPageSize(QSizeF(139.7, 215.9), QPageSize::Millimeter, QStringLiteral("Media carta"));
            else Inválida(ruta_, QStringLiteral("tamaño de página desconocido \"%1\"").arg(tamaño));
            const QString orientación = Texto(o, "orientación", dónde, QStringLiteral("vertical"));
            if (orientación == QLatin1String("vertical")) p.orientación = QPageLayout::Portrait;
            else if (orientación == QLatin1String("horizontal")) p.orientación = QPageLayout::Landscape;
            else Inválida(ruta_, QStringLiteral("orientación desconocida \"%1\"").arg(orientación));
            const QJsonValue m = o.value(QStringLiteral("márgenes"));
            if (!m.isUndefined()) {
                const QString dm = QStringLiteral("\"márgenes\"");
                const QJsonObject mo = Objeto(m, dm);
                Claves(mo, dm, {"izquierdo", "derecho", "superior", "inferior"});
                p.márgenes = QMarginsF(Medida(mo, "izquierdo", p.márgenes.left(), dm), Medida(mo, "superior", p.márgenes.top(), dm),
                                       Medida(mo, "derecho", p.márgenes.right(), dm), Medida(mo, "inferior", p.márgenes.bottom(), dm));
            }
        }

        p.fuente = Fuente(r.value(QStringLiteral("fuente")), FuenteReporte{}, QStringLiteral("\"fuente\""));

        const QJsonValue fórmulas = r.value(QStringLiteral("fórmulas"));
        if (!fórmulas.isUndefined()) {
            const QJsonObject o = Objeto(fórmulas, QStringLiteral("\"fórmulas\""));
            for (auto it = o.begin(); it != o.end(); ++it) {
                if (!it.value().isString()) Inválida(ruta_, QStringLiteral("la fórmula \"%1\" debe tener un texto").arg(it.key()));
                p.fórmulas << it.key();
                p.valoresFórmulas << it.value().toString();
            }
        }

        p.encabezadoReporte = Banda(r.value(QStringLiteral("encabezadoReporte")), p.fuente, QStringLiteral("\"encabezadoReporte\""));
        p.encabezadoPágina = Banda(r.value(QStringLiteral("encabezadoPágina")), p.fuente, QStringLiteral("\"encabezadoPágina\""));
        p.pieReporte = Banda(r.value(QStringLiteral("pieReporte")), p.fuente, QStringLiteral("\"pieReporte\""));
        p.piePágina = Banda(r.value(QStringLiteral("piePágina")), p.fuente, QStringLiteral("\"piePágina\""));

        const QJsonValue grupos = r.value(QStringLiteral("grupos"));
        if (!grupos.isUndefined()) {
            if (!grupos.isArray()) Inválida(ruta_, QStringLiteral("\"grupos\" debe ser una lista"));
            const QJsonArray a = grupos.toArray();
            for (int i = 0; i < a.size(); ++i) {
                const QString dónde = QStringLiteral("el grupo %1").arg(i + 1);
                const QJsonObject o = Objeto(a[i], dónde);
                Claves(o, dónde, {"campo", "encabezado", "pie"});
                GrupoReporte g;
                g.campo = Texto(o, "campo", dónde);
                if (g.campo.isEmpty()) Inválida(ruta_, QStringLiteral("falta \"campo\" en %1").arg(dónde));
                g.encabezado = Banda(o.value(QStringLiteral("encabezado")), p.fuente, dónde + QStringLiteral(", encabezado"));
                g.pie = Banda(o.value(QStringLiteral("pie")), p.fuente, dónde + QStringLiteral(", pie"));
                p.grupos << g;
            }
        }

        const QJsonValue detalle = r.value(QStringLiteral("detalle"));
        if (!detalle.isUndefined()) {
            const QString dónde = QStringLiteral("\"detalle\"");
            const QJsonObject o = Objeto(detalle, dónde);
            Claves(o, dónde, {"alto", "x", "fuente", "columnas", "elementos", "títulos"});
            DetalleReporte& d = p.detalle;
            d.existe = true;
            d.alto = Medida(o, "alto", 5, dónde);
            d.fuente = Fuente(o.value(QStringLiteral("fuente")), p.fuente, dónde);
            double x = Medida(o, "x", 0, dónde);
            const QJsonValue cols = o.value(QStringLiteral("columnas"));
            if (!cols.isUndefined() && !cols.isArray()) Inválida(ruta_, QStringLiteral("\"columnas\" debe ser una lista"));
            const QJsonArray ca = cols.toArray();
            for (int i = 0; i < ca.size(); ++i) {
                const QString dc = QStringLiteral("la columna %1").arg(i + 1);
                const QJsonObject co = Objeto(ca[i], dc);
                Claves(co, dc, {"título", "campo", "x", "ancho", "formato", "alineación", "mostrarSi", "ocultarSi", "ajustar"});
                ColumnaReporte c;
                c.título = Texto(co, "título", dc);
                // A column without a field only gives its title (detail elements fill it).
                c.campo = Texto(co, "campo", dc);
                c.x = Medida(co, "x", x, dc);
                c.ancho = Medida(co, "ancho", 20, dc);
                c.formato = Texto(co, "formato", dc);
                Formato(c.formato, dc);
                const bool numérico = c.formato.contains(QLatin1Char('#'));
                c.alineación = Alineación(co, dc, numérico ? Qt::AlignRight : Qt::AlignLeft);
                c.mostrarSi = Texto(co, "mostrarSi", dc);
                c.ocultarSi = Texto(co, "ocultarSi", dc);
                c.ajustar = Lógico(co, "ajustar", false, dc);
                x = c.x + c.ancho;
                d.columnas << c;
            }
            const QJsonValue els = o.value(QStringLiteral("elementos"));
            if (!els.isUndefined() && !els.isArray()) Inválida(ruta_, QStringLiteral("\"elementos\" de \"detalle\" debe ser una lista"));
            const QJsonArray ea = els.toArray();
            for (int i = 0; i < ea.size(); ++i)
                d.elementos << Elemento(ea[i], d.fuente, QStringLiteral("\"detalle\", elemento %1").arg(i + 1));
            const QJsonValue títulos = o.value(QStringLiteral("títulos"));
            if (!títulos.isUndefined()) {
                const QString dt = QStringLiteral("\"títulos\"");
                const QJsonObject to = Objeto(títulos, dt);
                Claves(to, dt, {"alto", "fuente", "línea"});
                d.títulos = true;
                d.altoTítulos = Medida(to, "alto", 6, dt);
                FuenteReporte negrita = d.fuente;
                negrita.negrita = true;
                d.fuenteTítulos = Fuente(to.value(QStringLiteral("fuente")), negrita, dt);
                d.líneaTítulos = Lógico(to, "línea", true, dt);
            }
        }
        for (const auto& [nombre, dónde] : marcasFórmula_)
            if (!p.fórmulas.contains(nombre))
                Inválida(ruta_, QStringLiteral("la fórmula \"%1\" de %2 no está declarada en \"fórmulas\"").arg(nombre, dónde));
        return p;
    }

private:
    QString ruta_;
    QVector<QPair<QString, QString>> marcasFórmula_;  // {@Nombre} seen, and where
};

}  // namespace

PlantillaReporte LeoPlantilla(const QByteArray& texto, const QString& ruta) { return Lector(ruta).Leo(texto); }

PlantillaReporte CargoPlantilla(const QString& ruta) {
    QFile f(ruta);
    if (!f.exists())
        throw ErrorPlantilla(FallaReporte::kPlantillaNoEncontrada, QStringLiteral("No se encuentra la plantilla \"%1\".").arg(ruta));
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorPlantilla(FallaReporte::kPlantillaNoEncontrada,
                             QStringLiteral("No se puede leer la plantilla \"%1\": %2").arg(ruta, f.errorString()));
    return LeoPlantilla(f.readAll(), ruta);
}
