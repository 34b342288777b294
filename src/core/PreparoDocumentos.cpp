/*
 * Stages the rows of printed documents (orders, consolidated tickets, scale tickets,
 * advance-payment receipts) into TablaUsosMultiples, each row tagged with an etiqueta and a
 * corrida key. The order and ticket stagings read everything in one TramoLectura over the joint
 * connection of both files and build FilaPreparada rows in memory. They then close the read and
 * write those rows in a separate module-file transaction, which first removes the rows the run
 * replaces. The receipt is written straight into one transaction of the main file.
 * CondicionCorrida and ParametrosCorrida give the filter text on the run column and its parameter,
 * and BorroCorridasTerminadas clears finished runs.
 */
#include "core/PreparoDocumentos.h"

#include "platform/sqlite/BaseDatos.h"
#include "platform/controles/Mensajes.h"
#include "platform/numeros/Numeros.h"
#include "platform/serie/Reloj.h"
#include "tables/TablaMaestros.h"
#include "tables/TablaPedidoCliente.h"
#include "tables/TablaProductos.h"
#include "tables/TablaRecepciones.h"
#include "tables/TablaTicketRomana.h"
#include "tables/TablaUsuarios.h"

#include <QStringList>
#include <QVector>
#include <cmath>
#include <optional>

// The text starts with " and ", so it is appended to an existing condition. Its {?Corrida}
// placeholder is filled from the map ParametrosCorrida returns, whose key is "Corrida".
QString CondicionCorrida() { return QStringLiteral(" and {UsosMúltiples.") + kColumnaCorrida + QStringLiteral("}={?Corrida}"); }

QVariantMap ParametrosCorrida(const QString& corrida) { return {{QStringLiteral("Corrida"), corrida}}; }

RemplazoCorrida FilasRemplazadas(QSqlDatabase db, const QString& tabla, const QString& etiqueta, const QString& corrida) {
    return TablaUsosMultiples::CondicionRemplazadas(db, tabla, etiqueta, corrida);
}

void BorroCorridasTerminadas() {
    // The module file is cleared with an empty tag list, and the main file with only the
    // advance-payment tag. Each file gets its own transaction and try block, so a failure on one
    // still lets the other be cleared.
    for (const auto& [bd, etiquetas] : {std::pair{BD::Modulo, QStringList()}, std::pair{BD::Principal, QStringList{kEtiquetaAbonoPrevio}}}) {
        try {
            QSqlDatabase db = Conexion(bd);
            Transaccion t(db);
            TablaUsosMultiples::BorroTerminadas(db, etiquetas);
            t.Confirmar();
        } catch (const ErrorBD&) {
            // Locked by another station now: the next staging of each tag
            // removes them all the same.
        }
    }
}

// An invalid time gives an empty but non-null QString, so the column is written as an empty text
// rather than a null.
QString HoraDelDia(const QTime& hora) { return hora.isValid() ? hora.toString(QStringLiteral("HH:mm:ss")) : QString(QLatin1String("")); }

namespace {

using FilaPreparada = TablaUsosMultiples::Fila;

// A looked-up text: the empty text when it is missing.
QString OVacio(const QString& t) { return t.isNull() ? QString(QLatin1String("")) : t; }
// A party's text: a single blank when it is empty or missing.
QString OBlanco(const QString& t) { return t.isEmpty() ? QStringLiteral(" ") : t; }

// Taken from the program's clock Ahora; each staged row stamps it in EncabezadoTexto10.
QString HoraActual() { return Ahora().time().toString(QStringLiteral("HH:mm:ss")); }

// Every field defaults to a single blank, so a party that is not found still fills its four
// columns.
struct Parte {
    QString nombre = QStringLiteral(" "), codigo = QStringLiteral(" "), rif = QStringLiteral(" "), direccion = QStringLiteral(" ");
};

// Client or supplier by code; a code that is not there gives blanks.
Parte LeoParte(bool cliente, qint64 codigo) {
    Parte p;
    const auto e = TablaMaestros::LeoEmpresa(cliente, codigo);
    if (!e) return p;
    p.nombre = OBlanco(e->nombre);
    p.codigo = OBlanco(e->codigoExterno);
    p.rif = OBlanco(e->rif);
    p.direccion = OBlanco(e->direccion);
    return p;
}

// Unlike Parte, the defaults here are empty texts. An order that is not authorized, or a ticket
// with no driver, writes empty columns.
struct Chofer {
    QString nombre = QString(QLatin1String("")), cedula = QString(QLatin1String(""));
};

Chofer LeoChofer(const std::optional<qint64>& codigo) {
    Chofer c;
    if (!codigo) return c;
    if (const auto f = TablaMaestros::LeoChofer(*codigo)) {
        c.nombre = OVacio(f->nombre);
        c.cedula = OVacio(f->cedula);
    }
    return c;
}

struct Vehiculo {
    QString descripcion = QString(QLatin1String("")), capacidad = QString(QLatin1String("")), placas = QString(QLatin1String(""));
};

// Plates, type, make, model and colour separated by single blanks, then
// " Cap: " and the capacity; an empty value as nothing, the separators stay.
Vehiculo LeoVehiculo(const std::optional<qint64>& codigo) {
    Vehiculo v;
    if (!codigo) return v;
    const auto f = TablaMaestros::LeoVehiculo(*codigo);
    if (!f) return v;
    // Example: plates "AB1", empty type, make "X", model "Y" and empty colour give "AB1  X Y  Cap:
    // " followed by the capacity, or nothing after "Cap: " when there is none. The description
    // uses QString::number while the capacity column uses TextoNumero, so the two texts can be
    // formatted differently.
    v.descripcion = QStringList{f->placas, f->tipo, f->marca, f->modelo, f->color}.join(QLatin1Char(' ')) + QStringLiteral(" Cap: ") +
                    (f->capacidad ? QString::number(*f->capacidad) : QString());
    v.capacidad = f->capacidad ? TextoNumero(*f->capacidad) : QString(QLatin1String(""));
    v.placas = OVacio(f->placas);
    return v;
}

// Product columns, only when the product exists (`db`: the joint connection).
void FijoProducto(QSqlDatabase db, FilaPreparada& fila, const std::optional<qint64>& producto) {
    // With no product code, or a code not found, the three product columns are left unset rather
    // than blanked.
    if (!producto) return;
    const auto p = TablaProductos::LeoParaDocumento(db, *producto);
    if (!p) return;
    fila.Fijo(QStringLiteral("CampoTexto10"), OVacio(p->codProd));
    fila.Fijo(QStringLiteral("CampoTexto11"), OVacio(p->nombre));
    fila.Fijo(QStringLiteral("Doble09"), p->tamanoLote);
}

std::optional<QString> NombreUsuario(QSqlDatabase db, const std::optional<qint64>& usuario) {
    if (!usuario) return std::nullopt;
    const auto n = TablaUsuarios::LeoNombre(db, *usuario);
    if (!n) return std::nullopt;
    // A user who is found but has a null name gives an empty text, so CampoTextoEsp30 is still
    // written. No user, or one not found, gives nullopt and the callers leave the column unset.
    return n->isNull() ? QString(QLatin1String("")) : n->toString();
}

// Removes the rows of `etiqueta` that the run `corrida` replaces.
void BorroRemplazadas(QSqlDatabase db, const QString& etiqueta, const QString& corrida) {
    TablaUsosMultiples::BorroRemplazadas(db, etiqueta, corrida);
}

// The rows of a document staged under `etiqueta` for the run `corrida`, in
// one transaction of the module file: the rows the run replaces removed,
// these written.
void EscriboFilas(const QString& etiqueta, const QString& corrida, const QVector<FilaPreparada>& filas) {
    // This runs even with no rows, so a missing document still removes the rows the run replaces.
    // The removal and the inserts commit together.
    QSqlDatabase db = Conexion(BD::Modulo);
    Transaccion t(db);
    BorroRemplazadas(db, etiqueta, corrida);
    for (const FilaPreparada& f : filas) TablaUsosMultiples::Inserto(db, f);
    t.Confirmar();
}

// The key a staging writes under: the caller's, or that of a run of its own
// (`propia`, held while the staging lasts).
QString ClaveCorrida(const QString& corrida, std::optional<CorridaEnCurso>& propia) {
    // A caller's key is used as it is. An empty one starts a run of this staging's own, which
    // lives in the caller's `propia` until the staging returns.
    if (!corrida.isEmpty()) return corrida;
    propia.emplace();
    return propia->Clave();
}

// What the staging of an order did.
enum class Preparado { Hecho, SinPedido, Rehusado };

// The order document rows of one order under a tag; the consolidated ticket
// adds the first weighing's time and the weighing user of each line.
// `rehusa`, when given, runs in the same read as the order's rows; true
// refuses the order: nothing staged, no message.
Preparado PreparoPedido(std::int32_t pedido, const QString& etiqueta, bool consolidado, const QString& laCorrida,
                        const std::function<bool(QSqlDatabase)>& rehusa = {}) {
    // Declared before the key is taken, so the own run outlives the writing of the rows.
    std::optional<CorridaEnCurso> propia;
    const QString corrida = ClaveCorrida(laCorrida, propia);
    bool hay = false;
    bool rehusado = false;
    // The order, its lines, its tickets and every name they show read in one
    // state of both files; the rows written after, with no read held.
    QVector<FilaPreparada> filas;
    {
        QSqlDatabase db = ConexionConjunta();
        // Both schemas are read in one read span, so the order, its tickets, the parties and the
        // users all come from the same state of the two files.
        TramoLectura lectura(db, {kEsquemaPrincipal, kEsquemaModulo});
        auto o = TablaPedidoCliente::LeoDocumento(db, pedido);
        // The refusal check runs after the order is read and inside the same span. A refusal drops
        // the order, so no rows are built, and the early return below also skips EscriboFilas,
        // leaving the earlier rows of the run untouched.
        if (rehusa && rehusa(db)) {
            rehusado = true;
            o.reset();
        }
        hay = o.has_value();
        if (hay) {
            const Parte cliente = LeoParte(true, o->cliente);
            const QVector<TablaTicketRomana::TicketDePedido> tickets = TablaTicketRomana::LeoTicketsDePedido(db, kEsquemaModulo, pedido);
            Chofer chofer;
            Vehiculo vehiculo;
            if (o->autorizado) {
                chofer = LeoChofer(o->chofer);
                vehiculo = LeoVehiculo(o->vehiculo);
            }
            const QString hoy = TextoDia(Hoy());
            // The observation column is set only when the text is neither null nor empty;
            // otherwise it stays unset.
            const bool conObservacion = !o->observacionDiferencia.isNull() && !o->observacionDiferencia.toString().isEmpty();
            int cuenta = 0;
            for (const TablaPedidoCliente::LineaDocumento& l : o->lineas) {
                FilaPreparada f;
                f.Fijo(QStringLiteral("Código"), pedido);
                f.Fijo(QStringLiteral("Fecha"), o->fecha);
                // An order that is not authorized shows today's date as both start and end.
                f.Fijo(QStringLiteral("Inicio"), o->autorizado ? o->fechaAutorizacion : QVariant(hoy));
                f.Fijo(QStringLiteral("Final"), o->autorizado ? o->fechaCargar : QVariant(hoy));
                // Lines are numbered from 1 in the order LeoDocumento returns them.
                f.Fijo(QStringLiteral("Cuenta"), ++cuenta);
                f.Fijo(QStringLiteral("Lógico"), o->autorizado ? 1 : 0);
                f.Fijo(QStringLiteral("Registro"), l.posicion);
                f.Fijo(QStringLiteral("CampoTexto03"), NumeroDocumento(o->numero, o->local));
                f.Fijo(QStringLiteral("CampoTexto04"), cliente.nombre);
                f.Fijo(QStringLiteral("CampoTexto05"), cliente.codigo);
                f.Fijo(QStringLiteral("CampoTexto06"), cliente.rif);
                f.Fijo(QStringLiteral("CampoTexto07"), cliente.direccion);
                f.Fijo(QStringLiteral("Doble01"), l.sacos);
                f.Fijo(QStringLiteral("Doble02"), l.kilos);
                f.Fijo(QStringLiteral("Doble06"), o->pesoInicial);
                f.Fijo(QStringLiteral("Doble07"), o->pesoFinal);
                f.Fijo(QStringLiteral("Doble08"), o->diferencia);
                if (conObservacion) f.Fijo(QStringLiteral("Observación"), o->observacionDiferencia);
                FijoProducto(db, f, l.producto);
                if (o->autorizado) {
                    f.Fijo(QStringLiteral("EncabezadoTexto01"), HoraDelDia(o->horaAutorizacion));
                    f.Fijo(QStringLiteral("EncabezadoTexto02"), chofer.nombre);
                    f.Fijo(QStringLiteral("EncabezadoTexto03"), chofer.cedula);
                    f.Fijo(QStringLiteral("EncabezadoTexto04"), vehiculo.descripcion);
                    f.Fijo(QStringLiteral("EncabezadoTexto05"), vehiculo.capacidad);
                    f.Fijo(QStringLiteral("EncabezadoTexto06"), vehiculo.placas);
                }
                if (o->pesado) {
                    f.Fijo(QStringLiteral("CampoTextoEsp02"), NumeroDocumento(o->numeroControlPesado));
                    if (consolidado) f.Fijo(QStringLiteral("CampoTextoEsp03"), HoraDelDia(o->horaInicial));
                    f.Fijo(QStringLiteral("EncabezadoTexto09"), HoraDelDia(o->horaFinal));
                    // The line's ticket: the first of the order's tickets for this line.
                    for (const TablaTicketRomana::TicketDePedido& tk : tickets) {
                        // Only the first matching ticket fills the weight columns, because of the
                        // break below. A line with no ticket leaves Doble03 to Doble05 unset.
                        if (tk.linea != l.codigo) continue;
                        f.Fijo(QStringLiteral("CampoTextoEsp01"), NumeroDocumento(tk.numero));
                        f.Fijo(QStringLiteral("Doble03"), tk.entrada);
                        f.Fijo(QStringLiteral("Doble04"), tk.salida);
                        // This difference is signed (exit minus entry), unlike the scale ticket's
                        // Doble05, which takes the absolute value.
                        f.Fijo(QStringLiteral("Doble05"), tk.salida - tk.entrada);
                        if (consolidado)
                            if (const auto nombre = NombreUsuario(db, tk.usuario))
                                f.Fijo(QStringLiteral("CampoTextoEsp30"), *nombre);
                        break;
                    }
                }
                f.Fijo(QStringLiteral("EncabezadoTexto10"), HoraActual());
                f.Fijo(TablaUsosMultiples::kColumnaEtiqueta, etiqueta);
                f.Fijo(kColumnaCorrida, corrida);
                filas.push_back(f);
            }
        }
    }
    if (rehusado) return Preparado::Rehusado;
    EscriboFilas(etiqueta, corrida, filas);
    // Shown after the commit, so no lock is held while the box waits.
    if (!hay) MsgBox(QStringLiteral("Por favor chequee si el Pedido fué Anulado. No podrá imprimirse."));
    // A missing order still wrote nothing and cleared the replaced rows, then showed the notice.
    // It returns SinPedido, which PreparoImpresionPedido reports as false.
    return hay ? Preparado::Hecho : Preparado::SinPedido;
}

}  // namespace

bool PreparoImpresionPedido(std::int32_t pedido, const QString& corrida) {
    return PreparoPedido(pedido, kEtiquetaPedido, false, corrida) == Preparado::Hecho;
}

bool PreparoImpresionPedidoSalvo(std::int32_t pedido, const QString& corrida,
                                 const std::function<bool(QSqlDatabase)>& rehusa) {
    // Only a refusal gives false here: a missing order counts as done, because its notice was
    // already shown.
    return PreparoPedido(pedido, kEtiquetaPedido, false, corrida, rehusa) != Preparado::Rehusado;
}

// The outcome is not returned, so a missing order is reported only through the message box.
void PreparoTicketConsolidado(std::int32_t pedido, const QString& corrida) { PreparoPedido(pedido, kEtiquetaConsolidado, true, corrida); }

bool PreparoTicketRomana(std::int32_t ticket, const QString& laCorrida) {
    std::optional<CorridaEnCurso> propia;
    const QString corrida = ClaveCorrida(laCorrida, propia);
    bool hay = false;
    // The ticket and every name it shows read in one state of both files;
    // its row written after, with no read held.
    QVector<FilaPreparada> filas;
    {
        QSqlDatabase db = ConexionConjunta();
        TramoLectura lectura(db, {kEsquemaPrincipal, kEsquemaModulo});
        const auto tk = TablaTicketRomana::LeoDocumento(db, ticket);
        hay = tk.has_value();
        if (hay) {
            // The party: the client of a dispatch, the supplier of a reception
            // (the supplier when the ticket names both).
            Parte parte;
            if (tk->cliente > 0) parte = LeoParte(true, tk->cliente);
            // The supplier is read second, so it replaces the client when the ticket names both.
            if (tk->proveedor > 0) parte = LeoParte(false, tk->proveedor);
            const Chofer chofer = LeoChofer(tk->chofer);
            const Vehiculo vehiculo = LeoVehiculo(tk->vehiculo);
            double pesoExterno = 0;
            QString lugar = QStringLiteral(" ");
            // Without a reception, or when the reception is not found, the guide weight stays 0
            // and the place stays a single blank.
            if (tk->recepcion > 0) {
                if (const auto r = TablaRecepciones::LeoParaTicket(db, tk->recepcion)) {
                    pesoExterno = r->kilosGuia.value_or(0.0);
                    lugar = OBlanco(r->lugar);
                }
            }
            // A missing weighing counts as 0 kg in every weight column below.
            const double inicial = tk->kilosIniciales.value_or(0.0);
            const double final = tk->kilosFinales.value_or(0.0);
            const QString hoy = TextoDia(Hoy());
            FilaPreparada f;
            f.Fijo(QStringLiteral("Código"), ticket);
            f.Fijo(QStringLiteral("Fecha"), tk->fecha);
            f.Fijo(QStringLiteral("Inicio"), hoy);
            f.Fijo(QStringLiteral("Final"), hoy);
            f.Fijo(QStringLiteral("Cuenta"), 1);
            f.Fijo(QStringLiteral("Lógico"), 0);
            f.Fijo(QStringLiteral("Registro"), 0);
            f.Fijo(QStringLiteral("CampoTexto03"), NumeroDocumento(tk->numero, tk->local));
            f.Fijo(QStringLiteral("CampoTexto04"), parte.nombre);
            f.Fijo(QStringLiteral("CampoTexto05"), parte.codigo);
            f.Fijo(QStringLiteral("CampoTexto06"), parte.rif);
            f.Fijo(QStringLiteral("CampoTexto07"), parte.direccion);
            f.Fijo(QStringLiteral("Doble01"), 0.0);
            f.Fijo(QStringLiteral("Doble02"), 0.0);
            f.Fijo(QStringLiteral("Doble06"), inicial);
            f.Fijo(QStringLiteral("Doble07"), final);
            // Doble08 keeps the sign while Doble05 below is absolute. With 15000 kg in and 40000
            // kg out, Doble08 is -25000 and Doble05 is 25000.
            f.Fijo(QStringLiteral("Doble08"), inicial - final);
            f.Fijo(QStringLiteral("Doble10"), pesoExterno);
            FijoProducto(db, f, tk->producto);
            f.Fijo(QStringLiteral("EncabezadoTexto02"), chofer.nombre);
            f.Fijo(QStringLiteral("EncabezadoTexto03"), chofer.cedula);
            f.Fijo(QStringLiteral("EncabezadoTexto04"), vehiculo.descripcion);
            f.Fijo(QStringLiteral("EncabezadoTexto05"), vehiculo.capacidad);
            f.Fijo(QStringLiteral("EncabezadoTexto06"), vehiculo.placas);
            f.Fijo(QStringLiteral("EncabezadoTexto07"), lugar);
            f.Fijo(QStringLiteral("Doble03"), inicial);
            f.Fijo(QStringLiteral("Doble04"), final);
            f.Fijo(QStringLiteral("Doble05"), std::fabs(final - inicial));
            f.Fijo(QStringLiteral("EncabezadoTexto08"), HoraDelDia(tk->entrada));
            f.Fijo(QStringLiteral("EncabezadoTexto09"), HoraDelDia(tk->salida));
            if (const auto nombre = NombreUsuario(db, tk->usuario)) f.Fijo(QStringLiteral("CampoTextoEsp30"), *nombre);
            f.Fijo(QStringLiteral("EncabezadoTexto10"), HoraActual());
            f.Fijo(TablaUsosMultiples::kColumnaEtiqueta, kEtiquetaTicketRomana);
            f.Fijo(kColumnaCorrida, corrida);
            filas.push_back(f);
        }
    }
    EscriboFilas(kEtiquetaTicketRomana, corrida, filas);
    if (!hay) MsgBox(QStringLiteral("Por favor chequee si el ticket fué anulado. No podrá imprimirse."));
    return hay;
}

void PreparoReciboAbonoPrevio(std::int32_t cuenta, const QString& texto01, const QDate& fecha, Dinero monto,
                              const QString& observacion, std::int32_t registro, const QString& texto02,
                              const QString& texto03, const QString& texto04, const QString& laCorrida) {
    // Null texts become empty ones, so each text column is written as "" rather than null.
    auto texto = [](const QString& t) { return t.isNull() ? QString(QLatin1String("")) : t; };
    // Unlike the other stagings, this writes to the main file, and under the one tag that
    // BorroCorridasTerminadas clears there.
    QSqlDatabase db = Conexion(BD::Principal);
    std::optional<CorridaEnCurso> propia;
    const QString corrida = ClaveCorrida(laCorrida, propia);
    Transaccion t(db);
    // Removing the replaced rows and inserting the new one share this transaction, so both take
    // effect together at the commit.
    BorroRemplazadas(db, kEtiquetaAbonoPrevio, corrida);
    const QString hoy = TextoDia(Hoy());
    TablaUsosMultiples::Fila f;
    // An invalid date is written as an empty text.
    f.Fijo(QStringLiteral("Fecha"), fecha.isValid() ? QVariant(TextoDia(fecha)) : QVariant(QString(QLatin1String(""))));
    f.Fijo(QStringLiteral("Inicio"), hoy);
    f.Fijo(QStringLiteral("Final"), hoy);
    f.Fijo(QStringLiteral("Cuenta"), cuenta);
    f.Fijo(QStringLiteral("CampoTexto01"), texto(texto01));
    f.Fijo(QStringLiteral("CampoTexto02"), texto(texto02));
    f.Fijo(QStringLiteral("CampoTexto03"), texto(texto03));
    f.Fijo(QStringLiteral("CampoTexto04"), texto(texto04));
    f.Fijo(QStringLiteral("Observación"), texto(observacion));
    f.Fijo(QStringLiteral("Registro"), registro);
    // The amount is stored as a double in Doble01 through Dinero::Real.
    f.Fijo(QStringLiteral("Doble01"), monto.Real());
    f.Fijo(TablaUsosMultiples::kColumnaEtiqueta, kEtiquetaAbonoPrevio);
    f.Fijo(kColumnaCorrida, corrida);
    TablaUsosMultiples::Inserto(db, f);
    t.Confirmar();
}
