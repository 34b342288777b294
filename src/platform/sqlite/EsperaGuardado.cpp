#include "platform/sqlite/EsperaGuardado.h"

#include "platform/sqlite/BaseDatos.h"
#include "platform/sqlite/SentenciaVigilada.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <atomic>
#include <limits>
#include <chrono>
#include <sqlite3.h>

#ifdef __linux__
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

namespace {

using Reloj = std::chrono::steady_clock;

std::atomic<AvisoEspera*> g_aviso{nullptr};
std::atomic<AvisoEspera*> g_pantalla{nullptr};
std::atomic<int> g_sinAviso{kMilisegundosEsperaBloqueo};

// The calling thread's wait: since when, and the notice it shows (until a
// statement's answer hides it).
struct EsperaDelHilo {
    Reloj::time_point desde;
    AvisoEspera* mostrado = nullptr;
};
thread_local EsperaDelHilo tEspera;
thread_local EsperaHastaParada* tHastaParada = nullptr;

AvisoEspera* AvisoDisponible() {
    if (AvisoEspera* a = g_aviso.load()) return a->Disponible() ? a : nullptr;
    AvisoEspera* p = g_pantalla.load();
    return p && p->Disponible() ? p : nullptr;
}

// The busy handler: SQLite asks it, after each failed try of a lock,
// whether to try again.
int Ocupado(void* p, int veces) {
    const auto ahora = Reloj::now();
    if (veces == 0) tEspera.desde = ahora;
    if (!tEspera.mostrado) {
        AvisoEspera* aviso = AvisoDisponible();
        const auto esperado = ahora - tEspera.desde;
        if (!aviso) {
            // A thread working for a run waits until its clerk stops the run:
            // the run's stop carried to it, or its own.
            if (EsperaHastaParada* parada = tHastaParada) {
                if (parada->Pedida()) return 0;
                sqlite3_sleep(kMilisegundosReintentoBloqueo);
                return 1;
            }
            if (ParadaFunciones::Hay()) {
                if (ParadaFunciones::Pedida()) return 0;
                sqlite3_sleep(kMilisegundosReintentoBloqueo);
                return 1;
            }
            if (esperado >= std::chrono::milliseconds(g_sinAviso.load())) return 0;
            sqlite3_sleep(kMilisegundosReintentoBloqueo);
            return 1;
        }
        if (esperado < std::chrono::milliseconds(kMilisegundosAntesDeAviso)) {
            sqlite3_sleep(kMilisegundosReintentoBloqueo);
            return 1;
        }
        tEspera.mostrado = aviso;
        aviso->Mostrar(TextoEsperaBloqueo(static_cast<sqlite3*>(p)));
    }
    // The notice keeps the window's events turning: a statement that ends
    // meanwhile may hide it (the next try shows it again).
    if (tEspera.mostrado->Cancelado()) {
        TerminoEsperaBloqueo();
        return 0;
    }
    sqlite3_sleep(2);
    return 1;
}

#ifdef __linux__
// The name /proc gives a process (its command), empty when it cannot be read.
QString NombreProceso(const QString& pid) {
    QFile f(QStringLiteral("/proc/") + pid + QStringLiteral("/comm"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).trimmed();
}
#endif

}  // namespace

EsperaHastaParada::EsperaHastaParada(std::function<bool()> parada) : parada_(std::move(parada)), anterior_(tHastaParada) {
    tHastaParada = this;
}

EsperaHastaParada::~EsperaHastaParada() { tHastaParada = anterior_; }

EsperaHastaParada* EsperaHastaParada::DelHilo() { return tHastaParada; }

ParadaCompartida::ParadaCompartida()
    : hay_(ParadaFunciones::Hay()), pedida_(std::make_shared<std::atomic<bool>>(ParadaFunciones::Pedida())) {
    if (!hay_) return;
    QObject::connect(&copia_, &QTimer::timeout, [p = pedida_] { p->store(ParadaFunciones::Pedida()); });
    copia_.start(20);
}

std::unique_ptr<EsperaHastaParada> ParadaCompartida::Espera() const {
    if (!hay_) return {};
    return std::make_unique<EsperaHastaParada>([p = pedida_] { return p->load(); });
}

AvisoEspera* FijarAvisoEspera(AvisoEspera* aviso) { return g_aviso.exchange(aviso); }

int FijarMilisegundosEsperaSinAviso(int ms) { return g_sinAviso.exchange(ms); }

void FijarAvisoEsperaPantalla(AvisoEspera* aviso) { g_pantalla.store(aviso); }

void PongoEsperaPrograma(sqlite3* h) {
    if (h) sqlite3_busy_handler(h, &Ocupado, h);
}

void TerminoEsperaBloqueo() {
    if (!tEspera.mostrado) return;
    AvisoEspera* aviso = tEspera.mostrado;
    tEspera.mostrado = nullptr;
    aviso->Ocultar();
}

QString ProgramaEnCerrojos(const QString& cerrojos, const QVector<CerrojoQueDetiene>& claves, const QString& pidPropio,
                          const std::function<QString(const QString&)>& nombreDe) {
    for (const QString& linea : cerrojos.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList c = linea.simplified().split(QLatin1Char(' '));
        if (c.size() < 6 || c.at(1) == QLatin1String("->")) continue;
        const QString& pid = c.at(4);
        // A process number is digits alone: anything else names no process
        // (and never becomes part of a path).
        bool esNumero = !pid.isEmpty() && pid.size() <= 10;
        for (const QChar ch : pid) esNumero = esNumero && ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
        if (!esNumero || pid == pidPropio) continue;
        // The bytes it locks: "start end", end "EOF" for the rest of the file.
        bool ok = c.size() >= 8;
        const qint64 desde = ok ? c.at(6).toLongLong(&ok) : 0;
        bool okHasta = false;
        const qint64 hasta = c.size() >= 8 ? (c.at(7) == QLatin1String("EOF") ? std::numeric_limits<qint64>::max() : c.at(7).toLongLong(&okHasta)) : 0;
        const bool conRango = ok && (okHasta || (c.size() >= 8 && c.at(7) == QLatin1String("EOF")));
        const bool escritura = c.at(3) == QLatin1String("WRITE");
        bool detiene = false;
        for (const CerrojoQueDetiene& k : claves) {
            if (k.clave.compare(c.at(5), Qt::CaseInsensitive) != 0) continue;
            if (k.soloEscritura && !escritura) continue;
            // A lock whose bytes cannot be read counts on any byte.
            if (conRango && (hasta < k.desde || desde > k.hasta)) continue;
            detiene = true;
        }
        if (!detiene) continue;
        const QString nombre = nombreDe(pid);
        if (!nombre.isEmpty()) return nombre;
    }
    return {};
}

namespace {

// "MAJ:MIN:INODE" of a file as /proc/locks names it; empty when it is not there.
QString ClaveArchivo(const QString& ruta) {
#ifdef __linux__
    struct stat s {};
    if (::stat(QFile::encodeName(ruta).constData(), &s) != 0) return {};
    return QStringLiteral("%1:%2:%3")
        .arg(major(s.st_dev), 2, 16, QLatin1Char('0'))
        .arg(minor(s.st_dev), 2, 16, QLatin1Char('0'))
        .arg(quint64(s.st_ino));
#else
    Q_UNUSED(ruta);
    return {};
#endif
}

}  // namespace

QVector<CerrojoQueDetiene> CerrojosQueDetienen(const QString& ruta) {
    QVector<CerrojoQueDetiene> r;
    const QString archivo = ClaveArchivo(ruta);
    if (QFileInfo::exists(ruta + QStringLiteral("-wal"))) {
        // WAL: readers keep no writer waiting; a writer holds the write lock
        // of the shared-memory file (its byte 120), and a connection in
        // exclusive locking holds the file itself.
        if (const QString shm = ClaveArchivo(ruta + QStringLiteral("-shm")); !shm.isEmpty()) r.push_back({shm, 120, 120, true});
        if (!archivo.isEmpty()) r.push_back({archivo, 0, std::numeric_limits<qint64>::max(), true});
    } else if (!archivo.isEmpty()) {
        // Rollback journal: any lock on the file keeps a writer's commit waiting.
        r.push_back({archivo, 0, std::numeric_limits<qint64>::max(), false});
    }
    return r;
}

QString ProgramaQueUsa(const QString& ruta) {
#ifdef __linux__
    const QVector<CerrojoQueDetiene> claves = CerrojosQueDetienen(ruta);
    if (claves.isEmpty()) return {};
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly)) return {};
    const QString propio = NombreProceso(QStringLiteral("self"));
    // A copy of this program holding the file is not named.
    return ProgramaEnCerrojos(QString::fromUtf8(locks.readAll()), claves, QString::number(::getpid()), [&propio](const QString& pid) {
        const QString nombre = NombreProceso(pid);
        return nombre == propio ? QString() : nombre;
    });
#else
    Q_UNUSED(ruta);
    return {};
#endif
}

QString TextoEsperaBloqueo(sqlite3* h) {
    QString texto = kTextoEsperaGuardado;
    if (!h) return texto;
    for (const char* esquema : {"main", "modulo"}) {
        const char* f = sqlite3_db_filename(h, esquema);
        if (!f || !*f) continue;
        const QString ruta = QString::fromUtf8(f);
        const QString otro = ProgramaQueUsa(ruta);
        if (otro.isEmpty()) continue;
        texto += QStringLiteral("\r\n") + kTextoEsperaOtroPrograma.arg(QLatin1Char('"') + ruta + QLatin1Char('"'), otro);
        break;
    }
    return texto;
}
