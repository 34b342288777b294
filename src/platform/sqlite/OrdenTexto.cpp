// The program's text order (the NOCASE collation) and its LIKE: Spanish
// alphabetical order that ignores case alone, and a match that ignores case
// and accents, both read from the stored UTF-8 bytes and asking the thread's
// stop over long texts.
#include "platform/sqlite/BaseDatos.h"
#include "platform/sqlite/FuncionesSQL.h"
#include "platform/numeros/TextoUtf8.h"

#include <QChar>
#include <QString>
#include <QVarLengthArray>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sqlite3.h>
#include <vector>

namespace {

// A searched text's letters without their accents: each Latin letter of the
// basic plane to the first letter of its canonical decomposition (á to a,
// ñ to n, ü to u), a combining accent to nothing (kSinLetra), every other
// code unit to itself. Search alone uses it: sorting and equality keep the accents.
constexpr char16_t kSinLetra = 0xFFFF;  // a noncharacter: never in a text

const std::vector<char16_t>& BasesSinAcento() {
    static const std::vector<char16_t> v = [] {
        std::vector<char16_t> t(0x10000);
        for (char32_t c = 0; c < 0x10000; ++c) {
            QChar x{char16_t(c)};
            t[c] = char16_t(c);
            if (c >= 0x0300 && c <= 0x036F) {
                t[c] = kSinLetra;
                continue;
            }
            if (!(c < 0x0250 || (c >= 0x1E00 && c <= 0x1EFF))) continue;
            while (x.decompositionTag() == QChar::Canonical) {
                const QString d = x.decomposition();
                if (d.isEmpty() || d[0] == x) break;
                x = d[0];
            }
            t[c] = x.unicode();
        }
        return t;
    }();
    return v;
}

// Each code unit of the basic plane folded (as QChar::toCaseFolded folds it)
// and then without its accent: the two steps of a searched text's letter in
// one look-up. kPlegadoLento marks the units whose folding is read the long way
// (none in today's Unicode tables folds out of the basic plane).
constexpr char16_t kPlegadoLento = 0xFFFE;

const std::vector<char16_t>& PlegadosSinAcento() {
    static const std::vector<char16_t> v = [] {
        const std::vector<char16_t>& bases = BasesSinAcento();
        std::vector<char16_t> t(0x10000);
        for (char32_t c = 0; c < 0x10000; ++c) {
            const char32_t f = QChar::toCaseFolded(c);
            t[c] = f < 0x10000 ? bases[f] : kPlegadoLento;
        }
        return t;
    }();
    return v;
}

// Spanish alphabetical order. The first key is the folded text without its
// accents (Á sorts with A, Ü with U), where ñ is its own letter right after n;
// texts equal there are ordered by their folded form, so two texts compare
// equal only when they differ in case alone (PEÑA is not PENA, ÁVILA is not
// AVILA). Weights are code units doubled, which leaves room for ñ after n.
constexpr char32_t kPesoEnie = char32_t('n') * 2 + 1;

using Pesos = QVarLengthArray<char32_t, 64>;

void PesosPrimarios(const QString& plegado, Pesos& pesos) {
    for (QChar c : plegado) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            pesos.append(char32_t(u) * 2);
            continue;
        }
        if (u == 0x00F1) {  // ñ
            pesos.append(kPesoEnie);
            continue;
        }
        if (c.category() == QChar::Mark_NonSpacing) {
            // A text stored decomposed: n followed by a combining tilde is ñ.
            if (u == 0x0303 && !pesos.isEmpty() && pesos.back() == char32_t('n') * 2) pesos.back() = kPesoEnie;
            continue;
        }
        QChar base = c;
        while (base.decompositionTag() == QChar::Canonical) {
            const QString d = base.decomposition();
            if (d.isEmpty() || d[0] == base) break;
            base = d[0];
        }
        pesos.append(char32_t(base.unicode()) * 2);
    }
}

int CompararEspanol(const QString& a, const QString& b) {
    const QString pa = a.toCaseFolded(), pb = b.toCaseFolded();
    Pesos wa, wb;
    PesosPrimarios(pa, wa);
    PesosPrimarios(pb, wb);
    const auto [ia, ib] = std::mismatch(wa.cbegin(), wa.cend(), wb.cbegin(), wb.cend());
    if (ia != wa.cend() || ib != wb.cend()) {
        if (ia == wa.cend()) return -1;
        if (ib == wb.cend()) return 1;
        return *ia < *ib ? -1 : 1;
    }
    const int c = QString::compare(pa, pb, Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// ASCII in lower case, byte by byte: how an ASCII text folds.
struct TablaMinusculas {
    unsigned char t[256];
    constexpr TablaMinusculas() : t() {
        for (int c = 0; c < 256; ++c) t[c] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    }
};
constexpr TablaMinusculas kMinusculas;

// What each code point of the basic plane takes in that order, read once
// through the same QString folding. From the bytes: its weight (`peso`)
// and its folded unit (`plegada`), or kSinLetra there where it does not
// fold to one unit of one weight (a letter whose folding takes two units,
// as İ and ŉ, a combining mark, a surrogate), which is read the long way.
// The long way: its one folded unit (`unidad`, else kSinLetra) and that
// unit's weight (`pesoUnidad`), a mark's or the tilde's among them.
struct LetraOrden {
    char32_t peso;
    char16_t plegada;
    char16_t unidad;
    char32_t pesoUnidad;
};
constexpr char32_t kLetrasOrden = 0x10000;

// The code point at `t` (`n` > 0 bytes left) when LetrasOrden has it, and
// how many bytes it takes; 0 otherwise.
int LetraEn(const unsigned char* t, int n, const LetraOrden* letras, LetraOrden& letra) {
    char32_t cp;
    const int largo = PuntoUtf8(t, n, cp);
    if (largo == 0 || cp >= kLetrasOrden || letras[cp].plegada == kSinLetra) return 0;
    letra = letras[cp];
    return largo;
}

// Whether what follows (`n` bytes, maybe none) cannot change the weight of
// the code point before it: the end, or a code point that weighs on its own
// (only a combining mark, which weighs nothing, could: n with a tilde is ñ).
bool SiguePesa(const unsigned char* t, int n, const LetraOrden* letras) {
    LetraOrden letra;
    return n == 0 || t[0] < 0x80 || LetraEn(t, n, letras, letra) != 0;
}

// The weight of each folded unit of the basic plane as PesosPrimarios gives
// it, read once: a combining mark weighs nothing (kPesoMarca), and the
// combining tilde turns an n just before it into ñ (kPesoTilde).
constexpr char32_t kPesoMarca = 0xFFFFFFFF;
constexpr char32_t kPesoTilde = 0xFFFFFFFE;
constexpr char32_t kPesoEne = char32_t('n') * 2;

const char32_t* PesosUnidades() {
    static const std::vector<char32_t> v = [] {
        std::vector<char32_t> t(0x10000);
        for (char32_t u = 0; u < 0x10000; ++u) {
            const QChar c{char16_t(u)};
            if (u < 0x80) {
                t[u] = u * 2;
            } else if (u == 0x00F1) {
                t[u] = kPesoEnie;
            } else if (c.category() == QChar::Mark_NonSpacing) {
                t[u] = u == 0x0303 ? kPesoTilde : kPesoMarca;
            } else {
                QChar base = c;
                while (base.decompositionTag() == QChar::Canonical) {
                    const QString d = base.decomposition();
                    if (d.isEmpty() || d[0] == base) break;
                    base = d[0];
                }
                t[u] = char32_t(base.unicode()) * 2;
            }
        }
        return t;
    }();
    return v.data();
}

const LetraOrden* LetrasOrden() {
    static const std::vector<LetraOrden> v = [] {
        const char32_t* pesos = PesosUnidades();
        std::vector<LetraOrden> t(kLetrasOrden, LetraOrden{0, kSinLetra, kSinLetra, 0});
        for (char32_t c = 0; c < kLetrasOrden; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF) continue;
            const QString plegado = QString(QChar(char16_t(c))).toCaseFolded();
            if (plegado.size() != 1) continue;
            const char16_t u = plegado[0].unicode();
            const char32_t peso = pesos[u];
            t[c].unidad = u;
            t[c].pesoUnidad = peso;
            if (peso != kPesoMarca && peso != kPesoTilde) {
                t[c].peso = peso;
                t[c].plegada = u;
            }
        }
        return t;
    }();
    return v.data();
}

// QString::fromUtf8 reads a well-formed sequence whole (a byte-order mark
// too) and any other byte on its own, as U+FFFD; it drops a byte-order
// mark only at the start of what it reads. So a text can be cut before
// byte p (desde < p < n, desde a point where that reading of the whole text
// begins a character) into two chunks read as the whole is read, the mark
// put back (TextoTrozo), unless a well-formed sequence that begins at a byte
// before p runs past it: that byte is the nearest one before p that is no
// continuation byte, at most three back. A bad byte is a cut point like any
// other, so text of bad bytes is read in chunks as short as valid text.
bool CorteLimpio(const unsigned char* t, int n, int desde, int p) {
    if ((t[p] & 0xC0) != 0x80) return true;
    for (int q = p - 1; q >= desde && q >= p - 3; --q) {
        if ((t[q] & 0xC0) == 0x80) continue;
        char32_t cp;
        int largo = PuntoUtf8(t + q, n - q, cp);
        if (largo == 0 && n - q >= 3 && t[q] == 0xEF && t[q + 1] == 0xBB && t[q + 2] == 0xBF) largo = 3;
        return largo <= p - q;
    }
    return true;
}

// The bytes [desde, fin) of a text as QString::fromUtf8 reads them inside
// the whole text (desde a point where that reading begins a character):
// byte-order marks at the start of the chunk are kept, but for the one that
// begins the text.
QString TextoTrozo(const unsigned char* t, int desde, int fin) {
    QString r;
    int k = desde;
    while (fin - k >= 3 && t[k] == 0xEF && t[k + 1] == 0xBB && t[k + 2] == 0xBF) {
        if (k > 0) r += QChar(0xFEFF);
        k += 3;
    }
    r += QString::fromUtf8(reinterpret_cast<const char*>(t + k), fin - k);
    return r;
}

// One text of the comparison, read a chunk at a time from a clean start:
// each chunk decoded and folded as the whole text would be, its units
// weighed with PesosUnidades. The weights not compared yet wait in pesos_
// (the last one is not firm while an n may still take a tilde), and the
// folded units in unidades_ while the folded forms may still break a tie.
// The buffers of the two sides, kept by the thread from one comparison to
// the next: made afresh for each, their growth and their return to the
// system cost more than the reading of a text that differs early.
struct BufferesOrden {
    std::vector<char32_t> pesos[2];
    std::vector<char16_t> unidades[2];
    bool enUso = false;
};

// The thread's buffers while a comparison uses them, emptied after it; one
// grown past kGuardados units is given back (a comparison reads at most
// some chunks of kTrozoMaximo ahead, so this is rare).
class BufferesDelHilo {
public:
    BufferesDelHilo() : b_(Propios().enUso ? otros_ : Propios()) { b_.enUso = true; }
    ~BufferesDelHilo() {
        for (int i = 0; i < 2; ++i) {
            Vacio(b_.pesos[i]);
            Vacio(b_.unidades[i]);
        }
        b_.enUso = false;
    }
    BufferesDelHilo(const BufferesDelHilo&) = delete;
    BufferesDelHilo& operator=(const BufferesDelHilo&) = delete;
    BufferesOrden& operator*() { return b_; }

private:
    static constexpr std::size_t kGuardados = std::size_t(1) << 20;
    static BufferesOrden& Propios() {
        thread_local BufferesOrden b;
        return b;
    }
    template <typename V>
    static void Vacio(V& v) {
        if (v.capacity() > kGuardados) V().swap(v);
        else v.clear();
    }
    BufferesOrden otros_;  // a comparison inside another on the same thread
    BufferesOrden& b_;
};

class LadoOrden {
public:
    LadoOrden(const unsigned char* t, int n, int desde, std::vector<char32_t>& pesos, std::vector<char16_t>& unidades)
        : t_(t), n_(n), pos_(desde), pesos_(pesos), unidades_(unidades) {}

    bool Leido() const { return pos_ == n_; }
    // The weights that nothing still to read can change.
    int Firmes() const {
        int k = int(pesos_.size()) - ip_;
        if (k > 0 && pos_ < n_ && pesos_.back() == kPesoEne) --k;
        return k;
    }
    const char32_t* Pesos() const { return pesos_.data() + ip_; }
    void TomoPesos(int k) {
        ip_ += k;
        if (ip_ >= 4096 && ip_ * 2 >= int(pesos_.size())) {
            pesos_.erase(pesos_.begin(), pesos_.begin() + ip_);
            ip_ = 0;
        }
    }
    int Unidades() const { return int(unidades_.size()) - iu_; }
    const char16_t* Plegadas() const { return unidades_.data() + iu_; }
    void TomoUnidades(int k) {
        iu_ += k;
        if (iu_ >= 4096 && iu_ * 2 >= int(unidades_.size())) {
            unidades_.erase(unidades_.begin(), unidades_.begin() + iu_);
            iu_ = 0;
        }
    }
    void OlvidoUnidades() {
        unidades_.clear();
        iu_ = 0;
    }
    // Reads the next chunk (the first ones small, so that a text that
    // differs early costs little); how many bytes it took.
    int Leo(bool conUnidades) {
        int fin = int(std::min<qint64>(n_, qint64(pos_) + trozo_));
        while (fin < n_ && !CorteLimpio(t_, n_, pos_, fin)) ++fin;
        trozo_ = std::min(trozo_ * 2, kTrozoMaximo);
        const int leidos = fin - pos_;
        // Code point by code point from the tables while each folds to one
        // unit of the plane (a bad byte too); a chunk with anything else (a
        // letter whose folding takes two units, one past the plane, a
        // byte-order mark) is read again whole through QString.
        const std::size_t pesosAntes = pesos_.size(), unidadesAntes = unidades_.size();
        const char32_t ultimoAntes = pesosAntes > 0 ? pesos_.back() : 0;
        const LetraOrden* letras = LetrasOrden();
        bool directo = true;
        for (int k = pos_; k < fin;) {
            char32_t cp = t_[k];
            int largo = 1;
            if (cp >= 0x80) {
                largo = PuntoUtf8(t_ + k, fin - k, cp);
                if (largo == 0) {
                    // A bad byte reads on its own as U+FFFD, as QString
                    // reads it; a byte-order mark goes the long way.
                    if (fin - k >= 3 && t_[k] == 0xEF && t_[k + 1] == 0xBB && t_[k + 2] == 0xBF) {
                        directo = false;
                        break;
                    }
                    cp = 0xFFFD;
                    largo = 1;
                } else if (cp >= kLetrasOrden || letras[cp].unidad == kSinLetra) {
                    directo = false;
                    break;
                }
            }
            Tomo(letras[cp].unidad, letras[cp].pesoUnidad, conUnidades);
            k += largo;
        }
        if (!directo) {
            pesos_.resize(pesosAntes);
            if (pesosAntes > 0) pesos_.back() = ultimoAntes;
            unidades_.resize(unidadesAntes);
            const char32_t* pesos = PesosUnidades();
            const QString plegado = TextoTrozo(t_, pos_, fin).toCaseFolded();
            for (QChar c : plegado) Tomo(c.unicode(), pesos[c.unicode()], conUnidades);
        }
        pos_ = fin;
        return leidos;
    }

private:
    // One folded unit and its weight.
    void Tomo(char16_t u, char32_t w, bool conUnidades) {
        if (conUnidades) unidades_.push_back(u);
        if (w == kPesoMarca) return;
        if (w == kPesoTilde) {
            // Only a weight not compared yet can be the n before it (see Firmes).
            if (int(pesos_.size()) > ip_ && pesos_.back() == kPesoEne) pesos_.back() = kPesoEnie;
            return;
        }
        pesos_.push_back(w);
    }
    static constexpr int kTrozoMaximo = 64 * 1024;
    const unsigned char* t_;
    int n_;
    int pos_;
    int trozo_ = 32;
    std::vector<char32_t>& pesos_;
    int ip_ = 0;
    std::vector<char16_t>& unidades_;
    int iu_ = 0;
};

// The first difference of the folded units both sides hold, taking the
// equal ones: -1, 1, or 0 while they agree.
int DesempateUnidades(LadoOrden& x, LadoOrden& y) {
    const int k = std::min(x.Unidades(), y.Unidades());
    const char16_t *a = x.Plegadas(), *b = y.Plegadas();
    for (int m = 0; m < k; ++m)
        if (a[m] != b[m]) return a[m] < b[m] ? -1 : 1;
    x.TomoUnidades(k);
    y.TomoUnidades(k);
    return 0;
}

using FuncionesSQL::kBytesEntrePreguntas;

// The order of CompararEspañol over the bytes from a[i] and b[j] on, both
// clean starts behind which the texts weigh alike, `desempate` being the
// first difference of their folded forms so far: both texts are read
// chunk by chunk, and the comparison ends at the first weight that
// differs. A comparison that reads long asks the thread's stop between
// chunks; told to stop, it interrupts the statement of `h` (which then
// ends as interrupted and is rolled back) and answers 0, which nothing keeps.
int CompararPorTrozos(sqlite3* h, const unsigned char* a, int n1, int i, const unsigned char* b, int n2, int j, int desempate) {
    BufferesDelHilo bufferes;
    LadoOrden x(a, n1, i, (*bufferes).pesos[0], (*bufferes).unidades[0]), y(b, n2, j, (*bufferes).pesos[1], (*bufferes).unidades[1]);
    qint64 leidos = 0, pregunta = kBytesEntrePreguntas;
    auto leo = [&](LadoOrden& l) {
        if (leidos >= pregunta) {
            if (ParadaFunciones::Pedida()) return false;
            pregunta = leidos + kBytesEntrePreguntas;
        }
        leidos += l.Leo(desempate == 0);
        return true;
    };
    for (;;) {
        while (x.Firmes() == 0 && !x.Leido())
            if (!leo(x)) {
                if (h) sqlite3_interrupt(h);
                return 0;
            }
        while (y.Firmes() == 0 && !y.Leido())
            if (!leo(y)) {
                if (h) sqlite3_interrupt(h);
                return 0;
            }
        const int fx = x.Firmes(), fy = y.Firmes();
        if (fx == 0 || fy == 0) {
            if (fx != fy) return fx == 0 ? -1 : 1;
            break;
        }
        const int k = std::min(fx, fy);
        const char32_t *px = x.Pesos(), *py = y.Pesos();
        for (int m = 0; m < k; ++m)
            if (px[m] != py[m]) return px[m] < py[m] ? -1 : 1;
        x.TomoPesos(k);
        y.TomoPesos(k);
        if (desempate == 0 && (desempate = DesempateUnidades(x, y)) != 0) {
            x.OlvidoUnidades();
            y.OlvidoUnidades();
        }
    }
    // The same weights to the end: the folded forms decide, the shorter first.
    if (desempate == 0) desempate = DesempateUnidades(x, y);
    if (desempate == 0 && x.Unidades() != y.Unidades()) desempate = x.Unidades() < y.Unidades() ? -1 : 1;
    return desempate;
}

}  // namespace

int CompararSinCasoCompleto(void*, int n1, const void* t1, int n2, const void* t2) {
    return CompararEspanol(QString::fromUtf8(static_cast<const char*>(t1), n1), QString::fromUtf8(static_cast<const char*>(t2), n2));
}

int CompararSinCasoPorTrozos(void* h, int n1, const void* t1, int n2, const void* t2) {
    return CompararPorTrozos(static_cast<sqlite3*>(h), static_cast<const unsigned char*>(t1), n1, 0,
                             static_cast<const unsigned char*>(t2), n2, 0, 0);
}

// The same order read from the stored bytes while every code point met is
// ASCII, in LetrasOrden, or the same on both sides, one code point of each
// text at a time: each weighs
// one weight, so the first pair that weighs differently decides (once what
// follows it cannot turn an n into ñ); among equal weights the first pair of
// different folded units is remembered, and decides when the weights are
// equal to the end. A text that ends first comes first when the other's next
// code point weighs. Anything else is read chunk by chunk from the last
// pair taken (whose weight a tilde after it may still change), with the
// tie as it stood before that pair.
int CompararSinCaso(void* h, int n1, const void* t1, int n2, const void* t2) {
    const auto* a = static_cast<const unsigned char*>(t1);
    const auto* b = static_cast<const unsigned char*>(t2);
    const unsigned char* minusculas = kMinusculas.t;
    const LetraOrden* letras = nullptr;
    int i = 0, j = 0, desempate = 0;
    // Where the last pair taken began on each side, and the tie before it.
    int ui = 0, uj = 0, ud = 0;
    auto porTrozos = [&] { return CompararPorTrozos(static_cast<sqlite3*>(h), a, n1, ui, b, n2, uj, ud); };
    // The thread's stop is asked as the chunks read the long way ask it.
    int pregunta = int(kBytesEntrePreguntas);
    for (;;) {
        if (i >= pregunta) {
            if (ParadaFunciones::Pedida()) {
                if (h) sqlite3_interrupt(static_cast<sqlite3*>(h));
                return 0;
            }
            pregunta = i + int(kBytesEntrePreguntas);
        }
        // Two ASCII characters weigh as their lower case and fold to it; the
        // same ASCII bytes, eight at a time, weigh and fold alike. A tilde
        // after an n does not change the sign towards another ASCII
        // character: ñ weighs between n and o.
        const int iguales = IgualesAscii(a + i, b + j, std::min(n1 - i, n2 - j));
        if (iguales > 0) {
            i += iguales;
            j += iguales;
            ui = i - 1;
            uj = j - 1;
            ud = desempate;
        }
        while (i < n1 && j < n2 && (a[i] | b[j]) < 0x80) {
            const unsigned char x = minusculas[a[i]], y = minusculas[b[j]];
            if (x != y) return x < y ? -1 : 1;
            ui = i++;
            uj = j++;
            ud = desempate;
        }
        if (i == n1 || j == n2) break;
        if (!letras) letras = LetrasOrden();
        // The same well-formed code point on both sides folds to the same
        // units and weighs the same (a loose tilde turns the same n into ñ
        // on both): taken as it is. Only one of one weight moves the point
        // the long way resumes from; after a mark that point stays before
        // the weight the mark may change.
        if (a[i] == b[j]) {
            char32_t cp;
            const int largo = PuntoUtf8(a + i, n1 - i, cp);
            if (largo > 0 && j + largo <= n2 && std::memcmp(a + i, b + j, std::size_t(largo)) == 0) {
                if (cp < kLetrasOrden && letras[cp].plegada != kSinLetra) {
                    ui = i;
                    uj = j;
                    ud = desempate;
                }
                i += largo;
                j += largo;
                continue;
            }
        }
        LetraOrden la{}, lb{};
        const int ta = LetraEn(a + i, n1 - i, letras, la);
        const int tb = ta ? LetraEn(b + j, n2 - j, letras, lb) : 0;
        if (ta == 0 || tb == 0) return porTrozos();
        ui = i;
        uj = j;
        ud = desempate;
        i += ta;
        j += tb;
        if (la.peso != lb.peso) {
            if (!SiguePesa(a + i, n1 - i, letras) || !SiguePesa(b + j, n2 - j, letras)) return porTrozos();
            return la.peso < lb.peso ? -1 : 1;
        }
        if (desempate == 0 && la.plegada != lb.plegada) desempate = la.plegada < lb.plegada ? -1 : 1;
    }
    if (i == n1 && j == n2) return desempate;
    if (!letras) letras = LetrasOrden();
    if (i == n1 ? SiguePesa(b + j, n2 - j, letras) : SiguePesa(a + i, n1 - i, letras)) return i == n1 ? -1 : 1;
    return porTrozos();
}

namespace {

// A character of a LIKE's text or pattern once folded: its code point (or
// what SQLite read, past U+10FFFF), or a wildcard of the pattern.
using Caracter = std::int64_t;
constexpr Caracter kUno = -1;     // "_": any one character
constexpr Caracter kVarios = -2;  // "%": any run, the empty one too
constexpr Caracter kNada = -3;    // a character that folds to nothing (a combining accent)

// An ASCII text seen as its folded form without copying it.
struct TextoAscii {
    const unsigned char* d;
    int n;
    int size() const { return n; }
    Caracter operator[](int i) const { return kMinusculas.t[d[i]]; }
    // The first position from `desde` before `hasta` that holds the unit `u`,
    // else `hasta`. Eight bytes are looked at together: a letter's byte with
    // bit 0x20 set is its lower case, any other byte folds only to itself.
    int Busco(int desde, int hasta, Caracter u) const {
        if (u >= 0x80) return hasta;
        const std::uint64_t mayusculas = u >= 'a' && u <= 'z' ? 0x2020202020202020ull : 0;
        const std::uint64_t buscado = 0x0101010101010101ull * std::uint64_t(u);
        while (desde + 8 <= hasta) {
            std::uint64_t w;
            std::memcpy(&w, d + desde, sizeof w);
            const std::uint64_t x = (w | mayusculas) ^ buscado;  // a zero byte where the unit stands
            if ((x - 0x0101010101010101ull) & ~x & 0x8080808080808080ull) break;
            desde += 8;
        }
        while (desde < hasta && kMinusculas.t[d[desde]] != u) ++desde;
        return desde;
    }
};

// One character as SQLite's LIKE reads it from `p` (before `fin`), moving
// `p` past it: a lead byte takes every continuation byte after it, a lone
// continuation byte is a character of its own, and what comes out below
// U+0080, a surrogate, U+FFFE or U+FFFF is U+FFFD. So "_" takes what
// SQLite's own LIKE takes for one character, on any bytes.
char32_t CaracterSQLite(const unsigned char*& p, const unsigned char* fin) {
    char32_t c = *p++;
    if (c < 0xC0) return c;
    static constexpr unsigned char kPrimero[64] = {
        0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f,
        0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x1b, 0x1c, 0x1d, 0x1e, 0x1f,
        0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f,
        0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x00, 0x01, 0x02, 0x03, 0x00, 0x01, 0x00, 0x00};
    c = kPrimero[c - 0xC0];
    while (p < fin && (*p & 0xC0) == 0x80) c = (c << 6) + (0x3F & *p++);
    if (c < 0x80 || (c & 0xFFFFF800) == 0xD800 || (c & 0xFFFFFFFE) == 0xFFFE) c = 0xFFFD;
    return c;
}

// A character folded (as QChar::toCaseFolded folds a code point) and
// without its accent; kNada for a combining accent.
Caracter PlegadoLike(char32_t c) {
    if (c < 0x80) return kMinusculas.t[c];
    if (c < 0x10000) {
        const char16_t u = PlegadosSinAcento()[c];
        if (u == kSinLetra) return kNada;
        if (u != kPlegadoLento) return u;
    }
    if (c > 0x10FFFF) return c;
    const char32_t f = QChar::toCaseFolded(c);
    if (f >= 0x10000) return f;
    const char16_t u = BasesSinAcento()[f];
    return u == kSinLetra ? kNada : u;
}

// The bytes up to the first NUL, where SQLite's LIKE ends a text.
int HastaNulo(const unsigned char* t, int n) {
    const void* nulo = std::memchr(t, 0, std::size_t(n));
    return nulo ? int(static_cast<const unsigned char*>(nulo) - t) : n;
}

// A text that is not plain ASCII, read character by character as SQLite's
// LIKE reads it, each character folded without its accent.
using Caracteres = std::vector<Caracter>;

void PlegadoSQLite(const unsigned char* t, int n, Caracteres& salida) {
    salida.clear();
    salida.reserve(std::size_t(n));
    const unsigned char* fin = t + n;
    while (t < fin) {
        const Caracter c = t[0] < 0x80 ? Caracter(kMinusculas.t[*t++]) : PlegadoLike(CaracterSQLite(t, fin));
        if (c != kNada) salida.push_back(c);
    }
}

// The folded characters seen as a text.
struct TextoCaracteres {
    const Caracter* d;
    int n;
    int size() const { return n; }
    Caracter operator[](int i) const { return d[i]; }
    int Busco(int desde, int hasta, Caracter u) const {
        while (desde < hasta && d[desde] != u) ++desde;
        return desde;
    }
};

// A LIKE pattern read once: each element a folded character to find as
// it is, or a wildcard. A character after the escape is a literal
// whatever it is; a run of "%" is one.
struct PatronLike {
    char32_t escape = 0;
    bool conEscape = false;
    bool valido = true;  // false: the pattern ends with its escape, which SQLite matches with nothing
    std::vector<Caracter> elementos;
};

PatronLike LeoPatron(const unsigned char* t, int n, char32_t escape, bool conEscape) {
    PatronLike r;
    r.escape = escape;
    r.conEscape = conEscape;
    const unsigned char* fin = t + n;
    auto literal = [&r](char32_t c) {
        if (const Caracter p = PlegadoLike(c); p != kNada) r.elementos.push_back(p);
    };
    while (t < fin) {
        const char32_t c = CaracterSQLite(t, fin);
        if (conEscape && c == escape) {
            if (t >= fin) {
                r.valido = false;
                return r;
            }
            literal(CaracterSQLite(t, fin));
        } else if (c == '%' || c == '_') {
            const Caracter comodin = c == '%' ? kVarios : kUno;
            if (comodin != kVarios || r.elementos.empty() || r.elementos.back() != kVarios) r.elementos.push_back(comodin);
        } else {
            literal(c);
        }
    }
    return r;
}

enum class Coincidencia { No, Si, Detenida };

// LIKE over a folded text, with one point to go back to: the last "%" seen
// and the text position it was tried at. An element that fails goes back
// there and tries "%" one character longer; what came before that "%"
// stays matched, since any longer run of an earlier "%" only shifts text
// the last one can take as well. Each going back moves the position on, and
// between two of them at most the pattern's length is compared: text x
// pattern steps at worst. The thread's stop is asked every 4096 steps.
// Where the literal right after that "%" fails, the positions up to the
// next unit equal to it would each fail at once too: they are skipped, still
// counted as one step each, and the stop is asked at the same steps.
template <class Texto>
Coincidencia Coincide(const std::vector<Caracter>& p, const Texto& t) {
    constexpr unsigned kCadaPasos = 0x1000;
    const int m = int(p.size()), n = t.size();
    int ip = 0, it = 0, estrella = -1, marca = 0;
    unsigned pasos = 0;
    while (it < n) {
        if ((++pasos & (kCadaPasos - 1)) == 0 && ParadaFunciones::Pedida()) return Coincidencia::Detenida;
        if (ip < m) {
            const Caracter e = p[ip];
            if (e == kVarios) {
                if (++ip == m) return Coincidencia::Si;  // a "%" at the end takes the rest
                estrella = ip;
                marca = it;
                continue;
            }
            if (e == kUno || e == t[it]) {
                ++ip;
                ++it;
                continue;
            }
            if (ip == estrella && it == marca) {
                // The steps before the next question, at most.
                const int libres = int(kCadaPasos - 1 - (pasos & (kCadaPasos - 1)));
                const int hasta = it + 1 + std::min(libres, n - it - 1);
                const int q = t.Busco(it + 1, hasta, e);
                pasos += unsigned(q - it - 1);
                it = marca = q;
                continue;
            }
        }
        if (estrella < 0) return Coincidencia::No;
        ip = estrella;
        it = ++marca;
    }
    while (ip < m && p[ip] == kVarios) ++ip;
    return ip == m ? Coincidencia::Si : Coincidencia::No;
}

// A valid pattern over the text of `n` bytes at `crudo` (up to its first
// NUL). The bytes stand for the folded text when it is ASCII; any other is
// folded into a buffer, character by character as SQLite reads them.
Coincidencia CoincideTexto(const PatronLike& patron, const unsigned char* crudo, int n) {
    const int bytes = HastaNulo(crudo, n);
    if (EsAscii(crudo, bytes)) return Coincide(patron.elementos, TextoAscii{crudo, bytes});
    Caracteres plegado;
    PlegadoSQLite(crudo, bytes, plegado);
    return Coincide(patron.elementos, TextoCaracteres{plegado.data(), int(plegado.size())});
}

}  // namespace

struct FuncionesSQL::ComparadorLike::Patron {
    PatronLike leido;
};

FuncionesSQL::ComparadorLike::ComparadorLike(const QByteArray& patron, char32_t escape, int maximoPatron)
    : p_(std::make_unique<Patron>()) {
    if (patron.size() > maximoPatron) throw ErrorBD(DescripcionMotor(QStringLiteral("LIKE or GLOB pattern too complex"), SQLITE_ERROR));
    const auto* t = reinterpret_cast<const unsigned char*>(patron.constData());
    p_->leido = LeoPatron(t, HastaNulo(t, int(patron.size())), escape, true);
}

FuncionesSQL::ComparadorLike::~ComparadorLike() = default;
FuncionesSQL::ComparadorLike::ComparadorLike(ComparadorLike&&) noexcept = default;
FuncionesSQL::ComparadorLike& FuncionesSQL::ComparadorLike::operator=(ComparadorLike&&) noexcept = default;

std::optional<bool> FuncionesSQL::ComparadorLike::Coincide(const QByteArray& texto) const {
    if (!p_->leido.valido) return false;
    switch (CoincideTexto(p_->leido, reinterpret_cast<const unsigned char*>(texto.constData()), int(texto.size()))) {
    case Coincidencia::Si: return true;
    case Coincidencia::No: return false;
    case Coincidencia::Detenida: break;
    }
    return std::nullopt;
}

void FuncionesSQL::Like(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // like(patrón, texto [, escape]): Null with a Null argument, as SQLite's own.
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
    // The same bound on the pattern as SQLite's own LIKE.
    if (sqlite3_value_bytes(argv[0]) > sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1)) {
        sqlite3_result_error(ctx, "LIKE or GLOB pattern too complex", -1);
        return;
    }
    char32_t escape = 0;
    bool conEscape = false;
    if (argc == 3) {
        // One character as SQLite counts them, up to a NUL.
        const unsigned char* e = sqlite3_value_text(argv[2]);
        const unsigned char* fin = e + HastaNulo(e, sqlite3_value_bytes(argv[2]));
        int caracteres = 0;
        for (const unsigned char* k = e; k < fin; ++caracteres)
            if (*k++ >= 0xC0)
                while (k < fin && (*k & 0xC0) == 0x80) ++k;
        if (caracteres != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = CaracterSQLite(e, fin);
        conEscape = true;
    }
    // The pattern is the same on every row of a statement: read it once.
    PatronLike leido;
    const PatronLike* patron = static_cast<const PatronLike*>(sqlite3_get_auxdata(ctx, 0));
    if (!patron || patron->conEscape != conEscape || patron->escape != escape) {
        const unsigned char* p = sqlite3_value_text(argv[0]);
        leido = LeoPatron(p, HastaNulo(p, sqlite3_value_bytes(argv[0])), escape, conEscape);
        patron = &leido;
        sqlite3_set_auxdata(ctx, 0, new PatronLike(leido), [](void* p) { delete static_cast<PatronLike*>(p); });
    }
    if (!patron->valido) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    const Coincidencia c = CoincideTexto(*patron, sqlite3_value_text(argv[1]), sqlite3_value_bytes(argv[1]));
    if (c == Coincidencia::Detenida) sqlite3_result_error_code(ctx, SQLITE_INTERRUPT);
    else sqlite3_result_int(ctx, c == Coincidencia::Si ? 1 : 0);
}
