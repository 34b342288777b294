/*
 * Turns a report selection formula into an SQL condition with "?" placeholders and the values to
 * bind to them. Separo first splits the whole text into tokens, each with its start position.
 * Traductor then reads those tokens by recursive descent: "or" binds loosest, then "and", then
 * "not", then a single comparison. Each literal or parameter it meets is appended to a value list
 * in the same order its "?" is written. Field references are checked against the given table and
 * columns. Any error throws ErrorFormula with a one-based position.
 */
#include "platform/reportes/FormulaSeleccion.h"

#include <QDate>
#include <QRegularExpression>

namespace {

// Token kinds; Separo always ends the list with one Fin, so the reader can look at the current
// token without a bounds check.
enum class Tipo { Campo, Parametro, Texto, Numero, Logico, Fecha, Operador, Abre, Cierra, Coma, Palabra, Fin };

struct Simbolo {
    Tipo tipo;
    QString texto;   // field name, parameter name, operator, keyword or literal text
    QVariant valor;  // value of a literal
    // Zero-based index in the formula of the token's first character.
    int posicion;
};

// Reports the position one-based, so an error at index 0 reads "posición 1".
[[noreturn]] void Falla(const QString& que, int posicion) {
    throw ErrorFormula(QStringLiteral("Error en la fórmula de selección (posición %1): %2").arg(posicion + 1).arg(que));
}

// Accepts year-first dates separated by "-" or "/", or day/month/year separated by "/". It returns
// an invalid date if neither pattern fits or the numbers make no real day, so "2016-2-30" is
// refused.
QDate FechaLiteral(const QString& t) {
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})[-/](\\d{1,2})[-/](\\d{1,2})$"));
    static const QRegularExpression diaPrimero(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    auto m = iso.match(t.trimmed());
    if (m.hasMatch()) return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    m = diaPrimero.match(t.trimmed());
    if (m.hasMatch()) return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    return {};
}

// Each branch reads one token and moves i past it; whitespace between tokens is skipped.
QVector<Simbolo> Separo(const QString& f) {
    QVector<Simbolo> s;
    int i = 0;
    const int n = f.size();
    while (i < n) {
        const QChar c = f[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        const int inicio = i;
        if (c == QLatin1Char('{')) {
            // Everything up to the next "}" is the name; a leading "?" makes it a parameter, so "{
            // ?Desde }" gives parameter "Desde".
            const int fin = f.indexOf(QLatin1Char('}'), i + 1);
            if (fin < 0) Falla(QStringLiteral("falta \"}\""), i);
            const QString dentro = f.mid(i + 1, fin - i - 1).trimmed();
            i = fin + 1;
            if (dentro.startsWith(QLatin1Char('?'))) {
                s.push_back({Tipo::Parametro, dentro.mid(1).trimmed(), {}, inicio});
            } else {
                s.push_back({Tipo::Campo, dentro, {}, inicio});
            }
            continue;
        }
        // The closing quote must match the opening one; a doubled quote inside adds one quote, so
        // 'O''Brien' reads as O'Brien.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            QString texto;
            ++i;
            bool cerrado = false;
            while (i < n) {
                if (f[i] == c) {
                    if (i + 1 < n && f[i + 1] == c) {
                        texto += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    cerrado = true;
                    break;
                }
                texto += f[i++];
            }
            if (!cerrado) Falla(QStringLiteral("texto sin cerrar"), inicio);
            s.push_back({Tipo::Texto, texto, texto, inicio});
            continue;
        }
        if (c == QLatin1Char('#')) {
            const int fin = f.indexOf(QLatin1Char('#'), i + 1);
            if (fin < 0) Falla(QStringLiteral("fecha sin cerrar"), i);
            const QDate d = FechaLiteral(f.mid(i + 1, fin - i - 1));
            if (!d.isValid()) Falla(QStringLiteral("fecha no válida"), i);
            i = fin + 1;
            s.push_back({Tipo::Fecha, {}, d, inicio});
            continue;
        }
        // A minus counts as a sign only directly before a digit or a dot; any other "-" ends in
        // the unexpected-character error, since there is no subtraction.
        const bool signo = c == QLatin1Char('-') && i + 1 < n && (f[i + 1].isDigit() || f[i + 1] == QLatin1Char('.'));
        if (c.isDigit() || signo || (c == QLatin1Char('.') && i + 1 < n && f[i + 1].isDigit())) {
            if (signo) ++i;
            while (i < n && (f[i].isDigit() || f[i] == QLatin1Char('.'))) ++i;
            const QString t = f.mid(inicio, i - inicio);
            bool ok = false;
            QVariant v;
            // Text with a dot becomes a double ("-.5" gives -0.5); otherwise a 64-bit integer.
            // "1.2.3" or an integer too large for 64 bits fails to convert and is refused.
            if (t.contains(QLatin1Char('.'))) {
                v = t.toDouble(&ok);
            } else {
                v = t.toLongLong(&ok);
            }
            if (!ok) Falla(QStringLiteral("número no válido \"%1\"").arg(t), inicio);
            s.push_back({Tipo::Numero, t, v, inicio});
            continue;
        }
        // Writing i++ inside the braces records the position before moving past the character.
        if (c == QLatin1Char('(')) { s.push_back({Tipo::Abre, QStringLiteral("("), {}, i++}); continue; }
        if (c == QLatin1Char(')')) { s.push_back({Tipo::Cierra, QStringLiteral(")"), {}, i++}); continue; }
        if (c == QLatin1Char(',')) { s.push_back({Tipo::Coma, QStringLiteral(","), {}, i++}); continue; }
        if (c == QLatin1Char('=')) { s.push_back({Tipo::Operador, QStringLiteral("="), {}, i++}); continue; }
        if (c == QLatin1Char('<') || c == QLatin1Char('>')) {
            QString op(c);
            ++i;
            // Reads "<=", ">=" and "<>"; ">" followed by "<" stays two tokens.
            if (i < n && (f[i] == QLatin1Char('=') || (c == QLatin1Char('<') && f[i] == QLatin1Char('>')))) op += f[i++];
            s.push_back({Tipo::Operador, op, {}, inicio});
            continue;
        }
        if (c.isLetter() || c == QLatin1Char('_')) {
            while (i < n && (f[i].isLetterOrNumber() || f[i] == QLatin1Char('_'))) ++i;
            // Words are lowered here, which is what makes keywords and "true"/"false" case-blind.
            const QString palabra = f.mid(inicio, i - inicio).toLower();
            if (palabra == QLatin1String("true") || palabra == QLatin1String("false")) {
                s.push_back({Tipo::Logico, palabra, palabra == QLatin1String("true"), inicio});
            } else {
                s.push_back({Tipo::Palabra, palabra, {}, inicio});
            }
            continue;
        }
        Falla(QStringLiteral("carácter inesperado \"%1\"").arg(c), i);
    }
    s.push_back({Tipo::Fin, {}, {}, static_cast<int>(n)});
    return s;
}

// One side of a comparison as SQL.
struct Operando {
    // A Columna carries its quoted identifier in sql; a Valor carries the value to bind. The flags
    // mark values that are ISO date text or that came from a Yes/No literal or a boolean
    // parameter.
    enum Clase { Columna, Valor } clase;
    QString sql;   // quoted column
    QVariant valor;
    bool esFecha = false;
    bool esLogico = false;
};

// Reads the token list, which it refers to and does not copy, so the list must outlive it. i_ is
// the current token, and valores_ grows as Lado writes each "?".
class Traductor {
public:
    Traductor(const QVector<Simbolo>& s, const QString& tabla, const QStringList& columnas, const QVariantMap& parametros)
        : s_(s), tabla_(tabla), columnas_(columnas), parametros_(parametros) {}

    // A formula that is only blanks gives an empty condition and no values. Any token left after a
    // full condition is reported as surplus.
    CondicionSQL Traduzco() {
        CondicionSQL c;
        if (Actual().tipo == Tipo::Fin) return c;
        c.sql = O();
        if (Actual().tipo != Tipo::Fin) Falla(QStringLiteral("sobra \"%1\"").arg(Actual().texto), Actual().posicion);
        c.valores = valores_;
        return c;
    }

private:
    // How deep parentheses and "not" may nest: a formula nested deeper is
    // refused before the reading runs out of stack.
    static constexpr int kProfundidadMaxima = 64;
    // Counts nesting while it lives. On overflow it undoes its own increment before throwing,
    // because a destructor does not run when the constructor throws.
    class Nivel {
    public:
        explicit Nivel(Traductor& t) : t_(t) {
            if (++t_.profundidad_ > kProfundidadMaxima) {
                --t_.profundidad_;
                Falla(QStringLiteral("demasiados niveles de paréntesis o \"not\""), t_.Actual().posicion);
            }
        }
        ~Nivel() { --t_.profundidad_; }
        Nivel(const Nivel&) = delete;
        Nivel& operator=(const Nivel&) = delete;

    private:
        Traductor& t_;
    };

    const Simbolo& Actual() const { return s_[i_]; }
    bool EsPalabra(const char* p) const { return Actual().tipo == Tipo::Palabra && Actual().texto == QLatin1String(p); }

    // Groups to the left: "a or b or c" gives "((a OR b) OR c)". Y does the same for "and".
    QString O() {
        QString a = Y();
        while (EsPalabra("or")) {
            ++i_;
            a = QStringLiteral("(%1 OR %2)").arg(a, Y());
        }
        return a;
    }

    QString Y() {
        QString a = No();
        while (EsPalabra("and")) {
            ++i_;
            a = QStringLiteral("(%1 AND %2)").arg(a, No());
        }
        return a;
    }

    // Each "not" takes one nesting level, so a long chain of them hits the depth limit.
    QString No() {
        const Nivel nivel(*this);
        if (EsPalabra("not")) {
            ++i_;
            return QStringLiteral("(NOT %1)").arg(No());
        }
        return Primario();
    }

    QString Primario() {
        if (Actual().tipo == Tipo::Abre) {
            // A parenthesis opens a condition, unless it only wraps an operand
            // ("({T.C}) = 3"): then it is read again as an operand.
            const int guardado = i_;
            // Values added while trying the inner condition are dropped on rewind, so the values
            // stay in step with the "?" marks.
            const int valoresGuardados = valores_.size();
            try {
                ++i_;
                QString dentro = O();
                if (Actual().tipo == Tipo::Cierra) {
                    ++i_;
                    // Accepted as a condition only when ")" follows and no operator comes after
                    // it. In "({T.C}) = 3", "=" follows, so the text is rewound and read again as
                    // an operand.
                    if (Actual().tipo != Tipo::Operador) return QLatin1Char('(') + dentro + QLatin1Char(')');
                }
            } catch (const ErrorFormula&) {
            }
            i_ = guardado;
            while (valores_.size() > valoresGuardados) valores_.removeLast();
        }
        return TerminoComparacion();
    }

    QString TerminoComparacion() {
        const int inicio = Actual().posicion;
        Operando a = Operando1();
        if (Actual().tipo != Tipo::Operador) {
            // A field alone tests its Yes/No value.
            if (a.clase != Operando::Columna) Falla(QStringLiteral("se esperaba una comparación"), inicio);
            // For a lone field the result is "(column <> 0)".
            return QStringLiteral("(%1 <> 0)").arg(a.sql);
        }
        const QString op = Actual().texto;
        ++i_;
        Operando b = Operando1();
        return Comparo(a, op, b);
    }

    // Values are appended to valores_ as they are met. The caller takes the left side first, so
    // the binding order matches the order of the "?" marks. For date comparisons a column is cut
    // to its first ten characters and compared with the value's "yyyy-MM-dd" text.
    QString Lado(const Operando& o, bool comoFecha) {
        if (o.clase == Operando::Columna)
            return comoFecha ? QStringLiteral("substr(%1, 1, 10)").arg(o.sql) : o.sql;
        valores_ << o.valor;
        return QStringLiteral("?");
    }

    QString Comparo(const Operando& a, const QString& op, const Operando& b) {
        // Yes/No against a column: any non-zero value is true.
        if ((op == QLatin1String("=") || op == QLatin1String("<>")) && (a.esLogico || b.esLogico) &&
            (a.clase == Operando::Columna || b.clase == Operando::Columna)) {
            const Operando& col = a.clase == Operando::Columna ? a : b;
            const Operando& lit = a.clase == Operando::Columna ? b : a;
            if (lit.clase == Operando::Valor) {
                // For "= false", verdadero is false, giving "(column = 0)". For "<> false" it is
                // true, giving "(column <> 0)". Column against column, or any other operator, goes
                // on to the plain comparison.
                const bool verdadero = lit.valor.toBool() == (op == QLatin1String("="));
                return verdadero ? QStringLiteral("(%1 <> 0)").arg(col.sql) : QStringLiteral("(%1 = 0)").arg(col.sql);
            }
        }
        const bool fecha = a.esFecha || b.esFecha;
        const QString izq = Lado(a, fecha);
        const QString der = Lado(b, fecha);
        return QStringLiteral("(%1 %2 %3)").arg(izq, op, der);
    }

    // Reads one operand and moves past it. Date parameters become ISO text and bool parameters
    // keep their value but are flagged; other parameters are bound as given.
    Operando Operando1() {
        const Simbolo& t = Actual();
        switch (t.tipo) {
        case Tipo::Campo: {
            ++i_;
            return Columna(t);
        }
        case Tipo::Parametro: {
            ++i_;
            auto it = parametros_.constFind(t.texto);
            if (it == parametros_.constEnd()) Falla(QStringLiteral("falta el valor de {?%1}").arg(t.texto), t.posicion);
            Operando o{Operando::Valor, {}, it.value()};
            if (it.value().typeId() == QMetaType::QDate) {
                o.esFecha = true;
                o.valor = it.value().toDate().toString(QStringLiteral("yyyy-MM-dd"));
            } else if (it.value().typeId() == QMetaType::Bool) {
                o.esLogico = true;
            }
            return o;
        }
        case Tipo::Texto:
        case Tipo::Numero:
            ++i_;
            return {Operando::Valor, {}, t.valor};
        case Tipo::Logico: {
            ++i_;
            // Yes/No literals are bound as 1 or 0, matching the non-zero test used for flags.
            Operando o{Operando::Valor, {}, t.valor.toBool() ? 1 : 0};
            o.esLogico = true;
            return o;
        }
        case Tipo::Fecha: {
            ++i_;
            Operando o{Operando::Valor, {}, t.valor.toDate().toString(QStringLiteral("yyyy-MM-dd"))};
            o.esFecha = true;
            return o;
        }
        case Tipo::Palabra:
            if (t.texto == QLatin1String("date")) return FechaFuncion();
            Falla(QStringLiteral("palabra desconocida \"%1\"").arg(t.texto), t.posicion);
        // A bracketed operand such as "({T.C})" counts a nesting level too.
        case Tipo::Abre: {
            const Nivel nivel(*this);
            ++i_;
            Operando o = Operando1();
            if (Actual().tipo != Tipo::Cierra) Falla(QStringLiteral("falta \")\""), Actual().posicion);
            ++i_;
            return o;
        }
        default:
            Falla(Actual().tipo == Tipo::Fin ? QStringLiteral("la fórmula termina antes de tiempo")
                                             : QStringLiteral("se esperaba un campo o un valor"),
                  t.posicion);
        }
    }

    // Needs exactly three integer literals, year, month and day, so Date(2016,12,31) gives
    // "2016-12-31". A decimal like 12.0 is refused, and an impossible date is reported at the
    // position of "date".
    Operando FechaFuncion() {
        const int inicio = Actual().posicion;
        ++i_;
        auto espero = [this](Tipo tipo, const char* que) {
            if (Actual().tipo != tipo) Falla(QStringLiteral("se esperaba \"%1\"").arg(QLatin1String(que)), Actual().posicion);
            ++i_;
        };
        espero(Tipo::Abre, "(");
        int partes[3] = {0, 0, 0};
        for (int k = 0; k < 3; ++k) {
            if (k > 0) espero(Tipo::Coma, ",");
            if (Actual().tipo != Tipo::Numero || Actual().valor.typeId() != QMetaType::LongLong)
                Falla(QStringLiteral("se esperaba un número entero"), Actual().posicion);
            partes[k] = static_cast<int>(Actual().valor.toLongLong());
            ++i_;
        }
        espero(Tipo::Cierra, ")");
        const QDate d(partes[0], partes[1], partes[2]);
        if (!d.isValid()) Falla(QStringLiteral("fecha no válida"), inicio);
        Operando o{Operando::Valor, {}, d.toString(QStringLiteral("yyyy-MM-dd"))};
        o.esFecha = true;
        return o;
    }

    // The name is split at its first dot, and the table must match the source table ignoring case.
    // The column is then found ignoring case, and the SQL uses the spelling from columnas_, not
    // the formula's.
    Operando Columna(const Simbolo& t) {
        const int punto = t.texto.indexOf(QLatin1Char('.'));
        const QString tabla = punto < 0 ? QString() : t.texto.left(punto).trimmed();
        const QString campo = (punto < 0 ? t.texto : t.texto.mid(punto + 1)).trimmed();
        if (punto < 0 || tabla.compare(tabla_, Qt::CaseInsensitive) != 0)
            Falla(QStringLiteral("el campo {%1} no es de la tabla %2").arg(t.texto, tabla_), t.posicion);
        for (const QString& c : columnas_)
            if (c.compare(campo, Qt::CaseInsensitive) == 0) return {Operando::Columna, IdentificadorSQL(c), {}};
        Falla(QStringLiteral("la tabla %1 no tiene el campo %2").arg(tabla_, campo), t.posicion);
    }

    const QVector<Simbolo>& s_;
    // Current nesting depth, kept by Nivel and limited to kProfundidadMaxima.
    int profundidad_ = 0;
    QString tabla_;
    QStringList columnas_;
    QVariantMap parametros_;
    QVariantList valores_;
    int i_ = 0;
};

}  // namespace

CondicionSQL TraduzcoFormula(const QString& formula, const QString& tabla, const QStringList& columnas,
                             const QVariantMap& parametros) {
    // The whole formula is split first, so an error in a token is reported before any error in the
    // grammar.
    const QVector<Simbolo> s = Separo(formula);
    Traductor t(s, tabla, columnas, parametros);
    return t.Traduzco();
}
