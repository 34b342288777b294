#include "weighing/LecturaRomana.h"

#include "platform/sqlite/BaseDatos.h"
#include "platform/numeros/Numeros.h"
#include "platform/serie/PuertoSerie.h"
#include "tables/TablaConfiguracionModulo.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {

constexpr char kENQ = 5;
constexpr char kDC1 = 17;
constexpr char kCR = 13;

// Steps "1" to "3", the same in every method: port number (closing the port
// when a failed reading left it open), line settings, open.
void AbroPuerto(PuertoSerie& puerto, const ConfiguracionRomana& c, QString& paso) {
    paso = QStringLiteral("1");
    bool ok = false;
    const int numero = c.puerto.trimmed().toInt(&ok);
    if (!ok) throw ErrorPuerto(QStringLiteral("Número de puerto no válido: \"%1\"").arg(c.puerto));
    if (puerto.Abierto()) puerto.Cerrar();
    puerto.FijarPuerto(numero);
    paso = QStringLiteral("2");
    puerto.FijarAjustes(c.ajustes);
    paso = QStringLiteral("3");
    puerto.Abrir();
}

}  // namespace

FallaLectura::FallaLectura(const QString& descripcion)
    : std::runtime_error(descripcion.toStdString()), descripcion_(descripcion) {}

ConfiguracionRomana CargoPuertoRomana() {
    const auto fila = TablaConfiguracionModulo::LeoPuertoRomana(Conexion(BD::Modulo));
    if (!fila) throw ErrorBD(QStringLiteral("La configuración del módulo no tiene datos."));
    ConfiguracionRomana c;
    c.puerto = fila->puerto;
    c.metodo = fila->metodo;
    c.ajustes = fila->baudios + QLatin1Char(',') + fila->paridad + QLatin1Char(',') + fila->bitDatos + QLatin1Char(',') + fila->bitParada;
    return c;
}

QString MensajeErrorPesa(const QString& descripcion, const QString& paso) {
    return QStringLiteral("Error conectando con pesa: ") + QChar(kCR) + descripcion + QChar(kCR) + paso;
}

QString TramaLeida::Texto() const {
    if (!valida) return {};
    QString t = QString::number(unidades);
    if (decimales > 0) {
        if (t.size() <= decimales) t.prepend(QString(decimales - t.size() + 1, QLatin1Char('0')));
        t.insert(t.size() - decimales, QLatin1Char(','));
    }
    return t;
}

namespace {

// The longest weight a scale can send: seven whole digits, three decimals.
constexpr int kDigitosEnteros = 7;
constexpr int kDigitosDecimales = 3;
// How much of what the scale sent a message shows.
constexpr int kMuestraMaxima = 40;

bool EsDigito(char c) { return c >= '0' && c <= '9'; }
bool EsBlanco(char c) { return c == ' ' || c == '\t'; }
// Around a frame: blanks, line ends and the control characters of the
// line (STX, ETX, NUL...), which frame the weight and are not in it.
bool EsMarco(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return u < 32 || u == 127 || c == ' ';
}

// What the scale sent, for a message: printable characters as they are,
// the others by their code ("<13>").
QString Muestra(const QByteArray& bytes) {
    QString r;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (i == kMuestraMaxima) {
            r += QStringLiteral("...");
            break;
        }
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c >= 32 && c < 127) r += QLatin1Char(static_cast<char>(c));
        else r += QStringLiteral("<%1>").arg(c);
    }
    return r;
}

TramaLeida Rechazo(const QString& motivo) {
    TramaLeida t;
    t.motivo = motivo;
    return t;
}

TramaLeida NoEsPeso(const QByteArray& trama) {
    return Rechazo(QStringLiteral("La pesa envió un texto que no es un peso: \"%1\".").arg(Muestra(trama)));
}

TramaLeida Variando(const TramaLeida& a, const TramaLeida& b) {
    return Rechazo(QStringLiteral("El peso está variando: la pesa envió %1 y %2. Espere a que se estabilice y "
                                  "tome el peso otra vez.")
                       .arg(a.Texto(), b.Texto()));
}

QByteArray Recorta(const QByteArray& t, bool (*quita)(char)) {
    qsizetype a = 0, b = t.size();
    while (a < b && quita(t[a])) ++a;
    while (b > a && quita(t[b - 1])) --b;
    return t.mid(a, b - a);
}

// One unsigned number (or with "+"), with at most one decimal mark when the
// method has one, framing around it and the unit "kg" after it. A refusal
// shows muestra, or the frame itself.
TramaLeida NumeroDeTrama(const QByteArray& trama, bool conDecimales = true, const QByteArray* muestra = nullptr) {
    if (!muestra) muestra = &trama;
    QByteArray t = Recorta(trama, EsMarco);
    if (t.size() >= 2 && t.right(2).toLower() == "kg") t = Recorta(t.chopped(2), EsMarco);
    if (!t.isEmpty() && t[0] == '-')
        return Rechazo(QStringLiteral("La pesa envió un peso con signo: \"%1\".").arg(Muestra(*muestra)));
    if (!t.isEmpty() && t[0] == '+') t = Recorta(t.mid(1), EsBlanco);
    // Positions: whole digits [0, finEnteros), decimals [inicioDecimales, i).
    qsizetype i = 0;
    while (i < t.size() && EsDigito(t[i])) ++i;
    const qsizetype finEnteros = i;
    qsizetype inicioDecimales = i;
    if (conDecimales && i < t.size() && (t[i] == '.' || t[i] == ',')) {
        inicioDecimales = ++i;
        while (i < t.size() && EsDigito(t[i])) ++i;
        if (i == inicioDecimales) return NoEsPeso(*muestra);
    }
    if (finEnteros == 0 || i != t.size()) return NoEsPeso(*muestra);
    qsizetype primero = 0;  // leading zeros do not count
    while (primero < finEnteros - 1 && t[primero] == '0') ++primero;
    const qsizetype decimales = i - inicioDecimales;
    if (finEnteros - primero > kDigitosEnteros || decimales > kDigitosDecimales)
        return Rechazo(QStringLiteral("La pesa envió un peso fuera de rango: \"%1\".").arg(Muestra(*muestra)));
    TramaLeida r;
    r.valida = true;
    for (qsizetype k = primero; k < finEnteros; ++k) r.unidades = r.unidades * 10 + (t[k] - '0');
    for (qsizetype k = inicioDecimales; k < i; ++k) r.unidades = r.unidades * 10 + (t[k] - '0');
    r.decimales = static_cast<int>(decimales);
    return r;
}

// A frame (or a method-1 reply) as it came: its text, the text a refusal
// shows, and the read that brought it (its closing line end or "k"). A
// method-1 reply is pendiente while the next one has not opened (sinG when
// the capture ends with its closing "k": it may yet prove cut before its
// "g"), and a cut one only marks where a run starts over.
struct TramaCruda {
    QByteArray texto;
    QByteArray muestra;
    int lectura = 0;
    bool pendiente = false;
    bool sinG = false;
    bool cortada = false;
    bool basura = false;  // a whole reply followed by what is neither framing nor a weight
};

// The frames that began and ended inside the capture: the texts between two
// line ends, blank ones left out.
QList<TramaCruda> TramasCompletas(const CapturaPesa& captura, bool (*finDeLinea)(char)) {
    QList<TramaCruda> r;
    const QByteArray& bytes = captura.Bytes();
    qsizetype inicio = -1;  // just after the last line end seen
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (!finDeLinea(bytes[i])) continue;
        if (inicio >= 0) {
            const QByteArray trama = bytes.mid(inicio, i - inicio);
            if (!Recorta(trama, EsMarco).isEmpty()) r.append({trama, trama, captura.LecturaDe(i)});
        }
        inicio = i + 1;
    }
    return r;
}

bool FinMetodo2(char c) { return c == '\r' || c == '\n'; }
bool FinMetodo3(char c) { return c == '\r'; }

// The end of a weight before its closing marks: digits, a sign, a decimal
// mark, blanks and framing, and something other than framing.
bool ColaDeRespuesta(const QByteArray& texto) {
    if (texto.isEmpty()) return false;
    for (char c : texto)
        if (!EsDigito(c) && !EsMarco(c) && c != '+' && c != '-' && c != '.' && c != ',') return false;
    return true;
}

bool TieneDigito(const QByteArray& texto) { return std::any_of(texto.begin(), texto.end(), EsDigito); }

// Method 1's replies: from an opening "kg" to the next "k" and the "g"
// after it, whole only when both marks are whole and framing alone follows
// up to the next "k"; a weight between marks one of which has no "g" after
// its "k" (another "k", a line end, any other byte) is a cut reply; when a weight
// follows, the closing "kg" opened the next reply and this one was cut;
// when anything else follows, the reply was whole and the scale sent other
// characters after it. False when a "k" follows an opening "k" at once (no
// room for a weight).
bool Respuestas(const CapturaPesa& captura, QList<TramaCruda>& r) {
    const QByteArray& bytes = captura.Bytes();
    qsizetype desde = 0;
    // A capture that starts with the end of a weight (a request of an
    // earlier reading answered late): that reply began before the reading
    // and its closing marks are no opening.
    const qsizetype primera = bytes.indexOf('k');
    if (primera > 0 && ColaDeRespuesta(Recorta(bytes.left(primera), EsMarco)))
        desde = primera + (bytes.mid(primera + 1, 1) == "k" ? 1 : 2);
    for (;;) {
        const qsizetype abre = bytes.indexOf('k', desde);
        if (abre < 0) return true;
        const qsizetype cierra = bytes.indexOf('k', abre + 1);
        if (cierra < 0) return true;
        if (cierra < abre + 2) return false;
        // A weight between the marks, after the opening "k" and the byte in
        // the place of its "g" (or that byte too).
        const auto pesoEntre = [&bytes, abre, cierra] {
            return NumeroDeTrama(bytes.mid(abre + 2, cierra - abre - 2), false).valida ||
                   NumeroDeTrama(bytes.mid(abre + 1, cierra - abre - 1), false).valida;
        };
        // The closing "k" followed by another, or a weight between marks one
        // of which lacks its "g": the reply was cut (the next "k" may open
        // the next one). A text that is no weight is named as such.
        if (cierra + 1 < bytes.size() && bytes[cierra + 1] != 'g' && (bytes[cierra + 1] == 'k' || pesoEntre())) {
            TramaCruda cortada;
            cortada.muestra = bytes.mid(abre, cierra - abre + 1);
            cortada.lectura = captura.LecturaDe(cierra + 1);
            cortada.cortada = true;
            r.append(cortada);
            desde = cierra + 1;
            continue;
        }
        const qsizetype siguiente = bytes.indexOf('k', cierra + 2);
        const qsizetype finSigue = siguiente < 0 ? bytes.size() : siguiente;
        const QByteArray sigue = cierra + 2 < finSigue ? bytes.mid(cierra + 2, finSigue - cierra - 2) : QByteArray();
        if (!Recorta(sigue, EsMarco).isEmpty() && !ColaDeRespuesta(Recorta(sigue, EsMarco))) {
            TramaCruda basura;
            basura.muestra = bytes.mid(abre, finSigue - abre);
            basura.lectura = captura.LecturaDe(finSigue - 1);
            basura.basura = true;
            r.append(basura);
            return true;
        }
        if (!Recorta(sigue, EsMarco).isEmpty()) {
            TramaCruda cortada;
            cortada.muestra = bytes.mid(abre, cierra - abre);
            cortada.lectura = captura.LecturaDe(cierra);
            cortada.cortada = true;
            r.append(cortada);
            desde = cierra;
            continue;
        }
        // A weight after an opening "k" without its "g": the reply lost its start.
        if (bytes[abre + 1] != 'g' && pesoEntre()) {
            TramaCruda cortada;
            cortada.muestra = bytes.mid(abre, cierra - abre + 2);
            cortada.lectura = captura.LecturaDe(cierra + 1 < bytes.size() ? cierra + 1 : cierra);
            cortada.cortada = true;
            r.append(cortada);
            desde = cierra + 2;
            continue;
        }
        // A refusal shows the reply with its markers.
        r.append({bytes.mid(abre + 2, cierra - abre - 2), bytes.mid(abre, cierra - abre + 2), captura.LecturaDe(cierra),
                  siguiente < 0, cierra + 1 == bytes.size()});
        desde = cierra + 2;
    }
}

// The verdict on a capture, and the run that gave the weight.
struct Veredicto {
    TramaLeida trama;
    bool decidido = false;
    qint64 inicioRacha = -1;
    qint64 finRacha = -1;
};

// Why the last run started over.
enum class Corte { Ninguno, Cambio, Pausa, Atasco, Respuesta };

// How much longer than the shortest it can have been a pause between two
// frames may look only because of the reads around it (each looks at the
// line for up to kPasoLecturaMs, and a slow machine adds to that). Beyond
// it, the reading itself did not look at the line meanwhile: the program
// was held up, and the pause is not known to be the scale's.
constexpr int kDudaPausaMs = 250;

Veredicto Juzgo(int metodo, const CapturaPesa& captura) {
    Veredicto v;
    if (captura.Bytes().isEmpty()) {
        v.trama = Rechazo(MensajeLectura::SinDatos);
        return v;
    }
    QList<TramaCruda> tramas;
    if (metodo == 1) {
        if (!Respuestas(captura, tramas)) {
            v.trama = Rechazo(QStringLiteral("La respuesta de la pesa no trae el peso entre sus marcas: \"%1\".")
                                  .arg(Muestra(captura.Bytes())));
            v.decidido = true;
            return v;
        }
    } else {
        tramas = TramasCompletas(captura, metodo == 2 ? FinMetodo2 : FinMetodo3);
    }
    if (tramas.isEmpty()) {
        v.trama = Rechazo((metodo == 1   ? QStringLiteral("La respuesta de la pesa no trae el peso entre sus marcas: \"%1\".")
                           : metodo == 2 ? QStringLiteral("La pesa no envió una trama completa: \"%1\".")
                                         : QStringLiteral("La pesa no envió una línea completa: \"%1\"."))
                              .arg(Muestra(captura.Bytes())));
        return v;
    }
    // Every frame must be a weight; the run is the frames since the last
    // change, pause or cut reply.
    QList<TramaLeida> pesos;
    QList<int> lecturas;
    qsizetype racha = 0;
    Corte corte = Corte::Ninguno;
    TramaLeida antesDelCambio;
    QByteArray cortada;
    bool ultimaPendiente = false;
    bool ultimaSinG = false;
    qint64 atascoMs = 0;  // how long the program did not look at the line, at the last such start over
    for (const TramaCruda& c : tramas) {
        if (c.basura) {
            v.trama = Rechazo(QStringLiteral("La pesa envió otros caracteres después de su respuesta: \"%1\".")
                                  .arg(Muestra(c.muestra)));
            v.decidido = true;
            return v;
        }
        if (c.cortada) {
            racha = pesos.size();
            corte = Corte::Respuesta;
            cortada = c.muestra;
            continue;
        }
        const TramaLeida t = NumeroDeTrama(c.texto, metodo != 1, &c.muestra);
        if (!t.valida) {
            v.trama = t;
            // A reply the next one has not closed yet may still turn out cut
            // before its weight; with a digit in it, it is no cut weight.
            v.decidido = !c.pendiente || TieneDigito(c.texto);
            return v;
        }
        if (pesos.size() > racha) {
            // The frame before arrived after the last look of the read before
            // its own and before the end of its read; this one likewise. So
            // the pause between them was at most másLarga and at least
            // másCorta.
            const int previa = lecturas.last();
            const qint64 desdePrevia = previa > 0 ? captura.Antes(previa - 1) : 0;
            const qint64 masLarga = captura.Despues(c.lectura) - desdePrevia;
            const qint64 hasta = c.lectura > 0 ? captura.Antes(c.lectura - 1) : 0;
            qint64 masCorta = hasta - captura.Despues(previa);
            if (metodo == 1) {
                // The scale owed a reply only from the first request after
                // the one before was read; none at all: nobody asked.
                const qint64 pedido = captura.PedidoDesde(captura.Despues(previa));
                masCorta = std::min(masCorta, pedido < 0 ? 0 : hasta - pedido);
            }
            if (!(t == pesos.last())) {
                corte = Corte::Cambio;
                antesDelCambio = pesos.last();
                racha = pesos.size();
            } else if (masLarga > kPausaMaximaMs) {
                // Not known to be steady over the pause: the run starts over.
                // Whose pause it was: the scale's when it was surely long,
                // the program's when the reading did not look meanwhile.
                const qint64 duda = masLarga - std::max<qint64>(0, masCorta);
                corte = masCorta <= kPausaMaximaMs && duda > kDudaPausaMs ? Corte::Atasco : Corte::Pausa;
                if (corte == Corte::Atasco) atascoMs = duda;
                racha = pesos.size();
            }
        }
        pesos << t;
        lecturas << c.lectura;
        ultimaPendiente = c.pendiente;
        ultimaSinG = c.sinG;
    }
    // A reply still pending shows in a refusal but gives no weight.
    const qsizetype n = pesos.size() - (ultimaPendiente ? 1 : 0);
    if (n - racha >= 2) {
        const qint64 inicio = captura.Despues(lecturas[racha]);
        const int ultima = lecturas[n - 1];
        const qint64 fin = ultima > 0 ? captura.Antes(ultima - 1) : 0;
        if (fin - inicio >= kEstableMs) {
            v.trama = pesos[n - 1];
            v.decidido = true;
            v.inicioRacha = inicio;
            v.finRacha = fin;
            return v;
        }
    }
    // Every reply since the last cut one was cut, or the one left ends
    // without its "g" as they did.
    if (racha == pesos.size() || (corte == Corte::Respuesta && racha == n && ultimaSinG)) {
        v.trama = Rechazo(QStringLiteral("La respuesta de la pesa llegó cortada: \"%1\". Tome el peso otra vez.")
                              .arg(Muestra(cortada)));
    } else if (corte == Corte::Cambio) {
        v.trama = Variando(antesDelCambio, pesos[racha]);
    } else if (corte == Corte::Pausa) {
        v.trama = Rechazo(QStringLiteral("La pesa envió %1 con pausas de más de un segundo y medio; hace falta el mismo "
                                         "peso durante un segundo, sin pausas. Tome el peso otra vez.")
                              .arg(pesos.last().Texto()));
    } else if (corte == Corte::Atasco) {
        v.trama = Rechazo(QStringLiteral("El equipo estuvo ocupado y la lectura no miró la pesa durante %1 s; después "
                                         "no alcanzó a ver %2 durante un segundo. Tome el peso otra vez.")
                              .arg(FormatoNumero(static_cast<double>(atascoMs) / 1000, 1), pesos.last().Texto()));
    } else if (ultimaPendiente && pesos.size() - racha >= 2 && lecturas.last() > 0 &&
               captura.Antes(lecturas.last() - 1) - captura.Despues(lecturas[racha]) >= kEstableMs) {
        // The replies held over a second, but the last of them counts only
        // once the next one opens: the scale answers too slowly for that.
        v.trama = Rechazo(QStringLiteral("La pesa responde muy despacio: envió %1 durante un segundo, pero su última "
                                         "respuesta no se pudo dar por completa (hace falta que empiece la siguiente) "
                                         "antes del límite de la lectura. Tome el peso otra vez.")
                              .arg(pesos.last().Texto()));
    } else if (pesos.size() - racha == 1) {
        v.trama = Rechazo(QStringLiteral("La pesa envió un solo peso completo (%1); hace falta el mismo peso durante "
                                         "un segundo. Tome el peso otra vez.")
                              .arg(pesos.last().Texto()));
    } else {
        v.trama = Rechazo(QStringLiteral("La pesa envió %1 durante menos de un segundo; hace falta el mismo peso "
                                         "durante un segundo. Tome el peso otra vez.")
                              .arg(pesos.last().Texto()));
    }
    return v;
}

}  // namespace

void CapturaPesa::Anado(qint64 antesMs, qint64 despuesMs, const QByteArray& datos) {
    hasta_ = std::max(hasta_, despuesMs);
    bytes_ += datos;
    lecturas_.append({bytes_.size(), antesMs, despuesMs});
}

int CapturaPesa::LecturaDe(qsizetype posicion) const {
    const auto l = std::upper_bound(lecturas_.cbegin(), lecturas_.cend(), posicion,
                                    [](qsizetype p, const Lectura& lectura) { return p < lectura.fin; });
    return l == lecturas_.cend() ? Lecturas() - 1 : static_cast<int>(l - lecturas_.cbegin());
}

qint64 CapturaPesa::MomentoDe(qsizetype posicion) const {
    const int l = LecturaDe(posicion);
    return l < 0 ? hasta_ : lecturas_[l].despues;
}

CapturaPesa CapturaPesa::Primeras(int n) const {
    CapturaPesa c;
    for (int i = 0; i < std::min(n, Lecturas()); ++i) {
        const qsizetype desde = i > 0 ? lecturas_[i - 1].fin : 0;
        c.Anado(lecturas_[i].antes, lecturas_[i].despues, bytes_.mid(desde, lecturas_[i].fin - desde));
    }
    // The requests that went out before the last of those reads ended.
    for (qint64 p : pedidos_)
        if (p <= c.hasta_) c.pedidos_ << p;
    return c;
}

void CapturaPesa::Pido(qint64 ms) { pedidos_ << std::max(ms, pedidos_.isEmpty() ? ms : pedidos_.last()); }

qint64 CapturaPesa::PedidoDesde(qint64 ms) const {
    const auto p = std::lower_bound(pedidos_.cbegin(), pedidos_.cend(), ms);
    return p == pedidos_.cend() ? -1 : *p;
}

TramaLeida PesoDeCaptura(int metodo, const CapturaPesa& captura, bool* decidido) {
    Veredicto v;
    if (metodo >= 1 && metodo <= 3) v = Juzgo(metodo, captura);
    else v.trama = Rechazo(QStringLiteral("Método de lectura no válido: %1").arg(metodo));
    if (decidido) *decidido = v.decidido;
    return v.trama;
}

namespace {

// Steps "4" and "5" of every method: parse, and refuse or close.
TramaLeida Termino(PuertoSerie& puerto, QString& paso, const TramaLeida& trama) {
    paso = QStringLiteral("5");
    if (!trama.valida) throw FallaLectura(trama.motivo);
    puerto.Cerrar();
    return trama;
}

[[noreturn]] void Detengo(PuertoSerie& puerto) {
    puerto.Cerrar();
    throw LecturaDetenida();
}

// One reading by any method. The bound and the early end are both measured
// on one monotonic clock started with the reading, so a slow read, a slow
// build or a loaded machine makes the reading take fewer reads, not longer.
// Each read is stamped by the port inside the read itself.
TramaLeida Leo(int metodo, PuertoSerie& puerto, const ConfiguracionRomana& c, QString& paso, const AlPasar& alPasar,
               InformeLectura* informe) {
    InformeLectura propio;
    InformeLectura& inf = informe ? *informe : propio;
    inf = InformeLectura();
    // Milliseconds from the start, counted from microseconds so that none
    // is gained by rounding: the bound is waited out whole, a read's antes
    // is rounded down and its después up.
    const qint64 origenUs = RelojMonotonoUs();
    inf.origenMs = origenUs / 1000;
    const auto ahoraMs = [origenUs] { return (RelojMonotonoUs() - origenUs) / 1000; };
    AbroPuerto(puerto, c, paso);
    const VentanasLectura ventanas = puerto.Ventanas();
    const qint64 limite = ventanas.lecturaMs;
    inf.limiteMs = ventanas.lecturaMs;
    Veredicto v = Juzgo(metodo, inf.captura);
    // One read, decided at desde, and the verdict on everything so far.
    const auto leo = [&](qint64 desde, qint64 esperaMs) {
        inf.ultimaLecturaMs = desde;
        inf.esperaHastaMs = desde + esperaMs;
        const QByteArray datos = puerto.Leer(static_cast<int>(esperaMs));
        inf.captura.Anado((puerto.AntesUltimaLecturaUs() - origenUs) / 1000,
                          (puerto.DespuesUltimaLecturaUs() - origenUs + 999) / 1000, datos);
        v = Juzgo(metodo, inf.captura);
    };
    // Method 1 asks again every kPausaPedidosMs, answered or not: a slow
    // scale's replies to later requests come a second after its first one
    // while the reading lasts (VentanasLectura::respuestaMs).
    qint64 proximoPedido = 0;
    for (;;) {
        const qint64 ahora = ahoraMs();
        if (ahora >= limite) break;
        qint64 espera = std::min<qint64>(kPasoLecturaMs, limite - ahora);
        if (metodo == 1) {
            if (ahora >= proximoPedido) {
                proximoPedido = std::max(proximoPedido + kPausaPedidosMs, ahora + 1);
                puerto.Escribir(QByteArray(1, kENQ));
                leo(ahora, 0);
                puerto.Escribir(QByteArray(1, kDC1));
                // Rounded up and taken after the write: a stall before it
                // makes the request look later, never earlier.
                inf.captura.Pido((RelojMonotonoUs() - origenUs + 999) / 1000);
                if (v.decidido) break;
                continue;  // the clock and the bound first
            }
            espera = std::min(espera, proximoPedido - ahora);
        }
        leo(ahora, std::max<qint64>(0, espera));
        if (v.decidido) break;
        if (alPasar && !alPasar()) Detengo(puerto);
    }
    inf.finMs = ahoraMs();
    inf.inicioRachaMs = v.inicioRacha;
    inf.finRachaMs = v.finRacha;
    paso = QStringLiteral("4");
    return Termino(puerto, paso, v.trama);
}

}  // namespace

TramaLeida LeoRomanaMetodo1(PuertoSerie& puerto, const ConfiguracionRomana& c, QString& paso, const AlPasar& alPasar,
                            InformeLectura* informe) {
    return Leo(1, puerto, c, paso, alPasar, informe);
}

TramaLeida LeoRomanaMetodo2(PuertoSerie& puerto, const ConfiguracionRomana& c, QString& paso, const AlPasar& alPasar,
                            InformeLectura* informe) {
    return Leo(2, puerto, c, paso, alPasar, informe);
}

TramaLeida LeoRomanaMetodo3(PuertoSerie& puerto, const ConfiguracionRomana& c, QString& paso, const AlPasar& alPasar,
                            InformeLectura* informe) {
    return Leo(3, puerto, c, paso, alPasar, informe);
}

DecisionCaso RevisoCaso(int caso, double peso, double pesoAnterior, double pesoPedido) {
    switch (caso) {
    case 1:
    case 3:
    case 4:
    case 5:
        return {DecisionCaso::Acepta, {}};
    case 2: {
        if (peso < pesoAnterior)
            return {DecisionCaso::Rechaza, QStringLiteral("El peso tomado es menor al anterior (") +
                                               TextoNumero(pesoAnterior) + QStringLiteral("). Por favor verifique.")};
        const double carga = peso - pesoAnterior;
        if (carga < pesoPedido)
            return {DecisionCaso::Pregunta, QStringLiteral("El peso de la carga de ") + TextoNumero(carga) +
                                                QStringLiteral(" Kg es menor al Pedido (") + TextoNumero(pesoPedido) +
                                                QStringLiteral(" Kg).") + QChar(kCR) +
                                                QStringLiteral("¿Desea continuar crear el ticket?")};
        return {DecisionCaso::Acepta, {}};
    }
    case 6:
        if (peso + 30 >= pesoPedido) return {DecisionCaso::Acepta, {}};
        return {DecisionCaso::Rechaza, QStringLiteral("El peso tomado es menor al que deben tener los sacos (") +
                                           TextoNumero(pesoPedido) + QStringLiteral("). Por favor verifique.")};
    default:
        return {DecisionCaso::Ignora, {}};
    }
}
