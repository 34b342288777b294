#include "weighing/LecturaRomana.h"

#include "core/BaseDatos.h"
#include "platform/Numeros.h"
#include "platform/PuertoSerie.h"

#include <QElapsedTimer>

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
// How often methods 1 and 2 let the window paint while they wait.
constexpr int kPulsoMs = 15;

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

// The frames that began and ended inside the capture: the texts between two
// line ends, blank ones left out.
QList<QByteArray> TramasCompletas(const QByteArray& captura, bool (*finDeLínea)(char)) {
    QList<QByteArray> r;
    qsizetype inicio = -1;  // just after the last line end seen
    for (qsizetype i = 0; i < captura.size(); ++i) {
        if (!finDeLínea(captura[i])) continue;
        if (inicio >= 0) {
            const QByteArray trama = captura.mid(inicio, i - inicio);
            if (!Recorta(trama, EsMarco).isEmpty()) r << trama;
        }
        inicio = i + 1;
    }
    return r;
}

bool FinMétodo2(char c) { return c == '\r' || c == '\n'; }
bool FinMétodo3(char c) { return c == '\r'; }

// The steady weight of a run of complete frames: the first that two
// consecutive frames agree on. decidido tells whether more frames could
// change the outcome (false: the reading may go on).
TramaLeída PesoEstable(const QList<QByteArray>& tramas, const QByteArray& captura, const QString& completa,
                       bool& decidido) {
    decidido = true;
    TramaLeída anterior, última;
    bool hayDiferentes = false;
    for (qsizetype k = 0; k < tramas.size(); ++k) {
        const TramaLeída t = NúmeroDeTrama(tramas[k]);
        if (!t.válida) return t;
        if (k > 0 && t == última) return t;
        if (k > 0) {
            anterior = última;
            hayDiferentes = true;
        }
        última = t;
    }
    decidido = false;
    if (captura.isEmpty()) return Rechazo(MensajeLectura::SinDatos);
    if (tramas.isEmpty()) return Rechazo(completa.arg(Muestra(captura)));
    if (!hayDiferentes)
        return Rechazo(QStringLiteral("La pesa envió un solo peso completo (%1); hacen falta dos iguales seguidos. "
                                      "Tome el peso otra vez.")
                           .arg(última.Texto()));
    return Variando(anterior, última);
}

// Method 1's replies: from a "k" and the unit letter after it to the next
// "k" and its unit letter. False when a "k" follows an opening "k" at once
// (no room for a weight).
struct RespuestaMétodo1 {
    qsizetype inicio = 0;  // the first character after the unit letter
    qsizetype fin = 0;     // the closing "k"
};
bool Respuestas(const QByteArray& captura, QList<RespuestaMétodo1>& r) {
    qsizetype desde = 0;
    for (;;) {
        const qsizetype abre = captura.indexOf('k', desde);
        if (abre < 0) return true;
        const qsizetype cierra = captura.indexOf('k', abre + 1);
        if (cierra < 0) return true;
        if (cierra < abre + 2) return false;
        r.append({abre + 2, cierra});
        desde = cierra + 2;
    }
}

// Lets the window run every kPulsoMs (or at every call when siempre), and
// tells whether the reading goes on.
class Pulso {
public:
    explicit Pulso(const AlPasar& alPasar) : alPasar_(alPasar) { reloj_.start(); }
    bool Sigue(bool siempre = false) {
        if (!alPasar_ || (!siempre && reloj_.elapsed() < kPulsoMs)) return true;
        reloj_.restart();
        return alPasar_();
    }

private:
    const AlPasar& alPasar_;
    QElapsedTimer reloj_;
};

}  // namespace

TramaLeída TramaMétodo1(const QByteArray& captura) {
    if (captura.isEmpty()) return Rechazo(MensajeLectura::SinDatos);
    QList<RespuestaMétodo1> respuestas;
    if (!Respuestas(captura, respuestas) || respuestas.isEmpty())
        return Rechazo(QStringLiteral("La respuesta de la pesa no trae el peso entre sus marcas: \"%1\".")
                           .arg(Muestra(captura)));
    TramaLeída primera;
    for (const RespuestaMétodo1& r : respuestas) {
        // A refusal shows the reply with its markers.
        const QByteArray respuesta = captura.mid(r.inicio - 2, r.fin - r.inicio + 4);
        const TramaLeída t = NúmeroDeTrama(captura.mid(r.inicio, r.fin - r.inicio), false, &respuesta);
        if (!t.válida) return t;
        if (!primera.válida) primera = t;
        else if (!(t == primera)) return Variando(primera, t);
    }
    return primera;
}

TramaLeída TramaMétodo2(const QByteArray& captura) {
    bool decidido = false;
    return PesoEstable(TramasCompletas(captura, FinMétodo2), captura,
                       QStringLiteral("La pesa no envió una trama completa: \"%1\"."), decidido);
}

TramaLeída TramaMétodo3(const QByteArray& captura) {
    bool decidido = false;
    return PesoEstable(TramasCompletas(captura, FinMétodo3), captura,
                       QStringLiteral("La pesa no envió una línea completa: \"%1\"."), decidido);
}

int RespuestasMétodo1(const QByteArray& captura) {
    QList<RespuestaMétodo1> r;
    Respuestas(captura, r);
    return static_cast<int>(r.size());
}

bool CapturaCompleta(int método, const QByteArray& captura) {
    bool decidido = false;
    switch (método) {
    case 1: return RespuestasMétodo1(captura) > 0;
    case 2: PesoEstable(TramasCompletas(captura, FinMétodo2), captura, QString(), decidido); return decidido;
    case 3: PesoEstable(TramasCompletas(captura, FinMétodo3), captura, QString(), decidido); return decidido;
    default: return false;
    }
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

}  // namespace

TramaLeída LeoRomanaMetodo1(PuertoSerie& puerto, const ConfiguraciónRomana& c, QString& paso, const AlPasar& alPasar) {
    AbroPuerto(puerto, c, paso);
    puerto.Escribir(QByteArray(1, kENQ));
    QByteArray buffer = puerto.Leer();
    puerto.Escribir(QByteArray(1, kDC1));
    const VentanasLectura ventanas = puerto.Ventanas();
    const RepartoLecturas reparto(kLecturasMétodo1 - 1, ventanas.lecturaMs);
    Pulso pulso(alPasar);
    // After a complete reply the line may still bring the reply to the other
    // request byte: the reading ends at two replies, or once the line has
    // been quiet for as long as a reply takes to come.
    QElapsedTimer quieta;
    quieta.start();
    int respuestas = RespuestasMétodo1(buffer);
    for (int k = 0; k < kLecturasMétodo1 - 1; ++k) {
        if (respuestas >= 2 || (respuestas == 1 && quieta.elapsed() >= ventanas.respuestaMs)) break;
        const QByteArray leído = puerto.Leer(reparto.EsperaAntes(k));
        if (!leído.isEmpty()) {
            buffer += leído;
            quieta.restart();
            respuestas = RespuestasMétodo1(buffer);
        }
        if (!pulso.Sigue()) Detengo(puerto);
    }
    paso = QStringLiteral("4");
    return Termino(puerto, paso, TramaMétodo1(buffer));
}

TramaLeída LeoRomanaMetodo2(PuertoSerie& puerto, const ConfiguraciónRomana& c, QString& paso, const AlPasar& alPasar) {
    AbroPuerto(puerto, c, paso);
    const RepartoLecturas reparto(kLecturasMétodo2, puerto.Ventanas().lecturaMs);
    Pulso pulso(alPasar);
    QByteArray buffer;
    for (int k = 0; k < kLecturasMétodo2; ++k) {
        const QByteArray leído = puerto.Leer(reparto.EsperaAntes(k));
        buffer += leído;
        if (!leído.isEmpty() && CapturaCompleta(2, buffer)) break;
        if (!pulso.Sigue()) Detengo(puerto);
    }
    paso = QStringLiteral("4");
    return Termino(puerto, paso, TramaMétodo2(buffer));
}

TramaLeída LeoRomanaMetodo3(PuertoSerie& puerto, const ConfiguraciónRomana& c, QString& paso, const AlPasar& alPasar) {
    AbroPuerto(puerto, c, paso);
    const RepartoLecturas reparto(kPasadasMétodo3, puerto.Ventanas().lecturaMs);
    Pulso pulso(alPasar);
    QByteArray buffer;
    for (int k = 0; k < kPasadasMétodo3; ++k) {
        const QByteArray leído = puerto.Leer(reparto.EsperaAntes(k));
        buffer += leído;
        if (!pulso.Sigue(true)) Detengo(puerto);
        if (!leído.isEmpty() && CapturaCompleta(3, buffer)) break;
    }
    paso = QStringLiteral("4");
    return Termino(puerto, paso, TramaMétodo3(buffer));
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
