/*
 * Drives a master-data window's add, modify, save, cancel and delete through its ContratoEdicion
 * and data control. Hiding Data1 marks an open edit, Cajas enables or disables field boxes 1 to n,
 * and Botones swaps the browsing buttons for Save and Cancel. Add, modify and delete each check
 * the session's right first. Database failures arrive as ErrorDatos and leave the window browsing,
 * or still editing after a refused save. CodigoAnterior keeps the row that was current when the
 * edit started, so a cancelled add can return to it.
 */
#include "core/EditorRegistros.h"

#include "core/EnlaceRegistro.h"
#include "core/Sesion.h"
#include "platform/controles/ControlDatos.h"
#include "platform/controles/Mensajes.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>

namespace {

void Cajas(ContratoEdicion& v, int n, bool habilitadas) {
    // Box 0 is never touched. The loop stops at n or at the vector's end, so an n larger than the
    // boxes held does no harm, and null entries are skipped.
    for (int i = 1; i <= n && i < v.txtFields.size(); ++i)
        if (v.txtFields[i]) v.txtFields[i]->setEnabled(habilitadas);
}

// Buttons of browsing (true) or of an open edit (false).
void Botones(ContratoEdicion& v, bool navegando) {
    v.cmdRefresh->setEnabled(navegando);
    v.cmdDelete->setEnabled(navegando);
    v.CmdModificar->setEnabled(navegando);
    v.cmdAdd->setEnabled(navegando);
    v.cmdUpdate->setEnabled(!navegando);
    v.Cancel->setEnabled(!navegando);
}

void MuestroFalla(const ErrorDatos& e) {
    // A duplicate-key error shows its own description alone; any other gets kFallaEdicion in front
    // of it.
    MsgBox(e.Numero() == kErrRepetido ? e.Descripcion() : kFallaEdicion + QChar(13) + e.Descripcion());
}

// A record another station deleted: the data control dropped it and ended
// the edit; the window goes back to browsing the rows left, says so and
// closes when the clerk accepts.
void DigoEliminado(ContratoEdicion& v, int n, const ErrorDatos& e) {
    Cajas(v, n, false);
    Botones(v, true);
    v.cmdDelete->setEnabled(v.Data1->RecordCount() >= 1);
    v.Data1->show();
    v.Agregando = false;
    try {
        // A failed move is ignored so the clerk is still told about the deletion.
        if (v.Data1->RecordCount() >= 1) v.Data1->MoveFirst();
    } catch (const ErrorDatos&) {
    }
    if (!PreguntaNo(e.Descripcion() + QChar(13) + EnlaceCajas::kOfrezcoCerrar)) return;
    // Closed once the button's handler has returned: the window may delete itself on close.
    if (QWidget* w = v.ventana ? v.ventana : v.Data1->parentWidget()) QMetaObject::invokeMethod(w, &QWidget::close, Qt::QueuedConnection);
}

// 0 stands for no row: either an empty table or no current record.
std::int32_t CodigoActual(const ControlDatos& d) {
    if (d.RecordCount() < 1 || !d.HayActual()) return 0;
    return d.Fields(QStringLiteral("Código")).toInt();
}

}  // namespace

bool ContratoEdicion::Editando() const { return Data1 && Data1->isHidden(); }

// Other widget kinds, and null, give an empty text, which GuardoRegistro treats as a missing
// required field.
QString TextoCaja(const QWidget* caja) {
    if (auto* l = qobject_cast<const QLineEdit*>(caja)) return l->text();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(caja)) return p->toPlainText();
    if (auto* t = qobject_cast<const QTextEdit*>(caja)) return t->toPlainText();
    if (auto* c = qobject_cast<const QComboBox*>(caja)) return c->currentText();
    return {};
}

void AgregoRegistro(ContratoEdicion& v, int n) {
    if (Sesion.NegarAgregar) {
        MsgBox(kSinPermisoAgregar);
        return;
    }
    // Boxes and buttons switch before AddNew, and CodigoAnterior is read before AddNew moves off
    // the current row. If AddNew throws, both are put back; Data1 hides only after success.
    Cajas(v, n, true);
    v.Agregando = true;
    v.CodigoAnterior = CodigoActual(*v.Data1);
    Botones(v, false);
    try {
        v.Data1->AddNew();
    } catch (const ErrorDatos& e) {
        // The add could not begin: back to browsing, never a half-begun edit.
        Cajas(v, n, false);
        v.Agregando = false;
        Botones(v, true);
        MuestroFalla(e);
        return;
    }
    v.Data1->hide();
}

// Climbs from the first box to the nearest tab widget with a page shown. On that page it follows
// the focus chain until it comes back round, taking the first descendant that is enabled, visible
// within the page, reachable by Tab and without a focus proxy. When that page has none, or there
// are no pages, the first box gets the focus.
void EnfocoPrimeraCaja(const ContratoEdicion& v) {
    if (!v.Editando()) return;
    QWidget* primera = v.txtFields.value(1);
    if (!primera) return;
    auto alcanzable = [](QWidget* w, QWidget* dentro) {
        return w->isEnabled() && w->isVisibleTo(dentro) && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
    };
    // The record on pages: the first control of the page shown, in Tab order.
    for (QWidget* w = primera->parentWidget(); w; w = w->parentWidget()) {
        auto* paginas = qobject_cast<QTabWidget*>(w);
        if (!paginas || !paginas->currentWidget()) continue;
        QWidget* pagina = paginas->currentWidget();
        for (QWidget* c = pagina->nextInFocusChain(); c && c != pagina; c = c->nextInFocusChain())
            if (pagina->isAncestorOf(c) && alcanzable(c, pagina)) {
                c->setFocus(Qt::TabFocusReason);
                return;
            }
        break;
    }
    primera->setFocus(Qt::TabFocusReason);
}

void ModificoRegistro(ContratoEdicion& v, int n) {
    if (Sesion.NegarModificar) {
        MsgBox(kSinPermisoModificar);
        return;
    }
    if (v.Data1->RecordCount() < 1) {
        MsgBox(kSinRegistros);
        return;
    }
    try {
        // Unlike add, Edit runs before the boxes and buttons change, so a refused Edit leaves the
        // browsing window as it was.
        v.Data1->Edit();
    } catch (const ErrorDatos& e) {
        MuestroFalla(e);
        return;
    }
    Cajas(v, n, true);
    v.CodigoAnterior = CodigoActual(*v.Data1);
    Botones(v, false);
    v.Data1->hide();
}

void CanceloEdicion(ContratoEdicion& v, int n) {
    // CancelUpdate comes first. Only a cancelled add with rows left searches back to the earlier
    // Código, since a cancelled modify is still on its own record. A failed search is shown, but
    // the window still returns to browsing.
    v.Data1->CancelUpdate();
    if (v.Data1->RecordCount() >= 1 && v.Agregando) {
        try {
            v.Data1->FindFirst(QStringLiteral("Código"), v.CodigoAnterior);
        } catch (const ErrorDatos& e) {
            MuestroFalla(e);
        }
    }
    Botones(v, true);
    // Nothing to delete in an empty table.
    v.cmdDelete->setEnabled(v.Data1->RecordCount() >= 1);
    v.Data1->show();
    v.Agregando = false;
    Cajas(v, n, false);
}

void GuardoRegistro(ContratoEdicion& v, int n) {
    // Only boxes 1 and 2 are required; an empty one stops the save before anything is written.
    if (TextoCaja(v.txtFields.value(1)).isEmpty() || TextoCaja(v.txtFields.value(2)).isEmpty()) {
        MsgBox(kIndiqueCampos);
        return;
    }
    try {
        v.Data1->UpdateRecord();
    } catch (const ErrorDatos& e) {
        // Not written: the edit stays open so the user can correct or cancel it.
        if (e.Numero() == kErrEliminadoAfuera)
            DigoEliminado(v, n, e);
        else if (e.Numero() == kErrCambiadoAfuera)
            MsgBox(e.Descripcion() + QChar(13) + Comparacion::kOfrezco);
        else
            MuestroFalla(e);
        return;
    }
    Cajas(v, n, false);
    Botones(v, true);
    try {
        // When the data control reports a last-modified row, it is made current so the saved
        // record stays shown.
        if (v.Data1->LastModified() >= 0) v.Data1->SetBookmark(v.Data1->LastModified());
    } catch (const ErrorDatos& e) {
        MuestroFalla(e);
    }
    v.Data1->show();
    v.Agregando = false;
}

// Only deletes when more than one record exists, and only after a Yes. Sesion.Respuesta stays 0
// when no question was asked. Agregando is true while the delete runs.
void EliminoRegistro(ContratoEdicion& v) {
    if (Sesion.NegarEliminar) {
        MsgBox(kSinPermisoEliminar);
        return;
    }
    ControlDatos& d = *v.Data1;
    if (d.RecordCount() < 1) {
        MsgBox(kSinRegistros);
        return;
    }
    Sesion.Respuesta = 0;
    if (d.RecordCount() > 1) {
        Sesion.Respuesta = std::int16_t(PreguntaNo(kPreguntaEliminar, QStringLiteral("Atención")) ? vbYes : vbNo);
        if (Sesion.Respuesta == vbYes) {
            v.Agregando = true;
            try {
                d.Delete();
                // After the delete the first row becomes current; if that leaves the control at
                // its end, it moves to the last row.
                d.MoveFirst();
                if (d.Eof()) d.MoveLast();
                MsgBox(kRegistroEliminado);
            } catch (const ErrorDatos& e) {
                // A refusal of a changed record: the window shows it as stored now.
                if (e.Numero() == kErrCambiadoAfuera || e.Numero() == kErrEliminadoAfuera) {
                    // After a refusal with no current row, the first row is shown so the window
                    // does not sit on the record that was refused.
                    if (d.RecordCount() >= 1 && !d.HayActual()) d.MoveFirst();
                    MsgBox(e.Descripcion());
                } else {
                    MuestroFalla(e);
                }
            }
            v.Agregando = false;
        }
    }
    // The closing message counts the rows after any delete: deleting one of two rows says it was
    // deleted and then also that the remaining one is the only record.
    if (d.RecordCount() == 0)
        MsgBox(kSinRegistros);
    else if (d.RecordCount() == 1)
        MsgBox(kUnicoRegistro);
}
