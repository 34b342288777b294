#pragma once
// The scale-reading dialog: the one place where the program obtains a weight.
// The caller creates a new dialog per weighing, sets ElPeso 0, ElCaso, Listo
// false and, for the cases that use them, PesoAnterior and PesoPedido, shows
// it with MostrarModal and, after it closed, reads Listo and, when true, ElPeso.
//
// Cases: 1 empty truck of an order, 2 truck after one bulk line (PesoAnterior,
// PesoPedido), 3 loaded truck of a sacks order, 4 reception entry, 5
// reception exit, 6 sacks check (PesoPedido).
#include "platform/serie/PuertoSerie.h"
#include "platform/controles/Ventana.h"
#include "weighing/LecturaRomana.h"

class QLineEdit;
class QPushButton;

class frmTomaPesoRomana : public Ventana {
public:
    // Loads the scale settings of the module file.
    explicit frmTomaPesoRomana(QWidget* parent = nullptr);
    ~frmTomaPesoRomana() override;

    double ElPeso = 0;        // out: the accepted weight in kilograms
    int ElCaso = 0;           // in: the case, 1 to 6
    double PesoAnterior = 0;  // in, case 2: the truck weight before this bulk line
    bool Listo = false;       // out: true when a weight was accepted
    double PesoPedido = 0;    // in, case 2: the line's ordered kilograms; case 6: what the sacks must reach

    // Controls.
    QLineEdit* Peso;          // the weight: the reading, or typed or pasted by a user with the manual-weight right;
                              // read at Aceptar as kilograms with up to three decimals
    QPushButton* Command1;    // takes a reading
    QPushButton* Aceptar;     // accepts the weight (Enter)
    QPushButton* Command2;    // closes without a weight (Esc)
    PuertoSerie Comm1;        // the scale's serial port
    // The port the readings use: Comm1, or one a test puts in its place (a
    // port whose reads it times) before the reading.
    PuertoSerie* PuertoLectura = &Comm1;

    // True while a reading runs. The window keeps painting meanwhile;
    // Command2, Esc and the window frame stop the reading (the box goes back
    // to what it held and the dialog stays open); the other buttons do nothing.
    bool Leyendo() const { return leyendo_; }

    void done(int resultado) override;

protected:
    void PrimeraActivacion() override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void CargoPuertoRomana();
    void Command1_Click();
    void Aceptar_Click();
    void Command2_Click();
    // Returns true when the key is refused (only a locked box refuses keys).
    bool Peso_KeyPress(QKeyEvent* e);
    void LeoRomanaMetodo1();
    void LeoRomanaMetodo2();
    void LeoRomanaMetodo3();
    // Runs a reading method and shows its weight, or its refusal. antes is
    // what the box held before the reading, when the method already changed it.
    void Leo(const std::function<TramaLeida(QString&, const AlPasar&)>& metodo,
             const std::optional<QString>& antes = std::nullopt);

    ConfiguracionRomana config_;
    QString errorConfiguracion_;  // why the settings could not be read, when they could not
    bool leyendo_ = false;
    bool detener_ = false;  // the clerk asked to stop the reading under way
};
