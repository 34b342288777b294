#!/usr/bin/env bash
# Checks the layers: the rules libraries hold no window code, and SQL text
# lives only where it belongs.
#  1. The sources, read once by tools/capas.pl: no rule names a Qt Widgets or
#     PrintSupport header, a window header of the program (also by a
#     relative path) or QWidget; no SQL text, in any literal form, outside
#     the table files and the few other places named there; the files that
#     still hold SQL from before the table layer
#     (tools/capas-sql-pendientes.txt) hold no more statements than listed;
#     no header outside the table files, the SQLite layer and the report
#     engine hands out query rows.
#     The rooms of src/platform and the table layer include no header of a
#     folder above them.
#     Each of these is also shown once on a probe of tests/capas.
#  2. A rule that includes a widget header does not compile: the probe target
#     (a rule of core with <QWidget>) must fail on that very header, and the
#     same probe without it must build.
#  3. A rule that calls a window function does not link, also from a static
#     library: the probe (a static rule of core calling a window helper,
#     linked as every static rules library is checked) must fail on that
#     function, and the same probe without the call must link.
# Usage: capas.sh CARPETA-BUILD LISTA-REGLAS LISTA-VENTANAS DIR-QTWIDGETS DIR-QTPRINTSUPPORT CARPETA-FUENTES
set -euo pipefail
if [ "$#" -ne 6 ]; then
    echo "uso: $0 CARPETA-BUILD LISTA-REGLAS LISTA-VENTANAS DIR-QTWIDGETS DIR-QTPRINTSUPPORT CARPETA-FUENTES" >&2
    exit 2
fi
build="$1" raiz="$6"
fallas=0
perl "$(dirname "$0")/capas.pl" "$2" "$3" "$4" "$5" "$raiz" || fallas=1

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
sondas sonda_regla_con_ventana "QWidget(: No such file or directory|' file not found)" sonda_regla_sin_ventana \
    "Una regla que incluye <QWidget> no se detuvo en esa cabecera:" "La misma regla sin <QWidget> no compila:"
# A static rule calling a window helper does not link.
sondas sonda_llamada_con_ventana_enlace 'undefined (reference|symbol).*Lugar' sonda_llamada_sin_ventana_enlace \
    "Una regla estática que llama a una función de ventanas enlazó, o falló por otra causa:" \
    "La misma regla sin la llamada no enlaza:"
exit "$fallas"
