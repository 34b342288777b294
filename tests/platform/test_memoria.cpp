// The allocator's settings of the program: a large block is mapped apart and
// goes back to the system whole when freed, also after a larger one was
// freed (glibc's own thresholds slide up to the largest block freed, and the
// blocks under it then come from a heap, where what a thread of the PDF
// writer freed stays at its top for the rest of the session).
#include "platform/numeros/Memoria.h"

#include <QTest>
#include <cstdlib>
#include <cstring>
#include <thread>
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
// Where the blocks are kept while measured, so that the compiler does not
// leave out a block taken and freed that nothing reads.
char* volatile g_visto = nullptr;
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
};

int main(int argc, char** argv) {
    // As the program does, before anything else.
    FijarMemoriaPrograma();
    QCoreApplication app(argc, argv);
    PruebaMemoria prueba;
    return QTest::qExec(&prueba, argc, argv);
}

#include "test_memoria.moc"
