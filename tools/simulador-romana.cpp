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
// It prints "listo" once the device is open. With --registro every character
// it receives is appended to the file as it arrives. It ends when the other
// end of the pair goes away, or on SIGTERM / Ctrl+C.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr char kENQ = 5;
constexpr char kDC1 = 17;

void Uso() {
    std::fprintf(stderr,
                 "Uso: simulador-romana --dispositivo RUTA --metodo 1|2|3 --peso PESO "
                 "[--intervalo MS] [--registro ARCHIVO]\n");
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
    int método = 0;
    long intervaloMs = 100;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) {
            Uso();
            return 2;
        }
        const std::string v = argv[++i];
        if (a == "--dispositivo") dispositivo = v;
        else if (a == "--metodo") método = std::atoi(v.c_str());
        else if (a == "--peso") peso = v;
        else if (a == "--intervalo") intervaloMs = std::atol(v.c_str());
        else if (a == "--registro") registro = v;
        else {
            Uso();
            return 2;
        }
    }
    if (dispositivo.empty() || peso.empty() || método < 1 || método > 3 || intervaloMs < 1) {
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

    std::string relleno = peso;
    if (relleno.size() < 6) relleno.insert(0, 6 - relleno.size(), '0');
    const std::string respuesta = "kg " + relleno + " kg";
    const std::string trama = método == 2 ? "  " + peso + " kg\r\n" : peso + "\r";

    std::printf("listo\n");
    std::fflush(stdout);

    using Reloj = std::chrono::steady_clock;
    auto próxima = Reloj::now();
    bool pedido = false;  // ENQ seen, waiting for DC1
    for (;;) {
        int espera = -1;
        if (método != 1) {
            const auto ahora = Reloj::now();
            if (ahora >= próxima) {
                EnvioTrama(fd, trama);
                próxima = ahora + std::chrono::milliseconds(intervaloMs);
            }
            espera = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(próxima - Reloj::now()).count());
            if (espera < 0) espera = 0;
        }
        pollfd p{fd, POLLIN, 0};
        const int r = ::poll(&p, 1, espera);
        if (r < 0) {
            if (errno == EINTR) continue;
            std::perror("simulador-romana: poll");
            return 1;
        }
        if (r == 0) continue;
        char datos[256];
        const ssize_t n = ::read(fd, datos, sizeof datos);
        if (n < 0 && (errno == EAGAIN || errno == EINTR) && !(p.revents & (POLLHUP | POLLERR | POLLNVAL))) continue;
        if (n <= 0) break;  // the other end went away
        if (log) {
            std::fwrite(datos, 1, static_cast<size_t>(n), log);
            std::fflush(log);
        }
        if (método != 1) continue;
        for (ssize_t i = 0; i < n; ++i) {
            if (datos[i] == kENQ) pedido = true;
            else if (datos[i] == kDC1 && pedido) {
                EnvioTrama(fd, respuesta);
                pedido = false;
            }
        }
    }
    if (log) std::fclose(log);
    ::close(fd);
    return 0;
}
