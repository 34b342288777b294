#pragma once
// The pictures of the program (drawn here, none taken from elsewhere) and the
// numbered image list from which grids take their cell pictures.
#include <QIcon>
#include <QPixmap>
#include <QVector>

// What a picture shows.
enum class Figura {
    Blanco,            // a blank white square: clears an icon cell
    Quitar,            // remove mark of a row: a red circle with a white bar
    MarcaFila,         // plain row marker: a grey triangle
    MarcaUltimo,       // last-weighed row marker: a green triangle
    Impresora,         // print / reprint
    CruzRoja,          // delete, or "today"
    CasillaMarcada,    // a ticked check box
    CasillaVacia,      // an empty check box
    CasillaGris,       // a greyed check box
    Nota,              // a note card
    FlechaRoja,        // a red arrow pointing right
    Documento,         // a small document
    DocumentoLocal,    // a small document with a red corner
    Encontrado,        // a small green tick: something was found
    FlechaArriba,      // green arrow up: left heavier than it came
    FlechaAbajo,       // blue arrow down: left lighter than it came
    Advertencia,       // a yellow warning triangle
    FlechaArribaAviso, // arrow up with a warning mark
    FlechaAbajoAviso,  // arrow down with a warning mark
    PesaSalida,        // a weight, orange: dispatch
    PesaEntrada,       // a weight, blue: reception
    Aceptar,           // a green arrow pointing right (accept buttons)
    Salir,             // a red door arrow (exit buttons)
    Espera,            // an hourglass (cover panels)
    Lupa,              // a magnifier
    Agregar,           // a green plus
    Formulario,        // a form with fields (edit)
    Disquete,          // a diskette (save)
    Rejilla,           // a grid of cells
    TablaLista,        // a table with a list
    TablaMas,          // a table with a green plus
    Servidor,          // a server with a yellow burst
    Ventanas,          // stacked windows
    VentanaSQL,        // a window with the letters SQL
};

// The picture at the given size in pixels. The same figure and size always
// give the same pixmap (same cacheKey), so a cell's picture can be compared.
QPixmap Dibujo(Figura figura, int lado = 16);
QIcon Icono(Figura figura);

class QPushButton;
class QWidget;
// A button that shows a picture (32 pixels) and no caption, under the name
// its window gives it. Its tooltip names the action, and names the button for
// screen readers: the one given, else the action of the picture where the
// picture says it (Aceptar, Salir, Guardar, Editar, Imprimir, Buscar,
// Agregar); a picture that does not needs the action given.
QPushButton* BotonImagen(QWidget* padre, const QString& nombre, Figura figura, const QString& ayuda = QString());

// A numbered image list: pictures 1 to Count(), as grids and buttons take them.
class ListaImagenes {
public:
    ListaImagenes() = default;
    ListaImagenes(std::initializer_list<Figura> figuras, int lado = 16);

    int Agregar(const QPixmap& imagen);   // returns its number
    int Agregar(Figura figura, int lado = 16);
    int Count() const { return imagenes_.size(); }
    // Picture n (1-based); an empty pixmap when n is out of range. The
    // list's own (no copy per cell when a grid is filled).
    const QPixmap& ListImages(int n) const;
    const QPixmap& operator()(int n) const { return ListImages(n); }
    // The number of the picture (by cacheKey), 0 when it is not in the list.
    int Indice(const QPixmap& imagen) const;

private:
    QVector<QPixmap> imagenes_;
};
