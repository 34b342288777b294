// The five-year plant. The generator runs the plant's days as a sequence of
// events in time order (an order is entered, its truck is weighed empty, its
// bulk lines are weighed, its sacks are confirmed, it is invoiced, its
// invoice is paid; a truck brings raw material...), giving every counter and
// key in the order the program itself would give them. The whole history is
// kept in memory and then written table by table, in key order, with
// prepared statements inside one transaction per file.
#include "Generador.h"

#include "Azar.h"
#include "Nombres.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/Esquema.h"
#include "platform/serie/Reloj.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <queue>
#include <set>
#include <sqlite3.h>
#include <stdexcept>

namespace {

using Centavos = std::int64_t;
using Momento = std::int64_t;  // seconds from the first day at 00:00
// Moments count seconds from midnight of the first day, so t / kDia is the day index and t % kDia
// the time of day; for example 90061 is day 1 at 3661 seconds, 01:01:01.
constexpr Momento kDia = 86400;
// Marks a moment that was never reached, such as an order never authorized or a truck never
// weighed; Escribir writes it as NULL instead of a date.
constexpr Momento kNinguno = -1;

// ------------------------------------------------------------------ calendar

const QDate kPrimerDia(2020, 7, 1);
const QDate kUltimoDia(2025, 6, 30);
// Hour of the last day after which nothing has happened yet: Simular drops every event later than
// it, and GenerarDatos sets the clock to this hour while the bases are created.
constexpr int kHoraCorte = 11;

// Calendar of the run: day i is primero plus i days, and the vectors hold both date formats and
// the weekday of each day, all indexed by day number, so no date is computed while the history is
// simulated.
struct Calendario {
    QDate primero;
    int dias = 0;  // days of the data, the last one included
    std::vector<std::string> texto;  // "YYYY-MM-DD"
    std::vector<std::string> lista;  // "dd/MM/yyyy", as the lists show a date
    std::vector<int> semana;         // 1 Monday .. 7 Sunday
    Momento corte = 0;

    // dias counts both ends: a last day 9 days after the first gives 10. The extra 800 entries
    // also serve Domingo, MomentoPago and the weekly rates, which look up days past the end.
    Calendario(QDate desde, QDate hasta, int horaCorte) : primero(desde) {
        dias = static_cast<int>(primero.daysTo(hasta)) + 1;
        // Events may be planned past the end; they never happen, but their day
        // must have a name.
        const int total = dias + 800;
        for (int i = 0; i < total; ++i) {
            const QDate d = primero.addDays(i);
            texto.push_back(d.toString(QStringLiteral("yyyy-MM-dd")).toStdString());
            lista.push_back(d.toString(QStringLiteral("dd/MM/yyyy")).toStdString());
            semana.push_back(d.dayOfWeek());
        }
        // The cut-off is the last day at horaCorte; with 10 days and hour 11 it is 9 × 86400 + 11
        // × 3600 = 817200 seconds.
        corte = static_cast<Momento>(dias - 1) * kDia + horaCorte * 3600;
    }
    // Integer division: 86399 is still day 0 and 86400 is day 1.
    static int Dia(Momento t) { return static_cast<int>(t / kDia); }
    const std::string& Texto(Momento t) const { return texto[static_cast<std::size_t>(Dia(t))]; }
    // Joins the ISO date with the time of day, e.g. moment 90061 gives texto[1] followed by "
    // 01:01:01"; Hora gives the time alone, without the leading space.
    std::string TextoMomento(Momento t) const {
        char h[16];
        const int s = static_cast<int>(t % kDia);
        // s / 60 % 60 is the minute within the hour: 3661 s gives 61 % 60 = 1.
        std::snprintf(h, sizeof h, " %02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
        return Texto(t) + h;
    }
    static std::string Hora(Momento t) {
        char h[16];
        const int s = static_cast<int>(t % kDia);
        std::snprintf(h, sizeof h, "%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
        return h;
    }
    bool Domingo(int dia) const { return semana[static_cast<std::size_t>(dia)] == 7; }
    // The first working moment at or after t: Sundays and nights move to the
    // next working morning.
    Momento EnHorario(Momento t, Azar& a) const {
        // Anything after 19:00 moves to the next day between 06:30 and 08:30, anything before
        // 06:00 to the same day between 06:00 and 07:00; moments inside the window are kept. A
        // Sunday result is then pushed a whole day at a time, keeping its time, so a Sunday 07:10
        // becomes Monday 07:10. The random offsets draw from the caller's stream, so calling this
        // changes later draws.
        int dia = Dia(t);
        const int s = static_cast<int>(t % kDia);
        if (s > 19 * 3600) {
            ++dia;
            t = static_cast<Momento>(dia) * kDia + 6 * 3600 + 1800 + a.Entre(0, 7200);
        } else if (s < 6 * 3600) {
            t = static_cast<Momento>(dia) * kDia + 6 * 3600 + a.Entre(0, 3600);
        }
        while (Domingo(Dia(t))) t += kDia;
        return t;
    }
};

// Zero-padded to eight digits: 42 gives "00000042"; longer numbers are written in full.
std::string Ocho(long long n) {
    char b[24];
    std::snprintf(b, sizeof b, "%08lld", n);
    return b;
}

// n random decimal digits as text, used for guides, cheques and vouchers; leading zeros are kept
// because the result is a string.
std::string Digitos(Azar& a, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += static_cast<char>('0' + a.Entre(0, 9));
    return r;
}

// Rounds to cents with std::round: 3.14159 gives 3.14.
double Redondeo2(double x) { return std::round(x * 100.0) / 100.0; }

// ------------------------------------------------------------------ records

struct Cliente {
    // A client as written to Clientes; among these fields the simulation reads vendedor, tipoPago,
    // medio, minutoPago, juridico and especial, and the rest only goes to the table.
    std::string nombre, rif, codCli, direccion, telefono, contacto, telefonoContacto, email, registro;
    int vendedor = 1, tipoPago = 1, zona = 1, grupo = 1;
    bool inactivo = false, juridico = true, especial = false;
    // Written as TipoMecanismo of the client's payments; Pago writes medium 0 as cash
    // ("EFECTIVO").
    int medio = 7;     // usual payment medium
    // MomentoPago adds these minutes to 08:00, so the drawn 0..480 puts the client's payments
    // between 08:00 and 16:00.
    int minutoPago = 0; // minute of the day the client's payments are posted
    // Stack of zero-based indexes into previos_ (not codes) of prior payments still unassigned;
    // Pago takes the newest from the back.
    std::vector<int> previosAbiertos;
};

// A product; codigo is its position plus one in productos_, which is how lines, tickets and
// receptions look it up.
struct Producto {
    int codigo = 0;
    std::string cod, nombre;
    int categoria = 2, sub = 1, unidad = 1;
    // Kilos per sack; 1 for raw materials and bulk feeds, so kilos = sacks × lote on sacked lines.
    double lote = 1;
    bool exento = false, marca01 = false, importado = false, inhabilitado = false;
    // Price basis in dollars per kilo; a day's bolívar price is this times that week's rate.
    double dolaresKilo = 0.5;
};

struct Persona {
    std::string nombre, cedula, telefono;
};

struct Vehiculo {
    std::string placas, tipo, marca, modelo, color;
    int ano = 2010, capacidad = 30000;
    double tara = 14000;
};

// An order line; codigo is its position plus one in lineas_. kilos is the ordered amount, and for
// bulk lines the invoiced amount comes from the ticket instead.
struct Linea {
    int codigo = 0, pedido = 0, producto = 0, sacos = 0;
    double kilos = 0;
    // posicion is the order in which the line was loaded, counted across both forms; codigoVenta
    // is the invoice row that billed it, 0 until invoiced.
    int posicion = 0, codigoVenta = 0;
    int ticket = -1;  // index of the bulk line's ticket
};

// The fate drawn for an order when it is entered; the event chain stops at the step its fate
// names, so only Facturado and AnuladoFacturado orders reach invoicing.
enum class Destino { Vencido, AnuladoAntes, AnuladoAutorizado, AnuladoPesado, Despachado, Facturado, AnuladoFacturado };

// An order and its whole state through the plant; codigo is its position plus one in pedidos_ and
// is what its events carry, while the flags record how far it got.
struct Pedido {
    int codigo = 0, numero = 0, cliente = 0, vendedor = 1, usuario = 0;
    bool local = false;
    Momento creado = 0;
    std::string observacion;
    std::vector<int> lineas;
    bool granel = false, sacos = false, sacosPrimero = false;
    Destino destino = Destino::Facturado;
    bool anulado = false, autorizado = false, pesadoGranel = false, pesadoSacos = false, pesado = false,
         noImprimir = false, facturado = false;
    int usuarioAutorizacion = 0, chofer = 0, vehiculo = 0, contador = 0, control = 0, autorizadorDiferencia = 0,
        venta = 0, ventaSecundaria = 0;
    double pesoInicial = 0, pesoFinal = 0, diferencia = 0;
    // autorizado_t is the empty weighing; horaFinal moves to each later weighing and becomes the
    // entry moment of the next ticket, so consecutive tickets of a truck follow on in time.
    Momento autorizado_t = kNinguno, horaFinal = kNinguno;
    // Index of the loading day, -1 until authorized, in which case it is written as NULL.
    int diaCargar = -1;
    std::string guia, observacionDiferencia;
    bool editado = false;
    int clienteAnterior = 0, usuarioModificado = 0;
    Momento modificado = kNinguno;
    // Zero-based indexes into tickets_, so Anular can mark each ticket the order made.
    std::vector<int> tickets;
};

// One weighbridge ticket, either of an order (cliente, pedido, detalle) or of a reception
// (proveedor, recepcion, recepcionDetalle); the other side's fields stay 0.
struct Ticket {
    int codigo = 0, numero = 0;
    int cliente = 0, proveedor = 0, chofer = 0, vehiculo = 0, producto = 0, usuario = 0;
    double pesoInicial = 0, pesoFinal = 0;
    Momento entrada = 0, salida = 0;
    int pedido = 0, detalle = 0, recepcion = 0, recepcionDetalle = 0;
    bool local = false, anulado = false;
};

// One invoice row. Orders whose taxable lines fall in both VAT groups get two rows sharing factura
// and control, and modelo is the first row's codigo in both.
struct FilaVenta {
    int codigo = 0, modelo = 0, factura = 0, control = 0, cliente = 0, pedido = 0, vendedor = 1, formaPago = 1,
        alicuota = 16, usuario = 0;
    bool local = false;
    Momento t = 0;
    std::string ordComp, numeroPedido;
    bool cancelada = false, anulada = false, impresa = false, ivaRetenido = false;
    int diaCancelacion = -1, diaComprobante = -1;
    std::string comprobante;
    // Money is kept in integer centavos so sums and balances add exactly; Monto divides by 100
    // only when writing.
    Centavos suma = 0, baseGravada = 0, impuesto = 0, pagado = 0;
    Centavos Total() const { return suma + impuesto; }
    // Total less what was paid; Cobrado marks the row paid off when this reaches zero or less.
    Centavos Saldo() const { return Total() - pagado; }
};

struct DetalleVenta {
    int codigo = 0, venta = 0, producto = 0, sacos = 0, ordenar = 0, detallePedido = 0;
    double kilos = 0, precio = 0, costo = 0, precioDolar = 0;
};

// An invoice as a whole, one or two FilaVenta rows; its zero-based position in documentos_ is what
// Pago, AnularFactura and NotaDebitoNueva events carry.
struct Documento {
    std::vector<int> filas;  // indexes of FilaVenta
    int cliente = 0;
    // retencion: the client withholds VAT; notaCredito: a discount note may come with the first
    // payment; incobrable: only the first of its payments happens, and only in part.
    bool local = false, anulado = false, incobrable = false, retencion = false, notaCredito = false;
};

// A payment line. In AbonosVenta documento is an invoice row's codigo, in AbonoNotaDébitoVenta a
// debit note's codigo, and the two lists number their codes separately.
struct Abono {
    int codigo = 0, documento = 0;  // Venta (or Nota)
    int dia = 0;
    Centavos monto = 0;
    std::string cheque, banco;
    // principal is the codigo of the first line of the same payment, the line's own codigo when it
    // starts one; externo points at a credit note or prior payment, 0 when none.
    int medio = 0, principal = 0, externo = 0, usuario = 0;
};

struct NotaDebito {
    int codigo = 0, venta = 0, dia = 0, control = 0;
    Centavos monto = 0, impuesto = 0;
    bool cancelada = false;
    int diaCancelacion = -1;
};

struct NotaCredito {
    int codigo = 0, venta = 0, dia = 0, control = 0, usuario = 0;
    Centavos monto = 0;
};

// A payment received with no invoice to go to: a surplus, or the rest left when part of one was
// used. abono is the principal of the posting that used it and diaAsignacion its day; both stay
// unset while it is open.
struct AbonoPrevio {
    int codigo = 0, cliente = 0, abono = 0, dia = 0, diaAsignacion = -1, externo = 0, medio = 0, usuario = 0;
    Centavos monto = 0;
    std::string descripcion;
};

// A truck bringing goods: tipo 1 raw material, 2 bulk feed, 3 sacked feed by items. tickets and
// entradas hold zero-based indexes so RecepcionAnular can mark them.
struct Recepcion {
    int codigo = 0, numero = 0, dia = 0, tipo = 1, proveedor = 0, producto = 0, chofer = 0, vehiculo = 0, lugar = 0,
        pesoExt = 0, usuario = 0, ticket = 0, unidades = 0;
    std::string guia;
    double pesoInicial = 0, pesoFinal = 0, carga = 0, tara = 0;
    // inicial is the loaded weighing and final_ the empty one; both stay kNinguno, written NULL,
    // until the truck is weighed.
    Momento inicial = kNinguno, final_ = kNinguno;
    bool anulado = false;
    std::vector<int> items;
    std::vector<int> tickets, entradas;
};

struct ItemRecepcion {
    int codigo = 0, recepcion = 0, producto = 0, sacos = 0, posicion = 0;
    double kilos = 0;
};

// A stock entry, from a reception ticket (registroAux01 is the ticket code, observacion its
// number) or from a production (registroAux01..03 are operator, place and machine).
struct Entrada {
    int codigo = 0, producto = 0, dia = 0, registroAux01 = 0, usuario = 0;
    double kilos = 0;
    std::string observacion;
    bool anulada = false;
    // A production's entry: sacks, place and machine, when it was recorded
    // and the production record it belongs to.
    int sacos = 0, registroAux02 = 0, registroAux03 = 0, produccion = 0;
    Momento producido = kNinguno;
};

// A bagging run; entrada is the code of the stock entry it made, and that entry's produccion
// points back here.
struct Produccion {
    int codigo = 0, entrada = 0, dia = 0, usuario = 0, operador = 0, lugar = 0, maquina = 0, producto = 0, sacos = 0;
    double kilos = 0;
    Momento inicial = 0, final_ = 0;
    std::string orden;
};

// ------------------------------------------------------------------ events

enum class Tipo {
    // Each kind is handled by the Planta method of the same name, through the switch in Simular.
    PedidoNuevo, Anular, Autorizar, PesarGranel, ConfirmarGranel, ConfirmarSacos, AutorizarDiferencia, Facturar,
    AnularFactura, Pago, NotaDebitoNueva, PagoNotaDebito, RecepcionNueva, RecepcionEntrada, RecepcionSalida,
    RecepcionAnular, ProduccionNueva
};

// A scheduled event; a, b and c are the handler's arguments: an order code, a document index, or a
// reception or note code, plus the step numbers for PesarGranel and Pago.
struct Evento {
    Momento t;
    std::uint64_t orden;
    Tipo tipo;
    int a, b, c;
    // Earlier moment first; at equal moments the lower sequence number first, so events of the
    // same second run in the order they were scheduled and never in an order left to the heap.
    bool operator>(const Evento& o) const { return t != o.t ? t > o.t : orden > o.orden; }
};

// Users of the office: 1 the supervisor, 2-5 order entry and invoicing,
// 6-8 the weighbridge, 9 receivables.
constexpr int kUsuarios = 9;
// Names of users 1..9 by position; Escribir inserts users 2..9 from here, and the row of user 1 is
// only updated.
const char* const kNombresUsuarios[kUsuarios] = {"Supervisa", "MARÍA PEÑA",  "JOSÉ QUINTERO", "ANA BRICEÑO", "LUIS NÚÑEZ",
                                                 "PEDRO ROJAS", "CARLOS DÍAZ", "YOLANDA MUÑOZ", "NÉSTOR GÓMEZ"};

// General VAT rate in percent, written as the rows' Alícuota; reduced rows carry 11.
constexpr int kIVA = 16;

// The plant: masters, the history built by the events, and the counters that number documents.
// Simular must run before Escribir, which only reads what the events left.
class Planta {
public:
    // Sizes scale with escala, the providers to the rounded product with at least one; the
    // calendar falls back to the default days and hour for what the options leave unset. XORing
    // the seed gives azarProduccion_ a different start from azar_.
    Planta(const OpcionesGenerador& o)
        : azar_(o.semilla), azarProduccion_(o.semilla ^ 0x50524f44ULL), escala_(o.escala), tamano_(o.tamano), pequena_(o.pequena),
          cal_(o.primerDia.isValid() ? o.primerDia : kPrimerDia, o.ultimoDia.isValid() ? o.ultimoDia : kUltimoDia,
               o.horaCorte >= 0 ? o.horaCorte : kHoraCorte),
          proveedores_(std::max(1, static_cast<int>(std::lround(o.tamano.proveedores * o.escala)))) {
        // A small plant has fixed sizes instead of scaled ones, here and in Maestros.
        if (pequena_) {
            proveedores_ = 12;
            vendedores_ = 5;
        }
    }

    void Simular();
    void Escribir(const QString& carpeta, const QString& contrasena);
    // (table name, rows written) for each table, in the order the Tabla objects are destroyed;
    // GenerarDatos returns it.
    std::vector<std::pair<std::string, long long>> filas;

private:
    Azar azar_;
    // Productions draw from their own stream, so the rest of the plant is the
    // same with or without them.
    Azar azarProduccion_;
    double escala_;
    TamanoPlanta tamano_;
    bool pequena_;
    Calendario cal_;

    std::vector<Cliente> clientes_;
    Ponderado clientesPeso_;
    std::vector<Producto> productos_;
    // Finished products by form (0 bulk, 1 sacks) and by reduced-VAT mark.
    Ponderado alimentos_[2][2];
    // Product codes parallel to alimentos_: Elegir on alimentos_[f][m] gives a position in this
    // list, and the list gives the code.
    std::vector<int> alimentosLista_[2][2];
    std::vector<int> materias_;
    int proveedores_;
    std::vector<Persona> choferes_, operadores_;
    std::vector<Vehiculo> vehiculos_;
    // Tops of the place, machine and seller codes drawn by the events and written as masters.
    int lugares_ = 15, maquinas_ = 8, vendedores_ = 20;

    std::vector<Pedido> pedidos_;
    std::vector<Linea> lineas_;
    std::vector<Ticket> tickets_;
    std::vector<FilaVenta> ventas_;
    std::vector<DetalleVenta> detalles_;
    std::vector<Documento> documentos_;
    std::vector<Abono> abonos_, abonosNota_;
    std::vector<NotaDebito> notasDebito_;
    std::vector<NotaCredito> notasCredito_;
    std::vector<AbonoPrevio> previos_;
    std::vector<Recepcion> recepciones_;
    std::vector<ItemRecepcion> items_;
    std::vector<Entrada> entradas_;
    std::vector<Produccion> producciones_;
    std::vector<std::pair<int, double>> tasas_;  // (day, rate) of each weekly rate

    // Counters of ConfiguraciónMódulo and Configuración.
    int nPedido_ = 0, nPedidoLocal_ = 0, nTicket_ = 0, nTicketLocal_ = 0, nControlPesado_ = 0,
        nControlPesadoLocal_ = 0, nRecepcion_ = 0;
    // Next-number counters, raised before use, so each holds the last number given; Escribir
    // stores them in the configuration tables so numbering goes on from there. Local documents
    // have their own series.
    int nFactura_ = 0, nControl_ = 0, nFacturaLocal_ = 0, nControlLocal_ = 0;

    // Min-heap of pending events, earliest first through Evento::operator>.
    std::priority_queue<Evento, std::vector<Evento>, std::greater<Evento>> cola_;
    std::uint64_t orden_ = 0;
    // The client's last grouped posting; Asentar joins a new posting to it when moment and medium
    // match.
    struct UltimoPago {
        Momento t = kNinguno;
        int medio = -1, principal = 0;
        std::string cheque, banco;
    };
    std::map<int, UltimoPago> ultimoPago_;

    // Every event gets the next sequence number, the tie-break for events at the same moment.
    void Programar(Momento t, Tipo tipo, int a, int b = 0, int c = 0) { cola_.push({t, orden_++, tipo, a, b, c}); }

    // Masters.
    void Maestros();
    // The weekly exchange rate in force on a day.
    double Tasa(int dia) const;
    // Day price in bolívares per kilo: 0.5 $/kg at a rate of 12.34 gives 6.17.
    double PrecioBs(const Producto& p, int dia) const { return Redondeo2(p.dolaresKilo * Tasa(dia)); }

    // Events.
    void PedidoNuevo(Momento t);
    void Anular(Momento t, int p);
    void Autorizar(Momento t, int p);
    void PesarGranel(Momento t, int p, int k);
    void ConfirmarGranel(Momento t, int p);
    void ConfirmarSacos(Momento t, int p);
    void Siguiente(Momento t, int p);
    void AutorizarDiferencia(Momento t, int p);
    void Facturar(Momento t, int p);
    void AnularFactura(int d);
    void Pago(Momento t, int d, int paso, int pasos);
    void NotaDebitoNueva(Momento t, int d);
    void PagoNotaDebito(Momento t, int n);
    void RecepcionNueva(Momento t);
    void RecepcionEntrada(Momento t, int r);
    void RecepcionSalida(Momento t, int r);
    void RecepcionAnular(int r);
    void ProduccionNueva(Momento t);

    // Orders use the series of their locality; receptions always call this with false.
    int NuevoTicket(bool local) { return local ? ++nTicketLocal_ : ++nTicket_; }
    // A day's payments fall at the client's minute after 08:00, moved forward while the day is a
    // Sunday; with minutoPago 90 on day 10 the moment is 10 × 86400 + 8 × 3600 + 5400.
    Momento MomentoPago(int cliente, int dia) const {
        while (cal_.Domingo(dia)) ++dia;
        return static_cast<Momento>(dia) * kDia + 8 * 3600 + clientes_[static_cast<std::size_t>(cliente - 1)].minutoPago * 60;
    }
    // One posting: the payment lines over the rows of a document, sharing AbonoPrincipal.
    int Asentar(int d, Momento t, Centavos monto, int medio, const std::string& cheque, const std::string& banco,
                int externo, bool agrupar, int usuario);
    // Marks the row paid off the first time its balance reaches zero or less and keeps that first
    // day; later calls leave it alone.
    void Cobrado(FilaVenta& f, int dia) {
        if (f.Saldo() <= 0 && !f.cancelada) {
            f.cancelada = true;
            f.diaCancelacion = dia;
        }
    }
};

// ------------------------------------------------------------------ masters

double Planta::Tasa(int dia) const {
    // Rates change every Monday; tasas_ holds them in day order.
    auto it = std::upper_bound(tasas_.begin(), tasas_.end(), dia, [](int d, const std::pair<int, double>& t) { return d < t.first; });
    // upper_bound finds the first rate set after dia, and the one before it is in force: rates set
    // on days 0, 3 and 10 give day 5 the rate of day 3 and day 10 its own. The first entry is
    // always day 0.
    return it == tasas_.begin() ? tasas_.front().second : std::prev(it)->second;
}

// Builds the weekly rates, products, clients, drivers, vehicles and operators from azar_; the
// events draw from the same stream afterwards, so changing the order or count of draws here
// changes every later draw. Each rate is 4 × 10^(d / dias) with a ±1 % jitter: 4 on day 0 and
// close to 40 on the last day.
void Planta::Maestros() {
    Azar& a = azar_;
    // At least 300 clients and persons however small the scale, unless the plant is small.
    const int nClientes = pequena_ ? 40 : std::max(300, static_cast<int>(std::lround(tamano_.clientes * escala_)));
    const int nPersonas = pequena_ ? 25 : std::max(300, static_cast<int>(std::lround(tamano_.personas * escala_)));
    // Raw materials, bulk feeds and sacked feeds, in that order of codes.
    const int nMaterias = pequena_ ? 6 : 150, nGranel = pequena_ ? 14 : 300, nSacos = pequena_ ? 20 : 550;

    // Exchange rate: from 4 to 40 bolívares per dollar over the five years
    // (a small plant's short period moves at the same pace), one rate a week.
    for (int d = 0; d < static_cast<int>(cal_.texto.size()); ++d)
        if (d == 0 || cal_.semana[static_cast<std::size_t>(d)] == 1)
            tasas_.push_back({d, Redondeo2(4.0 * std::pow(10.0, static_cast<double>(d) / (pequena_ ? 1826 : cal_.dias)) * a.Real(0.99, 1.01))});

    // Names given so far in the current group; products and clients are deduplicated separately
    // because it is cleared in between.
    std::set<std::string> usados;
    // Repeated names get a counter: a second "X" becomes "X 2", a third "X 3".
    auto Unico = [&](std::string n) {
        std::string r = n;
        for (int i = 2; usados.count(r); ++i) r = n + " " + std::to_string(i);
        usados.insert(r);
        return r;
    };

    // Products: 150 raw materials, 300 bulk feeds, 550 sacked feeds.
    for (int c = 1; c <= nMaterias + nGranel + nSacos; ++c) {
        // Codes run in blocks: with the full sizes 1–150 are raw materials (MP0001…), 151–450 bulk
        // feeds (PG0151…) and 451–1000 sacked feeds (PS0451…), the prefix keeping the code's
        // number.
        Producto p;
        p.codigo = c;
        char cod[16];
        if (c <= nMaterias) {
            std::snprintf(cod, sizeof cod, "MP%04d", c);
            p.categoria = 1;
            // Raw materials go to the subcategory after the species, which Escribir writes as
            // "INSUMOS".
            p.sub = CuantasEspecies() + 1;
            p.nombre = Unico(NombreMateriaPrima(a, c - 1, &p.importado));
            p.exento = a.Prob(0.3);
            p.dolaresKilo = a.Real(0.25, 0.60);
            materias_.push_back(c);
        } else {
            const bool sacos = c > nMaterias + nGranel;
            std::snprintf(cod, sizeof cod, "%s%04d", sacos ? "PS" : "PG", c);
            // Six in ten sacked feeds weigh 40 kg a sack, two in ten 30, and one each 25 and 20.
            static const int kilos[] = {40, 40, 40, 40, 40, 40, 30, 30, 25, 20};
            p.lote = sacos ? kilos[a.Entre(0, 9)] : 1;
            p.unidad = sacos ? 2 : 1;
            NombreProducto n = NombreAlimento(a, static_cast<int>(a.Entre(0, 30)), static_cast<int>(p.lote));
            p.nombre = Unico(n.nombre);
            p.sub = n.especie;
            p.marca01 = a.Prob(0.25);
            // A small plant has every form in both VAT groups.
            if (pequena_) p.marca01 = c % 4 == 0;
            p.exento = a.Prob(0.06);
            p.inhabilitado = a.Prob(0.04);
            // Sacks cost 8 % more per kilo than bulk.
            p.dolaresKilo = a.Real(0.42, 0.95) * (sacos ? 1.08 : 1.0);
            // f and m pick the form and VAT-group table. A product's weight falls with how many
            // are already in its table: the first gets 1/3^0.9 ≈ 0.37, the tenth 1/12^0.9 ≈ 0.11,
            // each times a random 0.5–1.5, while a disabled product gets 0.02.
            const int f = sacos ? 1 : 0, m = p.marca01 ? 1 : 0;
            // Popularity: a few products sell most.
            alimentos_[f][m].Agregar(p.inhabilitado ? 0.02 : 1.0 / std::pow(alimentosLista_[f][m].size() + 3.0, 0.9) * a.Real(0.5, 1.5));
            alimentosLista_[f][m].push_back(c);
        }
        p.cod = cod;
        productos_.push_back(p);
    }

    // Clients: one in four a person, the rest companies; a few big buyers.
    usados.clear();
    // Choice weights of the clients, in code order until shuffled below.
    std::vector<double> pesos;
    for (int c = 1; c <= nClientes; ++c) {
        Cliente k;
        k.juridico = a.Prob(0.75);
        k.nombre = Unico(k.juridico ? NombreEmpresa(a) : NombrePersona(a));
        // Companies get J- with eight digits from 29000000 and persons V- from 3000000, followed
        // by a random check digit.
        k.rif = (k.juridico ? "J-" : "V-") + std::to_string(a.Entre(k.juridico ? 29000000 : 3000000, k.juridico ? 50999999 : 29999999)) +
                "-" + std::to_string(a.Entre(0, 9));
        char cod[16];
        std::snprintf(cod, sizeof cod, "C%05d", c);
        // One client in a hundred has no client code and is written with NULL.
        if (!a.Prob(0.01)) k.codCli = cod;
        k.direccion = Direccion(a);
        k.telefono = Telefono(a, !k.juridico);
        k.contacto = NombrePersona(a);
        k.telefonoContacto = Telefono(a, true);
        if (a.Prob(0.3)) k.email = "compras" + std::to_string(c) + "@correo.com.ve";
        k.vendedor = static_cast<int>(a.Entre(1, vendedores_));
        const double f = a.Real();
        // Terms: 35 % cash (1), 25 % 15 days (2), 30 % 30 days (3), 10 % 45 days (4); Formas_Pago
        // and the plazo table in Facturar use the same codes.
        k.tipoPago = f < 0.35 ? 1 : f < 0.60 ? 2 : f < 0.90 ? 3 : 4;
        k.zona = static_cast<int>(a.Entre(1, 8));
        k.grupo = static_cast<int>(a.Entre(1, 5));
        k.inactivo = a.Prob(0.03);
        // Only companies can be special, and special clients withhold VAT on their non-local
        // invoices.
        k.especial = k.juridico && a.Prob(0.14);
        const double m = a.Real();
        // Usual medium: 45 % 7, 20 % 4, 20 % 1, 15 % cash.
        k.medio = m < 0.45 ? 7 : m < 0.65 ? 4 : m < 0.85 ? 1 : 0;
        k.minutoPago = static_cast<int>(a.Entre(0, 480));
        // Registration day drawn among day indexes 0 to 300.
        k.registro = cal_.texto[static_cast<std::size_t>(a.Entre(0, 300))];
        clientes_.push_back(k);
        // Weight falls with the code: client 1 gets 1/9^0.85 ≈ 0.15 and client 100 about 0.019;
        // inactive clients get a flat 0.05.
        pesos.push_back(k.inactivo ? 0.05 : 1.0 / std::pow(c + 8.0, 0.85));
    }
    // Weights by a shuffled rank, so big buyers are spread over the codes.
    for (std::size_t i = pesos.size(); i > 1; --i) std::swap(pesos[i - 1], pesos[static_cast<std::size_t>(a.Entre(0, static_cast<std::int64_t>(i) - 1))]);
    // After the Fisher–Yates shuffle above, weight i belongs to client i + 1, so Elegir's
    // zero-based result plus one is a client code.
    for (double p : pesos) clientesPeso_.Agregar(p);

    // One driver and one vehicle per person, but orders and receptions draw the two independently.
    for (int c = 0; c < nPersonas; ++c) {
        Persona p{NombrePersona(a), "V-" + std::to_string(a.Entre(4000000, 31000000)), Telefono(a, true)};
        choferes_.push_back(p);
        Vehiculo v;
        v.placas = Placas(a);
        v.tipo = TipoVehiculo(a);
        v.marca = MarcaVehiculo(a, &v.modelo);
        v.color = Color(a);
        v.ano = static_cast<int>(a.Entre(1978, 2024));
        v.capacidad = static_cast<int>(a.Entre(8, 35)) * 1000;
        // Tare rounded to tens: 12345.6 kg gives 12350.
        v.tara = std::round(a.Real(6000, 17000) / 10) * 10;
        vehiculos_.push_back(v);
    }
    // Operators are only used by productions.
    for (int c = 0; c < (pequena_ ? 6 : 40); ++c) operadores_.push_back({NombrePersona(a), "V-" + std::to_string(a.Entre(6000000, 30000000)), Telefono(a, true)});
}

// ------------------------------------------------------------------ orders

void Planta::PedidoNuevo(Momento t) {
    // An order is entered: its lines and its fate are drawn, then its first step is scheduled; no
    // ticket or invoice exists yet.
    Azar& a = azar_;
    Pedido p;
    // Orders, lines, tickets and rows take the next position as code, so code − 1 indexes their
    // vector.
    p.codigo = static_cast<int>(pedidos_.size()) + 1;
    p.local = a.Prob(0.15);
    // Local orders number their own series, and the local flag follows into the tickets, control
    // number and invoice.
    p.numero = p.local ? ++nPedidoLocal_ : ++nPedido_;
    p.cliente = clientesPeso_.Elegir(a) + 1;
    p.vendedor = clientes_[static_cast<std::size_t>(p.cliente - 1)].vendedor;
    p.usuario = static_cast<int>(a.Entre(2, 5));
    p.creado = t;
    if (a.Prob(0.08)) {
        static const std::vector<std::string> obs = {"ENTREGAR EN GALPÓN 2", "CLIENTE RETIRA CON CHUTO PROPIO", "URGENTE",
                                                     "CARGAR PRIMERO EL GRANEL", "SACOS CON FECHA DE LA SEMANA",
                                                     "AUTORIZADO POR GERENCIA", "PAGO CONTRA ENTREGA"};
        p.observacion = a.Uno(obs);
    }

    // Kind of order: bulk only, sacks only or both; one to five lines.
    const double k = a.Real();
    // 42 % bulk only, 43 % sacks only, 15 % both.
    const int tipo = k < 0.42 ? 0 : k < 0.85 ? 1 : 2;
    const double n = a.Real();
    // Lines: 38 % one, 30 % two, 19 % three, 9 % four, 4 % five.
    int cuantas = n < 0.38 ? 1 : n < 0.68 ? 2 : n < 0.87 ? 3 : n < 0.96 ? 4 : 5;
    // An order with both forms needs at least one line of each.
    if (tipo == 2 && cuantas < 2) cuantas = 2;
    // Reduced-VAT group of the order; one order in three of several lines
    // mixes both groups and its invoice is split in two rows.
    const int grupo = a.Prob(0.22) ? 1 : 0;
    // Only orders of two or more lines can mix groups.
    const bool mezcla = cuantas >= 2 && a.Prob(0.30);
    std::vector<int> elegidos;
    for (int i = 0; i < cuantas; ++i) {
        const int forma = tipo == 2 ? (i == 0 ? 0 : i == 1 ? 1 : static_cast<int>(a.Entre(0, 1))) : tipo;
        const int g = mezcla && i == 1 ? 1 - grupo : (mezcla && i > 1 ? static_cast<int>(a.Entre(0, 1)) : grupo);
        int producto = 0;
        // Up to eight draws to avoid a product already on the order; after that the last draw
        // stays even if repeated.
        for (int intento = 0; intento < 8; ++intento) {
            producto = alimentosLista_[forma][g][static_cast<std::size_t>(alimentos_[forma][g].Elegir(a))];
            if (std::find(elegidos.begin(), elegidos.end(), producto) == elegidos.end()) break;
        }
        elegidos.push_back(producto);
        Linea l;
        l.codigo = static_cast<int>(lineas_.size()) + 1;
        l.pedido = p.codigo;
        l.producto = producto;
        if (forma == 0) {
            // 2000 to 30000 kg in steps of 500.
            l.kilos = static_cast<double>(a.Entre(4, 60) * 500);
            p.granel = true;
        } else {
            // 20 to 600 sacks in tens; kilos follow from the sack weight, so 120 sacks of 40 kg
            // are 4800.
            l.sacos = static_cast<int>(a.Entre(2, 60) * 10);
            l.kilos = l.sacos * productos_[static_cast<std::size_t>(producto - 1)].lote;
            p.sacos = true;
        }
        p.lineas.push_back(l.codigo);
        lineas_.push_back(l);
    }
    // Only orders with both forms can load sacks first, half of them.
    p.sacosPrimero = p.granel && p.sacos && a.Prob(0.5);

    const double d = a.Real();
    // Fates: 3 % annulled before loading, 3 % left pending, 0.5 % annulled after authorization,
    // 0.3 % after weighing, 0.5 % dispatched without invoice, 0.2 % annulled after invoicing, the
    // rest invoiced.
    p.destino = d < 0.030 ? Destino::AnuladoAntes
              : d < 0.060 ? Destino::Vencido
              : d < 0.065 ? Destino::AnuladoAutorizado
              : d < 0.068 ? Destino::AnuladoPesado
              : d < 0.073 ? Destino::Despachado
              : d < 0.075 ? Destino::AnuladoFacturado
                          : Destino::Facturado;
    // Four orders in a hundred are modified later; 30 % of those record another client as the
    // previous one, the rest the same client.
    if (a.Prob(0.04)) {
        p.editado = true;
        p.clienteAnterior = a.Prob(0.3) ? clientesPeso_.Elegir(a) + 1 : p.cliente;
        p.modificado = t + a.Entre(300, 7200);
        p.usuarioModificado = static_cast<int>(a.Entre(2, 5));
    }
    pedidos_.push_back(p);
    // The reference is taken after push_back; Programar only touches the queue, so it stays valid
    // below.
    Pedido& q = pedidos_.back();

    switch (q.destino) {
    // A pending order gets no event and stays neither authorized nor annulled.
    case Destino::Vencido: break;
    case Destino::AnuladoAntes: Programar(t + a.Entre(1800, 2 * kDia), Tipo::Anular, q.codigo); break;
    default: {
        // Loading day: mostly the same day, else the next working days.
        const double c = a.Real();
        Momento cuando;
        // 65 % load 20 minutes to 4 hours later, moved into working hours; 30 % the next day and 5
        // % two days later, Sundays skipped.
        if (c < 0.65) cuando = cal_.EnHorario(t + a.Entre(1200, 4 * 3600), a);
        else {
            // A later loading day starts from 06:30 plus up to eight hours.
            int dia = Calendario::Dia(t) + (c < 0.95 ? 1 : 2);
            while (cal_.Domingo(dia)) ++dia;
            cuando = static_cast<Momento>(dia) * kDia + 6 * 3600 + 1800 + a.Entre(0, 8 * 3600);
        }
        Programar(cuando, Tipo::Autorizar, q.codigo);
    }
    }
}

// Marks the order and every ticket made so far; later events of the order return early on anulado.
void Planta::Anular(Momento, int i) {
    Pedido& p = pedidos_[static_cast<std::size_t>(i - 1)];
    p.anulado = true;
    for (int t : p.tickets) tickets_[static_cast<std::size_t>(t)].anulado = true;
}

// The empty truck is weighed: driver, vehicle and empty weight are fixed, and the chain of
// weighings starts with sacks or bulk.
void Planta::Autorizar(Momento t, int i) {
    Azar& a = azar_;
    Pedido& p = pedidos_[static_cast<std::size_t>(i - 1)];
    if (p.anulado) return;
    p.autorizado = true;
    p.usuarioAutorizacion = static_cast<int>(a.Entre(6, 8));
    p.chofer = static_cast<int>(a.Entre(1, static_cast<std::int64_t>(choferes_.size())));
    p.vehiculo = static_cast<int>(a.Entre(1, static_cast<std::int64_t>(vehiculos_.size())));
    // Empty weight is the vehicle's tare ±200 kg in tens.
    p.pesoInicial = vehiculos_[static_cast<std::size_t>(p.vehiculo - 1)].tara + static_cast<double>(a.Entre(-20, 20) * 10);
    p.pesoFinal = p.pesoInicial;
    p.autorizado_t = t;
    // The running weight and last moment start at the empty weighing, so the first ticket stacks
    // on it.
    p.horaFinal = t;
    p.diaCargar = Calendario::Dia(t);
    if (a.Prob(0.6)) p.guia = "GT-" + Digitos(a, 7);
    // This fate stops after authorization, before any ticket is made.
    if (p.destino == Destino::AnuladoAutorizado) {
        Programar(t + a.Entre(3600, 30 * 3600), Tipo::Anular, p.codigo);
        return;
    }
    const Momento siguiente = t + a.Entre(900, 3600);
    if (p.sacosPrimero || !p.granel) Programar(siguiente + a.Entre(1800, 7200), Tipo::ConfirmarSacos, p.codigo);
    else Programar(siguiente, Tipo::PesarGranel, p.codigo, 0);
}

// The k-th bulk line of the order is weighed: its own ticket.
void Planta::PesarGranel(Momento t, int i, int k) {
    Azar& a = azar_;
    Pedido& p = pedidos_[static_cast<std::size_t>(i - 1)];
    if (p.anulado) return;
    // k counts bulk lines only (sacos == 0), so k = 1 is the second bulk line even with sack lines
    // between.
    int visto = 0, linea = -1;
    for (int l : p.lineas)
        if (lineas_[static_cast<std::size_t>(l - 1)].sacos == 0 && visto++ == k) linea = l;
    Linea& l = lineas_[static_cast<std::size_t>(linea - 1)];
    Ticket tk;
    tk.codigo = static_cast<int>(tickets_.size()) + 1;
    tk.numero = NuevoTicket(p.local);
    tk.cliente = p.cliente;
    tk.chofer = p.chofer;
    tk.vehiculo = p.vehiculo;
    tk.producto = l.producto;
    tk.usuario = static_cast<int>(a.Entre(6, 8));
    // Each ticket starts at the truck's running weight, so a second bulk line starts where the
    // first ended.
    tk.pesoInicial = p.pesoFinal;
    // Net is the ordered kilos times 0.98–1.008, rounded to tens: 10000 kg × 0.995 gives 9950.
    const double neto = std::round(l.kilos * a.Real(0.98, 1.008) / 10) * 10;
    tk.pesoFinal = tk.pesoInicial + neto;
    tk.entrada = p.horaFinal;
    tk.salida = t;
    tk.pedido = p.codigo;
    tk.detalle = l.codigo;
    tk.local = p.local;
    // l.ticket and p.tickets hold the zero-based index; the ticket's codigo is that plus one.
    l.ticket = static_cast<int>(tickets_.size());
    p.tickets.push_back(l.ticket);
    tickets_.push_back(tk);
    p.pesoFinal = tk.pesoFinal;
    p.horaFinal = t;
    // The counter is shared by both forms, so posicion is the load order over the whole order.
    l.posicion = ++p.contador;

    int granel = 0;
    for (int x : p.lineas)
        if (lineas_[static_cast<std::size_t>(x - 1)].sacos == 0) ++granel;
    // After the last bulk line the bulk side is confirmed.
    if (k + 1 < granel) Programar(t + a.Entre(1500, 4200), Tipo::PesarGranel, p.codigo, k + 1);
    else Programar(t + a.Entre(120, 600), Tipo::ConfirmarGranel, p.codigo);
}

void Planta::ConfirmarGranel(Momento t, int i) {
    Pedido& p = pedidos_[static_cast<std::size_t>(i - 1)];
    if (p.anulado) return;
    p.pesadoGranel = true;
    // One control number per order, taken by whichever side confirms first.
    if (p.control == 0) p.control = p.local ? ++nControlPesadoLocal_ : ++nControlPesado_;
    Siguiente(t, i);
}

// The loaded sacks: one ticket per sack line, stacked on the truck's weight;
// the truck's final weight against the expected one.
void Planta::ConfirmarSacos(Momento t, int i) {
    Azar& a = azar_;
    Pedido& p = pedidos_[static_cast<std::size_t>(i - 1)];
    if (p.anulado) return;
    // Sack lines stack on the running weight left by any bulk weighing.
    double peso = p.pesoFinal;
    const int usuario = static_cast<int>(a.Entre(6, 8));
    for (int x : p.lineas) {
        Linea& l = lineas_[static_cast<std::size_t>(x - 1)];
        if (l.sacos == 0) continue;
        Ticket tk;
        tk.codigo = static_cast<int>(tickets_.size()) + 1;
        tk.numero = NuevoTicket(p.local);
        tk.cliente = p.cliente;
        tk.chofer = p.chofer;
        tk.vehiculo = p.vehiculo;
        tk.producto = l.producto;
        tk.usuario = usuario;
        tk.pesoInicial = peso;
        tk.pesoFinal = peso + l.kilos;
        tk.entrada = p.horaFinal;
        tk.salida = t;
        tk.pedido = p.codigo;
        tk.detalle = l.codigo;
        tk.local = p.local;
        p.tickets.push_back(static_cast<int>(tickets_.size()));
        tickets_.push_back(tk);
        peso = tk.pesoFinal;
        l.posicion = ++p.contador;
    }
    // Most trucks weigh within the 30 kg tolerance; some do not.
    const double medido = peso + (a.Prob(0.92) ? static_cast<double>(a.Entre(-30, 30)) : (a.Prob(0.5) ? 1.0 : -1.0) * static_cast<double>(a.Entre(31, 260)));
    p.diferencia = medido - peso;
    // Beyond 30 kg the order cannot be invoiced until AutorizarDiferencia clears it.
    if (std::fabs(p.diferencia) > 30) p.noImprimir = true;
    // The running weight keeps the sum of the tickets; the reading survives only through
    // diferencia.
    p.pesoFinal = peso;
    p.horaFinal = t;
    p.pesadoSacos = true;
    if (p.control == 0) p.control = p.local ? ++nControlPesadoLocal_ : ++nControlPesado_;
    Siguiente(t, i);
}

// After one side (bulk or sacks) is confirmed: the other side, or the order is weighed.
void Planta::Siguiente(Momento t, int i) {
    Azar& a = azar_;
    Pedido& p = pedidos_[static_cast<std::size_t>(i - 1)];
    // Each confirmation calls this, so for an order of both forms the second side is scheduled
    // from the first, and only the second call goes on below.
    if (p.granel && !p.pesadoGranel) {
        Programar(t + a.Entre(600, 2400), Tipo::PesarGranel, p.codigo, 0);
        return;
    }
    if (p.sacos && !p.pesadoSacos) {
        Programar(t + a.Entre(1800, 7200), Tipo::ConfirmarSacos, p.codigo);
        return;
    }
    // Both sides are done. Dispatched orders stop here without invoice; those annulled after
    // weighing are annulled later.
    p.pesado = true;
    switch (p.destino) {
    case Destino::AnuladoPesado: Programar(t + a.Entre(3600, 48 * 3600), Tipo::Anular, p.codigo); return;
    case Destino::Despachado: return;
    default: break;
    }
    // Invoicing waits for the difference to be authorized when it exceeded the tolerance.
    if (p.noImprimir) Programar(t + a.Entre(1200, 30 * 3600), Tipo::AutorizarDiferencia, p.codigo);
    else Programar(cal_.EnHorario(t + a.Entre(600, 3 * 3600), a), Tipo::Facturar, p.codigo);
}

void Planta::AutorizarDiferencia(Momento t, int i) {
    Azar& a = azar_;
    Pedido& p = pedidos_[static_cast<std::size_t>(i - 1)];
    if (p.anulado) return;
    static const std::vector<std::string> obs = {"DIFERENCIA POR HUMEDAD DEL PRODUCTO", "SACOS VERIFICADOS EN PATIO",
                                                 "AUTORIZADO POR GERENCIA", "DIFERENCIA DE TARA DEL CHUTO",
                                                 "RECONTEO DE SACOS CONFORME"};
    // Clearing noImprimir lets Facturar go ahead; diferencia stays recorded.
    p.noImprimir = false;
    p.observacionDiferencia = a.Uno(obs);
    // The authorizer is always user 1.
    p.autorizadorDiferencia = 1;
    Programar(cal_.EnHorario(t + a.Entre(600, 3 * 3600), a), Tipo::Facturar, p.codigo);
}

// The invoice (or delivery note) of a weighed order: one row, or two when
// its taxable lines fall into both VAT groups.
void Planta::Facturar(Momento t, int i) {
    Azar& a = azar_;
    Pedido& p = pedidos_[static_cast<std::size_t>(i - 1)];
    if (p.anulado) return;
    // Price and rate are those of the invoice day, not of the order day.
    const int dia = Calendario::Dia(t);
    const double tasa = Tasa(dia);

    // Group of the first taxable line; −1 when every line is exempt, which gives one row at the
    // general rate.
    int marcaPrimera = -1;
    for (int x : p.lineas) {
        const Producto& pr = productos_[static_cast<std::size_t>(lineas_[static_cast<std::size_t>(x - 1)].producto - 1)];
        if (!pr.exento) {
            marcaPrimera = pr.marca01 ? 1 : 0;
            break;
        }
    }
    // Row of each line: taxable lines of the other group go to row 1, exempt lines stay in row 0.
    // Lines [exempt, group 0, group 1] give rows [0, 0, 1].
    std::vector<int> fila(p.lineas.size(), 0);
    bool dos = false;
    for (std::size_t k = 0; k < p.lineas.size(); ++k) {
        const Producto& pr = productos_[static_cast<std::size_t>(lineas_[static_cast<std::size_t>(p.lineas[k] - 1)].producto - 1)];
        if (!pr.exento && (pr.marca01 ? 1 : 0) != marcaPrimera) {
            fila[k] = 1;
            dos = true;
        }
    }

    Documento doc;
    doc.cliente = p.cliente;
    doc.local = p.local;
    // Both rows share one invoice and one control number, taken from the local or general series.
    const int factura = p.local ? ++nFacturaLocal_ : ++nFactura_;
    const int control = p.local ? ++nControlLocal_ : ++nControl_;
    const Cliente& cli = clientes_[static_cast<std::size_t>(p.cliente - 1)];
    const int usuario = static_cast<int>(a.Entre(2, 5));
    // Printing is drawn once for the document, so both rows agree.
    const bool impresa = a.Prob(0.985);
    for (int r = 0; r < (dos ? 2 : 1); ++r) {
        FilaVenta f;
        f.codigo = static_cast<int>(ventas_.size()) + 1;
        // Row 1 takes row 0's model, which ties the two rows together.
        f.modelo = r == 0 ? f.codigo : ventas_.back().modelo;
        f.factura = factura;
        f.control = control;
        f.local = p.local;
        f.cliente = p.cliente;
        f.t = t;
        // ORD_COMP holds the order's creation day in the list format.
        f.ordComp = cal_.lista[static_cast<std::size_t>(Calendario::Dia(p.creado))];
        // Local orders show a minus before the eight digits: "-00000042".
        f.numeroPedido = (p.local ? "-" : "") + Ocho(p.numero);
        f.pedido = p.codigo;
        f.vendedor = p.vendedor;
        // Local sales are written as cash.
        f.formaPago = p.local ? 1 : cli.tipoPago;
        // Row 0 carries the first taxable line's group and row 1 the other: reduced holds on row 0
        // when that group is 1 and on row 1 when it is 0; an all-exempt order stays general.
        const bool reducida = (r == 0) == (marcaPrimera == 1);
        f.alicuota = reducida && marcaPrimera != -1 ? 11 : kIVA;
        f.impresa = impresa;
        f.usuario = usuario;
        for (std::size_t k = 0; k < p.lineas.size(); ++k) {
            if (fila[k] != r) continue;
            Linea& l = lineas_[static_cast<std::size_t>(p.lineas[k] - 1)];
            const Producto& pr = productos_[static_cast<std::size_t>(l.producto - 1)];
            DetalleVenta dv;
            dv.codigo = static_cast<int>(detalles_.size()) + 1;
            dv.venta = f.codigo;
            dv.producto = l.producto;
            dv.sacos = l.sacos;
            // Bulk lines bill the ticket's net weight; sack lines their ordered kilos.
            if (l.sacos == 0) {
                const Ticket& tk = tickets_[static_cast<std::size_t>(l.ticket)];
                dv.kilos = tk.pesoFinal - tk.pesoInicial;
            } else {
                dv.kilos = l.kilos;
            }
            dv.precio = PrecioBs(pr, dia);
            dv.costo = Redondeo2(dv.precio * 0.78);
            // Dollar price to four decimals at the invoice day's rate.
            dv.precioDolar = std::round(dv.precio / tasa * 10000.0) / 10000.0;
            dv.ordenar = l.posicion;
            dv.detallePedido = l.codigo;
            l.codigoVenta = f.codigo;
            // Line total in centavos: 6.17 Bs × 1000 kg is 617000.
            const Centavos total = std::llround(dv.precio * dv.kilos * 100.0);
            f.suma += total;
            if (!pr.exento) f.baseGravada += total;
            detalles_.push_back(dv);
        }
        // Tax on the taxable base only, a factor of 0.08 on rows with alícuota 11 and 0.16 on the
        // others: a base of 100000 centavos gives 8000 or 16000.
        f.impuesto = std::llround(static_cast<double>(f.baseGravada) * (f.alicuota == 11 ? 0.08 : kIVA / 100.0));
        doc.filas.push_back(static_cast<int>(ventas_.size()));
        ventas_.push_back(f);
    }
    p.facturado = true;
    // The order records its invoice rows by code.
    p.venta = ventas_[static_cast<std::size_t>(doc.filas[0])].codigo;
    if (dos) p.ventaSecundaria = ventas_[static_cast<std::size_t>(doc.filas[1])].codigo;

    const int d = static_cast<int>(documentos_.size());
    // Only non-local documents of special clients withhold, and 1.2 % of non-local documents get a
    // credit note.
    doc.retencion = !p.local && cli.especial;
    doc.notaCredito = !p.local && a.Prob(0.012);
    documentos_.push_back(doc);

    // This fate annuls only the order later; its invoice stays valid and is paid.
    if (p.destino == Destino::AnuladoFacturado) Programar(t + a.Entre(kDia, 20 * kDia), Tipo::Anular, p.codigo);
    // A few invoices are annulled by the administration and never paid.
    if (a.Prob(0.004)) {
        // An annulled invoice gets no payment events at all.
        Programar(t + a.Entre(3600, 5 * kDia), Tipo::AnularFactura, d);
        return;
    }
    // Payments: when the term falls due, in one to three postings.
    const int plazo[] = {0, 0, 15, 30, 45};
    // Local documents pay as cash.
    const int fp = p.local ? 1 : cli.tipoPago;
    // Cash pays 0–3 days after; credit pays its term times 0.5–1.5, so 30 days gives 15–45.
    int diaPago = dia + (fp == 1 ? static_cast<int>(a.Entre(0, 3)) : static_cast<int>(std::lround(plazo[fp] * a.Real(0.5, 1.5))));
    const double k = a.Real();
    // 88 % one posting, 10 % two, 2 % three, each later one 4–25 days after the one before.
    const int pasos = k < 0.88 ? 1 : k < 0.98 ? 2 : 3;
    // Set through the vector because doc was copied into it.
    documentos_[static_cast<std::size_t>(d)].incobrable = a.Prob(0.007);
    for (int s = 0; s < pasos; ++s) {
        Programar(MomentoPago(p.cliente, diaPago), Tipo::Pago, d, s, pasos);
        diaPago += static_cast<int>(a.Entre(4, 25));
    }
    // A debit note for 0.4 % of non-local documents, 10–40 days later and half an hour after that
    // day's payment moment.
    if (!p.local && a.Prob(0.004)) Programar(MomentoPago(p.cliente, dia + static_cast<int>(a.Entre(10, 40))) + 1800, Tipo::NotaDebitoNueva, d);
}

// Marks every row annulled; pending Pago and NotaDebitoNueva events of the document then return
// early.
void Planta::AnularFactura(int d) {
    Documento& doc = documentos_[static_cast<std::size_t>(d)];
    doc.anulado = true;
    for (int f : doc.filas) ventas_[static_cast<std::size_t>(f)].anulada = true;
}

// One posting over a document: a line on each row with a balance, the
// amount spread by the rows' balances. Postings of one client at the same
// moment with the same medium are one payment (same AbonoPrincipal).
int Planta::Asentar(int d, Momento t, Centavos monto, int medio, const std::string& cheque, const std::string& banco,
                    int externo, bool agrupar, int usuario) {
    Documento& doc = documentos_[static_cast<std::size_t>(d)];
    const int dia = Calendario::Dia(t);
    // The balance is the sum of the rows' positive balances; a posting larger than it is cut to
    // it, and when either is zero nothing is posted and 0 is returned.
    Centavos saldo = 0;
    for (int f : doc.filas) saldo += std::max<Centavos>(0, ventas_[static_cast<std::size_t>(f)].Saldo());
    if (saldo <= 0 || monto <= 0) return 0;
    monto = std::min(monto, saldo);

    UltimoPago& u = ultimoPago_[doc.cliente];
    int principal = 0;
    std::string ch = cheque, bc = banco;
    // Joining needs the same client, the same second and the same medium; the earlier payment's
    // principal, cheque and bank are then reused so the lines read as one payment.
    if (agrupar && u.t == t && u.medio == medio) {
        principal = u.principal;
        ch = u.cheque;
        bc = u.banco;
    }
    Centavos resto = monto;
    int primero = 0;
    for (std::size_t k = 0; k < doc.filas.size(); ++k) {
        FilaVenta& f = ventas_[static_cast<std::size_t>(doc.filas[k])];
        const Centavos s = std::max<Centavos>(0, f.Saldo());
        if (s <= 0) continue;
        // Each row's share is monto × its balance / the total balance, capped at its balance; the
        // last row takes what is left. Rows with 6000 and 4000 and a posting of 5000 get 3000 and
        // 2000.
        Centavos parte = k + 1 == doc.filas.size() ? resto : std::min(s, static_cast<Centavos>(std::llround(static_cast<double>(monto) * static_cast<double>(s) / static_cast<double>(saldo))));
        parte = std::min(parte, std::min(s, resto));
        if (parte <= 0) continue;
        Abono ab;
        ab.codigo = static_cast<int>(abonos_.size()) + 1;
        ab.documento = f.codigo;
        ab.dia = dia;
        ab.monto = parte;
        ab.cheque = ch;
        ab.banco = bc;
        ab.medio = medio;
        // The first line of a new payment is its own principal, and the following lines point at
        // it.
        ab.principal = principal ? principal : ab.codigo;
        if (!principal) principal = ab.codigo;
        ab.externo = externo;
        ab.usuario = usuario;
        if (!primero) primero = ab.codigo;
        abonos_.push_back(ab);
        f.pagado += parte;
        resto -= parte;
        Cobrado(f, dia);
    }
    // Only grouped postings are remembered, so prior-payment postings never join a group.
    if (agrupar) u = {t, medio, principal, ch, bc};
    return principal;
}

// A due payment: on the first step the withholding and the credit note, then possibly an open
// prior payment, then the posting itself.
void Planta::Pago(Momento t, int d, int paso, int pasos) {
    Azar& a = azar_;
    Documento& doc = documentos_[static_cast<std::size_t>(d)];
    if (doc.anulado) return;
    // An uncollectable document pays only its first step, and only partly.
    if (doc.incobrable && paso > 0) return;
    Cliente& cli = clientes_[static_cast<std::size_t>(doc.cliente - 1)];
    const int dia = Calendario::Dia(t);
    // Four payments in five are posted by user 9, the rest by user 1.
    const int cobrador = a.Prob(0.8) ? 9 : 1;
    auto Saldo = [&] {
        Centavos s = 0;
        for (int f : doc.filas) s += std::max<Centavos>(0, ventas_[static_cast<std::size_t>(f)].Saldo());
        return s;
    };

    if (paso == 0) {
        // The client's VAT withholding voucher, before the first payment.
        if (doc.retencion) {
            // The voucher is the year and month parts of the payment day's text followed by eight
            // random digits, shared by the document's rows.
            const std::string comprobante = cal_.Texto(t).substr(0, 4) + cal_.Texto(t).substr(5, 2) + Digitos(a, 8);
            for (int fi : doc.filas) {
                FilaVenta& f = ventas_[static_cast<std::size_t>(fi)];
                f.ivaRetenido = true;
                f.comprobante = comprobante;
                f.diaComprobante = dia;
            }
            // One line per row: 75 % of the row's tax.
            int principal = 0;
            for (int fi : doc.filas) {
                FilaVenta& f = ventas_[static_cast<std::size_t>(fi)];
                // Each row withholds 75 % of its tax, at most its balance; all these lines share
                // the first one's principal.
                const Centavos r = std::min(f.Saldo(), static_cast<Centavos>(std::llround(static_cast<double>(f.impuesto) * 0.75)));
                if (r <= 0) continue;
                Abono ab;
                ab.codigo = static_cast<int>(abonos_.size()) + 1;
                ab.documento = f.codigo;
                ab.dia = dia;
                ab.monto = r;
                ab.cheque = comprobante;
                ab.banco = "RETENCIÓN IVA";
                ab.medio = 5;
                ab.principal = principal ? principal : ab.codigo;
                principal = ab.principal;
                ab.usuario = cobrador;
                abonos_.push_back(ab);
                f.pagado += r;
                Cobrado(f, dia);
            }
        }
        // A discount given by a credit note.
        if (doc.notaCredito) {
            FilaVenta& f = ventas_[static_cast<std::size_t>(doc.filas[0])];
            NotaCredito nc;
            nc.codigo = static_cast<int>(notasCredito_.size()) + 1;
            nc.venta = f.codigo;
            nc.dia = dia;
            // Credit notes take the next number of the general control series, the same counter as
            // non-local invoices and debit notes.
            nc.control = ++nControl_;
            nc.usuario = cobrador;
            // The discount is 1–5 % of the first row's taxable base, and the line pays it together
            // with its tax.
            nc.monto = std::llround(static_cast<double>(f.baseGravada) * a.Real(0.01, 0.05));
            const Centavos total = nc.monto + std::llround(static_cast<double>(nc.monto) * (f.alicuota == 11 ? 0.08 : kIVA / 100.0));
            // The note is made only when the discount with its tax fits in the row's balance;
            // otherwise nothing is recorded.
            if (nc.monto > 0 && total <= f.Saldo()) {
                notasCredito_.push_back(nc);
                Abono ab;
                ab.codigo = static_cast<int>(abonos_.size()) + 1;
                ab.documento = f.codigo;
                ab.dia = dia;
                ab.monto = total;
                ab.cheque = "NC: " + std::to_string(nc.codigo);
                ab.banco = "Descuento";
                ab.medio = 6;
                ab.principal = ab.codigo;
                ab.externo = nc.codigo;
                ab.usuario = cobrador;
                abonos_.push_back(ab);
                f.pagado += total;
                Cobrado(f, dia);
            }
        }
    }

    // Open prior payments of the client go first.
    if (!cli.previosAbiertos.empty() && a.Prob(0.6)) {
        // The newest open prior payment is used, capped by the document's balance.
        const int iPrevio = cli.previosAbiertos.back();
        AbonoPrevio& pv = previos_[static_cast<std::size_t>(iPrevio)];
        const Centavos usar = std::min(pv.monto, Saldo());
        if (usar > 0) {
            cli.previosAbiertos.pop_back();
            // Posted one minute before the payment and ungrouped, so it is a separate payment that
            // comes first; its principal goes back to the prior payment.
            const int principal = Asentar(d, t - 60, usar, 10, "Abono Previo: " + std::to_string(pv.codigo),
                                          "Código " + std::to_string(pv.codigo), pv.codigo, false, cobrador);
            pv.abono = principal;
            pv.diaAsignacion = dia;
            // The original keeps its full amount; the unused part becomes a new open prior
            // payment, so 50000 against a balance of 30000 leaves a new one of 20000.
            if (pv.monto > usar) {
                // The rest stays open as a new prior payment.
                AbonoPrevio resto;
                resto.codigo = static_cast<int>(previos_.size()) + 1;
                resto.cliente = doc.cliente;
                resto.dia = dia;
                resto.monto = pv.monto - usar;
                resto.descripcion = "Resto del abono Código " + std::to_string(pv.codigo);
                resto.medio = 10;
                resto.usuario = cobrador;
                previos_.push_back(resto);
                cli.previosAbiertos.push_back(static_cast<int>(previos_.size()) - 1);
            }
        }
    }

    const Centavos saldo = Saldo();
    if (saldo <= 0) return;
    // The last step pays the whole balance; earlier steps and uncollectable documents pay 30–70 %
    // rounded down to whole bolívares, at least 100 centavos: 123456 × 0.5 gives 61700.
    Centavos monto = saldo;
    const bool ultimo = paso + 1 == pasos;
    if (!ultimo || doc.incobrable) monto = std::max<Centavos>(100, (static_cast<Centavos>(static_cast<double>(saldo) * a.Real(0.3, 0.7)) / 100) * 100);
    // Local documents pay cash six times in ten; otherwise 85 % use the client's usual medium and
    // the rest one of 0–4.
    const int medio = doc.local && a.Prob(0.6) ? 0 : (a.Prob(0.85) ? cli.medio : static_cast<int>(a.Entre(0, 4)));
    std::string cheque, banco;
    // Cheque text by medium: "0" for cash, 8, 6, 6 or 10 digits for media 1 to 4, 12 for any
    // other, each with a random bank.
    switch (medio) {
    case 0: cheque = "0"; banco = "EFECTIVO"; break;
    case 1: cheque = Digitos(a, 8); banco = Banco(a); break;
    case 2:
    case 3: cheque = Digitos(a, 6); banco = Banco(a); break;
    case 4: cheque = Digitos(a, 10); banco = Banco(a); break;
    default: cheque = Digitos(a, 12); banco = Banco(a); break;
    }
    const int principal = Asentar(d, t, monto, medio, cheque, banco, 0, true, cobrador);
    // Now and then the client pays more: the surplus is a prior payment.
    if (ultimo && principal && a.Prob(0.015)) {
        AbonoPrevio pv;
        pv.codigo = static_cast<int>(previos_.size()) + 1;
        pv.cliente = doc.cliente;
        pv.dia = dia;
        // A surplus of 1 to 80 × 10000 centavos, 100 to 8000 bolívares, left open and tied to the
        // posting's principal.
        pv.monto = a.Entre(1, 80) * 10000;
        pv.descripcion = "Sobrante del abono " + std::to_string(principal);
        pv.externo = principal;
        pv.medio = medio;
        pv.usuario = cobrador;
        previos_.push_back(pv);
        cli.previosAbiertos.push_back(static_cast<int>(previos_.size()) - 1);
    }
}

// Interest note on a document: 1–3 % of the first row's taxable base, taxed by that row's
// alícuota, paid in full 3–30 days later.
void Planta::NotaDebitoNueva(Momento t, int d) {
    Azar& a = azar_;
    Documento& doc = documentos_[static_cast<std::size_t>(d)];
    if (doc.anulado) return;
    const FilaVenta& f = ventas_[static_cast<std::size_t>(doc.filas[0])];
    NotaDebito nd;
    nd.codigo = static_cast<int>(notasDebito_.size()) + 1;
    nd.venta = f.codigo;
    nd.dia = Calendario::Dia(t);
    nd.control = ++nControl_;
    nd.monto = std::llround(static_cast<double>(f.baseGravada) * a.Real(0.01, 0.03));
    nd.impuesto = std::llround(static_cast<double>(nd.monto) * (f.alicuota == 11 ? 0.08 : kIVA / 100.0));
    notasDebito_.push_back(nd);
    Programar(MomentoPago(doc.cliente, nd.dia + static_cast<int>(a.Entre(3, 30))), Tipo::PagoNotaDebito, nd.codigo);
}

// Pays the note in full in one line of the note payments' own series, by user 9 with medium 7.
void Planta::PagoNotaDebito(Momento t, int n) {
    Azar& a = azar_;
    NotaDebito& nd = notasDebito_[static_cast<std::size_t>(n - 1)];
    Abono ab;
    ab.codigo = static_cast<int>(abonosNota_.size()) + 1;
    ab.documento = nd.codigo;
    ab.dia = Calendario::Dia(t);
    ab.monto = nd.monto + nd.impuesto;
    ab.cheque = Digitos(a, 12);
    ab.banco = Banco(a);
    ab.medio = 7;
    ab.principal = ab.codigo;
    ab.usuario = 9;
    abonosNota_.push_back(ab);
    nd.cancelada = true;
    nd.diaCancelacion = ab.dia;
}

// ------------------------------------------------------------------ receptions

void Planta::RecepcionNueva(Momento t) {
    // A truck arrives: its kind, goods and load are drawn now, and the loaded weighing follows
    // 2–15 minutes later.
    Azar& a = azar_;
    Recepcion r;
    r.codigo = static_cast<int>(recepciones_.size()) + 1;
    r.numero = ++nRecepcion_;
    r.dia = Calendario::Dia(t);
    const double k = a.Real();
    // 70 % raw material, 12 % bulk feed, 18 % sacked feed.
    r.tipo = k < 0.70 ? 1 : k < 0.82 ? 2 : 3;
    r.proveedor = static_cast<int>(a.Entre(1, proveedores_));
    r.chofer = static_cast<int>(a.Entre(1, static_cast<std::int64_t>(choferes_.size())));
    r.vehiculo = static_cast<int>(a.Entre(1, static_cast<std::int64_t>(vehiculos_.size())));
    r.lugar = static_cast<int>(a.Entre(1, lugares_));
    r.guia = "GT-" + Digitos(a, 7);
    r.usuario = static_cast<int>(a.Entre(6, 8));
    r.tara = vehiculos_[static_cast<std::size_t>(r.vehiculo - 1)].tara;
    if (r.tipo == 1) {
        r.producto = a.Uno(materias_);
        r.carga = static_cast<double>(a.Entre(800, 3400) * 10);
    } else if (r.tipo == 2) {
        // Bulk receptions draw only bulk feeds of group 0.
        r.producto = alimentosLista_[0][0][static_cast<std::size_t>(alimentos_[0][0].Elegir(a))];
        r.carga = static_cast<double>(a.Entre(600, 2800) * 10);
    } else {
        // Sacked receptions bring one to five items of either group, 100–900 sacks each; unidades
        // and carga sum them.
        const int n = static_cast<int>(a.Entre(1, 5));
        for (int i = 0; i < n; ++i) {
            ItemRecepcion it;
            it.codigo = static_cast<int>(items_.size()) + 1;
            it.recepcion = r.codigo;
            const std::size_t g = static_cast<std::size_t>(a.Entre(0, 1));
            it.producto = alimentosLista_[1][g][static_cast<std::size_t>(alimentos_[1][g].Elegir(a))];
            it.sacos = static_cast<int>(a.Entre(10, 90) * 10);
            it.kilos = it.sacos * productos_[static_cast<std::size_t>(it.producto - 1)].lote;
            r.unidades += it.sacos;
            r.carga += it.kilos;
            r.items.push_back(static_cast<int>(items_.size()));
            items_.push_back(it);
        }
        // A product is named on the reception only when there is a single item; otherwise it stays
        // 0.
        if (n == 1) r.producto = items_.back().producto;
    }
    // The external weight is the load ±1 %, in whole kilos.
    r.pesoExt = static_cast<int>(std::lround(r.carga * a.Real(0.99, 1.01)));
    recepciones_.push_back(r);
    Programar(t + a.Entre(120, 900), Tipo::RecepcionEntrada, r.codigo);
}

void Planta::RecepcionEntrada(Momento t, int i) {
    Azar& a = azar_;
    Recepcion& r = recepciones_[static_cast<std::size_t>(i - 1)];
    // Loaded weight: tare plus load ±80 kg in tens.
    r.pesoInicial = r.tara + r.carga + static_cast<double>(a.Entre(-8, 8) * 10);
    r.inicial = t;
    Programar(t + a.Entre(2400, 4 * 3600), Tipo::RecepcionSalida, r.codigo);
}

void Planta::RecepcionSalida(Momento t, int i) {
    Azar& a = azar_;
    Recepcion& r = recepciones_[static_cast<std::size_t>(i - 1)];
    const int dia = Calendario::Dia(t);
    // The entry moment on a ticket: the exit's date with the entry's time of day.
    const Momento entrada = static_cast<Momento>(dia) * kDia + r.inicial % kDia;
    // Each ticket makes one stock entry of its net kilos; observacion holds the ticket number in
    // eight digits.
    auto NuevaEntrada = [&](const Ticket& tk) {
        Entrada e;
        e.codigo = static_cast<int>(entradas_.size()) + 1;
        e.producto = tk.producto;
        e.dia = dia;
        // fabs because reception tickets go from loaded to empty, so final minus initial is
        // negative.
        e.kilos = std::nearbyint(std::fabs(tk.pesoFinal - tk.pesoInicial));
        e.observacion = Ocho(tk.numero);
        e.registroAux01 = tk.codigo;
        e.usuario = tk.usuario;
        r.entradas.push_back(static_cast<int>(entradas_.size()));
        entradas_.push_back(e);
    };
    // Raw material and bulk: one ticket for the whole unload, whose code the reception keeps.
    if (r.tipo != 3) {
        // Empty weight is the tare ±50 kg.
        r.pesoFinal = r.tara + static_cast<double>(a.Entre(-5, 5) * 10);
        Ticket tk;
        tk.codigo = static_cast<int>(tickets_.size()) + 1;
        tk.numero = NuevoTicket(false);
        tk.proveedor = r.proveedor;
        tk.chofer = r.chofer;
        tk.vehiculo = r.vehiculo;
        tk.producto = r.producto;
        tk.usuario = static_cast<int>(a.Entre(6, 8));
        tk.pesoInicial = r.pesoInicial;
        tk.pesoFinal = r.pesoFinal;
        tk.entrada = entrada;
        tk.salida = t;
        tk.recepcion = r.codigo;
        r.ticket = tk.codigo;
        r.tickets.push_back(static_cast<int>(tickets_.size()));
        tickets_.push_back(tk);
        NuevaEntrada(tk);
        r.final_ = t;
        // 2 % of these are annulled 1–48 hours later; sacked receptions are not.
        if (a.Prob(0.02)) Programar(t + a.Entre(3600, 48 * 3600), Tipo::RecepcionAnular, r.codigo);
        return;
    }
    // Sacks: one ticket and one stock entry per item, unloaded one after the
    // other from the entry weight.
    double peso = r.pesoInicial;
    const int usuario = static_cast<int>(a.Entre(6, 8));
    int posicion = 0;
    for (int x : r.items) {
        ItemRecepcion& it = items_[static_cast<std::size_t>(x)];
        Ticket tk;
        tk.codigo = static_cast<int>(tickets_.size()) + 1;
        tk.numero = NuevoTicket(false);
        tk.proveedor = r.proveedor;
        tk.chofer = r.chofer;
        tk.vehiculo = r.vehiculo;
        tk.producto = it.producto;
        tk.usuario = usuario;
        tk.pesoInicial = peso;
        // Each item subtracts its kilos from the running weight, and the next ticket starts where
        // this one ended.
        tk.pesoFinal = peso - it.kilos;
        tk.entrada = r.inicial;
        tk.salida = t;
        tk.recepcion = r.codigo;
        tk.recepcionDetalle = it.codigo;
        peso = tk.pesoFinal;
        it.posicion = ++posicion;
        r.tickets.push_back(static_cast<int>(tickets_.size()));
        tickets_.push_back(tk);
        NuevaEntrada(tk);
    }
    // The final empty weighing is the tare ±60 kg, apart from the item tickets.
    r.pesoFinal = r.tara + static_cast<double>(a.Entre(-6, 6) * 10);
    r.final_ = t;
}

// Marks the reception, its tickets and its entries; annulled entries are written with zero kilos
// and "Anulado".
void Planta::RecepcionAnular(int i) {
    Recepcion& r = recepciones_[static_cast<std::size_t>(i - 1)];
    r.anulado = true;
    for (int t : r.tickets) tickets_[static_cast<std::size_t>(t)].anulado = true;
    for (int e : r.entradas) entradas_[static_cast<std::size_t>(e)].anulada = true;
}

// ------------------------------------------------------------------ production

// A bagging run ends: its sacks enter stock. The stock entry and the
// production record point at each other, as the production register saves them.
void Planta::ProduccionNueva(Momento t) {
    // Productions draw only from their own stream.
    Azar& a = azarProduccion_;
    // 25 % reduced-VAT sacked feeds; within the list each product is equally likely, not weighted
    // by popularity.
    const int m = a.Prob(0.25) ? 1 : 0;
    const std::vector<int>& lista = alimentosLista_[1][m];
    const Producto& p = productos_[static_cast<std::size_t>(lista[static_cast<std::size_t>(a.Entre(0, static_cast<std::int64_t>(lista.size()) - 1))] - 1)];
    Produccion x;
    x.codigo = static_cast<int>(producciones_.size()) + 1;
    x.dia = Calendario::Dia(t);
    x.usuario = static_cast<int>(a.Entre(6, 8));
    x.operador = static_cast<int>(a.Entre(1, static_cast<std::int64_t>(operadores_.size())));
    // Places 7 and up, the ones Escribir names GALPÓN.
    x.lugar = static_cast<int>(a.Entre(7, lugares_));
    x.maquina = static_cast<int>(a.Entre(1, maquinas_));
    x.producto = p.codigo;
    x.sacos = static_cast<int>(a.Entre(20, 600));
    x.kilos = x.sacos * p.lote;
    // The run started 30 minutes to 3 hours before it ended.
    x.inicial = t - a.Entre(1800, 3 * 3600);
    x.final_ = t;
    // 70 % carry an order number such as "OP-00000012" for code 12; the rest "-".
    x.orden = a.Prob(0.7) ? "OP-" + Ocho(x.codigo) : "-";
    Entrada e;
    e.codigo = static_cast<int>(entradas_.size()) + 1;
    e.producto = p.codigo;
    e.dia = x.dia;
    e.sacos = x.sacos;
    e.kilos = x.kilos;
    e.registroAux01 = x.operador;
    e.registroAux02 = x.lugar;
    e.registroAux03 = x.maquina;
    e.usuario = x.usuario;
    e.producido = t;
    e.produccion = x.codigo;
    // The entry's code is known before push_back, so the two records point at each other.
    x.entrada = e.codigo;
    entradas_.push_back(e);
    producciones_.push_back(x);
}

// ------------------------------------------------------------------ the run

void Planta::Simular() {
    // Masters first, then each day's orders, receptions and productions are scheduled by day
    // weight, then the queue runs in time order while events schedule their follow-ups into it.
    Maestros();
    Azar& a = azar_;
    // Work per day: Monday to Friday full, Saturday half, Sunday closed, the
    // year-end week slow; a seasonal wave and a plant that grows 50 % in five years.
    std::vector<double> peso(static_cast<std::size_t>(cal_.dias));
    double total = 0;
    for (int d = 0; d < cal_.dias; ++d) {
        const QDate dia = cal_.primero.addDays(d);
        // Sunday 0, Saturday 0.45, other days 1.
        double w = cal_.semana[static_cast<std::size_t>(d)] == 7 ? 0 : cal_.semana[static_cast<std::size_t>(d)] == 6 ? 0.45 : 1.0;
        // The year-end days checked here work at a fifth.
        if ((dia.month() == 12 && dia.day() >= 24) || (dia.month() == 1 && dia.day() == 1)) w *= 0.2;
        w *= 1.0 + 0.12 * std::sin(2 * M_PI * d / 365.0);
        // Growth from 0.8 on day 0 to close to 1.2 on the last day; the sine above adds ±12 % over
        // a 365-day period.
        w *= 0.8 + 0.4 * d / cal_.dias;
        peso[static_cast<std::size_t>(d)] = w;
        total += w;
    }
    // Totals for the whole period, shared out by the day weights.
    const double pedidos = static_cast<double>(tamano_.pedidos) * escala_, recepciones = static_cast<double>(tamano_.recepciones) * escala_,
                 producciones = static_cast<double>(tamano_.producciones) * escala_;
    // Running sums of fractional expected counts; each day schedules up to the whole part of its
    // sum, so fractions carry over. At 2.4 a day: 2, then 2 (4.8), then 3 (7.2).
    double acumP = 0, acumR = 0, acumX = 0;
    long long hechosP = 0, hechosR = 0, hechosX = 0;
    for (int d = 0; d < cal_.dias; ++d) {
        acumP += pedidos * peso[static_cast<std::size_t>(d)] / total;
        acumR += recepciones * peso[static_cast<std::size_t>(d)] / total;
        acumX += producciones * peso[static_cast<std::size_t>(d)] / total;
        const Momento inicio = static_cast<Momento>(d) * kDia;
        // Orders between 06:30 and 16:30, receptions between 05:00 and 19:00, productions between
        // 09:00 and 18:00 from their own stream.
        for (; hechosP < static_cast<long long>(acumP); ++hechosP) Programar(inicio + 6 * 3600 + 1800 + a.Entre(0, 10 * 3600), Tipo::PedidoNuevo, 0);
        for (; hechosR < static_cast<long long>(acumR); ++hechosR) Programar(inicio + 5 * 3600 + a.Entre(0, 14 * 3600), Tipo::RecepcionNueva, 0);
        for (; hechosX < static_cast<long long>(acumX); ++hechosX)
            Programar(inicio + 9 * 3600 + azarProduccion_.Entre(0, 9 * 3600), Tipo::ProduccionNueva, 0);
    }

    while (!cola_.empty()) {
        const Evento e = cola_.top();
        cola_.pop();
        // The queue runs in time order, so every event after this is dropped too, and follow-ups
        // of dropped events are never scheduled.
        if (e.t > cal_.corte) continue;  // after "now": it has not happened yet
        switch (e.tipo) {
        case Tipo::PedidoNuevo: PedidoNuevo(e.t); break;
        case Tipo::Anular: Anular(e.t, e.a); break;
        case Tipo::Autorizar: Autorizar(e.t, e.a); break;
        case Tipo::PesarGranel: PesarGranel(e.t, e.a, e.b); break;
        case Tipo::ConfirmarGranel: ConfirmarGranel(e.t, e.a); break;
        case Tipo::ConfirmarSacos: ConfirmarSacos(e.t, e.a); break;
        case Tipo::AutorizarDiferencia: AutorizarDiferencia(e.t, e.a); break;
        case Tipo::Facturar: Facturar(e.t, e.a); break;
        case Tipo::AnularFactura: AnularFactura(e.a); break;
        case Tipo::Pago: Pago(e.t, e.a, e.b, e.c); break;
        case Tipo::NotaDebitoNueva: NotaDebitoNueva(e.t, e.a); break;
        case Tipo::PagoNotaDebito: PagoNotaDebito(e.t, e.a); break;
        case Tipo::RecepcionNueva: RecepcionNueva(e.t); break;
        case Tipo::RecepcionEntrada: RecepcionEntrada(e.t, e.a); break;
        case Tipo::RecepcionSalida: RecepcionSalida(e.t, e.a); break;
        case Tipo::RecepcionAnular: RecepcionAnular(e.a); break;
        case Tipo::ProduccionNueva: ProduccionNueva(e.t); break;
        }
    }
}

// ------------------------------------------------------------------ writing

// A value bound to a statement.
struct V {
    // The kind decides which field gets bound.
    enum class K { Nulo, Entero, Real, Texto } k = K::Nulo;
    long long i = 0;
    double d = 0;
    // s points at a caller's string, which must live until Fila has bound it; propio owns its
    // text.
    const std::string* s = nullptr;
    std::string propio;
    V() = default;
    // nullptr gives NULL.
    V(std::nullptr_t) {}
    V(int x) : k(K::Entero), i(x) {}
    V(long x) : k(K::Entero), i(x) {}
    V(long long x) : k(K::Entero), i(x) {}
    // bool binds as 0 or 1.
    V(bool x) : k(K::Entero), i(x ? 1 : 0) {}
    V(double x) : k(K::Real), d(x) {}
    // An lvalue text is read where it is; a temporary one is kept.
    V(const std::string& x) : k(K::Texto), s(&x) {}
    V(std::string&& x) : k(K::Texto), propio(std::move(x)) {}
    V(const char* x) : k(K::Texto), propio(x) {}
};
// NULL when the number is 0.
V NuloSiCero(int x) { return x == 0 ? V() : V(x); }
// Empty text becomes NULL; otherwise a pointer to x, which must outlive the row.
V NuloSiVacio(const std::string& x) { return x.empty() ? V() : V(x); }

class Archivo {
public:
    // Opens an existing file for writing without creating it; CrearBases in GenerarDatos makes the
    // files. The transaction begun here lasts until Terminar.
    explicit Archivo(const QString& ruta) {
        const QByteArray r = ruta.toUtf8();
        if (sqlite3_open_v2(r.constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("No se pudo abrir " + ruta.toStdString());
        // The data is written once into a new file: no journal, no syncs.
        Ejecutar("PRAGMA journal_mode=OFF");
        Ejecutar("PRAGMA synchronous=OFF");
        // A negative cache size is in kibibytes: 256 MiB.
        Ejecutar("PRAGMA cache_size=-262144");
        Ejecutar("BEGIN");
    }
    // Closing without Terminar leaves the transaction uncommitted.
    ~Archivo() { sqlite3_close(db_); }
    void Terminar() {
        Ejecutar("COMMIT");
    }
    void Ejecutar(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::string e = error ? error : "?";
            sqlite3_free(error);
            throw std::runtime_error(e + " en: " + sql);
        }
    }
    sqlite3* db_ = nullptr;
};

// An INSERT prepared once and run for every row.
class Tabla {
public:
    // Builds INSERT INTO "tabla" ("c1", "c2") VALUES (?, ?) with quoted names, so accents and
    // spaces in names pass; a bad table or column fails here, before any row.
    Tabla(Archivo& a, const std::string& tabla, const std::vector<std::string>& columnas, std::vector<std::pair<std::string, long long>>& cuenta)
        : a_(a), nombre_(tabla), cuenta_(cuenta) {
        std::string sql = "INSERT INTO \"" + tabla + "\" (", marcas;
        for (std::size_t i = 0; i < columnas.size(); ++i) {
            sql += (i ? ", \"" : "\"") + columnas[i] + "\"";
            marcas += i ? ", ?" : "?";
        }
        sql += ") VALUES (" + marcas + ")";
        if (sqlite3_prepare_v2(a.db_, sql.c_str(), -1, &st_, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sqlite3_errmsg(a.db_)) + " en: " + sql);
        n_ = static_cast<int>(columnas.size());
    }
    ~Tabla() {
        sqlite3_finalize(st_);
        // Each table reports its count as it is destroyed, so in a block with several tables the
        // last one declared is reported first.
        cuenta_.push_back({nombre_, filas_});
    }
    void Fila(std::initializer_list<V> valores) {
        // A row with the wrong number of values stops everything before anything is bound.
        if (static_cast<int>(valores.size()) != n_) throw std::runtime_error("Columnas de más o de menos en " + nombre_);
        int i = 0;
        for (const V& v : valores) {
            ++i;
            switch (v.k) {
            case V::K::Nulo: sqlite3_bind_null(st_, i); break;
            case V::K::Entero: sqlite3_bind_int64(st_, i, v.i); break;
            case V::K::Real: sqlite3_bind_double(st_, i, v.d); break;
            case V::K::Texto: {
                const std::string& s = v.s ? *v.s : v.propio;
                // SQLITE_TRANSIENT makes SQLite copy the text, so V's pointer is needed only
                // during the call.
                sqlite3_bind_text(st_, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (sqlite3_step(st_) != SQLITE_DONE) throw std::runtime_error(std::string(sqlite3_errmsg(a_.db_)) + " en " + nombre_);
        // Reset lets the same statement run the next row; all values are bound again each time.
        sqlite3_reset(st_);
        ++filas_;
    }

private:
    Archivo& a_;
    std::string nombre_;
    std::vector<std::pair<std::string, long long>>& cuenta_;
    sqlite3_stmt* st_ = nullptr;
    int n_ = 0;
    long long filas_ = 0;
};

// 123456 centavos is 1234.56.
double Monto(Centavos c) { return static_cast<double>(c) / 100.0; }

void Planta::Escribir(const QString& carpeta, const QString& contrasena) {
    const QString base = QDir(carpeta).absolutePath() + QLatin1Char('/');
    // Values drawn only here, such as seller and provider names and credit limits, come from a new
    // stream seeded from the simulation's, so they leave the simulated history as it is.
    Azar a(azar_.Siguiente());
    // The last day of the data, used as the products' modification date.
    const std::string hoy = cal_.texto[static_cast<std::size_t>(cal_.dias - 1)];
    // kNinguno becomes NULL, any other moment "YYYY-MM-DD hh:mm:ss".
    auto Texto = [&](Momento t) { return t == kNinguno ? V() : V(cal_.TextoMomento(t)); };

    // ---------------------------------------------------------- main file
    {
        Archivo m(base + NombreArchivo(BD::Principal));
        {
            // Office users; they log in with passwords given by the company,
            // none is written here. The first account takes the one given to
            // the generator, if any.
            if (contrasena.isEmpty()) m.Ejecutar("UPDATE Usuarios SET Pasword = NULL WHERE Código = 1");
            else {
                // The password is bound, not pasted into the SQL; user 1's row is updated, not
                // inserted.
                sqlite3_stmt* st = nullptr;
                sqlite3_prepare_v2(m.db_, "UPDATE Usuarios SET Pasword = ? WHERE Código = 1", -1, &st, nullptr);
                const QByteArray c = contrasena.toUtf8();
                sqlite3_bind_text(st, 1, c.constData(), c.size(), SQLITE_TRANSIENT);
                sqlite3_step(st);
                sqlite3_finalize(st);
            }
            Tabla t(m, "Usuarios", {"Código", "Nombre", "Pasword", "NegarAgregar", "NegarModificar", "NegarEliminar"}, filas);
            // Users 6 to 9 may not delete.
            for (int u = 2; u <= kUsuarios; ++u) t.Fila({u, kNombresUsuarios[u - 1], nullptr, 0, 0, u >= 6 ? 1 : 0});
        }
        {
            Tabla t(m, "Vendedor", {"Código", "Nombre", "COD_VEND", "Inhabilitado"}, filas);
            // Sellers are written from code 2 to vendedores_; clients draw theirs from 1 to
            // vendedores_.
            for (int v = 2; v <= vendedores_; ++v) {
                char cod[16];
                std::snprintf(cod, sizeof cod, "%03d", v);
                t.Fila({v, NombrePersona(a), std::string(cod), a.Prob(0.1)});
            }
        }
        {
            Tabla t(m, "Formas_Pago", {"Código", "Nombre", "DuraciónDías"}, filas);
            // Terms 2–4 with the days of Facturar's plazo table.
            t.Fila({2, "CRÉDITO 15 DÍAS", 15});
            t.Fila({3, "CRÉDITO 30 DÍAS", 30});
            t.Fila({4, "CRÉDITO 45 DÍAS", 45});
        }
        {
            Tabla z(m, "Zonas", {"Código", "Nombre"}, filas);
            const char* zonas[] = {"CENTRO", "OCCIDENTE", "LLANOS", "ORIENTE", "ANDES", "CAPITAL", "CENTRO OCCIDENTE"};
            // Zones 2–8 and groups 2–5 are written; clients draw from 1 up to the same tops.
            for (int i = 0; i < 7; ++i) z.Fila({i + 2, zonas[i]});
            Tabla g(m, "GruposClientes", {"Código", "Nombre"}, filas);
            const char* grupos[] = {"AVÍCOLAS", "PORCINOS", "GANADEROS", "DISTRIBUIDORES"};
            for (int i = 0; i < 4; ++i) g.Fila({i + 2, grupos[i]});
        }
        {
            Tabla c(m, "CategoríasProductos", {"Código", "Nombre"}, filas);
            c.Fila({1, "MATERIA PRIMA"});
            c.Fila({2, "PRODUCTO TERMINADO"});
            Tabla s(m, "SubCategoríasProductos", {"Código", "Nombre"}, filas);
            // One subcategory per species, then INSUMOS after them for raw materials.
            for (int e = 1; e <= CuantasEspecies(); ++e) s.Fila({e, NombreEspecie(e)});
            s.Fila({CuantasEspecies() + 1, "INSUMOS"});
            Tabla u(m, "UnidadesProductos", {"Código", "Nombre"}, filas);
            u.Fila({1, "KILOGRAMO"});
            u.Fila({2, "SACO"});
        }
        {
            // Prices and costs in Productos are those of the last day, and the dollar costs divide
            // by that day's rate.
            const double tasa = Tasa(cal_.dias - 1);
            Tabla t(m, "Productos", {"Código", "COD_PROD", "Nombre", "Categoría", "SubCategoría01", "Unidad", "TamañoLote", "Inhabilitado",
                                     "ExcentoImpuesto", "Marca01", "Importado", "CostoPrevisto", "Costo2", "Costo3", "PrecioSugerido",
                                     "PrecioSugeridoAdic001", "PrecioSugeridoAdic002", "PrecioSugeridoAdic003", "PrecioSugeridoAdic004",
                                     "PrecioADollar", "ModificadoEl"},
                    filas);
            for (const Producto& p : productos_) {
                const double precio = PrecioBs(p, cal_.dias - 1);
                const double costo = Redondeo2(precio * 0.78);
                // Suggested prices beside the base: +5 %, +10 %, −3 % and −5 %.
                t.Fila({p.codigo, p.cod, p.nombre, p.categoria, p.sub, p.unidad, p.lote, p.inhabilitado, p.exento, p.marca01, p.importado,
                        costo, Redondeo2(costo / tasa), Redondeo2(costo / tasa), precio, Redondeo2(precio * 1.05), Redondeo2(precio * 1.10),
                        Redondeo2(precio * 0.97), Redondeo2(precio * 0.95), Redondeo2(p.dolaresKilo), hoy + " 07:00:00"});
            }
        }
        {
            Tabla t(m, "Proveedores", {"Código", "Nombre", "RIF", "Nit", "Teléfono", "Dirección", "COD_PROV", "JurídicoNatural", "Inactivo"}, filas);
            // Providers exist only here; receptions drew codes from 1 to proveedores_, matching
            // these rows.
            for (int p = 1; p <= proveedores_; ++p) {
                char cod[16];
                std::snprintf(cod, sizeof cod, "PR%04d", p);
                t.Fila({p, NombreEmpresa(a), "J-" + std::to_string(a.Entre(29000000, 50999999)) + "-" + std::to_string(a.Entre(0, 9)), "-",
                        Telefono(a, false), Direccion(a), std::string(cod), 1, a.Prob(0.05)});
            }
        }
        {
            Tabla t(m, "Clientes", {"Código", "Nombre", "RIF", "Nit", "Teléfono", "Dirección", "Email", "Contacto", "TeléfonoContacto",
                                    "CargoContacto", "COD_CLI", "Inactivo", "Vendedor", "TipoPago", "PrecioPorDefecto", "Zona", "Grupo",
                                    "MontoLímiteCrédito", "CantidadFacturasCredito", "NombreReal", "JurídicoNatural", "DomiciliadoResidente",
                                    "TipoContribuyente", "FechaRegistro"},
                    filas);
            int c = 0;
            for (const Cliente& k : clientes_) {
                ++c;
                // Cash clients get no credit limit and no credit invoices, others a limit of
                // 50000–2000000 and five; special clients are contributor type 2.
                t.Fila({c, k.nombre, k.rif, "-", k.telefono, k.direccion, NuloSiVacio(k.email), k.contacto, k.telefonoContacto,
                        k.juridico ? "COMPRAS" : "PROPIETARIO", NuloSiVacio(k.codCli), k.inactivo, k.vendedor, k.tipoPago, 1, k.zona, k.grupo,
                        k.tipoPago == 1 ? 0.0 : static_cast<double>(a.Entre(5, 200) * 10000), k.tipoPago == 1 ? 0 : 5, k.nombre, k.juridico,
                        1, k.especial ? 2 : 1, k.registro});
            }
        }
        {
            Tabla t(m, "Ventas", {"Código", "ModeloFactura", "Factura", "Control", "Local", "Cliente", "Fecha", "Hora", "FechaElaboración",
                                  "ORD_COMP", "CampoTextoAdic01", "CódigoSincronización", "Vendedor", "FormaPago", "Alícuota", "Cancelada",
                                  "FechaCancelación", "Anulada", "Impresa", "Imprimir", "Indicador", "IVARetenido", "PorcRetIVA",
                                  "Comprobante", "FechaComprobante", "FechaComprobanteLibro", "MontoEnDollar", "TotalEnLetras", "Cheque",
                                  "TipoMoneda", "NotaEntrega", "NúmeroZ", "MáquinaFiscal", "Usuario"},
                    filas);
            for (const FilaVenta& f : ventas_) {
                // Both voucher dates are the day the withholding was posted, NULL without
                // withholding.
                const V comp = f.diaComprobante < 0 ? V() : V(cal_.texto[static_cast<std::size_t>(f.diaComprobante)]);
                t.Fila({f.codigo, f.modelo, f.factura, f.control, f.local, f.cliente, cal_.Texto(f.t), Calendario::Hora(f.t),
                        cal_.TextoMomento(f.t), f.ordComp, f.numeroPedido, f.pedido, f.vendedor, f.formaPago, f.alicuota, f.cancelada,
                        f.diaCancelacion < 0 ? V() : V(cal_.texto[static_cast<std::size_t>(f.diaCancelacion)]), f.anulada, f.impresa, 0, 0,
                        f.ivaRetenido, f.ivaRetenido ? 75.0 : 0.0, NuloSiVacio(f.comprobante), comp, comp, 0.0, " ", "0", 2, " ", 0, 0,
                        f.usuario});
            }
        }
        {
            Tabla t(m, "VentasDetalles", {"Código", "Venta", "Producto", "Cantidad", "CantidadDecimal", "Precio", "Costo", "PrecioDollar",
                                          "Ordenar", "NoMostrarEnFactura", "PorcentTerceros", "Almacén", "CódigoSincronización", "TipoPrecio"},
                    filas);
            // Cantidad is the sacks (0 on bulk), CantidadDecimal the kilos, and the sync code the
            // order line.
            for (const DetalleVenta& d : detalles_)
                t.Fila({d.codigo, d.venta, d.producto, d.sacos, d.kilos, d.precio, d.costo, d.precioDolar, d.ordenar, 0, 0.0, 0,
                        d.detallePedido, 0});
        }
        {
            Tabla t(m, "NotaDébitoVenta", {"Código", "Venta", "Fecha", "Número", "Control", "Observación", "Monto", "MontoExcento", "Imprimir",
                                           "Impresa", "FechaComprobante", "FechaComprobanteLibro", "MontoEnDollar", "Cancelada",
                                           "FechaCancelación", "Indicador", "Anulada"},
                    filas);
            // Número is the note's code as text; amounts are in bolívares.
            for (const NotaDebito& n : notasDebito_)
                t.Fila({n.codigo, n.venta, cal_.texto[static_cast<std::size_t>(n.dia)], std::to_string(n.codigo), std::to_string(n.control),
                        "INTERESES DE MORA", Monto(n.monto), 0.0, 0, 1, "2000-01-01", "2000-01-01", 0.0, n.cancelada,
                        n.diaCancelacion < 0 ? V() : V(cal_.texto[static_cast<std::size_t>(n.diaCancelacion)]), 0, 0});
        }
        {
            Tabla t(m, "NotaCréditoVenta", {"Código", "Usuario", "Venta", "Fecha", "Número", "Control", "Observación", "Monto", "MontoExcento",
                                            "PorcentTerceros", "MáquinaFiscal", "DescuentoFactura", "MontoEnLetrasNota", "Imprimir", "Impresa",
                                            "FechaComprobante", "FechaComprobanteLibro", "Indicador"},
                    filas);
            for (const NotaCredito& n : notasCredito_)
                t.Fila({n.codigo, n.usuario, n.venta, cal_.texto[static_cast<std::size_t>(n.dia)], std::to_string(n.codigo),
                        std::to_string(n.control), "DESCUENTO POR PRONTO PAGO", Monto(n.monto), 0.0, 0.0, 0, 0.0, "-", 0, 1, "2000-01-01",
                        "2000-01-01", 0});
        }
        // Shared columns of both payment tables; each inserts its document column right after
        // Código.
        const std::vector<std::string> columnasAbono = {"Código", "Fecha", "Monto", "Cheque", "Banco", "TipoMecanismo", "AbonoPrincipal",
                                                        "CódigoExterno", "Descrip", "Usuario", "MontoDollar", "EquivalenteDollar"};
        {
            std::vector<std::string> c = columnasAbono;
            c.insert(c.begin() + 1, "Venta");
            Tabla t(m, "AbonosVenta", c, filas);
            for (const Abono& b : abonos_)
                t.Fila({b.codigo, b.documento, cal_.texto[static_cast<std::size_t>(b.dia)], Monto(b.monto), b.cheque, b.banco, b.medio,
                        b.principal, NuloSiCero(b.externo), nullptr, b.usuario, 0.0, 0.0});
        }
        {
            std::vector<std::string> c = columnasAbono;
            c.insert(c.begin() + 1, "Nota");
            Tabla t(m, "AbonoNotaDébitoVenta", c, filas);
            for (const Abono& b : abonosNota_)
                t.Fila({b.codigo, b.documento, cal_.texto[static_cast<std::size_t>(b.dia)], Monto(b.monto), b.cheque, b.banco, b.medio,
                        b.principal, nullptr, nullptr, b.usuario, 0.0, 0.0});
        }
        {
            Tabla t(m, "AbonoPrevioVenta", {"Código", "Cliente", "Abono", "Fecha", "FechaAsignación", "Monto", "Descripción", "CódigoExterno",
                                            "TipoMecanismo", "Concepto", "Usuario", "MontoDollar", "Nombre"},
                    filas);
            // Abono is 0 while the prior payment is open.
            for (const AbonoPrevio& p : previos_)
                t.Fila({p.codigo, p.cliente, p.abono, cal_.texto[static_cast<std::size_t>(p.dia)],
                        p.diaAsignacion < 0 ? V() : V(cal_.texto[static_cast<std::size_t>(p.diaAsignacion)]), Monto(p.monto), p.descripcion,
                        NuloSiCero(p.externo), p.medio, 0, p.usuario, 0.0, clientes_[static_cast<std::size_t>(p.cliente - 1)].nombre});
        }
        {
            Tabla t(m, "Entrada", {"Código", "Producto", "Fecha", "Cantidad", "CantidadDecimal", "Observación", "Almacén", "RegistroAux01",
                                   "RegistroAux02", "RegistroAux03", "Usuario", "FechaProducción", "CódigoSincronización", "CampoTextoAux03"},
                    filas);
            // Cantidad is the sacks of a production and 0 for reception entries.
            for (const Entrada& e : entradas_)
                t.Fila({e.codigo, e.producto, cal_.texto[static_cast<std::size_t>(e.dia)], e.sacos, e.anulada ? 0.0 : e.kilos,
                        NuloSiVacio(e.observacion), 0, e.registroAux01, e.registroAux02, e.registroAux03, e.usuario, Texto(e.producido),
                        e.produccion, e.anulada ? V("Anulado") : V()});
        }
        {
            char sql[512];
            // The counters are stored so numbering goes on after the generated documents; the rate
            // is the last day's.
            std::snprintf(sql, sizeof sql,
                          "UPDATE Configuración SET NúmeroGeneralFactura = %d, NúmeroGeneralFacturaControl = %d, "
                          "NúmeroLocalFactura = %d, NúmeroLocalFacturaControl = %d, TasaMonedaEspecial = %.2f",
                          nFactura_, nControl_, nFacturaLocal_, nControlLocal_, Tasa(cal_.dias - 1));
            m.Ejecutar(sql);
        }
        // Commits the main file before the module file is opened.
        m.Terminar();
    }

    // ---------------------------------------------------------- module file
    {
        Archivo m(base + NombreArchivo(BD::Modulo));
        {
            Tabla t(m, "PedidoCliente", {"Código", "Número", "Local", "Cliente", "Fecha", "Observación", "ElaboradoEl", "Usuario", "Vendedor",
                                         "CantidadItems", "TieneGranel", "TieneSacos", "TotalBs", "TotalDollar", "TicketRomana",
                                         "ClienteAnterior", "FechaAnterior", "ModificadoEl", "UsuarioModificado", "Anulado", "Autorizado",
                                         "UsuarioAutorización", "FechaAutorización", "HoraAutorización", "FechaCargar", "Chofer", "Vehiculo",
                                         "PesoInicial", "PesoFinal", "HoraInicial", "HoraFinal", "GuiaTraslado", "ContadorItemPesado",
                                         "NúmeroControlPesado", "PesadoGranel", "PesadoSacos", "Pesado", "NoImprimir", "Diferencia",
                                         "ObservaciónDiferencia", "UsuarioAutorizadorDiferencia", "Facturado", "Venta", "VentaSecundaria"},
                    filas);
            for (const Pedido& p : pedidos_) {
                const std::string& fecha = cal_.Texto(p.creado);
                // FechaAnterior is the creation date when edited; HoraInicial is the empty
                // weighing.
                t.Fila({p.codigo, p.numero, p.local, p.cliente, fecha, NuloSiVacio(p.observacion), cal_.TextoMomento(p.creado), p.usuario,
                        p.vendedor, static_cast<int>(p.lineas.size()), p.granel, p.sacos, 0.0, 0.0, 0, p.editado ? p.clienteAnterior : 0,
                        p.editado ? V(fecha) : V(), Texto(p.modificado), p.usuarioModificado, p.anulado, p.autorizado, p.usuarioAutorizacion,
                        p.autorizado ? V(cal_.Texto(p.autorizado_t)) : V(), Texto(p.autorizado_t),
                        p.diaCargar < 0 ? V() : V(cal_.texto[static_cast<std::size_t>(p.diaCargar)]), p.chofer, p.vehiculo, p.pesoInicial,
                        p.pesoFinal, Texto(p.autorizado_t), Texto(p.horaFinal), NuloSiVacio(p.guia), p.contador, p.control, p.pesadoGranel,
                        p.pesadoSacos, p.pesado, p.noImprimir, p.diferencia, NuloSiVacio(p.observacionDiferencia),
                        NuloSiCero(p.autorizadorDiferencia), p.facturado, p.venta, NuloSiCero(p.ventaSecundaria)});
            }
        }
        {
            Tabla t(m, "PedidoClienteDetalle", {"Código", "Pedido", "Producto", "Cantidad", "CantidadDecimal", "DetalleVenta", "Posición",
                                                "CódigoVenta"},
                    filas);
            for (const Linea& l : lineas_) t.Fila({l.codigo, l.pedido, l.producto, l.sacos, l.kilos, 0, l.posicion, l.codigoVenta});
        }
        {
            Tabla t(m, "TicketRomana", {"Código", "Número", "Fecha", "Cliente", "Proveedor", "Chofer", "Vehiculo", "Producto", "Operador",
                                        "PesoInicial", "PesoFinal", "HoraEntrada", "HoraSalida", "Usuario", "Pedido", "PedidoDetalle",
                                        "Recepción", "RecepciónDetalle", "Local", "Anulado"},
                    filas);
            // Fecha is the exit date; the entry moment can lie on an earlier day.
            for (const Ticket& k : tickets_)
                t.Fila({k.codigo, k.numero, cal_.Texto(k.salida), k.cliente, k.proveedor, k.chofer, k.vehiculo, k.producto, 0, k.pesoInicial,
                        k.pesoFinal, cal_.TextoMomento(k.entrada), cal_.TextoMomento(k.salida), k.usuario, k.pedido, k.detalle, k.recepcion,
                        k.recepcionDetalle, k.local, k.anulado});
        }
        {
            Tabla t(m, "Recepciones", {"Código", "Número", "Fecha", "Tipo", "Proveedor", "Producto", "Entrada", "Chofer", "Vehículo", "Lugar",
                                       "PesoExt", "GuiaTraslado", "PesoInicial", "PesoFinal", "FechaInicial", "FechaFinal", "TicketRomana",
                                       "Unidades", "Anulado", "Usuario"},
                    filas);
            // TicketRomana is the single ticket's code for raw and bulk receptions, 0 for sacked
            // ones.
            for (const Recepcion& r : recepciones_)
                t.Fila({r.codigo, r.numero, cal_.texto[static_cast<std::size_t>(r.dia)], r.tipo, r.proveedor, r.producto, 0, r.chofer,
                        r.vehiculo, r.lugar, r.pesoExt, r.guia, r.pesoInicial, r.pesoFinal, Texto(r.inicial), Texto(r.final_), r.ticket,
                        r.unidades, r.anulado, r.usuario});
        }
        {
            Tabla t(m, "RecepcionesDetalle", {"Código", "Recepción", "Producto", "Cantidad", "CantidadDecimal", "DetalleCompra", "Posición",
                                              "CódigoVenta"},
                    filas);
            for (const ItemRecepcion& i : items_) t.Fila({i.codigo, i.recepcion, i.producto, i.sacos, i.kilos, 0, i.posicion, 0});
        }
        {
            Tabla c(m, "Choferes", {"Código", "Nombre", "Cédula", "Teléfono", "Email"}, filas);
            for (std::size_t i = 0; i < choferes_.size(); ++i)
                c.Fila({static_cast<int>(i) + 1, choferes_[i].nombre, choferes_[i].cedula, choferes_[i].telefono, nullptr});
            Tabla o(m, "Operador", {"Código", "Nombre", "Cédula", "Teléfono", "Email"}, filas);
            for (std::size_t i = 0; i < operadores_.size(); ++i)
                o.Fila({static_cast<int>(i) + 1, operadores_[i].nombre, operadores_[i].cedula, operadores_[i].telefono, nullptr});
            Tabla v(m, "Vehículos", {"Código", "Placas", "Tipo", "Marca", "Modelo", "Año", "Color", "Capacidad"}, filas);
            for (std::size_t i = 0; i < vehiculos_.size(); ++i) {
                const Vehiculo& x = vehiculos_[i];
                v.Fila({static_cast<int>(i) + 1, x.placas, x.tipo, x.marca, x.modelo, x.ano, x.color, x.capacidad});
            }
            Tabla l(m, "Lugares", {"Código", "Nombre", "Observación"}, filas);
            // Places 1–6 are silos 1–6, the rest warehouses numbered from 1: place 9 is GALPÓN 3.
            for (int i = 1; i <= lugares_; ++i) l.Fila({i, (i <= 6 ? "SILO " : "GALPÓN ") + std::to_string(i <= 6 ? i : i - 6), "-"});
            Tabla q(m, "Máquinas", {"Código", "Nombre", "Observación"}, filas);
            for (int i = 1; i <= maquinas_; ++i) q.Fila({i, "ENSACADORA " + std::to_string(i), "-"});
        }
        {
            Tabla t(m, "Producción", {"Código", "Usuario", "Fecha", "Entrada", "Orden", "MomentoInicial", "MomentoFinal", "Operador", "Lugar",
                                      "Máquina", "Producto", "Cantidad", "CantidadDecimal", "Unidades"},
                    filas);
            for (const Produccion& x : producciones_)
                t.Fila({x.codigo, x.usuario, cal_.texto[static_cast<std::size_t>(x.dia)], x.entrada, x.orden, cal_.TextoMomento(x.inicial),
                        cal_.TextoMomento(x.final_), x.operador, x.lugar, x.maquina, x.producto, x.sacos, x.kilos, 0});
        }
        {
            Tabla t(m, "HistoricoTasasUSD", {"Código", "Usuario", "Tasa", "Momento"}, filas);
            int c = 0;
            // Only rates set within the data's days; those for the extra days stay out.
            for (const auto& [dia, tasa] : tasas_)
                if (dia < cal_.dias) t.Fila({++c, 1, tasa, cal_.texto[static_cast<std::size_t>(dia)] + " 07:30:00"});
        }
        {
            char sql[512];
            std::snprintf(sql, sizeof sql,
                          "UPDATE ConfiguraciónMódulo SET NúmeroPedido = %d, NúmeroPedidoLocal = %d, NúmeroTicketRomana = %d, "
                          "NúmeroTicketRomanaLocal = %d, NúmeroControlPesado = %d, NúmeroControlPesadoLocal = %d, NúmeroRecepción = %d",
                          nPedido_, nPedidoLocal_, nTicket_, nTicketLocal_, nControlPesado_, nControlPesadoLocal_, nRecepcion_);
            m.Ejecutar(sql);
        }
        m.Terminar();
    }
}

}  // namespace

// Defaults used when the options give no last day or hour.
QDate UltimoDiaDatos() { return kUltimoDia; }
int HoraCorte() { return kHoraCorte; }

std::vector<std::pair<std::string, long long>> GenerarDatos(const OpcionesGenerador& opciones) {
    OpcionesGenerador o = opciones;
    // A run of other than five years with no first day is counted back from the last day, starting
    // the day after the same date that many years earlier. Orders, receptions and productions
    // scale by years / 5, so 2 years give 0.4 of each.
    if (!o.primerDia.isValid() && o.anos != 5) {
        if (o.anos < 1 || o.anos > 30) throw std::runtime_error("Los años de datos van de 1 a 30.");
        o.primerDia = (o.ultimoDia.isValid() ? o.ultimoDia : kUltimoDia).addYears(-o.anos).addDays(1);
        const double f = o.anos / 5.0;
        o.tamano.pedidos = std::llround(static_cast<double>(o.tamano.pedidos) * f);
        o.tamano.recepciones = std::llround(static_cast<double>(o.tamano.recepciones) * f);
        o.tamano.producciones = std::llround(static_cast<double>(o.tamano.producciones) * f);
    }
    // Existing data is never overwritten: any of the four files already in the folder stops the
    // run before anything is made.
    for (BD bd : {BD::Principal, BD::Modulo, BD::Auditoria, BD::Temporal})
        if (QFileInfo::exists(QDir(o.carpeta).filePath(NombreArchivo(bd))))
            throw std::runtime_error("La carpeta ya tiene " + NombreArchivo(bd).toStdString() + ": los datos se generan en una carpeta nueva.");
    // The files record the day they were made: the last day of the data.
    const QDateTime ahora(o.ultimoDia.isValid() ? o.ultimoDia : kUltimoDia, QTime(o.horaCorte >= 0 ? o.horaCorte : kHoraCorte, 0));
    // The bases are created with the clock at the cut-off moment of the last day, and the clock is
    // released on both paths.
    FijarReloj([ahora] { return ahora; });
    try {
        CrearBases(o.carpeta);
    } catch (const ErrorBD& e) {
        FijarReloj({});
        throw std::runtime_error(e.Descripcion().toStdString());
    }
    FijarReloj({});
    CerrarConexiones();
    try {
        // Planta lives only inside the try: a failure while simulating or writing removes all four
        // files and rethrows the error.
        Planta planta(o);
        planta.Simular();
        planta.Escribir(o.carpeta, o.contrasena);
        return planta.filas;
    } catch (...) {
        // Half-written files are no data: remove them.
        for (BD bd : {BD::Principal, BD::Modulo, BD::Auditoria, BD::Temporal})
            QFile::remove(QDir(o.carpeta).filePath(NombreArchivo(bd)));
        throw;
    }
}
