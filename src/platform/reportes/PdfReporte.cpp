#include "platform/reportes/PdfReporte.h"
#include "platform/reportes/FuentesPdf.h"
#include "platform/reportes/ImagenesPdf.h"
#include "platform/numeros/Memoria.h"

#include <QBuffer>
#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QFile>
#include <QSaveFile>
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QSet>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>
#include <QtEndian>

#include <hb-subset.h>
#include <hb-ot.h>
#include <hb.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kResolucion = 600;
// Device pixels (600 dpi) to PDF points.
constexpr double kAPuntos = 72.0 / kResolucion;

// ---- numbers and names as PDF text ---------------------------------------

void Entero(QByteArray& b, long long v) {
    char t[24];
    int k = 0;
    const bool negativo = v < 0;
    unsigned long long u = negativo ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    do {
        t[k++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u);
    if (negativo) b += '-';
    while (k) b += t[--k];
}

// A number with at most three decimals, without exponent or trailing zeros.
void Numero(QByteArray& b, double v) {
    if (!std::isfinite(v)) v = 0;
    long long m = std::llround(v * 1000);
    if (m < 0) {
        b += '-';
        m = -m;
    }
    Entero(b, m / 1000);
    const int fraccion = static_cast<int>(m % 1000);
    if (fraccion == 0) return;
    char d[3] = {static_cast<char>('0' + fraccion / 100), static_cast<char>('0' + fraccion / 10 % 10),
                 static_cast<char>('0' + fraccion % 10)};
    int ultimo = 2;
    while (d[ultimo] == '0') --ultimo;
    b += '.';
    b.append(d, ultimo + 1);
}

// A glyph number as two bytes of a literal string.
void Glifo(QByteArray& b, unsigned g) {
    for (const unsigned c : {(g >> 8) & 0xFF, g & 0xFF}) {
        switch (c) {
        case '(': b += "\\("; break;
        case ')': b += "\\)"; break;
        case '\\': b += "\\\\"; break;
        case '\r': b += "\\r"; break;
        case '\n': b += "\\n"; break;
        default: b += static_cast<char>(c);
        }
    }
}

// Hundredths of a pixel as a number.
void Centesimas(QByteArray& b, long long v) {
    if (v < 0) {
        b += '-';
        v = -v;
    }
    Entero(b, v / 100);
    const int f = static_cast<int>(v % 100);
    if (f == 0) return;
    b += '.';
    b += static_cast<char>('0' + f / 10);
    if (f % 10) b += static_cast<char>('0' + f % 10);
}

void Hex4(QByteArray& b, unsigned v) {
    static const char kHex[] = "0123456789ABCDEF";
    const char c[4] = {kHex[(v >> 12) & 15], kHex[(v >> 8) & 15], kHex[(v >> 4) & 15], kHex[v & 15]};
    b.append(c, 4);
}

// A text as a PDF string of UTF-16BE with its byte-order mark.
QByteArray TextoPdf(const QString& texto) {
    QByteArray b("<FEFF");
    for (const QChar c : texto) Hex4(b, c.unicode());
    b += '>';
    return b;
}

// A name as a PDF name's characters: what is not plainly printable goes as #XX.
QByteArray NombrePdf(const QByteArray& nombre) {
    QByteArray b;
    for (const char c : nombre) {
        const auto u = static_cast<unsigned char>(c);
        if (u > 0x20 && u < 0x7F && !QByteArray("()<>[]{}/%#").contains(c)) b += c;
        else b += '#' + QByteArray::number(u, 16).rightJustified(2, '0').toUpper();
    }
    return b;
}

// ---- the fonts (FuentesPdf.h) ----------------------------------------------

using pdf::FuentePdf;
using pdf::Metricas;
using pdf::MetricasFuente;
using pdf::NombrePostScript;
using pdf::Subconjunto;
using pdf::TextosDeCorrida;
using pdf::U16;

// Glyphs of one line as one text-showing operator, appended to `o`. The
// reader advances each glyph by its width in the font; where the layout
// placed it elsewhere (a kerned pair, widths rounded by the layout) the
// operator moves it, in thousandths of the size (TJ); without such a move it
// is a plain Tj.
void MuestroGlifos(QByteArray& o, const FuentePdf& fp, double tamano, const quint32* glifos, const QPointF* posiciones, int n) {
    const qsizetype inicio = o.size();
    o += "[(";
    bool ajustes = false;
    double x = posiciones[0].x();
    for (int i = 0; i < n; ++i) {
        const long long ajuste = std::llround((x - posiciones[i].x()) * 1000 / tamano);
        if (ajuste != 0) {
            o += ")";
            Entero(o, ajuste);
            o += "(";
            x -= ajuste * tamano / 1000;
            ajustes = true;
        }
        Glifo(o, glifos[i]);
        x += fp.Avance(glifos[i], tamano);
    }
    if (ajustes) {
        o += ")]TJ";
    } else {
        o.remove(inicio, 1);
        o += ")Tj";
    }
}

// ---- the document ------------------------------------------------------------

// A stretch of a shaped text: glyphs of one font in one line, as the PDF
// operators that show them from the stretch's origin.
struct Tramo {
    int fuente = -1;       // -1: drawn as `figura` (a font that cannot be embedded)
    double tamano = 0;     // pixels
    QPointF origen;        // from the text item's baseline origin, pixels
    QByteArray operadores; // "<...>Tj" or "[...]TJ"
    QPainterPath figura;
};
// A shaped text: its stretches, and, when its glyphs do not read back as
// the text through the fonts' maps (a glyph standing elsewhere for other
// characters, glyphs that cannot be matched to the text's clusters), the
// text itself for the reader (/ActualText, a PDF string).
struct Forma {
    std::vector<Tramo> tramos;
    QByteArray real;
};

// ---- pictures (ImagenesPdf.h) ------------------------------------------------

using pdf::Compresor;
using pdf::kClaveJpeg;
using pdf::LeoMarcoJpeg;
using pdf::MarcoJpeg;
using pdf::Predigo;

// The file: objects written as the pages come, the fonts and the page tree
// at the end.
class ArchivoPdf {
public:
    ArchivoPdf(const QString& ruta, const QPageLayout& diseno, const QString& titulo)
        : archivo_(ruta), titulo_(titulo) {
        const QRectF papel = diseno.fullRectPoints();
        ancho_ = papel.width();
        alto_ = papel.height();
        abierto_ = archivo_.open(QIODevice::WriteOnly | QIODevice::Truncate);
        if (!abierto_) return;
        // 1 catalog, 2 page tree, 3 resources, 4 information.
        desplazamientos_.assign(5, 0);
        salida_.reserve(1 << 19);
        salida_ += "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    }

    ~ArchivoPdf() {
        if (!escritor_.joinable()) return;
        {
            std::lock_guard<std::mutex> cerrojo(mutex_);
            fin_ = true;
        }
        hay_.notify_one();
        escritor_.join();
    }
    ArchivoPdf(const ArchivoPdf&) = delete;
    ArchivoPdf& operator=(const ArchivoPdf&) = delete;

    bool Abierto() const { return abierto_; }
    bool Fallo() const { return fallo_; }
    double Ancho() const { return ancho_; }
    double Alto() const { return alto_; }

    // A page's content (not compressed yet): compressed and written by the
    // writer's own thread while the next pages are painted.
    void Pagina(QByteArray contenido) { Encolo({std::move(contenido), {}, -1}); }

    // The number of a picture drawn on the pages (its resource /Im<n>): the
    // same picture drawn again is the same image object.
    int Imagen(const QImage& imagen) {
        const qint64 clave = imagen.cacheKey();
        if (auto it = imagenes_.constFind(clave); it != imagenes_.constEnd()) return *it;
        const int n = static_cast<int>(imagenes_.size());
        imagenes_.insert(clave, n);
        Encolo({{}, imagen, n});
        return n;
    }

    // Ends the document; `terminado` false (the run was stopped) leaves no
    // file. On failure no file is left either.
    bool Cierro(QString* error, bool terminado = true) {
        if (!abierto_) return false;
        if (escritor_.joinable()) {
            {
                std::lock_guard<std::mutex> cerrojo(mutex_);
                fin_ = true;
            }
            hay_.notify_one();
            escritor_.join();
        }
        if (!terminado) {
            // The file under its own name appears only when it is whole.
            archivo_.cancelWriting();
            return false;
        }
        if (!fallo_) EscriboFuentes();
        if (!fallo_) EscriboFinal();
        Vacio();
        if (fallo_ || archivo_.error() != QFileDevice::NoError || !archivo_.commit()) {
            archivo_.cancelWriting();
            if (error) *error = QStringLiteral("No se pudo escribir el archivo.");
            return false;
        }
        return true;
    }

    // The embedded font of a glyph run's face; -1 when it cannot be
    // embedded (a face without TrueType or CFF outlines, or one whose
    // license forbids it: its glyphs go as paths).
    int Fuente(const QRawFont& cruda) {
        for (const auto& [conocida, indice] : crudas_)
            if (conocida == cruda) return indice;
        const int indice = FuenteNueva(cruda);
        crudas_.emplace_back(cruda, indice);
        return indice;
    }
    int FuenteNueva(const QRawFont& cruda) {
        const QString clave = cruda.familyName() + QChar(0x1F) + cruda.styleName() + QChar(0x1F) +
                              QString::number(cruda.weight()) + QChar(0x1F) + QString::number(int(cruda.style()));
        if (auto it = fuentesPorClave_.constFind(clave); it != fuentesPorClave_.constEnd()) return *it;
        int indice = -1;
        // The license in OS/2 fsType (HarfBuzz has no reader for it): a face
        // that may not be embedded (restricted, or bitmaps only) goes as
        // outlines; one that may not be subset goes whole. A table too short
        // to hold it reads 0, installable.
        const quint16 licencia = U16(cruda.fontTable("OS/2"), 8);
        const bool embebible = (licencia & 0x000F) != 0x0002 && !(licencia & 0x0200);
        const bool glyf = !cruda.fontTable("loca").isEmpty() && !cruda.fontTable("glyf").isEmpty();
        const bool cff = !glyf && !cruda.fontTable("CFF ").isEmpty();
        if (embebible && (cff || glyf)) {
            auto f = std::make_unique<FuentePdf>();
            f->cruda = cruda;
            f->cff = cff;
            f->entera = licencia & 0x0100;
            f->nombre = NombrePostScript(*f);
            f->unidades = std::max<int>(16, static_cast<int>(hb_face_get_upem(f->Cara())));
            f->glifos = static_cast<int>(hb_face_get_glyph_count(f->Cara()));
            // A face without glyphs (no maxp table) goes as outlines.
            if (f->glifos > 0) {
                // Advances in font units (HarfBuzz's font is scaled to the face's units).
                f->avances.resize(static_cast<size_t>(f->glifos));
                for (int g = 0; g < f->glifos; ++g)
                    f->avances[static_cast<size_t>(g)] = static_cast<quint16>(hb_font_get_glyph_h_advance(f->FuenteHB(), static_cast<hb_codepoint_t>(g)));
                f->usados.assign(static_cast<size_t>(f->glifos), false);
                f->textos.assign(static_cast<size_t>(f->glifos), QString());
                indice = static_cast<int>(fuentes_.size());
                fuentes_.push_back(std::move(f));
            }
        }
        fuentesPorClave_.insert(clave, indice);
        return indice;
    }
    FuentePdf& FuenteEn(int i) { return *fuentes_[static_cast<size_t>(i)]; }

    // A font of the painter's, by its place in the list of those seen.
    int IndiceQFont(const QFont& fuente) {
        int f = 0;
        while (f < static_cast<int>(qfuentes_.size()) && !(qfuentes_[static_cast<size_t>(f)] == fuente)) ++f;
        if (f == static_cast<int>(qfuentes_.size())) {
            qfuentes_.push_back(fuente);
            formas_.emplace_back();
        }
        return f;
    }

    // The shape of a text item in its font, made once and kept.
    const Forma& Formo(const QFont& fuente, const QString& texto) {
        QHash<QString, Forma>& formas = formas_[static_cast<size_t>(IndiceQFont(fuente))];
        if (auto it = formas.constFind(texto); it != formas.constEnd()) return *it;
        if (formas.size() > 20000) formas.clear();
        QTextLayout capa(texto, fuente);
        capa.beginLayout();
        QTextLine linea = capa.createLine();
        linea.setLineWidth(0x01000000);
        linea.setPosition(QPointF(0, 0));
        capa.endLayout();
        // A text item is placed by its baseline.
        return *formas.insert(texto, FormaDe(capa.glyphRuns(), texto, linea.ascent()));
    }

    // The stretches of a layout's glyph runs, placed from the layout's origin
    // less `base` pixels down; `texto` is what the glyphs stand for.
    Forma FormaDe(const QList<QGlyphRun>& corridas, const QString& texto, qreal base) {
        Forma forma;
        std::vector<QString> textos;
        bool real = false;
        for (const QGlyphRun& corrida : corridas) {
            const QRawFont cruda = corrida.rawFont();
            const QList<quint32> glifos = corrida.glyphIndexes();
            const QList<QPointF> posiciones = corrida.positions();
            if (glifos.isEmpty() || posiciones.size() != glifos.size()) continue;
            const int f = Fuente(cruda);
            const double tamano = cruda.pixelSize();
            if (f < 0 || tamano <= 0) {
                Tramo t;
                t.tamano = tamano;
                for (int i = 0; i < glifos.size(); ++i)
                    t.figura.addPath(cruda.pathForGlyph(glifos[i]).translated(posiciones[i] - QPointF(0, base)));
                forma.tramos.push_back(std::move(t));
                continue;
            }
            FuentePdf& fp = FuenteEn(f);
            fp.alguno = true;
            for (const quint32 g : glifos)
                if (g < fp.usados.size()) fp.usados[g] = true;
            // What each glyph stands for, kept for the font's map back to
            // text; a glyph that already stands for something else, or a
            // run that cannot be matched, gives the text to the reader whole.
            if (!TextosDeCorrida(fp, glifos, texto, textos)) {
                real = true;
            } else {
                for (qsizetype i = 0; i < glifos.size(); ++i) {
                    const quint32 g = glifos[i];
                    if (g >= fp.textos.size()) continue;
                    QString& ya = fp.textos[g];
                    const QString& este = textos[static_cast<size_t>(i)];
                    if (ya.isEmpty()) ya = este;
                    else if (ya != este) real = true;
                }
            }
            // One stretch per baseline.
            int i = 0;
            while (i < glifos.size()) {
                Tramo t;
                t.fuente = f;
                t.tamano = tamano;
                t.origen = posiciones[i] - QPointF(0, base);
                const double y = posiciones[i].y();
                int fin = i;
                while (fin < glifos.size() && std::abs(posiciones[fin].y() - y) < 1e-3) ++fin;
                MuestroGlifos(t.operadores, fp, tamano, glifos.constData() + i, posiciones.constData() + i, fin - i);
                i = fin;
                forma.tramos.push_back(std::move(t));
            }
        }
        if (real) forma.real = TextoPdf(texto);
        return forma;
    }

private:
    // What the writer's thread writes: a page's content, or a picture.
    struct Pieza {
        QByteArray contenido;
        QImage imagen;
        int numeroImagen = -1;
    };
    void Encolo(Pieza pieza) {
        std::unique_lock<std::mutex> cerrojo(mutex_);
        if (!escritor_.joinable())
            escritor_ = std::thread([this] {
                Escritor();
                DevuelvoMemoriaHilo();
            });
        libre_.wait(cerrojo, [this] { return cola_.size() < kEnCola; });
        cola_.push_back(std::move(pieza));
        hay_.notify_one();
    }

    // A picture as an image object: a JPEG's own bytes (DCTDecode), or 8
    // bits a sample, gray or RGB, deflated after a predictor, its
    // transparency as a soft mask.
    void EscriboImagen(int numero, const QImage& original) {
        if (EscriboJpeg(numero, original)) return;
        const int ancho = original.width(), alto = original.height();
        const bool alfa = original.hasAlphaChannel();
        const bool gris = original.allGray();
        const QImage im = original.convertToFormat(alfa ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        QByteArray muestras(qsizetype(ancho) * alto * (gris ? 1 : 3), Qt::Uninitialized);
        QByteArray transparencia(alfa ? qsizetype(ancho) * alto : 0, Qt::Uninitialized);
        char* m = muestras.data();
        char* t = transparencia.data();
        for (int y = 0; y < alto; ++y) {
            const QRgb* fila = reinterpret_cast<const QRgb*>(im.constScanLine(y));
            for (int x = 0; x < ancho; ++x) {
                const QRgb c = fila[x];
                *m++ = static_cast<char>(qRed(c));
                if (!gris) {
                    *m++ = static_cast<char>(qGreen(c));
                    *m++ = static_cast<char>(qBlue(c));
                }
                if (alfa) *t++ = static_cast<char>(qAlpha(c));
            }
        }
        // An image object of `colores` samples a pixel, its rows deflated after the predictor.
        auto imagen = [this, ancho, alto](int objeto, const QByteArray& datos, int colores, int mascara) {
            QByteArray dicc(" /Type /XObject /Subtype /Image /Width ");
            Entero(dicc, ancho);
            dicc += " /Height ";
            Entero(dicc, alto);
            dicc += colores == 1 ? " /ColorSpace /DeviceGray" : " /ColorSpace /DeviceRGB";
            dicc += " /BitsPerComponent 8 /DecodeParms << /Predictor 15 /Colors ";
            Entero(dicc, colores);
            dicc += " /BitsPerComponent 8 /Columns ";
            Entero(dicc, ancho);
            dicc += " >>";
            if (mascara) {
                dicc += " /SMask ";
                Entero(dicc, mascara);
                dicc += " 0 R";
            }
            Flujo(objeto, Predigo(datos, alto, qsizetype(ancho) * colores, colores), dicc, false);
        };
        int mascara = 0;
        if (alfa) {
            mascara = Nuevo();
            imagen(mascara, transparencia, 1, 0);
        }
        const int objeto = Nuevo();
        imagen(objeto, muestras, gris ? 1 : 3, mascara);
        if (objetosImagen_.size() <= static_cast<size_t>(numero)) objetosImagen_.resize(static_cast<size_t>(numero) + 1, 0);
        objetosImagen_[static_cast<size_t>(numero)] = objeto;
        Vacio();
    }

    // A picture read from a JPEG file whose frame matches it (its size, gray
    // or colour): the file's bytes as they are. False for any other picture.
    bool EscriboJpeg(int numero, const QImage& imagen) {
        const QString texto = imagen.text(kClaveJpeg);
        if (texto.isEmpty()) return false;
        const QByteArray jpeg = QByteArray::fromBase64(texto.toLatin1());
        const MarcoJpeg marco = LeoMarcoJpeg(jpeg);
        if (marco.ancho != imagen.width() || marco.alto != imagen.height() || (marco.componentes != 1 && marco.componentes != 3))
            return false;
        const int objeto = Nuevo();
        Empiezo(objeto);
        salida_ += "<< /Type /XObject /Subtype /Image /Width ";
        Entero(salida_, marco.ancho);
        salida_ += " /Height ";
        Entero(salida_, marco.alto);
        salida_ += marco.componentes == 1 ? " /ColorSpace /DeviceGray" : " /ColorSpace /DeviceRGB";
        salida_ += " /BitsPerComponent 8 /Length ";
        Entero(salida_, jpeg.size());
        salida_ += " /Filter /DCTDecode >>\nstream\n";
        salida_ += jpeg;
        salida_ += "\nendstream\nendobj\n";
        if (objetosImagen_.size() <= static_cast<size_t>(numero)) objetosImagen_.resize(static_cast<size_t>(numero) + 1, 0);
        objetosImagen_[static_cast<size_t>(numero)] = objeto;
        Vacio();
        return true;
    }

    // The pages in the order they came, each as its content stream and its
    // page object, and the pictures as they were first drawn.
    void Escritor() {
        for (;;) {
            Pieza pieza;
            {
                std::unique_lock<std::mutex> cerrojo(mutex_);
                hay_.wait(cerrojo, [this] { return !cola_.empty() || fin_; });
                if (cola_.empty()) return;
                pieza = std::move(cola_.front());
                cola_.pop_front();
            }
            libre_.notify_one();
            if (fallo_) continue;
            if (pieza.numeroImagen >= 0) {
                EscriboImagen(pieza.numeroImagen, pieza.imagen);
                continue;
            }
            const int flujo = Nuevo();
            Flujo(flujo, pieza.contenido, {}, false);
            const int pagina = Nuevo();
            Empiezo(pagina);
            salida_ += "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ";
            Numero(salida_, ancho_);
            salida_ += ' ';
            Numero(salida_, alto_);
            salida_ += "] /Resources 3 0 R /Contents ";
            Entero(salida_, flujo);
            salida_ += " 0 R >>\nendobj\n";
            paginas_.push_back(pagina);
            if (salida_.size() > (1 << 18)) Vacio();
        }
    }

    int Nuevo() {
        desplazamientos_.push_back(0);
        return static_cast<int>(desplazamientos_.size()) - 1;
    }
    void Empiezo(int objeto) {
        desplazamientos_[static_cast<size_t>(objeto)] = escritos_ + salida_.size();
        Entero(salida_, objeto);
        salida_ += " 0 obj\n";
    }
    void Vacio() {
        if (salida_.isEmpty() || fallo_) {
            salida_.clear();
            return;
        }
        if (archivo_.write(salida_) != salida_.size()) fallo_ = true;
        escritos_ += salida_.size();
        salida_.clear();
    }
    // A deflated stream object, `extra` added to its dictionary; written to
    // the file at once unless `vaciar` is false (the pages go in batches).
    void Flujo(int objeto, const QByteArray& datos, const QByteArray& extra = {}, bool vaciar = true) {
        const QByteArray& comprimido = compresor_.Comprimo(datos);
        Empiezo(objeto);
        salida_ += "<< /Length ";
        Entero(salida_, comprimido.size());
        salida_ += " /Filter /FlateDecode";
        salida_ += extra;
        salida_ += " >>\nstream\n";
        salida_ += comprimido;
        salida_ += "\nendstream\nendobj\n";
        if (vaciar) Vacio();
    }

    void EscriboFuentes() {
        QByteArray recursos("<< /ProcSet [/PDF /Text /ImageB /ImageC] /Font <<");
        for (size_t k = 0; k < fuentes_.size(); ++k) {
            FuentePdf& f = *fuentes_[k];
            if (!f.alguno) continue;
            const QByteArray programaFuente = Subconjunto(f);
            if (programaFuente.isEmpty()) {
                fallo_ = true;
                return;
            }
            const int tipo0 = Nuevo(), cid = Nuevo(), descriptor = Nuevo(), programa = Nuevo(), mapa = Nuevo();
            recursos += " /F";
            Entero(recursos, static_cast<long long>(k));
            recursos += ' ';
            Entero(recursos, tipo0);
            recursos += " 0 R";
            // A subset's name starts with six capitals of its own.
            uint h = qHash(f.nombre);
            for (size_t g = 0; g < f.usados.size(); ++g)
                if (f.usados[g]) h = h * 31 + static_cast<uint>(g);
            QByteArray nombre;
            for (int i = 0; i < 6 && !f.entera; ++i) {
                nombre += static_cast<char>('A' + h % 26);
                h /= 26;
            }
            nombre += (f.entera ? QByteArray() : QByteArray("+")) + NombrePdf(f.nombre);
            const double escala = 1000.0 / f.unidades;
            auto unidades = [escala](double v) { return std::round(v * escala); };

            Empiezo(tipo0);
            salida_ += "<< /Type /Font /Subtype /Type0 /BaseFont /" + nombre + " /Encoding /Identity-H /DescendantFonts [";
            Entero(salida_, cid);
            salida_ += " 0 R] /ToUnicode ";
            Entero(salida_, mapa);
            salida_ += " 0 R >>\nendobj\n";

            Empiezo(cid);
            salida_ += QByteArray("<< /Type /Font /Subtype ") + (f.cff ? "/CIDFontType0" : "/CIDFontType2") + " /BaseFont /" + nombre +
                       " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor ";
            Entero(salida_, descriptor);
            salida_ += f.cff ? " 0 R /DW 0 /W [" : " 0 R /CIDToGIDMap /Identity /DW 0 /W [";
            for (int g = 0; g < f.glifos;) {
                if (!f.usados[static_cast<size_t>(g)]) {
                    ++g;
                    continue;
                }
                salida_ += ' ';
                Entero(salida_, g);
                salida_ += " [";
                for (; g < f.glifos && f.usados[static_cast<size_t>(g)]; ++g) {
                    salida_ += ' ';
                    Numero(salida_, unidades(f.avances[static_cast<size_t>(g)]));
                }
                salida_ += ']';
            }
            salida_ += "] >>\nendobj\n";

            const MetricasFuente m = Metricas(f);
            Empiezo(descriptor);
            salida_ += "<< /Type /FontDescriptor /FontName /" + nombre + " /Flags ";
            Entero(salida_, m.inclinacion != 0 ? 4 + 64 : 4);
            salida_ += " /FontBBox [";
            for (const double v : m.caja) {
                salida_ += ' ';
                Numero(salida_, unidades(v));
            }
            salida_ += "] /ItalicAngle ";
            Numero(salida_, m.inclinacion);
            salida_ += " /Ascent ";
            Numero(salida_, unidades(m.ascenso));
            salida_ += " /Descent ";
            Numero(salida_, unidades(m.descenso));
            salida_ += " /CapHeight ";
            Numero(salida_, unidades(m.mayusculas));
            salida_ += f.cff ? " /StemV 80 /FontFile3 " : " /StemV 80 /FontFile2 ";
            Entero(salida_, programa);
            salida_ += " 0 R >>\nendobj\n";

            if (f.cff) {
                Flujo(programa, programaFuente, " /Subtype /CIDFontType0C");
            } else {
                QByteArray largo(" /Length1 ");
                Entero(largo, programaFuente.size());
                Flujo(programa, programaFuente, largo);
            }

            QByteArray cmap(
                "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n");
            std::vector<int> conTexto;
            for (int g = 0; g < f.glifos; ++g)
                if (f.usados[static_cast<size_t>(g)] && !f.textos[static_cast<size_t>(g)].isEmpty()) conTexto.push_back(g);
            for (size_t d = 0; d < conTexto.size(); d += 100) {
                const size_t hasta = std::min(conTexto.size(), d + 100);
                Entero(cmap, static_cast<long long>(hasta - d));
                cmap += " beginbfchar\n";
                for (size_t i = d; i < hasta; ++i) {
                    const int g = conTexto[i];
                    cmap += '<';
                    Hex4(cmap, static_cast<unsigned>(g));
                    cmap += "> <";
                    // UTF-16BE, at most 256 code units (the map's limit).
                    for (const QChar c : QStringView(f.textos[static_cast<size_t>(g)]).left(256)) Hex4(cmap, c.unicode());
                    cmap += ">\n";
                }
                cmap += "endbfchar\n";
            }
            cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
            Flujo(mapa, cmap);
        }
        recursos += " >>";
        if (!objetosImagen_.empty()) {
            recursos += " /XObject <<";
            for (size_t i = 0; i < objetosImagen_.size(); ++i) {
                recursos += " /Im";
                Entero(recursos, static_cast<long long>(i));
                recursos += ' ';
                Entero(recursos, objetosImagen_[i]);
                recursos += " 0 R";
            }
            recursos += " >>";
        }
        recursos += " >>";
        Empiezo(3);
        salida_ += recursos;
        salida_ += "\nendobj\n";
        Vacio();
    }

    void EscriboFinal() {
        Empiezo(1);
        salida_ += "<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
        Empiezo(2);
        salida_ += "<< /Type /Pages /Count ";
        Entero(salida_, static_cast<long long>(paginas_.size()));
        salida_ += " /Kids [";
        for (size_t i = 0; i < paginas_.size(); ++i) {
            salida_ += (i % 16 == 0) ? '\n' : ' ';
            Entero(salida_, paginas_[i]);
            salida_ += " 0 R";
        }
        salida_ += "] >>\nendobj\n";
        Empiezo(4);
        salida_ += "<< /Title " + TextoPdf(titulo_) + " /Creator " + TextoPdf(QStringLiteral("Halvenda")) +
                   " /Producer " + TextoPdf(QStringLiteral("Halvenda")) + " /CreationDate (D:" +
                   QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + ") >>\nendobj\n";
        const qint64 xref = escritos_ + salida_.size();
        salida_ += "xref\n0 ";
        Entero(salida_, static_cast<long long>(desplazamientos_.size()));
        salida_ += "\n0000000000 65535 f \n";
        for (size_t i = 1; i < desplazamientos_.size(); ++i) {
            salida_ += QByteArray::number(desplazamientos_[i]).rightJustified(10, '0');
            salida_ += " 00000 n \n";
        }
        salida_ += "trailer\n<< /Size ";
        Entero(salida_, static_cast<long long>(desplazamientos_.size()));
        salida_ += " /Root 1 0 R /Info 4 0 R >>\nstartxref\n";
        Entero(salida_, xref);
        salida_ += "\n%%EOF\n";
    }

    QSaveFile archivo_;
    Compresor compresor_;
    QString titulo_;
    double ancho_ = 0, alto_ = 0;
    bool abierto_ = false;
    std::atomic<bool> fallo_ = false;
    // The pages waiting for the writer's thread (at most kEnCola).
    static constexpr size_t kEnCola = 16;
    std::mutex mutex_;
    std::condition_variable hay_, libre_;
    std::deque<Pieza> cola_;
    bool fin_ = false;
    std::thread escritor_;
    QByteArray salida_;
    qint64 escritos_ = 0;
    std::vector<qint64> desplazamientos_;  // by object number
    std::vector<int> paginas_;
    std::vector<std::unique_ptr<FuentePdf>> fuentes_;
    QHash<qint64, int> imagenes_;      // by the picture's cache key
    std::vector<int> objetosImagen_;   // by picture number (the writer's thread)
    QHash<QString, int> fuentesPorClave_;
    std::vector<std::pair<QRawFont, int>> crudas_;
    std::vector<QFont> qfuentes_;
    std::vector<QHash<QString, Forma>> formas_;
};

// A text drawn in a box, as drawText is asked it.
struct ClaveTexto {
    QString texto;
    qreal ancho = 0, alto = 0;
    int banderas = 0;
    bool operator==(const ClaveTexto&) const = default;
};
size_t qHash(const ClaveTexto& c, size_t semilla = 0) {
    return qHashMulti(semilla, c.texto, c.ancho, c.alto, c.banderas);
}

// The paint engine: what a painter draws becomes the current page's PDF
// operators, in device pixels with the origin at the paper's top left corner.
class MotorPdf final : public QPaintEngine, public DestinoTextos {
public:
    explicit MotorPdf(ArchivoPdf& archivo) : QPaintEngine(QPaintEngine::AllFeatures), archivo_(archivo) { EmpiezoPagina(); }

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& s) override {
        const DirtyFlags f = s.state();
        if (f & DirtyTransform) transformacion_ = s.transform();
        if (f & DirtyPen) pluma_ = s.pen();
        if (f & DirtyBrush) brocha_ = s.brush();
        if (f & DirtyClipPath) Recorte(s.clipPath(), s.clipOperation());
        if (f & DirtyClipRegion) {
            QPainterPath p;
            p.addRegion(s.clipRegion());
            Recorte(p, s.clipOperation());
        }
        if (f & DirtyClipEnabled) {
            if (recorteActivo_ != s.isClipEnabled()) {
                ++versionRecorte_;
                grabacionValida_ = false;
            }
            recorteActivo_ = s.isClipEnabled();
        }
    }

    void drawRects(const QRectF* rects, int cuantos) override {
        grabacionValida_ = false;
        const bool trazo = Trazo(), relleno = Relleno();
        if (!trazo && !relleno) return;
        Preparo(trazo, relleno);
        for (int i = 0; i < cuantos; ++i) {
            if (transformacion_.type() <= QTransform::TxScale) {
                const QRectF r = transformacion_.mapRect(rects[i]);
                Numero(p_, r.x());
                p_ += ' ';
                Numero(p_, r.y());
                p_ += ' ';
                Numero(p_, r.width());
                p_ += ' ';
                Numero(p_, r.height());
                p_ += " re\n";
            } else {
                QPainterPath c;
                c.addRect(rects[i]);
                Figura(transformacion_.map(c));
            }
        }
        Pinto(trazo, relleno, false);
    }

    void drawLines(const QLineF* lineas, int cuantas) override {
        grabacionValida_ = false;
        if (!Trazo()) return;
        Preparo(true, false);
        for (int i = 0; i < cuantas; ++i) {
            const QLineF l = transformacion_.map(lineas[i]);
            Punto(l.p1());
            p_ += " m ";
            Punto(l.p2());
            p_ += " l\n";
        }
        p_ += "S\n";
    }

    void drawPath(const QPainterPath& camino) override {
        grabacionValida_ = false;
        const bool trazo = Trazo(), relleno = Relleno();
        if (!trazo && !relleno) return;
        Preparo(trazo, relleno);
        Figura(transformacion_.map(camino));
        Pinto(trazo, relleno, camino.fillRule() == Qt::OddEvenFill);
    }

    void drawPolygon(const QPointF* puntos, int cuantos, PolygonDrawMode modo) override {
        if (cuantos < 2) return;
        QPainterPath c(puntos[0]);
        for (int i = 1; i < cuantos; ++i) c.lineTo(puntos[i]);
        if (modo == PolylineMode) {
            if (!Trazo()) return;
            Preparo(true, false);
            Figura(transformacion_.map(c));
            p_ += "S\n";
            return;
        }
        c.closeSubpath();
        c.setFillRule(modo == OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill);
        drawPath(c);
    }

    void drawPixmap(const QRectF& r, const QPixmap& imagen, const QRectF& parte) override {
        drawImage(r, imagen.toImage(), parte, Qt::AutoColor);
    }

    // A picture as an image object stretched over `r`.
    void drawImage(const QRectF& r, const QImage& imagen, const QRectF& parte, Qt::ImageConversionFlags) override {
        grabacionValida_ = false;
        if (imagen.isNull() || r.isEmpty()) return;
        const QRect entera = imagen.rect();
        const QRect recorte = parte.toAlignedRect().intersected(entera);
        if (recorte.isEmpty()) return;
        QImage parcial;
        if (recorte != entera) {
            // A part of a JPEG is no longer the file's picture.
            parcial = imagen.copy(recorte);
            parcial.setText(kClaveJpeg, QString());
        }
        const int n = archivo_.Imagen(recorte == entera ? imagen : parcial);
        Preparo(false, false);
        CierroTexto();
        // The image's unit square, its first row on top, onto `r` as the painter places it.
        const QTransform t = QTransform(r.width(), 0, 0, -r.height(), r.x(), r.y() + r.height()) * transformacion_;
        p_ += "q ";
        for (const qreal v : {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()}) {
            Numero(p_, v);
            p_ += ' ';
        }
        p_ += "cm /Im";
        Entero(p_, n);
        p_ += " Do Q\n";
    }

    void drawTextItem(const QPointF& p, const QTextItem& ti) override {
        if (pluma_.style() == Qt::NoPen) return;
        const QString texto = ti.text();
        if (texto.isEmpty()) return;
        const QPointF origen = transformacion_.map(p);
        const Forma& forma = archivo_.Formo(ti.font(), texto);
        if (grabacion_) grabacion_->push_back({origen - baseGrabacion_, forma});
        Escribo(forma, origen, pluma_.color());
    }

    // ---- DestinoTextos: texts taken whole from the report's painter.
    // What a painter with a clip or a turned or scaled page draws goes
    // through the painter as any other drawing.
    void Linea(QPainter& pintor, const QTextLayout& capa, const QPointF& origen, std::shared_ptr<void>& guardado) override {
        if (!Directo(pintor)) {
            capa.lineAt(0).draw(&pintor, origen);
            return;
        }
        if (!guardado) guardado = std::make_shared<Forma>(archivo_.FormaDe(capa.glyphRuns(), capa.text(), 0));
        Libre();
        Escribo(*static_cast<const Forma*>(guardado.get()), pintor.combinedTransform().map(origen), pintor.pen().color(), true);
    }

    void Glifos(QPainter& pintor, const QRawFont& cruda, const quint32* glifos, const QPointF* posiciones, const QString& texto,
                const QPointF& origen) override {
        const int n = static_cast<int>(texto.size());
        if (n == 0) return;
        if (!Directo(pintor)) {
            // The same glyphs, through the painter (in its font) from their baseline.
            pintor.drawText(origen + posiciones[0], texto);
            return;
        }
        const int f = archivo_.Fuente(cruda);
        if (f < 0 || cruda.pixelSize() <= 0) {
            QGlyphRun corrida;
            corrida.setRawFont(cruda);
            corrida.setGlyphIndexes(QList<quint32>(glifos, glifos + n));
            corrida.setPositions(QList<QPointF>(posiciones, posiciones + n));
            Libre();
            Escribo(archivo_.FormaDe({corrida}, texto, 0), pintor.combinedTransform().map(origen), pintor.pen().color(), true);
            return;
        }
        // Written as it comes: such texts are mostly each printed once.
        FuentePdf& fp = archivo_.FuenteEn(f);
        fp.alguno = true;
        for (int i = 0; i < n; ++i) {
            const quint32 g = glifos[i];
            if (g >= fp.usados.size()) continue;
            fp.usados[g] = true;
            if (fp.textos[g].isEmpty()) fp.textos[g] = texto.mid(i, 1);
        }
        Libre();
        const double tamano = cruda.pixelSize();
        EmpiezoTexto(f, tamano, pintor.combinedTransform().map(origen) + posiciones[0], pintor.pen().color());
        MuestroGlifos(p_, fp, tamano, glifos, posiciones, n);
        p_ += "\n";
    }

    void Texto(QPainter& pintor, const QRectF& caja, int banderas, const QString& texto) override {
        if (!Directo(pintor)) {
            pintor.drawText(caja, banderas, texto);
            return;
        }
        // The same text in the same font and box draws the same items.
        const QPointF esquina = pintor.combinedTransform().map(caja.topLeft());
        const ClaveTexto clave{texto, caja.width(), caja.height(), banderas};
        const size_t fuente = static_cast<size_t>(archivo_.IndiceQFont(pintor.font()));
        if (grabadas_.size() <= fuente) grabadas_.resize(fuente + 1);
        QHash<ClaveTexto, std::shared_ptr<Grabacion>>& grabadas = grabadas_[fuente];
        if (auto it = grabadas.constFind(clave); it != grabadas.constEnd()) {
            Libre();
            const QColor color = pintor.pen().color();
            for (const auto& [desde, forma] : **it) Escribo(forma, esquina + desde, color, true);
            return;
        }
        // Drawn once through the painter, its text items kept, unless it
        // drew anything else (a clip, a line under the text).
        auto grabacion = std::make_shared<Grabacion>();
        grabacion_ = grabacion.get();
        baseGrabacion_ = esquina;
        grabacionValida_ = true;
        pintor.drawText(caja, banderas, texto);
        grabacion_ = nullptr;
        if (!grabacionValida_) return;
        if (grabadas.size() > 20000) grabadas.clear();
        grabadas.insert(clave, grabacion);
    }

    // Ends the current page and starts the next.
    void NuevaPagina() {
        TerminoPagina();
        EmpiezoPagina();
    }
    void TerminoPagina() {
        CierroTexto();
        p_ += "Q\n";
        archivo_.Pagina(p_);
    }

private:
    using Grabacion = std::vector<std::pair<QPointF, Forma>>;

    bool Directo(const QPainter& pintor) const {
        return !pintor.hasClipping() && pintor.pen().style() != Qt::NoPen && pintor.combinedTransform().type() <= QTransform::TxTranslate &&
               grabacion_ == nullptr;
    }

    // Before a text taken from a painter without a clip: the page's stream
    // unclipped too (a clip the painter dropped may not have reached here
    // yet; it comes with the painter's next drawing).
    void Libre() {
        if (hayRecorte_) {
            CierroTexto();
            p_ += "Q q\n";
            Olvido();
            hayRecorte_ = false;
        }
        recorteAplicado_ = -2;
    }

    // A shaped text at `origen`; `directo`, taken from the painter without
    // a clip (Libre).
    void Escribo(const Forma& forma, const QPointF& origen, const QColor& color, bool directo = false) {
        if (color.alpha() == 0) return;
        // A text whose glyphs do not read back as it goes in a span that
        // gives the reader the text itself.
        const bool real = !forma.real.isEmpty();
        if (real) {
            Preparo(false, false, !directo);
            CierroTexto();
            p_ += "/Span <</ActualText ";
            p_ += forma.real;
            p_ += ">> BDC\n";
        }
        for (const Tramo& t : forma.tramos) {
            if (t.fuente < 0) {
                if (t.figura.isEmpty()) continue;
                Preparo(false, false, !directo);
                CierroTexto();
                ColorRelleno(color);
                Figura(t.figura.translated(origen));
                p_ += "f\n";
                continue;
            }
            Preparo(false, false, !directo);
            EmpiezoTexto(t.fuente, t.tamano, origen + t.origen, color);
            p_ += t.operadores;
            p_ += '\n';
        }
        if (real) {
            CierroTexto();
            p_ += "EMC\n";
        }
    }

    // A text's start: in a text object, its color, its font, and its
    // baseline origin (device pixels).
    void EmpiezoTexto(int fuente, double tamano, const QPointF& a, const QColor& color) {
        if (!enTexto_) {
            p_ += "BT\n";
            enTexto_ = true;
            fuenteTexto_ = -1;
            conMatriz_ = false;
        }
        ColorRelleno(color);
        if (fuente != fuenteTexto_ || tamano != tamanoTexto_) {
            p_ += "/F";
            Entero(p_, fuente);
            p_ += ' ';
            Numero(p_, tamano);
            p_ += " Tf\n";
            fuenteTexto_ = fuente;
            tamanoTexto_ = tamano;
        }
        // The device's y axis points down: the text matrix turns the
        // glyphs upright; the texts after it move from the one before.
        const long long x = std::llround(a.x() * 100), y = std::llround(a.y() * 100);
        if (!conMatriz_) {
            p_ += "1 0 0 -1 ";
            Centesimas(p_, x);
            p_ += ' ';
            Centesimas(p_, y);
            p_ += " Tm";
            conMatriz_ = true;
        } else {
            Centesimas(p_, x - xTexto_);
            p_ += ' ';
            Centesimas(p_, yTexto_ - y);
            p_ += " Td";
        }
        xTexto_ = x;
        yTexto_ = y;
    }

    void EmpiezoPagina() {
        p_ = QByteArray();
        p_.reserve(1 << 15);
        // Device pixels, y down, to PDF points.
        Numero(p_, kAPuntos);
        p_ += " 0 0 ";
        Numero(p_, -kAPuntos);
        p_ += " 0 ";
        Numero(p_, archivo_.Alto());
        p_ += " cm\nq\n";
        Olvido();
        hayRecorte_ = false;
        recorteAplicado_ = -1;
        ++versionRecorte_;
    }
    // What a graphics state restore resets.
    void Olvido() {
        trazoRgb_ = rellenoRgb_ = 0;
        trazoConocido_ = rellenoConocido_ = false;
        ancho_ = -1;
        extremo_ = union_ = -1;
        guiones_.clear();
        conGuiones_ = false;
        enTexto_ = false;
        fuenteTexto_ = -1;
    }

    void Recorte(const QPainterPath& camino, Qt::ClipOperation operacion) {
        grabacionValida_ = false;
        const QPainterPath c = transformacion_.map(camino);
        if (operacion == Qt::NoClip) {
            recortes_.clear();
            recorteActivo_ = false;
        } else if (operacion == Qt::ReplaceClip) {
            recortes_ = {c};
        } else {
            recortes_.push_back(c);
        }
        ++versionRecorte_;
    }

    bool Trazo() const { return pluma_.style() != Qt::NoPen && pluma_.color().alpha() > 0; }
    bool Relleno() const { return brocha_.style() != Qt::NoBrush && brocha_.color().alpha() > 0; }

    void CierroTexto() {
        if (!enTexto_) return;
        p_ += "ET\n";
        enTexto_ = false;
    }

    // Before a path (or a text): the clip, and the pen's and brush's state.
    void Preparo(bool trazo, bool relleno, bool recorte = true) {
        const bool recortado = recorteActivo_ && !recortes_.empty();
        if (recorte && versionRecorte_ != recorteAplicado_) {
            if (recortado || hayRecorte_) {
                CierroTexto();
                p_ += "Q q\n";
                Olvido();
                if (recortado)
                    for (const QPainterPath& c : recortes_) {
                        Figura(c);
                        p_ += c.fillRule() == Qt::OddEvenFill ? "W* n\n" : "W n\n";
                    }
            }
            hayRecorte_ = recortado;
            recorteAplicado_ = versionRecorte_;
        }
        if (trazo || relleno) CierroTexto();
        if (relleno) ColorRelleno(brocha_.color());
        if (!trazo) return;
        const QColor c = pluma_.color();
        if (!trazoConocido_ || trazoRgb_ != c.rgb()) {
            Color(c, true);
            trazoRgb_ = c.rgb();
            trazoConocido_ = true;
        }
        const double ancho = pluma_.widthF();
        if (ancho != ancho_) {
            Numero(p_, ancho);
            p_ += " w\n";
            ancho_ = ancho;
        }
        const int extremo = pluma_.capStyle() == Qt::RoundCap ? 1 : pluma_.capStyle() == Qt::SquareCap ? 2 : 0;
        if (extremo != extremo_) {
            Entero(p_, extremo);
            p_ += " J\n";
            extremo_ = extremo;
        }
        const int estiloUnion = pluma_.joinStyle() == Qt::RoundJoin ? 1 : pluma_.joinStyle() == Qt::BevelJoin ? 2 : 0;
        if (estiloUnion != union_) {
            Entero(p_, estiloUnion);
            p_ += " j\n";
            union_ = estiloUnion;
        }
        const QList<qreal> guiones = pluma_.style() == Qt::SolidLine ? QList<qreal>() : pluma_.dashPattern();
        if (guiones != guiones_ || (!conGuiones_ && !guiones.isEmpty())) {
            p_ += '[';
            const double w = std::max(ancho, 1.0);
            for (const qreal g : guiones) {
                Numero(p_, g * w);
                p_ += ' ';
            }
            p_ += "] 0 d\n";
            guiones_ = guiones;
            conGuiones_ = true;
        }
    }

    void ColorRelleno(const QColor& c) {
        if (rellenoConocido_ && rellenoRgb_ == c.rgb()) return;
        Color(c, false);
        rellenoRgb_ = c.rgb();
        rellenoConocido_ = true;
    }

    void Color(const QColor& c, bool trazo) {
        if (c.red() == c.green() && c.green() == c.blue()) {
            Numero(p_, c.red() / 255.0);
            p_ += trazo ? " G\n" : " g\n";
            return;
        }
        Numero(p_, c.red() / 255.0);
        p_ += ' ';
        Numero(p_, c.green() / 255.0);
        p_ += ' ';
        Numero(p_, c.blue() / 255.0);
        p_ += trazo ? " RG\n" : " rg\n";
    }

    void Pinto(bool trazo, bool relleno, bool parImpar) {
        if (trazo && relleno) p_ += parImpar ? "B*\n" : "B\n";
        else if (relleno) p_ += parImpar ? "f*\n" : "f\n";
        else p_ += "S\n";
    }

    void Punto(const QPointF& p) {
        Numero(p_, p.x());
        p_ += ' ';
        Numero(p_, p.y());
    }

    void Figura(const QPainterPath& c) {
        for (int i = 0; i < c.elementCount(); ++i) {
            const QPainterPath::Element e = c.elementAt(i);
            switch (e.type) {
            case QPainterPath::MoveToElement:
                Punto(e);
                p_ += " m\n";
                break;
            case QPainterPath::LineToElement:
                Punto(e);
                p_ += " l\n";
                break;
            case QPainterPath::CurveToElement:
                if (i + 2 < c.elementCount()) {
                    Punto(e);
                    p_ += ' ';
                    Punto(c.elementAt(i + 1));
                    p_ += ' ';
                    Punto(c.elementAt(i + 2));
                    p_ += " c\n";
                    i += 2;
                }
                break;
            default: break;
            }
        }
    }

    ArchivoPdf& archivo_;
    QByteArray p_;  // the current page's operators
    QTransform transformacion_;
    QPen pluma_;
    QBrush brocha_;
    std::vector<QPainterPath> recortes_;
    bool recorteActivo_ = false;
    int versionRecorte_ = 0;
    int recorteAplicado_ = -1;
    bool hayRecorte_ = false;
    // What the page's stream has set.
    QRgb trazoRgb_ = 0, rellenoRgb_ = 0;
    bool trazoConocido_ = false, rellenoConocido_ = false;
    double ancho_ = -1;
    int extremo_ = -1, union_ = -1;
    QList<qreal> guiones_;
    bool conGuiones_ = false;
    bool enTexto_ = false;
    int fuenteTexto_ = -1;
    double tamanoTexto_ = 0;
    bool conMatriz_ = false;
    long long xTexto_ = 0, yTexto_ = 0;  // hundredths of a pixel
    // A text being drawn through the painter to be kept (Texto).
    Grabacion* grabacion_ = nullptr;
    QPointF baseGrabacion_;
    bool grabacionValida_ = false;
    std::vector<QHash<ClaveTexto, std::shared_ptr<Grabacion>>> grabadas_;
};

// The page as a paint device: 600 dpi, the whole paper.
class DispositivoPdf final : public QPaintDevice {
public:
    explicit DispositivoPdf(ArchivoPdf& archivo) : archivo_(archivo), motor_(archivo) {}
    ~DispositivoPdf() override = default;
    QPaintEngine* paintEngine() const override { return &motor_; }
    MotorPdf& Motor() { return motor_; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth: return qRound(archivo_.Ancho() / kAPuntos);
        case PdmHeight: return qRound(archivo_.Alto() / kAPuntos);
        case PdmWidthMM: return qRound(archivo_.Ancho() * 25.4 / 72);
        case PdmHeightMM: return qRound(archivo_.Alto() * 25.4 / 72);
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return kResolucion;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    ArchivoPdf& archivo_;
    mutable MotorPdf motor_;
};

// The pages made one after another on a thread of their own, a few ahead
// of the one being painted.
class PaginasAdelantadas {
public:
    PaginasAdelantadas(int cuantas, const std::function<PaginaReporte(int)>& pagina) {
        if (cuantas > 0)
            hilo_ = std::thread([this, cuantas, &pagina] {
                Hago(cuantas, pagina);
                OlvidoMedidasTextos();
                DevuelvoMemoriaHilo();
            });
    }
    ~PaginasAdelantadas() {
        {
            std::lock_guard<std::mutex> cerrojo(mutex_);
            fin_ = true;
        }
        libre_.notify_one();
        if (hilo_.joinable()) hilo_.join();
    }
    PaginasAdelantadas(const PaginasAdelantadas&) = delete;
    PaginasAdelantadas& operator=(const PaginasAdelantadas&) = delete;

    // The next page, in order.
    PaginaReporte Siguiente() {
        std::unique_lock<std::mutex> cerrojo(mutex_);
        hay_.wait(cerrojo, [this] { return !cola_.empty(); });
        PaginaReporte p = std::move(cola_.front());
        cola_.pop_front();
        libre_.notify_one();
        return p;
    }

private:
    void Hago(int cuantas, const std::function<PaginaReporte(int)>& pagina) {
        for (int i = 0; i < cuantas; ++i) {
            {
                std::unique_lock<std::mutex> cerrojo(mutex_);
                libre_.wait(cerrojo, [this] { return cola_.size() < kAdelante || fin_; });
                if (fin_) return;
            }
            PaginaReporte p = pagina(i);
            std::lock_guard<std::mutex> cerrojo(mutex_);
            cola_.push_back(std::move(p));
            hay_.notify_one();
        }
    }

    static constexpr size_t kAdelante = 8;
    std::mutex mutex_;
    std::condition_variable hay_, libre_;
    std::deque<PaginaReporte> cola_;
    bool fin_ = false;
    std::thread hilo_;
};

}  // namespace

bool EscriboPdfReporte(const QString& ruta, const QPageLayout& diseno, const QString& titulo, int cuantas,
                       const std::function<PaginaReporte(int)>& pagina, QString* error, const AvanceReporte& avance,
                       bool* parado) {
    if (parado) *parado = false;
    ArchivoPdf archivo(ruta, diseno, titulo);
    if (!archivo.Abierto()) {
        if (error) *error = QStringLiteral("No se pudo crear el archivo.");
        return false;
    }
    DispositivoPdf dispositivo(archivo);
    bool detenido = false;
    {
        QPainter pintor;
        if (!pintor.begin(&dispositivo)) {
            archivo.Cierro(nullptr, false);
            if (error) *error = QStringLiteral("No se pudo iniciar la impresión.");
            return false;
        }
        PintorReporte pintorReporte(pintor, &dispositivo.Motor());
        PaginasAdelantadas adelantadas(cuantas, pagina);
        for (int i = 0; i < cuantas && !archivo.Fallo(); ++i) {
            if (avance && !avance(FaseReporte::Escritura, i, cuantas)) {
                detenido = true;
                break;
            }
            if (i > 0) dispositivo.Motor().NuevaPagina();
            pintorReporte.Pinto(adelantadas.Siguiente());
        }
        if (avance && !detenido && !archivo.Fallo()) avance(FaseReporte::Escritura, cuantas, cuantas);
        pintor.end();
    }
    if (parado) *parado = detenido;
    dispositivo.Motor().TerminoPagina();
    if (detenido) {
        archivo.Cierro(nullptr, false);
        if (error) *error = QStringLiteral("Se canceló antes de terminar.");
        return false;
    }
    return archivo.Cierro(error);
}
