#pragma once
// The database tool " Gestión de Base de Datos": the tables, saved queries
// and modules of one file in a tree; the text of a saved query, edited and
// saved; saved queries added and deleted; a table or saved query opened in
// the grid viewer; and a typed statement run on the tool's own connection.
#include "admin/AdministradorBD.h"
#include "platform/controles/Imagenes.h"
#include "platform/controles/TrabajoAparte.h"
#include "platform/controles/Ventana.h"

#include <functional>

class ControlDatos;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

class frmAdministradorBaseDeDatos : public Ventana {
public:
    explicit frmAdministradorBaseDeDatos(QWidget* parent = nullptr);

    // Input: the full path of the file administered, set before showing.
    QString LaBD;

    QTreeWidget* TreeView;     // node key in data(0, Qt::UserRole), picture number in data(0, Qt::UserRole + 1)
    QPushButton* Command1;     // save the saved query's text
    QPushButton* Command2;     // open in the grid viewer
    QPushButton* Command3;     // show the add panel
    QPushButton* Command6;     // delete the saved query
    QLineEdit* QUERY;          // the statement box
    QPushButton* Command7;     // run the statement box (also Enter in it)
    QPlainTextEdit* Texto;     // the SQL box
    ControlDatos* Data1;       // the source handed to the grid viewer
    QFrame* Picture1;          // the add panel
    QLabel* Label1;            // "Nombre"
    QLineEdit* Text1;          // the new query's name
    QPushButton* Command5;     // accept the add panel
    QPushButton* Command4;     // cancel the add panel
    // While a statement or a read runs: what it does and since when, and
    // "Cancelar" (or Esc), which stops it.
    PanelTrabajo* Picture2;
    QLabel* lblTrabajo;
    QPushButton* cmdCancelar;

    void TreeView_NodeClick(QTreeWidgetItem* nodo);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();

    // The node with that key, or nullptr.
    QTreeWidgetItem* Nodo(const QString& clave) const;
    // What is selected (read by tests).
    const QString& Consulta() const { return LaConsulta; }
    const QString& Tabla() const { return LaTabla; }
    const QString& Clave() const { return LaClave; }
    // Whether a statement or a read runs now.
    bool Trabajando() const { return Picture2->Trabajando(); }
    // Where what runs is: waiting for a lock another station holds, or
    // working on the file (Preparando when nothing runs).
    FaseSentencia Fase() const { return Picture2->Control() ? Picture2->Control()->Fase() : FaseSentencia::Preparando; }
    // Stops what runs (nothing when nothing does).
    void Cancelar();
    ~frmAdministradorBaseDeDatos() override;

protected:
    void PrimeraActivacion() override;
    bool TeclaPrevia(QKeyEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    // Closing while something runs stops it, and the window closes when it ended.
    void closeEvent(QCloseEvent* e) override;

private:
    void MontoArbol();
    void MontoSubrutinas(const QVector<ObjetoBase>& modulos);
    QTreeWidgetItem* Agrego(QTreeWidgetItem* padre, const QString& clave, const QString& texto, int imagen);
    void ExpandoRaizYConsultas();
    bool ConsultaSeleccionada() const;
    bool TablaSeleccionada() const;
    void AbroEnVisor(const QString& origen, const QString& titulo, bool consulta);
    // Runs trabajo on a thread of its own (each statement of the tool opens
    // its own connection there) while the window keeps painting and shows
    // what it does and since when, with "Cancelar". Returns when it ended,
    // throwing what it threw.
    void EnSegundoPlano(const QString& que, const std::function<void(ControlSentencia&)>& trabajo);
    // The warning before a VACUUM or REINDEX; true to go on.
    bool ConfirmoLargo(ClaseSentencia clase);
    void OcultoPanel();
    // Enter and Esc of the add panel and the statement box; true when used.
    bool TeclaPropia(QKeyEvent* e);

    QString LaConsulta;
    QString LaTabla;
    QString LaClave;
    ListaImagenes ImageList1;
    bool cerrarAlTerminar_ = false;
    bool teclaArbol_ = false;  // a key pressed in the tree, not yet released
};
