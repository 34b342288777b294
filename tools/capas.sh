#!/usr/bin/env bash
# Checks the layers: the rules libraries hold no window code.
#  1. No rule names a Qt Widgets or PrintSupport header, a window header of
#     the program, or a QWidget (even declared ahead).
#  2. A rule that includes a widget header does not compile: the probe target
#     (a rule of core with <QWidget>) must fail on that very header, and the
#     same probe without it must build.
# Usage: capas.sh CARPETA-BUILD LISTA-REGLAS LISTA-VENTANAS DIR-QTWIDGETS DIR-QTPRINTSUPPORT
set -euo pipefail
if [ "$#" -ne 5 ]; then
    echo "uso: $0 CARPETA-BUILD LISTA-REGLAS LISTA-VENTANAS DIR-QTWIDGETS DIR-QTPRINTSUPPORT" >&2
    exit 2
fi
build="$1" reglas="$2" ventanas="$3" qtwidgets="$4" qtprint="$5"
fallas=0

# The names a rule may not include: every Qt Widgets and PrintSupport header
# and every header of a window file.
prohibidos="$(mktemp)"
trap 'rm -f "$prohibidos"' EXIT
{
    ls "$qtwidgets" "$qtprint" | grep -v ':$' | grep -v '^$'
    grep '\.h$' "$ventanas" | sed 's#.*/src/##'
} | sort -u >"$prohibidos"

mapfile -t fuentes < <(grep -v '^$' "$reglas")
if ! grep -HnE '^[[:space:]]*#[[:space:]]*include' "${fuentes[@]}" |
        sed -E 's/^([^:]+:[0-9]+):[^<"]*[<"]([^>"]+)[>"].*/\1 \2/' |
        awk 'NR == FNR { prohibido[$0] = 1; next }
             $2 ~ /^Qt(Widgets|PrintSupport)\// || ($2 in prohibido) { print $1 ": una regla incluye \"" $2 "\", que es de ventanas"; mal = 1 }
             END { exit mal }' "$prohibidos" -; then
    fallas=1
fi
if grep -HnE '\bQWidget\b' "${fuentes[@]}" | grep -vE '^[^:]+:[0-9]+:[[:space:]]*//'; then
    echo "(una regla nombra QWidget)"
    fallas=1
fi

# The probe: with the widget header it must stop on that header.
salida="$(cmake --build "$build" --target sonda_regla_con_ventana 2>&1 || true)"
if ! grep -q 'QWidget: No such file or directory' <<<"$salida"; then
    echo "Una regla que incluye <QWidget> no se detuvo en esa cabecera:"
    echo "$salida" | tail -20
    fallas=1
fi
if ! salida="$(cmake --build "$build" --target sonda_regla_sin_ventana 2>&1)"; then
    echo "La misma regla sin <QWidget> no compila:"
    echo "$salida" | tail -20
    fallas=1
fi
exit "$fallas"
