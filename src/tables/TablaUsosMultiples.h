#pragma once
// The staging table (`UsosMúltiples`, one in the module file and one in the
// main file): the rows a report template reads, each tagged with the
// template's file name (kColumnaEtiqueta) and its run's key
// (kColumnaCorrida). A staging, inside its own transaction on the file's
// own connection, deletes the rows its run replaces and inserts its rows.
// Which runs are in course is told by their leases (CorridaEnCurso), never
// by a clock.
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QTime>
#include <QVariant>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <optional>

struct sqlite3;

namespace TablaUsosMultiples {

// The column of the template's tag, and that of the run's key (a column
// that no template prints and no staging fills otherwise).
inline const QString kColumnaEtiqueta = QStringLiteral("EncabezadoTexto11");
inline const QString kColumnaCorrida = QStringLiteral("CampoTexto09");

// A run of a staging: its key, made of 32 random hexadecimal digits (no
// clock orders it), and its lease, held while the object lives: a small
// SQLite file named by the key in the folder of runs in course beside the
// module file (CarpetaCorridas), kept locked exclusively. SQLite's lock is
// the operating system's: it goes with the process, so a run that ended or
// crashed is seen as ended by every station, whatever its clock. The lease
// is taken in one step: the file is created and locked under another name
// (".tomando"), then renamed, so no station finds a lease before it is
// locked, and a station removes only a file it has locked itself. The run's
// rows stay its own while the lease is held; once it is not, the next
// staging of their tag (or the next start-up) removes them. Throws ErrorBD,
// saying in Spanish what failed and in which folder, when the lease cannot
// be taken.
class CorridaEnCurso {
public:
    CorridaEnCurso();
    ~CorridaEnCurso();
    CorridaEnCurso(const CorridaEnCurso&) = delete;
    CorridaEnCurso& operator=(const CorridaEnCurso&) = delete;
    const QString& Clave() const { return clave_; }

private:
    QString clave_;
    QString archivo_;
    sqlite3* arriendo_ = nullptr;
};
// The folder of the leases: "Corridas en curso" beside the module file.
QString CarpetaCorridas();
// Whether a run's lease is held now (by this process or another). A key of
// another form, or one whose lease file is gone, is a run that ended; the
// file of a lease found free is removed.
bool EnCurso(const QString& clave);

// Whether a run other than `corrida` holds its lease now, at this station or
// another: every lease file in the folder of runs tried (one found free is
// removed, as EnCurso does). With an empty `corrida`, whether any run does.
bool OtraEnCurso(const QString& corrida);

// The rows of tag `etiqueta` in `tabla` ("UsosMúltiples", or
// "modulo.UsosMúltiples" on the joint connection) that a run of key
// `corrida` replaces: those without a key, those of its own key and those of
// every run no longer in course; never those of another run in course.
struct CondicionRemplazo {
    QString condicion;
    QVariantList valores;
};
CondicionRemplazo CondicionRemplazadas(QSqlDatabase db, const QString& tabla, const QString& etiqueta, const QString& corrida);
// Deletes those rows (in the connection's own UsosMúltiples).
void BorroRemplazadas(QSqlDatabase db, const QString& etiqueta, const QString& corrida);
// The rows of run `corrida` under tag `etiqueta` in `tabla`.
int CuentoDeCorrida(QSqlDatabase db, const QString& tabla, const QString& etiqueta, const QString& corrida);
// At start-up: deletes the rows of every run no longer in course in the
// connection's UsosMúltiples, of every tag, or of `etiquetas` alone when
// given (a file other programs stage in too), those without a key included.
// When no lease is held at all they go in one statement, whatever their
// number. Call it inside a write transaction. Returns how many went.
int BorroTerminadas(QSqlDatabase db, const QStringList& etiquetas = {});

// One staged row: the columns it sets (names of the table's own columns,
// program constants) with their values, written in the order they were set.
class Fila {
public:
    void Fijo(const QString& columna, const QVariant& valor) { columnas_.push_back({columna, valor}); }
    const QVector<QPair<QString, QVariant>>& Columnas() const { return columnas_; }

private:
    QVector<QPair<QString, QVariant>> columnas_;
};
void Inserto(QSqlDatabase db, const Fila& fila);

}  // namespace TablaUsosMultiples
