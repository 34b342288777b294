#include "masterdata/AjustePrecios.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/Procedimientos.h"
#include "tables/TablaConfiguracion.h"
#include "platform/numeros/Numeros.h"
#include "platform/serie/Reloj.h"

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

ListaAjuste BuscoProductos(const QString& texto, FiltroImportado filtro, int nivel) {
    QSqlDatabase db = Conexion(BD::Principal);
    ListaAjuste r;
    r.tasa = TasaAjuste();
    const std::optional<bool> importado =
        filtro == FiltroImportado::Todos ? std::nullopt : std::optional<bool>(filtro == FiltroImportado::Importados);
    r.productos = TablaProductos::Busco(db, texto, importado, CampoPrecioNivel(nivel), CampoDolarNivel(nivel));
    return r;
}

double TasaAjuste() {
    const auto t = TablaConfiguracion::LeoTasa(Conexion(BD::Principal));
    return t && !t->nula ? t->real : 0;
}

std::optional<ProductoAjuste> LeoProductoAjuste(qint64 codigo, int nivel) {
    return TablaProductos::Leo(Conexion(BD::Principal), codigo, CampoPrecioNivel(nivel), CampoDolarNivel(nivel));
}

double IVADe(const ProductoAjuste& p) { return p.marca01 ? 0.08 : 0.16; }

namespace {

// The shown value of an amount: rounded on the cent.
Centavos C(double x) { return std::isfinite(x) ? ACentavos(x) : 0; }
double V(Centavos c) { return DeCentavos(c); }
QString T(Centavos c) { return FormatoCentavos(c); }

// The gain from a price and a cost; 0 where the formula has no divisor.
Centavos GananciaC(double precio, double costo, bool markup) {
    if (markup) return costo == 0 ? 0 : C((precio / costo - 1) * 100);
    return precio == 0 ? 0 : C((precio - costo) * 100 / precio);
}

Centavos ConIVAC(double precio, double iva, bool exento) { return C(exento ? precio : precio + precio * iva); }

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

}  // namespace

namespace {

// The row's key, name and what it read of its product.
FilaAjuste FilaLeida(const ProductoAjuste& p) {
    FilaAjuste v;
    v.codigo = p.codigo.toLongLong();
    v.nombre = p.nombre;
    v.leido = {p.costo, p.costo2, p.precio, p.dolar, p.exento, p.marca01};
    return v;
}

// What a written field now holds, in the row's record of its product.
void Anoto(LeidoAjuste& l, const QString& campo, Dinero valor, int nivel) {
    if (campo == QLatin1String("CostoPrevisto")) l.costo = valor;
    else if (campo == kCampoCostoDolar) l.costo2 = valor;
    else if (campo == CampoPrecioNivel(nivel)) l.precio = valor;
    else if (campo == CampoDolarNivel(nivel)) l.dolar = valor;
}

}  // namespace

FilaAjuste ValoresNacional(const ProductoAjuste& p, double tasa, bool markup) {
    FilaAjuste v = FilaLeida(p);
    v.iva = IVADe(p);
    v.exento = p.exento;
    v.lote = p.lote;
    v.costo = p.costo.Cent();
    v.ganancia = p.precio.Cent() > 0 && p.costo.Cent() > 0 ? GananciaC(p.precio.Real(), p.costo.Real(), markup) : 0;
    // A product priced in dollars shows its dollar price at the day's rate.
    const double base = p.importado && p.dolar.Cent() > 0 ? p.dolar.Real() * tasa : p.precio.Real();
    v.precio = C(base);
    v.precioIVA = ConIVAC(base, v.iva, p.exento);
    return v;
}

FilaAjuste ValoresImportado(const ProductoAjuste& p) {
    FilaAjuste v = FilaLeida(p);
    v.costo = p.costo2.Cent();
    v.precio = p.dolar.Cent();
    return v;
}

ReglaCaja CajaAjuste(const QString& nombre) { return ReglaCaja{nombre, 6, kMontoMaximo * 10'000, false, true}; }

QStringList FilaNacional(const ProductoAjuste& p, double tasa, bool markup) {
    const FilaAjuste v = ValoresNacional(p, tasa, markup);
    QStringList c(ColNacional::Total);
    c[ColNacional::CodigoRegistro] = p.codigo;
    c[ColNacional::CodProd] = p.codProd;
    c[ColNacional::Nombre] = p.nombre;
    c[ColNacional::Costo] = T(v.costo);
    c[ColNacional::Ganancia] = T(v.ganancia);
    c[ColNacional::Precio] = T(v.precio);
    c[ColNacional::PrecioIVA] = T(v.precioIVA);
    c[ColNacional::Exento] = p.exento ? QStringLiteral("1") : QStringLiteral("0");
    if (p.lote > 1) {
        // From the two-decimal values shown.
        c[ColNacional::BaseSaco] = F(V(v.precio) * p.lote);
        c[ColNacional::TotalSaco] = F(V(v.precioIVA) * p.lote);
    }
    c[ColNacional::IVA] = FormatoNumero(v.iva, 2);
    c[ColNacional::Lote] = TextoRegional(p.lote);
    return c;
}

QStringList FilaImportada(const ProductoAjuste& p) {
    const FilaAjuste v = ValoresImportado(p);
    QStringList c(ColImportado::Total);
    c[ColImportado::CodigoRegistro] = p.codigo;
    c[ColImportado::CodProd] = p.codProd;
    c[ColImportado::Nombre] = p.nombre;
    c[ColImportado::CostoDolar] = T(v.costo);
    c[ColImportado::PrecioDolar] = T(v.precio);
    return c;
}

namespace {

// The cent count of a column's value.
Centavos ValorDe(const FilaAjuste& f, int columna) {
    switch (columna) {
    case ColNacional::Costo: return f.costo;
    case ColNacional::Ganancia: return f.ganancia;
    case ColNacional::Precio: return f.precio;
    default: return f.precioIVA;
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
    // Equal to the cell at two decimals (its sign aside): nothing to write.
    if (C(e) == std::llabs(ValorDe(fila, k))) return r;
    const QString pf = CampoPrecioNivel(o.nivel);
    FilaAjuste w = fila;
    auto pongo = [&](int columna, Centavos valor) {
        switch (columna) {
        case Costo: w.costo = valor; break;
        case Ganancia: w.ganancia = valor; break;
        case Precio: w.precio = valor; break;
        default: w.precioIVA = valor; break;
        }
        r.celdas << qMakePair(columna, T(valor));
    };
    auto rechazo = [&](const QString& m) {
        CambioCelda x;
        x.rechazo = m;
        return x;
    };
    switch (k) {
    case Costo: {
        if (!CostoValido(e)) return rechazo(CostoFueraDeRango(NombreNacional(k)));
        // The cost is stored at the cent: the price and the gain come from
        // the cost stored, not from the digits typed past it.
        const double costo = AlCentavo(e);
        if (o.mantenerGanancia) {
            const double p = PrecioDe(costo, V(fila.ganancia), o.markup);
            if (std::isnan(p) || !PrecioValido(p)) return rechazo(FueraDeRango(NombreNacional(k)));
            r.campos << qMakePair(QStringLiteral("CostoPrevisto"), Dinero::EnCentavos(C(costo))) << qMakePair(pf, Dinero::EnCentavos(C(p)));
            r.marcas << Precio;
            pongo(Precio, C(p));
        } else {
            r.campos << qMakePair(QStringLiteral("CostoPrevisto"), Dinero::EnCentavos(C(costo)));
            r.marcas << Ganancia;
            pongo(Ganancia, GananciaC(V(fila.precio), costo, o.markup));
        }
        pongo(PrecioIVA, ConIVAC(V(w.precio), fila.iva, fila.exento));
        break;
    }
    case Ganancia: {
        const double p = PrecioDe(V(fila.costo), e, o.markup);
        if (std::isnan(p) || !PrecioValido(p)) return rechazo(FueraDeRango(NombreNacional(k)));
        r.campos << qMakePair(pf, Dinero::EnCentavos(C(p)));
        r.marcas << Precio;
        pongo(Precio, C(p));
        pongo(PrecioIVA, ConIVAC(V(w.precio), fila.iva, fila.exento));
        break;
    }
    case Precio: {
        if (!PrecioValido(e)) return rechazo(FueraDeRango(NombreNacional(k)));
        const double p = AlCentavo(e);
        r.campos << qMakePair(pf, Dinero::EnCentavos(C(e)));
        r.marcas << Ganancia;
        pongo(Ganancia, GananciaC(p, V(fila.costo), o.markup));
        pongo(PrecioIVA, ConIVAC(p, fila.iva, fila.exento));
        break;
    }
    case PrecioIVA: {
        const double p = fila.exento ? e : e / (1 + fila.iva);
        if (!PrecioValido(p)) return rechazo(FueraDeRango(NombreNacional(k)));
        r.campos << qMakePair(pf, Dinero::EnCentavos(C(p)));
        r.marcas << Ganancia << Precio;
        pongo(Ganancia, GananciaC(p, V(fila.costo), o.markup));
        pongo(Precio, C(p));
        break;
    }
    }
    // The edited cell keeps the text as typed, or the amount stored when the
    // typing had more decimals than a price keeps.
    r.marcas << k;
    pongo(k, C(e));
    if (!MasDeDosDecimales(millonesimas)) {
        r.tecleado = true;
        r.celdas.last().second.clear();
    }
    if (fila.lote > 1) {
        r.celdas << qMakePair(BaseSaco, F(V(w.precio) * fila.lote));
        r.celdas << qMakePair(TotalSaco, F(V(w.precioIVA) * fila.lote));
    } else {
        r.celdas << qMakePair(BaseSaco, QString()) << qMakePair(TotalSaco, QString());
    }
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
    if (C(e) == std::llabs(k == CostoDolar ? fila.costo : fila.precio)) return r;
    if (!PrecioValido(e)) {
        r.rechazo = FueraDeRango(NombreImportado(k));
        return r;
    }
    r.campos << qMakePair(k == CostoDolar ? kCampoCostoDolar : CampoDolarNivel(nivel), Dinero::EnCentavos(C(e)));
    r.marcas << k;
    r.fila = fila;
    Anoto(r.fila.leido, r.campos.first().first, r.campos.first().second, nivel);
    (k == CostoDolar ? r.fila.costo : r.fila.precio) = C(e);
    r.tecleado = !MasDeDosDecimales(millonesimas);
    r.celdas << qMakePair(k, r.tecleado ? QString() : T(C(e)));
    r.escribir = true;
    return r;
}

void GuardoProducto(const FilaAjuste& fila, int nivel, const QVector<QPair<QString, Dinero>>& campos) {
    QSqlDatabase db = Conexion(BD::Principal);
    Transaccion t(db);
    TablaProductos::GuardoPrecios(db, fila.codigo, fila.nombre, CampoPrecioNivel(nivel), CampoDolarNivel(nivel), fila.leido, campos, Ahora());
    t.Confirmar();
}
