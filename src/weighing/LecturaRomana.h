#pragma once
// Reading the truck scale: its settings, the three reading methods on the
// serial port, the parsing of what the scale sent, and the checks of a
// weight by weighing case. No widgets: the scale-reading dialog and the
// tests call these.
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>

class PuertoSerie;

// The scale settings of the module settings row, as texts.
struct ConfiguraciónRomana {
    QString puerto;   // port number
    QString ajustes;  // "baud,parity,data,stop", e.g. "9600,N,8,1"
    QString método;   // "1", "2", "3", or empty when not configured
};
// Reads the first settings row of the module file. Throws ErrorBD.
ConfiguraciónRomana CargoPuertoRomana();

// A reading that failed: its description; the step text is kept by the caller.
class FallaLectura : public std::runtime_error {
public:
    explicit FallaLectura(const QString& descripción);
    const QString& Descripción() const { return descripción_; }

private:
    QString descripción_;
};

// The message of a failed reading.
QString MensajeErrorPesa(const QString& descripción, const QString& paso);

// One reading of the scale parsed: a steady weight, or why the reading was
// refused (the description of the error message). A weight with decimals is
// kept exact: unidades counts tenths, hundredths... of a kilogram as
// decimales says.
struct TramaLeída {
    bool válida = false;
    qint64 unidades = 0;
    int decimales = 0;
    QString motivo;  // when not válida

    // The weight as the box shows it: "15230", "15230,5".
    QString Texto() const;
    // Same value written with the same decimals.
    bool operator==(const TramaLeída& o) const { return unidades == o.unidades && decimales == o.decimales; }
};

// The parsing of a capture, one function per reading method. Each returns
// one weight or a refusal, never inside a frame. A frame's weight is one
// number: blanks, line ends and control characters (STX, ETX, NUL...) around
// it are framing, a leading "+" is the positive sign, the unit "kg" may
// follow; a "-", letters, a blank or control character inside the number,
// more than 7 whole digits (leading zeros aside) or 3 decimals are refused.
//  1  a reply is the text between a "k" (with the unit letter after it) and
//     the next "k", holding one number without decimal mark. The request
//     (ENQ, then DC1) may draw one reply or one to each byte, and the program
//     cannot tell which answered which: replies that give two different
//     weights are refused as a varying weight.
//  2  the frames are the texts between line ends (CR or LF): only those that
//     began and ended inside the capture count, each must be a number (it
//     may have one "." or "," as decimal mark), and the weight is the first
//     that two consecutive frames agree on;
//  3  the same with lines that end with CR.
// An empty capture is refused as a silent scale.
TramaLeída TramaMétodo1(const QByteArray& captura);
TramaLeída TramaMétodo2(const QByteArray& captura);
TramaLeída TramaMétodo3(const QByteArray& captura);
// True once the capture settles the reading: a complete reply (1); two
// consecutive frames or lines that agree, or one that is no weight (2, 3).
// Method 1 waits a moment more for a reply to the other request byte.
bool CapturaCompleta(int método, const QByteArray& captura);
// The complete replies of a method-1 capture.
int RespuestasMétodo1(const QByteArray& captura);

// The descriptions of a refused reading.
namespace MensajeLectura {
inline const QString SinDatos = QStringLiteral("La pesa no envió datos...");
}  // namespace MensajeLectura

// The counts of reads of each method. They are spread over the reading
// window of the line (VentanasLectura::lecturaMs) and end early once the
// capture settles the reading.
constexpr int kLecturasMétodo1 = 20001;  // one after the request, 20000 after the second
constexpr int kLecturasMétodo2 = 20001;
constexpr int kPasadasMétodo3 = 200;     // at most

// A reading the clerk stopped. The port is closed.
class LecturaDetenida {};

// What a reading method calls while it waits: the dialog lets window events
// run there. It returns false when the clerk stopped the reading. Method 3
// calls it after every pass, methods 1 and 2 every few milliseconds.
using AlPasar = std::function<bool()>;

// The reading methods on a port. Each opens the port (steps "1" to "3"),
// reads and leaves the step it reached in paso; a port failure throws
// ErrorPuerto, a refused capture FallaLectura at step "5", leaving the port
// open as it was at that moment; a stop LecturaDetenida. On success the port
// is closed.
TramaLeída LeoRomanaMetodo1(PuertoSerie& puerto, const ConfiguraciónRomana& c, QString& paso,
                            const AlPasar& alPasar = {});
TramaLeída LeoRomanaMetodo2(PuertoSerie& puerto, const ConfiguraciónRomana& c, QString& paso,
                            const AlPasar& alPasar = {});
TramaLeída LeoRomanaMetodo3(PuertoSerie& puerto, const ConfiguraciónRomana& c, QString& paso,
                            const AlPasar& alPasar = {});

// What accepting a weight does for a weighing case.
struct DecisiónCaso {
    enum Tipo {
        Acepta,    // the weight is taken
        Rechaza,   // show texto; the weight is not taken, the dialog stays open
        Pregunta,  // ask texto (Yes/No); Yes takes the weight, No keeps the dialog open
        Ignora,    // unknown case: Listo stays as the caller set it; the dialog closes
    };
    Tipo tipo = Acepta;
    QString texto;
};
DecisiónCaso RevisoCaso(int caso, double peso, double pesoAnterior, double pesoPedido);
