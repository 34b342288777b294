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

std::optional<QString> PesoMétodo1(const QByteArray& buffer) {
    // Positions counted from 1: the first "k" puts the start two places after
    // it, the next "k" puts the end on the place before it.
    qsizetype inicio = 0, fin = 0;
    for (qsizetype i = 1; i <= buffer.size(); ++i) {
        if (buffer[i - 1] != 'k') continue;
        if (inicio > 0 && fin == 0) fin = i - 1;
        if (inicio == 0) inicio = i + 2;
    }
    if (inicio == 0 || fin - inicio < 0) return std::nullopt;
    const QByteArray corte = buffer.mid(inicio - 1, fin - inicio);
    QString dígitos;
    for (char ch : corte)
        if (ch >= '0' && ch <= '9') dígitos += QLatin1Char(ch);
    // The number the digits make, as text: leading zeros go, none is "0".
    while (dígitos.size() > 1 && dígitos.front() == QLatin1Char('0')) dígitos.remove(0, 1);
    return dígitos.isEmpty() ? QStringLiteral("0") : dígitos;
}

QString PesoMétodo2(const QByteArray& buffer) {
    QString r;
    for (char ch : buffer) {
        if (ch == '.') r += QLatin1Char(',');
        else if (ch >= '0' && ch <= '9') r += QLatin1Char(ch);
    }
    return r;
}

int NúmerosEnBuffer(const QByteArray& buffer) {
    int n = 0;
    bool dentro = false;
    for (char ch : buffer) {
        const bool cuenta = ch == '.' || (ch >= '0' && ch <= '9');
        if (cuenta && !dentro) ++n;
        dentro = cuenta;
    }
    return n;
}

QString TextoDeBytes(const QByteArray& bytes) { return QString::fromLatin1(bytes); }

QString LeoRomanaMetodo1(PuertoSerie& puerto, const ConfiguraciónRomana& c, QString& paso) {
    AbroPuerto(puerto, c, paso);
    puerto.Escribir(QByteArray(1, kENQ));
    QByteArray buffer = puerto.Leer();
    puerto.Escribir(QByteArray(1, kDC1));
    const RepartoLecturas reparto(kLecturasMétodo1 - 1, puerto.Ventanas().respuestaMs);
    for (int k = 0; k < kLecturasMétodo1 - 1; ++k) buffer += puerto.Leer(reparto.EsperaAntes(k));
    paso = QStringLiteral("4");
    const std::optional<QString> peso = PesoMétodo1(buffer);
    paso = QStringLiteral("5");
    if (!peso) throw FallaLectura(QStringLiteral("La respuesta de la pesa no trae el peso entre sus marcas."));
    puerto.Cerrar();
    return *peso;
}

QString LeoRomanaMetodo2(PuertoSerie& puerto, const ConfiguraciónRomana& c, QString& paso, int* números) {
    AbroPuerto(puerto, c, paso);
    const RepartoLecturas reparto(kLecturasMétodo2, puerto.Ventanas().flujoMs);
    QByteArray buffer;
    for (int k = 0; k < kLecturasMétodo2; ++k) buffer += puerto.Leer(reparto.EsperaAntes(k));
    paso = QStringLiteral("4");
    const QString peso = PesoMétodo2(buffer);
    if (números) *números = NúmerosEnBuffer(buffer);
    paso = QStringLiteral("5");
    puerto.Cerrar();
    return peso;
}

void LeoRomanaMetodo3(PuertoSerie& puerto, const ConfiguraciónRomana& c, QString& paso,
                      const std::function<void(const QString&)>& alLeer) {
    AbroPuerto(puerto, c, paso);
    const RepartoLecturas reparto(kPasadasMétodo3, puerto.Ventanas().líneaMs);
    for (int k = 0; k < kPasadasMétodo3; ++k) {
        const QByteArray leído = puerto.Leer(reparto.EsperaAntes(k));
        alLeer(TextoDeBytes(leído));
        if (leído.contains(kCR)) break;
    }
    paso = QStringLiteral("4");
    puerto.Cerrar();
    paso = QStringLiteral("5");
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
