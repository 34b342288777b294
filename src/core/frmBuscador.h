#pragma once
// The search-and-pick dialog "Buscador": the user types part of a name,
// presses Enter and picks one row of the list; the caller reads Codigo
// (below 1: nothing picked), Nombre and up to two extra columns.
#include "core/Buscador.h"
#include "platform/controles/Ventana.h"

#include <QVector>
#include <cstdint>

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class PanelTapa;
class ControlSentencia;
class ModeloBuscador;

// Which quick-add dialog "+" opens; the caller chooses it.
enum class AltaRapida { Ninguna, Chofer, Vehiculo };

// What the dialog says when a search passed the time bound.
extern const QString kBusquedaDetenidaPorTiempo;

class frmBuscador : public Ventana {
public:
    explicit frmBuscador(QWidget* parent = nullptr);
    ~frmBuscador() override;

    // ---- Results (read after the dialog closes).
    std::int32_t Codigo = 0;
    QString Nombre;
    QString CampoAdic01;
    QString CampoAdic02;

    // ---- Inputs (set before showing). The query, search expression and
    // order are program constants; the typed text is only ever a bound value.
    QString Qwery;               // "Select Código, ... From ... Where Código>0"
    QString Orden;               // " Order by Nombre;"
    QString CampoBusqueda;       // empty: Nombre
    QString CampoIdentificador;  // the shown column, returned as Nombre
    QString NombreCampoAdic01;   // extra columns; empty for none
    QString NombreCampoAdic02;
    QString LaBase;              // database file; empty: the main one
    std::int32_t CodigoAnt = 0;  // previous pick offered by F5 (0: none)
    QString NombreAnt;

    // Enables "+" for drivers or vehicles (Ninguna disables it).
    void PermitirAlta(AltaRapida tipo);
    AltaRapida Alta() const { return alta_; }

    // ---- Controls.
    QLineEdit* BuscarPalabra;
    QListView* List1;
    QPushButton* Aceptar;
    QPushButton* Salir;
    QPushButton* Command1;
    QLabel* VerNombreAnt;
    PanelTapa* Tapa;
    // Shown while a search runs: stops it (Esc too), the list left empty.
    QPushButton* cmdCancelar;
    bool Buscando() const { return buscando_; }
    void CancelarBusqueda();

    // The search (Enter in the search box). With `código`, lists only that row.
    void LlenoLista(std::optional<std::int32_t> codigo = std::nullopt);
    // The rows listed now.
    int FilasListadas() const;
    QString TextoFila(int fila) const;
    // Highlights a row, which makes it the current pick.
    void ResaltoFila(int fila);

    void Aceptar_Click();
    void Salir_Click();
    void Command1_Click();
    void TeclaF5();

protected:
    void PrimeraActivacion() override;
    bool TeclaPrevia(QKeyEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void TomoFila(int fila);
    ConsultaBuscador Consulta() const;

    ModeloBuscador* modelo_;
    AltaRapida alta_ = AltaRapida::Ninguna;
    bool buscando_ = false;
    bool tecleoAjeno_ = false;
    ControlSentencia* control_ = nullptr;  // while a search runs
    bool cerrarAlTerminar_ = false;  // typing elsewhere in the window is moving to the search box
};
