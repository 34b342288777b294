#pragma once
// Another station's save tried at the moment a connection of the program
// begins a statement whose text holds `fragmento` (its first such statement,
// or its `vez`-th):
// the save runs on a connection of its own to `ruta` that never waits for a
// lock, so `resultado` says whether the program's read held the file then
// (SQLITE_BUSY) or not (SQLITE_OK, the save committed between the reads).
#include "platform/sqlite/ConsultaSQLite.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <sqlite3.h>

class EscrituraEntreLecturas {
public:
    EscrituraEntreLecturas(QSqlDatabase db, const QString& ruta, const QByteArray& fragmento, const QByteArray& escritura,
                           int vez = 1)
        : db_(db), fragmento_(fragmento), escritura_(escritura), vez_(vez) {
        sqlite3_open_v2(ruta.toUtf8().constData(), &otra_, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(otra_, 0);
        sqlite3_trace_v2(ManejadorSQLite(db_), SQLITE_TRACE_STMT, &EscrituraEntreLecturas::AlEmpezar, this);
    }
    ~EscrituraEntreLecturas() {
        sqlite3_trace_v2(ManejadorSQLite(db_), 0, nullptr, nullptr);
        sqlite3_close(otra_);
    }
    EscrituraEntreLecturas(const EscrituraEntreLecturas&) = delete;
    EscrituraEntreLecturas& operator=(const EscrituraEntreLecturas&) = delete;

    int resultado = -1;  // -1: no statement with the fragment began

private:
    static int AlEmpezar(unsigned, void* yo, void* p, void*) {
        auto* e = static_cast<EscrituraEntreLecturas*>(yo);
        if (e->resultado >= 0 || !QByteArray(sqlite3_sql(static_cast<sqlite3_stmt*>(p))).contains(e->fragmento_) || --e->vez_ > 0)
            return 0;
        e->resultado = sqlite3_exec(e->otra_, e->escritura_.constData(), nullptr, nullptr, nullptr);
        if (e->resultado != SQLITE_OK) sqlite3_exec(e->otra_, "ROLLBACK", nullptr, nullptr, nullptr);
        return 0;
    }

    QSqlDatabase db_;
    QByteArray fragmento_;
    QByteArray escritura_;
    int vez_;
    sqlite3* otra_ = nullptr;
};
