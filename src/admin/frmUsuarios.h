#pragma once
// The user-rights editor "Gestión de Usuarios": the rights row of each user
// of the directory, shown and edited in 63 boxes on five tabs, and the copy
// of every right from one user onto another.
#include "admin/DerechosUsuarios.h"
#include "core/EnlaceRegistro.h"
#include "platform/controles/Ventana.h"
#include "tables/TablaUsuarios.h"

#include <array>
#include <cstdint>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;

class frmUsuarios : public Ventana {
public:
    explicit frmUsuarios(QWidget* parent = nullptr);

    QLabel* lblUsuarios;
    QListWidget* List1;   // the users; item data (Qt::UserRole) is the directory's `Código`
    QTabWidget* SSTab1;   // "Archivos", "Operaciones", "Recepciones", "Reportes", "Seguridad"
    // Check(i) edits the field CamposPermisos()[i].
    std::array<QCheckBox*, 63> Check{};
    QPushButton* Command1;  // edit
    QPushButton* Command2;  // save
    QGroupBox* fraReplicar;  // "Replicar permisos"
    QListWidget* List2;   // origin of a copy
    QListWidget* List3;   // destination of a copy
    QPushButton* Command3;  // copy

    void List1_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

protected:
    void PrimeraActivacion() override;

private:
    // The lists of users; returns the first one's rights row, read with
    // them in one state of the files (empty: none was read).
    std::optional<PermisosLeidos> MontoListas();
    // The user's rights row in the boxes: `leídos` when given (read with the
    // list), otherwise read now (and created when missing).
    void MontoPermisos(std::int32_t usuario, const std::optional<PermisosLeidos>& leidos = std::nullopt);
    void LimpioChecks();
    void HabilitoEdicion(bool edicion);

    // The user whose row the boxes show, and the row as it was read: the
    // save writes what differs from it, and refuses when the row no longer
    // holds it.
    std::int32_t usuarioLeido_ = 0;
    PermisosLeidos leidos_{};
    // The boxes bound to the rights row as read (or as stored at a refusal).
    EnlaceRegistro<TablaUsuarios::Fila> enlace_{this};
};
