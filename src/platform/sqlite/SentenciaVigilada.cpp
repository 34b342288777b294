#include "platform/sqlite/SentenciaVigilada.h"

#include "platform/sqlite/BaseDatos.h"
#include "platform/sqlite/EsperaGuardado.h"
#include "platform/sqlite/ConsultaSQLite.h"

#include <QSqlDatabase>

#include <sqlite3.h>

namespace {

// How many instructions of the engine run between two questions of the
// progress handler: a few, so that a statement of few but long steps is
// asked at each of them.
constexpr int kPasosEntrePreguntas = 8;
constexpr int kPasosTrabajando = 1000;

std::atomic<int>& BloqueoVigente() {
    static std::atomic<int> ms{kMilisegundosBloqueo};
    return ms;
}

}  // namespace

int MilisegundosBloqueoVigente() { return BloqueoVigente().load(); }

void FijarMilisegundosBloqueoVigente(int ms) { BloqueoVigente().store(ms < 0 ? kMilisegundosBloqueo : ms); }

bool ControlSentencia::PasoLimite() const {
    using Reloj = std::chrono::steady_clock;
    const Reloj::rep desde = inicioLimite_.load();
    if (desde == Reloj::time_point::max().time_since_epoch().count()) return false;
    const auto pasado = Reloj::now() - Reloj::time_point(Reloj::duration(desde));
    return pasado > std::chrono::milliseconds(MilisegundosBloqueo());
}

void ControlSentencia::Cancelar() {
    cancelada_.store(true);
    const std::lock_guard<std::mutex> l(conexion_);
    if (!h_) return;
    Detencion ninguna = Detencion::Ninguna;
    motivo_.compare_exchange_strong(ninguna, Detencion::Cancelada);
    sqlite3_interrupt(h_);
}

void ControlSentencia::Vigilo() {
    if (!PasoLimite()) return;
    const std::lock_guard<std::mutex> l(conexion_);
    if (!h_) return;
    Detencion ninguna = Detencion::Ninguna;
    motivo_.compare_exchange_strong(ninguna, Detencion::Tiempo);
    sqlite3_interrupt(h_);
}

void ControlSentencia::Conecto(sqlite3* h) {
    const std::lock_guard<std::mutex> l(conexion_);
    h_ = h;
}

SinEsperaBloqueo::SinEsperaBloqueo(sqlite3* h) : h_(h) {
    if (h_) sqlite3_busy_timeout(h_, 0);
}

SinEsperaBloqueo::~SinEsperaBloqueo() { PongoEsperaPrograma(h_); }

VigilanciaSentencia::VigilanciaSentencia(sqlite3* h, ControlSentencia& control, bool conLimiteTiempo)
    : h_(h), control_(control), conLimite_(conLimiteTiempo), desde_(Reloj::now()),
      funciones_(std::make_unique<ParadaFunciones>([this] { return Progreso(this) != 0; })) {
    FijoInicioLimite();
    sqlite3_busy_handler(h_, &VigilanciaSentencia::Ocupado, this);
    sqlite3_progress_handler(h_, kPasosEntrePreguntas, &VigilanciaSentencia::Progreso, this);
}

VigilanciaSentencia::~VigilanciaSentencia() {
    sqlite3_progress_handler(h_, 0, nullptr, nullptr);
    PongoEsperaPrograma(h_);
}

bool VigilanciaSentencia::Detenida() { return Progreso(this) != 0; }

int VigilanciaSentencia::Progreso(void* p) {
    auto* v = static_cast<VigilanciaSentencia*>(p);
    // Working once it holds the write lock, or once a thousand
    // instructions ran (the waits for a lock come before): from then on
    // a wait holds the file too.
    if (!v->trabajando_ && (++v->preguntas_ >= kPasosTrabajando / kPasosEntrePreguntas ||
                            sqlite3_txn_state(v->h_, "main") == SQLITE_TXN_WRITE)) {
        v->trabajando_ = true;
        v->control_.FijarFase(FaseSentencia::Trabajando);
    }
    if (v->control_.Cancelada()) {
        v->control_.FijarMotivo(Detencion::Cancelada);
        return 1;
    }
    if (v->conLimite_ && v->control_.PasoLimite()) {
        v->control_.FijarMotivo(Detencion::Tiempo);
        return 1;
    }
    return 0;
}

void VigilanciaSentencia::FijoInicioLimite() { control_.FijarInicioLimite(conLimite_ ? desde_ : Reloj::time_point::max()); }

int VigilanciaSentencia::Ocupado(void* p, int veces) {
    auto* v = static_cast<VigilanciaSentencia*>(p);
    const auto ahora = Reloj::now();
    if (veces == 0) v->esperaDesde_ = ahora;
    if (v->control_.Cancelada()) {
        v->control_.FijarMotivo(Detencion::Cancelada);
        return 0;
    }
    if (v->trabajando_ && v->conLimite_ && v->control_.PasoLimite()) {
        v->control_.FijarMotivo(Detencion::Tiempo);
        return 0;
    }
    if (!v->trabajando_) v->control_.FijarFase(FaseSentencia::Esperando);
    if (ahora - v->esperaDesde_ >= std::chrono::milliseconds(kMilisegundosEsperaBloqueo)) return 0;
    sqlite3_sleep(10);
    // Waiting is not holding: a wait before the statement began to work
    // moves the start of its time bound.
    if (!v->trabajando_) {
        v->desde_ = Reloj::now();
        v->FijoInicioLimite();
    }
    return 1;
}

void LeoVigilado(const QString& ruta, ControlSentencia& control, const std::function<void(QSqlDatabase& db)>& lee) {
    LeoVigiladoPorTrozos(ruta, control, [&lee](QSqlDatabase& db) {
        lee(db);
        return false;
    });
}

void LeoVigiladoPorTrozos(const QString& ruta, ControlSentencia& control, const std::function<bool(QSqlDatabase& db)>& trozo) {
    try {
        // Opened without a read: its first reads may wait for a lock, and
        // run under the stop as the rest.
        ConexionAparte c(ruta, false);
        QSqlDatabase& db = c.Base();
        sqlite3* h = ManejadorSQLite(db);
        // The connection is known to the control only while the statements run.
        struct Conectada {
            ControlSentencia& ctl;
            Conectada(ControlSentencia& k, sqlite3* x) : ctl(k) { ctl.Conecto(x); }
            ~Conectada() { ctl.Conecto(nullptr); }
        } conectada(control, h);
        bool preparada = false;
        bool sigue = true;
        while (sigue) {
            // Each chunk's time bound counts from its own start.
            VigilanciaSentencia vigilancia(h, control, true);
            auto detenida = [&] {
                if (vigilancia.Detenida()) throw ErrorDatos(kErrMotor, QStringLiteral("Se detuvo la lectura."));
            };
            detenida();
            try {
                if (!preparada) {
                    try {
                        c.Preparar();
                    } catch (const ErrorBD& e) {
                        detenida();
                        throw ErrorDatos(e.Numero() ? e.Numero() : kErrMotor, e.Descripcion());
                    }
                    preparada = true;
                }
                sigue = trozo(db);
            } catch (const ErrorDatos&) {
                // Interrupted by the stop or the bound: said as stopped.
                detenida();
                throw;
            } catch (const ErrorBD& e) {
                detenida();
                throw ErrorDatos(e.Numero() ? e.Numero() : kErrMotor, e.Descripcion());
            }
            detenida();
        }
    } catch (const ErrorBD& e) {
        throw ErrorDatos(e.Numero() ? e.Numero() : kErrMotor, e.Descripcion());
    }
}
