#!/usr/bin/perl
# The source part of the layer check (tools/capas.sh runs it, then builds
# its two compile probes). One pass: every file of the libraries is read and
# split into tokens once, and every rule below is judged on those tokens.
#  1. No rule includes a Qt Widgets or PrintSupport header or a window header
#     of the program (also when it reaches one by a relative path), nor names
#     QWidget (even declared ahead).
#  2. No SQL text outside the places it belongs (sql_permitido below). A
#     statement is read as the compiler joins it: string literals next to
#     each other (a statement split over lines), raw literals over several
#     lines, and chunks joined with `+` or `.arg()` within one expression are
#     one text.
#  3. The files that still hold SQL from before the table layer are listed in
#     tools/capas-sql-pendientes.txt with the number of statements each holds:
#     the number only goes down. A file holding more fails (a statement was
#     added), one holding fewer must lower its number, one holding none must
#     leave the list.
#  4. No header outside the table files, the SQLite layer and the report
#     engine names QSqlRecord or QSqlQuery: rows cross the table layer typed.
#  5. The rooms of the ground floor (src/platform/<room>) and the table layer
#     include only their own headers and those of the rooms they stand on
#     (debajo, below): no arrow up, none in a circle.
# Each rule is shown once on a probe of tests/capas, which must be reported
# (and a probe that only looks like SQL must not be).
# Usage: capas.pl LISTA-REGLAS LISTA-VENTANAS DIR-QTWIDGETS DIR-QTPRINTSUPPORT CARPETA-FUENTES
use strict;
use warnings;
use utf8;
use Cwd qw(realpath);

binmode(STDOUT, ':encoding(UTF-8)');
die "uso: $0 LISTA-REGLAS LISTA-VENTANAS DIR-QTWIDGETS DIR-QTPRINTSUPPORT CARPETA-FUENTES\n" unless @ARGV == 5;
my ($lista_reglas, $lista_ventanas, $qtwidgets, $qtprint, $raiz) = @ARGV;
$raiz = realpath($raiz);
my $fallas = 0;

sub lineas {
    my ($f) = @_;
    open(my $h, '<:encoding(UTF-8)', $f) or die "$f: $!\n";
    my @l = grep { $_ ne '' } map { s/\s+$//r } <$h>;
    return @l;
}
sub relativo { my ($f) = @_; return $f =~ s{^\Q$raiz\E/}{}r; }

# --------------------------------------------------------------- the tokens

# SQL text, in a literal or in the chunks of one (`_` stands for a value
# joined between two chunks: "UPDATE " + tabla + " SET").
my $sql = qr/\b(?:SELECT\b.*\bFROM|INSERT\s+INTO|REPLACE\s+INTO|UPDATE\s+\S+(?:\s+_)?\s+SET|DELETE\s+FROM
               |CREATE\s+(?:TEMP\s+|TEMPORARY\s+|UNIQUE\s+)?(?:TABLE|INDEX|VIEW|TRIGGER)|DROP\s+(?:TABLE|VIEW|INDEX|TRIGGER)
               |ALTER\s+TABLE|PRAGMA\s+\w|WHERE\s+\S+\s*(?:=|<|>|IN\b|LIKE\b|IS\b)|ORDER\s+BY|GROUP\s+BY|VALUES\s*\()/xis;
# The statements a SQL text holds: one per verb, at least one.
my $verbo = qr/\b(?:SELECT|INSERT\s+INTO|REPLACE\s+INTO|UPDATE\s+\S+(?:\s+_)?\s+SET|DELETE\s+FROM|CREATE\s+\w+|DROP\s+\w+
                 |ALTER\s+TABLE|PRAGMA\s+\w)/xis;
# Names that wrap a literal without adding text to it.
my %envoltura = map { $_ => 1 } qw(QStringLiteral QString QLatin1String QLatin1StringView QStringView QByteArray
                                   QByteArrayLiteral QLatin1Char fromUtf8 fromLatin1 arg _s _L1 u8 u U L);
# The names rule 1 and 4 look for.
my %nombres_vigilados = map { $_ => 1 } qw(QWidget QSqlRecord QSqlQuery);

# Reads a file as the compiler does: comments left out, each string literal
# whole (escapes, raw literals over several lines, a line continued with a
# backslash). Returns the includes [line, name, quoted], the first line of
# each watched name, and each SQL text [line, text, statements]: the
# literals of one expression joined (a `;`, a brace or a comma of a brace
# list ends it; a comma between parentheses does not).
sub leo_fuente {
    my ($f) = @_;
    open(my $h, '<:encoding(UTF-8)', $f) or die "$f: $!\n";
    local $/;
    my $t = <$h>;
    close $h;
    my (@inclusiones, %nombres, @textos);
    my $n = 1;
    my @abiertos;                       # the open brackets
    my ($texto, $linea_texto, $entre) = (undef, 0, 0);
    my $cierro = sub {
        if (defined $texto && $texto =~ $sql) {
            my $cuenta = () = $texto =~ /$verbo/g;
            push @textos, [$linea_texto, $texto =~ s/\s+/ /gr, $cuenta || 1];
        }
        ($texto, $entre) = (undef, 0);
    };
    my $literal = sub {
        my ($s) = @_;
        if (defined $texto) { $texto .= $entre ? " _ $s" : " $s"; }
        else { ($texto, $linea_texto) = ($s, $n); }
        $entre = 0;
    };
    pos($t) = 0;
    my ($inicio_linea, $directiva) = (1, 0);
    while (pos($t) < length $t) {
        if ($t =~ /\G\n/gc) {
            $n++;
            $inicio_linea = 1;
            # The end of a directive ends its text.
            $cierro->() if $directiva;
            $directiva = 0;
            next;
        }
        if ($t =~ /\G[ \t\r\f\v]+/gc) { next; }
        if ($t =~ /\G\\\n/gc) { $n++; next; }
        if ($t =~ m{\G//[^\n]*}gc) { next; }
        if ($t =~ m{\G/\*(.*?)(?:\*/|\z)}gcs) { $n += ($1 =~ tr/\n//); next; }
        my $era_inicio = $inicio_linea;
        $inicio_linea = 0;
        if ($era_inicio && $t =~ /\G#[ \t]*include[ \t]*([<"])([^>"\n]+)[>"]/gc) {
            push @inclusiones, [$n, $2, $1 eq '"'];
            next;
        }
        if ($era_inicio && $t =~ /\G#/gc) { $cierro->(); $directiva = 1; next; }
        # A raw literal: R"delim( ... )delim", with or without an encoding prefix.
        if ($t =~ /\G(?:u8|u|U|L)?R"([^()\\\s]{0,16})\(/gc) {
            my $fin = index($t, ")$1\"", pos($t));
            $fin = length $t if $fin < 0;
            my $s = substr($t, pos($t), $fin - pos($t));
            $literal->($s);
            $n += ($s =~ tr/\n//);
            pos($t) = $fin + length($1) + 2;
            next;
        }
        if ($t =~ /\G(?:u8|u|U|L)?"((?:[^"\\\n]|\\.|\\\n)*)"?/gcs) {
            my $s = $1;
            $literal->($s =~ s/\\\n//gr);
            $n += ($s =~ tr/\n//);
            next;
        }
        if ($t =~ /\G(?:u8|u|U|L)?'(?:[^'\\\n]|\\.)*'?/gc) { $entre = 1 if defined $texto; next; }
        if ($t =~ /\G([A-Za-z_\x{80}-\x{10FFFF}][\w\x{80}-\x{10FFFF}]*)/gc) {
            $nombres{$1} //= $n if $nombres_vigilados{$1};
            $entre = 1 if defined $texto && !$envoltura{$1};
            next;
        }
        if ($t =~ /\G\.?[0-9](?:[0-9A-Za-z_.]|'(?=[0-9A-Za-z])|(?<=[eEpP])[+-])*/gc) { $entre = 1 if defined $texto; next; }
        if ($t =~ /\G([;{}(\[)\],])/gc) {
            my $c = $1;
            if ($c eq '(' || $c eq '[') { push @abiertos, $c; }
            elsif ($c eq ')' || $c eq ']') { pop @abiertos; }
            elsif ($c eq '{') { $cierro->(); push @abiertos, $c; }
            elsif ($c eq '}') { $cierro->(); pop @abiertos; }
            elsif ($c eq ';') { $cierro->(); }
            elsif (!@abiertos || $abiertos[-1] eq '{') { $cierro->(); }
            next;
        }
        $t =~ /\G./gcs;
    }
    $cierro->();
    return { inclusiones => \@inclusiones, nombres => \%nombres, sql => \@textos };
}

# --------------------------------------------------------------- the rules

# Where SQL belongs for good: the table files, the SQLite layer, the report
# engine's read of a template's source and the saved queries of the base,
# the layout and schema, the report reads, the database tool.
sub sql_permitido {
    return $_[0] =~ m{^src/(?:tables/
                        |platform/(?:sqlite/(?:BaseDatos|ConsultaSQLite|ConsultasGuardadas)|reportes/MotorReportes)\.
                        |core/(?:Esquema[^/]*|PasosEsquema)\.
                        |reports/(?:Preparo[^/]*|Preparacion|LibroVentas|ValoresVentas)\.
                        |admin/(?:AdministradorBD|frmAdministradorBaseDeDatos)\.)}x;
}
# Where a header may hand out query rows: the table files, the SQLite layer
# and the report engine.
sub filas_permitidas { return $_[0] =~ m{^src/(?:tables|platform/(?:sqlite|reportes))/}; }

# The names a rule may not include: every Qt Widgets and PrintSupport header
# and every header of a window file.
my @reglas = map { realpath($_) // $_ } lineas($lista_reglas);
my @ventanas = map { realpath($_) // $_ } lineas($lista_ventanas);
my %ventanas = map { $_ => 1 } @ventanas;
my %prohibidos;
for my $d ($qtwidgets, $qtprint) {
    opendir(my $h, $d) or die "$d: $!\n";
    $prohibidos{$_} = 1 for grep { !/^\./ } readdir $h;
}
$prohibidos{$_ =~ s{^.*/src/}{}r} = 1 for grep { /\.h$/ } @ventanas;

# The includes of a rule that reach a window: each a message.
sub inclusiones_prohibidas {
    my ($f, $l) = @_;
    my @mal;
    my $dir = $f =~ s{/[^/]*$}{}r;
    for my $i (@{ $l->{inclusiones} }) {
        my ($n, $inc, $entre_comillas) = @$i;
        if ($inc =~ m{^Qt(?:Widgets|PrintSupport)/} || $prohibidos{$inc}) {
            push @mal, "$f:$n: una regla incluye \"$inc\", que es de ventanas";
        } elsif ($entre_comillas && -e "$dir/$inc") {
            my $real = realpath("$dir/$inc");
            push @mal, "$f:$n: una regla llega por \"$inc\" a $real, que es de ventanas" if $ventanas{$real};
        }
    }
    push @mal, "$f:$l->{nombres}{QWidget}: una regla nombra QWidget" if exists $l->{nombres}{QWidget};
    return @mal;
}

# The SQL of a file outside the places it belongs: each a message.
sub sql_fuera_de_lugar {
    my ($rel, $l) = @_;
    return () if sql_permitido($rel);
    return map { "$rel:$_->[0]: " . (length $_->[1] > 100 ? substr($_->[1], 0, 100) . '…' : $_->[1]) .
                 "   <- SQL fuera de los archivos de tablas" } @{ $l->{sql} };
}
sub sentencias { my $c = 0; $c += $_->[2] for @{ $_[0]{sql} }; return $c; }

# A header outside the table files, the SQLite layer and the report engine
# that hands out query rows:
# one message, at its first include or name of a query row.
sub filas_en_cabecera {
    my ($rel, $l) = @_;
    return () if $rel !~ /\.h$/ || filas_permitidas($rel);
    my @donde = map { [$_->[0], "<$_->[1]>"] } grep { $_->[1] =~ m{(?:^|/)QSql(?:Record|Query)$} } @{ $l->{inclusiones} };
    push @donde, map { [$l->{nombres}{$_}, $_] } grep { exists $l->{nombres}{$_} } qw(QSqlRecord QSqlQuery);
    return () unless @donde;
    my ($primero) = sort { $a->[0] <=> $b->[0] } @donde;
    return ("$rel:$primero->[0]: la cabecera nombra $primero->[1]: las filas salen de la capa de tablas con su tipo");
}

# The rooms of the ground floor and the table layer, each with the rooms it
# stands on. A room added to src/platform is named here, with its floor.
my %debajo = (
    'platform/numeros'   => [],
    'platform/serie'     => [],
    'platform/sqlite'    => ['platform/numeros'],
    'platform/controles' => ['platform/numeros', 'platform/serie', 'platform/sqlite'],
    'platform/reportes'  => ['platform/numeros', 'platform/serie', 'platform/sqlite', 'platform/controles'],
    'tables'             => ['platform/numeros', 'platform/serie', 'platform/sqlite'],
);
# The folder of src a path under it belongs to (a room for platform).
sub sala_de { my ($r) = @_; return $r =~ m{^(platform/[^/]+|[^/]+)/} ? $1 : ''; }
# The includes of a file of a room that reach a folder it does not stand on:
# each a message. `$rel` is where the file is read as standing.
sub inclusiones_arriba {
    my ($rel, $l) = @_;
    my $sala = sala_de($rel =~ s{^src/}{}r);
    return () unless $rel =~ m{^src/} && ($sala =~ m{^platform/} || exists $debajo{$sala});
    return ("$rel: la sala $sala no está en la lista de salas de tools/capas.pl") unless exists $debajo{$sala};
    my %puede = map { $_ => 1 } $sala, @{ $debajo{$sala} };
    my @mal;
    for my $i (@{ $l->{inclusiones} }) {
        my ($n, $inc, $entre_comillas) = @$i;
        next unless $entre_comillas && -e "$raiz/src/$inc";
        my $otra = sala_de($inc);
        push @mal, "$rel:$n: $sala incluye \"$inc\", de $otra, que no está debajo de ella" unless $puede{$otra};
    }
    return @mal;
}

# The pending list: file => the statements it may still hold.
sub leo_pendientes {
    my ($f) = @_;
    my %p;
    for (lineas($f)) {
        next if /^#/;
        if (/^(\S+)\s+([0-9]+)$/) { $p{$1} = $2; }
        else { print "$f: la línea \"$_\" no es ARCHIVO SENTENCIAS\n"; $fallas = 1; }
    }
    return %p;
}
# The pending files whose count differs from the list: each a message.
sub cuentas_pendientes {
    my ($lista, $p, $leidos) = @_;
    my @mal;
    for my $f (sort keys %$p) {
        my $hay = exists $leidos->{$f} ? sentencias($leidos->{$f}) : 0;
        if ($hay == 0) {
            push @mal, "$f ya no tiene SQL: quítelo de $lista";
        } elsif ($hay > $p->{$f}) {
            push @mal, "$f tiene $hay sentencias SQL y $lista admite $p->{$f}: las sentencias nuevas van en los archivos de tablas";
        } elsif ($hay < $p->{$f}) {
            push @mal, "$f tiene ahora $hay sentencias SQL: baje su número en $lista de $p->{$f} a $hay";
        }
    }
    return @mal;
}

sub informo { my @m = @_; print "$_\n" for @m; $fallas = 1 if @m; }

# --------------------------------------------------------------- the tree

my $lista_pendientes = 'tools/capas-sql-pendientes.txt';
my %pendientes = leo_pendientes("$raiz/$lista_pendientes");
my %es_regla = map { $_ => 1 } @reglas;
my %leidos;
for my $f (sort(keys %{ { map { $_ => 1 } @reglas, @ventanas } })) {
    my $rel = relativo($f);
    my $l = leo_fuente($f);
    $leidos{$rel} = $l;
    informo(inclusiones_prohibidas($f, $l)) if $es_regla{$f};
    informo(sql_fuera_de_lugar($rel, $l)) unless exists $pendientes{$rel};
    informo(filas_en_cabecera($rel, $l));
    informo(inclusiones_arriba($rel, $l));
}
for my $f (keys %pendientes) { $leidos{$f} //= leo_fuente("$raiz/$f") if -e "$raiz/$f"; }
informo(cuentas_pendientes($lista_pendientes, \%pendientes, \%leidos));

# --------------------------------------------------------------- the probes

# Each probe must be reported exactly once by its rule.
sub sonda {
    my ($rel, $que, @mensajes) = @_;
    return if @mensajes == 1;
    print "La sonda $rel ($que) dio " . scalar(@mensajes) . " avisos en vez de uno:\n";
    print "  $_\n" for @mensajes;
    $fallas = 1;
}
my $s = sub { my ($rel) = @_; return ($rel, leo_fuente("$raiz/$rel")); };
sonda('tests/capas/SondaInclusion.cpp', 'una regla llega a una cabecera de ventanas por una ruta relativa',
      inclusiones_prohibidas("$raiz/tests/capas/SondaInclusion.cpp", leo_fuente("$raiz/tests/capas/SondaInclusion.cpp")));
for my $p (['tests/capas/frmSondaSQL.cpp', 'una ventana con una sentencia'],
           ['tests/capas/SondaSQL.cpp', 'una regla con una sentencia'],
           ['tests/capas/SondaSQLPartida.cpp', 'una sentencia partida en dos líneas'],
           ['tests/capas/SondaSQLCruda.cpp', 'una sentencia en un literal crudo'],
           ['tests/capas/SondaSQLPiezas.cpp', 'una sentencia armada por piezas']) {
    sonda($p->[0], $p->[1], sql_fuera_de_lugar($s->($p->[0])));
}
my @falsas = sql_fuera_de_lugar($s->('tests/capas/SondaSinSQL.cpp'));
if (@falsas) {
    print "La sonda tests/capas/SondaSinSQL.cpp no tiene SQL, pero se leyó así:\n";
    print "  $_\n" for @falsas;
    $fallas = 1;
}
{
    my $lista = 'tests/capas/sonda-pendientes.txt';
    my %p = leo_pendientes("$raiz/$lista");
    my %l = map { $_ => leo_fuente("$raiz/$_") } keys %p;
    sonda($lista, 'una sentencia agregada a un archivo pendiente', cuentas_pendientes($lista, \%p, \%l));
}
sonda('tests/capas/SondaCabecera.h', 'una cabecera que entrega filas de consulta', filas_en_cabecera($s->('tests/capas/SondaCabecera.h')));
sonda('tests/capas/SondaSala.cpp', 'la capa SQLite incluye el motor de reportes, que está arriba',
      inclusiones_arriba('src/platform/sqlite/SondaSala.cpp', leo_fuente("$raiz/tests/capas/SondaSala.cpp")));

exit $fallas;
