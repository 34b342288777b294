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

QString CondiciónCorrida() { return QStringLiteral(" and {UsosMúltiples.") + kColumnaCorrida + QStringLiteral("}={?Corrida}"); }

QVariantMap ParámetrosCorrida(const QString& corrida) { return {{QStringLiteral("Corrida"), corrida}}; }

RemplazoCorrida FilasRemplazadas(QSqlDatabase db, const QString& tabla, const QString& etiqueta, const QString& corrida) {
    return TablaUsosMultiples::CondiciónRemplazadas(db, tabla, etiqueta, corrida);
}

void BorroCorridasTerminadas() {
    for (const auto& [bd, etiquetas] : {std::pair{BD::Módulo, QStringList()}, std::pair{BD::Principal, QStringList{kEtiquetaAbonoPrevio}}}) {
        try {
            QSqlDatabase db = Conexión(bd);
            Transacción t(db);
            TablaUsosMultiples::BorroTerminadas(db, etiquetas);
            t.Confirmar();
        } catch (const ErrorBD&) {
            // Locked by another station now: the next staging of each tag
            // removes them all the same.
        }
    }
}

QString HoraDelDía(const QTime& hora) { return hora.isValid() ? hora.toString(QStringLiteral("HH:mm:ss")) : QString(QLatin1String("")); }

namespace {

using FilaPreparada = TablaUsosMultiples::Fila;

// A looked-up text: the empty text when it is missing.
QString OVacío(const QString& t) { return t.isNull() ? QString(QLatin1String("")) : t; }
// A party's text: a single blank when it is empty or missing.
QString OBlanco(const QString& t) { return t.isEmpty() ? QStringLiteral(" ") : t; }

QString HoraActual() { return Ahora().time().toString(QStringLiteral("HH:mm:ss")); }

struct Parte {
    QString nombre = QStringLiteral(" "), código = QStringLiteral(" "), rif = QStringLiteral(" "), dirección = QStringLiteral(" ");
};

// Client or supplier by code; a code that is not there gives blanks.
Parte LeoParte(bool cliente, qint64 código) {
    Parte p;
    const auto e = TablaMaestros::LeoEmpresa(cliente, código);
    if (!e) return p;
    p.nombre = OBlanco(e->nombre);
    p.código = OBlanco(e->códigoExterno);
    p.rif = OBlanco(e->rif);
    p.dirección = OBlanco(e->dirección);
    return p;
}

struct Chofer {
    QString nombre = QString(QLatin1String("")), cédula = QString(QLatin1String(""));
};

Chofer LeoChofer(const std::optional<qint64>& código) {
    Chofer c;
    if (!código) return c;
    if (const auto f = TablaMaestros::LeoChofer(*código)) {
        c.nombre = OVacío(f->nombre);
        c.cédula = OVacío(f->cédula);
    }
    return c;
}

struct Vehículo {
    QString descripción = QString(QLatin1String("")), capacidad = QString(QLatin1String("")), placas = QString(QLatin1String(""));
};

// Plates, type, make, model and colour separated by single blanks, then
// " Cap: " and the capacity; an empty value as nothing, the separators stay.
Vehículo LeoVehículo(const std::optional<qint64>& código) {
    Vehículo v;
    if (!código) return v;
    const auto f = TablaMaestros::LeoVehículo(*código);
    if (!f) return v;
    v.descripción = QStringList{f->placas, f->tipo, f->marca, f->modelo, f->color}.join(QLatin1Char(' ')) + QStringLiteral(" Cap: ") +
                    (f->capacidad ? QString::number(*f->capacidad) : QString());
    v.capacidad = f->capacidad ? TextoNúmero(*f->capacidad) : QString(QLatin1String(""));
    v.placas = OVacío(f->placas);
    return v;
}

// Product columns, only when the product exists.
void FijoProducto(FilaPreparada& fila, const std::optional<qint64>& producto) {
    if (!producto) return;
    const auto p = TablaProductos::LeoParaDocumento(Conexión(BD::Principal), *producto);
    if (!p) return;
    fila.Fijo(QStringLiteral("CampoTexto10"), OVacío(p->codProd));
    fila.Fijo(QStringLiteral("CampoTexto11"), OVacío(p->nombre));
    fila.Fijo(QStringLiteral("Doble09"), p->tamañoLote);
}

std::optional<QString> NombreUsuario(const std::optional<qint64>& usuario) {
    if (!usuario) return std::nullopt;
    const auto n = TablaUsuarios::LeoNombre(Conexión(BD::Principal), *usuario);
    if (!n) return std::nullopt;
    return n->isNull() ? QString(QLatin1String("")) : n->toString();
}

// Removes the rows of `etiqueta` that the run `corrida` replaces.
void BorroRemplazadas(QSqlDatabase db, const QString& etiqueta, const QString& corrida) {
    TablaUsosMultiples::BorroRemplazadas(db, etiqueta, corrida);
}

// The key a staging writes under: the caller's, or that of a run of its own
// (`propia`, held while the staging lasts).
QString ClaveCorrida(const QString& corrida, std::optional<CorridaEnCurso>& propia) {
    if (!corrida.isEmpty()) return corrida;
    propia.emplace();
    return propia->Clave();
}

// The order document rows of one order under a tag; the consolidated ticket
// adds the first weighing's time and the weighing user of each line.
bool PreparoPedido(std::int32_t pedido, const QString& etiqueta, bool consolidado, const QString& laCorrida) {
    QSqlDatabase db = Conexión(BD::Módulo);
    std::optional<CorridaEnCurso> propia;
    const QString corrida = ClaveCorrida(laCorrida, propia);
    bool hay = false;
    {
        Transacción t(db);
        BorroRemplazadas(db, etiqueta, corrida);
        const auto o = TablaPedidoCliente::LeoDocumento(db, pedido);
        hay = o.has_value();
        if (hay) {
            const Parte cliente = LeoParte(true, o->cliente);
            const QVector<TablaTicketRomana::TicketDePedido> tickets =
                TablaTicketRomana::LeoTicketsDePedido(db, QStringLiteral("main"), pedido);
            Chofer chofer;
            Vehículo vehículo;
            if (o->autorizado) {
                chofer = LeoChofer(o->chofer);
                vehículo = LeoVehículo(o->vehículo);
            }
            const QString hoy = TextoDía(Hoy());
            const bool conObservación = !o->observaciónDiferencia.isNull() && !o->observaciónDiferencia.toString().isEmpty();
            int cuenta = 0;
            for (const TablaPedidoCliente::LíneaDocumento& l : o->líneas) {
                FilaPreparada f;
                f.Fijo(QStringLiteral("Código"), pedido);
                f.Fijo(QStringLiteral("Fecha"), o->fecha);
                f.Fijo(QStringLiteral("Inicio"), o->autorizado ? o->fechaAutorización : QVariant(hoy));
                f.Fijo(QStringLiteral("Final"), o->autorizado ? o->fechaCargar : QVariant(hoy));
                f.Fijo(QStringLiteral("Cuenta"), ++cuenta);
                f.Fijo(QStringLiteral("Lógico"), o->autorizado ? 1 : 0);
                f.Fijo(QStringLiteral("Registro"), l.posición);
                f.Fijo(QStringLiteral("CampoTexto03"), NúmeroDocumento(o->número, o->local));
                f.Fijo(QStringLiteral("CampoTexto04"), cliente.nombre);
                f.Fijo(QStringLiteral("CampoTexto05"), cliente.código);
                f.Fijo(QStringLiteral("CampoTexto06"), cliente.rif);
                f.Fijo(QStringLiteral("CampoTexto07"), cliente.dirección);
                f.Fijo(QStringLiteral("Doble01"), l.sacos);
                f.Fijo(QStringLiteral("Doble02"), l.kilos);
                f.Fijo(QStringLiteral("Doble06"), o->pesoInicial);
                f.Fijo(QStringLiteral("Doble07"), o->pesoFinal);
                f.Fijo(QStringLiteral("Doble08"), o->diferencia);
                if (conObservación) f.Fijo(QStringLiteral("Observación"), o->observaciónDiferencia);
                FijoProducto(f, l.producto);
                if (o->autorizado) {
                    f.Fijo(QStringLiteral("EncabezadoTexto01"), HoraDelDía(o->horaAutorización));
                    f.Fijo(QStringLiteral("EncabezadoTexto02"), chofer.nombre);
                    f.Fijo(QStringLiteral("EncabezadoTexto03"), chofer.cédula);
                    f.Fijo(QStringLiteral("EncabezadoTexto04"), vehículo.descripción);
                    f.Fijo(QStringLiteral("EncabezadoTexto05"), vehículo.capacidad);
                    f.Fijo(QStringLiteral("EncabezadoTexto06"), vehículo.placas);
                }
                if (o->pesado) {
                    f.Fijo(QStringLiteral("CampoTextoEsp02"), NúmeroDocumento(o->númeroControlPesado));
                    if (consolidado) f.Fijo(QStringLiteral("CampoTextoEsp03"), HoraDelDía(o->horaInicial));
                    f.Fijo(QStringLiteral("EncabezadoTexto09"), HoraDelDía(o->horaFinal));
                    // The line's ticket: the first of the order's tickets for this line.
                    for (const TablaTicketRomana::TicketDePedido& tk : tickets) {
                        if (tk.línea != l.código) continue;
                        f.Fijo(QStringLiteral("CampoTextoEsp01"), NúmeroDocumento(tk.número));
                        f.Fijo(QStringLiteral("Doble03"), tk.entrada);
                        f.Fijo(QStringLiteral("Doble04"), tk.salida);
                        f.Fijo(QStringLiteral("Doble05"), tk.salida - tk.entrada);
                        if (consolidado)
                            if (const auto nombre = NombreUsuario(tk.usuario))
                                f.Fijo(QStringLiteral("CampoTextoEsp30"), *nombre);
                        break;
                    }
                }
                f.Fijo(QStringLiteral("EncabezadoTexto10"), HoraActual());
                f.Fijo(TablaUsosMultiples::kColumnaEtiqueta, etiqueta);
                f.Fijo(kColumnaCorrida, corrida);
                TablaUsosMultiples::Inserto(db, f);
            }
        }
        t.Confirmar();
    }
    // Shown after the commit, so no lock is held while the box waits.
    if (!hay) MsgBox(QStringLiteral("Por favor chequee si el Pedido fué Anulado. No podrá imprimirse."));
    return hay;
}

}  // namespace

bool PreparoImpresionPedido(std::int32_t pedido, const QString& corrida) {
    return PreparoPedido(pedido, kEtiquetaPedido, false, corrida);
}

void PreparoTicketConsolidado(std::int32_t pedido, const QString& corrida) { PreparoPedido(pedido, kEtiquetaConsolidado, true, corrida); }

bool PreparoTicketRomana(std::int32_t ticket, const QString& laCorrida) {
    QSqlDatabase db = Conexión(BD::Módulo);
    std::optional<CorridaEnCurso> propia;
    const QString corrida = ClaveCorrida(laCorrida, propia);
    bool hay = false;
    {
        Transacción t(db);
        BorroRemplazadas(db, kEtiquetaTicketRomana, corrida);
        const auto tk = TablaTicketRomana::LeoDocumento(db, ticket);
        hay = tk.has_value();
        if (hay) {
            // The party: the client of a dispatch, the supplier of a reception
            // (the supplier when the ticket names both).
            Parte parte;
            if (tk->cliente > 0) parte = LeoParte(true, tk->cliente);
            if (tk->proveedor > 0) parte = LeoParte(false, tk->proveedor);
            const Chofer chofer = LeoChofer(tk->chofer);
            const Vehículo vehículo = LeoVehículo(tk->vehículo);
            double pesoExterno = 0;
            QString lugar = QStringLiteral(" ");
            if (tk->recepción > 0) {
                if (const auto r = TablaRecepciones::LeoParaTicket(db, tk->recepción)) {
                    pesoExterno = r->kilosGuía.value_or(0.0);
                    lugar = OBlanco(r->lugar);
                }
            }
            const double inicial = tk->kilosIniciales.value_or(0.0);
            const double final = tk->kilosFinales.value_or(0.0);
            const QString hoy = TextoDía(Hoy());
            FilaPreparada f;
            f.Fijo(QStringLiteral("Código"), ticket);
            f.Fijo(QStringLiteral("Fecha"), tk->fecha);
            f.Fijo(QStringLiteral("Inicio"), hoy);
            f.Fijo(QStringLiteral("Final"), hoy);
            f.Fijo(QStringLiteral("Cuenta"), 1);
            f.Fijo(QStringLiteral("Lógico"), 0);
            f.Fijo(QStringLiteral("Registro"), 0);
            f.Fijo(QStringLiteral("CampoTexto03"), NúmeroDocumento(tk->número, tk->local));
            f.Fijo(QStringLiteral("CampoTexto04"), parte.nombre);
            f.Fijo(QStringLiteral("CampoTexto05"), parte.código);
            f.Fijo(QStringLiteral("CampoTexto06"), parte.rif);
            f.Fijo(QStringLiteral("CampoTexto07"), parte.dirección);
            f.Fijo(QStringLiteral("Doble01"), 0.0);
            f.Fijo(QStringLiteral("Doble02"), 0.0);
            f.Fijo(QStringLiteral("Doble06"), inicial);
            f.Fijo(QStringLiteral("Doble07"), final);
            f.Fijo(QStringLiteral("Doble08"), inicial - final);
            f.Fijo(QStringLiteral("Doble10"), pesoExterno);
            FijoProducto(f, tk->producto);
            f.Fijo(QStringLiteral("EncabezadoTexto02"), chofer.nombre);
            f.Fijo(QStringLiteral("EncabezadoTexto03"), chofer.cédula);
            f.Fijo(QStringLiteral("EncabezadoTexto04"), vehículo.descripción);
            f.Fijo(QStringLiteral("EncabezadoTexto05"), vehículo.capacidad);
            f.Fijo(QStringLiteral("EncabezadoTexto06"), vehículo.placas);
            f.Fijo(QStringLiteral("EncabezadoTexto07"), lugar);
            f.Fijo(QStringLiteral("Doble03"), inicial);
            f.Fijo(QStringLiteral("Doble04"), final);
            f.Fijo(QStringLiteral("Doble05"), std::fabs(final - inicial));
            f.Fijo(QStringLiteral("EncabezadoTexto08"), HoraDelDía(tk->entrada));
            f.Fijo(QStringLiteral("EncabezadoTexto09"), HoraDelDía(tk->salida));
            if (const auto nombre = NombreUsuario(tk->usuario)) f.Fijo(QStringLiteral("CampoTextoEsp30"), *nombre);
            f.Fijo(QStringLiteral("EncabezadoTexto10"), HoraActual());
            f.Fijo(TablaUsosMultiples::kColumnaEtiqueta, kEtiquetaTicketRomana);
            f.Fijo(kColumnaCorrida, corrida);
            TablaUsosMultiples::Inserto(db, f);
        }
        t.Confirmar();
    }
    if (!hay) MsgBox(QStringLiteral("Por favor chequee si el ticket fué anulado. No podrá imprimirse."));
    return hay;
}

void PreparoReciboAbonoPrevio(std::int32_t cuenta, const QString& texto01, const QDate& fecha, Dinero monto,
                              const QString& observación, std::int32_t registro, const QString& texto02,
                              const QString& texto03, const QString& texto04, const QString& laCorrida) {
    auto texto = [](const QString& t) { return t.isNull() ? QString(QLatin1String("")) : t; };
    QSqlDatabase db = Conexión(BD::Principal);
    std::optional<CorridaEnCurso> propia;
    const QString corrida = ClaveCorrida(laCorrida, propia);
    Transacción t(db);
    BorroRemplazadas(db, kEtiquetaAbonoPrevio, corrida);
    const QString hoy = TextoDía(Hoy());
    TablaUsosMultiples::Fila f;
    f.Fijo(QStringLiteral("Fecha"), fecha.isValid() ? QVariant(TextoDía(fecha)) : QVariant(QString(QLatin1String(""))));
    f.Fijo(QStringLiteral("Inicio"), hoy);
    f.Fijo(QStringLiteral("Final"), hoy);
    f.Fijo(QStringLiteral("Cuenta"), cuenta);
    f.Fijo(QStringLiteral("CampoTexto01"), texto(texto01));
    f.Fijo(QStringLiteral("CampoTexto02"), texto(texto02));
    f.Fijo(QStringLiteral("CampoTexto03"), texto(texto03));
    f.Fijo(QStringLiteral("CampoTexto04"), texto(texto04));
    f.Fijo(QStringLiteral("Observación"), texto(observación));
    f.Fijo(QStringLiteral("Registro"), registro);
    f.Fijo(QStringLiteral("Doble01"), monto.Real());
    f.Fijo(TablaUsosMultiples::kColumnaEtiqueta, kEtiquetaAbonoPrevio);
    f.Fijo(kColumnaCorrida, corrida);
    TablaUsosMultiples::Inserto(db, f);
    t.Confirmar();
}
