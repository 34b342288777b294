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

// One reading of the scale parsed: the weight of one complete frame, or why
// the reading was refused (the description of the error message). A weight
// with decimals is kept exact: unidades counts tenths, hundredths... of a
// kilogram as decimales says.
struct TramaLeída {
    bool válida = false;
    qint64 unidades = 0;
    int decimales = 0;
    QString motivo;  // when not válida

    // The weight as the box shows it: "15230", "15230,5".
    QString Texto() const;
};

// The parsing of a capture, one function per reading method. Each returns
// one weight or a refusal, never part of a frame:
//  1  the text between the first "k" (with the unit letter after it) and the
//     next "k" holds blanks and one run of digits;
//  2  the frames are the texts between line ends (CR or LF); the last one
//     that began and ended inside the capture is one unsigned number (one
//     "." or "," as decimal mark, the unit "kg" and blanks allowed); every
//     complete frame must be such a number and all must agree;
//  3  the lines end with CR; the last line that began after a CR of the
//     capture and ended with the next one is such a number.
// An empty capture is refused as a silent scale.
TramaLeída TramaMétodo1(const QByteArray& captura);
TramaLeída TramaMétodo2(const QByteArray& captura);
TramaLeída TramaMétodo3(const QByteArray& captura);
// True once the capture holds what its method needs, so the reading can end:
// both markers (1), one complete frame (2) or line (3).
bool CapturaCompleta(int método, const QByteArray& captura);

// The descriptions of a refused reading.
namespace MensajeLectura {
inline const QString SinDatos = QStringLiteral("La pesa no envió datos...");
}  // namespace MensajeLectura

// The counts of reads of each method. They are spread over the reading
// window of the line (VentanasLectura::lecturaMs) and end early once the
// capture is complete.
constexpr int kLecturasMétodo1 = 20001;  // one after the request, 20000 after the second
constexpr int kLecturasMétodo2 = 20001;
constexpr int kPasadasMétodo3 = 200;     // at most

// The reading methods on a port. Each opens the port (steps "1" to "3"),
// reads and leaves the step it reached in paso; a port failure throws
// ErrorPuerto, a refused capture FallaLectura at step "5", leaving the port
// open as it was at that moment. On success the port is closed.
TramaLeída LeoRomanaMetodo1(PuertoSerie& puerto, const ConfiguraciónRomana& c, QString& paso);
TramaLeída LeoRomanaMetodo2(PuertoSerie& puerto, const ConfiguraciónRomana& c, QString& paso);
// Method 3 calls alPasar after every pass (the dialog lets window events run there).
TramaLeída LeoRomanaMetodo3(PuertoSerie& puerto, const ConfiguraciónRomana& c, QString& paso,
                            const std::function<void()>& alPasar);

// The weight in the box when it is one number in the plant's form: optional
// sign, digits, at most one "," (blanks and line ends around it ignored).
std::optional<double> PesoDeTexto(const QString& texto);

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
