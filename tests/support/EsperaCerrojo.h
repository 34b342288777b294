#pragma once
// A connection of a test's other station that says when it met a lock: its
// busy handler marks `esperando` and wakes whoever waits on `cv`, then
// retries every millisecond (for at most a minute), so the test waits for the
// moment the lock was met, never for a time.
#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

struct EsperaCerrojo {
    std::mutex m;
    std::condition_variable cv;
    bool esperando = false;

    void Instalo(sqlite3* conexion) {
        sqlite3_busy_handler(
            conexion,
            [](void* e, int veces) {
                auto* x = static_cast<EsperaCerrojo*>(e);
                {
                    std::lock_guard<std::mutex> l(x->m);
                    x->esperando = true;
                }
                x->cv.notify_all();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return veces < 60000 ? 1 : 0;
            },
            this);
    }
};
