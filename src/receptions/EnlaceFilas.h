#pragma once
// The binding of a register's grid row to its record (core/EnlaceRegistro.h).
// The register keeps its rows as it listed them beside the grid (row 1
// first), each with its key (`código`) and its cells' texts (`celdas`). The
// binding follows the row the clerk works on, found by its key wherever "+"
// or a deletion moved it, and stays on it across its refusals, so that the
// marks of a refusal stay until the next write of the row.
#include "core/EnlaceRegistro.h"
#include "platform/controles/Grilla.h"
#include "platform/controles/Mensajes.h"

#include <QList>
#include <QVector>
#include <functional>
#include <optional>

template <class Fila>
class EnlaceFilas {
public:
    // `sinTexto`: the columns of pictures, left unbound.
    EnlaceFilas(QWidget* ventana, Grilla* grilla, QVector<Fila>& filas, int columnas, QList<int> sinTexto)
        : enlace_(ventana), grilla_(grilla), filas_(filas), columnas_(columnas), sinTexto_(std::move(sinTexto)) {}

    // The grid row of a record (0 when it is not listed).
    int FilaDe(qint64 codigo) const {
        for (int i = 0; i < filas_.size(); ++i)
            if (filas_[i].codigo == codigo) return i + 1;
        return 0;
    }
    qint64 Enlazado() const { return enlazado_; }
    // Whether the cell of `columna` of the bound row carries the mark of a
    // value another station changed.
    bool Marcada(int columna) const {
        if (columna < 0 || columna >= columnas_ || sinTexto_.contains(columna) || !enlace_.HayFila()) return false;
        int i = 0;
        for (int c = 0; c < columna; ++c)
            if (!sinTexto_.contains(c)) ++i;
        return i < enlace_.Enlaces() && enlace_.Marcada(i);
    }

    // Binds the cells of grid row `fila` to its listed row. `releer` reads
    // the record's row as stored now (nothing when gone); `alTomar` runs
    // after a refusal put it in the list (its grid row given).
    void Enlazo(int fila, std::function<std::optional<Fila>(qint64)> releer, std::function<void(int, const Fila&)> alTomar = {}) {
        const qint64 codigo = filas_[fila - 1].codigo;
        if (codigo == enlazado_ && enlace_.HayFila()) return;
        enlace_.Desenlazo();
        enlazado_ = codigo;
        const auto donde = [this, codigo] {
            const int f = FilaDe(codigo);
            return f > 0 ? f : -1;
        };
        for (int c = 0; c < columnas_; ++c)
            if (!sinTexto_.contains(c))
                enlace_.Enlazo(EnlaceCajas::Celda(grilla_, donde, c), [c](const Fila& f) { return f.celdas.value(c); });
        enlace_.Releo([releer, codigo] { return releer(codigo); });
        enlace_.AlTomar([this, codigo, alTomar](const Fila& ahora) {
            const int f = FilaDe(codigo);
            if (f <= 0) return;
            filas_[f - 1] = ahora;
            if (alTomar) alTomar(f, ahora);
        });
        enlace_.Leo(filas_[fila - 1]);
    }
    // After a write: the binding takes the listed row as the grid shows it now.
    void Tomo(int fila) {
        if (fila >= 1 && fila <= filas_.size() && filas_[fila - 1].codigo == enlazado_) enlace_.Leo(filas_[fila - 1]);
    }
    // Drops the binding and its marks (before the list is read again).
    void Suelto() {
        enlace_.Desenlazo();
        enlazado_ = 0;
    }

    enum Resultado { Guardado, Rechazado, Eliminado };
    // Runs the write of the bound row with its copy. A refusal is told by
    // the binding (the row shows the record as stored now, the moved cells
    // marked); a record deleted meanwhile is told here and its row taken
    // off, as the register goes on with its other rows. Other failures pass
    // to the caller.
    Resultado Guardo(const std::function<void(const Fila& copia)>& escritura) {
        struct Borrado {
            QString texto;
        };
        const qint64 codigo = enlazado_;
        try {
            switch (enlace_.Guardo([&](const Fila& copia) {
                try {
                    escritura(copia);
                } catch (const Comparacion::RegistroModificado& e) {
                    if (e.Eliminado()) throw Borrado{e.Descripcion()};
                    throw;
                }
            })) {
            case EnlaceCajas::Guardado: return Guardado;
            case EnlaceCajas::Rechazado: return Rechazado;
            case EnlaceCajas::Eliminado: return Eliminado;
            }
        } catch (const Borrado& b) {
            MsgBox(b.texto);
            Quito(codigo);
        }
        return Eliminado;
    }

    // The record's row taken off the grid and the list.
    void Quito(qint64 codigo) {
        if (enlazado_ == codigo) Suelto();
        const int fila = FilaDe(codigo);
        if (fila <= 0) return;
        if (grilla_->Rows() == 2)
            grilla_->SetRows(1);
        else
            grilla_->RemoveItem(fila);
        filas_.remove(fila - 1);
    }

private:
    EnlaceRegistro<Fila> enlace_;
    Grilla* grilla_;
    QVector<Fila>& filas_;
    int columnas_;
    QList<int> sinTexto_;
    qint64 enlazado_ = 0;  // the record whose row the binding holds
};
