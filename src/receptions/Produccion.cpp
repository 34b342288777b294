#include "orders/NumeroPlano.h"
#include "receptions/Produccion.h"

#include "platform/BaseDatos.h"
#include "platform/RecorridoFilas.h"
#include "core/ReparacionArranque.h"
#include "core/Sesion.h"
#include "platform/Reloj.h"
#include "receptions/Recepciones.h"
#include "tables/TablaEntrada.h"
#include "tables/TablaProductos.h"
#include "weighing/Pesaje.h"

#include "platform/Numeros.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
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
    using TablaProduccion::Referido;
    const std::pair<Referido, qint64> picks[] = {{Referido::Operador, d.operador}, {Referido::Lugar, d.lugar}, {Referido::Maquina, d.máquina}};
    static const QString kQué[] = {QStringLiteral("El operador seleccionado"), QStringLiteral("El lugar seleccionado"),
                                   QStringLiteral("La máquina seleccionada")};
    for (const auto& [referido, código] : picks)
        if (!TablaProduccion::Existe(db, referido, código))
            throw ErrorBD(kQué[static_cast<int>(referido)] + QStringLiteral(" no existe. Por favor verifique."));
    RevisoProductos(db, QStringLiteral("main."), líneas, false);
    // Sack kilograms computed from a lot size another station changed meanwhile are refused.
    RevisoLotesActuales(db, QStringLiteral("main."), d.filas);
}

const QString kSinProducción =
    QStringLiteral("El registro de producción ya no existe. Por favor actualice la lista.");

// The productions whose stock entries are there without their records (a
// crash kept the entries and lost the records: the start-up check writes
// them) show this where the record's number goes.
const QString kAMedias = QStringLiteral("a medias");

}  // namespace

TablaRecepciones::Recepción LeoRecepciónSacos(qint64 recepción) {
    const auto r = TablaRecepciones::Leo(Conexión(BD::Módulo), QStringLiteral("main"), recepción);
    if (!r) throw ErrorBD(MensajeRecepcion::Cambiada);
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

QVector<FilaProducción> ListoProducción(const QDate& desde, const QDate& hasta) {
    QSqlDatabase db = ConexiónConjunta();
    const QString d = TextoDía(desde), h = TextoDía(hasta.addDays(1));
    // Names by code of the few machines, operators and places, read once;
    // the product's name is joined.
    const auto máquinas = TablaProduccion::Nombres(db, TablaProduccion::Referido::Maquina);
    const auto operadores = TablaProduccion::Nombres(db, TablaProduccion::Referido::Operador);
    const auto lugares = TablaProduccion::Nombres(db, TablaProduccion::Referido::Lugar);
    auto nombre = [](const QHash<qint64, QString>& lista, qint64 código) {
        return código > 0 ? lista.value(código) : QString();
    };
    // Columns by position (read below by these numbers), no record per row.
    using namespace TablaProduccion::ColumnaRegistro;
    QVector<FilaProducción> r;
    const QString cero = QStringLiteral("0");
    TextosRepetidos<qint64> números;
    TextosRepetidos<double> pesos;
    QString últimoDía, últimaFecha;
    auto hora = [](const QVariant& v) {
        return v.isNull() || v.toString().isEmpty() ? QString() : HoraCompleta(HoraDeTexto(v.toString()));
    };
    // First the productions left half way (their entries without records),
    // named "a medias" where the record's number goes, without the delete
    // mark: the start-up check writes their records. Then the records.
    auto fila = [&](const FilaSQL& f) {
        FilaProducción x;
        x.código = f.value(kCódigo).toLongLong();
        QStringList& c = x.celdas;
        c = QStringList(ColProd::kColumnas);
        // Each value is read once: the cells and the row kept for the
        // compare-and-set share it.
        const qint64 máquina = f.value(kMáquina).toLongLong(), producto = f.value(kProducto).toLongLong(),
                     entrada = f.value(kEntrada).toLongLong(), operador = f.value(kOperador).toLongLong(),
                     lugar = f.value(kLugar).toLongLong(), cantidad = f.value(kCantidad).toLongLong();
        const QVariant fecha = f.value(kFecha), inicial = f.value(kInicial), final_ = f.value(kFinal), orden = f.value(kOrden);
        auto número = [&](qint64 n) { return números.De(n, [n] { return QString::number(n); }); };
        c[ColProd::Número] = c[ColProd::Código] = QString::number(x.código);
        if (x.código == 0) c[ColProd::Número] = c[ColProd::Código] = kAMedias;
        c[ColProd::Máquina] = número(máquina);
        c[ColProd::Producto] = número(producto);
        c[ColProd::Entrada] = QString::number(entrada);
        c[ColProd::Operador] = número(operador);
        c[ColProd::Lugar] = número(lugar);
        // Rows come by day: the previous row's day text is reused.
        const QString díaTexto = fecha.toString();
        if (díaTexto != últimoDía) {
            últimoDía = díaTexto;
            últimaFecha = TextoDíaLista(DíaDeTexto(díaTexto));
        }
        c[ColProd::Fecha] = últimaFecha;
        c[ColProd::NombreMáquina] = nombre(máquinas, máquina);
        c[ColProd::NombreOperador] = nombre(operadores, operador);
        c[ColProd::NombreLugar] = nombre(lugares, lugar);
        c[ColProd::NombreProducto] = f.value(kxProducto).toString();
        c[ColProd::Inicio] = hora(inicial);
        c[ColProd::Final] = hora(final_);
        const double kilos = f.value(kKilos).toDouble();
        if (kilos > 0) {
            const QString peso = pesos.De(kilos, [kilos] { return NúmeroPlano(kilos); });
            for (int col : {13, 15, int(ColProd::Peso)}) c[col] = peso;
            x.eliminar = x.código != 0;
        }
        c[ColProd::Sacos] = número(cantidad);
        c[ColProd::Orden] = orden.toString();
        c[20] = cero;
        if (x.código != 0)
            x.leída = TablaProduccion::DeValores(x.código, máquina, producto, entrada, operador, lugar, fecha, inicial, final_,
                                                 cantidad, kilos, orden);
        r.push_back(std::move(x));
    };
    TablaEntrada::RecorroAMedias(db, d, h, fila);
    TablaProduccion::RecorroRegistro(db, d, h, fila);
    return r;
}

void EliminoProducción(qint64 código, const TablaProduccion::Fila* leída) {
    QSqlDatabase db = ConexiónConjunta();
    // The record as stored, compared with the register's copy when there is one.
    auto compruebo = [&] {
        if (!leída) return;
        if (leída->código != código) throw ErrorBD(kSinProducción);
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
        if (!p) throw ErrorBD(kSinProducción);
        AnotoEscrituraEnCurso(db, EscrituraEnCurso::EliminaProducción, código, p->entrada);
        t.Confirmar();
    }
    Transacción t(db);
    CompruebaEscrituraConjunta(db);
    compruebo();
    const auto p = TablaProduccion::Leo(db, kEsquemaMódulo, código);
    if (!p || TablaProduccion::Borro(db, kEsquemaMódulo, código) != 1) throw ErrorBD(kSinProducción);
    TablaEntrada::BorroDeProducción(db, kEsquemaPrincipal, p->entrada, código);
    BorroEscrituraEnCurso(db, EscrituraEnCurso::EliminaProducción, código);
    t.Confirmar();
}
