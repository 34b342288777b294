#pragma once
// A pseudo-random sequence of our own (splitmix64) with the few draws the
// generator needs. It does not depend on the standard library's
// distributions, so a seed gives the same data with any compiler.
#include <cstddef>
#include <cstdint>
#include <vector>

class Azar {
public:
    explicit Azar(std::uint64_t semilla) : estado_(semilla) {}

    std::uint64_t Siguiente() {
        std::uint64_t z = (estado_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A whole number from a to b, both included.
    std::int64_t Entre(std::int64_t a, std::int64_t b) {
        return a + static_cast<std::int64_t>(Siguiente() % static_cast<std::uint64_t>(b - a + 1));
    }
    // A real number in [0, 1).
    double Real() { return static_cast<double>(Siguiente() >> 11) * 0x1.0p-53; }
    double Real(double a, double b) { return a + (b - a) * Real(); }
    bool Prob(double p) { return Real() < p; }
    template <class T>
    const T& Uno(const std::vector<T>& v) { return v[static_cast<std::size_t>(Entre(0, static_cast<std::int64_t>(v.size()) - 1))]; }

private:
    std::uint64_t estado_;
};

// A choice among indexes 0..n-1 with given weights.
class Ponderado {
public:
    void Agregar(double peso) { acumulado_.push_back((acumulado_.empty() ? 0.0 : acumulado_.back()) + peso); }
    bool Vacio() const { return acumulado_.empty(); }
    int Elegir(Azar& azar) const {
        const double x = azar.Real() * acumulado_.back();
        std::size_t a = 0, b = acumulado_.size() - 1;
        while (a < b) {
            const std::size_t m = (a + b) / 2;
            if (acumulado_[m] > x) b = m;
            else a = m + 1;
        }
        return static_cast<int>(a);
    }

private:
    std::vector<double> acumulado_;
};
