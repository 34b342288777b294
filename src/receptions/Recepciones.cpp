#include "orders/NumeroPlano.h"
#include "receptions/Recepciones.h"

#include "platform/sqlite/BaseDatos.h"
#include "platform/sqlite/RecorridoFilas.h"
#include "tables/Numeracion.h"
#include "tables/TablaEntrada.h"
#include "tables/TablaMaestros.h"
#include "tables/TablaTicketRomana.h"
#include "core/ReparacionArranque.h"
#include "core/Sesion.h"
#include "platform/numeros/Numeros.h"
#include "platform/serie/Reloj.h"
#include "weighing/Pesaje.h"

#include <cmath>
#include <limits>

namespace {

const QString kFormatoDía = QStringLiteral("dd/MM/yyyy");
using MensajeRecepcion::kAnulación;
using MensajeRecepcion::kPesadaEntrada;
using MensajeRecepcion::kPesadaSalida;
using MensajeRecepcion::kTipo;

// The reception as stored, read inside the caller's transaction and compared
// with the register's copy on what the write shows or depends on; without a
// copy the stored row stands for it. Gone or annulled receptions are refused.
FilaLeída Comparo(QSqlDatabase db, const QString& esquema, qint64 recepción, const FilaLeída* leída,
                  TablaRecepciones::Escritura escritura) {
    if (leída && leída->código != recepción) Comparacion::RefusoEliminado(MensajeRecepcion::Eliminada(0));
    const auto r = TablaRecepciones::LeoFila(db, esquema, recepción);
    if (!r && leída) Comparacion::RefusoEliminado(leída->Registro());
    if (!r) Comparacion::RefusoEliminado(MensajeRecepcion::Eliminada(0));
    if (leída) Comparacion::Compruebo(leída->Registro(), TablaRecepciones::Columnas(escritura), *leída, *r);
    if (r->anulado) throw RecepciónCambiada(MensajeRecepcion::Cambiada(*r, kAnulación));
    return *r;
}

// Commits; the register's copy becomes the row as written.
void Confirmo(Transacción& t, QSqlDatabase db, const QString& esquema, FilaLeída* leída) {
    std::optional<FilaLeída> escrita;
    if (leída) escrita = TablaRecepciones::LeoFila(db, esquema, leída->código);
    t.Confirmar();
    if (escrita) *leída = *escrita;
}

}  // namespace

QString MensajeRecepcion::Cambiada(const TablaRecepciones::FilaRecepción& r, const QString& qué) {
    return Comparacion::TextoRechazo(r.Registro(), {qué});
}

Comparacion::Registro MensajeRecepcion::Eliminada(qint64 número) {
    TablaRecepciones::FilaRecepción r;
    r.número = número;
    Comparacion::Registro registro = r.Registro();
    if (número == 0) registro.nombre = QStringLiteral("La recepción");
    return registro;
}

QString MensajeRecepcion::PreguntaAnular(const QString& romana) {
    return QStringLiteral("¿Está seguro de querer Anular la Entrada con ticket de Romana ") + romana + QLatin1Char('?');
}

QString HoraMinutos(const QDateTime& m) { return HoraMinutos(m.time()); }
QString HoraCompleta(const QDateTime& m) { return HoraCompleta(m.time()); }

namespace {
// "hh:mm" or "hh:mm:ss" written digit by digit; empty for an invalid time.
QString TextoHora(const QTime& t, bool segundos) {
    if (!t.isValid()) return QString();
    QString r(segundos ? 8 : 5, Qt::Uninitialized);
    QChar* c = r.data();
    auto dos = [&c](int v) {
        *c++ = QLatin1Char(char('0' + v / 10));
        *c++ = QLatin1Char(char('0' + v % 10));
    };
    dos(t.hour());
    *c++ = QLatin1Char(':');
    dos(t.minute());
    if (segundos) {
        *c++ = QLatin1Char(':');
        dos(t.second());
    }
    return r;
}
}  // namespace

QString HoraMinutos(const QTime& t) { return TextoHora(t, false); }
QString HoraCompleta(const QTime& t) { return TextoHora(t, true); }

// ---------------------------------------------------------------- the list

namespace {

// Makes the list's rows of a register mode from the rows read; codes, counts
// and days repeat down the list, so their texts are shared.
class LectorRegistro {
public:
    LectorRegistro(int función, bool hayTickets) : funcion_(función), hayTickets_(hayTickets) {}
    FilaRegistro operator()(const TablaRecepciones::FilaListada& l);

private:
    int funcion_;
    bool hayTickets_;
    TextosRepetidos<qint64> números_;
    TextosRepetidos<double> pesos_;
    QString últimoDía_, últimaFecha_;
};

FilaRegistro LectorRegistro::operator()(const TablaRecepciones::FilaListada& l) {
    const FilaLeída& f = l.fila;
    FilaRegistro x;
    x.celdas = QStringList(ColRecep::kColumnas);
    QStringList& c = x.celdas;
    auto número = [&](qint64 n) { return números_.De(n, [n] { return QString::number(n); }); };
    auto peso = [&](double kilos) { return pesos_.De(kilos, [kilos] { return NúmeroPlano(kilos); }); };
    c[ColRecep::Número] = QString::number(f.número);
    c[ColRecep::Proveedor] = número(f.proveedor);
    c[ColRecep::Producto] = número(f.producto);
    c[ColRecep::Entrada] = número(l.entrada);
    // The ticket number is shown only when the period has tickets at all and
    // the reception's ticket is one of them.
    if (hayTickets_) {
        if (f.ticket > 0) {
            if (l.númeroTicket) {
                x.romana = *l.númeroTicket;
                c[ColRecep::Romana] = NúmeroTicket(x.romana);
            }
        } else if (f.pesoFinal > 0) {
            c[ColRecep::Romana] = MensajeRecepcion::Varios;
        }
    }
    c[ColRecep::Chofer] = número(f.chofer);
    c[ColRecep::Vehículo] = número(f.vehículo);
    // Rows come by day: the previous row's day text is reused.
    if (f.fecha != últimoDía_) {
        últimoDía_ = f.fecha;
        últimaFecha_ = TextoDíaLista(DíaDeTexto(f.fecha));
    }
    c[ColRecep::Fecha] = últimaFecha_;
    x.nombreProveedor = c[ColRecep::NombreProveedor] = l.proveedor;
    x.nombreChofer = c[ColRecep::NombreChofer] = l.chofer;
    x.placas = c[ColRecep::Placas] = l.placas;
    c[ColRecep::NombreProducto] = l.producto;
    if (funcion_ == 3 && f.producto <= 0 && f.unidades > 0) c[ColRecep::NombreProducto] = MensajeRecepcion::VariosItems;
    x.nombreProducto = c[ColRecep::NombreProducto];
    if (f.lugar > 0) {
        x.nombreLugar = c[ColRecep::NombreLugar] = l.lugar;
        c[ColRecep::Lugar] = número(f.lugar);
    } else {
        c[ColRecep::Lugar] = QStringLiteral("0");
    }
    c[ColRecep::PesoExt] = número(f.pesoExt);
    if (!f.guía.trimmed().isEmpty()) c[ColRecep::Guía] = f.guía;
    x.código = f.código;
    c[ColRecep::Código] = QString::number(x.código);
    c[ColRecep::Ticket] = número(f.ticket);
    // A weighing's time, when it has one: hours and minutes, and the whole time.
    const auto hora = [&](const QString& momento, int columnaMinutos, int columnaCompleta) {
        if (momento.isEmpty()) return;
        const QTime t = HoraDeTexto(momento);
        c[columnaMinutos] = HoraMinutos(t);
        c[columnaCompleta] = HoraCompleta(t);
    };
    hora(f.fechaInicial, ColRecep::Llegada, ColRecep::HoraLlegada);
    if (f.pesoInicial > 0) c[ColRecep::EntraKg] = peso(f.pesoInicial);
    hora(f.fechaFinal, ColRecep::Salida, ColRecep::HoraSalida);
    if (f.pesoFinal > 0) c[ColRecep::SaleKg] = peso(f.pesoFinal);
    if (f.pesoInicial > 0 && f.pesoFinal > 0) {
        c[ColRecep::Peso] = NúmeroPlano(f.pesoInicial - f.pesoFinal);
        x.reimprimir = true;
    }
    c[ColRecep::Unidades] = número(f.unidades);
    c[ColRecep::Estado] = f.anulado ? MensajeRecepcion::Anulado : MensajeRecepcion::Activo;
    x.leída = f;
    return x;
}

}  // namespace

QVector<FilaRegistro> ListoRecepciones(int función, const QDate& desde, const QDate& hasta) {
    const QString d = TextoDía(desde);
    const QString h = TextoDía(hasta.addDays(1));
    QSqlDatabase db = ConexiónConjunta();
    LectorRegistro lector(función, TablaTicketRomana::HayEntre(db, kEsquemaMódulo, d, h));
    QVector<FilaRegistro> r;
    TablaRecepciones::RecorroRegistro(db, función == 4 ? 0 : función, d, h, [&](const TablaRecepciones::FilaListada& f) { r.push_back(lector(f)); });
    return r;
}

std::optional<FilaRegistro> LeoFilaRegistro(int función, qint64 recepción, const QDate& desde, const QDate& hasta) {
    const QString d = TextoDía(desde);
    const QString h = TextoDía(hasta.addDays(1));
    QSqlDatabase db = ConexiónConjunta();
    LectorRegistro lector(función, TablaTicketRomana::HayEntre(db, kEsquemaMódulo, d, h));
    std::optional<FilaRegistro> r;
    TablaRecepciones::RecorroRecepción(db, recepción, d, h, [&](const TablaRecepciones::FilaListada& f) { r = lector(f); });
    return r;
}

bool FilaIncompleta(const FilaRegistro& f) {
    return !f.leída.PesadaEntrada() || f.nombreProducto.isEmpty() || f.placas.isEmpty() || f.nombreChofer.isEmpty() ||
           f.nombreProveedor.isEmpty();
}

// ---------------------------------------------------------------- a new reception

RecepciónCreada CreoRecepción(int tipo) {
    if (tipo < 1 || tipo > 3) throw ErrorBD(QStringLiteral("Este registro no crea recepciones."));
    QSqlDatabase db = Conexión(BD::Módulo);
    Transacción t(db);
    RecepciónCreada r;
    r.número = Numeracion::TomoNúmeroLibre(
        db, {QStringLiteral("ConfiguraciónMódulo"), QStringLiteral("NúmeroRecepción"), QStringLiteral("Recepciones"), QStringLiteral("Número"), {}});
    r.código = TablaRecepciones::InsertoNueva(db, kEsquemaPrincipal, r.número, TextoDía(Hoy()), tipo, Sesión.UsuarioActual);
    r.leída = *TablaRecepciones::LeoFila(db, kEsquemaPrincipal, r.código);
    t.Confirmar();
    return r;
}

QStringList CeldasNuevaRecepción(const RecepciónCreada& r, const QDate& hoy) {
    QStringList c;
    for (int i = 0; i < ColRecep::kColumnas; ++i) c << QString();
    c[ColRecep::Número] = QString::number(r.número);
    c[ColRecep::Fecha] = hoy.toString(kFormatoDía);
    for (int col : {ColRecep::Proveedor, ColRecep::Producto, ColRecep::Entrada, ColRecep::Chofer, ColRecep::Vehículo,
                    ColRecep::PesoExt, ColRecep::Ticket, ColRecep::Unidades})
        c[col] = QStringLiteral("0");
    c[ColRecep::Código] = QString::number(r.código);
    return c;
}

// ---------------------------------------------------------------- data entry

void FijoCampoRecepción(qint64 recepción, CampoRecepción campo, qint64 código, FilaLeída* leída) {
    // Both files: the picked supplier is in the main one.
    QSqlDatabase db = ConexiónConjunta();
    Transacción t(db);
    // Per field, in the order of CampoRecepción: the table it points into,
    // the column written and what the write compares.
    struct Destino {
        TablaMaestros::Apuntado tabla;
        TablaRecepciones::Campo columna;
        TablaRecepciones::Escritura escritura;
    };
    using TablaMaestros::Apuntado;
    using TablaRecepciones::Campo;
    using TablaRecepciones::Escritura;
    static constexpr Destino kDestinos[] = {
        {Apuntado::Proveedor, Campo::Proveedor, Escritura::Proveedor},
        {Apuntado::Chofer, Campo::Chofer, Escritura::Chofer},
        {Apuntado::Vehículo, Campo::Vehiculo, Escritura::Vehiculo},
        {Apuntado::Lugar, Campo::Lugar, Escritura::Lugar},
    };
    const Destino& destino = kDestinos[static_cast<int>(campo)];
    const FilaLeída r = Comparo(db, kEsquemaMódulo, recepción, leída, destino.escritura);
    // The place stays editable after the exit weighing while none is set, or with the right to change it.
    const bool permitido = campo == CampoRecepción::Lugar
                               ? !r.PesadaSalida() || r.lugar <= 0 || Sesión.PuedeModificarUbicación
                               : !r.PesadaEntrada();
    if (!permitido)
        throw RecepciónCambiada(MensajeRecepcion::Cambiada(r, campo == CampoRecepción::Lugar ? kPesadaSalida : kPesadaEntrada));
    // The picked row still exists (another workstation may have deleted it).
    if (!TablaMaestros::Existe(db, destino.tabla, código)) throw ErrorBD(TablaMaestros::NoExiste(destino.tabla));
    TablaRecepciones::Fijo(db, kEsquemaMódulo, recepción, destino.columna, código);
    Confirmo(t, db, kEsquemaMódulo, leída);
}

void CambioMaterial(qint64 recepción, qint64 producto, FilaLeída* leída) {
    QSqlDatabase db = ConexiónConjunta();
    Transacción t(db);
    const FilaLeída r = Comparo(db, kEsquemaMódulo, recepción, leída, TablaRecepciones::Escritura::Material);
    if (r.PesadaEntrada() && !Sesión.PuedeCambiarMaterialRecep) throw RecepciónCambiada(MensajeRecepcion::Cambiada(r, kPesadaEntrada));
    if (!TablaMaestros::Existe(db, TablaMaestros::Apuntado::Producto, producto))
        throw ErrorBD(TablaMaestros::NoExiste(TablaMaestros::Apuntado::Producto));
    TablaRecepciones::Fijo(db, kEsquemaMódulo, recepción, TablaRecepciones::Campo::Producto, producto);
    TablaTicketRomana::CambioProductoDeRecepción(db, kEsquemaMódulo, recepción, producto);
    Confirmo(t, db, kEsquemaMódulo, leída);
}

ReglaCaja CajaPesoExterno() { return ReglaCaja{QStringLiteral("P. Ext"), 0, kGramosRomanaMáximos / 1000, false, true}; }

void FijoPesoExterno(qint64 recepción, qint64 peso, FilaLeída* leída) {
    const ReglaCaja regla = CajaPesoExterno();
    if (peso < 0 || peso > regla.máximo)
        throw ErrorBD(QStringLiteral("\"P. Ext\" no puede ser mayor que %1.").arg(FormatoUnidades(regla.máximo, 0)));
    QSqlDatabase db = Conexión(BD::Módulo);
    Transacción tr(db);
    const FilaLeída r = Comparo(db, kEsquemaPrincipal, recepción, leída, TablaRecepciones::Escritura::PesoExterno);
    if (r.PesadaSalida() && r.pesoExt != 0 && !Sesión.PuedeModificarUbicación)
        throw RecepciónCambiada(MensajeRecepcion::Cambiada(r, kPesadaSalida));
    TablaRecepciones::Fijo(db, kEsquemaPrincipal, recepción, TablaRecepciones::Campo::PesoExt, peso);
    Confirmo(tr, db, kEsquemaPrincipal, leída);
}

void FijoGuía(qint64 recepción, const QString& texto, FilaLeída* leída) {
    QSqlDatabase db = Conexión(BD::Módulo);
    Transacción t(db);
    const FilaLeída r = Comparo(db, kEsquemaPrincipal, recepción, leída, TablaRecepciones::Escritura::GuiaTraslado);
    if (r.PesadaSalida() && !r.guía.trimmed().isEmpty() && !Sesión.PuedeModificarUbicación)
        throw RecepciónCambiada(MensajeRecepcion::Cambiada(r, kPesadaSalida));
    TablaRecepciones::Fijo(db, kEsquemaPrincipal, recepción, TablaRecepciones::Campo::GuiaTraslado, texto);
    Confirmo(t, db, kEsquemaPrincipal, leída);
}

ÍtemRecepción ÍtemDe(const TablaRecepciones::ÍtemNombrado& f) {
    ÍtemRecepción i;
    i.código = f.código;
    i.producto = f.producto;
    i.sacos = f.sacos;
    i.kilos = f.kilos;
    i.hallado = f.hallado;
    i.codProd = f.codProd;
    i.nombre = f.nombre;
    return i;
}

QVector<ÍtemRecepción> LeoÍtemsRecepción(qint64 recepción) {
    QVector<ÍtemRecepción> r;
    for (const TablaRecepciones::ÍtemNombrado& f : TablaRecepciones::LeoÍtemsNombrados(ConexiónConjunta(), recepción, false)) {
        ÍtemRecepción i = ÍtemDe(f);
        i.tamañoLote = f.tamañoLote.isNull() ? QString() : NúmeroPlano(f.tamañoLote.toDouble());
        r.push_back(i);
    }
    return r;
}

// ---------------------------------------------------------------- weighings

void GuardoPesoEntrada(qint64 recepción, double peso, const QDateTime& momento, FilaLeída* leída) {
    RevisoPesoRomana(peso, QStringLiteral("de entrada"));
    QSqlDatabase db = Conexión(BD::Módulo);
    Transacción t(db);
    const FilaLeída r = Comparo(db, kEsquemaPrincipal, recepción, leída, TablaRecepciones::Escritura::PesoEntrada);
    if (TablaRecepciones::AnotoEntrada(db, kEsquemaPrincipal, recepción, TextoMomento(momento), peso) != 1)
        throw RecepciónCambiada(MensajeRecepcion::Cambiada(r, kPesadaEntrada));
    Confirmo(t, db, kEsquemaPrincipal, leída);
}

double KilosNetos(double entrada, double salida) { return KilosEntre(entrada, salida); }

SalidaRecepción CompletoRecepción(qint64 recepción, double pesoSalida, const QDateTime& momento, FilaLeída* leída) {
    RevisoPesoRomana(pesoSalida, QStringLiteral("de salida"));
    QSqlDatabase db = ConexiónConjunta();
    Transacción t(db);
    // The ticket takes the supplier, driver, vehicle, product and entry the
    // register shows: they are compared with the stored ones first.
    const FilaLeída r = Comparo(db, kEsquemaMódulo, recepción, leída, TablaRecepciones::Escritura::PesoSalida);
    if (r.tipo != 1 && r.tipo != 2) throw RecepciónCambiada(MensajeRecepcion::Cambiada(r, kTipo));
    if (!r.PesadaEntrada()) throw RecepciónCambiada(MensajeRecepcion::Cambiada(r, kPesadaEntrada));
    if (r.PesadaSalida() || r.ticket > 0) throw RecepciónCambiada(MensajeRecepcion::Cambiada(r, kPesadaSalida));
    const double pesoInicial = r.pesoInicial;
    // The stored entry weight too: one written before the scale's range was checked is not booked.
    RevisoPesoRomana(pesoInicial, QStringLiteral("de entrada"));
    // The ticket's entry: the exit's date with the entry's time of day.
    const QDateTime llegada = MomentoDeTexto(r.fechaInicial);

    SalidaRecepción s;
    s.número = Numeracion::TomoNúmeroLibre(db, TablaTicketRomana::Serie(kEsquemaMódulo, false));
    TablaTicketRomana::Ticket tk;
    tk.número = s.número;
    tk.fecha = momento.date();
    tk.proveedor = r.proveedor;
    tk.chofer = r.chofer;
    tk.vehículo = r.vehículo;
    tk.producto = r.producto;
    tk.gramosIniciales = TablaTicketRomana::Gramos(pesoInicial);
    tk.gramosFinales = TablaTicketRomana::Gramos(pesoSalida);
    tk.entrada = QDateTime(momento.date(), llegada.time());
    tk.salida = momento;
    tk.usuario = Sesión.UsuarioActual;
    tk.recepción = recepción;
    s.ticket = TablaTicketRomana::InsertoDeRecepción(db, kEsquemaMódulo, tk);
    TablaRecepciones::AnotoSalida(db, kEsquemaMódulo, recepción, TextoMomento(momento), pesoSalida, s.ticket);
    s.neto = KilosNetos(pesoInicial, pesoSalida);
    // The stock entry, from the ticket; the module file's writes first when the
    // files do not commit together.
    EscriboEntradasTickets(t, {s.ticket});
    Confirmo(t, db, kEsquemaMódulo, leída);
    return s;
}

// ---------------------------------------------------------------- deletion and annulment

Eliminación EliminoRecepciónGuardada(qint64 recepción, const FilaLeída* leída) {
    QSqlDatabase db = Conexión(BD::Módulo);
    Transacción t(db);
    const qint64 contador = TablaRecepciones::LeoContador(db, kEsquemaPrincipal);
    const FilaLeída r = Comparo(db, kEsquemaPrincipal, recepción, leída, TablaRecepciones::Escritura::Borrado);
    if (r.número != contador) return Eliminación::NoEsÚltima;
    if (r.PesadaSalida() || r.ticket > 0 || TablaTicketRomana::CuentoVigentesDeRecepción(db, kEsquemaPrincipal, recepción) > 0)
        throw ErrorBD(QStringLiteral("La recepción ya fue pesada a la salida y tiene ticket de romana. No podrá eliminarse."));
    TablaRecepciones::FijoContador(db, kEsquemaPrincipal, contador - 1);
    TablaRecepciones::Borro(db, kEsquemaPrincipal, recepción);
    TablaTicketRomana::MarcoAnuladosDeRecepción(db, kEsquemaPrincipal, recepción);
    t.Confirmar();
    return Eliminación::Hecha;
}

Anulación AnuloRecepciónGuardada(qint64 recepción, FilaLeída* leída) {
    QSqlDatabase db = ConexiónConjunta();
    Transacción t(db);
    // With the main file in WAL the zeroed entries are committed first; the
    // start-up check completes an annulment that a crash cut short.
    CompruebaEscrituraConjunta(db);
    const auto ahora = TablaRecepciones::LeoFila(db, kEsquemaMódulo, recepción);
    if (ahora && ahora->anulado) return Anulación::YaAnulada;
    Comparo(db, kEsquemaMódulo, recepción, leída, TablaRecepciones::Escritura::Anulado);
    TablaRecepciones::MarcoAnulada(db, kEsquemaMódulo, recepción);
    TablaTicketRomana::MarcoAnuladosDeRecepción(db, kEsquemaMódulo, recepción);
    // The stock entry of each ticket: the one that names the ticket's Código
    // and number; production entries (which keep an operator's Código in the
    // same field) carry their production record's key and are never touched.
    for (const TablaTicketRomana::Clave& tk : TablaTicketRomana::DeRecepción(db, kEsquemaMódulo, recepción))
        TablaEntrada::AnuloDeTicket(db, tk.código);
    Confirmo(t, db, kEsquemaMódulo, leída);
    return Anulación::Hecha;
}

FilaLeída LeoFilaRecepción(qint64 recepción) {
    const auto r = TablaRecepciones::LeoFila(Conexión(BD::Módulo), kEsquemaPrincipal, recepción);
    if (!r) Comparacion::RefusoEliminado(MensajeRecepcion::Eliminada(0));
    return *r;
}
