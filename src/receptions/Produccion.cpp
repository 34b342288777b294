#include "platform/numeros/NumeroPlano.h"
#include "receptions/Produccion.h"

#include "platform/sqlite/BaseDatos.h"
#include "platform/sqlite/RecorridoFilas.h"
#include "core/ReparacionArranque.h"
#include "core/Sesion.h"
#include "platform/serie/Reloj.h"
#include "receptions/Recepciones.h"
#include "tables/TablaEntrada.h"
#include "tables/TablaMaestros.h"
#include "tables/TablaProductos.h"
#include "tables/ValorGuardado.h"
#include "weighing/Pesaje.h"

#include "platform/numeros/Numeros.h"

#include <QHash>
#include <limits>

namespace {

// The REAL a kilograms field stores.
double Kilos(qint64 gramos) { return static_cast<double>(gramos) / 1000.0; }

struct LineaLeida {
    int fila = 0;             // grid row, from 1
    std::int32_t producto = 0;
    std::int32_t sacos = 0;
    qint64 gramos = 0;
    std::optional<TablaPedidoClienteDetalle::Valores> guardada;  // a stored item the clerk left
};

// The rows that hold a product, checked: sacks not negative (whether 0 is
// taken depends on the product: see RevisoProductos); kilograms a weight as
// the scale gives one (above 0, at most seven whole digits and three
// decimals). A stored item the clerk left goes as stored, its quantities
// unchecked.
QVector<LineaLeida> LeoLineas(const QVector<FilaPedido>& filas) {
    QVector<LineaLeida> r;
    for (int i = 0; i < filas.size(); ++i) {
        const FilaPedido& f = filas[i];
        if (f.Producto == 0) continue;
        const int n = i + 1;
        const QString fila = QStringLiteral(" (fila %1)").arg(n);
        if (f.Producto < 0)
            throw RechazoFila(QStringLiteral("El producto de la fila %1 no existe. Por favor verifique.").arg(n), n, CeldaFila::Producto);
        if (f.guardada) {
            r.push_back({n, f.Producto, f.Sacos, f.Gramos, f.guardada});
            continue;
        }
        if (f.Sacos < 0) throw RechazoFila(QStringLiteral("\"Sacos\" no admite valores negativos.") + fila, n, CeldaFila::Sacos);
        if (f.Gramos < 0) throw RechazoFila(QStringLiteral("\"Kilos\" no admite valores negativos.") + fila, n, CeldaFila::Kilos);
        if (f.Gramos == 0) throw RechazoFila(QStringLiteral("\"Kilos\" debe ser mayor que cero.") + fila, n, CeldaFila::Kilos);
        if (f.Gramos > kGramosRomanaMaximos)
            throw RechazoFila(QStringLiteral("\"Kilos\" no puede ser mayor que %1.").arg(FormatoUnidades(kGramosRomanaMaximos, 3)) + fila,
                              n, CeldaFila::Kilos);
        r.push_back({n, f.Producto, f.Sacos, f.Gramos, std::nullopt});
    }
    return r;
}

// Each line's product exists, read inside the caller's transaction (`main`
// is the main file's schema on the connection); a product sold in sacks
// (lot size above 1) takes a whole number of sacks above 0, a bulk product
// none or more. `conSacos`: every line must carry sacks above 0 (received
// sacks).
void RevisoProductos(QSqlDatabase db, const QString& main, const QVector<LineaLeida>& lineas, bool conSacos) {
    for (const LineaLeida& l : lineas) {
        const auto tamano = TablaProductos::LeoTamanoLote(db, main, l.producto);
        if (!tamano)
            throw RechazoFila(QStringLiteral("El producto de la fila %1 no existe. Por favor verifique.").arg(l.fila), l.fila,
                              CeldaFila::Producto);
        if (!l.guardada && l.sacos <= 0 && (conSacos || tamano->toDouble() > 1))
            throw RechazoFila(QStringLiteral("\"Sacos\" debe ser mayor que cero (fila %1).").arg(l.fila), l.fila, CeldaFila::Sacos);
    }
}

// The editor's picks and the lines' products, as stored now.
void RevisoCodigosProduccion(QSqlDatabase db, const DatosProduccion& d, const QVector<LineaLeida>& lineas) {
    using Apuntado = TablaMaestros::Apuntado;
    const QString faltan = TablaMaestros::NoExisten(
        db, {{Apuntado::Operador, d.operador}, {Apuntado::Lugar, d.lugar}, {Apuntado::Maquina, d.maquina}});
    if (!faltan.isEmpty()) throw ErrorBD(faltan);
    RevisoProductos(db, QStringLiteral("main."), lineas, false);
    // Sack kilograms computed from a lot size another station changed meanwhile are refused.
    RevisoLotesActuales(db, QStringLiteral("main."), d.filas);
}

// The refusal of a production record gone.
[[noreturn]] void RefusoSinProduccion(qint64 codigo) {
    TablaProduccion::Fila f;
    f.codigo = codigo;
    Comparacion::RefusoEliminado(f.Registro());
}

// The productions whose stock entries are there without their records (a
// crash kept the entries and lost the records: the start-up check writes
// them) show this where the record's number goes.
const QString kAMedias = QStringLiteral("a medias");

}  // namespace

TablaRecepciones::Recepcion LeoRecepcionSacos(qint64 recepcion) {
    const auto r = LeoRecepcionConItems(recepcion);
    if (!r) Comparacion::RefusoEliminado(MensajeRecepcion::Eliminada(0));
    return r->recepcion;
}

DetalleGuardado ReemplazoDetalleRecepcion(const TablaRecepciones::Recepcion& leida, const QVector<FilaPedido>& filas) {
    const QVector<LineaLeida> lineas = LeoLineas(filas);
    if (lineas.isEmpty()) throw ErrorBD(QStringLiteral("No hay items que guardar."));
    // Both files: the items in the module file, their products in the main one.
    QSqlDatabase db = ConexionConjunta();
    Transaccion t(db);
    RevisoProductos(db, QStringLiteral("main."), lineas, true);
    RevisoLotesActuales(db, QStringLiteral("main."), filas);
    DetalleGuardado g;
    QVector<TablaRecepciones::Item> items;
    QVector<int> posiciones;
    for (const LineaLeida& l : lineas) {
        items.push_back({l.producto, l.sacos, l.gramos, l.guardada});
        posiciones.push_back(l.fila);
        ++g.items;
        g.sacos += l.sacos;
    }
    // A single item names the reception's product; several leave it at 0.
    if (g.items == 1) {
        g.producto = lineas.front().producto;
        g.filaUnica = lineas.front().fila;
    }
    // The reception as the register read it, compared whole before the items are replaced.
    TablaRecepciones::ReemplazoItems(db, kEsquemaModulo, leida, items, posiciones, g.sacos, g.producto);
    // The single item's product named as the item just written reads it, in
    // the same state the code was saved in.
    if (g.items == 1) g.nombre = TablaRecepciones::LeoItemsNombrados(db, leida.codigo, false).value(0).nombre;
    t.Confirmar();
    return g;
}

int EscriboProduccion(const DatosProduccion& d) {
    const QVector<LineaLeida> lineas = LeoLineas(d.filas);
    QSqlDatabase db = ConexionConjunta();
    Transaccion t(db);
    // With the main file in WAL its stock entries are committed first: a crash
    // leaves an entry without its record, which the start-up check completes.
    CompruebaEscrituraConjunta(db);
    RevisoCodigosProduccion(db, d, lineas);
    const QString hoy = TextoDia(Hoy());
    // A row of today's that is already in the stock as a production left half
    // way (its entry without its record) is not booked again.
    auto entrada = [&](const LineaLeida& l) {
        return TablaEntrada::DeProduccion{l.producto, hoy, l.sacos, Kilos(l.gramos), d.operador, d.lugar, d.maquina,
                                          Sesion.UsuarioActual, {}};
    };
    for (const LineaLeida& l : lineas) {
        if (const auto e = TablaEntrada::AMedias(db, entrada(l)))
            throw RechazoFila(QStringLiteral("La producción de la fila %1 ya está en la entrada de inventario %2, que quedó a medias "
                                             "sin su registro de producción; se completará la próxima vez que se inicie el "
                                             "programa. No se registró otra vez.")
                                  .arg(l.fila)
                                  .arg(*e),
                              l.fila, CeldaFila::Producto);
    }
    int n = 0;
    for (const LineaLeida& l : lineas) {
        TablaEntrada::DeProduccion e = entrada(l);
        e.momento = TextoMomento(Ahora());
        const qint64 codigo = TablaEntrada::InsertoDeProduccion(db, kEsquemaPrincipal, e);
        TablaProduccion::Nuevo p;
        p.usuario = Sesion.UsuarioActual;
        p.dia = hoy;
        p.entrada = codigo;
        p.inicial = TextoMomento(Ahora());
        p.final = TextoMomento(Ahora());
        p.operador = d.operador;
        p.lugar = d.lugar;
        p.maquina = d.maquina;
        p.producto = l.producto;
        p.sacos = l.sacos;
        p.kilos = Kilos(l.gramos);
        const qint64 produccion = TablaProduccion::Inserto(db, kEsquemaModulo, p);
        TablaEntrada::EnlazoProduccion(db, kEsquemaPrincipal, codigo, produccion);
        ++n;
    }
    t.Confirmar();
    return n;
}

namespace {

// Makes the register's rows from the rows read, with the names of the few
// machines, operators and places (read once); codes, weights and days repeat
// down the list, so their texts are shared.
class LectorProduccion {
public:
    explicit LectorProduccion(QSqlDatabase db)
        : maquinas_(TablaProduccion::Nombres(db, TablaProduccion::Referido::Maquina)),
          operadores_(TablaProduccion::Nombres(db, TablaProduccion::Referido::Operador)),
          lugares_(TablaProduccion::Nombres(db, TablaProduccion::Referido::Lugar)) {}
    FilaProduccion operator()(const TablaProduccion::FilaListada& l);

private:
    QHash<qint64, QString> maquinas_, operadores_, lugares_;
    TextosRepetidos<qint64> numeros_;
    TextosRepetidos<double> pesos_;
    QString ultimoDia_, ultimaFecha_;
};

FilaProduccion LectorProduccion::operator()(const TablaProduccion::FilaListada& l) {
    const TablaProduccion::Fila& f = l.fila;
    const TablaProduccion::Fila::Guardados* g = f.guardada.get();
    using G = TablaProduccion::Fila::Guardados;
    // A name only for a stored key: a fraction or a text points at no row,
    // and a code no row has is named as every box names it ("99 (no existe)");
    // none (0, NULL, an empty text) leaves the cell empty.
    const auto sinFila = [&](QVariant G::*m, qint64 n) {
        const QVariant guardado = g ? g->*m : QVariant(n);
        if (guardado.isNull() || guardado.toString().trimmed().isEmpty() || (EsNumero(guardado) && guardado.toDouble() == 0))
            return QString();
        return TablaMaestros::CodigoSinFila(guardado);
    };
    auto nombre = [&](const QHash<qint64, QString>& lista, QVariant G::*m, qint64 n) {
        const auto codigo = g ? ValorGuardado::Clave(g->*m) : std::optional<qint64>(n);
        if (codigo && *codigo > 0) {
            const auto it = lista.constFind(*codigo);
            if (it != lista.constEnd()) return *it;
        }
        return sinFila(m, n);
    };
    auto hora = [](const QString& v) { return CeldaHora(v, true); };
    auto numero = [&](qint64 n) { return numeros_.De(n, [n] { return QString::number(n); }); };
    // A code or count stored as a whole number shares its text down the
    // list; any other value is shown whole as stored.
    const auto guardado = [&](QVariant G::*m, qint64 n, ClaseValor clase) -> QString {
        return !g || (g->*m).typeId() == QMetaType::LongLong ? numero(n) : TextoGuardado(g->*m, clase);
    };
    FilaProduccion x;
    x.codigo = f.codigo;
    QStringList& c = x.celdas;
    c = QStringList(ColProd::kColumnas);
    c[ColProd::Numero] = c[ColProd::CodigoRegistro] = x.codigo == 0 ? kAMedias : QString::number(x.codigo);
    c[ColProd::Maquina] = guardado(&G::maquina, f.maquina, ClaseValor::CodigoRegistro);
    c[ColProd::Producto] = guardado(&G::producto, f.producto, ClaseValor::CodigoRegistro);
    c[ColProd::Entrada] = !g || g->entrada.typeId() == QMetaType::LongLong ? QString::number(f.entrada)
                                                                           : TextoGuardado(g->entrada, ClaseValor::CodigoRegistro);
    c[ColProd::Operador] = guardado(&G::operador, f.operador, ClaseValor::CodigoRegistro);
    c[ColProd::Lugar] = guardado(&G::lugar, f.lugar, ClaseValor::CodigoRegistro);
    // Rows come by day: the previous row's day text is reused.
    if (f.fecha != ultimoDia_) {
        ultimoDia_ = f.fecha;
        const QDate dia = DiaGuardado(f.fecha);
        ultimaFecha_ = dia.isValid() ? TextoDiaLista(dia) : f.fecha;
    }
    c[ColProd::Fecha] = ultimaFecha_;
    c[ColProd::NombreMaquina] = nombre(maquinas_, &G::maquina, f.maquina);
    c[ColProd::NombreOperador] = nombre(operadores_, &G::operador, f.operador);
    c[ColProd::NombreLugar] = nombre(lugares_, &G::lugar, f.lugar);
    c[ColProd::NombreProducto] = l.productoHallado ? l.nombreProducto : sinFila(&G::producto, f.producto);
    c[ColProd::Inicio] = hora(f.inicial);
    c[ColProd::Final] = hora(f.final);
    if (f.kilos > 0) {
        const double kilos = f.kilos;
        const QString peso = pesos_.De(kilos, [kilos] { return NumeroPlano(kilos); });
        for (int col : {13, 15, int(ColProd::Peso)}) c[col] = peso;
        x.eliminar = x.codigo != 0;
    } else if (g && !g->kilos.isNull() && !EsNumero(g->kilos)) {
        // A text another program left, as stored.
        for (int col : {13, 15, int(ColProd::Peso)}) c[col] = g->kilos.toString();
    }
    c[ColProd::Sacos] = guardado(&G::sacos, f.sacos, ClaseValor::Cuenta);
    c[ColProd::Orden] = f.orden;
    c[20] = QStringLiteral("0");
    x.leida = f;
    return x;
}

}  // namespace

QVector<FilaProduccion> ListoProduccion(const QDate& desde, const QDate& hasta) {
    QSqlDatabase db = ConexionConjunta();
    // The names, the entries left half way and the records read in one
    // state of both files.
    TramoLectura lectura(db, {kEsquemaPrincipal, kEsquemaModulo});
    LectorProduccion lector(db);
    QVector<FilaProduccion> r;
    // First the productions left half way (their entries without records),
    // named "a medias" where the record's number goes, without the delete
    // mark: the start-up check writes their records. Then the records.
    auto fila = [&](const TablaProduccion::FilaListada& f) { r.push_back(lector(f)); };
    TablaEntrada::RecorroAMedias(db, desde, hasta, fila);
    TablaProduccion::RecorroRegistro(db, desde, hasta, fila);
    return r;
}

std::optional<FilaProduccion> LeoFilaProduccion(qint64 codigo) {
    QSqlDatabase db = ConexionConjunta();
    TramoLectura lectura(db, {kEsquemaPrincipal, kEsquemaModulo});
    LectorProduccion lector(db);
    std::optional<FilaProduccion> r;
    TablaProduccion::RecorroUno(db, codigo, [&](const TablaProduccion::FilaListada& f) { r = lector(f); });
    return r;
}

void EliminoProduccion(qint64 codigo, const TablaProduccion::Fila* leida) {
    QSqlDatabase db = ConexionConjunta();
    // The record as stored, compared with the register's copy when there is one.
    auto compruebo = [&] {
        if (!leida) return;
        if (leida->codigo != codigo) RefusoSinProduccion(codigo);
        TablaProduccion::Compruebo(db, kEsquemaModulo, *leida, TablaProduccion::ColumnasRegistro(db));
    };
    // With the main file in WAL the entry's deletion is committed first: a
    // note, committed before (module file alone), lets the start-up check
    // delete a record whose entry a crash already took.
    if (!EscrituraConjuntaAtomica(db)) {
        Transaccion t(db);
        CompruebaEscrituraConjunta(db);
        compruebo();
        const auto p = TablaProduccion::Leo(db, kEsquemaModulo, codigo);
        if (!p) RefusoSinProduccion(codigo);
        AnotoEscrituraEnCurso(db, EscrituraEnCurso::EliminaProduccion, codigo, p->entrada);
        t.Confirmar();
    }
    Transaccion t(db);
    CompruebaEscrituraConjunta(db);
    compruebo();
    const auto p = TablaProduccion::Leo(db, kEsquemaModulo, codigo);
    if (!p || TablaProduccion::Borro(db, kEsquemaModulo, codigo) != 1) RefusoSinProduccion(codigo);
    TablaEntrada::BorroDeProduccion(db, kEsquemaPrincipal, p->entrada, codigo);
    BorroEscrituraEnCurso(db, EscrituraEnCurso::EliminaProduccion, codigo);
    t.Confirmar();
}
