// A truck scale on a serial device, for the tests and for trying the program
// without a scale. It opens one end of a pseudo-terminal pair (or any serial
// device) and answers as a scale does in one of the three reading methods:
//
//   1  after ENQ (5) and then DC1 (17) it replies "kg 012345 kg";
//   2  it sends "  12345 kg" and CR LF every interval, without request;
//   3  it sends the weight followed by CR (13) every interval.
//
// Usage: simulador-romana --dispositivo RUTA --metodo 1|2|3 --peso PESO
//                         [--intervalo MS] [--registro ARCHIVO]
//                         [--partida MS] [--goteo MS] [--estado TEXTO] [--silencio]
//                         [--movimiento PESO] [--cada-byte] [--ultimo PESO]
//                         [--stx] [--nulos N] [--crlf]
//                         [--repite N] [--arrastre KG] [--asienta N]
//                         [--calla-a MS] [--corta N] [--demora MS]
//                         [--uno-a-la-vez] [--cola TEXTO] [--espera-senal]
// The weight is sent as written, so "-15230" plays a scale that sends a
// sign, "+15230" one that sends the plus sign, and "15230.5" or "15230,5"
// one with a decimal mark. The options play scales that misbehave, and the
// ways common indicators frame their weight:
//   --partida MS   each frame leaves in two halves, the second MS later;
//   --goteo MS     each character leaves alone, MS after the one before,
//                  and (methods 2, 3) the frames follow with no pause, so a
//                  reading always starts in the middle of a frame;
//   --estado TEXTO a status text in place of the weight ("ERR 07"; for
//                  method 1 the whole reply, e.g. "ok 77 ok");
//   --silencio     nothing is ever sent;
//   --movimiento PESO  the weight changes from frame to frame (a truck still
//                  rolling on): frames, or replies, alternate between
//                  --peso and PESO;
//   --cada-byte    (method 1) a reply to each request byte, ENQ and DC1;
//   --ultimo PESO  (method 1) the reply to ENQ carries PESO, the last weight
//                  the scale kept, and the reply to DC1 the current one
//                  (implies --cada-byte);
//   --stx          each frame between STX (2) and ETX (3), before its line end;
//   --nulos N      N NUL characters before each frame;
//   --crlf         (method 1) CR LF on both sides of the weight, inside the
//                  reply: "kg" CR LF "012345" CR LF "kg".
//   --repite N     each displayed value leaves in N frames in a row, as an
//                  indicator that sends faster than its display changes
//                  (method 1: the display changes every N intervals);
//   --arrastre KG  a truck creeping on the scale: the weight goes up KG at
//                  every change of the display (by the clock, every --repite
//                  intervals), from --peso on, without end;
//   --asienta N    with --arrastre: the weight starts N changes below --peso,
//                  creeps up and stays at --peso (a truck that stops). The
//                  simulator prints "asentado MS", the moment on the
//                  monotonic clock (std::chrono::steady_clock, in ms) when
//                  the weight reached --peso.
//   --calla-a MS   MS after the start (of the scale's clock: see
//                  --espera-senal) the scale falls silent and sends
//                  nothing more (switched off, or its cable pulled at its
//                  end), while the device stays open;
//   --corta N      each frame (method 1: each reply) leaves cut to its
//                  first N characters ("kg 0152" for N 7);
//   --demora MS    (method 1) each reply leaves MS after the request that
//                  asked for it, a slow indicator; replies keep their order.
//   --uno-a-la-vez (method 1) a request that comes while a reply is still
//                  to leave is ignored: with --demora, an indicator that
//                  answers one request at a time;
//   --cola TEXTO   (method 1) TEXTO follows each whole reply (other bytes
//                  after a reply, e.g. "x?").
//   --espera-senal the scale's clock (the creep of --arrastre and
//                  --asienta, and --calla-a) starts when the simulator
//                  receives SIGUSR1, not when it starts: a test sends it when
//                  its reading begins. Until then the truck stands at its
//                  first weight; "asentado" is printed when it comes.
// --intervalo sets the time from one frame to the next (methods 2, 3).
// It prints "listo" once the device is open. With --registro every character
// it receives is appended to the file as it arrives. It ends when the other
// end of the pair goes away, or on SIGTERM / Ctrl+C.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/signalfd.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr char kENQ = 5;
constexpr char kDC1 = 17;

void Uso() {
    std::fprintf(stderr,
                 "Uso: simulador-romana --dispositivo RUTA --metodo 1|2|3 --peso PESO "
                 "[--intervalo MS] [--registro ARCHIVO] [--partida MS] [--goteo MS] [--estado TEXTO] "
                 "[--silencio] [--movimiento PESO] [--cada-byte] [--ultimo PESO] [--stx] [--nulos N] [--crlf] "
                 "[--repite N] [--arrastre KG] [--asienta N] [--calla-a MS] [--corta N] [--demora MS] "
                 "[--uno-a-la-vez] [--cola TEXTO] [--espera-senal]\n");
}

// Writes a whole frame, or none of it when the line cannot take it now (a
// scale does not wait for a reader either).
void EnvioTrama(int fd, const std::string& trama) {
    ssize_t escrito = ::write(fd, trama.data(), trama.size());
    if (escrito < 0 && errno != EAGAIN && errno != EINTR) {
        std::perror("simulador-romana: write");
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string dispositivo, peso, registro;
    int metodo = 0;
    long intervaloMs = 100, partidaMs = 0, goteoMs = 0;
    std::string estado, movimiento, ultimo, trasRespuesta;
    bool silencio = false, cadaByte = false, stx = false, crlf = false, unoALaVez = false, esperaSenal = false;
    long nulos = 0, repite = 1, arrastre = 0, asienta = -1, callaA = -1, corta = -1, demoraMs = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--uno-a-la-vez" || a == "--espera-senal") {
            (a == "--uno-a-la-vez" ? unoALaVez : esperaSenal) = true;
            continue;
        }
        if (a == "--silencio" || a == "--cada-byte" || a == "--stx" || a == "--crlf") {
            (a == "--silencio" ? silencio : a == "--cada-byte" ? cadaByte : a == "--stx" ? stx : crlf) = true;
            continue;
        }
        if (i + 1 >= argc) {
            Uso();
            return 2;
        }
        const std::string v = argv[++i];
        if (a == "--dispositivo") dispositivo = v;
        else if (a == "--metodo") metodo = std::atoi(v.c_str());
        else if (a == "--peso") peso = v;
        else if (a == "--intervalo") intervaloMs = std::atol(v.c_str());
        else if (a == "--registro") registro = v;
        else if (a == "--partida") partidaMs = std::atol(v.c_str());
        else if (a == "--goteo") goteoMs = std::atol(v.c_str());
        else if (a == "--estado") estado = v;
        else if (a == "--movimiento") movimiento = v;
        else if (a == "--ultimo") ultimo = v, cadaByte = true;
        else if (a == "--nulos") nulos = std::atol(v.c_str());
        else if (a == "--repite") repite = std::atol(v.c_str());
        else if (a == "--arrastre") arrastre = std::atol(v.c_str());
        else if (a == "--asienta") asienta = std::atol(v.c_str());
        else if (a == "--calla-a") callaA = std::atol(v.c_str());
        else if (a == "--corta") corta = std::atol(v.c_str());
        else if (a == "--demora") demoraMs = std::atol(v.c_str());
        else if (a == "--cola") trasRespuesta = v;
        else {
            Uso();
            return 2;
        }
    }
    if (dispositivo.empty() || peso.empty() || metodo < 1 || metodo > 3 || intervaloMs < 1 || partidaMs < 0 ||
        goteoMs < 0 || nulos < 0 || repite < 1 || arrastre < 0 || (asienta >= 0 && arrastre == 0) ||
        (corta >= 0 && corta < 1) || demoraMs < 0) {
        Uso();
        return 2;
    }

    const int fd = ::open(dispositivo.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        std::fprintf(stderr, "simulador-romana: %s: %s\n", dispositivo.c_str(), std::strerror(errno));
        return 1;
    }
    termios tio{};
    if (::tcgetattr(fd, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::tcsetattr(fd, TCSANOW, &tio);
    }
    std::FILE* log = nullptr;
    if (!registro.empty()) {
        log = std::fopen(registro.c_str(), "ab");
        if (!log) {
            std::fprintf(stderr, "simulador-romana: %s: %s\n", registro.c_str(), std::strerror(errno));
            return 1;
        }
    }

    // One frame (one reply for method 1) carrying a weight, as the options
    // frame it. Method 1 pads the weight with zeros to six places, after any sign.
    const auto Trama = [&](const std::string& p) {
        std::string cuerpo, fin;
        if (metodo == 1) {
            const bool signo = p[0] == '-' || p[0] == '+';
            std::string relleno = p.substr(signo ? 1 : 0);
            if (relleno.size() < 6) relleno.insert(0, 6 - relleno.size(), '0');
            if (signo) relleno.insert(0, 1, p[0]);
            const std::string blanco = crlf ? "\r\n" : " ";
            cuerpo = (!estado.empty() ? estado : "kg" + blanco + relleno + blanco + "kg") + trasRespuesta;
        } else {
            const std::string dato = !estado.empty() ? estado : p;
            cuerpo = metodo == 2 ? "  " + dato + " kg" : dato;
            fin = metodo == 2 ? "\r\n" : "\r";
        }
        if (stx) cuerpo = "\x02" + cuerpo + "\x03";
        const std::string t = std::string(static_cast<size_t>(nulos), '\0') + cuerpo + fin;
        return corta > 0 ? t.substr(0, static_cast<size_t>(corta)) : t;
    };
    using Reloj = std::chrono::steady_clock;
    const auto Ms = [](Reloj::time_point t) {
        return static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count());
    };
    // The scale's clock: it starts now, or with --espera-senal when SIGUSR1
    // comes (taken from a descriptor of its own, so that it wakes the wait
    // below and is never lost between two waits).
    auto inicio = Reloj::now();
    bool enMarcha = !esperaSenal;
    int senal = -1;
    if (esperaSenal) {
        sigset_t usr1;
        sigemptyset(&usr1);
        sigaddset(&usr1, SIGUSR1);
        sigprocmask(SIG_BLOCK, &usr1, nullptr);
        senal = ::signalfd(-1, &usr1, SFD_NONBLOCK | SFD_CLOEXEC);
        if (senal < 0) {
            std::perror("simulador-romana: signalfd");
            return 1;
        }
    }
    // From this moment on (when --calla-a) nothing leaves.
    auto calla = Reloj::time_point::max();
    const auto cambioDisplay = std::chrono::milliseconds(intervaloMs * repite);
    // A creeping truck moves by the clock, whatever the scale sends: a
    // simulator held up by a busy machine sends its next frame with the
    // weight the truck has reached by then, never an old weight again a
    // second later. So it is known from the start when the truck stops.
    const auto Arranco = [&] {
        enMarcha = true;
        inicio = Reloj::now();
        if (callaA >= 0) calla = inicio + std::chrono::milliseconds(callaA);
        if (asienta >= 0) {
            std::printf("asentado %lld\n", Ms(inicio + asienta * cambioDisplay));
            std::fflush(stdout);
        }
    };
    if (enMarcha) Arranco();
    // The weight of the next frame (or reply). With --movimiento it changes
    // at every change of the display, counted in frames sent; with
    // --arrastre it creeps one step at each change of the display, by the
    // clock (every --repite intervals).
    long tramas = 0;
    const auto Peso = [&]() {
        const long enviadas = tramas++;
        const long cambio = arrastre == 0 ? enviadas / repite
                            : enMarcha    ? static_cast<long>((Reloj::now() - inicio) / cambioDisplay)
                                          : 0;
        if (arrastre > 0) {
            const long base = std::atol(peso.c_str());
            if (asienta < 0) return std::to_string(base + arrastre * cambio);
            return std::to_string(base - arrastre * std::max(0L, asienta - cambio));
        }
        if (movimiento.empty()) return peso;
        return cambio % 2 == 0 ? peso : movimiento;
    };
    // The chunks waiting to leave, each with the moment it is due.
    std::deque<std::pair<Reloj::time_point, std::string>> cola;
    // Queues one frame from now (method 1: --demora after now): whole, in
    // two halves, or a character at a time.
    const auto Encolo = [&](const std::string& t) {
        const auto desde = Reloj::now() + std::chrono::milliseconds(metodo == 1 ? demoraMs : 0);
        // A frame never overtakes the one before it.
        auto cuando = cola.empty() ? desde : std::max(desde, cola.back().first);
        if (goteoMs > 0) {
            for (char c : t) {
                cola.emplace_back(cuando, std::string(1, c));
                cuando += std::chrono::milliseconds(goteoMs);
            }
        } else if (partidaMs > 0 && t.size() > 1) {
            cola.emplace_back(cuando, t.substr(0, t.size() / 2));
            cola.emplace_back(cuando + std::chrono::milliseconds(partidaMs), t.substr(t.size() / 2));
        } else {
            cola.emplace_back(cuando, t);
        }
    };

    std::printf("listo\n");
    std::fflush(stdout);

    auto proxima = Reloj::now();
    bool pedido = false;  // ENQ seen, waiting for DC1
    for (;;) {
        auto ahora = Reloj::now();
        // Without request a frame starts every interval; a trickle sends the
        // next frame as soon as the last one has left.
        if (metodo != 1 && !silencio && ahora >= proxima && (goteoMs == 0 || cola.empty())) {
            Encolo(Trama(Peso()));
            proxima = ahora + std::chrono::milliseconds(intervaloMs);
        }
        if (!silencio && ahora >= calla) {
            silencio = true;
            cola.clear();
        }
        while (!cola.empty() && cola.front().first <= ahora) {
            EnvioTrama(fd, cola.front().second);
            cola.pop_front();
        }
        ahora = Reloj::now();
        auto siguiente = Reloj::time_point::max();
        if (!cola.empty()) siguiente = cola.front().first;
        if (metodo != 1 && !silencio) siguiente = std::min(siguiente, proxima);
        if (!silencio) siguiente = std::min(siguiente, calla);
        int espera = -1;
        if (siguiente != Reloj::time_point::max())
            espera = static_cast<int>(std::max<long long>(
                0, std::chrono::duration_cast<std::chrono::milliseconds>(siguiente - ahora).count()));
        pollfd p[2] = {{fd, POLLIN, 0}, {senal, POLLIN, 0}};
        const int r = ::poll(p, enMarcha ? 1 : 2, espera);
        if (r < 0) {
            if (errno == EINTR) continue;
            std::perror("simulador-romana: poll");
            return 1;
        }
        if (!enMarcha && (p[1].revents & POLLIN)) {
            signalfd_siginfo info{};
            if (::read(senal, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) Arranco();
        }
        if (p[0].revents == 0) continue;
        char datos[256];
        const ssize_t n = ::read(fd, datos, sizeof datos);
        if (n < 0 && (errno == EAGAIN || errno == EINTR) && !(p[0].revents & (POLLHUP | POLLERR | POLLNVAL))) continue;
        if (n <= 0) break;  // the other end went away
        if (log) {
            std::fwrite(datos, 1, static_cast<size_t>(n), log);
            std::fflush(log);
        }
        if (metodo != 1) continue;
        for (ssize_t i = 0; i < n; ++i) {
            // Busy with a reply: the request is not heard.
            if (unoALaVez && !cola.empty()) continue;
            if (datos[i] == kENQ) {
                pedido = true;
                if (cadaByte && !silencio) Encolo(Trama(!ultimo.empty() ? ultimo : Peso()));
            } else if (datos[i] == kDC1 && pedido) {
                if (!silencio) Encolo(Trama(Peso()));
                pedido = false;
            }
        }
    }
    if (log) std::fclose(log);
    if (senal >= 0) ::close(senal);
    ::close(fd);
    return 0;
}
