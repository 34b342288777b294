#!/usr/bin/env bash
# Checks the layers: the rules libraries hold no window code, and SQL text
# lives only where it belongs.
#  1. No rule names a Qt Widgets or PrintSupport header, a window header of
#     the program (also when it reaches one by a relative path), or a
#     QWidget (even declared ahead).
#  2. A rule that includes a widget header does not compile: the probe target
#     (a rule of core with <QWidget>) must fail on that very header, and the
#     same probe without it must build.
#  3. A rule that calls a window function does not link, also from a static
#     library: the probe (a static rule of core calling a window helper,
#     linked as every static rules library is checked) must fail on that
#     function, and the same probe without the call must link.
#  4. No SQL text outside the table files (src/tables), the SQLite layer
#     and the report engine of the base, the layout and schema files, the
#     report reads and the database tool. The files that still hold SQL
#     from before the table layer are listed in tools/capas-sql-pendientes.txt,
#     a list that only shrinks: a listed file that no longer holds SQL must
#     leave it.
#  Each failure is also shown once on a probe of tests/capas, which the
#  check must report.
# Usage: capas.sh CARPETA-BUILD LISTA-REGLAS LISTA-VENTANAS DIR-QTWIDGETS DIR-QTPRINTSUPPORT CARPETA-FUENTES
set -euo pipefail
if [ "$#" -ne 6 ]; then
    echo "uso: $0 CARPETA-BUILD LISTA-REGLAS LISTA-VENTANAS DIR-QTWIDGETS DIR-QTPRINTSUPPORT CARPETA-FUENTES" >&2
    exit 2
fi
build="$1" reglas="$2" ventanas="$3" qtwidgets="$4" qtprint="$5" raiz="$6"
fallas=0

# The names a rule may not include: every Qt Widgets and PrintSupport header
# and every header of a window file.
prohibidos="$(mktemp)"
trap 'rm -f "$prohibidos"' EXIT
{
    ls "$qtwidgets" "$qtprint" | grep -v ':$' | grep -v '^$'
    grep '\.h$' "$ventanas" | sed 's#.*/src/##'
} | sort -u >"$prohibidos"

# Prints each include of the given rules that names a forbidden header,
# written from src/ or reached relative to the rule's own folder.
inclusiones_prohibidas() {
    local f linea inc dir real mal=0
    for f in "$@"; do
        dir="$(dirname "$f")"
        while IFS= read -r linea; do
            inc="$(sed -E 's/^[^<"]*[<"]([^>"]+)[>"].*/\1/' <<<"${linea#*:}")"
            if [[ "$inc" =~ ^Qt(Widgets|PrintSupport)/ ]] || grep -qxF -- "$inc" "$prohibidos"; then
                echo "$f:${linea%%:*}: una regla incluye \"$inc\", que es de ventanas"
                mal=1
            elif [[ "${linea#*:}" == *\"* && -e "$dir/$inc" ]]; then
                real="$(realpath "$dir/$inc")"
                if grep -qxF -- "$real" "$ventanas"; then
                    echo "$f:${linea%%:*}: una regla llega por \"$inc\" a $real, que es de ventanas"
                    mal=1
                fi
            fi
        done < <(grep -nE '^[[:space:]]*#[[:space:]]*include' "$f" || true)
    done
    return "$mal"
}

# Prints FILE:LINE: TEXT for each string literal of the given files that
# holds SQL text (comments left out).
literales_sql() {
    perl -CSD -e '
        use strict; use warnings;
        my $sql = qr/\b(?:SELECT\b.*\bFROM|INSERT\s+INTO|UPDATE\s+\S+\s+SET|DELETE\s+FROM|CREATE\s+(?:TEMP\s+|UNIQUE\s+)?(?:TABLE|INDEX|VIEW|TRIGGER)|DROP\s+(?:TABLE|VIEW|INDEX|TRIGGER)|ALTER\s+TABLE|PRAGMA\s+\w|WHERE\s+\S+\s*(?:=|<|>|IN\b|LIKE\b|IS\b)|ORDER\s+BY|GROUP\s+BY|VALUES\s*\()/i;
        for my $f (@ARGV) {
            open(my $h, "<:encoding(UTF-8)", $f) or die "$f: $!";
            my ($n, $bloque) = (0, 0);
            while (my $l = <$h>) {
                $n++;
                if ($bloque) { next unless $l =~ s{^.*?\*/}{}; $bloque = 0; }
                my @literales;
                my ($i, $dentro, $t) = (0, 0, "");
                while ($i < length $l) {
                    my $c = substr($l, $i, 1);
                    if ($dentro) {
                        if ($c eq "\\") { $t .= substr($l, $i, 2); $i += 2; next; }
                        if ($c eq "\"") { push @literales, $t; $t = ""; $dentro = 0; }
                        else { $t .= $c; }
                    } elsif ($c eq "\"") { $dentro = 1;
                    } elsif ($c eq "\x27") { my $j = index($l, "\x27", $i + 2); $i = $j < 0 ? length $l : $j;
                    } elsif (substr($l, $i, 2) eq "//") { last;
                    } elsif (substr($l, $i, 2) eq "/*") {
                        my $j = index($l, "*/", $i + 2);
                        if ($j < 0) { $bloque = 1; last; }
                        $i = $j + 1;
                    }
                    $i++;
                }
                push @literales, $t if $dentro;  # a raw or unfinished literal: its first line
                for my $x (@literales) { if ($x =~ $sql) { print "$f:$n: $x\n"; last; } }
            }
        }' "$@"
}

# Where SQL belongs for good: the table files, the SQLite layer, the report
# engine's read of a template's source and the saved queries of the base,
# the layout and schema, the report reads, the database tool.
sql_permitido() {
    case "$1" in
        src/tables/* | src/platform/BaseDatos.* | src/platform/MotorReportes.* | src/platform/ConsultaSQLite.* | \
        src/core/Esquema*.* | src/core/PasosEsquema.* | \
        src/reports/Preparo*.* | src/reports/Preparacion.* | src/reports/LibroVentas.* | src/reports/ValoresVentas.* | \
        src/admin/AdministradorBD.* | src/admin/frmAdministradorBaseDeDatos.*) return 0 ;;
    esac
    return 1
}

pendientes="$raiz/tools/capas-sql-pendientes.txt"
# Prints each SQL literal of the given files (paths relative to $raiz) that
# is neither where SQL belongs nor in a listed file; with "listados" the
# listed files count too.
sql_fuera_de_lugar() {
    local listados="$1" f mal=0
    shift
    for f in "$@"; do
        sql_permitido "$f" && continue
        [ "$listados" = listados ] && grep -qxF -- "$f" "$pendientes" && continue
        if salida="$(cd "$raiz" && literales_sql "$f")" && [ -n "$salida" ]; then
            echo "$salida" | sed 's/$/   <- SQL fuera de los archivos de tablas/'
            mal=1
        fi
    done
    return "$mal"
}

mapfile -t fuentes < <(grep -v '^$' "$reglas")
if ! inclusiones_prohibidas "${fuentes[@]}"; then fallas=1; fi
if grep -HnE '\bQWidget\b' "${fuentes[@]}" | grep -vE '^[^:]+:[0-9]+:[[:space:]]*//'; then
    echo "(una regla nombra QWidget)"
    fallas=1
fi
if inclusiones_prohibidas "$raiz/tests/capas/SondaInclusion.cpp" >/dev/null; then
    echo "La sonda que llega a una cabecera de ventanas por una ruta relativa no se detectó."
    fallas=1
fi

# SQL: every file of the libraries, relative to the sources' folder.
mapfile -t todas < <(cat "$reglas" "$ventanas" | grep -v '^$' | sed "s#^$raiz/##" | sort -u)
if ! sql_fuera_de_lugar listados "${todas[@]}"; then fallas=1; fi
while IFS= read -r f; do
    [ -z "$f" ] || [[ "$f" == \#* ]] && continue
    if [ ! -e "$raiz/$f" ] || [ -z "$(cd "$raiz" && literales_sql "$f")" ]; then
        echo "$f ya no tiene SQL: quítelo de tools/capas-sql-pendientes.txt"
        fallas=1
    fi
done <"$pendientes"
for sonda in tests/capas/frmSondaSQL.cpp tests/capas/SondaSQL.cpp; do
    if sql_fuera_de_lugar listados "$sonda" >/dev/null; then
        echo "La sentencia SQL de la sonda $sonda no se detectó."
        fallas=1
    fi
done

# A probe pair: the target `con` must fail with a message matching `patron`
# (it stopped where it had to), and the target `sin`, the same without the
# fault, must build.
sondas() {
    local con="$1" patron="$2" sin="$3" falla="$4" otra="$5" salida
    salida="$(cmake --build "$build" --target "$con" 2>&1 || true)"
    if ! grep -qE "$patron" <<<"$salida"; then
        echo "$falla"
        echo "$salida" | tail -20
        fallas=1
    fi
    if ! salida="$(cmake --build "$build" --target "$sin" 2>&1)"; then
        echo "$otra"
        echo "$salida" | tail -20
        fallas=1
    fi
}
# With the widget header a rule stops on that header.
sondas sonda_regla_con_ventana 'QWidget: No such file or directory' sonda_regla_sin_ventana \
    "Una regla que incluye <QWidget> no se detuvo en esa cabecera:" "La misma regla sin <QWidget> no compila:"
# A static rule calling a window helper does not link.
sondas sonda_llamada_con_ventana_enlace 'undefined (reference|symbol).*Lugar' sonda_llamada_sin_ventana_enlace \
    "Una regla estática que llama a una función de ventanas enlazó, o falló por otra causa:" \
    "La misma regla sin la llamada no enlaza:"
exit "$fallas"
