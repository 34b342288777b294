// The allocator's settings of the program: a large block is mapped apart and
// goes back to the system whole when freed, also after a larger one was
// freed (glibc's own thresholds slide up to the largest block freed, and the
// blocks under it then come from a heap); and what a thread of the
// program's own (the PDF writer's) freed goes back when it ends.
#include "platform/numeros/Memoria.h"

#include <QFile>
#include <QTest>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "support/Sanitizadores.h"
#if !defined(CON_ASAN) && defined(__GLIBC__)
#define MIDE_GLIBC 1
#endif

#ifdef MIDE_GLIBC
namespace {
// Where the blocks are kept while measured, so that the compiler does not
// leave out a block taken and freed that nothing reads.
char* volatile g_visto = nullptr;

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
    void bloqueGrandeAparte_data() {
        QTest::addColumn<bool>("enOtroHilo");
        QTest::newRow("hilo de las ventanas") << false;
        QTest::newRow("hilo propio") << true;
    }
    void bloqueGrandeAparte() {
#ifndef MIDE_GLIBC
        QSKIP("Mide el montón de glibc: sin él (AddressSanitizer, otra biblioteca C) no aplica.");
#else
        QFETCH(bool, enOtroHilo);
        // A page's buffer of 8 MB freed, then one of 1 MB taken: is it
        // mapped apart (the bytes glibc holds in mapped blocks grow by it)?
        size_t aparte = 0;
        auto prueba = [&aparte] {
            constexpr size_t kGrande = 8 << 20, kMediano = 1 << 20;
            char* grande = static_cast<char*>(std::malloc(kGrande));
            std::memset(grande, 1, kGrande);
            g_visto = grande;
            std::free(g_visto);
            const size_t antes = mallinfo2().hblkhd;
            char* mediano = static_cast<char*>(std::malloc(kMediano));
            std::memset(mediano, 1, kMediano);
            g_visto = mediano;
            aparte = mallinfo2().hblkhd - antes;
            std::free(g_visto);
        };
        if (enOtroHilo) {
            std::thread hilo(prueba);
            hilo.join();
        } else {
            prueba();
        }
        QVERIFY2(aparte >= size_t(1) << 20, qPrintable(QString::number(aparte)));
#endif
    }

    void hiloDevuelveLoQueLibero() {
#ifndef MIDE_GLIBC
        QSKIP("Mide el montón de glibc: sin él (AddressSanitizer, otra biblioteca C) no aplica.");
#else
        const double antes = AnonimaMB();
        QVERIFY(antes > 0);
        // 8 MB of small blocks (a page's texts and their layout) filled and
        // freed on a thread that then ends as the PDF writer's do; then the
        // trim the program makes after a report.
        std::thread hilo([] {
            constexpr int kBloques = (8 << 20) / 64;
            std::vector<char*> bloques;
            bloques.reserve(kBloques);
            for (int i = 0; i < kBloques; ++i) {
                bloques.push_back(static_cast<char*>(std::malloc(64)));
                bloques.back()[0] = 1;
            }
            for (char* b : bloques) std::free(b);
            DevuelvoMemoriaHilo();
        });
        hilo.join();
        malloc_trim(0);
        const double despues = AnonimaMB();
        QVERIFY2(despues <= antes + 1, qPrintable(QStringLiteral("antes %1 MB, después %2 MB").arg(antes).arg(despues)));
#endif
    }
};

int main(int argc, char** argv) {
    // As the program does, before anything else.
    FijarMemoriaPrograma();
    QCoreApplication app(argc, argv);
    PruebaMemoria prueba;
    return QTest::qExec(&prueba, argc, argv);
}

#include "test_memoria.moc"
