#!/usr/bin/env perl
# Fails on a name of the code that holds a character other than ASCII
# (número, Función): names are written without accents (numero, Funcion), so
# that every tool reads them whole and one name has one spelling. Texts keep
# their accents: string and character literals (raw and prefixed ones too)
# and comments are not looked at. Reads C++ (.h .hpp .cpp .cc .c), CMake
# (CMakeLists.txt, .cmake), Perl (.pl .pm) and shell (.sh) files under the
# folders given; a file named on its own is read as C++ whatever its name
# (ending .pl, .sh or .cmake: as that).
# Usage: identificadores-ascii.pl CARPETA_O_ARCHIVO...
use strict;
use warnings;
use utf8;
use open qw(:std :encoding(UTF-8));
use File::Find;

die "uso: $0 CARPETA_O_ARCHIVO...\n" unless @ARGV;

sub tipo {
    my $a = shift;
    return 'cmake' if $a =~ m{(^|/)CMakeLists\.txt$} || $a =~ /\.cmake$/;
    return 'perl'  if $a =~ /\.(pl|pm|sh)$/;
    return 'cpp'   if $a =~ /\.(h|hpp|cpp|cc|cxx|c|inl)$/;
    return undef;
}

# Blanks a match, keeping its line breaks so that lines still count.
sub blanco { my $s = shift; $s =~ s/[^\n]/ /g; return $s; }

sub sin_textos_cpp {
    my $t = shift;
    # Comments, raw strings, strings and characters, in the order they begin;
    # a quote inside a number separates digits (1'500).
    $t =~ s{(//(?:[^\n\\]|\\.)*|/\*.*?\*/)
           |((?:u8|[uUL])?R"([^()\\\s"]{0,16})\(.*?\)\3")
           |((?:u8|[uUL])?"(?:[^"\\\n]|\\.)*")
           |((?:u8|[uUL])?'(?:[^'\\\n]|\\.)*')
           |(\.?[0-9](?:[eEpP][+-]|'[0-9A-Za-z_]|[0-9A-Za-z_.])*)
           |([A-Za-z_\x{80}-\x{10FFFF}][A-Za-z0-9_\x{80}-\x{10FFFF}]*)}
          { defined $1 || defined $2 || defined $4 || defined $5 ? blanco($&) : $& }gsex;
    return $t;
}

# The variables a quoted text names (${x}), one line break for each of its own.
sub referencias {
    my $s = shift;
    return join(' ', $s =~ /\$\{([^}\s]*)\}/g) . ("\n" x ($s =~ tr/\n//));
}

sub sin_textos_cmake {
    my $t = shift;
    # A ${variable} inside a quoted argument is a name and stays.
    $t =~ s{(\#\[(=*)\[.*?\]\2\]|\#[^\n]*)
           |(\[(=*)\[.*?\]\4\])
           |("(?:[^"\\]|\\.)*")}
          { defined $5 ? referencias($5) : blanco($&) }gsex;
    return $t;
}

# The variables a Perl text interpolates ($x, @x, ${x}).
sub variables { return join(' ', $_[0] =~ /[\$\@%]\{?(\w+)/g); }

sub sin_textos_perl {
    my $t = shift;
    my @l;
    for my $l (split /(?<=\n)/, $t) {
        # Quoted texts and a comment (a # at the line's start or after a
        # blank); a variable interpolated in a text is a name and stays.
        $l =~ s{("(?:[^"\\]|\\.)*"|'(?:[^'\\]|\\.)*')|((?:^|(?<=\s))\#.*)}
               { defined $1 ? variables($1) : '' }gme;
        push @l, $l;
    }
    return join('', @l);
}

my %lector = (cpp => \&sin_textos_cpp, cmake => \&sin_textos_cmake, perl => \&sin_textos_perl);
my @archivos;
find({ no_chdir => 1, wanted => sub { push @archivos, $_ if -f $_ && tipo($_) } }, grep { -d } @ARGV);
push @archivos, grep { -f } @ARGV;
my $fallas = 0;
for my $a (sort @archivos) {
    open(my $f, '<', $a) or die "$a: $!\n";
    local $/;
    my $t = <$f>;
    close $f;
    my $c = $lector{tipo($a) // 'cpp'}->($t);
    my $n = 0;
    for my $l (split /\n/, $c, -1) {
        ++$n;
        while ($l =~ /([\w\x{80}-\x{10FFFF}]*[^\x00-\x7F][\w\x{80}-\x{10FFFF}]*)/g) {
            print "nombre no ASCII: $a:$n: $1\n";
            ++$fallas;
        }
    }
}
exit($fallas ? 1 : 0);
