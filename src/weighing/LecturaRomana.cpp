#include "weighing/LecturaRomana.h"

#include "core/BaseDatos.h"
#include "platform/Numeros.h"
#include "platform/PuertoSerie.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {

constexpr char kENQ = 5;
constexpr char kDC1 = 17;
constexpr char kCR = 13;

// Steps "1" to "3", the same in every method: port number (closing the port
// when a failed reading left it open), line settings, open.
void AbroPuerto(PuertoSerie& puerto, const ConfiguraciónRomana& c, QString& paso) {
    paso = QStringLiteral("1");
    bool ok = false;
    const int número = c.puerto.trimmed().toInt(&ok);
    if (!ok) throw ErrorPuerto(QStringLiteral("Número de puerto no válido: \"%1\"").arg(c.puerto));
    if (puerto.Abierto()) puerto.Cerrar();
    puerto.FijarPuerto(número);
    paso = QStringLiteral("2");
    puerto.FijarAjustes(c.ajustes);
    paso = QStringLiteral("3");
    puerto.Abrir();
}

}  // namespace

FallaLectura::FallaLectura(const QString& descripción)
    : std::runtime_error(descripción.toStdString()), descripción_(descripción) {}

ConfiguraciónRomana CargoPuertoRomana() {
    const auto fila = Fila(Conexión(BD::Módulo),
                           QStringLiteral("SELECT Puerto, Metodo, Baudios, Paridad, BitDatos, BitParada "
                                          "FROM \"ConfiguraciónMódulo\" ORDER BY rowid LIMIT 1"));
    if (!fila) throw ErrorBD(QStringLiteral("La configuración del módulo no tiene datos."));
    const auto texto = [&fila](const char* campo) { return fila->value(QLatin1String(campo)).toString().trimmed(); };
    ConfiguraciónRomana c;
    c.puerto = texto("Puerto");
    c.método = texto("Metodo");
    c.ajustes = texto("Baudios") + QLatin1Char(',') + texto("Paridad") + QLatin1Char(',') + texto("BitDatos") +
                QLatin1Char(',') + texto("BitParada");
    return c;
}

QString MensajeErrorPesa(const QString& descripción, const QString& paso) {
    return QStringLiteral("Error conectando con pesa: ") + QChar(kCR) + descripción + QChar(kCR) + paso;
}

QString TramaLeída::Texto() const {
    if (!válida) return {};
    QString t = QString::number(unidades);
    if (decimales > 0) {
        if (t.size() <= decimales) t.prepend(QString(decimales - t.size() + 1, QLatin1Char('0')));
        t.insert(t.size() - decimales, QLatin1Char(','));
    }
    return t;
}

namespace {

// The longest weight a scale can send: seven whole digits, three decimals.
constexpr int kDígitosEnteros = 7;
constexpr int kDígitosDecimales = 3;
// How much of what the scale sent a message shows.
constexpr int kMuestraMáxima = 40;

bool EsDígito(char c) { return c >= '0' && c <= '9'; }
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
        if (i == kMuestraMáxima) {
            r += QStringLiteral("...");
            break;
        }
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c >= 32 && c < 127) r += QLatin1Char(static_cast<char>(c));
        else r += QStringLiteral("<%1>").arg(c);
    }
    return r;
}

TramaLeída Rechazo(const QString& motivo) {
    TramaLeída t;
    t.motivo = motivo;
    return t;
}

TramaLeída NoEsPeso(const QByteArray& trama) {
    return Rechazo(QStringLiteral("La pesa envió un texto que no es un peso: \"%1\".").arg(Muestra(trama)));
}

TramaLeída Variando(const TramaLeída& a, const TramaLeída& b) {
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
TramaLeída NúmeroDeTrama(const QByteArray& trama, bool conDecimales = true, const QByteArray* muestra = nullptr) {
    if (!muestra) muestra = &trama;
    QByteArray t = Recorta(trama, EsMarco);
    if (t.size() >= 2 && t.right(2).toLower() == "kg") t = Recorta(t.chopped(2), EsMarco);
    if (!t.isEmpty() && t[0] == '-')
        return Rechazo(QStringLiteral("La pesa envió un peso con signo: \"%1\".").arg(Muestra(*muestra)));
    if (!t.isEmpty() && t[0] == '+') t = Recorta(t.mid(1), EsBlanco);
    // Positions: whole digits [0, finEnteros), decimals [inicioDecimales, i).
    qsizetype i = 0;
    while (i < t.size() && EsDígito(t[i])) ++i;
    const qsizetype finEnteros = i;
    qsizetype inicioDecimales = i;
    if (conDecimales && i < t.size() && (t[i] == '.' || t[i] == ',')) {
        inicioDecimales = ++i;
        while (i < t.size() && EsDígito(t[i])) ++i;
        if (i == inicioDecimales) return NoEsPeso(*muestra);
    }
    if (finEnteros == 0 || i != t.size()) return NoEsPeso(*muestra);
    qsizetype primero = 0;  // leading zeros do not count
    while (primero < finEnteros - 1 && t[primero] == '0') ++primero;
    const qsizetype decimales = i - inicioDecimales;
    if (finEnteros - primero > kDígitosEnteros || decimales > kDígitosDecimales)
        return Rechazo(QStringLiteral("La pesa envió un peso fuera de rango: \"%1\".").arg(Muestra(*muestra)));
    TramaLeída r;
    r.válida = true;
    for (qsizetype k = primero; k < finEnteros; ++k) r.unidades = r.unidades * 10 + (t[k] - '0');
    for (qsizetype k = inicioDecimales; k < i; ++k) r.unidades = r.unidades * 10 + (t[k] - '0');
    r.decimales = static_cast<int>(decimales);
    return r;
}

// A frame (or a method-1 reply) as it came: its text, the text a refusal
// shows, and the moment it arrived (its closing line end or "k").
struct TramaCruda {
    QByteArray texto;
    QByteArray muestra;
    qint64 llegada = 0;
};

// The frames that began and ended inside the capture: the texts between two
// line ends, blank ones left out.
QList<TramaCruda> TramasCompletas(const CapturaPesa& captura, bool (*finDeLínea)(char)) {
    QList<TramaCruda> r;
    const QByteArray& bytes = captura.Bytes();
    qsizetype inicio = -1;  // just after the last line end seen
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (!finDeLínea(bytes[i])) continue;
        if (inicio >= 0) {
            const QByteArray trama = bytes.mid(inicio, i - inicio);
            if (!Recorta(trama, EsMarco).isEmpty()) r.append({trama, trama, captura.MomentoDe(i)});
        }
        inicio = i + 1;
    }
    return r;
}

bool FinMétodo2(char c) { return c == '\r' || c == '\n'; }
bool FinMétodo3(char c) { return c == '\r'; }

// The end of a weight before its closing marks: digits, a sign, a decimal
// mark, blanks and framing, and something other than framing.
bool ColaDeRespuesta(const QByteArray& texto) {
    if (texto.isEmpty()) return false;
    for (char c : texto)
        if (!EsDígito(c) && !EsMarco(c) && c != '+' && c != '-' && c != '.' && c != ',') return false;
    return true;
}

// Method 1's replies: from a "k" and the unit letter after it to the next
// "k" and its unit letter. False when a "k" follows an opening "k" at once
// (no room for a weight).
bool Respuestas(const CapturaPesa& captura, QList<TramaCruda>& r) {
    const QByteArray& bytes = captura.Bytes();
    qsizetype desde = 0;
    // A capture that starts with the end of a weight (a request of an
    // earlier reading answered late): that reply began before the reading
    // and its closing marks are no opening.
    const qsizetype primera = bytes.indexOf('k');
    if (primera > 0 && ColaDeRespuesta(Recorta(bytes.left(primera), EsMarco))) desde = primera + 2;
    for (;;) {
        const qsizetype abre = bytes.indexOf('k', desde);
        if (abre < 0) return true;
        const qsizetype cierra = bytes.indexOf('k', abre + 1);
        if (cierra < 0) return true;
        if (cierra < abre + 2) return false;
        // A refusal shows the reply with its markers.
        r.append({bytes.mid(abre + 2, cierra - abre - 2), bytes.mid(abre, cierra - abre + 2), captura.MomentoDe(cierra)});
        desde = cierra + 2;
    }
}

// The verdict on a capture, and where the run of agreeing frames at its end
// began (-1: none), which method 1 times its requests by.
struct Veredicto {
    TramaLeída trama;
    bool decidido = false;
    qint64 inicioRacha = -1;
    int tramas = 0;  // complete frames or replies
};

Veredicto Juzgo(int método, const CapturaPesa& captura) {
    Veredicto v;
    if (captura.Bytes().isEmpty()) {
        v.trama = Rechazo(MensajeLectura::SinDatos);
        return v;
    }
    QList<TramaCruda> tramas;
    if (método == 1) {
        if (!Respuestas(captura, tramas)) {
            v.trama = Rechazo(QStringLiteral("La respuesta de la pesa no trae el peso entre sus marcas: \"%1\".")
                                  .arg(Muestra(captura.Bytes())));
            v.decidido = true;
            return v;
        }
    } else {
        tramas = TramasCompletas(captura, método == 2 ? FinMétodo2 : FinMétodo3);
    }
    if (tramas.isEmpty()) {
        v.trama = Rechazo((método == 1   ? QStringLiteral("La respuesta de la pesa no trae el peso entre sus marcas: \"%1\".")
                           : método == 2 ? QStringLiteral("La pesa no envió una trama completa: \"%1\".")
                                         : QStringLiteral("La pesa no envió una línea completa: \"%1\"."))
                              .arg(Muestra(captura.Bytes())));
        return v;
    }
    v.tramas = static_cast<int>(tramas.size());
    // Every frame must be a weight; the run is the frames since the last change.
    QList<TramaLeída> pesos;
    qsizetype racha = 0;
    for (qsizetype k = 0; k < tramas.size(); ++k) {
        const TramaLeída t = NúmeroDeTrama(tramas[k].texto, método != 1, &tramas[k].muestra);
        if (!t.válida) {
            v.trama = t;
            v.decidido = true;
            return v;
        }
        if (k > 0 && !(t == pesos.last())) racha = k;
        pesos << t;
    }
    const qsizetype n = tramas.size();
    const qint64 inicio = tramas[racha].llegada;
    v.inicioRacha = inicio;
    // Method 1 asks again and again, so its last reply must itself come a
    // second after the first; a stream needs two frames and a second of
    // nothing different since the first of them.
    const qint64 fin = método == 1 ? tramas.last().llegada : captura.Hasta();
    if (n - racha >= 2 && fin - inicio >= kEstableMs) {
        v.trama = pesos.last();
        v.decidido = true;
        return v;
    }
    if (racha > 0) {
        v.trama = Variando(pesos[racha - 1], pesos[racha]);
    } else if (n == 1) {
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

void CapturaPesa::Añado(qint64 ms, const QByteArray& datos) {
    hasta_ = std::max(hasta_, ms);
    if (datos.isEmpty()) return;
    bytes_ += datos;
    trozos_.append({bytes_.size(), hasta_});
}

qint64 CapturaPesa::MomentoDe(qsizetype posición) const {
    const auto t = std::upper_bound(trozos_.cbegin(), trozos_.cend(), posición,
                                    [](qsizetype p, const std::pair<qsizetype, qint64>& trozo) { return p < trozo.first; });
    return t == trozos_.cend() ? hasta_ : t->second;
}

TramaLeída PesoDeCaptura(int método, const CapturaPesa& captura, bool* decidido) {
    Veredicto v;
    if (método >= 1 && método <= 3) v = Juzgo(método, captura);
    else v.trama = Rechazo(QStringLiteral("Método de lectura no válido: %1").arg(método));
    if (decidido) *decidido = v.decidido;
    return v.trama;
}

namespace {

// Steps "4" and "5" of every method: parse, and refuse or close.
TramaLeída Termino(PuertoSerie& puerto, QString& paso, const TramaLeída& trama) {
    paso = QStringLiteral("5");
    if (!trama.válida) throw FallaLectura(trama.motivo);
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
TramaLeída Leo(int método, PuertoSerie& puerto, const ConfiguraciónRomana& c, QString& paso, const AlPasar& alPasar) {
    QElapsedTimer reloj;
    reloj.start();
    AbroPuerto(puerto, c, paso);
    const VentanasLectura ventanas = puerto.Ventanas();
    // Method 1 asks again every kPausaPedidosMs, on a grid that starts over
    // at the first reply of each run of agreeing replies, so that a request
    // falls a whole second after it and its reply can end the reading; a
    // request not yet answered is given the time a reply may take.
    qint64 grilla = 0;     // when the next request is due
    qint64 pedidoEn = -1;  // when the last request was written
    int respuestasAntes = 0;
    qint64 rachaVista = -1;
    CapturaPesa captura;
    Veredicto v = Juzgo(método, captura);
    for (;;) {
        qint64 ahora = reloj.elapsed();
        if (ahora >= ventanas.lecturaMs) break;
        qint64 próximoPedido = grilla;
        if (pedidoEn >= 0 && v.tramas == respuestasAntes)
            próximoPedido = std::max(próximoPedido, pedidoEn + ventanas.respuestaMs);
        if (método == 1 && ahora >= próximoPedido) {
            pedidoEn = ahora;
            respuestasAntes = v.tramas;
            puerto.Escribir(QByteArray(1, kENQ));
            const QByteArray leído = puerto.Leer();
            captura.Añado(reloj.elapsed(), leído);
            puerto.Escribir(QByteArray(1, kDC1));
            grilla = std::max(grilla + kPausaPedidosMs, ahora + 1);
            ahora = reloj.elapsed();
            próximoPedido = std::max(grilla, pedidoEn + ventanas.respuestaMs);
        }
        qint64 espera = std::min<qint64>(kPasoLecturaMs, ventanas.lecturaMs - ahora);
        if (método == 1) espera = std::min(espera, próximoPedido - ahora);
        const QByteArray leído = puerto.Leer(static_cast<int>(std::max<qint64>(0, espera)));
        captura.Añado(reloj.elapsed(), leído);
        v = Juzgo(método, captura);
        if (v.decidido) break;
        if (método == 1 && v.inicioRacha != rachaVista) {
            rachaVista = v.inicioRacha;
            if (rachaVista >= 0) grilla = rachaVista + kPausaPedidosMs;
        }
        if (alPasar && !alPasar()) Detengo(puerto);
    }
    paso = QStringLiteral("4");
    return Termino(puerto, paso, v.trama);
}

}  // namespace

TramaLeída LeoRomanaMetodo1(PuertoSerie& puerto, const ConfiguraciónRomana& c, QString& paso, const AlPasar& alPasar) {
    return Leo(1, puerto, c, paso, alPasar);
}

TramaLeída LeoRomanaMetodo2(PuertoSerie& puerto, const ConfiguraciónRomana& c, QString& paso, const AlPasar& alPasar) {
    return Leo(2, puerto, c, paso, alPasar);
}

TramaLeída LeoRomanaMetodo3(PuertoSerie& puerto, const ConfiguraciónRomana& c, QString& paso, const AlPasar& alPasar) {
    return Leo(3, puerto, c, paso, alPasar);
}

DecisiónCaso RevisoCaso(int caso, double peso, double pesoAnterior, double pesoPedido) {
    switch (caso) {
    case 1:
    case 3:
    case 4:
    case 5:
        return {DecisiónCaso::Acepta, {}};
    case 2: {
        if (peso < pesoAnterior)
            return {DecisiónCaso::Rechaza, QStringLiteral("El peso tomado es menor al anterior (") +
                                               TextoNúmero(pesoAnterior) + QStringLiteral("). Por favor verifique.")};
        const double carga = peso - pesoAnterior;
        if (carga < pesoPedido)
            return {DecisiónCaso::Pregunta, QStringLiteral("El peso de la carga de ") + TextoNúmero(carga) +
                                                QStringLiteral(" Kg es menor al Pedido (") + TextoNúmero(pesoPedido) +
                                                QStringLiteral(" Kg).") + QChar(kCR) +
                                                QStringLiteral("¿Desea continuar crear el ticket?")};
        return {DecisiónCaso::Acepta, {}};
    }
    case 6:
        if (peso + 30 >= pesoPedido) return {DecisiónCaso::Acepta, {}};
        return {DecisiónCaso::Rechaza, QStringLiteral("El peso tomado es menor al que deben tener los sacos (") +
                                           TextoNúmero(pesoPedido) + QStringLiteral("). Por favor verifique.")};
    default:
        return {DecisiónCaso::Ignora, {}};
    }
}
