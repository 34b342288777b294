#pragma once
// The notes of the two-file writes this program began and has not finished
// (`EscriturasEnCurso`, module file). When the two files do not commit
// together, the first half of such a write adds a note in its own
// transaction, saying what the second half must write (the record it
// completes and the value it copies); the second half deletes it. The
// database tool never writes the table, so a note there is this program's
// own: the start-up check completes a split only when its note is there.
// Each runs on the joint connection (the module file attached as
// kEsquemaMódulo), inside the caller's transaction.
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>

inline const QString kTablaEscriturasEnCurso = QStringLiteral("EscriturasEnCurso");
enum class EscrituraEnCurso {
    Tasa = 1,           // the rate of a history row (`Registro`), in cents (`Valor`), over the stored rate (`Anterior`)
    EntradaTicket = 2,  // the stock entry of a reception's ticket (`Registro`), of `Valor` whole kilograms,
                        // of the exit its reception ended at `Anterior` (the reception's `FechaFinal` as text)
    EliminaProduccion = 3,  // the deletion of a production record (`Registro`) whose stock entry (`Valor`) goes first
};

namespace TablaEscriturasEnCurso {

// Whether the module file holds the table (files of an older revision may not).
bool Existe(QSqlDatabase db);
// Makes the table from its definition (`CREATE TABLE EscriturasEnCurso (…)`,
// as the layout gives it) when the file lacks it.
void Creo(QSqlDatabase db, const QString& definicion);
// A note of class `clase` for the record `registro`, written at `momento`.
void Anoto(QSqlDatabase db, EscrituraEnCurso clase, qint64 registro, qint64 valor, const QVariant& anterior,
           const QString& momento);
// Drops the notes of class `clase` for the record; nothing when the file has no table.
void Borro(QSqlDatabase db, EscrituraEnCurso clase, qint64 registro);

// A production record's deletion noted and not finished, with the record
// as stored now.
struct NotaEliminacionProduccion {
    qint64 registro = 0;        // the production record the note names
    qint64 entrada = 0;         // its stock entry, deleted first
    bool registroEsta = false;  // the record is still there, still pointing at that entry
    QString fecha;              // its date as stored
    bool entradaEsta = false;   // the entry is still there, pointing at the record
};
// The notes in the order they were written, at most `límite` (all with -1);
// none when the file has no table.
QVector<NotaEliminacionProduccion> NotasEliminacionProduccion(QSqlDatabase db, int limite);

// A reception ticket's stock entry noted and not written, with the ticket
// and its reception as stored now.
struct NotaEntradaTicket {
    qint64 ticket = 0;                // the ticket's Código the note names
    std::optional<qint64> kilos;      // the whole kilograms noted, when stored as a number
    std::optional<QString> salida;    // the exit its reception ended at, as noted (text or nothing)
    bool ticketEsta = false;          // the ticket is still there; what follows is of it
    QString numero;                   // the ticket's Número as it names the ticket (TablaTicketRomana::NúmeroTextoSQL)
    qint64 recepcion = 0;             // its reception's Número
    std::optional<double> pesoInicial;  // the ticket's weights, when stored as numbers
    std::optional<double> pesoFinal;
    bool anulado = false;             // the ticket or its reception annulled
    QString salidaRecepcion;          // the reception's FechaFinal as stored (empty for NULL)
    bool entradaEscrita = false;      // the ticket's stock entry is there
};
QVector<NotaEntradaTicket> NotasEntradaTicket(QSqlDatabase db, int limite);

}  // namespace TablaEscriturasEnCurso
