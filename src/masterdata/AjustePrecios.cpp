#include "masterdata/AjustePrecios.h"

#include "core/BaseDatos.h"
#include "core/Procedimientos.h"
#include "core/RecorridoFilas.h"
#include "platform/Numeros.h"
#include "platform/Reloj.h"

#include <QSqlQuery>
#include <cmath>
#include <optional>

namespace {

struct Nivel {
    const char* nombre;
    const char* precio;
    const char* dólar;
};
constexpr Nivel kNiveles[] = {
    {"Precio Normal", "PrecioSugerido", "PrecioADollar"},
    {"Precio Adic 1", "PrecioSugeridoAdic001", "PrecioADollarAdic01"},
    {"Precio Adic 2", "PrecioSugeridoAdic002", "PrecioADollarAdic02"},
    {"Precio Adic 3", "PrecioSugeridoAdic003", "PrecioADollarAdic03"},
    {"Precio Adic 4", "PrecioSugeridoAdic004", "PrecioADollarAdic04"},
};

const Nivel& NivelDe(int nivel) { return kNiveles[nivel >= 0 && nivel < 5 ? nivel : 0]; }

const QString kCeroGanancia = QStringLiteral("0,00");

QString F(double x) { return FormatoMonto(x); }

// The number of a cell's text (0 when it is not a number).
double Num(const QStringList& fila, int columna) { return LeoNúmero(fila.value(columna)); }

// A number as the plant's workstations write it without a format ("1,5", "40").
QString TextoRegional(double x) {
    QString t = QString::number(x, 'g', 15);
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}

// A typed cell through the box reader: the plant's format, no sign, at most
// six decimals and 99.999.999.999,99; nothing when it is refused.
std::optional<double> Entrada(const QString& texto) {
    const LecturaCaja l = LeoCaja(texto, ReglaCaja{QStringLiteral("Precio"), 6, kMontoMáximo * 10'000, false, true});
    if (!l.Ok()) return std::nullopt;
    return static_cast<double>(l.valor) / 1e6;
}

// An amount as it is stored: rounded on the cent.
double AlCentavo(double x) { return DeCentavos(ACentavos(x)); }

// The largest price or cost per kilogram a product holds.
constexpr double kPrecioMáximo = 99'999'999.99;

// A price as it would be stored is above zero and within what a price holds.
bool PrecioVálido(double p) {
    if (!std::isfinite(p)) return false;
    const double c = AlCentavo(p);
    return c > 0 && c <= kPrecioMáximo;
}

bool CostoVálido(double c) { return std::isfinite(c) && AlCentavo(c) <= kPrecioMáximo; }

// The edited cell's text: as typed, unless it has more decimals than are
// stored, when it shows the stored amount.
QString TextoEditado(const QString& entrada, double e) {
    return std::llround(e * 1e6) % 10'000 == 0 ? entrada : F(AlCentavo(e));
}

// The price from a cost and a gain; NaN when it has no value (a margin of
// 100 or more gives no price or a negative one).
double PrecioDe(double costo, double ganancia, bool markup) {
    const double p = markup ? costo * (ganancia / 100 + 1) : costo / ((100 - ganancia) / 100);
    return std::isfinite(p) && p >= 0 ? p : std::nan("");
}

// The gain text from a price and a cost; "0,00" where the formula has no divisor.
QString GananciaDe(double precio, double costo, bool markup) {
    if (markup) return costo == 0 ? kCeroGanancia : F((precio / costo - 1) * 100);
    return precio == 0 ? kCeroGanancia : F((precio - costo) * 100 / precio);
}

QString ConIVA(double precio, double iva, bool exento) { return F(exento ? precio : precio + precio * iva); }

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
QString CampoDólarNivel(int nivel) { return QString::fromUtf8(NivelDe(nivel).dólar); }

QString NúmeroParaSQL(double valor) {
    if (!std::isfinite(valor)) return QStringLiteral("0");
    const Centavos c = ACentavos(std::fabs(valor));
    QString t = QString::number(c / 100) + QLatin1Char('.') + QString::number(c % 100).rightJustified(2, QLatin1Char('0'));
    return QuitoCeros(t);
}

FiltroImportado FiltroDe(bool pestañaNacional, bool noMostrarImportados, bool soloImportados) {
    if (!pestañaNacional && soloImportados) return FiltroImportado::Importados;
    return noMostrarImportados ? FiltroImportado::Nacionales : FiltroImportado::Todos;
}

ListaAjuste BuscoProductos(const QString& texto, FiltroImportado filtro, int nivel) {
    QSqlDatabase db = Conexión(BD::Principal);
    ListaAjuste r;
    r.tasa = Valor(db, QStringLiteral("SELECT TasaMonedaEspecial FROM Configuración LIMIT 1"), {}, 0).toDouble();
    QString sql = QStringLiteral("SELECT Código, COD_PROD, Nombre, Importado, ExcentoImpuesto, Marca01, CostoPrevisto, Costo2, ") +
                  Nombre(CampoPrecioNivel(nivel)) + QStringLiteral(", ") + Nombre(CampoDólarNivel(nivel)) +
                  QStringLiteral(", TamañoLote FROM \"Consulta Productos\" WHERE ");
    if (filtro == FiltroImportado::Nacionales) sql += QStringLiteral("Importado = 0 AND ");
    if (filtro == FiltroImportado::Importados) sql += QStringLiteral("Importado <> 0 AND ");
    // Cadena is never Null: with no text every row holds it, and no pattern is matched.
    QVariantList valores;
    if (!texto.isEmpty()) {
        sql += QStringLiteral("(Cadena LIKE ? ESCAPE '\\') AND ");
        valores << PatrónContiene(texto);
    }
    sql += QStringLiteral("(Inhabilitado = 0) AND TamañoLote > 0 ORDER BY Nombre COLLATE NOCASE, Código");
    RecorroFilas(db, sql, valores, [&r](const QSqlQuery& f) {
        ProductoAjuste p;
        p.código = f.value(0).toString();
        p.codProd = f.value(1).toString();
        p.nombre = f.value(2).toString();
        p.importado = f.value(3).toInt() != 0;
        p.exento = f.value(4).toInt() != 0;
        p.marca01 = f.value(5).toInt() != 0;
        p.costo = f.value(6).toDouble();
        p.costo2 = f.value(7).toDouble();
        p.precio = f.value(8).toDouble();
        p.dólar = f.value(9).toDouble();
        p.lote = f.value(10).toDouble();
        r.productos << p;
    });
    return r;
}

double IVADe(const ProductoAjuste& p) { return p.marca01 ? 0.08 : 0.16; }

QStringList FilaNacional(const ProductoAjuste& p, double tasa, bool markup) {
    QStringList c(ColNacional::Total);
    const double v = IVADe(p);
    c[ColNacional::Código] = p.código;
    c[ColNacional::CodProd] = p.codProd;
    c[ColNacional::Nombre] = p.nombre;
    c[ColNacional::Costo] = F(p.costo);
    c[ColNacional::Ganancia] = p.precio > 0 && p.costo > 0 ? GananciaDe(p.precio, p.costo, markup) : kCeroGanancia;
    // A product priced in dollars shows its dollar price at the day's rate.
    const double base = p.importado && p.dólar > 0 ? p.dólar * tasa : p.precio;
    c[ColNacional::Precio] = F(base);
    c[ColNacional::PrecioIVA] = ConIVA(base, v, p.exento);
    c[ColNacional::Exento] = p.exento ? QStringLiteral("1") : QStringLiteral("0");
    if (p.lote > 1) {
        // From the two-decimal values shown.
        c[ColNacional::BaseSaco] = F(Num(c, ColNacional::Precio) * p.lote);
        c[ColNacional::TotalSaco] = F(Num(c, ColNacional::PrecioIVA) * p.lote);
    }
    c[ColNacional::IVA] = FormatoNúmero(v, 2);
    c[ColNacional::Lote] = TextoRegional(p.lote);
    return c;
}

QStringList FilaImportada(const ProductoAjuste& p) {
    QStringList c(ColImportado::Total);
    c[ColImportado::Código] = p.código;
    c[ColImportado::CodProd] = p.codProd;
    c[ColImportado::Nombre] = p.nombre;
    c[ColImportado::CostoDólar] = F(p.costo2);
    c[ColImportado::PrecioDólar] = F(p.dólar);
    return c;
}

CambioCelda CambioNacional(const QStringList& fila, int k, const QString& entrada, const OpcionesAjuste& o) {
    using namespace ColNacional;
    CambioCelda r;
    if (k != Costo && k != Ganancia && k != Precio && k != PrecioIVA) return r;
    const auto leída = Entrada(entrada);
    if (!leída) return r;
    const double e = *leída;
    if (NúmeroParaSQL(e) == NúmeroParaSQL(Num(fila, k))) return r;
    const QString pf = CampoPrecioNivel(o.nivel);
    const double iva = Num(fila, IVA);
    const bool exento = fila.value(Exento) == QLatin1String("1");
    QStringList w = fila;
    auto pongo = [&](int columna, const QString& texto) {
        w[columna] = texto;
        r.celdas << qMakePair(columna, texto);
    };
    switch (k) {
    case Costo:
        if (!CostoVálido(e)) return {};
        if (o.mantenerGanancia) {
            const double p = PrecioDe(e, Num(fila, Ganancia), o.markup);
            if (std::isnan(p) || !PrecioVálido(p)) return {};
            r.campos << qMakePair(QStringLiteral("CostoPrevisto"), AlCentavo(e)) << qMakePair(pf, AlCentavo(p));
            r.marcas << Precio;
            pongo(Precio, F(p));
        } else {
            r.campos << qMakePair(QStringLiteral("CostoPrevisto"), AlCentavo(e));
            r.marcas << Ganancia;
            pongo(Ganancia, GananciaDe(Num(fila, Precio), e, o.markup));
        }
        pongo(PrecioIVA, ConIVA(Num(w, Precio), iva, exento));
        break;
    case Ganancia: {
        const double p = PrecioDe(Num(fila, Costo), e, o.markup);
        if (std::isnan(p) || !PrecioVálido(p)) return {};
        r.campos << qMakePair(pf, AlCentavo(p));
        r.marcas << Precio;
        pongo(Precio, F(p));
        pongo(PrecioIVA, ConIVA(Num(w, Precio), iva, exento));
        break;
    }
    case Precio: {
        if (!PrecioVálido(e)) return {};
        const double p = AlCentavo(e);
        r.campos << qMakePair(pf, p);
        r.marcas << Ganancia;
        pongo(Ganancia, GananciaDe(p, Num(fila, Costo), o.markup));
        pongo(PrecioIVA, ConIVA(p, iva, exento));
        break;
    }
    case PrecioIVA: {
        const double p = exento ? e : e / (1 + iva);
        if (!PrecioVálido(p)) return {};
        r.campos << qMakePair(pf, AlCentavo(p));
        r.marcas << Ganancia << Precio;
        pongo(Ganancia, GananciaDe(p, Num(fila, Costo), o.markup));
        pongo(Precio, F(p));
        break;
    }
    }
    // The edited cell keeps the text as typed, or the amount stored when the
    // typing had more decimals than a price keeps.
    r.marcas << k;
    pongo(k, TextoEditado(entrada, e));
    const double lote = Num(w, Lote);
    if (lote > 1) {
        pongo(BaseSaco, F(Num(w, Precio) * lote));
        pongo(TotalSaco, F(Num(w, PrecioIVA) * lote));
    } else {
        pongo(BaseSaco, QString());
        pongo(TotalSaco, QString());
    }
    r.escribir = true;
    return r;
}

CambioCelda CambioImportado(const QStringList& fila, int k, const QString& entrada, int nivel) {
    using namespace ColImportado;
    CambioCelda r;
    if (k != CostoDólar && k != PrecioDólar) return r;
    const auto leída = Entrada(entrada);
    if (!leída || !PrecioVálido(*leída)) return r;
    const double e = *leída;
    if (NúmeroParaSQL(e) == NúmeroParaSQL(Num(fila, k))) return r;
    r.campos << qMakePair(k == CostoDólar ? kCampoCostoDólar : CampoDólarNivel(nivel), AlCentavo(e));
    r.marcas << k;
    r.celdas << qMakePair(k, TextoEditado(entrada, e));
    r.escribir = true;
    return r;
}

void GuardoProducto(const QString& código, const QVector<QPair<QString, double>>& campos) {
    QStringList asignaciones{QStringLiteral("ModificadoEl = ?")};
    QVariantList valores{TextoMomento(Ahora())};
    for (const auto& c : campos) {
        asignaciones << Nombre(c.first) + QStringLiteral(" = ?");
        valores << c.second;
    }
    valores << código.toLongLong();
    const int n = Ejecutar(Conexión(BD::Principal),
                           QStringLiteral("UPDATE Productos SET ") + asignaciones.join(QStringLiteral(", ")) +
                               QStringLiteral(" WHERE Código = ?"),
                           valores);
    if (n < 1) throw ErrorBD(QStringLiteral("El producto ya no existe en la base de datos. Por favor verifique."));
}
