#pragma once
// The serial port of the truck scale, over QSerialPort: a port number, the
// line-settings text "baud,parity,data,stop", open, close, write, and a read
// that returns what has arrived. Polled: no signals, and no read ever runs
// the window event loop.
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>

class QSerialPort;

// A failure of the serial port, described for the clerk in Spanish: which
// port, what happened and what to check.
class ErrorPuerto : public std::runtime_error {
public:
    explicit ErrorPuerto(const QString& descripcion);
    const QString& Descripcion() const { return descripcion_; }

private:
    QString descripcion_;
};

// The line settings, as read from the settings text.
struct AjustesSerie {
    qint32 baudios = 9600;
    QChar paridad = QLatin1Char('N');  // N, E, O, M or S
    int bitsDatos = 8;                 // 5 to 8
    int bitsParada = 1;                // 1 or 2
};

// Reads "9600,N,8,1" (blanks around each part allowed, parity in either
// case). Refuses anything else with ErrorPuerto: QSerialPort itself takes
// odd values silently or fails late with a vague error.
AjustesSerie LeoAjustesSerie(const QString& texto);

// The device of port number N: "/dev/ttyS{N-1}", or the device named by the
// environment variable HALVENDA_PUERTO (a USB adapter, a pseudo-terminal).
// A number below 1 throws ErrorPuerto.
QString DispositivoDePuerto(int numero);

// The moment now on the monotonic clock, in microseconds (or milliseconds)
// from an arbitrary origin (std::chrono::steady_clock): the clock of every
// reading of the scale.
qint64 RelojMonotonoUs();
qint64 RelojMonotonoMs();
// Replaces that clock (microseconds) by one a test drives; an empty function
// restores the real one.
void FijarRelojMonotono(std::function<qint64()> relojUs);

// How long a reading of the scale may last, derived from the line settings.
// A reading runs by a monotonic clock: it reads until the capture settles it
// or its bound has passed, however long each read takes.
struct VentanasLectura {
    double caracterMs = 0;  // one character on the line (start, data, parity, stop bits)
    int tramaMs = 0;        // the longest frame of a scale
    // The longest a scale may take to reply to a request, the reply
    // included, and still be read: its first reply, then a second of
    // replies to the requests repeated ten times a second, the last of them
    // closed by the opening of the next, all inside the bound (3 s at 9600
    // baud).
    int respuestaMs = 0;
    // The bound of every reading method, from the start of the reading. A
    // scale that sends about once a second without request is read in it
    // wherever the reading starts: the end of the frame under way and three
    // whole frames after it (about 4,3 s at 9600 baud). Two frames exactly a
    // second apart are not enough: reads take time, so the arrivals they
    // show are always a little less than a second apart.
    int lecturaMs = 0;
    int escrituraMs = 0;    // longest wait for written characters to leave
};
VentanasLectura VentanasDe(const AjustesSerie& ajustes);

class PuertoSerie {
public:
    PuertoSerie();
    virtual ~PuertoSerie();  // closes the port
    PuertoSerie(const PuertoSerie&) = delete;
    PuertoSerie& operator=(const PuertoSerie&) = delete;

    // The port number (1 is the first port). Refused while the port is open.
    void FijarPuerto(int numero);
    int Puerto() const { return puerto_; }
    // A device opened in place of the port number's (DispositivoDePuerto),
    // for a caller that holds several lines at once; empty: by the number.
    void FijarDispositivo(const QString& ruta) { dispositivo_ = ruta; }

    // The settings text; validated here, refused with ErrorPuerto. Refused
    // while the port is open.
    void FijarAjustes(const QString& texto);
    const QString& Ajustes() const { return textoAjustes_; }
    VentanasLectura Ventanas() const { return VentanasDe(ajustes_); }

    bool Abierto() const;
    // Opens the device of the port number with the settings, no handshaking,
    // and drops whatever the device held from before the open.
    void Abrir();
    // Closes the port; nothing happens when it is closed.
    void Cerrar();

    // Writes the characters (one byte each) and waits until they have left
    // the program, so the next read follows the write.
    void Escribir(const QByteArray& datos);

    // Returns every character received since the previous read, possibly
    // none. It first waits esperaMs (0: not at all) by RelojMonótonoUs()
    // while taking in what arrives; it never runs the window event loop.
    // Virtual so that a test can slow every read down.
    virtual QByteArray Leer(int esperaMs = 0);
    // The moments of the last read on RelojMonótonoUs(), taken inside the
    // read itself: every character it did not bring arrived after antes
    // (taken just before it last looked at the line), every character it
    // brought arrived before después. A stall of the program after a look
    // that found nothing cannot stretch them.
    qint64 AntesUltimaLecturaUs() const { return antesUs_; }
    qint64 DespuesUltimaLecturaUs() const { return despuesUs_; }

    // The port as a message names it: "el puerto 1 (/dev/ttyS0)".
    QString Nombre() const;

    // Reads taken since the port was last opened (tests count them).
    int LecturasHechas() const { return lecturas_; }

protected:
    // Called right after every look at the line (trajo: it found
    // characters), before the clock is read again: a test stalls the
    // program here, as a busy machine may.
    virtual void TrasMirarLaLinea(bool trajo) { (void)trajo; }

private:
    // Throws the port's current error in the clerk's words; qué is the
    // operation that failed ("abrir", "leer", "escribir").
    [[noreturn]] void Falla(const QString& que) const;

    std::unique_ptr<QSerialPort> serie_;
    int puerto_ = 1;
    QString dispositivo_;
    QString textoAjustes_ = QStringLiteral("9600,N,8,1");
    AjustesSerie ajustes_;
    int lecturas_ = 0;
    qint64 antesUs_ = 0;
    qint64 despuesUs_ = 0;
};
