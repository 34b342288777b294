#pragma once
// The compare-and-set of a record that a window showed. The window keeps the
// row as it read it (a typed row of the record's table file); the write hands
// the table file that row with the new values; the table file re-reads the
// whole row inside the write's transaction and compares it, column by
// column, on what the window showed or the write depends on. When anything
// differs it writes nothing and throws RegistroModificado, which names the
// record and what changed ("El pedido 00000482 fue modificado desde otra
// estación: cambiaron su chofer y su vehículo. ...").
//
// A table file describes its row once, as lists of columns with their
// Spanish labels, one list per write (TablaPedidoCliente::ColumnasAutorización):
//     De(QStringLiteral("su chofer"), &Fila::chofer),
//     De(QStringLiteral("su fecha"), &Fila::fecha, TextoFecha)   // shows the stored value
// and its write re-reads the row and calls Compruebo(registro, columnas,
// leída, actual) before its UPDATE, or RefusoEliminado when the row is gone.
// The refusal carries the row as stored now (Actual<Fila>()); the window
// hands the refusal to its binding of boxes to columns (core/EnlaceRegistro.h),
// which takes that row as the window's copy, shows it in every box the clerk
// left as it was, keeps what the clerk typed and shows the one refusal text
// (followed by kOfrezco), so that Aceptar again writes what the window shows.
#include "platform/sqlite/BaseDatos.h"
#include "tables/ValorGuardado.h"

#include <QStringList>
#include <QVector>
#include <algorithm>
#include <any>
#include <functional>
#include <type_traits>

namespace Comparacion {

// The record a refusal names: "El pedido 00000482", "La recepción 194".
struct Registro {
    QString nombre;
    bool femenino = false;
};

// One column of a typed row: its label as the refusal says it ("su chofer"),
// whether two rows hold the same on it, and, where a clerk reads it at a
// glance (a date, a weight), its value as stored now, which the refusal
// shows ("su peso inicial (ahora 20000)"). Columns that share a label (the
// weighing flags, "su pesaje") are named once.
template <class Fila>
struct Columna {
    QString etiqueta;
    std::function<bool(const Fila&, const Fila&)> igual;
    std::function<QString(const Fila&)> texto;  // may be empty
};

// A column that is a member of the row, compared with ==; `texto`, when
// given, shows the member's value.
template <class Fila, class T>
Columna<Fila> De(const QString& etiqueta, T Fila::*miembro, std::type_identity_t<std::function<QString(const T&)>> texto = {}) {
    Columna<Fila> c{etiqueta, [miembro](const Fila& a, const Fila& b) { return a.*miembro == b.*miembro; }, {}};
    if (texto) c.texto = [miembro, texto](const Fila& f) { return texto(f.*miembro); };
    return c;
}

// A column the row keeps as stored (a member of the row's Valores()),
// compared exactly (ValorGuardado::Igual: 5 and 5.2, 0 and NULL differ);
// `texto`, when given, shows the stored value.
template <class Fila, class Guardados>
Columna<Fila> Guardada(const QString& etiqueta, QVariant Guardados::*m, std::function<QString(const QVariant&)> texto = {}) {
    Columna<Fila> c{etiqueta, [m](const Fila& a, const Fila& b) { return ValorGuardado::Igual(a.Valores().*m, b.Valores().*m); }, {}};
    if (texto) c.texto = [m, texto](const Fila& f) { return texto(f.Valores().*m); };
    return c;
}
// A stored weight as a refusal names it: whole, as its box shows it, in the
// plant's format ("17.500,5", never rounded), a text as stored, NULL "vacío".
QString TextoPesoGuardado(const QVariant& kilos);
// A day as a refusal names it: as a box shows a day ("15/12/2026"); "vacía"
// for none.
QString TextoDiaRechazo(const QDate& dia);
// A stored date as a refusal names it: the day it holds as a box shows a day
// (whatever shape it was stored in, a time left out), a value that holds no
// day as stored; NULL or an empty text "vacía".
QString TextoDiaGuardado(const QVariant& fecha);

// What changed between the two rows, in the columns' order, each label once:
// the label, with the value as stored now when the column shows one.
template <class Fila>
QStringList Diferencias(const QVector<Columna<Fila>>& columnas, const Fila& leida, const Fila& actual) {
    QStringList r;
    QStringList etiquetas;
    for (const Columna<Fila>& c : columnas) {
        if (c.igual(leida, actual) || etiquetas.contains(c.etiqueta)) continue;
        etiquetas << c.etiqueta;
        r << (c.texto ? c.etiqueta + QStringLiteral(" (ahora ") + c.texto(actual) + QLatin1Char(')') : c.etiqueta);
    }
    return r;
}

// "cambió su chofer", "cambiaron su chofer, su vehículo y su peso inicial".
QString TextoCambios(const QStringList& etiquetas);

// The one refusal text of a changed record ("El chofer 4 (PEDRO PEREZ) fue
// modificado desde otra estación: cambiaron su nombre y su cédula. No se
// guardó nada.") or, with no changes, of a record gone ("... ya no existe:
// fue eliminado desde otra estación. No se guardó nada.").
QString TextoRechazo(const Registro& registro, const QStringList& cambios);

// A write refused because the record is no longer as the window read it;
// nothing was written. Cambios() is empty when the record is gone; the row
// as stored now, when the table file gave it, is Actual<Fila>().
// A refusal of a write over several records names each record that changed
// or is gone, in the order the write compared them, in one text ("El abono
// previo 12 fue modificado desde otra estación: cambió su monto. La factura
// 00000481 ya no existe: fue eliminada desde otra estación. No se guardó
// nada."); Registrado(), Cambios() and Actual() are the first's, Eliminado()
// says whether any of them is gone.
class RegistroModificado : public ErrorBD {
public:
    struct Rechazo {
        Registro registro;
        QStringList cambios;  // empty: the record is gone
        std::any actual;
    };
    RegistroModificado(const Registro& registro, const QStringList& cambios, std::any actual = {});
    explicit RegistroModificado(QVector<Rechazo> rechazos);
    const QStringList& Cambios() const { return rechazos_.front().cambios; }
    const Registro& Registrado() const { return rechazos_.front().registro; }
    bool Eliminado() const {
        return std::any_of(rechazos_.cbegin(), rechazos_.cend(), [](const Rechazo& r) { return r.cambios.isEmpty(); });
    }
    // Every record the refusal names.
    const QVector<Rechazo>& Rechazos() const { return rechazos_; }
    // The row as stored now; nullptr when the record is gone or the refusal
    // did not carry a row of that type.
    template <class Fila>
    const Fila* Actual() const {
        return std::any_cast<Fila>(&rechazos_.front().actual);
    }

private:
    QVector<Rechazo> rechazos_;
};

// Throws RegistroModificado, carrying `actual`, when the rows differ on any of the columns.
template <class Fila>
void Compruebo(const Registro& registro, const QVector<Columna<Fila>>& columnas, const Fila& leida, const Fila& actual) {
    const QStringList cambios = Diferencias(columnas, leida, actual);
    if (!cambios.isEmpty()) throw RegistroModificado(registro, cambios, actual);
}

// What a window adds to the refusal once it keeps what the clerk typed and
// holds the record as it is now: saving again writes over it, knowingly.
inline const QString kOfrezco = QStringLiteral(
    "Sus datos siguen en la ventana, junto a lo que está guardado ahora: guarde de nuevo para escribirlos sobre ello, "
    "o cancele para dejarlo como está.");

// The refusal of a write whose record another station deleted.
[[noreturn]] void RefusoEliminado(const Registro& registro);

// The compare of a write over several records (a payment over several
// documents): every record is compared before anything is refused, so that
// the one refusal names every record that changed or is gone.
class Comprobacion {
public:
    template <class Fila>
    void Compruebo(const Registro& registro, const QVector<Columna<Fila>>& columnas, const Fila& leida, const Fila& actual) {
        const QStringList cambios = Diferencias(columnas, leida, actual);
        if (!cambios.isEmpty()) rechazos_.push_back({registro, cambios, actual});
    }
    void Eliminado(const Registro& registro) { rechazos_.push_back({registro, {}, {}}); }
    // Throws the one RegistroModificado naming them all; nothing when every
    // record is as the window showed it.
    void Termino() const;

private:
    QVector<RegistroModificado::Rechazo> rechazos_;
};

// The whole compare-and-set read of a table file: `leer` re-reads the record
// the window showed (nothing when it is gone, which is refused); the row as
// stored now is compared with it and returned.
template <class Fila, class Leer>
Fila Releo(const Fila& leida, const QVector<Columna<Fila>>& columnas, Leer leer) {
    const auto actual = leer();
    if (!actual) RefusoEliminado(leida.Registro());
    Compruebo(leida.Registro(), columnas, leida, *actual);
    return *actual;
}

}  // namespace Comparacion
