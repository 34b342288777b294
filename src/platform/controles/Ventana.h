#pragma once
// Base of every window of the program: a dialog that can be shown modally or
// as a child of the main window, with one hook for its first activation.
// Each window has the keyboard from the start: once first activated, its
// first usable control has the focus unless the window gave it to another.
#include <QDialog>
#include <QPointer>

class QLayout;

// A top-level window as it is shown, with the frame the window manager puts
// around it: whole inside the screen's free area and clear of the main
// window's menu bar (a window placed higher opens at that point of the main
// window's work area; one Qt centres on its owner stays). Runs for every
// window and dialog the program shows once VigiloColocación has run (the
// first Ventana runs it), again when the manager has framed the window.
void ColocoVentana(QWidget* ventana);
void VigiloColocacion();

// Gives the allocator's free pages back to the system once the program has
// rested kReposoMemoriaMs with no window opened or closed. Every window asks
// for it when it goes; glibc alone gives back only the top of its main heap.
// Not at once: a trim hands back the pages a list just freed, and the next
// opening of a large list takes them again from the system, page by page,
// about as long again as the opening itself.
inline constexpr int kReposoMemoriaMs = 30'000;
void DevuelvoMemoriaEnReposo();

// Whether an event of a pick box (a locked box that opens a pick dialog)
// asks for its pick: a left click released on it, or from the keyboard as a
// list is opened, Enter, F4, Alt+Down or Space.
bool PideEleccion(const QEvent* evento);

// The keys every window has, given once for the whole program (the first
// Ventana installs them): Ctrl+F4 and Ctrl+W close the main window's active
// child window, or the dialog in front; Enter on a focused button presses it,
// as Space does.
void InstaloTeclasComunes();

class Ventana : public QDialog {
    Q_OBJECT
public:
    explicit Ventana(QWidget* parent = nullptr);

    // Runs the first activation now if it has not run yet (it otherwise runs
    // right after the window is first shown).
    void Activar();
    bool YaActivada() const { return activada_; }

    // Esc closes the window as its close button does (the window's own
    // question on unsaved typing first). A window that gives Esc another
    // meaning turns it off.
    bool CerrarConEscape = true;

    // The window sees every key before its controls (the original KeyPreview):
    // each key pressed in one of its widgets goes first to TeclaPrevia.
    void FijarVistaPreviaTeclas(bool activa);
    bool VistaPreviaTeclas() const { return vistaPrevia_; }

    // Places the window in the middle of the screen (at its present size).
    void CentroEnPantalla();

    // The width in pixels the window's caption needs whole beside the title
    // bar's picture and buttons (the window manager letters it in bold): a
    // small dialog laid out by its controls is made at least as wide by
    // TituloEntero, given its top layout.
    int AnchoTitulo() const;
    void TituloEntero(QLayout* disposicion) const;

    // The first control the clerk can reach with Tab (enabled, shown), in
    // the order Tab visits them, an option group by its chosen option;
    // nullptr when there is none.
    QWidget* PrimerControl() const;

    // The control of the window the clerk last had the focus in, while it is
    // still there, shown and enabled (nullptr otherwise). The program
    // disables a window while it works or shows a dialog, and Qt then moves
    // the focus out of that control to any other; when the window is enabled
    // again the focus goes back to this one (not where Qt moved it).
    QWidget* FocoEmpleado() const;

protected:
    // Runs once, after the window is first shown.
    virtual void PrimeraActivacion() {}
    // A key pressed anywhere in the window, before the control with the focus
    // sees it (only with FijarVistaPreviaTeclas(true)). True consumes the key.
    virtual bool TeclaPrevia(QKeyEvent* e) { return false; }
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    // The focus back on FocoEmpleado once the window is enabled again,
    // unless the clerk went meanwhile to another child window of the main window.
    void DevuelvoFoco();
    QPointer<QWidget> focoEmpleado_;
    // Right after the first activation: the first control the clerk can
    // reach takes the focus, unless the window gave it to one of its own
    // (a window whose first control is disabled still has the keyboard).
    void DoyFocoInicial();
    bool activada_ = false;
    bool vistaPrevia_ = false;
};
