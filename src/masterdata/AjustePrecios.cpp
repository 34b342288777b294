#include "masterdata/AjustePrecios.h"

#include "platform/sqlite/BaseDatos.h"
#include "platform/sqlite/SentenciaVigilada.h"
#include "core/Procedimientos.h"
#include "tables/TablaConfiguracion.h"
#include "platform/numeros/Numeros.h"
#include "platform/numeros/ValoresCaja.h"
#include "platform/serie/Reloj.h"
#include "tables/ValorGuardado.h"

#include <cmath>
#include <optional>

namespace {

struct Nivel {
    const char* nombre;
    const char* precio;
    const char* dolar;
};
constexpr Nivel kNiveles[] = {
    {"Precio Normal", "PrecioSugerido", "PrecioADollar"},
    {"Precio Adic 1", "PrecioSugeridoAdic001", "PrecioADollarAdic01"},
    {"Precio Adic 2", "PrecioSugeridoAdic002", "PrecioADollarAdic02"},
    {"Precio Adic 3", "PrecioSugeridoAdic003", "PrecioADollarAdic03"},
    {"Precio Adic 4", "PrecioSugeridoAdic004", "PrecioADollarAdic04"},
};

const Nivel& NivelDe(int nivel) { return kNiveles[nivel >= 0 && nivel < 5 ? nivel : 0]; }

QString F(double x) { return FormatoMonto(x); }

// A number as the plant's workstations write it without a format ("1,5", "40").
QString TextoRegional(double x) {
    QString t = QString::number(x, 'g', 15);
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}

// An amount as it is stored: rounded on the cent.
double AlCentavo(double x) { return DeCentavos(ACentavos(x)); }

// The largest price or cost per kilogram a product holds.
constexpr double kPrecioMaximo = 99'999'999.99;

// A price as it would be stored is above zero and within what a price holds.
bool PrecioValido(double p) {
    if (!std::isfinite(p)) return false;
    const double c = AlCentavo(p);
    return c > 0 && c <= kPrecioMaximo;
}

bool CostoValido(double c) { return std::isfinite(c) && AlCentavo(c) <= kPrecioMaximo; }

// The price from a cost and a gain; NaN when it has no value (a margin of
// 100 or more gives no price or a negative one).
double PrecioDe(double costo, double ganancia, bool markup) {
    const double p = markup ? costo * (ganancia / 100 + 1) : costo / ((100 - ganancia) / 100);
    return std::isfinite(p) && p >= 0 ? p : std::nan("");
}

}  // namespace

const QStringList& NivelesAjuste() {
    static const QStringList n = [] {
        QStringList l;
        for (const Nivel& v : kNiveles) l << QString::fromUtf8(v.nombre);
        return l;
    }();
    return n;
}

QString CampoPrecioNivel(int nivel) { return QString::fromUtf8(NivelDe(nivel).precio); }
QString CampoDolarNivel(int nivel) { return QString::fromUtf8(NivelDe(nivel).dolar); }

QString NumeroParaSQL(double valor) {
    if (!std::isfinite(valor)) return QStringLiteral("0");
    const Centavos c = ACentavos(std::fabs(valor));
    QString t = QString::number(c / 100) + QLatin1Char('.') + QString::number(c % 100).rightJustified(2, QLatin1Char('0'));
    return QuitoCeros(t);
}

FiltroImportado FiltroDe(bool pestanaNacional, bool noMostrarImportados, bool soloImportados) {
    if (!pestanaNacional && soloImportados) return FiltroImportado::Importados;
    return noMostrarImportados ? FiltroImportado::Nacionales : FiltroImportado::Todos;
}

namespace {

ListaAjuste BuscoProductosEn(QSqlDatabase db, const QString& texto, FiltroImportado filtro, int nivel) {
    ListaAjuste r;
    // The rate and the prices it multiplies read in one state of the file.
    TramoLectura lectura(db);
    const auto t = TablaConfiguracion::LeoTasa(db);
    r.tasa = t && !t->nula ? t->real : 0;
    const std::optional<bool> importado =
        filtro == FiltroImportado::Todos ? std::nullopt : std::optional<bool>(filtro == FiltroImportado::Importados);
    r.productos = TablaProductos::Busco(db, texto, importado, CampoPrecioNivel(nivel), CampoDolarNivel(nivel));
    return r;
}

}  // namespace

ListaAjuste BuscoProductos(const QString& texto, FiltroImportado filtro, int nivel, ControlSentencia& control) {
    ListaAjuste r;
    LeoVigilado(RutaDe(BD::Principal), control, [&](QSqlDatabase& db) { r = BuscoProductosEn(db, texto, filtro, nivel); });
    return r;
}

ListaAjuste BuscoProductos(const QString& texto, FiltroImportado filtro, int nivel) {
    return BuscoProductosEn(Conexion(BD::Principal), texto, filtro, nivel);
}

double TasaAjuste() {
    const auto t = TablaConfiguracion::LeoTasa(Conexion(BD::Principal));
    return t && !t->nula ? t->real : 0;
}

std::optional<ProductoAjuste> LeoProductoAjuste(qint64 codigo, int nivel) {
    return TablaProductos::Leo(Conexion(BD::Principal), codigo, CampoPrecioNivel(nivel), CampoDolarNivel(nivel));
}

ProductoConTasa LeoProductoConTasa(qint64 codigo, int nivel) {
    // Both on the main file's connection, in one read transaction.
    TramoLectura lectura(Conexion(BD::Principal));
    return {LeoProductoAjuste(codigo, nivel), TasaAjuste()};
}

double IVADe(const ProductoAjuste& p) { return p.marca01 ? 0.08 : 0.16; }

namespace {

// A stored amount as a number; nothing when it is Null or not a number.
std::optional<double> Numero(const QVariant& v) {
    if (!EsNumero(v) || !std::isfinite(v.toDouble())) return std::nullopt;
    return v.toDouble();
}
// The number a formula takes from a cell: what is no number counts 0.
double Num(const QVariant& v) { return Numero(v).value_or(0); }

Centavos C(double x) { return std::isfinite(x) ? ACentavos(x) : 0; }

// The gain from a price and a cost; 0 where the formula has no divisor.
double GananciaDe(double precio, double costo, bool markup) {
    const double g = markup ? (costo == 0 ? 0 : (precio / costo - 1) * 100) : (precio == 0 ? 0 : (precio - costo) * 100 / precio);
    return std::isfinite(g) ? g : 0;
}

// The price with VAT of a row whose price is a number.
std::optional<double> ConIVA(const QVariant& precio, double iva, bool exento) {
    const auto p = Numero(precio);
    if (!p) return std::nullopt;
    return exento ? *p : *p + *p * iva;
}

// The number the price cell shows: the stored price whole, a computed one
// at two decimals.
std::optional<double> PrecioMostrado(const FilaAjuste& f) {
    const auto p = Numero(f.precio);
    return p && f.precioCalculado ? AlCentavo(*p) : p;
}

// The name an entry's refusal gives its column.
QString NombreNacional(int columna) {
    switch (columna) {
    case ColNacional::Costo: return QStringLiteral("Costo Previsto");
    case ColNacional::Ganancia: return QStringLiteral("Ganancia");
    case ColNacional::Precio: return QStringLiteral("Precio Sugerido");
    default: return QStringLiteral("Precio Mas IVA");
    }
}
QString NombreImportado(int columna) {
    return columna == ColImportado::CostoDolar ? QStringLiteral("Costo Dollar") : QStringLiteral("Precio Dollar");
}

QString FueraDeRango(const QString& columna) {
    return QLatin1Char('"') + columna +
           QStringLiteral("\" daría un precio que no es mayor que cero o que pasa de 99.999.999,99. Por favor verifique.");
}
QString CostoFueraDeRango(const QString& columna) {
    return QLatin1Char('"') + columna + QStringLiteral("\" no puede ser mayor que 99.999.999,99.");
}

// The row's key, name and what it read of its product.
FilaAjuste FilaLeida(const ProductoAjuste& p) {
    FilaAjuste v;
    v.codigo = p.codigo.toLongLong();
    v.nombre = p.nombre;
    v.leido = p.guardados;
    return v;
}

// What a written field now holds, in the row's record of its product.
void Anoto(LeidoAjuste& l, const QString& campo, Dinero valor, int nivel) {
    if (campo == QLatin1String("CostoPrevisto")) l.costo = valor.Real();
    else if (campo == kCampoCostoDolar) l.costo2 = valor.Real();
    else if (campo == CampoPrecioNivel(nivel)) l.precio = valor.Real();
    else if (campo == CampoDolarNivel(nivel)) l.dolar = valor.Real();
}

// The text of a computed or edited column of a national row: a stored
// amount whole, a computed one at two decimals; nothing where it has no value.
QString TextoNacional(const FilaAjuste& f, int columna) {
    using namespace ColNacional;
    switch (columna) {
    case Costo: return TextoDeValor(f.costo, ClaseValor::Dinero);
    case Ganancia: return F(f.ganancia);
    case Precio: return f.precioCalculado ? F(Num(f.precio)) : TextoDeValor(f.precio, ClaseValor::Dinero);
    case PrecioIVA: return f.precioIVA ? F(*f.precioIVA) : QString();
    default: break;
    }
    // Sack prices, from the numbers the price cells show.
    const auto precio = PrecioMostrado(f);
    if (f.lote <= 1 || !precio || !f.precioIVA) return {};
    return F((columna == BaseSaco ? *precio : AlCentavo(*f.precioIVA)) * f.lote);
}

}  // namespace

FilaAjuste ValoresNacional(const ProductoAjuste& p, double tasa, bool markup) {
    FilaAjuste v = FilaLeida(p);
    v.iva = IVADe(p);
    v.exento = p.exento;
    v.lote = p.lote;
    v.costo = p.guardados.costo;
    const auto costo = Numero(p.guardados.costo), precio = Numero(p.guardados.precio), dolar = Numero(p.guardados.dolar);
    v.ganancia = precio && costo && *precio > 0 && *costo > 0 ? GananciaDe(*precio, *costo, markup) : 0;
    // A product priced in dollars shows its dollar price at the day's rate.
    v.precioCalculado = p.importado && dolar && *dolar > 0;
    v.precio = v.precioCalculado ? QVariant(*dolar * tasa) : p.guardados.precio;
    v.precioIVA = ConIVA(v.precio, v.iva, v.exento);
    return v;
}

FilaAjuste ValoresImportado(const ProductoAjuste& p) {
    FilaAjuste v = FilaLeida(p);
    v.costo = p.guardados.costo2;
    v.precio = p.guardados.dolar;
    return v;
}

ReglaCaja CajaAjuste(const QString& nombre) { return ReglaCaja{nombre, 6, kMontoMaximo * 10'000, false, true}; }

QStringList FilaNacional(const ProductoAjuste& p, double tasa, bool markup) {
    namespace N = ColNacional;
    const FilaAjuste v = ValoresNacional(p, tasa, markup);
    QStringList c(N::Total);
    c[N::CodigoRegistro] = p.codigo;
    c[N::CodProd] = p.codProd;
    c[N::Nombre] = p.nombre;
    for (int columna : {N::Costo, N::Ganancia, N::Precio, N::PrecioIVA, N::BaseSaco, N::TotalSaco}) c[columna] = TextoNacional(v, columna);
    c[N::Exento] = p.exento ? QStringLiteral("1") : QStringLiteral("0");
    c[N::IVA] = FormatoNumero(v.iva, 2);
    c[N::Lote] = TextoRegional(p.lote);
    return c;
}

QStringList FilaImportada(const ProductoAjuste& p) {
    const FilaAjuste v = ValoresImportado(p);
    QStringList c(ColImportado::Total);
    c[ColImportado::CodigoRegistro] = p.codigo;
    c[ColImportado::CodProd] = p.codProd;
    c[ColImportado::Nombre] = p.nombre;
    c[ColImportado::CostoDolar] = TextoDeValor(v.costo, ClaseValor::Dinero);
    c[ColImportado::PrecioDolar] = TextoDeValor(v.precio, ClaseValor::Dinero);
    return c;
}

namespace {

// Whether an entry leaves a stored amount as it is: the amount is the
// entry itself or what the entry would store (at the cent).
bool Guardada(const QVariant& guardado, double entrada) {
    return ValorGuardado::Igual(guardado, entrada) || ValorGuardado::Igual(guardado, AlCentavo(entrada));
}

// Whether an entry leaves the column as it is: a stored amount as above, a
// computed one when it is the same at two decimals, its sign aside.
bool SinCambio(const FilaAjuste& f, int columna, double entrada) {
    using namespace ColNacional;
    const Centavos centavos = C(entrada);
    switch (columna) {
    case Costo: return Guardada(f.costo, entrada);
    case Ganancia: return std::llabs(C(f.ganancia)) == centavos;
    case Precio: return f.precioCalculado ? std::llabs(C(Num(f.precio))) == centavos : Guardada(f.precio, entrada);
    default: return f.precioIVA && std::llabs(C(*f.precioIVA)) == centavos;
    }
}

// Whether the entry has more decimals than an amount keeps.
bool MasDeDosDecimales(qint64 millonesimas) { return millonesimas % 10'000 != 0; }

}  // namespace

CambioCelda CambioNacional(const FilaAjuste& fila, int k, qint64 millonesimas, const OpcionesAjuste& o) {
    using namespace ColNacional;
    CambioCelda r;
    if (k != Costo && k != Ganancia && k != Precio && k != PrecioIVA) return r;
    if (millonesimas < 0) return r;
    const double e = static_cast<double>(millonesimas) / 1e6;
    if (SinCambio(fila, k, e)) return r;
    const QString pf = CampoPrecioNivel(o.nivel);
    FilaAjuste w = fila;
    auto rechazo = [&](const QString& m) {
        CambioCelda x;
        x.rechazo = m;
        return x;
    };
    // The price the entry gives, written at the cent.
    auto precio = [&](double p) {
        const Centavos c = C(p);
        r.campos << qMakePair(pf, Dinero::EnCentavos(c));
        w.precio = DeCentavos(c);
        w.precioCalculado = false;
    };
    QVector<int> cambiadas;
    switch (k) {
    case Costo: {
        if (!CostoValido(e)) return rechazo(CostoFueraDeRango(NombreNacional(k)));
        // The cost is stored at the cent: the price and the gain come from
        // the cost stored, not from the digits typed past it.
        const double costo = AlCentavo(e);
        r.campos << qMakePair(QStringLiteral("CostoPrevisto"), Dinero::EnCentavos(C(costo)));
        if (o.mantenerGanancia) {
            const double p = PrecioDe(costo, fila.ganancia, o.markup);
            if (std::isnan(p) || !PrecioValido(p)) return rechazo(FueraDeRango(NombreNacional(k)));
            precio(p);
            r.marcas << Precio;
            cambiadas << Precio;
        } else {
            w.ganancia = GananciaDe(Num(fila.precio), costo, o.markup);
            r.marcas << Ganancia;
            cambiadas << Ganancia;
        }
        cambiadas << PrecioIVA;
        break;
    }
    case Ganancia: {
        const double p = PrecioDe(Num(fila.costo), e, o.markup);
        if (std::isnan(p) || !PrecioValido(p)) return rechazo(FueraDeRango(NombreNacional(k)));
        precio(p);
        r.marcas << Precio;
        cambiadas << Precio << PrecioIVA;
        break;
    }
    case Precio: {
        if (!PrecioValido(e)) return rechazo(FueraDeRango(NombreNacional(k)));
        precio(e);
        w.ganancia = GananciaDe(AlCentavo(e), Num(fila.costo), o.markup);
        r.marcas << Ganancia;
        cambiadas << Ganancia << PrecioIVA;
        break;
    }
    case PrecioIVA: {
        const double p = fila.exento ? e : e / (1 + fila.iva);
        if (!PrecioValido(p)) return rechazo(FueraDeRango(NombreNacional(k)));
        precio(p);
        w.ganancia = GananciaDe(p, Num(fila.costo), o.markup);
        r.marcas << Ganancia << Precio;
        cambiadas << Ganancia << Precio;
        break;
    }
    }
    // The edited column holds the entry as stored (at the cent); the price
    // with VAT follows a new price.
    switch (k) {
    case Costo: w.costo = AlCentavo(e); break;
    case Ganancia: w.ganancia = AlCentavo(e); break;
    case Precio: break;
    default: w.precioIVA = AlCentavo(e); break;
    }
    if (k != PrecioIVA) w.precioIVA = ConIVA(w.precio, w.iva, w.exento);
    for (int c : cambiadas) r.celdas << qMakePair(c, TextoNacional(w, c));
    // The edited cell keeps the text as typed, or the amount stored when the
    // typing had more decimals than a price keeps.
    r.marcas << k;
    r.tecleado = !MasDeDosDecimales(millonesimas);
    r.celdas << qMakePair(k, r.tecleado ? QString() : FormatoCentavos(C(e)));
    r.celdas << qMakePair(BaseSaco, TextoNacional(w, BaseSaco)) << qMakePair(TotalSaco, TextoNacional(w, TotalSaco));
    r.fila = w;
    for (const auto& c : r.campos) Anoto(r.fila.leido, c.first, c.second, o.nivel);
    r.escribir = true;
    return r;
}

CambioCelda CambioImportado(const FilaAjuste& fila, int k, qint64 millonesimas, int nivel) {
    using namespace ColImportado;
    CambioCelda r;
    if (k != CostoDolar && k != PrecioDolar) return r;
    if (millonesimas < 0) return r;
    const double e = static_cast<double>(millonesimas) / 1e6;
    QVariant FilaAjuste::*columna = k == CostoDolar ? &FilaAjuste::costo : &FilaAjuste::precio;
    if (Guardada(fila.*columna, e)) return r;
    if (!PrecioValido(e)) {
        r.rechazo = FueraDeRango(NombreImportado(k));
        return r;
    }
    r.campos << qMakePair(k == CostoDolar ? kCampoCostoDolar : CampoDolarNivel(nivel), Dinero::EnCentavos(C(e)));
    r.marcas << k;
    r.fila = fila;
    Anoto(r.fila.leido, r.campos.first().first, r.campos.first().second, nivel);
    r.fila.*columna = AlCentavo(e);
    r.tecleado = !MasDeDosDecimales(millonesimas);
    r.celdas << qMakePair(k, r.tecleado ? QString() : FormatoCentavos(C(e)));
    r.escribir = true;
    return r;
}

void GuardoProducto(const FilaAjuste& fila, int nivel, const QVector<QPair<QString, Dinero>>& campos) {
    QSqlDatabase db = Conexion(BD::Principal);
    Transaccion t(db);
    TablaProductos::GuardoPrecios(db, fila.codigo, fila.nombre, CampoPrecioNivel(nivel), CampoDolarNivel(nivel), fila.leido, campos, Ahora());
    t.Confirmar();
}
