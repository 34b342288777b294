#include "platform/serie/PuertoSerie.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QSerialPort>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

// The longest frame a scale sends, in characters.
constexpr int kCaracteresTrama = 32;
// Margin for a reply to start, a frame to be taken in, a request repeated.
constexpr int kDemoraRespuestaMs = 200;
// The longest time from one frame to the next of a scale that sends without
// request (about once a second).
constexpr int kPausaEntreTramasMs = 1000;
// Margin for written characters to leave the program.
constexpr int kMargenEscrituraMs = 1000;

// The rates the serial driver sets as standard rates.
constexpr qint32 kBaudios[] = {110, 300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

QSerialPort::Parity ParidadQt(QChar p) {
    switch (p.toUpper().toLatin1()) {
    case 'E': return QSerialPort::EvenParity;
    case 'O': return QSerialPort::OddParity;
    case 'M': return QSerialPort::MarkParity;
    case 'S': return QSerialPort::SpaceParity;
    default: return QSerialPort::NoParity;
    }
}

}  // namespace

ErrorPuerto::ErrorPuerto(const QString& descripcion)
    : std::runtime_error(descripcion.toStdString()), descripcion_(descripcion) {}

AjustesSerie LeoAjustesSerie(const QString& texto) {
    const auto refuso = [&texto](const QString& que) {
        throw ErrorPuerto(QStringLiteral("Configuración de puerto no válida (\"%1\"): %2").arg(texto, que));
    };
    const QStringList partes = texto.split(QLatin1Char(','));
    if (partes.size() != 4) refuso(QStringLiteral("se esperan baudios,paridad,bits de datos,bits de parada."));
    AjustesSerie a;
    bool ok = false;
    a.baudios = partes[0].trimmed().toInt(&ok);
    if (!ok || std::find(std::begin(kBaudios), std::end(kBaudios), a.baudios) == std::end(kBaudios))
        refuso(QStringLiteral("velocidad \"%1\" no admitida.").arg(partes[0].trimmed()));
    const QString paridad = partes[1].trimmed().toUpper();
    if (paridad.size() != 1 || !QStringLiteral("NEOMS").contains(paridad[0]))
        refuso(QStringLiteral("paridad \"%1\" no admitida (N, E, O, M o S).").arg(partes[1].trimmed()));
    a.paridad = paridad[0];
    a.bitsDatos = partes[2].trimmed().toInt(&ok);
    if (!ok || a.bitsDatos < 5 || a.bitsDatos > 8)
        refuso(QStringLiteral("bits de datos \"%1\" no admitidos (5 a 8).").arg(partes[2].trimmed()));
    a.bitsParada = partes[3].trimmed().toInt(&ok);
    if (!ok || (a.bitsParada != 1 && a.bitsParada != 2))
        refuso(QStringLiteral("bits de parada \"%1\" no admitidos (1 o 2).").arg(partes[3].trimmed()));
    return a;
}

QString DispositivoDePuerto(int numero) {
    if (numero < 1) throw ErrorPuerto(QStringLiteral("Número de puerto no válido: %1").arg(numero));
    const QString env = qEnvironmentVariable("HALVENDA_PUERTO");
    if (!env.isEmpty()) return env;
    return QStringLiteral("/dev/ttyS%1").arg(numero - 1);
}

namespace {
std::function<qint64()> g_relojMonotono;
}

qint64 RelojMonotonoUs() {
    if (g_relojMonotono) return g_relojMonotono();
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void FijarRelojMonotono(std::function<qint64()> relojUs) { g_relojMonotono = std::move(relojUs); }

qint64 RelojMonotonoMs() { return RelojMonotonoUs() / 1000; }

VentanasLectura VentanasDe(const AjustesSerie& a) {
    VentanasLectura v;
    const int bits = 1 + a.bitsDatos + (a.paridad.toUpper() == QLatin1Char('N') ? 0 : 1) + a.bitsParada;
    v.caracterMs = bits * 1000.0 / std::max(1, a.baudios);
    v.tramaMs = static_cast<int>(std::ceil(kCaracteresTrama * v.caracterMs));
    // A reading may start just after a frame began: a frame counts only when
    // the line end before it was seen, so it waits for the frame under way
    // to end and then for three whole frames; replies to requests fit in that.
    v.lecturaMs = kDemoraRespuestaMs + 4 * kPausaEntreTramasMs + 2 * v.tramaMs;
    // A reply to a request: its first reply, a second of replies after it
    // and two more requests (the last reply closed by the next one).
    v.respuestaMs = v.lecturaMs - kPausaEntreTramasMs - kDemoraRespuestaMs - 2 * v.tramaMs;
    v.escrituraMs = kMargenEscrituraMs + v.tramaMs;
    return v;
}

PuertoSerie::PuertoSerie() : serie_(std::make_unique<QSerialPort>()) {}

PuertoSerie::~PuertoSerie() { Cerrar(); }

QString PuertoSerie::Nombre() const {
    if (!dispositivo_.isEmpty()) return QStringLiteral("el puerto %1").arg(dispositivo_);
    return QStringLiteral("el puerto %1 (%2)").arg(puerto_).arg(DispositivoDePuerto(puerto_));
}

namespace {

QString Frase(QString texto) {
    if (!texto.isEmpty()) texto[0] = texto[0].toUpper();
    return texto;
}

}  // namespace

void PuertoSerie::Falla(const QString& que) const {
    // The system's own texts are in English and say little to a clerk
    // ("Inappropriate ioctl for device"): each failure says what happened to
    // which port and what to look at.
    const QString nombre = Nombre();
    const QString dispositivo = dispositivo_.isEmpty() ? DispositivoDePuerto(puerto_) : dispositivo_;
    const bool existe = QFileInfo::exists(dispositivo);
    const bool abriendo = que == QLatin1String("abrir");
    const QSerialPort::SerialPortError error = serie_->error();
    const QString revisoConexion =
        QStringLiteral("Verifique que la pesa (o su adaptador USB) esté conectada y que el número de puerto de la "
                       "configuración del módulo sea el de la pesa.");
    QString texto;
    if (abriendo && (!existe || error == QSerialPort::DeviceNotFoundError)) {
        texto = QStringLiteral("No existe %1. ").arg(nombre) + revisoConexion;
    } else if (!existe || error == QSerialPort::DeviceNotFoundError || error == QSerialPort::ResourceError) {
        texto = Frase(QStringLiteral("%1 desapareció al %2: el dispositivo se desconectó. Verifique el cable de la "
                                     "pesa (o su adaptador USB) y tome el peso otra vez.")
                          .arg(nombre, que));
    } else if (error == QSerialPort::PermissionError) {
        texto = Frase(QStringLiteral("%1 está ocupado por otro programa, o el usuario no tiene permiso para usarlo. "
                                     "Cierre el otro programa (u otra ventana que esté pesando) y verifique los "
                                     "permisos del puerto.")
                          .arg(nombre));
    } else if (error == QSerialPort::UnsupportedOperationError) {
        texto = Frase(QStringLiteral("%1 no es un puerto serie. Verifique el número de puerto de la configuración "
                                     "del módulo.")
                          .arg(nombre));
    } else if (abriendo) {
        texto = QStringLiteral("No se pudo abrir %1. ").arg(nombre) + revisoConexion;
    } else {
        // A read or a write that failed on an open port: the line went away
        // (an adapter pulled out) or stopped answering.
        texto = QStringLiteral("Se perdió la conexión con %1 al %2: el dispositivo dejó de responder o se "
                               "desconectó. Verifique el cable de la pesa (o su adaptador USB) y tome el peso otra "
                               "vez.")
                    .arg(nombre, que);
    }
    throw ErrorPuerto(texto);
}

void PuertoSerie::FijarPuerto(int numero) {
    if (Abierto()) throw ErrorPuerto(QStringLiteral("El puerto ya está abierto."));
    if (numero < 1) throw ErrorPuerto(QStringLiteral("Número de puerto no válido: %1").arg(numero));
    puerto_ = numero;
}

void PuertoSerie::FijarAjustes(const QString& texto) {
    if (Abierto()) throw ErrorPuerto(QStringLiteral("El puerto ya está abierto."));
    ajustes_ = LeoAjustesSerie(texto);
    textoAjustes_ = texto;
}

bool PuertoSerie::Abierto() const { return serie_->isOpen(); }

void PuertoSerie::Abrir() {
    if (Abierto()) throw ErrorPuerto(QStringLiteral("El puerto ya está abierto."));
    serie_->setPortName(dispositivo_.isEmpty() ? DispositivoDePuerto(puerto_) : dispositivo_);
    serie_->setBaudRate(ajustes_.baudios);
    serie_->setParity(ParidadQt(ajustes_.paridad));
    serie_->setDataBits(static_cast<QSerialPort::DataBits>(ajustes_.bitsDatos));
    serie_->setStopBits(ajustes_.bitsParada == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    serie_->setFlowControl(QSerialPort::NoFlowControl);
    if (!serie_->open(QIODevice::ReadWrite)) Falla(QStringLiteral("abrir"));
    // What the device held from before the open is not part of this reading.
    serie_->clear(QSerialPort::AllDirections);
    lecturas_ = 0;
}

void PuertoSerie::Cerrar() {
    if (serie_->isOpen()) serie_->close();
    serie_->clearError();
}

void PuertoSerie::Escribir(const QByteArray& datos) {
    if (!Abierto()) throw ErrorPuerto(QStringLiteral("El puerto no está abierto."));
    if (serie_->write(datos) != datos.size()) Falla(QStringLiteral("escribir"));
    QDeadlineTimer plazo(Ventanas().escrituraMs + static_cast<int>(std::ceil(datos.size() * Ventanas().caracterMs)));
    while (serie_->bytesToWrite() > 0) {
        if (!serie_->waitForBytesWritten(static_cast<int>(plazo.remainingTime()))) {
            if (serie_->error() == QSerialPort::TimeoutError || plazo.hasExpired())
                throw ErrorPuerto(Frase(QStringLiteral("%1 no envió los datos a tiempo. Verifique el cable de la "
                                                       "pesa y la configuración del puerto.")
                                            .arg(Nombre())));
            Falla(QStringLiteral("escribir"));
        }
    }
}

QByteArray PuertoSerie::Leer(int esperaMs) {
    if (!Abierto()) throw ErrorPuerto(QStringLiteral("El puerto no está abierto."));
    ++lecturas_;
    // Characters reach QSerialPort only through a wait (or the event loop,
    // which a read must not run): wait, even for 0 ms, then take them all.
    // The clock is read before each look at the line: what this read leaves
    // for the next one arrived after the last look began.
    const qint64 hastaUs = RelojMonotonoUs() + std::max(0, esperaMs) * qint64(1000);
    do {
        antesUs_ = RelojMonotonoUs();
        // Whole milliseconds, rounded up: a look never ends short of the wait.
        const qint64 restaMs = std::max<qint64>(0, (hastaUs - antesUs_ + 999) / 1000);
        const bool llego = serie_->waitForReadyRead(static_cast<int>(restaMs));
        TrasMirarLaLinea(llego);
        if (!llego) {
            if (serie_->error() != QSerialPort::TimeoutError && serie_->error() != QSerialPort::NoError)
                Falla(QStringLiteral("leer"));
            serie_->clearError();
        }
    } while (RelojMonotonoUs() < hastaUs);
    const QByteArray datos = serie_->readAll();
    despuesUs_ = RelojMonotonoUs();
    return datos;
}
