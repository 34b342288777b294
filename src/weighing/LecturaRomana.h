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

// Method 1: the weight between the first two "k" of a framed reply, as the
// text of the number its digits make ("0" without digits). Nothing when the
// frame markers are missing or out of order.
std::optional<QString> PesoMétodo1(const QByteArray& buffer);
// Method 2: the digits of the buffer in order, each "." as ",".
QString PesoMétodo2(const QByteArray& buffer);
// How many separate numbers (runs of digits and ".") the buffer holds: more
// than one means several frames, or parts of frames, ran together.
int NúmerosEnBuffer(const QByteArray& buffer);
// Characters as the weight box shows them: one character per byte.
QString TextoDeBytes(const QByteArray& bytes);

// The counts of reads of each method.
constexpr int kLecturasMétodo1 = 20001;  // one after the request, 20000 after the second
constexpr int kLecturasMétodo2 = 20001;
constexpr int kPasadasMétodo3 = 200;     // at most

// The reading methods on a port. Each opens the port (steps "1" to "3"),
// reads and leaves the step it reached in paso; a failure throws ErrorPuerto
// or FallaLectura and leaves the port as it was at that moment.
QString LeoRomanaMetodo1(PuertoSerie& puerto, const ConfiguraciónRomana& c, QString& paso);
// números, when given, gets NúmerosEnBuffer of what was read.
QString LeoRomanaMetodo2(PuertoSerie& puerto, const ConfiguraciónRomana& c, QString& paso, int* números = nullptr);
// Method 3 hands the text of every pass to alLeer (the box shows it as it
// arrives; the dialog lets window events run there) and stops after the pass
// that brought a carriage return.
void LeoRomanaMetodo3(PuertoSerie& puerto, const ConfiguraciónRomana& c, QString& paso,
                      const std::function<void(const QString&)>& alLeer);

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
