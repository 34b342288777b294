#include "invoicing/ListaFacturas.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/Esquema.h"
#include "tables/TablaConfiguracion.h"
#include "tables/TablaNotaDebitoVenta.h"
#include "tables/TablaVentas.h"
#include "invoicing/Facturacion.h"
#include "platform/serie/Reloj.h"

namespace {

QSqlDatabase BasePrincipal() { return Conexion(BD::Principal); }

// The series of a filter: the local one, the general one, or every series.
std::optional<bool> SerieLocal(const FiltroFacturas& f) {
    if (f.serie == SerieFacturas::General) return false;
    if (f.serie == SerieFacturas::Local) return true;
    return std::nullopt;
}

}  // namespace

QVector<RegistroFactura> ListoFacturas(const FiltroFacturas& f) {
    QSqlDatabase db = BasePrincipal();
    TramoLectura lectura(db);
    return TablaVentas::LeoLista(db, SerieLocal(f), f.cliente, f.desde, f.hasta);
}

TablaVentas::FilaControl FilaControlListada(const RegistroFactura& r) {
    TablaVentas::FilaControl f;
    f.codigo = r.codigo;
    f.fecha = r.fecha;
    f.fechaGuardada = r.fechaGuardada;
    f.factura = r.factura.toLongLong();
    f.control = r.control.toLongLong();
    // The number and control number as the list read them, compared exactly by the write.
    f.facturaGuardada = r.factura;
    f.controlGuardado = r.control;
    f.cliente = r.cliente;
    f.local = r.local;
    return f;
}

namespace {

// The rows without a date of the program's shape, read through their own
// index; of those, a day another list by day finds is left out.
TablaVentas::SinFecha SinFechaDelFiltro(QSqlDatabase db, const FiltroFacturas& f) {
    return TablaVentas::LeoSinFecha(db, CondicionSinFechaValida(QStringLiteral("Fecha")), SerieLocal(f), f.cliente, f.desde, f.hasta);
}

QStringList TextosSinFecha(const TablaVentas::SinFecha& s) {
    QStringList r;
    for (const auto& [factura, control] : s.facturas) r << QStringLiteral("Factura %1 (control %2)").arg(factura, control);
    return r;
}

}  // namespace

QStringList FacturasSinFecha(const FiltroFacturas& f) { return TextosSinFecha(SinFechaDelFiltro(BasePrincipal(), f)); }

ListaImpresionFacturas ListoImpresionFacturas(const FiltroFacturas& f) {
    QSqlDatabase db = BasePrincipal();
    TramoLectura lectura(db);
    // The rows without a date of the program's shape first: they also say
    // whether the list must look for days in other shapes.
    const TablaVentas::SinFecha sinFecha = SinFechaDelFiltro(db, f);
    ListaImpresionFacturas r;
    r.registros = TablaVentas::LeoLista(db, SerieLocal(f), f.cliente, f.desde, f.hasta, sinFecha.otrasFormasEnPeriodo);
    r.sinFecha = TextosSinFecha(sinFecha);
    return r;
}

ConsultaLista ConsultaNotasDebito(const QDate& desde, const QDate& hasta) {
    ConsultaLista c;
    c.sql = TablaNotaDebitoVenta::ConsultaPeriodo(desde, hasta, c.valores);
    return c;
}

ConsultaLista ConsultaVentasPeriodo(const QDate& desde, const QDate& hasta) {
    ConsultaLista c;
    c.sql = TablaVentas::ConsultaPeriodo(desde, hasta, c.valores);
    return c;
}

namespace {

// The answers the clerk gave to a change's questions so far.
struct Respuestas {
    bool repetido = false;   // the number another document holds is used anyway
    qint64 saltoDesde = -1;  // a number far past this counter is used anyway
};

// Raised, before anything is written, for a question the change needs answered.
struct PreguntaPendiente {
    QString texto;
    bool repetido = false;
    qint64 contador = 0;
};


void IntentoControl(const TablaVentas::FilaControl& leida, const TablaVentas::FilaControl& nueva, const Respuestas& r) {
    QSqlDatabase db = BasePrincipal();
    Transaccion t(db);
    // The row as the window showed it, compared on every column it shows.
    const TablaVentas::FilaControl ahora = TablaVentas::ComprueboLista(db, leida);
    if (ahora.anulada) throw ErrorBD(TablaVentas::RegistroDe(leida).nombre + QStringLiteral(" está anulada: no se modifica."));
    TablaVentas::FilaControl f = nueva;
    f.codigo = ahora.codigo;
    f.modelo = ahora.modelo;
    f.local = ahora.local;
    if (f.control != ahora.control) {
        if (f.control <= 0) throw ErrorBD(QStringLiteral("El número de control debe ser mayor que cero. Por favor verifique."));
        if (!f.local && !r.repetido) {
            const QString otro = DocumentoConControl(db, f.control, f.codigo);
            if (!otro.isEmpty()) throw PreguntaPendiente{PreguntaControlUsado(f.control, otro), true, 0};
        }
        const qint64 contador = TablaConfiguracion::LeoControl(db, f.local).value_or(0);
        if (f.control > contador + 1 + kSaltoControlSinPregunta && r.saltoDesde != contador)
            throw PreguntaPendiente{PreguntaSaltoControl(f.control, contador), false, contador};
        TablaConfiguracion::ElevoControl(db, f.local, f.control);
    }
    TablaVentas::EscriboControl(db, ahora, f);
    t.Confirmar();
}

}  // namespace

QString PreguntaSaltoControl(qint64 nuevo, qint64 contador) {
    return QStringLiteral("El número de control ") + QString::number(nuevo) + QStringLiteral(" está muy por encima del siguiente (") +
           QString::number(contador + 1) + QStringLiteral("): el contador pasaría a ") + QString::number(nuevo) +
           QStringLiteral(" y quedarían sin usar ") + QString::number(nuevo - contador - 1) + QStringLiteral(" números de control.") +
           QChar(13) + QStringLiteral("¿Desea usarlo de todos modos?");
}

void ElevoContadorAlControl(const TablaVentas::FilaControl& leida) {
    QSqlDatabase db = BasePrincipal();
    Transaccion t(db);
    const TablaVentas::FilaControl ahora = TablaVentas::ComprueboLista(db, leida);
    if (ahora.control > 0) TablaConfiguracion::ElevoControl(db, ahora.local, ahora.control);
    t.Confirmar();
}

bool CorrijoControl(const TablaVentas::FilaControl& leida, const TablaVentas::FilaControl& nueva, const PreguntaControl& pregunta) {
    Respuestas r;
    // Each answer leads to a new attempt that reads everything again; a
    // counter that moved since the question asks again.
    for (;;) {
        try {
            IntentoControl(leida, nueva, r);
            return true;
        } catch (const PreguntaPendiente& p) {
            if (!pregunta(p.texto)) return false;
            if (p.repetido)
                r.repetido = true;
            else
                r.saltoDesde = p.contador;
        }
    }
}
