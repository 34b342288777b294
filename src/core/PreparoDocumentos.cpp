#include "core/PreparoDocumentos.h"

#include "platform/BaseDatos.h"
#include "core/Procedimientos.h"
#include "platform/Mensajes.h"
#include "platform/Numeros.h"
#include "platform/Reloj.h"

#include <QAtomicInteger>
#include <QRandomGenerator>
#include <QSqlRecord>
#include <QVector>
#include <cmath>

namespace {
// This program instance, in every key it makes: twelve hex digits.
const QString& Instancia() {
    static const QString instancia = QString::number(QRandomGenerator::system()->generate64() & 0xFFFFFFFFFFFFull, 16)
                                         .rightJustified(12, QLatin1Char('0'));
    return instancia;
}
const QString kFormatoMomento = QStringLiteral("yyyyMMddHHmmss");
}  // namespace

QString NuevaCorrida() {
    static QAtomicInteger<qint64> cuenta;
    // "20261214133500-0123456789ab-17": the moment first, so that the keys
    // of a day ago sort below a moment's text; the instance at 16 to 27.
    return Ahora().toString(kFormatoMomento) + QLatin1Char('-') + Instancia() + QLatin1Char('-') +
           QString::number(cuenta.fetchAndAddRelaxed(1) + 1);
}

QString CondiciónCorrida() { return QStringLiteral(" and {UsosMúltiples.") + kColumnaCorrida + QStringLiteral("}={?Corrida}"); }

QVariantMap ParámetrosCorrida(const QString& corrida) { return {{QStringLiteral("Corrida"), corrida}}; }

RemplazoCorrida FilasRemplazadas(const QString& etiqueta, const QString& corrida) {
    // The instance of the run's key (NuevaCorrida's form); a key of another
    // form replaces the rows of its own key.
    const QString instancia = corrida.size() > 28 && corrida.at(14) == QLatin1Char('-') ? corrida.mid(15, 12) : QString();
    const QString c = kColumnaCorrida;
    RemplazoCorrida r;
    r.condición = QStringLiteral("EncabezadoTexto11 = ? AND (%1 IS NULL OR %1 = ? OR %1 < ?").arg(c);
    r.valores = {etiqueta, corrida, Ahora().addDays(-1).toString(kFormatoMomento)};
    if (!instancia.isEmpty()) {
        r.condición += QStringLiteral(" OR substr(%1, 16, 12) = ?").arg(c);
        r.valores << instancia;
    }
    r.condición += QLatin1Char(')');
    return r;
}

namespace {

// The columns of one staged row, in the order they are written. Only the
// program's own column names go in here.
class FilaPreparada {
public:
    void Fijo(const QString& columna, const QVariant& valor) { columnas_.push_back({columna, valor}); }
    void Inserto(QSqlDatabase db) const {
        QStringList nombres, marcas;
        QVariantList valores;
        for (const auto& [c, v] : columnas_) {
            nombres << Nombre(c);
            marcas << QStringLiteral("?");
            valores << v;
        }
        Ejecutar(db, QStringLiteral("INSERT INTO UsosMúltiples (%1) VALUES (%2)").arg(nombres.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                 valores);
    }

private:
    QVector<QPair<QString, QVariant>> columnas_;
};

bool Vacío(const QVariant& v) { return v.isNull() || v.toString().isEmpty(); }
// A party's text: a single blank when it is empty or missing.
QString OBlanco(const QVariant& v) { return Vacío(v) ? QStringLiteral(" ") : v.toString(); }
// A looked-up text: the empty text when it is missing.
QString OVacío(const QVariant& v) { return v.isNull() ? QString(QLatin1String("")) : v.toString(); }

QString HoraActual() { return Ahora().time().toString(QStringLiteral("HH:mm:ss")); }

struct Parte {
    QString nombre = QStringLiteral(" "), código = QStringLiteral(" "), rif = QStringLiteral(" "), dirección = QStringLiteral(" ");
};

// Client or supplier by code; a code that is not there gives blanks.
Parte LeoParte(const QString& tabla, const QString& campoCódigo, std::int64_t código) {
    Parte p;
    const auto f = Fila(Conexión(BD::Principal),
                        QStringLiteral("SELECT Nombre, %1, RIF, Dirección FROM %2 WHERE Código = ?").arg(Nombre(campoCódigo), Nombre(tabla)),
                        {static_cast<qlonglong>(código)});
    if (!f) return p;
    p.nombre = OBlanco(f->value(0));
    p.código = OBlanco(f->value(1));
    p.rif = OBlanco(f->value(2));
    p.dirección = OBlanco(f->value(3));
    return p;
}

struct Chofer {
    QString nombre = QString(QLatin1String("")), cédula = QString(QLatin1String(""));
};

Chofer LeoChofer(QSqlDatabase módulo, const QVariant& código) {
    Chofer c;
    if (const auto f = Fila(módulo, QStringLiteral("SELECT Nombre, Cédula FROM Choferes WHERE Código = ?"), {código})) {
        c.nombre = OVacío(f->value(0));
        c.cédula = OVacío(f->value(1));
    }
    return c;
}

struct Vehículo {
    QString descripción = QString(QLatin1String("")), capacidad = QString(QLatin1String("")), placas = QString(QLatin1String(""));
};

// Plates, type, make, model and colour separated by single blanks, then
// " Cap: " and the capacity; an empty value as nothing, the separators stay.
Vehículo LeoVehículo(QSqlDatabase módulo, const QVariant& código) {
    Vehículo v;
    const auto f = Fila(módulo, QStringLiteral("SELECT Placas, Tipo, Marca, Modelo, Color, Capacidad FROM Vehículos WHERE Código = ?"), {código});
    if (!f) return v;
    QStringList partes;
    for (int i = 0; i < 5; ++i) partes << OVacío(f->value(i));
    const QVariant capacidad = f->value(5);
    v.descripción = partes.join(QLatin1Char(' ')) + QStringLiteral(" Cap: ") +
                    (capacidad.isNull() ? QString() : QString::number(capacidad.toLongLong()));
    v.capacidad = capacidad.isNull() ? QString(QLatin1String("")) : TextoNúmero(capacidad.toLongLong());
    v.placas = OVacío(f->value(0));
    return v;
}

// Product columns, only when the product exists.
void FijoProducto(FilaPreparada& fila, const QVariant& producto) {
    const auto f = Fila(Conexión(BD::Principal), QStringLiteral("SELECT COD_PROD, Nombre, TamañoLote FROM Productos WHERE Código = ?"), {producto});
    if (!f) return;
    fila.Fijo(QStringLiteral("CampoTexto10"), OVacío(f->value(0)));
    fila.Fijo(QStringLiteral("CampoTexto11"), OVacío(f->value(1)));
    fila.Fijo(QStringLiteral("Doble09"), f->value(2));
}

std::optional<QString> NombreUsuario(const QVariant& usuario) {
    const auto f = Fila(Conexión(BD::Principal), QStringLiteral("SELECT Nombre FROM Usuarios WHERE Código = ?"), {usuario});
    if (!f) return std::nullopt;
    return OVacío(f->value(0));
}

bool Verdadero(const QVariant& v) { return v.toLongLong() != 0; }

// Removes the rows of `etiqueta` that the run `corrida` replaces.
void BorroRemplazadas(QSqlDatabase db, const QString& etiqueta, const QString& corrida) {
    const RemplazoCorrida r = FilasRemplazadas(etiqueta, corrida);
    Ejecutar(db, QStringLiteral("DELETE FROM UsosMúltiples WHERE ") + r.condición, r.valores);
}

// The key a staging writes under: the caller's, or a new one.
QString ClaveCorrida(const QString& corrida) { return corrida.isEmpty() ? NuevaCorrida() : corrida; }

// The order document rows of one order under a tag; the consolidated ticket
// adds the first weighing's time and the weighing user of each line.
bool PreparoPedido(std::int32_t pedido, const QString& etiqueta, bool consolidado, const QString& laCorrida) {
    QSqlDatabase db = Conexión(BD::Módulo);
    const QString corrida = ClaveCorrida(laCorrida);
    bool hay = false;
    {
        Transacción t(db);
        BorroRemplazadas(db, etiqueta, corrida);
        // Lines in the order of their Código.
        const QVector<QSqlRecord> líneas = Filas(db, QStringLiteral(
            "SELECT p.Código, p.Número, p.Local, p.Cliente, p.Fecha, p.Autorizado, p.FechaAutorización, p.FechaCargar, "
            "p.HoraAutorización, p.Chofer, p.Vehiculo, p.PesoInicial, p.PesoFinal, p.Diferencia, p.ObservaciónDiferencia, "
            "p.Pesado, p.NúmeroControlPesado, p.HoraInicial, p.HoraFinal, "
            "d.Cantidad, d.CantidadDecimal, d.Producto, d.Código AS CódigoDetalle, d.Posición "
            "FROM PedidoClienteDetalle d JOIN PedidoCliente p ON d.Pedido = p.Código "
            "WHERE p.Anulado = 0 AND p.Código = ? ORDER BY d.Código"), {pedido});
        hay = !líneas.isEmpty();
        if (hay) {
            const QSqlRecord& o = líneas.first();
            const Parte cliente = LeoParte(QStringLiteral("Clientes"), QStringLiteral("COD_CLI"), o.value(QStringLiteral("Cliente")).toLongLong());
            const QVector<QSqlRecord> tickets = Filas(db, QStringLiteral(
                "SELECT Código, Número, PesoInicial, PesoFinal, Usuario, PedidoDetalle FROM TicketRomana WHERE Pedido = ? ORDER BY Código"), {pedido});
            const bool autorizado = Verdadero(o.value(QStringLiteral("Autorizado")));
            const bool pesado = Verdadero(o.value(QStringLiteral("Pesado")));
            Chofer chofer;
            Vehículo vehículo;
            if (autorizado) {
                chofer = LeoChofer(db, o.value(QStringLiteral("Chofer")));
                vehículo = LeoVehículo(db, o.value(QStringLiteral("Vehiculo")));
            }
            const QString hoy = TextoDía(Hoy());
            int cuenta = 0;
            for (const QSqlRecord& l : líneas) {
                FilaPreparada f;
                f.Fijo(QStringLiteral("Código"), pedido);
                f.Fijo(QStringLiteral("Fecha"), l.value(QStringLiteral("Fecha")));
                f.Fijo(QStringLiteral("Inicio"), autorizado ? l.value(QStringLiteral("FechaAutorización")) : QVariant(hoy));
                f.Fijo(QStringLiteral("Final"), autorizado ? l.value(QStringLiteral("FechaCargar")) : QVariant(hoy));
                f.Fijo(QStringLiteral("Cuenta"), ++cuenta);
                f.Fijo(QStringLiteral("Lógico"), autorizado ? 1 : 0);
                f.Fijo(QStringLiteral("Registro"), l.value(QStringLiteral("Posición")));
                f.Fijo(QStringLiteral("CampoTexto03"), NúmeroDocumento(l.value(QStringLiteral("Número")).toLongLong(),
                                                                      Verdadero(l.value(QStringLiteral("Local")))));
                f.Fijo(QStringLiteral("CampoTexto04"), cliente.nombre);
                f.Fijo(QStringLiteral("CampoTexto05"), cliente.código);
                f.Fijo(QStringLiteral("CampoTexto06"), cliente.rif);
                f.Fijo(QStringLiteral("CampoTexto07"), cliente.dirección);
                f.Fijo(QStringLiteral("Doble01"), l.value(QStringLiteral("Cantidad")));
                f.Fijo(QStringLiteral("Doble02"), l.value(QStringLiteral("CantidadDecimal")));
                f.Fijo(QStringLiteral("Doble06"), l.value(QStringLiteral("PesoInicial")));
                f.Fijo(QStringLiteral("Doble07"), l.value(QStringLiteral("PesoFinal")));
                f.Fijo(QStringLiteral("Doble08"), l.value(QStringLiteral("Diferencia")));
                if (!Vacío(l.value(QStringLiteral("ObservaciónDiferencia"))))
                    f.Fijo(QStringLiteral("Observación"), l.value(QStringLiteral("ObservaciónDiferencia")));
                FijoProducto(f, l.value(QStringLiteral("Producto")));
                if (autorizado) {
                    f.Fijo(QStringLiteral("EncabezadoTexto01"), HoraDelDía(l.value(QStringLiteral("HoraAutorización"))));
                    f.Fijo(QStringLiteral("EncabezadoTexto02"), chofer.nombre);
                    f.Fijo(QStringLiteral("EncabezadoTexto03"), chofer.cédula);
                    f.Fijo(QStringLiteral("EncabezadoTexto04"), vehículo.descripción);
                    f.Fijo(QStringLiteral("EncabezadoTexto05"), vehículo.capacidad);
                    f.Fijo(QStringLiteral("EncabezadoTexto06"), vehículo.placas);
                }
                if (pesado) {
                    f.Fijo(QStringLiteral("CampoTextoEsp02"), NúmeroDocumento(l.value(QStringLiteral("NúmeroControlPesado")).toLongLong()));
                    if (consolidado) f.Fijo(QStringLiteral("CampoTextoEsp03"), HoraDelDía(l.value(QStringLiteral("HoraInicial"))));
                    f.Fijo(QStringLiteral("EncabezadoTexto09"), HoraDelDía(l.value(QStringLiteral("HoraFinal"))));
                    // The line's ticket: the first of the order's tickets for this line.
                    const QVariant detalle = l.value(QStringLiteral("CódigoDetalle"));
                    for (const QSqlRecord& tk : tickets) {
                        if (tk.value(QStringLiteral("PedidoDetalle")).toLongLong() != detalle.toLongLong()) continue;
                        const double inicial = tk.value(QStringLiteral("PesoInicial")).toDouble();
                        const double final = tk.value(QStringLiteral("PesoFinal")).toDouble();
                        f.Fijo(QStringLiteral("CampoTextoEsp01"), NúmeroDocumento(tk.value(QStringLiteral("Número")).toLongLong()));
                        f.Fijo(QStringLiteral("Doble03"), inicial);
                        f.Fijo(QStringLiteral("Doble04"), final);
                        f.Fijo(QStringLiteral("Doble05"), final - inicial);
                        if (consolidado)
                            if (const auto nombre = NombreUsuario(tk.value(QStringLiteral("Usuario"))))
                                f.Fijo(QStringLiteral("CampoTextoEsp30"), *nombre);
                        break;
                    }
                }
                f.Fijo(QStringLiteral("EncabezadoTexto10"), HoraActual());
                f.Fijo(QStringLiteral("EncabezadoTexto11"), etiqueta);
                f.Fijo(kColumnaCorrida, corrida);
                f.Inserto(db);
            }
        }
        t.Confirmar();
    }
    // Shown after the commit, so no lock is held while the box waits.
    if (!hay) MsgBox(QStringLiteral("Por favor chequee si el Pedido fué Anulado. No podrá imprimirse."));
    return hay;
}

}  // namespace

QString HoraDelDía(const QVariant& momento) {
    if (momento.isNull()) return QString(QLatin1String(""));
    const QString t = momento.toString().trimmed();
    if (t.size() > 10) {
        const QDateTime m = MomentoDeTexto(t);
        if (m.isValid()) return m.time().toString(QStringLiteral("HH:mm:ss"));
    }
    const QTime h = QTime::fromString(t, t.size() == 5 ? QStringLiteral("HH:mm") : QStringLiteral("HH:mm:ss"));
    return h.isValid() ? h.toString(QStringLiteral("HH:mm:ss")) : QString(QLatin1String(""));
}

bool PreparoImpresionPedido(std::int32_t pedido, const QString& corrida) {
    return PreparoPedido(pedido, kEtiquetaPedido, false, corrida);
}

void PreparoTicketConsolidado(std::int32_t pedido, const QString& corrida) { PreparoPedido(pedido, kEtiquetaConsolidado, true, corrida); }

bool PreparoTicketRomana(std::int32_t ticket, const QString& laCorrida) {
    QSqlDatabase db = Conexión(BD::Módulo);
    const QString corrida = ClaveCorrida(laCorrida);
    bool hay = false;
    {
        Transacción t(db);
        BorroRemplazadas(db, kEtiquetaTicketRomana, corrida);
        const auto tk = Fila(db, QStringLiteral("SELECT * FROM TicketRomana WHERE Código = ? AND Anulado = 0"), {ticket});
        hay = tk.has_value();
        if (hay) {
            // The party: the client of a dispatch, the supplier of a reception
            // (the supplier when the ticket names both).
            Parte parte;
            const qint64 cliente = tk->value(QStringLiteral("Cliente")).toLongLong();
            const qint64 proveedor = tk->value(QStringLiteral("Proveedor")).toLongLong();
            if (cliente > 0) parte = LeoParte(QStringLiteral("Clientes"), QStringLiteral("COD_CLI"), cliente);
            if (proveedor > 0) parte = LeoParte(QStringLiteral("Proveedores"), QStringLiteral("COD_PROV"), proveedor);
            const Chofer chofer = LeoChofer(db, tk->value(QStringLiteral("Chofer")));
            const Vehículo vehículo = LeoVehículo(db, tk->value(QStringLiteral("Vehiculo")));
            double pesoExterno = 0;
            QString lugar = QStringLiteral(" ");
            const qint64 recepción = tk->value(QStringLiteral("Recepción")).toLongLong();
            if (recepción > 0) {
                if (const auto r = Fila(db, QStringLiteral("SELECT PesoExt, Lugar FROM Recepciones WHERE Código = ?"), {recepción})) {
                    pesoExterno = r->value(0).toDouble();
                    if (const auto l = Fila(db, QStringLiteral("SELECT Nombre FROM Lugares WHERE Código = ?"), {r->value(1)}))
                        lugar = OBlanco(l->value(0));
                }
            }
            const double inicial = tk->value(QStringLiteral("PesoInicial")).toDouble();
            const double final = tk->value(QStringLiteral("PesoFinal")).toDouble();
            const QString hoy = TextoDía(Hoy());
            FilaPreparada f;
            f.Fijo(QStringLiteral("Código"), ticket);
            f.Fijo(QStringLiteral("Fecha"), tk->value(QStringLiteral("Fecha")));
            f.Fijo(QStringLiteral("Inicio"), hoy);
            f.Fijo(QStringLiteral("Final"), hoy);
            f.Fijo(QStringLiteral("Cuenta"), 1);
            f.Fijo(QStringLiteral("Lógico"), 0);
            f.Fijo(QStringLiteral("Registro"), 0);
            f.Fijo(QStringLiteral("CampoTexto03"), NúmeroDocumento(tk->value(QStringLiteral("Número")).toLongLong(),
                                                                  Verdadero(tk->value(QStringLiteral("Local")))));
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
            FijoProducto(f, tk->value(QStringLiteral("Producto")));
            f.Fijo(QStringLiteral("EncabezadoTexto02"), chofer.nombre);
            f.Fijo(QStringLiteral("EncabezadoTexto03"), chofer.cédula);
            f.Fijo(QStringLiteral("EncabezadoTexto04"), vehículo.descripción);
            f.Fijo(QStringLiteral("EncabezadoTexto05"), vehículo.capacidad);
            f.Fijo(QStringLiteral("EncabezadoTexto06"), vehículo.placas);
            f.Fijo(QStringLiteral("EncabezadoTexto07"), lugar);
            f.Fijo(QStringLiteral("Doble03"), inicial);
            f.Fijo(QStringLiteral("Doble04"), final);
            f.Fijo(QStringLiteral("Doble05"), std::fabs(final - inicial));
            f.Fijo(QStringLiteral("EncabezadoTexto08"), HoraDelDía(tk->value(QStringLiteral("HoraEntrada"))));
            f.Fijo(QStringLiteral("EncabezadoTexto09"), HoraDelDía(tk->value(QStringLiteral("HoraSalida"))));
            if (const auto nombre = NombreUsuario(tk->value(QStringLiteral("Usuario")))) f.Fijo(QStringLiteral("CampoTextoEsp30"), *nombre);
            f.Fijo(QStringLiteral("EncabezadoTexto10"), HoraActual());
            f.Fijo(QStringLiteral("EncabezadoTexto11"), kEtiquetaTicketRomana);
            f.Fijo(kColumnaCorrida, corrida);
            f.Inserto(db);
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
    const QString corrida = ClaveCorrida(laCorrida);
    Transacción t(db);
    BorroRemplazadas(db, kEtiquetaAbonoPrevio, corrida);
    const QString hoy = TextoDía(Hoy());
    FilaPreparada f;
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
    f.Fijo(QStringLiteral("EncabezadoTexto11"), kEtiquetaAbonoPrevio);
    f.Fijo(kColumnaCorrida, corrida);
    f.Inserto(db);
    t.Confirmar();
}
