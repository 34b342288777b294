#!/usr/bin/env perl
# Fails when one name of the code is written both with and without its
# accents (numero / número), so that a search for one spelling finds every
# use. Reads the C++ sources under the folders given, leaves out comments,
# strings and characters, and groups the identifiers by their letters
# without accents. Pairs that are two different words (peso / pesó) or two
# names of the program that differ on purpose are listed, with the reason,
# in the file given with --permitidos.
# Usage: nombres-acentos.pl --permitidos ARCHIVO CARPETA_O_ARCHIVO...
use strict;
use warnings;
use utf8;
use open qw(:std :encoding(UTF-8));
use File::Find;
use Unicode::Normalize qw(NFD);

my $permitidos;
if (@ARGV >= 2 && $ARGV[0] eq '--permitidos') { shift @ARGV; $permitidos = shift @ARGV; }
die "uso: $0 --permitidos ARCHIVO CARPETA...\n" unless $permitidos && @ARGV;

sub sin_acentos { my $s = NFD(shift); $s =~ s/\p{Mn}//g; return $s; }

my %permitido;
open(my $p, '<', $permitidos) or die "$permitidos: $!\n";
while (<$p>) {
    s/#.*//;
    my @n = split ' ';
    next unless @n;
    $permitido{join(' ', sort @n)} = 1;
}
close $p;

my (%formas, %donde);
my @archivos;
# A folder gives its .h and .cpp files; a file named on its own is read whatever its name.
find({ no_chdir => 1, wanted => sub { push @archivos, $_ if /\.(h|cpp)$/ && -f $_ } }, grep { -d } @ARGV);
push @archivos, grep { -f } @ARGV;
for my $a (sort @archivos) {
    open(my $f, '<', $a) or die "$a: $!\n";
    local $/;
    my $t = <$f>;
    close $f;
    $t =~ s{R"([^(\s]*)\((.*?)\)\1"}{""}gs;
    # Comments, strings and characters, in the order they begin (a quote
    # right after a digit separates digits: 1'500).
    $t =~ s{//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|(?<![0-9])'(?:\\.|[^'\\\n])*'}{ substr($&, 0, 1) eq '/' ? ' ' : '""' }gse;
    # A test function's name (void name() in a test) is read by moc, which
    # cannot read every accented name: it is not counted.
    $t =~ s/^[ \t]*void[ \t]+[\p{L}_][\p{L}\p{N}_]*\(\)/ /mg if $a =~ m{(^|/)tests/};
    while ($t =~ /([\p{L}_][\p{L}\p{N}_]*)/g) {
        my $n = $1;
        my $clave = sin_acentos($n);
        $formas{$clave}{$n} = 1;
        $donde{$n} //= $a;
    }
}
my $fallas = 0;
for my $clave (sort keys %formas) {
    my @n = sort keys %{ $formas{$clave} };
    next if @n < 2;
    next if $permitido{join(' ', @n)};
    print "nombre escrito de dos maneras: ", join(', ', map { "$_ ($donde{$_})" } @n), "\n";
    ++$fallas;
}
exit($fallas ? 1 : 0);
