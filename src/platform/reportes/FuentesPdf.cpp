/*
 * Adapts fonts held as QRawFont to HarfBuzz for PDF output. Cara builds a HarfBuzz face once per
 * font, which reads tables lazily from the raw font and caches them. On that face the file cuts a
 * subset of the used glyphs for embedding and reads the PostScript name and the metrics.
 * TextosDeCorrida maps each glyph of a shaped run back to the characters it came from.
 */
#include "platform/reportes/FuentesPdf.h"

#include <QHash>
#include <QSet>

#include <hb-ot.h>
#include <hb-subset.h>

#include <algorithm>
#include <cmath>

namespace pdf {

namespace {

// The tables of a face as HarfBuzz reads them, each read once from the raw
// font and kept while the face lives (the subsetter may still read a table's
// bytes after it let go of it).
struct TablasCara {
    // cruda is the face's own copy of the raw font; tablas holds one reference per blob the cache
    // has handed out, and the destructor drops those references.
    QRawFont cruda;
    QHash<hb_tag_t, hb_blob_t*> tablas;
    ~TablasCara() {
        for (hb_blob_t* b : std::as_const(tablas)) hb_blob_destroy(b);
    }
};
// Callback HarfBuzz calls for each table. A cached blob is returned with a new reference.
// Otherwise the tag is spelled as its four characters and the table is fetched. A new blob takes
// ownership of its QByteArray and deletes it when the last reference goes. An empty table becomes
// HarfBuzz's shared empty blob and its array is freed at once.
hb_blob_t* TablaCara(hb_face_t*, hb_tag_t etiqueta, void* datos) {
    auto* cara = static_cast<TablasCara*>(datos);
    if (auto it = cara->tablas.constFind(etiqueta); it != cara->tablas.constEnd()) return hb_blob_reference(*it);
    const char e[5] = {static_cast<char>(etiqueta >> 24), static_cast<char>(etiqueta >> 16), static_cast<char>(etiqueta >> 8),
                       static_cast<char>(etiqueta), 0};
    auto* tabla = new QByteArray(cara->cruda.fontTable(e));
    hb_blob_t* b = tabla->isEmpty() ? hb_blob_get_empty()
                                    : hb_blob_create(tabla->constData(), static_cast<unsigned>(tabla->size()), HB_MEMORY_MODE_READONLY,
                                                     tabla, [](void* t) { delete static_cast<QByteArray*>(t); });
    if (tabla->isEmpty()) delete tabla;
    cara->tablas.insert(etiqueta, b);
    return hb_blob_reference(b);
}

// Where `parte` stands whole inside `todo`, or -1.
qsizetype Dentro(const QList<quint32>& todo, const QList<quint32>& parte) {
    if (parte.isEmpty() || parte.size() > todo.size()) return -1;
    const auto it = std::search(todo.begin(), todo.end(), parte.begin(), parte.end());
    return it == todo.end() ? -1 : it - todo.begin();
}

}  // namespace

// Built on first use and kept in cara; the face owns the TablasCara and deletes it when the face
// is destroyed.
hb_face_t* FuentePdf::Cara() {
    if (!cara) {
        auto* tablas = new TablasCara{cruda, {}};
        cara = hb_face_create_for_tables(TablaCara, tablas, [](void* t) { delete static_cast<TablasCara*>(t); });
    }
    return cara;
}

// Keeps only bytes 0x21 to 0x7E of the name table's PostScript name. If none remain it uses family
// and style joined by "-" with spaces removed, so "My Font" in style "Bold" gives "MyFont-Bold".
QByteArray NombrePostScript(FuentePdf& f) {
    char nombre[128] = {};
    unsigned largo = sizeof nombre;
    hb_ot_name_get_utf8(f.Cara(), HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &largo, nombre);
    QByteArray n;
    for (const char c : QByteArray(nombre))
        if (c > 0x20 && c < 0x7F) n += c;
    if (!n.isEmpty()) return n;
    QString otro = f.cruda.familyName();
    if (!f.cruda.styleName().isEmpty()) otro += QLatin1Char('-') + f.cruda.styleName();
    return otro.remove(QLatin1Char(' ')).toLatin1();
}

QByteArray Subconjunto(FuentePdf& f) {
    hb_subset_input_t* entrada = hb_subset_input_create_or_fail();
    if (!entrada) return {};
    hb_set_t* glifos = hb_subset_input_glyph_set(entrada);
    // Glyph 0 is always kept, whether or not it was used.
    hb_set_add(glifos, 0);
    for (size_t g = 0; g < f.usados.size(); ++g)
        if (f.entera || f.usados[g]) hb_set_add(glifos, static_cast<hb_codepoint_t>(g));
    // Keeping glyph ids lets the glyph numbers already written for the text stay valid in the
    // subset. The tables listed next are dropped from the output.
    hb_subset_input_set_flags(entrada, HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NOTDEF_OUTLINE);
    hb_set_t* fuera = hb_subset_input_set(entrada, HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (const char* t : {"GSUB", "GPOS", "GDEF", "BASE", "JSTF", "MATH", "kern", "morx", "mort", "kerx", "DSIG", "vhea", "vmtx"})
        hb_set_add(fuera, HB_TAG(t[0], t[1], t[2], t[3]));
    hb_face_t* sub = hb_subset_or_fail(f.Cara(), entrada);
    hb_subset_input_destroy(entrada);
    if (!sub) return {};
    // For a CFF font only the bare "CFF " table is returned; otherwise the whole subset font file.
    // An empty array means the subset could not be made.
    hb_blob_t* blob = f.cff ? hb_face_reference_table(sub, HB_TAG('C', 'F', 'F', ' ')) : hb_face_reference_blob(sub);
    unsigned largo = 0;
    const char* datos = hb_blob_get_data(blob, &largo);
    QByteArray r(datos, static_cast<qsizetype>(largo));
    hb_blob_destroy(blob);
    hb_face_destroy(sub);
    return r;
}

MetricasFuente Metricas(FuentePdf& f) {
    MetricasFuente m;
    hb_font_t* fuente = f.FuenteHB();
    hb_position_t v = 0;
    if (hb_ot_metrics_get_position(fuente, HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER, &v)) m.ascenso = v;
    if (hb_ot_metrics_get_position(fuente, HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER, &v)) m.descenso = v;
    // Uses the ascender when the font gives no positive cap height.
    m.mayusculas = hb_ot_metrics_get_position(fuente, HB_OT_METRICS_TAG_CAP_HEIGHT, &v) && v > 0 ? v : m.ascenso;
    m.inclinacion = hb_style_get_value(fuente, HB_STYLE_TAG_SLANT_ANGLE);
    bool primera = true;
    for (size_t g = 0; g < f.usados.size(); ++g) {
        hb_glyph_extents_t e{};
        if (!(f.entera || f.usados[g]) || !hb_font_get_glyph_extents(fuente, static_cast<hb_codepoint_t>(g), &e)) continue;
        // y grows upwards; the height is negative.
        const std::array<double, 4> caja{double(e.x_bearing), double(e.y_bearing + e.height), double(e.x_bearing + e.width),
                                         double(e.y_bearing)};
        // The first glyph with extents seeds the box; each later glyph widens it. Boxes are
        // ordered as left, bottom, right, top.
        if (primera) m.caja = caja;
        m.caja = {std::min(m.caja[0], caja[0]), std::min(m.caja[1], caja[1]), std::max(m.caja[2], caja[2]), std::max(m.caja[3], caja[3])};
        primera = false;
    }
    return m;
}

// Fills textos with one string per glyph of the run. It returns false when the run's glyphs cannot
// be found in the text either way round.
bool TextosDeCorrida(FuentePdf& fp, const QList<quint32>& glifos, const QString& texto, std::vector<QString>& textos) {
    textos.assign(static_cast<size_t>(glifos.size()), QString());
    // Most texts: one glyph per character, as the face's character map gives them.
    const QList<quint32> mapa = fp.cruda.glyphIndexesForString(texto);
    std::vector<qsizetype> inicio;
    for (qsizetype i = 0; i < texto.size(); ++i)
        if (!texto[i].isLowSurrogate() || i == 0 || !texto[i - 1].isHighSurrogate()) inicio.push_back(i);
    inicio.push_back(texto.size());
    // The quick path needs one glyph per code point. For "ab" plus one emoji, inicio is [0,1,2,4]
    // and the map has 3 glyphs. Glyph i then takes the text between inicio[k+i] and inicio[k+i+1].
    if (const qsizetype k = Dentro(mapa, glifos); k >= 0 && mapa.size() + 1 == static_cast<qsizetype>(inicio.size())) {
        for (qsizetype i = 0; i < glifos.size(); ++i) {
            const size_t c = static_cast<size_t>(k + i);
            textos[static_cast<size_t>(i)] = texto.mid(inicio[c], inicio[c + 1] - inicio[c]);
        }
        return true;
    }
    // Otherwise the text shaped again by HarfBuzz in the same face gives the clusters.
    hb_buffer_t* b = hb_buffer_create();
    hb_buffer_add_utf16(b, reinterpret_cast<const uint16_t*>(texto.utf16()), static_cast<int>(texto.size()), 0,
                        static_cast<int>(texto.size()));
    hb_buffer_guess_segment_properties(b);
    hb_shape(fp.FuenteHB(), b, nullptr, 0);
    unsigned cuantos = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(b, &cuantos);
    QList<quint32> formados;
    std::vector<unsigned> grupos;
    for (unsigned j = 0; j < cuantos; ++j) {
        formados << info[j].codepoint;
        grupos.push_back(info[j].cluster);
    }
    hb_buffer_destroy(b);
    // A right-to-left run may come in the text's order, HarfBuzz's in the line's.
    qsizetype k = Dentro(formados, glifos);
    const bool invertido = k < 0;
    if (invertido) k = Dentro(formados, QList<quint32>(glifos.rbegin(), glifos.rend()));
    if (k < 0) return false;
    const qsizetype n = glifos.size();
    std::vector<unsigned> orden = grupos;
    std::sort(orden.begin(), orden.end());
    // Sorted distinct cluster starts; a cluster's text runs up to the next start, or to the end of
    // the text.
    orden.erase(std::unique(orden.begin(), orden.end()), orden.end());
    QSet<unsigned> dados;
    for (qsizetype j = 0; j < formados.size(); ++j) {
        const unsigned c = grupos[static_cast<size_t>(j)];
        // Only the first glyph of each cluster in shaping order carries the cluster's text; later
        // glyphs of that cluster keep empty strings.
        if (dados.contains(c)) continue;
        dados.insert(c);
        if (j < k || j >= k + n) continue;
        const auto siguiente = std::upper_bound(orden.begin(), orden.end(), c);
        const qsizetype fin = siguiente == orden.end() ? texto.size() : static_cast<qsizetype>(*siguiente);
        // When the match was found reversed, positions are mirrored back so textos follows the
        // order of the caller's glyphs.
        const qsizetype i = invertido ? n - 1 - (j - k) : j - k;
        textos[static_cast<size_t>(i)] = texto.mid(c, fin - c).normalized(QString::NormalizationForm_C);
    }
    return true;
}

}  // namespace pdf
