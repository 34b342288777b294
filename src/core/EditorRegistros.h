#pragma once
// The record editor that drives every data-bound master-data window through
// one life cycle: browse, add or modify, then save or cancel, and delete from
// browsing, honouring the user's three record-editing rights and never
// deleting the last remaining record.
#include <QPushButton>
#include <QVector>
#include <QWidget>
#include <cstdint>

class ControlDatos;

// The controls of a window that the editor drives, and the window's own edit
// state. A window fills it once with its controls.
struct ContratoEdicion {
    ControlDatos* Data1 = nullptr;
    // The window, closed when the clerk accepts to after its record was
    // deleted from another station; none: the data control's parent.
    QWidget* ventana = nullptr;
    // 0 shows the key `Código` and is never enabled here; 1..n are the
    // editable fields, 1 and 2 the required ones.
    QVector<QWidget*> txtFields;
    QPushButton* cmdAdd = nullptr;
    QPushButton* CmdModificar = nullptr;
    QPushButton* cmdUpdate = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* Cancel = nullptr;
    QPushButton* cmdRefresh = nullptr;  // "Cerrar"

    // True from a started add until save or cancel, and while deleting.
    bool Agregando = false;
    // The `Código` current when add or modify started; 0 for an empty table.
    std::int32_t CodigoAnterior = 0;

    // Whether an add or a modification is open (the data control is hidden then).
    bool Editando() const;
};

inline const QString kSinPermisoAgregar = QStringLiteral("No tiene permiso para agregar registros. Por favor verifique.");
inline const QString kSinPermisoModificar = QStringLiteral("No tiene permiso para modificar registros. Por favor verifique.");
inline const QString kSinPermisoEliminar = QStringLiteral("No tiene permiso para eliminar registros. Por favor verifique.");
inline const QString kSinRegistros = QStringLiteral("No existen actualmente registros en esta tabla. Por favor verifique.");
inline const QString kIndiqueCampos = QStringLiteral("Por favor indique todos los campos.");
inline const QString kPreguntaEliminar = QStringLiteral("¿Está seguro de querer eliminar este registro?");
inline const QString kRegistroEliminado = QStringLiteral("Listo. Registro eliminado.");
inline const QString kUnicoRegistro = QStringLiteral("Este es el único registro. Para eliminarlo deberá ingresar otro primero.");
// Start of the message of a database failure during an edit.
inline const QString kFallaEdicion = QStringLiteral("No se pudo realizar la operación. Por favor verifique.");

// Start adding a record (n editable fields). The add began when Data1 is hidden.
void AgregoRegistro(ContratoEdicion& v, int n);
// Start modifying the current record.
void ModificoRegistro(ContratoEdicion& v, int n);
// Abandon the add or modify; a cancelled add returns to the earlier record.
void CanceloEdicion(ContratoEdicion& v, int n);
// Once an add or a modification began (the window's own steps done): the
// focus in the first control of the record the clerk can reach with Tab. On
// a window whose record lies on pages, the first of the page shown; else
// the first record box.
void EnfocoPrimeraCaja(const ContratoEdicion& v);
// Save the record being added or modified. The record is written first; the
// window goes back to browsing only when the write succeeded (cmdUpdate still
// enabled afterwards means the save was refused and the edit is still open).
// A refusal because another station changed the record leaves the edit open
// over the record as stored now (the data control took it: the boxes the
// clerk did not change show it, the typed ones keep their text) and tells
// the one refusal text; a record deleted meanwhile ends the edit, is told,
// and the window closes when the clerk says so.
void GuardoRegistro(ContratoEdicion& v, int n);
// Delete the current record after a Yes to the question.
void EliminoRegistro(ContratoEdicion& v);

// The text of a field box (line, multi-line or combo).
QString TextoCaja(const QWidget* caja);
