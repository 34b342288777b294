// What the program's own threads free goes back to the system with the
// trims the program makes (after a report, when it has rested): the PDF
// writer's threads fill and free megabytes of small blocks, and glibc's trim
// gives back only the top of the main heap, not that of a heap of a thread.
#include "platform/numeros/Memoria.h"

#include <QFile>
#include <QTest>
#include <cstdlib>
#include <thread>
#include <vector>
#ifdef __GLIBC__
#include <malloc.h>
#endif

// Built with AddressSanitizer: g++ says so by one macro, clang by a feature.
#if defined(__SANITIZE_ADDRESS__)
#define CON_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CON_ASAN 1
#endif
#endif

#if !defined(CON_ASAN) && defined(__GLIBC__)
#define MIDE_GLIBC 1
#endif

#ifdef MIDE_GLIBC
namespace {

// The process's anonymous resident memory (its heaps), in megabytes.
double AnonimaMB() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("RssAnon:")) return l.mid(8).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

}  // namespace
#endif

class PruebaMemoria : public QObject {
    Q_OBJECT
private slots:
    void hiloDevuelveLoQueLibero() {
#ifndef MIDE_GLIBC
        QSKIP("Mide el montón de glibc: sin él (AddressSanitizer, otra biblioteca C) no aplica.");
#else
        const double antes = AnonimaMB();
        QVERIFY(antes > 0);
        // Blocks of a page's text and layout, 8 MB of them, filled and freed
        // on a thread of the program's that then ends, as a PDF's run does.
        std::thread hilo([] {
            std::vector<char*> bloques;
            for (int i = 0; i < (8 << 20) / 64; ++i) {
                bloques.push_back(static_cast<char*>(std::malloc(64)));
                bloques.back()[0] = 1;
            }
            for (char* b : bloques) std::free(b);
        });
        hilo.join();
        malloc_trim(0);
        const double despues = AnonimaMB();
        QVERIFY2(despues <= antes + 1, qPrintable(QStringLiteral("antes %1 MB, después %2 MB").arg(antes).arg(despues)));
#endif
    }
};

int main(int argc, char** argv) {
    // As the program does: before any thread starts (QtTest starts one).
    FijarMemoriaPrograma();
    QCoreApplication app(argc, argv);
    PruebaMemoria prueba;
    return QTest::qExec(&prueba, argc, argv);
}

#include "test_memoria.moc"
