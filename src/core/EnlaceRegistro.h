#pragma once
// The window side of the compare-and-set of a shown record
// (tables/Comparacion.h): the window binds its boxes (and grid cells) to the
// columns of the typed row it edits, once, and hands every write of that
// row to the binding. When the table file refuses the write
// (Comparacion::RegistroModificado) the binding, not the window:
//   - takes the row as stored now as the window's copy (the refusal carries
//     it; otherwise the window's re-read gives it);
//   - puts the stored value into every box the clerk did not change since
//     the read, and keeps every value the clerk typed;
//   - marks each box whose stored value moved (platform/controles/MarcaCambios.h),
//     refreshed or typed over, with the stored value in its tooltip;
//   - shows the one refusal text of Comparacion (the record and every column
//     that changed) followed by Comparacion::kOfrezco.
// The next Aceptar then compares with the row as stored now and writes what
// the window shows. A record deleted meanwhile: the binding says so, drops
// its copy and offers to close the window; while no copy is held, no write
// is run.
//
// How a window adopts it:
//
//     EnlaceRegistro<TablaX::Fila> enlace_{this};           // a member
//     // building the window, once per box (the text the box shows for the row):
//     enlace_.Enlazo(txtChofer, [](const TablaX::Fila& f) { return QString::number(f.chofer); });
//     enlace_.Enlazo(EnlaceCajas::Celda(Grid1, 1, 3), [](const TablaX::Fila& f) { return ...; });
//     enlace_.Releo([this] { return TablaX::Leo(código_); });  // optional
//     // after reading the record:
//     enlace_.Leo(fila);          // every box shows the row, nothing typed
//     // Aceptar:
//     switch (enlace_.Guardo([&](const TablaX::Fila& leída) { TablaX::Cambio(leída, ValoresDeLasCajas()); })) {
//     case EnlaceCajas::Guardado: accept(); break;    // or Leo() the row as now stored
//     case EnlaceCajas::Rechazado: break;  // the boxes show the row as stored now
//     case EnlaceCajas::Eliminado: break;  // told; the window closed if the clerk said so
//     }
//
// Grid rows that follow the record's lines (their number may change with a
// refusal): Desenlazo() and Enlazo() again for the row taken, in AlTomar
// and after each read, before Leo().
//
// The write builds its new values from the boxes (what the window shows);
// `leída` is the copy the table file compares with. Cambiada(caja) tells a
// window which boxes the clerk changed since the read (to write only those).
#include "platform/controles/MarcaCambios.h"
#include "tables/Comparacion.h"

#include <QPointer>
#include <QString>
#include <QVector>
#include <QWidget>
#include <functional>
#include <optional>

class Grilla;

class EnlaceCajas {
public:
    // How a bound place shows and gives its text, and how it is marked.
    struct Acceso {
        std::function<QString()> texto;
        std::function<void(const QString&)> fijo;
        // Puts the mark on (the stored value given) or takes it off.
        std::function<void(bool marcar, const QString& guardado)> marca;
        QPointer<QWidget> caja;  // the box itself, when the place is a widget
    };
    // A line box, a box of several lines (its text given back with the
    // stored value's line breaks, CR LF or LF; a text it cannot show whole,
    // as a line box longer than it holds, shows read-only), a combo (its text), a check box
    // (a stored flag as every flag shows, `MarcaGuardada`: a text that is no
    // number shows the third state; given back as it came until the clerk
    // changes the box) or a date box (yyyy-MM-dd).
    static Acceso De(QWidget* caja);
    // Cell (fila, columna) of a grid; the mark is the cell's background.
    static Acceso Celda(Grilla* grilla, int fila, int columna);
    // The same for a row found when it is used (a line the clerk's removals
    // may move): `fila` gives it, or -1 when the row is gone.
    static Acceso Celda(Grilla* grilla, std::function<int()> fila, int columna);

    enum Resultado { Guardado, Rechazado, Eliminado };

    // Whether the clerk changed the box since it last showed the stored value.
    bool Cambiada(const QWidget* caja) const;
    bool Cambiada(int enlace) const;
    // What a bound box gives as its text (a box of several lines with the
    // stored value's line breaks); empty when it is not bound.
    QString TextoEnlazado(const QWidget* caja) const;
    int Enlaces() const { return enlaces_.size(); }
    // Whether the box carries the mark of a value another station changed.
    bool Marcada(int enlace) const { return enlaces_[enlace].marcada; }
    // The index of the binding of a box; -1 when it is not bound.
    int Indice(const QWidget* caja) const;
    // Where the window goes when the clerk accepts to close it after the
    // record was deleted; by default the window closes.
    void AlCerrar(std::function<void()> cerrar) { cerrar_ = std::move(cerrar); }

    // The question that follows the refusal of a deleted record.
    static const QString kOfrezcoCerrar;

protected:
    explicit EnlaceCajas(QWidget* ventana) : ventana_(ventana) {}
    void Agrego(Acceso acceso);
    void QuitoEnlaces();
    // Every box shows its text; nothing typed, no mark.
    void Muestro(const QVector<QString>& textos);
    // After a refusal: the stored texts go into the boxes the clerk left as
    // they were; the boxes whose stored value moved are marked.
    void Refresco(const QVector<QString>& textos);
    // Tells the refusal (or the deletion, offering to close).
    void Digo(const Comparacion::RegistroModificado& e);
    void DigoEliminado(const QString& texto);

    struct Enlace {
        Acceso acceso;
        QString mostrado;  // the stored value the box last showed
        bool marcada = false;
    };
    QVector<Enlace> enlaces_;
    QPointer<QWidget> ventana_;
    std::function<void()> cerrar_;
};

template <class Fila>
class EnlaceRegistro : public EnlaceCajas {
public:
    using Texto = std::function<QString(const Fila&)>;
    explicit EnlaceRegistro(QWidget* ventana) : EnlaceCajas(ventana) {}

    // Binds a box (or a grid cell) to a column: `texto` is how it shows the row.
    void Enlazo(QWidget* caja, Texto texto) { Enlazo(De(caja), std::move(texto)); }
    void Enlazo(Acceso acceso, Texto texto) {
        Agrego(std::move(acceso));
        textos_.push_back(std::move(texto));
    }
    // Drops every binding (their marks too): a window whose grid rows follow
    // the record's lines binds them again after each read.
    void Desenlazo() {
        QuitoEnlaces();
        textos_.clear();
    }
    // The row as stored now, for a refusal that does not carry it.
    void Releo(std::function<std::optional<Fila>()> releer) { releer_ = std::move(releer); }
    // Runs after the binding took the row as stored now (a refusal): a
    // window with more to show than its bound boxes shows it here.
    void AlTomar(std::function<void(const Fila&)> alTomar) { alTomar_ = std::move(alTomar); }

    // The window read the record: every bound box shows it.
    void Leo(const Fila& fila) {
        fila_ = fila;
        eliminado_.clear();
        Muestro(Textos(fila));
    }
    bool HayFila() const { return fila_.has_value(); }
    // The window's copy: the row as read, or as stored at the last refusal.
    const Fila& Leida() const { return *fila_; }

    // Runs the write with the window's copy; a refusal is handled as the
    // header says. Other failures pass to the caller.
    Resultado Guardo(const std::function<void(const Fila& leida)>& escritura) {
        if (!fila_) {
            DigoEliminado(eliminado_);
            return Eliminado;
        }
        try {
            escritura(*fila_);
        } catch (const Comparacion::RegistroModificado& e) {
            std::optional<Fila> ahora;
            if (!e.Eliminado()) {
                if (const Fila* f = e.template Actual<Fila>())
                    ahora = *f;
                else if (releer_)
                    ahora = releer_();
            }
            if (!ahora) {
                fila_.reset();
                eliminado_ = e.Eliminado() ? e.Descripcion()
                                           : Comparacion::TextoRechazo(e.Registrado(), {});
                DigoEliminado(eliminado_);
                return Eliminado;
            }
            fila_ = ahora;
            Refresco(Textos(*ahora));
            if (alTomar_) alTomar_(*ahora);
            Digo(e);
            return Rechazado;
        }
        for (Enlace& en : enlaces_) {
            if (en.marcada && en.acceso.marca) en.acceso.marca(false, {});
            en.marcada = false;
        }
        return Guardado;
    }

private:
    QVector<QString> Textos(const Fila& f) const {
        QVector<QString> r;
        r.reserve(textos_.size());
        for (const Texto& t : textos_) r.push_back(t(f));
        return r;
    }

    QVector<Texto> textos_;
    std::optional<Fila> fila_;
    QString eliminado_;
    std::function<std::optional<Fila>()> releer_;
    std::function<void(const Fila&)> alTomar_;
};
