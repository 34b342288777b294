#pragma once
// The registry through which an earlier subsystem opens the windows and
// operations of a later one: each subsystem registers them by name at
// start-up (main.cpp calls the registration functions), and the caller
// runs them by name.
//
// Menu entries of the main window
// --------------------------------
// Every menu entry of the main window that opens a window of another
// subsystem calls the operation registered under the entry's own name (its
// rights field name, the QAction's object name):
//
//     LlamarOperación("mnuOperEdicPed", ventanaPrincipal, {descriptor})
//
// An entry whose name nobody registered opens nothing. The one argument is
// a QVariantMap, the descriptor of what the entry opens:
//
//     "Ventana"    QString  the window's name ("frmBuscarPedido")
//     "Compartida" bool     true: one instance for the run (see AbrirCompartida);
//                           false: a new instance each time
//     "Modal"      bool     true: show with MostrarModal and return when it closes;
//                           false: a child window of the main window (AbrirHija)
//     "Ajustes"    QVariantList of [nombre, valor] pairs, in the order in which
//                           they are made before the window is shown; the mode
//                           comes first where the window reads it when it loads.
//
// Setting names are those of the window's contract: a member ("Funcion",
// "StruLocal", "Tabla", "LaBD", "ModoEdición"), "Caption" for the window's
// caption, "Control.Propiedad" for a control ("Desde.Valor" (a QDate),
// "Desde.Enabled", "Check1.Visible", "Label3.Caption", "Option1.Value",
// "Command1.ToolTipText", "Data1.DatabaseName", "Data1.RecordSource",
// "lblLabels(11).Caption"), and a routine to call at that point with an
// invalid value ("Refrescar", "MontoCombos"). AjustesDe() and AjusteDe()
// read them. A subsystem registers one function under every entry that
// opens the same window, e.g.
//
//     for (auto n : {"mnuOperEdicPed", "mnuOperAutorizarCarga", ...})
//         RegistrarOperación(n, [](QWidget* p, const QVariantList& a) {
//             auto* w = new frmBuscarPedido;
//             w->Funcion = AjusteDe(a, "Funcion").toInt();
//             w->setWindowTitle(AjusteDe(a, "Caption").toString());
//             AbrirHija(w, p);
//             return QVariant();
//         });
//
// Child and shared windows
// ------------------------
// AbrirHija adds a window to the main window's multiple-document area; when
// the child window in front closes, the one the clerk came from (the one
// active before it) comes back to the front with the focus. The
// area owns it from then on and deletes it when it closes (its close box,
// close(), accept(), reject()). Closing the area's frame runs the window's
// own close handling (closeEvent) first. A child window ends itself with
// close(), accept(), reject() or done(), never by deleting itself. AbrirCompartida keeps one instance
// per window name: the first call creates it with the given function, later
// calls bring the same window forward while it is open; once closed, the next
// call creates it afresh. "Cerrar Sesión" and the main window's close close
// every child window through its own close handling; a window in an open
// edit must cancel the edit and accept the close.
#include <QString>
#include <QVariant>
#include <functional>

class QWidget;
class QMdiArea;
class QMdiSubWindow;

// An operation receives the window that calls it and its arguments, and
// may return a result.
using Operacion = std::function<QVariant(QWidget* llamador, const QVariantList& argumentos)>;

void RegistrarOperacion(const QString& nombre, Operacion operacion);
bool ExisteOperacion(const QString& nombre);
// Runs the operation; an unregistered name does nothing and returns an invalid QVariant.
QVariant LlamarOperacion(const QString& nombre, QWidget* llamador = nullptr, const QVariantList& argumentos = {});
// Removes every registration (tests).
void LimpiarRegistro();

// The descriptor of a menu entry (first argument), empty when there is none.
QVariantMap DescriptorDe(const QVariantList& argumentos);
// The ordered settings of a menu entry's descriptor: [nombre, valor] pairs.
QVariantList AjustesDe(const QVariantList& argumentos);
// The value of one setting of the descriptor, or porDefecto when it is not there.
QVariant AjusteDe(const QVariantList& argumentos, const QString& nombre, const QVariant& porDefecto = {});
bool TieneAjuste(const QVariantList& argumentos, const QString& nombre);

// The main window's multiple-document area (set by the main window).
void FijarAreaPrincipal(QMdiArea* area);
QMdiArea* AreaPrincipal();

// Shows the window as a child of the main window and returns at once. The
// area takes ownership and deletes the window when it closes. Without a
// main window (a test of a single window) it is shown as a top-level window
// that is deleted when it closes. Returns the area's frame, or nullptr.
// The frame opens centred on the caller's frame (on the area when the caller
// is no child window), whole inside the area where it fits; a window placed
// by its own code moves itself afterwards.
QMdiSubWindow* AbrirHija(QWidget* ventana, QWidget* llamador = nullptr);

// Centres the frame on its owner's frame (or on the area), kept inside the area.
void ColocoEnArea(QMdiSubWindow* marco, QWidget* dueno);

// The shared window of that name: brought forward when open, else created
// with crear() and opened with AbrirHija.
QWidget* AbrirCompartida(const QString& nombre, const std::function<QWidget*()>& crear, QWidget* llamador = nullptr);
// The open shared window of that name, or nullptr.
QWidget* VentanaCompartida(const QString& nombre);
