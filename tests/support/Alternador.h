#pragma once
// Another station that, until it is stopped, turns a file back and forth
// between two states every few milliseconds: each turn one write
// transaction of its own (BEGIN IMMEDIATE, its statements, COMMIT) on a
// connection of its own in a thread of its own, waiting for the file as
// SQLite's busy handler does. Stopped, it leaves the file in the first state.
#include <QString>
#include <QStringList>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <thread>

class Alternador {
public:
    // `aSegundo` turns the first state into the second, `aPrimero` back.
    Alternador(const QString& ruta, const QStringList& aSegundo, const QStringList& aPrimero)
        : ruta_(ruta.toUtf8()), aSegundo_(aSegundo), aPrimero_(aPrimero) {
        hilo_ = std::thread([this] { Corro(); });
    }
    ~Alternador() { Paro(); }
    Alternador(const Alternador&) = delete;
    Alternador& operator=(const Alternador&) = delete;

    // Waits until `n` more turns were committed than when it was called.
    void EsperoVueltas(int n) const {
        const int meta = vueltas_.load() + n;
        while (vueltas_.load() < meta && falla_.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void Paro() {
        parar_ = true;
        if (hilo_.joinable()) hilo_.join();
    }
    int Vueltas() const { return vueltas_.load(); }
    // The SQLite code of the first statement that failed (0: none).
    int Falla() const { return falla_.load(); }

private:
    bool Vuelta(sqlite3* h, const QStringList& sentencias) {
        if (sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
        for (const QString& s : sentencias)
            if (const int rc = sqlite3_exec(h, s.toUtf8().constData(), nullptr, nullptr, nullptr); rc != SQLITE_OK) {
                falla_ = rc;
                sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
                return false;
            }
        if (sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
        return true;
    }
    void Corro() {
        sqlite3* h = nullptr;
        if (sqlite3_open_v2(ruta_.constData(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            falla_ = SQLITE_CANTOPEN;
            sqlite3_close(h);
            return;
        }
        sqlite3_busy_timeout(h, 120000);
        bool enSegundo = false;
        while (!parar_ && falla_ == 0) {
            if (Vuelta(h, enSegundo ? aPrimero_ : aSegundo_)) {
                enSegundo = !enSegundo;
                ++vueltas_;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
        while (enSegundo && falla_ == 0 && !Vuelta(h, aPrimero_)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        sqlite3_close(h);
    }

    QByteArray ruta_;
    QStringList aSegundo_, aPrimero_;
    std::atomic<bool> parar_{false};
    std::atomic<int> vueltas_{0};
    std::atomic<int> falla_{0};
    std::thread hilo_;
};
