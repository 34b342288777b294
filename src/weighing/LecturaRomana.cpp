#include "weighing/LecturaRomana.h"

#include "core/BaseDatos.h"
#include "platform/Numeros.h"
#include "platform/PuertoSerie.h"

#include <QRegularExpression>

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

QByteArray SinBlancos(QByteArray t) {
    qsizetype a = 0, b = t.size();
    while (a < b && EsBlanco(t[a])) ++a;
    while (b > a && EsBlanco(t[b - 1])) --b;
    return t.mid(a, b - a);
}

// One unsigned number with at most one decimal mark, blanks around it and
// the unit "kg" after it.
TramaLeída NúmeroDeTrama(const QByteArray& trama) {
    QByteArray t = SinBlancos(trama);
    if (t.size() >= 2 && t.right(2).toLower() == "kg") t = SinBlancos(t.chopped(2));
    if (!t.isEmpty() && (t[0] == '-' || t[0] == '+'))
        return Rechazo(QStringLiteral("La pesa envió un peso con signo: \"%1\".").arg(Muestra(trama)));
    // Positions: whole digits [0, finEnteros), decimals [inicioDecimales, i).
    qsizetype i = 0;
    while (i < t.size() && EsDígito(t[i])) ++i;
    const qsizetype finEnteros = i;
    qsizetype inicioDecimales = i;
    if (i < t.size() && (t[i] == '.' || t[i] == ',')) {
        inicioDecimales = ++i;
        while (i < t.size() && EsDígito(t[i])) ++i;
        if (i == inicioDecimales) return NoEsPeso(trama);
    }
    if (finEnteros == 0 || i != t.size()) return NoEsPeso(trama);
    qsizetype primero = 0;  // leading zeros do not count
    while (primero < finEnteros - 1 && t[primero] == '0') ++primero;
    const qsizetype decimales = i - inicioDecimales;
    if (finEnteros - primero > kDígitosEnteros || decimales > kDígitosDecimales)
        return Rechazo(QStringLiteral("La pesa envió un peso fuera de rango: \"%1\".").arg(Muestra(trama)));
    TramaLeída r;
    r.válida = true;
    for (qsizetype k = primero; k < finEnteros; ++k) r.unidades = r.unidades * 10 + (t[k] - '0');
    for (qsizetype k = inicioDecimales; k < i; ++k) r.unidades = r.unidades * 10 + (t[k] - '0');
    r.decimales = static_cast<int>(decimales);
    return r;
}

bool MismoPeso(const TramaLeída& a, const TramaLeída& b) {
    // 15230 and 15230,0 are the same weight.
    qint64 x = a.unidades, y = b.unidades;
    for (int d = a.decimales; d < b.decimales; ++d) x *= 10;
    for (int d = b.decimales; d < a.decimales; ++d) y *= 10;
    return x == y;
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
            if (!SinBlancos(trama).isEmpty()) r << trama;
        }
        inicio = i + 1;
    }
    return r;
}

bool FinMétodo2(char c) { return c == '\r' || c == '\n'; }
bool FinMétodo3(char c) { return c == '\r'; }

// Method 1's markers: the first "k", the unit letter after it, and the next
// "k". Returns false when they are missing.
bool MarcasMétodo1(const QByteArray& captura, qsizetype& inicio, qsizetype& fin) {
    const qsizetype primera = captura.indexOf('k');
    if (primera < 0) return false;
    const qsizetype segunda = captura.indexOf('k', primera + 1);
    if (segunda < primera + 2) return false;
    inicio = primera + 2;
    fin = segunda;
    return true;
}

}  // namespace

TramaLeída TramaMétodo1(const QByteArray& captura) {
    if (captura.isEmpty()) return Rechazo(MensajeLectura::SinDatos);
    qsizetype inicio = 0, fin = 0;
    if (!MarcasMétodo1(captura, inicio, fin))
        return Rechazo(QStringLiteral("La respuesta de la pesa no trae el peso entre sus marcas: \"%1\".")
                           .arg(Muestra(captura)));
    const QByteArray peso = SinBlancos(captura.mid(inicio, fin - inicio));
    bool sóloDígitos = !peso.isEmpty();
    for (char c : peso) sóloDígitos = sóloDígitos && EsDígito(c);
    if (!sóloDígitos) {
        const QByteArray trama = captura.mid(inicio - 2, fin - inicio + 4);
        if (peso.startsWith('-') || peso.startsWith('+'))
            return Rechazo(QStringLiteral("La pesa envió un peso con signo: \"%1\".").arg(Muestra(trama)));
        return NoEsPeso(trama);
    }
    return NúmeroDeTrama(peso);
}

TramaLeída TramaMétodo2(const QByteArray& captura) {
    if (captura.isEmpty()) return Rechazo(MensajeLectura::SinDatos);
    const QList<QByteArray> tramas = TramasCompletas(captura, FinMétodo2);
    if (tramas.isEmpty())
        return Rechazo(QStringLiteral("La pesa no envió una trama completa: \"%1\".").arg(Muestra(captura)));
    const TramaLeída última = NúmeroDeTrama(tramas.last());
    if (!última.válida) return última;
    for (const QByteArray& t : tramas) {
        const TramaLeída otra = NúmeroDeTrama(t);
        if (!otra.válida) return otra;
        if (!MismoPeso(otra, última))
            return Rechazo(QStringLiteral("El peso está variando: la pesa envió %1 y %2. Espere a que se estabilice y "
                                          "tome el peso otra vez.")
                               .arg(otra.Texto(), última.Texto()));
    }
    return última;
}

TramaLeída TramaMétodo3(const QByteArray& captura) {
    if (captura.isEmpty()) return Rechazo(MensajeLectura::SinDatos);
    const QList<QByteArray> líneas = TramasCompletas(captura, FinMétodo3);
    if (líneas.isEmpty())
        return Rechazo(QStringLiteral("La pesa no envió una línea completa: \"%1\".").arg(Muestra(captura)));
    // A line feed after the carriage return belongs to no weight.
    QByteArray línea = líneas.last();
    línea.replace('\n', ' ');
    return NúmeroDeTrama(línea);
}

bool CapturaCompleta(int método, const QByteArray& captura) {
    switch (método) {
    case 1: {
        qsizetype inicio = 0, fin = 0;
        return MarcasMétodo1(captura, inicio, fin);
    }
    case 2: return !TramasCompletas(captura, FinMétodo2).isEmpty();
    case 3: return !TramasCompletas(captura, FinMétodo3).isEmpty();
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

}  // namespace

TramaLeída LeoRomanaMetodo1(PuertoSerie& puerto, const ConfiguraciónRomana& c, QString& paso) {
    AbroPuerto(puerto, c, paso);
    puerto.Escribir(QByteArray(1, kENQ));
    QByteArray buffer = puerto.Leer();
    puerto.Escribir(QByteArray(1, kDC1));
    const RepartoLecturas reparto(kLecturasMétodo1 - 1, puerto.Ventanas().lecturaMs);
    for (int k = 0; k < kLecturasMétodo1 - 1 && !CapturaCompleta(1, buffer); ++k) {
        const QByteArray leído = puerto.Leer(reparto.EsperaAntes(k));
        buffer += leído;
    }
    paso = QStringLiteral("4");
    return Termino(puerto, paso, TramaMétodo1(buffer));
}

TramaLeída LeoRomanaMetodo2(PuertoSerie& puerto, const ConfiguraciónRomana& c, QString& paso) {
    AbroPuerto(puerto, c, paso);
    const RepartoLecturas reparto(kLecturasMétodo2, puerto.Ventanas().lecturaMs);
    QByteArray buffer;
    for (int k = 0; k < kLecturasMétodo2; ++k) {
        const QByteArray leído = puerto.Leer(reparto.EsperaAntes(k));
        buffer += leído;
        if (!leído.isEmpty() && CapturaCompleta(2, buffer)) break;
    }
    paso = QStringLiteral("4");
    return Termino(puerto, paso, TramaMétodo2(buffer));
}

TramaLeída LeoRomanaMetodo3(PuertoSerie& puerto, const ConfiguraciónRomana& c, QString& paso,
                            const std::function<void()>& alPasar) {
    AbroPuerto(puerto, c, paso);
    const RepartoLecturas reparto(kPasadasMétodo3, puerto.Ventanas().lecturaMs);
    QByteArray buffer;
    for (int k = 0; k < kPasadasMétodo3; ++k) {
        const QByteArray leído = puerto.Leer(reparto.EsperaAntes(k));
        buffer += leído;
        alPasar();
        if (!leído.isEmpty() && CapturaCompleta(3, buffer)) break;
    }
    paso = QStringLiteral("4");
    return Termino(puerto, paso, TramaMétodo3(buffer));
}

std::optional<double> PesoDeTexto(const QString& texto) {
    static const QRegularExpression número(QStringLiteral("^[+-]?([0-9]+(,[0-9]*)?|,[0-9]+)$"));
    const QString t = texto.trimmed();
    if (!número.match(t).hasMatch()) return std::nullopt;
    QString n = t;
    n.replace(QLatin1Char(','), QLatin1Char('.'));
    if (n.endsWith(QLatin1Char('.'))) n.chop(1);
    bool ok = false;
    const double v = n.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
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
