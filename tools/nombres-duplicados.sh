#!/usr/bin/env bash
# Fails when one name is defined twice across the program's libraries:
#  - a strong definition (function, variable) in two object files;
#  - a strong definition and an inline (weak or unique) one of the same name;
#  - inline definitions of one name written in two different source files
#    (two headers each with their own `inline` of that name: the linker keeps
#    one of them, whichever comes first).
# Inline definitions of one header included by many files are one definition
# and pass. Reads the libraries' object files (a linked library has already
# merged them). Usage: nombres-duplicados.sh OBJETO.o ...
set -euo pipefail
if [ "$#" -eq 0 ]; then
    echo "uso: $0 OBJETO.o ..." >&2
    exit 2
fi
# "archivo.o:" heads each object file (nm names them when it reads more than
# one); then "dirección tipo nombre<TAB>fuente:línea". An object file's
# library is the folder CMake builds it in (NAME.dir).
# Reading the line tables is the check's cost: the object files are read in
# a few groups side by side, the largest first, dealt in turn to the groups
# (the order of the listing does not matter: it is sorted below).
temporal="$(mktemp -d)"
trap 'rm -rf "$temporal"' EXIT
grupos=$(nproc)
[ "$grupos" -gt 4 ] && grupos=4
mapfile -t objetos < <(ls -1S -- "$@")
procesos=()
for (( k = 0; k < grupos && k < ${#objetos[@]}; ++k )); do
    grupo=()
    for (( i = k; i < ${#objetos[@]}; i += grupos )); do grupo+=("${objetos[i]}"); done
    {
        # nm names each file only when it reads more than one.
        if [ "${#grupo[@]}" -eq 1 ]; then echo "${grupo[0]}:"; fi
        nm -l --defined-only "${grupo[@]}"
    } >"$temporal/$k" &
    procesos+=($!)
done
for p in "${procesos[@]}"; do wait "$p"; done
for (( k = 0; k < grupos && k < ${#objetos[@]}; ++k )); do
    cat "$temporal/$k"
    echo
done | awk '
        /^$/ { next }
        /:$/ {
            n = split(substr($0, 1, length($0) - 1), partes, "/")
            objeto = partes[n]; lib = ""
            for (i = n - 1; i >= 1; --i) if (partes[i] ~ /\.dir$/) { lib = partes[i]; sub(/\.dir$/, "", lib); break }
            next
        }
        {
            tipo = $2; nombre = $3
            if (tipo !~ /^[TDBRWVu]$/) next
            if (nombre ~ /^_ZGV/) next          # guard variables follow their variable
            fuente = ""
            n = index($0, "\t")
            if (n > 0) {
                fuente = substr($0, n + 1)
                sub(/:[0-9]+$/, "", fuente)
                # One source file read from two build folders is still one file.
                # (the text after the last "/src/").
                while ((p = index(fuente, "/src/")) > 0) fuente = substr(fuente, p + 5)
            }
            clase = (tipo ~ /^[WVu]$/) ? "inline" : "fuerte"
            printf "%s\t%s\t%s\t%s:%s\n", nombre, clase, fuente, lib, objeto
        }' | sort -t $'\t' -k1,1 | awk -F '\t' '
    function cierro() {
        if (actual == "") return
        malo = (fuertes > 1) || (fuertes > 0 && inlines > 0) || (nfuentes > 1 && !sistema)
        if (malo) { print actual; printf "%s", detalle; ++errores }
    }
    $1 != actual {
        cierro()
        actual = $1; fuertes = 0; inlines = 0; nfuentes = 0; sistema = 0; detalle = ""
        delete vistas
    }
    {
        if ($2 == "fuerte") ++fuertes; else ++inlines
        # Inline code of the system headers (Qt, the standard library) may be
        # placed by the debug lines in the file that used it: its sources are
        # not compared.
        if ($3 ~ /^\//) sistema = 1
        if ($2 == "inline" && $3 != "" && !($3 in vistas)) { vistas[$3] = 1; ++nfuentes }
        if ($2 == "fuerte" || !(($3 "|" $4) in vistas)) { detalle = detalle "    " $2 " en " $4 (($3 != "") ? " (" $3 ")" : "") "\n" }
        vistas[$3 "|" $4] = 1
    }
    END {
        cierro()
        if (errores > 0) { printf "%d nombres con más de una definición\n", errores; exit 1 }
        print "ningún nombre con dos definiciones"
    }' | c++filt
