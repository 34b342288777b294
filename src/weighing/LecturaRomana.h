#pragma once
// Reading the truck scale: its settings, the three reading methods on the
// serial port, the parsing of what the scale sent, and the checks of a
// weight by weighing case. No widgets: the scale-reading dialog and the
// tests call these.
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>

class PuertoSerie;

// The scale settings of the module settings row, as texts.
struct ConfiguracionRomana {
    QString puerto;   // port number
    QString ajustes;  // "baud,parity,data,stop", e.g. "9600,N,8,1"
    QString metodo;   // "1", "2", "3", or empty when not configured
};
// Reads the first settings row of the module file. Throws ErrorBD.
ConfiguracionRomana CargoPuertoRomana();

// A reading that failed: its description; the step text is kept by the caller.
class FallaLectura : public std::runtime_error {
public:
    explicit FallaLectura(const QString& descripcion);
    const QString& Descripcion() const { return descripcion_; }

private:
    QString descripcion_;
};

// The message of a failed reading.
QString MensajeErrorPesa(const QString& descripcion, const QString& paso);

// One reading of the scale parsed: a steady weight, or why the reading was
// refused (the description of the error message). A weight with decimals is
// kept exact: unidades counts tenths, hundredths... of a kilogram as
// decimales says.
struct TramaLeida {
    bool valida = false;
    qint64 unidades = 0;
    int decimales = 0;
    QString motivo;  // when not válida

    // The weight as the box shows it: "15230", "15230,5".
    QString Texto() const;
    // Same value written with the same decimals.
    bool operator==(const TramaLeida& o) const { return unidades == o.unidades && decimales == o.decimales; }
};

// What the scale sent during a reading, read by read. Each read has two
// moments (milliseconds on the reading's monotonic clock): antes, just
// before it last looked at the line, so that whatever it did not bring
// arrived after it, and después, once it had taken what it brings, so that
// all of that arrived before it. Empty reads count too: the capture is known
// up to the last read.
class CapturaPesa {
public:
    void Anado(qint64 antesMs, qint64 despuesMs, const QByteArray& datos);
    // A read whose two moments are one.
    void Anado(qint64 ms, const QByteArray& datos) { Anado(ms, ms, datos); }
    const QByteArray& Bytes() const { return bytes_; }
    // The moment the last read ended (0 before any).
    qint64 Hasta() const { return hasta_; }
    int Lecturas() const { return static_cast<int>(lecturas_.size()); }
    // The read that brought the character at posición (the last read when
    // posición is past the end).
    int LecturaDe(qsizetype posicion) const;
    qint64 Antes(int lectura) const { return lecturas_[lectura].antes; }
    qint64 Despues(int lectura) const { return lecturas_[lectura].despues; }
    // The moment the character at posición was read: the end of its read.
    qint64 MomentoDe(qsizetype posicion) const;
    // The capture as it stood after its first n reads.
    CapturaPesa Primeras(int n) const;
    // A request went out to the scale (method 1), the whole of it written by
    // the moment ms, after the reads added so far.
    void Pido(qint64 ms);
    // The first request that went out at or after ms, or -1 when none did.
    qint64 PedidoDesde(qint64 ms) const;
    // How many requests went out.
    int Pedidos() const { return static_cast<int>(pedidos_.size()); }

private:
    struct Lectura {
        qsizetype fin;  // where the bytes of this read end
        qint64 antes;
        qint64 despues;
    };
    QByteArray bytes_;
    QList<Lectura> lecturas_;
    QList<qint64> pedidos_;  // in order
    qint64 hasta_ = 0;
};

// How long a weight must hold: frames (or replies) holding the same value
// arrived over at least this time. The run is measured from the end of the
// read that brought its first frame to the last look of the read before the
// one that brought its last frame, so time in which no frame was seen
// arriving (silence after the last frame, a stall of the program) never
// counts, and frames that one read brought together arrived together.
constexpr int kEstableMs = 1000;
// The longest pause between two frames of a run: a scale quiet for longer
// went silent, and what it showed meanwhile nobody saw. A run starts over
// after such a pause, and after frames that may have come that far apart
// because the reading itself did not look at the line meanwhile (the
// program was held up): that pause is the program's, and the refusal, when
// no second is left after it, says so. A method-1 scale speaks only when
// asked: its silence counts from the first request after its last reply,
// and time in which no request went out (the program was held up) is the
// program's pause, not the scale's.
constexpr int kPausaMaximaMs = 1500;

// The verdict on a capture. A frame's weight is one number: blanks, line
// ends and control characters (STX, ETX, NUL...) around it are framing, a
// leading "+" is the positive sign, the unit "kg" may follow; a "-", letters,
// a blank or control character inside the number, more than 7 whole digits
// (leading zeros aside) or 3 decimals are refused.
//  1  a reply is the text between a "k" (with the unit letter after it) and
//     the next "k", holding one number without decimal mark; it arrived when
//     its closing "k" did. A reply counts only when it is whole by its own
//     marks: what follows its closing "kg" up to the next reply's "k" is
//     framing only. When the weight of the next reply follows instead, that
//     "kg" was the next reply's opening and the reply was cut: it is
//     dropped, and the run starts over after it. The last reply counts once
//     the next one opens (the reading repeats its request meanwhile). A
//     whole reply followed by what is neither framing nor a weight refuses
//     the reading at once, naming those bytes. A "k" right after the
//     closing "k" opens the next reply: the reply lost its "g" and was cut.
//     The end of a weight (digits...) before the first "k" is a reply that began
//     before the reading: its marks close it.
//  2  the frames are the texts between line ends (CR or LF): only those that
//     began and ended inside the capture count, each arrived with its closing
//     line end, and each must be a number (it may have one "." or "," as
//     decimal mark);
//  3  the same with lines that end with CR.
// The weight is taken when the frames (replies) since the last change
// agree, with no pause longer than kPausaMáximaMs between them, and arrived
// over kEstableMs. A frame that is no weight refuses the reading at once.
// decidido tells whether the verdict is final (a weight, or a refusal no
// later byte can change); otherwise the refusal is what the reading says if
// it ends there: a silent scale, no complete frame, a single weight, a
// varying weight, a cut reply.
TramaLeida PesoDeCaptura(int metodo, const CapturaPesa& captura, bool* decidido = nullptr);

// The descriptions of a refused reading.
namespace MensajeLectura {
inline const QString SinDatos = QStringLiteral("La pesa no envió datos...");
}  // namespace MensajeLectura

// How often a method-1 reading asks the scale again: a scale asked again
// and again shows whether the weight holds still.
constexpr int kPausaPedidosMs = 100;
// The longest single wait of a read: the clock is looked at, and the window
// may paint, at least this often.
constexpr int kPasoLecturaMs = 10;

// A reading the clerk stopped. The port is closed.
class LecturaDetenida {};

// What a reading method calls after every read: the dialog lets window
// events run there. It returns false when the clerk stopped the reading.
using AlPasar = std::function<bool()>;

// What a reading did, on its own monotonic clock (milliseconds from its
// start): every read with its moments, and how it ended.
struct InformeLectura {
    qint64 origenMs = 0;  // the start, on RelojMonótonoMs()
    int limiteMs = 0;     // the bound
    CapturaPesa captura;
    // When the last read began, and the moment its wait was to end at the
    // latest: a reading looks at the line again only before its bound.
    qint64 ultimaLecturaMs = -1;
    qint64 esperaHastaMs = -1;
    // The run that gave the weight: the end of the read that brought its
    // first frame, and the last look before its last frame (-1: none).
    qint64 inicioRachaMs = -1;
    qint64 finRachaMs = -1;
    // When it stopped reading: once the capture settled it, or at or after
    // the bound (the last read may end a little before it).
    qint64 finMs = -1;
};

// The reading methods on a port. Each opens the port (steps "1" to "3"),
// reads until the capture settles the reading (PesoDeCaptura) or the
// reading's bound (VentanasLectura::lecturaMs, from the start of the
// reading) has passed, both measured by a monotonic clock whatever a read
// costs, and leaves the step it reached in paso. Method 1 writes ENQ, reads
// once and writes DC1, and repeats that request while it reads. A port
// failure throws ErrorPuerto, a refused capture FallaLectura at step "5",
// leaving the port open as it was at that moment; a stop LecturaDetenida.
// On success the port is closed. informe, when given, gets what the
// reading did, however it ended.
TramaLeida LeoRomanaMetodo1(PuertoSerie& puerto, const ConfiguracionRomana& c, QString& paso,
                            const AlPasar& alPasar = {}, InformeLectura* informe = nullptr);
TramaLeida LeoRomanaMetodo2(PuertoSerie& puerto, const ConfiguracionRomana& c, QString& paso,
                            const AlPasar& alPasar = {}, InformeLectura* informe = nullptr);
TramaLeida LeoRomanaMetodo3(PuertoSerie& puerto, const ConfiguracionRomana& c, QString& paso,
                            const AlPasar& alPasar = {}, InformeLectura* informe = nullptr);

// What accepting a weight does for a weighing case.
struct DecisionCaso {
    enum Tipo {
        Acepta,    // the weight is taken
        Rechaza,   // show texto; the weight is not taken, the dialog stays open
        Pregunta,  // ask texto (Yes/No); Yes takes the weight, No keeps the dialog open
        Ignora,    // unknown case: Listo stays as the caller set it; the dialog closes
    };
    Tipo tipo = Acepta;
    QString texto;
};
DecisionCaso RevisoCaso(int caso, double peso, double pesoAnterior, double pesoPedido);
