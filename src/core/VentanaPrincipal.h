#pragma once
// The main window frmMain: a maximised multiple-document window with the
// menus from which every other window is reached, the login on its first
// activation, the session set-up that enables the menus by the user's
// rights, "Cerrar Sesión" and "Salir".
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <cstdint>
#include <memory>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;

class frmMain : public QMainWindow {
public:
    frmMain();
    ~frmMain() override;

    // The first activation: disables the menus and runs the login. Runs by
    // itself after the window is first shown; a second call does nothing.
    void Activar();

    // A menu, entry or separator by its name (the rights field name of a
    // rights-controlled entry); nullptr when there is none.
    QAction* Entrada(const QString& nombre) const;
    // Every named menu, entry and separator, in menu order.
    QStringList NombresEntradas() const { return orden_; }
    QMdiArea* Area() const { return area_; }

    // The four status-bar panels, left to right.
    QLabel* Panel(int indice) const;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    struct Destino;
    QMenu* AgregoMenu(QWidget* padre, const char* nombre, const char* titulo);
    QAction* AgregoEntrada(QMenu* menuPrincipal, const char* nombre, const char* titulo, std::shared_ptr<Destino> destino);
    void AgregoSeparador(QMenu* menuPrincipal, const char* nombre);
    void ConstruyoMenus();
    void ConstruyoBarraEstado();
    void ActualizoFechaHora();

    void AbroEntrada(const QString& nombre, const Destino& destino);
    void AbroConfiguracion();
    void Ingreso();
    void DeshabilitoMenus();
    void CargoPermisos(std::int32_t usuario);
    void ForzoRevisionBD();
    void CierroFormularios();
    void CerrarSesion();
    void Salir();

    QMdiArea* area_ = nullptr;
    QHash<QString, QAction*> entradas_;
    QStringList orden_;
    QLabel* paneles_[4] = {};
    bool activacionPendiente_ = true;
    bool cerrado_ = false;
};

std::unique_ptr<QWidget> CrearVentanaPrincipal();
