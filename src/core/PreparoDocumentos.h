#pragma once
// Staging of single documents for their report templates: the rows a
// template reads are written into UsosMúltiples, tagged with the template's
// file name and the run's key (`corrida`, the key of a CorridaEnCurso the
// caller holds until the rows are read; a run of the staging's own when
// empty), in one transaction. Each routine first removes the rows of its tag that its
// earlier runs left (FilasRemplazadas), so a template selected by the run's
// key never shows another document, nor another station's.
#include "platform/numeros/Numeros.h"
#include "tables/TablaUsosMultiples.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QTime>
#include <QVariantMap>
#include <cstdint>
#include <functional>

// Tags (the template file names) of the staged rows.
inline const QString kEtiquetaPedido = QStringLiteral("repmodpedidospedido.rpt");
inline const QString kEtiquetaAutorizacionCarga = QStringLiteral("repmodpedidosautorizacioncarga.rpt");
inline const QString kEtiquetaConsolidado = QStringLiteral("repmodticketromanaconsolidado.rpt");
inline const QString kEtiquetaTicketRomana = QStringLiteral("repmodticketromana.rpt");
inline const QString kEtiquetaAbonoPrevio = QStringLiteral("reprecabonoprevio.rpt");

// Each staging run owns its rows: they carry the run's key in
// kColumnaCorrida (a column that no template prints and no row fills), and
// the template selects them by its tag and that key (CondiciónCorrida, the
// key bound as {?Corrida}). The key is a run in course (CorridaEnCurso: a
// random key and its lease, held from before the staging until the rows
// are read). A run replaces only the rows of its tag whose run is no longer
// in course (ended or crashed, at any station) and those without a key, so
// two stations (or two windows of one) printing the same report or
// document at once each print their own rows, whatever their clocks say.
using TablaUsosMultiples::kColumnaCorrida;
using TablaUsosMultiples::CorridaEnCurso;
// What a selection formula over UsosMúltiples adds to keep one run's rows:
// " and {UsosMúltiples.CampoTexto09}={?Corrida}".
QString CondicionCorrida();
// The formula's values for a run: {?Corrida} = `corrida`.
QVariantMap ParametrosCorrida(const QString& corrida);
// The rows of a tag in `tabla` ("UsosMúltiples", "modulo.UsosMúltiples")
// a run of key `corrida` replaces, as a condition on the staging table's own
// columns ("EncabezadoTexto11 = ? AND ...") with its values in order.
using RemplazoCorrida = TablaUsosMultiples::CondicionRemplazo;
RemplazoCorrida FilasRemplazadas(QSqlDatabase db, const QString& tabla, const QString& etiqueta, const QString& corrida);

// At start-up: removes the staged rows of every run no longer in course
// (ended, or crashed at any station) and those without a key: in the module
// file, every tag's; in the main file, which other programs stage in too,
// only the tags this program stages there. A file that cannot be written
// now keeps them until the next staging of their tag.
void BorroCorridasTerminadas();

// Order sheet and load authorization: one row per order line under
// "repmodpedidospedido.rpt". False, after the message "Por favor chequee si
// el Pedido fué Anulado. No podrá imprimirse.", when the order is annulled,
// missing or has no lines. Throws ErrorBD (nothing is changed then).
bool PreparoImpresionPedido(std::int32_t pedido, const QString& corrida = {});
// The order sheet as above, unless `rehusa` (the caller's check of the
// order, run on the joint connection in the same read as the rows, one
// state of both files; it only reads) returns true: then nothing is staged,
// no message is shown and it returns false. Otherwise as above, and true.
// Throws ErrorBD (nothing is changed then).
bool PreparoImpresionPedidoSalvo(std::int32_t pedido, const QString& corrida,
                                 const std::function<bool(QSqlDatabase)>& rehusa);

// Consolidated weighing ticket: the order rows above under
// "repmodticketromanaconsolidado.rpt", with the first weighing's time and the
// user who weighed each line. Same message when the order cannot be printed.
void PreparoTicketConsolidado(std::int32_t pedido, const QString& corrida = {});

// One scale ticket under "repmodticketromana.rpt". False, after "Por favor
// chequee si el ticket fué anulado. No podrá imprimirse.", when the ticket is
// annulled or missing.
bool PreparoTicketRomana(std::int32_t ticket, const QString& corrida = {});

// The receipt of a prior payment: one row in the main file's UsosMúltiples,
// under its tag and run key; the rows of other tags (which other programs
// may have staged there) are left alone. A missing text is staged as the
// empty text.
void PreparoReciboAbonoPrevio(std::int32_t cuenta, const QString& texto01, const QDate& fecha, Dinero monto,
                              const QString& observacion, std::int32_t registro, const QString& texto02,
                              const QString& texto03, const QString& texto04, const QString& corrida = {});

// A time of day as the staged rows hold it, "14:07:09"; the empty text for
// an invalid time (a stored value that holds none).
QString HoraDelDia(const QTime& hora);
