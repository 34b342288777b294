#pragma once
// The fonts a report's PDF embeds (PdfReporte.cpp): a face read through
// HarfBuzz from the raw font, the program of the glyphs the pages use (a
// subset), what the font descriptor tells of it, and what each glyph of a
// shaped run stands for in the text.
#include <QByteArray>
#include <QList>
#include <QRawFont>
#include <QString>
#include <QtEndian>

#include <hb.h>

#include <array>
#include <vector>

namespace pdf {

// A big-endian 16-bit number of a font table at `o`; 0 past its end.
inline quint16 U16(const QByteArray& t, qsizetype o) { return o >= 0 && o + 2 <= t.size() ? qFromBigEndian<quint16>(t.constData() + o) : 0; }

// A font embedded in the document: a face, the glyphs its pages use, and
// the characters each of them stands for.
struct FuentePdf {
    FuentePdf() = default;
    FuentePdf(const FuentePdf&) = delete;
    FuentePdf& operator=(const FuentePdf&) = delete;
    ~FuentePdf() {
        if (hb) hb_font_destroy(hb);
        if (cara) hb_face_destroy(cara);
    }

    QRawFont cruda;
    QByteArray nombre;  // PostScript name
    int unidades = 1000;
    int glifos = 0;
    std::vector<quint16> avances;   // per glyph, in font units
    std::vector<bool> usados;       // per glyph
    std::vector<QString> textos;    // per glyph, in NFC; empty when not known
    bool alguno = false;
    // Outlines in a CFF table (its glyph numbers as the CIDs), not in
    // TrueType's glyf.
    bool cff = false;
    // The face's license allows embedding but not subsetting: every glyph goes.
    bool entera = false;

    double Avance(quint32 g, double tamano) const {
        return g < avances.size() ? avances[g] * tamano / unidades : 0;
    }
    // The face for HarfBuzz, its tables read from the raw font.
    hb_face_t* Cara();
    hb_font_t* FuenteHB() {
        if (!hb) hb = hb_font_create(Cara());
        return hb;
    }

private:
    hb_face_t* cara = nullptr;
    hb_font_t* hb = nullptr;
};

// The PostScript name of a face (its `name` table, read by HarfBuzz), or
// family and style; only the characters a PDF name keeps plainly.
QByteArray NombrePostScript(FuentePdf& f);

// The font program of the glyphs the pages use, made by HarfBuzz's
// subsetter with the glyph numbers kept (the pages already name them): a
// TrueType file, or the bare CFF table of a face with CFF outlines. Tables a
// PDF reader does not use (layout, kerning) are left out. Empty on failure.
QByteArray Subconjunto(FuentePdf& f);

// What a font descriptor tells of a face, in font units, read by HarfBuzz:
// the box of the glyphs embedded, the slant of its italic, and the heights
// of its ascenders, descenders and capitals (the ascenders' height when the
// face does not say).
struct MetricasFuente {
    std::array<double, 4> caja{};  // left, bottom, right, top
    double inclinacion = 0;        // degrees, counter-clockwise from the vertical
    double ascenso = 0;
    double descenso = 0;
    double mayusculas = 0;
};
MetricasFuente Metricas(FuentePdf& f);

// What each glyph of a run stands for (in NFC), from the clusters of the
// text shaped in the run's face: the glyphs of one cluster (a ligature, a
// letter with its marks, a contextual form) stand together for its
// characters, the first of them carrying the text. False when the run is
// not a stretch of the text as that face shapes it.
bool TextosDeCorrida(FuentePdf& fp, const QList<quint32>& glifos, const QString& texto, std::vector<QString>& textos);

}  // namespace pdf
