#include "platform/numeros/NumeroPlano.h"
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
#include "platform/numeros/ValoresCaja.h"
#include "platform/serie/Reloj.h"
#include "weighing/Pesaje.h"

#include <cmath>
#include <limits>

namespace {

const QString kFormatoDia = QStringLiteral("dd/MM/yyyy");
using MensajeRecepcion::kAnulacion;
using MensajeRecepcion::kPesadaEntrada;
using MensajeRecepcion::kPesadaSalida;
using MensajeRecepcion::kTipo;

// The reception as stored, read inside the caller's transaction and compared
// with the register's copy on what the write shows or depends on; without a
// copy the stored row stands for it. Gone or annulled receptions are refused.
FilaLeida Comparo(QSqlDatabase db, const QString& esquema, qint64 recepcion, const FilaLeida* leida,
                  TablaRecepciones::Escritura escritura) {
    if (leida && leida->codigo != recepcion) Comparacion::RefusoEliminado(MensajeRecepcion::Eliminada(0));
    const auto r = TablaRecepciones::LeoFila(db, esquema, recepcion);
    if (!r && leida) Comparacion::RefusoEliminado(leida->Registro());
    if (!r) Comparacion::RefusoEliminado(MensajeRecepcion::Eliminada(0));
    if (leida) Comparacion::Compruebo(leida->Registro(), TablaRecepciones::Columnas(db, escritura), *leida, *r);
    if (r->anulado) throw RecepcionCambiada(MensajeRecepcion::Cambiada(*r, kAnulacion));
    return *r;
}

// Commits; the register's copy becomes the row as written.
void Confirmo(Transaccion& t, QSqlDatabase db, const QString& esquema, FilaLeida* leida) {
    std::optional<FilaLeida> escrita;
    if (leida) escrita = TablaRecepciones::LeoFila(db, esquema, leida->codigo);
    t.Confirmar();
    if (escrita) *leida = *escrita;
}

}  // namespace

QString MensajeRecepcion::Cambiada(const TablaRecepciones::FilaRecepcion& r, const QString& que) {
    return Comparacion::TextoRechazo(r.Registro(), {que});
}

Comparacion::Registro MensajeRecepcion::Eliminada(qint64 numero) {
    TablaRecepciones::FilaRecepcion r;
    r.numero = numero;
    Comparacion::Registro registro = r.Registro();
    if (numero == 0) registro.nombre = QStringLiteral("La recepción");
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

std::optional<QTime> HoraGuardada(const QString& momento) {
    // "yyyy-MM-dd hh:mm:ss" (or with a "T"), as the program writes it, read
    // digit by digit; any other text goes the long way below.
    if (momento.size() >= 19 && momento[4] == QLatin1Char('-') && momento[7] == QLatin1Char('-') &&
        (momento[10] == QLatin1Char(' ') || momento[10] == QLatin1Char('T')) && momento[13] == QLatin1Char(':') &&
        momento[16] == QLatin1Char(':')) {
        const int a = NumeroDeDigitos(momento, 0, 4), mes = NumeroDeDigitos(momento, 5, 2), d = NumeroDeDigitos(momento, 8, 2);
        const int h = NumeroDeDigitos(momento, 11, 2), m = NumeroDeDigitos(momento, 14, 2), s = NumeroDeDigitos(momento, 17, 2);
        if (a >= 0 && mes >= 0 && d >= 0 && h >= 0 && m >= 0 && s >= 0) {
            const QTime t(h, m, s);
            if (!QDate(a, mes, d).isValid() || !t.isValid()) return std::nullopt;
            return t;
        }
    }
    if (const auto dias = DiasContados(momento)) return HoraDeCuenta(*dias);
    if (!DiaGuardado(momento.left(10)).isValid()) return std::nullopt;
    if (momento.size() == 10) return QTime(0, 0);
    if (momento.size() < 19 || (momento[10] != QLatin1Char(' ') && momento[10] != QLatin1Char('T')) ||
        momento[13] != QLatin1Char(':') || momento[16] != QLatin1Char(':'))
        return std::nullopt;
    bool ok1 = false, ok2 = false, ok3 = false;
    const QTime t(momento.mid(11, 2).toInt(&ok1), momento.mid(14, 2).toInt(&ok2), momento.mid(17, 2).toInt(&ok3));
    if (!ok1 || !ok2 || !ok3 || !t.isValid()) return std::nullopt;
    return t;
}

QString CeldaHora(const QString& momento, bool segundos) {
    if (momento.isEmpty()) return {};
    const auto t = HoraGuardada(momento);
    if (!t) return momento;
    return segundos ? HoraCompleta(*t) : HoraMinutos(*t);
}

// ---------------------------------------------------------------- the list

namespace {

// Makes the list's rows of a register mode from the rows read; codes, counts
// and days repeat down the list, so their texts are shared.
class LectorRegistro {
public:
    LectorRegistro(int funcion, bool hayTickets) : funcion_(funcion), hayTickets_(hayTickets) {}
    FilaRegistro operator()(const TablaRecepciones::FilaListada& l);

private:
    int funcion_;
    bool hayTickets_;
    TextosRepetidos<qint64> numeros_;
    TextosRepetidos<double> pesos_;
    QString ultimoDia_, ultimaFecha_;
};

FilaRegistro LectorRegistro::operator()(const TablaRecepciones::FilaListada& l) {
    const FilaLeida& f = l.fila;
    FilaRegistro x;
    x.celdas = QStringList(ColRecep::kColumnas);
    QStringList& c = x.celdas;
    auto numero = [&](qint64 n) { return numeros_.De(n, [n] { return QString::number(n); }); };
    auto peso = [&](double kilos) { return pesos_.De(kilos, [kilos] { return NumeroPlano(kilos); }); };
    // A code or count stored as a whole number shares its text down the
    // list; any other value is shown whole as stored.
    const FilaLeida::Guardados* g = f.guardada.get();
    const auto guardado = [&](QVariant FilaLeida::Guardados::*m, qint64 n, ClaseValor clase) {
        const QVariant* v = g ? &(g->*m) : nullptr;
        return !v || v->typeId() == QMetaType::LongLong ? numero(n) : TextoGuardado(*v, clase);
    };
    const auto codigo = [&](QVariant FilaLeida::Guardados::*m, qint64 n) { return guardado(m, n, ClaseValor::CodigoRegistro); };
    using G = FilaLeida::Guardados;
    c[ColRecep::Numero] = !g || g->numero.typeId() == QMetaType::LongLong ? QString::number(f.numero)
                                                                          : TextoGuardado(g->numero, ClaseValor::Cuenta);
    c[ColRecep::Proveedor] = codigo(&G::proveedor, f.proveedor);
    c[ColRecep::Producto] = codigo(&G::producto, f.producto);
    c[ColRecep::Entrada] = numero(l.entrada);
    // The ticket number is shown only when the period has tickets at all and
    // the reception's ticket is one of them.
    if (hayTickets_) {
        if (f.ticket > 0) {
            if (l.numeroTicket) {
                x.romana = *l.numeroTicket;
                c[ColRecep::Romana] = NumeroTicket(x.romana);
            }
        } else if (f.pesoFinal > 0) {
            c[ColRecep::Romana] = MensajeRecepcion::Varios;
        }
    }
    // A sacks exit's tickets: printed by the row's mark; one alone is shown
    // as the exit showed it.
    for (const auto& t : l.ticketsSalida) x.ticketsSalida << t.first;
    if (f.ticket <= 0 && l.ticketsSalida.size() == 1 && f.pesoFinal > 0) {
        x.romana = l.ticketsSalida.front().second;
        c[ColRecep::Romana] = x.romana > 0 ? NumeroTicket(x.romana) : QString();
    }
    c[ColRecep::Chofer] = codigo(&G::chofer, f.chofer);
    c[ColRecep::Vehiculo] = codigo(&G::vehiculo, f.vehiculo);
    // Rows come by day: the previous row's day text is reused.
    if (f.fecha != ultimoDia_) {
        ultimoDia_ = f.fecha;
        const QDate dia = DiaGuardado(f.fecha);
        ultimaFecha_ = dia.isValid() ? TextoDiaLista(dia) : f.fecha;
    }
    c[ColRecep::Fecha] = ultimaFecha_;
    // A name cell of a code that points at no row names the code as stored.
    const auto nombre = [&](QVariant G::*m, qint64 n, bool hallado, const QString& texto) {
        if (hallado) return texto;
        const QVariant guardado = g ? g->*m : QVariant(n);
        if (guardado.isNull() || guardado.toString().trimmed().isEmpty() || (EsNumero(guardado) && guardado.toDouble() == 0))
            return texto;
        return TablaMaestros::CodigoSinFila(guardado);
    };
    // The row's names are those of the rows found (empty: none, which the
    // register's steps check); the cells name a code with no row.
    x.nombreProveedor = l.proveedor;
    x.nombreChofer = l.chofer;
    x.placas = l.placas;
    x.nombreProducto = l.producto;
    if (funcion_ == 3 && f.producto <= 0 && f.unidades > 0) x.nombreProducto = MensajeRecepcion::VariosItems;
    if (f.lugar > 0) x.nombreLugar = l.lugar;
    c[ColRecep::NombreProveedor] = nombre(&G::proveedor, f.proveedor, l.proveedorHallado, x.nombreProveedor);
    c[ColRecep::NombreChofer] = nombre(&G::chofer, f.chofer, l.choferHallado, x.nombreChofer);
    c[ColRecep::Placas] = nombre(&G::vehiculo, f.vehiculo, l.vehiculoHallado, x.placas);
    c[ColRecep::NombreProducto] = x.nombreProducto == MensajeRecepcion::VariosItems
                                      ? x.nombreProducto
                                      : nombre(&G::producto, f.producto, l.productoHallado, x.nombreProducto);
    c[ColRecep::NombreLugar] = nombre(&G::lugar, f.lugar, l.lugarHallado, x.nombreLugar);
    if (g && g->lugar.typeId() != QMetaType::LongLong) c[ColRecep::Lugar] = TextoGuardado(g->lugar, ClaseValor::CodigoRegistro);
    else c[ColRecep::Lugar] = f.lugar > 0 ? numero(f.lugar) : QStringLiteral("0");
    // A whole number stored as such shares its text with the codes; any
    // other value is shown whole as stored.
    c[ColRecep::PesoExt] = f.pesoExt.typeId() == QMetaType::LongLong ? numero(f.pesoExt.toLongLong()) : TextoPesoExterno(f.pesoExt);
    if (!f.guia.trimmed().isEmpty()) c[ColRecep::Guia] = f.guia;
    x.codigo = f.codigo;
    c[ColRecep::CodigoRegistro] = QString::number(x.codigo);
    c[ColRecep::Ticket] = x.ticketsSalida.size() == 1 && f.ticket <= 0 && f.pesoFinal > 0 ? numero(x.ticketsSalida.front())
                                                                                          : codigo(&G::ticket, f.ticket);
    // A weighing's time, when it has one: hours and minutes, and the whole time.
    const auto hora = [&](const QString& momento, int columnaMinutos, int columnaCompleta) {
        if (momento.isEmpty()) return;
        if (const auto t = HoraGuardada(momento)) {
            c[columnaMinutos] = HoraMinutos(*t);
            c[columnaCompleta] = HoraCompleta(*t);
        } else {
            c[columnaMinutos] = c[columnaCompleta] = momento;
        }
    };
    hora(f.fechaInicial, ColRecep::Llegada, ColRecep::HoraLlegada);
    // A weight shows when above 0; a text another program left, as stored.
    const auto kilos = [&](QVariant G::*m, double kilos, int columna) {
        if (kilos > 0) c[columna] = peso(kilos);
        else if (g && !(g->*m).isNull() && !EsNumero(g->*m)) c[columna] = (g->*m).toString();
    };
    kilos(&G::pesoInicial, f.pesoInicial, ColRecep::EntraKg);
    hora(f.fechaFinal, ColRecep::Salida, ColRecep::HoraSalida);
    kilos(&G::pesoFinal, f.pesoFinal, ColRecep::SaleKg);
    if (f.pesoInicial > 0 && f.pesoFinal > 0) {
        c[ColRecep::Peso] = NumeroPlano(f.pesoInicial - f.pesoFinal);
        x.reimprimir = true;
    }
    c[ColRecep::Unidades] = guardado(&G::unidades, f.unidades, ClaseValor::Cuenta);
    c[ColRecep::Estado] = f.anulado ? MensajeRecepcion::Anulado : MensajeRecepcion::Activo;
    x.leida = f;
    return x;
}

}  // namespace

QVector<FilaRegistro> ListoRecepciones(int funcion, const QDate& desde, const QDate& hasta) {
    QSqlDatabase db = ConexionConjunta();
    // The question and the rows read in one state of both files.
    TramoLectura lectura(db, {kEsquemaPrincipal, kEsquemaModulo});
    LectorRegistro lector(funcion, TablaTicketRomana::HayEntre(db, kEsquemaModulo, desde, hasta));
    QVector<FilaRegistro> r;
    TablaRecepciones::RecorroRegistro(db, funcion == 4 ? 0 : funcion, desde, hasta, [&](const TablaRecepciones::FilaListada& f) { r.push_back(lector(f)); });
    return r;
}

std::optional<FilaRegistro> LeoFilaRegistro(int funcion, qint64 recepcion, const QDate& desde, const QDate& hasta) {
    QSqlDatabase db = ConexionConjunta();
    TramoLectura lectura(db, {kEsquemaPrincipal, kEsquemaModulo});
    LectorRegistro lector(funcion, TablaTicketRomana::HayEntre(db, kEsquemaModulo, desde, hasta));
    std::optional<FilaRegistro> r;
    TablaRecepciones::RecorroRecepcion(db, recepcion, desde, hasta, [&](const TablaRecepciones::FilaListada& f) { r = lector(f); });
    return r;
}

bool FilaIncompleta(const FilaRegistro& f) {
    return !f.leida.PesadaEntrada() || f.nombreProducto.isEmpty() || f.placas.isEmpty() || f.nombreChofer.isEmpty() ||
           f.nombreProveedor.isEmpty();
}

// ---------------------------------------------------------------- a new reception

RecepcionCreada CreoRecepcion(int tipo) {
    if (tipo < 1 || tipo > 3) throw ErrorBD(QStringLiteral("Este registro no crea recepciones."));
    QSqlDatabase db = Conexion(BD::Modulo);
    Transaccion t(db);
    RecepcionCreada r;
    r.numero = Numeracion::TomoNumeroLibre(
        db, {QStringLiteral("ConfiguraciónMódulo"), QStringLiteral("NúmeroRecepción"), QStringLiteral("Recepciones"), QStringLiteral("Número"), {}});
    r.codigo = TablaRecepciones::InsertoNueva(db, kEsquemaPrincipal, r.numero, TextoDia(Hoy()), tipo, Sesion.UsuarioActual);
    r.leida = *TablaRecepciones::LeoFila(db, kEsquemaPrincipal, r.codigo);
    t.Confirmar();
    return r;
}

QStringList CeldasNuevaRecepcion(const RecepcionCreada& r, const QDate& hoy) {
    QStringList c;
    for (int i = 0; i < ColRecep::kColumnas; ++i) c << QString();
    c[ColRecep::Numero] = QString::number(r.numero);
    c[ColRecep::Fecha] = hoy.toString(kFormatoDia);
    for (int col : {ColRecep::Proveedor, ColRecep::Producto, ColRecep::Entrada, ColRecep::Chofer, ColRecep::Vehiculo,
                    ColRecep::PesoExt, ColRecep::Ticket, ColRecep::Unidades})
        c[col] = QStringLiteral("0");
    c[ColRecep::CodigoRegistro] = QString::number(r.codigo);
    return c;
}

// ---------------------------------------------------------------- data entry

void FijoCampoRecepcion(qint64 recepcion, CampoRecepcion campo, qint64 codigo, FilaLeida* leida) {
    // Both files: the picked supplier is in the main one.
    QSqlDatabase db = ConexionConjunta();
    Transaccion t(db);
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
        {Apuntado::Vehiculo, Campo::Vehiculo, Escritura::Vehiculo},
        {Apuntado::Lugar, Campo::Lugar, Escritura::Lugar},
    };
    const Destino& destino = kDestinos[static_cast<int>(campo)];
    const FilaLeida r = Comparo(db, kEsquemaModulo, recepcion, leida, destino.escritura);
    // The place stays editable after the exit weighing while none is set, or with the right to change it.
    const bool permitido = campo == CampoRecepcion::Lugar
                               ? !r.PesadaSalida() || r.lugar <= 0 || Sesion.PuedeModificarUbicacion
                               : !r.PesadaEntrada();
    if (!permitido)
        throw RecepcionCambiada(MensajeRecepcion::Cambiada(r, campo == CampoRecepcion::Lugar ? kPesadaSalida : kPesadaEntrada));
    // The picked row still exists (another workstation may have deleted it).
    if (!TablaMaestros::Existe(db, destino.tabla, codigo)) throw ErrorBD(TablaMaestros::NoExiste(destino.tabla));
    TablaRecepciones::Fijo(db, kEsquemaModulo, recepcion, destino.columna, codigo);
    Confirmo(t, db, kEsquemaModulo, leida);
}

void CambioMaterial(qint64 recepcion, qint64 producto, FilaLeida* leida) {
    QSqlDatabase db = ConexionConjunta();
    Transaccion t(db);
    const FilaLeida r = Comparo(db, kEsquemaModulo, recepcion, leida, TablaRecepciones::Escritura::Material);
    if (r.PesadaEntrada() && !Sesion.PuedeCambiarMaterialRecep) throw RecepcionCambiada(MensajeRecepcion::Cambiada(r, kPesadaEntrada));
    if (!TablaMaestros::Existe(db, TablaMaestros::Apuntado::Producto, producto))
        throw ErrorBD(TablaMaestros::NoExiste(TablaMaestros::Apuntado::Producto));
    TablaRecepciones::Fijo(db, kEsquemaModulo, recepcion, TablaRecepciones::Campo::Producto, producto);
    TablaTicketRomana::CambioProductoDeRecepcion(db, kEsquemaModulo, recepcion, producto);
    Confirmo(t, db, kEsquemaModulo, leida);
}

ReglaCaja CajaPesoExterno() { return ReglaCaja{QStringLiteral("P. Ext"), 0, kGramosRomanaMaximos / 1000, false, true}; }

QString TextoPesoExterno(const QVariant& guardado) {
    // An empty field, NULL or a blank text, shows "0".
    if (!EsNumero(guardado) && guardado.toString().trimmed().isEmpty()) return QStringLiteral("0");
    return TextoGuardado(guardado, ClaseValor::Cuenta);
}

QString TextoGuardado(const QVariant& v, ClaseValor clase) {
    if (v.isNull()) return QStringLiteral("0");
    if (!EsNumero(v)) return v.toString();
    return clase == ClaseValor::CodigoRegistro ? TextoDeValor(v, clase) : TextoNumeroEntero(v, 0, false);
}

bool SinPesoExterno(const QVariant& guardado) { return TextoPesoExterno(guardado) == QLatin1String("0"); }

void FijoPesoExterno(qint64 recepcion, qint64 peso, FilaLeida* leida) {
    const ReglaCaja regla = CajaPesoExterno();
    if (peso < 0 || peso > regla.maximo)
        throw ErrorBD(QStringLiteral("\"P. Ext\" no puede ser mayor que %1.").arg(FormatoUnidades(regla.maximo, 0)));
    QSqlDatabase db = Conexion(BD::Modulo);
    Transaccion tr(db);
    const FilaLeida r = Comparo(db, kEsquemaPrincipal, recepcion, leida, TablaRecepciones::Escritura::PesoExterno);
    if (r.PesadaSalida() && !SinPesoExterno(r.pesoExt) && !Sesion.PuedeModificarUbicacion)
        throw RecepcionCambiada(MensajeRecepcion::Cambiada(r, kPesadaSalida));
    TablaRecepciones::Fijo(db, kEsquemaPrincipal, recepcion, TablaRecepciones::Campo::PesoExt, peso);
    Confirmo(tr, db, kEsquemaPrincipal, leida);
}

void FijoGuia(qint64 recepcion, const QString& texto, FilaLeida* leida) {
    QSqlDatabase db = Conexion(BD::Modulo);
    Transaccion t(db);
    const FilaLeida r = Comparo(db, kEsquemaPrincipal, recepcion, leida, TablaRecepciones::Escritura::GuiaTraslado);
    if (r.PesadaSalida() && !r.guia.trimmed().isEmpty() && !Sesion.PuedeModificarUbicacion)
        throw RecepcionCambiada(MensajeRecepcion::Cambiada(r, kPesadaSalida));
    TablaRecepciones::Fijo(db, kEsquemaPrincipal, recepcion, TablaRecepciones::Campo::GuiaTraslado, texto);
    Confirmo(t, db, kEsquemaPrincipal, leida);
}

ItemRecepcion ItemDe(const TablaRecepciones::ItemNombrado& f) {
    ItemRecepcion i;
    i.codigo = f.codigo;
    i.producto = f.producto;
    i.sacos = f.sacos;
    i.kilos = f.kilos;
    i.hallado = f.hallado;
    i.codProd = f.codProd;
    i.nombre = f.nombre;
    i.guardada = f.guardada;
    return i;
}

QVector<ItemRecepcion> LeoItemsRecepcion(qint64 recepcion) {
    QVector<ItemRecepcion> r;
    for (const TablaRecepciones::ItemNombrado& f : TablaRecepciones::LeoItemsNombrados(ConexionConjunta(), recepcion, false)) {
        ItemRecepcion i = ItemDe(f);
        i.tamanoLote = f.tamanoLote.isNull() ? QString() : NumeroPlano(f.tamanoLote.toDouble());
        r.push_back(i);
    }
    return r;
}

std::optional<RecepcionConItems> LeoRecepcionConItems(qint64 recepcion) {
    QSqlDatabase db = ConexionConjunta();
    TramoLectura lectura(db, {kEsquemaPrincipal, kEsquemaModulo});
    const auto r = TablaRecepciones::Leo(db, kEsquemaModulo, recepcion);
    if (!r) return std::nullopt;
    return RecepcionConItems{*r, LeoItemsRecepcion(recepcion)};
}

// ---------------------------------------------------------------- weighings

void GuardoPesoEntrada(qint64 recepcion, double peso, const QDateTime& momento, FilaLeida* leida) {
    RevisoPesoRomana(peso, QStringLiteral("de entrada"));
    QSqlDatabase db = Conexion(BD::Modulo);
    Transaccion t(db);
    const FilaLeida r = Comparo(db, kEsquemaPrincipal, recepcion, leida, TablaRecepciones::Escritura::PesoEntrada);
    if (TablaRecepciones::AnotoEntrada(db, kEsquemaPrincipal, recepcion, TextoMomento(momento), peso) != 1)
        throw RecepcionCambiada(MensajeRecepcion::Cambiada(r, kPesadaEntrada));
    Confirmo(t, db, kEsquemaPrincipal, leida);
}

double KilosNetos(double entrada, double salida) { return KilosEntre(entrada, salida); }

SalidaRecepcion CompletoRecepcion(qint64 recepcion, double pesoSalida, const QDateTime& momento, FilaLeida* leida) {
    RevisoPesoRomana(pesoSalida, QStringLiteral("de salida"));
    QSqlDatabase db = ConexionConjunta();
    Transaccion t(db);
    // The ticket takes the supplier, driver, vehicle, product and entry the
    // register shows: they are compared with the stored ones first.
    const FilaLeida r = Comparo(db, kEsquemaModulo, recepcion, leida, TablaRecepciones::Escritura::PesoSalida);
    if (r.tipo != 1 && r.tipo != 2) throw RecepcionCambiada(MensajeRecepcion::Cambiada(r, kTipo));
    if (!r.PesadaEntrada()) throw RecepcionCambiada(MensajeRecepcion::Cambiada(r, kPesadaEntrada));
    if (r.PesadaSalida() || r.ticket > 0) throw RecepcionCambiada(MensajeRecepcion::Cambiada(r, kPesadaSalida));
    const double pesoInicial = r.pesoInicial;
    // The stored entry weight too: one written before the scale's range was checked is not booked.
    RevisoPesoRomana(pesoInicial, QStringLiteral("de entrada"));
    // The ticket's entry: the exit's date with the entry's time of day.
    const QDateTime llegada = MomentoDeTexto(r.fechaInicial);
    // The records the ticket points at, as the reception stores them, read in this transaction.
    {
        using TablaMaestros::Apuntado;
        const auto g = r.Valores();
        const QString rechazo = ValorGuardado::RechazoCopiados(TablaMaestros::FrasesApuntados(
            db, r.Registro(),
            {{Apuntado::Proveedor, g.proveedor, QStringLiteral("El proveedor")},
             {Apuntado::Chofer, g.chofer, QStringLiteral("El chofer")},
             {Apuntado::Vehiculo, g.vehiculo, QStringLiteral("El vehículo")},
             {Apuntado::Producto, g.producto, QStringLiteral("El producto")}}));
        if (!rechazo.isEmpty()) throw ErrorBD(rechazo);
    }

    SalidaRecepcion s;
    s.numero = Numeracion::TomoNumeroLibre(db, TablaTicketRomana::Serie(kEsquemaModulo, false));
    TablaTicketRomana::Ticket tk;
    tk.numero = s.numero;
    tk.fecha = momento.date();
    tk.proveedor = r.proveedor;
    tk.chofer = r.chofer;
    tk.vehiculo = r.vehiculo;
    tk.producto = r.producto;
    tk.gramosIniciales = TablaTicketRomana::Gramos(pesoInicial);
    tk.gramosFinales = TablaTicketRomana::Gramos(pesoSalida);
    tk.entrada = QDateTime(momento.date(), llegada.time());
    tk.salida = momento;
    tk.usuario = Sesion.UsuarioActual;
    tk.recepcion = recepcion;
    s.ticket = TablaTicketRomana::InsertoDeRecepcion(db, kEsquemaModulo, tk);
    TablaRecepciones::AnotoSalida(db, kEsquemaModulo, recepcion, TextoMomento(momento), pesoSalida, s.ticket);
    s.neto = KilosNetos(pesoInicial, pesoSalida);
    // The stock entry, from the ticket; the module file's writes first when the
    // files do not commit together.
    EscriboEntradasTickets(t, {s.ticket});
    Confirmo(t, db, kEsquemaModulo, leida);
    return s;
}

// ---------------------------------------------------------------- deletion and annulment

Eliminacion EliminoRecepcionGuardada(qint64 recepcion, const FilaLeida* leida) {
    QSqlDatabase db = Conexion(BD::Modulo);
    Transaccion t(db);
    const qint64 contador = TablaRecepciones::LeoContador(db, kEsquemaPrincipal);
    const FilaLeida r = Comparo(db, kEsquemaPrincipal, recepcion, leida, TablaRecepciones::Escritura::Borrado);
    if (r.numero != contador) return Eliminacion::NoEsUltima;
    if (r.PesadaSalida() || r.ticket > 0 || TablaTicketRomana::CuentoVigentesDeRecepcion(db, kEsquemaPrincipal, recepcion) > 0)
        throw ErrorBD(QStringLiteral("La recepción ya fue pesada a la salida y tiene ticket de romana. No podrá eliminarse."));
    TablaRecepciones::FijoContador(db, kEsquemaPrincipal, contador - 1);
    TablaRecepciones::Borro(db, kEsquemaPrincipal, recepcion);
    TablaTicketRomana::MarcoAnuladosDeRecepcion(db, kEsquemaPrincipal, recepcion);
    t.Confirmar();
    return Eliminacion::Hecha;
}

Anulacion AnuloRecepcionGuardada(qint64 recepcion, FilaLeida* leida) {
    QSqlDatabase db = ConexionConjunta();
    Transaccion t(db);
    // With the main file in WAL the zeroed entries are committed first; the
    // start-up check completes an annulment that a crash cut short.
    CompruebaEscrituraConjunta(db);
    const auto ahora = TablaRecepciones::LeoFila(db, kEsquemaModulo, recepcion);
    if (ahora && ahora->anulado) return Anulacion::YaAnulada;
    Comparo(db, kEsquemaModulo, recepcion, leida, TablaRecepciones::Escritura::Anulado);
    TablaRecepciones::MarcoAnulada(db, kEsquemaModulo, recepcion);
    TablaTicketRomana::MarcoAnuladosDeRecepcion(db, kEsquemaModulo, recepcion);
    // The stock entry of each ticket: the one that names the ticket's Código
    // and number; production entries (which keep an operator's Código in the
    // same field) carry their production record's key and are never touched.
    for (const TablaTicketRomana::Clave& tk : TablaTicketRomana::DeRecepcion(db, kEsquemaModulo, recepcion))
        TablaEntrada::AnuloDeTicket(db, tk.codigo);
    Confirmo(t, db, kEsquemaModulo, leida);
    return Anulacion::Hecha;
}

FilaLeida LeoFilaRecepcion(qint64 recepcion) {
    const auto r = TablaRecepciones::LeoFila(Conexion(BD::Modulo), kEsquemaPrincipal, recepcion);
    if (!r) Comparacion::RefusoEliminado(MensajeRecepcion::Eliminada(0));
    return *r;
}
