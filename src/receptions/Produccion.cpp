#include "orders/NumeroPlano.h"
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
#include "weighing/Pesaje.h"

#include "platform/numeros/Numeros.h"

#include <QHash>
#include <limits>

namespace {

// The REAL a kilograms field stores.
double Kilos(qint64 gramos) { return static_cast<double>(gramos) / 1000.0; }

struct LíneaLeída {
    int fila = 0;             // grid row, from 1
    std::int32_t producto = 0;
    std::int32_t sacos = 0;
    qint64 gramos = 0;
};

// The rows that hold a product, checked: sacks not negative (whether 0 is
// taken depends on the product: see RevisoProductos); kilograms a weight as
// the scale gives one (above 0, at most seven whole digits and three
// decimals).
QVector<LíneaLeída> LeoLíneas(const QVector<FilaPedido>& filas) {
    QVector<LíneaLeída> r;
    for (int i = 0; i < filas.size(); ++i) {
        const FilaPedido& f = filas[i];
        if (f.Producto == 0) continue;
        const int n = i + 1;
        const QString fila = QStringLiteral(" (fila %1)").arg(n);
        if (f.Producto < 0)
            throw RechazoFila(QStringLiteral("El producto de la fila %1 no existe. Por favor verifique.").arg(n), n, CeldaFila::Producto);
        if (f.Sacos < 0) throw RechazoFila(QStringLiteral("\"Sacos\" no admite valores negativos.") + fila, n, CeldaFila::Sacos);
        if (f.Gramos < 0) throw RechazoFila(QStringLiteral("\"Kilos\" no admite valores negativos.") + fila, n, CeldaFila::Kilos);
        if (f.Gramos == 0) throw RechazoFila(QStringLiteral("\"Kilos\" debe ser mayor que cero.") + fila, n, CeldaFila::Kilos);
        if (f.Gramos > kGramosRomanaMáximos)
            throw RechazoFila(QStringLiteral("\"Kilos\" no puede ser mayor que %1.").arg(FormatoUnidades(kGramosRomanaMáximos, 3)) + fila,
                              n, CeldaFila::Kilos);
        r.push_back({i + 1, f.Producto, f.Sacos, f.Gramos});
    }
    return r;
}

// Each line's product exists, read inside the caller's transaction (`main`
// is the main file's schema on the connection); a product sold in sacks
// (lot size above 1) takes a whole number of sacks above 0, a bulk product
// none or more. `conSacos`: every line must carry sacks above 0 (received
// sacks).
void RevisoProductos(QSqlDatabase db, const QString& main, const QVector<LíneaLeída>& líneas, bool conSacos) {
    for (const LíneaLeída& l : líneas) {
        const auto tamaño = TablaProductos::LeoTamañoLote(db, main, l.producto);
        if (!tamaño)
            throw RechazoFila(QStringLiteral("El producto de la fila %1 no existe. Por favor verifique.").arg(l.fila), l.fila,
                              CeldaFila::Producto);
        if (l.sacos <= 0 && (conSacos || tamaño->toDouble() > 1))
            throw RechazoFila(QStringLiteral("\"Sacos\" debe ser mayor que cero (fila %1).").arg(l.fila), l.fila, CeldaFila::Sacos);
    }
}

// The editor's picks and the lines' products, as stored now.
void RevisoCódigosProducción(QSqlDatabase db, const DatosProducción& d, const QVector<LíneaLeída>& líneas) {
    using Apuntado = TablaMaestros::Apuntado;
    const QString faltan = TablaMaestros::NoExisten(
        db, {{Apuntado::Operador, d.operador}, {Apuntado::Lugar, d.lugar}, {Apuntado::Máquina, d.máquina}});
    if (!faltan.isEmpty()) throw ErrorBD(faltan);
    RevisoProductos(db, QStringLiteral("main."), líneas, false);
    // Sack kilograms computed from a lot size another station changed meanwhile are refused.
    RevisoLotesActuales(db, QStringLiteral("main."), d.filas);
}

// The refusal of a production record gone.
[[noreturn]] void RefusoSinProducción(qint64 código) {
    TablaProduccion::Fila f;
    f.código = código;
    Comparacion::RefusoEliminado(f.Registro());
}

// The productions whose stock entries are there without their records (a
// crash kept the entries and lost the records: the start-up check writes
// them) show this where the record's number goes.
const QString kAMedias = QStringLiteral("a medias");

}  // namespace

TablaRecepciones::Recepción LeoRecepciónSacos(qint64 recepción) {
    const auto r = TablaRecepciones::Leo(Conexión(BD::Módulo), QStringLiteral("main"), recepción);
    if (!r) Comparacion::RefusoEliminado(MensajeRecepcion::Eliminada(0));
    return *r;
}

DetalleGuardado ReemplazoDetalleRecepción(const TablaRecepciones::Recepción& leída, const QVector<FilaPedido>& filas) {
    const QVector<LíneaLeída> líneas = LeoLíneas(filas);
    if (líneas.isEmpty()) throw ErrorBD(QStringLiteral("No hay items que guardar."));
    // Both files: the items in the module file, their products in the main one.
    QSqlDatabase db = ConexiónConjunta();
    Transacción t(db);
    RevisoProductos(db, QStringLiteral("main."), líneas, true);
    RevisoLotesActuales(db, QStringLiteral("main."), filas);
    DetalleGuardado g;
    QVector<TablaRecepciones::Ítem> ítems;
    QVector<int> posiciones;
    for (const LíneaLeída& l : líneas) {
        ítems.push_back({l.producto, l.sacos, l.gramos});
        posiciones.push_back(l.fila);
        ++g.ítems;
        g.sacos += l.sacos;
    }
    // A single item names the reception's product; several leave it at 0.
    if (g.ítems == 1) {
        g.producto = líneas.front().producto;
        g.filaÚnica = líneas.front().fila;
    }
    // The reception as the register read it, compared whole before the items are replaced.
    TablaRecepciones::ReemplazoÍtems(db, kEsquemaMódulo, leída, ítems, posiciones, g.sacos, g.producto);
    t.Confirmar();
    return g;
}

int EscriboProducción(const DatosProducción& d) {
    const QVector<LíneaLeída> líneas = LeoLíneas(d.filas);
    QSqlDatabase db = ConexiónConjunta();
    Transacción t(db);
    // With the main file in WAL its stock entries are committed first: a crash
    // leaves an entry without its record, which the start-up check completes.
    CompruebaEscrituraConjunta(db);
    RevisoCódigosProducción(db, d, líneas);
    const QString hoy = TextoDía(Hoy());
    // A row of today's that is already in the stock as a production left half
    // way (its entry without its record) is not booked again.
    auto entrada = [&](const LíneaLeída& l) {
        return TablaEntrada::DeProducción{l.producto, hoy, l.sacos, Kilos(l.gramos), d.operador, d.lugar, d.máquina,
                                          Sesión.UsuarioActual, {}};
    };
    for (const LíneaLeída& l : líneas) {
        if (const auto e = TablaEntrada::AMedias(db, entrada(l)))
            throw RechazoFila(QStringLiteral("La producción de la fila %1 ya está en la entrada de inventario %2, que quedó a medias "
                                             "sin su registro de producción; se completará la próxima vez que se inicie el "
                                             "programa. No se registró otra vez.")
                                  .arg(l.fila)
                                  .arg(*e),
                              l.fila, CeldaFila::Producto);
    }
    int n = 0;
    for (const LíneaLeída& l : líneas) {
        TablaEntrada::DeProducción e = entrada(l);
        e.momento = TextoMomento(Ahora());
        const qint64 código = TablaEntrada::InsertoDeProducción(db, kEsquemaPrincipal, e);
        TablaProduccion::Nuevo p;
        p.usuario = Sesión.UsuarioActual;
        p.día = hoy;
        p.entrada = código;
        p.inicial = TextoMomento(Ahora());
        p.final = TextoMomento(Ahora());
        p.operador = d.operador;
        p.lugar = d.lugar;
        p.máquina = d.máquina;
        p.producto = l.producto;
        p.sacos = l.sacos;
        p.kilos = Kilos(l.gramos);
        const qint64 producción = TablaProduccion::Inserto(db, kEsquemaMódulo, p);
        TablaEntrada::EnlazoProducción(db, kEsquemaPrincipal, código, producción);
        ++n;
    }
    t.Confirmar();
    return n;
}

namespace {

// Makes the register's rows from the rows read, with the names of the few
// machines, operators and places (read once); codes, weights and days repeat
// down the list, so their texts are shared.
class LectorProducción {
public:
    explicit LectorProducción(QSqlDatabase db)
        : máquinas_(TablaProduccion::Nombres(db, TablaProduccion::Referido::Máquina)),
          operadores_(TablaProduccion::Nombres(db, TablaProduccion::Referido::Operador)),
          lugares_(TablaProduccion::Nombres(db, TablaProduccion::Referido::Lugar)) {}
    FilaProducción operator()(const TablaProduccion::FilaListada& l);

private:
    QHash<qint64, QString> máquinas_, operadores_, lugares_;
    TextosRepetidos<qint64> números_;
    TextosRepetidos<double> pesos_;
    QString últimoDía_, últimaFecha_;
};

FilaProducción LectorProducción::operator()(const TablaProduccion::FilaListada& l) {
    const TablaProduccion::Fila& f = l.fila;
    auto nombre = [](const QHash<qint64, QString>& lista, qint64 código) { return código > 0 ? lista.value(código) : QString(); };
    auto hora = [](const QString& v) { return v.isEmpty() ? QString() : HoraCompleta(HoraDeTexto(v)); };
    auto número = [&](qint64 n) { return números_.De(n, [n] { return QString::number(n); }); };
    FilaProducción x;
    x.código = f.código;
    QStringList& c = x.celdas;
    c = QStringList(ColProd::kColumnas);
    c[ColProd::Número] = c[ColProd::Código] = x.código == 0 ? kAMedias : QString::number(x.código);
    c[ColProd::Máquina] = número(f.máquina);
    c[ColProd::Producto] = número(f.producto);
    c[ColProd::Entrada] = QString::number(f.entrada);
    c[ColProd::Operador] = número(f.operador);
    c[ColProd::Lugar] = número(f.lugar);
    // Rows come by day: the previous row's day text is reused.
    if (f.fecha != últimoDía_) {
        últimoDía_ = f.fecha;
        últimaFecha_ = TextoDíaLista(DíaDeTexto(f.fecha));
    }
    c[ColProd::Fecha] = últimaFecha_;
    c[ColProd::NombreMáquina] = nombre(máquinas_, f.máquina);
    c[ColProd::NombreOperador] = nombre(operadores_, f.operador);
    c[ColProd::NombreLugar] = nombre(lugares_, f.lugar);
    c[ColProd::NombreProducto] = l.nombreProducto;
    c[ColProd::Inicio] = hora(f.inicial);
    c[ColProd::Final] = hora(f.final);
    if (f.kilos > 0) {
        const double kilos = f.kilos;
        const QString peso = pesos_.De(kilos, [kilos] { return NúmeroPlano(kilos); });
        for (int col : {13, 15, int(ColProd::Peso)}) c[col] = peso;
        x.eliminar = x.código != 0;
    }
    c[ColProd::Sacos] = número(f.sacos);
    c[ColProd::Orden] = f.orden;
    c[20] = QStringLiteral("0");
    x.leída = f;
    return x;
}

}  // namespace

QVector<FilaProducción> ListoProducción(const QDate& desde, const QDate& hasta) {
    QSqlDatabase db = ConexiónConjunta();
    const QString d = TextoDía(desde), h = TextoDía(hasta.addDays(1));
    LectorProducción lector(db);
    QVector<FilaProducción> r;
    // First the productions left half way (their entries without records),
    // named "a medias" where the record's number goes, without the delete
    // mark: the start-up check writes their records. Then the records.
    auto fila = [&](const TablaProduccion::FilaListada& f) { r.push_back(lector(f)); };
    TablaEntrada::RecorroAMedias(db, d, h, fila);
    TablaProduccion::RecorroRegistro(db, d, h, fila);
    return r;
}

std::optional<FilaProducción> LeoFilaProducción(qint64 código) {
    QSqlDatabase db = ConexiónConjunta();
    LectorProducción lector(db);
    std::optional<FilaProducción> r;
    TablaProduccion::RecorroUno(db, código, [&](const TablaProduccion::FilaListada& f) { r = lector(f); });
    return r;
}

void EliminoProducción(qint64 código, const TablaProduccion::Fila* leída) {
    QSqlDatabase db = ConexiónConjunta();
    // The record as stored, compared with the register's copy when there is one.
    auto compruebo = [&] {
        if (!leída) return;
        if (leída->código != código) RefusoSinProducción(código);
        TablaProduccion::Compruebo(db, kEsquemaMódulo, *leída, TablaProduccion::ColumnasRegistro());
    };
    // With the main file in WAL the entry's deletion is committed first: a
    // note, committed before (module file alone), lets the start-up check
    // delete a record whose entry a crash already took.
    if (!EscrituraConjuntaAtómica(db)) {
        Transacción t(db);
        CompruebaEscrituraConjunta(db);
        compruebo();
        const auto p = TablaProduccion::Leo(db, kEsquemaMódulo, código);
        if (!p) RefusoSinProducción(código);
        AnotoEscrituraEnCurso(db, EscrituraEnCurso::EliminaProducción, código, p->entrada);
        t.Confirmar();
    }
    Transacción t(db);
    CompruebaEscrituraConjunta(db);
    compruebo();
    const auto p = TablaProduccion::Leo(db, kEsquemaMódulo, código);
    if (!p || TablaProduccion::Borro(db, kEsquemaMódulo, código) != 1) RefusoSinProducción(código);
    TablaEntrada::BorroDeProducción(db, kEsquemaPrincipal, p->entrada, código);
    BorroEscrituraEnCurso(db, EscrituraEnCurso::EliminaProducción, código);
    t.Confirmar();
}
