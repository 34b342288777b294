#pragma once
// The receivables ledger of one client as the window's working data: a
// table of texts addressed like the window's grid (row 0 is the header
// row, 35 columns), with a picture number per cell and a back and text
// colour per row. The load, the selection, the postings and the assignment
// read and change it; the window shows it in its grid.
#include "platform/numeros/Numeros.h"
#include "tables/TablaVentas.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <cstdint>
#include <optional>

// Columns of the ledger.
namespace ColCxC {
enum : int {
    CodigoRegistro = 0,       // the row's own key
    Cliente = 1,
    Clase = 2,        // "1" document, "2" payment line, "3" prior payment
    Pagado = 3,       // "1" paid (always "1" on payment lines and prior payments)
    Marca = 4,        // "1" selected
    Estado = 5,       // state picture
    Fecha = 7,
    Documento = 8,    // "Fact/ND - Control"
    Pedido = 9,       // "Pedido/Fact"
    Vence = 10,
    Referencia = 11,
    Banco = 12,       // "Banco/Descrip"
    Medio = 13,       // "Tipo/Medio"
    Nota = 14,        // remark picture
    Cod = 16,
    Debe = 18,
    Haber = 19,
    Saldo = 20,
    Abonado = 21,     // paid so far on a document
    Color = 22,       // band colour number
    Base = 23,
    Impuesto = 24,
    Exento = 25,
    Enlace = 26,      // the document's key on its row and its payment rows
    Descripcion = 27, // a prior payment's whole description
    Imprimir = 28,    // print picture
    Hoy = 29,         // today picture
    Local = 30,       // "1" local series
    Externo = 31,     // `CódigoExterno`
    Tasa = 32,        // tax rate as a fraction, decimal comma
    Letra = 33,       // "F" invoice, "D" debit note
    Modelo = 34,      // `ModeloFactura`
};
constexpr int kColumnas = 35;
}  // namespace ColCxC

// Kinds of row (column 2).
inline const QString kFilaDocumento = QStringLiteral("1");
inline const QString kFilaAbono = QStringLiteral("2");
inline const QString kFilaAbonoPrevio = QStringLiteral("3");
enum class ClaseFila : int { Ninguna = 0, Documento = 1, Abono = 2, AbonoPrevio = 3 };

// The retentions a payment line stands for, from its stored reference
// (`Cheque`): "CR: " an IVA retention; "Ret" with "ISLR" an ISLR one; "Ret"
// with "Municipal" a municipal one (letter case ignored). A bit per kind.
enum RetencionParte : int { kRetencionIVA = 1, kRetencionISLR = 2, kRetencionMunicipal = 4 };
int RetencionesDeReferencia(const QString& cheque);
// A document named by its code, when nothing else names it.
QString NombreDocumentoPorCodigo(bool factura, qint64 codigo);

// Pictures of the ledger's image list, by number.
namespace ImagenCxC {
enum : int {
    Impresora = 1,     // print mark of a payment or prior-payment row
    CruzHoy = 2,       // the row's date is today
    Blanco = 3,        // not used by the ledger
    Marcada = 4,       // open document, selected
    Vacia = 5,         // open document, not selected
    Documento2 = 6,    // not used by the ledger
    Gris = 7,          // paid document
    Nota = 8,          // remark
    Flecha = 9,        // prior payment
    Documento = 10,    // clickable link
};
}

// Colour numbers (blue × 65536 + green × 256 + red).
constexpr qint64 kBandaClara = 15073279;      // light yellow
constexpr qint64 kBandaMelocoton = 13168127;  // light peach
constexpr qint64 kLetraPagado = 8421504;      // grey
constexpr qint64 kLetraAbierto = 0;           // black
constexpr qint64 kLetraPredeterminada = -1;   // the grid's own text colour

// Band colour of the flag, and text colour of a document's paid flag.
qint64 ElijoColorFondo(bool bandaAlterna);
qint64 ElijoColorLetras(bool pagado);

// Payment-medium names of the ledger, by `TipoMecanismo` 0 to 12.
const QStringList& NombresMedios();
// The name of a code; the empty text outside 0 to 12.
QString NombreMedio(int codigo);
// The medium lists of the entry dialogs (list position = code).
const QStringList& TextosMedios();
constexpr int kMedioRetencion = 5;
constexpr int kMedioNotaCredito = 6;
constexpr int kMedioAbonoPrevio = 10;

// Amount texts of the ledger: "#,##0.00" from cents, and cents from such a
// text (an empty or unreadable text is 0; for checks of shown texts only:
// the rules read the values kept beside the texts).
QString TextoMonto(Centavos c);
Centavos CentavosDe(const QString& texto);
// Dates as the ledger writes them ("dd/MM/yyyy") and reads them back.
QString TextoFecha(const QDate& d);
QDate FechaDeTexto(const QString& texto);
// A tax rate as plain number text with the decimal comma (0.16 -> "0,16"),
// whole and never with an exponent (0.00001 -> "0,00001").
QString TextoTasa(double tasa);
// A stored medium code as the ledger shows it: its name; a code the list
// has not (a number outside 0 to 12, a text) as stored with " (no existe)";
// NULL empty.
QString TextoMedio(const QVariant& guardado);

class LibroCuentas {
public:
    LibroCuentas();

    // ---- Shape, as the grid's: Rows counts the header row.
    int Rows() const { return int(filas_.size()); }
    // Cuts back or grows (new rows empty). Never below the header row.
    void SetRows(int n);
    // Adds an empty row at the end and returns its index.
    int AgregoFila();
    // Inserts an empty data row at index `fila` (1 to Rows()).
    void InsertoFila(int fila);

    // ---- Cells. Out-of-range cells read empty and ignore writes.
    QString TextMatrix(int fila, int col) const;
    // A text alone: the cell holds no value (Monto and Clave read 0).
    void SetTextMatrix(int fila, int col, const QString& texto);

    // ---- Values kept beside their texts. The rules read these, never the
    // text a cell shows. An amount shows "#,##0.00", a key its decimal text,
    // a tax rate its plain number text with the decimal comma.
    void SetMonto(int fila, int col, Centavos c);
    Centavos Monto(int fila, int col) const;
    void SetClave(int fila, int col, qint64 valor);
    qint64 Clave(int fila, int col) const;
    void SetTasa(int fila, double tasa);
    double Tasa(int fila) const;

    // ---- A row's kind and flags, kept as values and shown as the texts of
    // their columns: the kind (column 2), paid (3: "1"/"0"), selected
    // (4: "1"/"0"), invoice or debit note (33: "F"/"D"), local series (30:
    // "1" or nothing) and, on a payment line, the retentions it stands for.
    void SetClase(int fila, ClaseFila clase);
    ClaseFila Clase(int fila) const;
    void SetPagado(int fila, bool pagado);
    void SetMarca(int fila, bool marcada);
    void SetLetra(int fila, bool factura);
    void SetLocal(int fila, bool local);
    bool EsLocal(int fila) const { return Valida(fila, ColCxC::Local) && filas_[fila].valores[ColCxC::Local] != 0; }
    void SetRetenciones(int fila, int retenciones);
    // A document as the messages name it ("La factura 000123"), kept from
    // the load; without one, its code names it.
    void SetNombre(int fila, const QString& nombre);
    QString Nombre(int fila) const;
    int Retenciones(int fila) const { return Valida(fila, 0) ? filas_[fila].retenciones : 0; }
    // A document's stored row as the load read it: what a payment on it
    // compares with the row stored at the moment of the payment.
    void SetLeido(int fila, const TablaVentas::FilaCobro& leido);
    TablaVentas::FilaCobro Leido(int fila) const;

    // ---- Values of a row that its texts show: its date (column 7), the
    // order number of an invoice (9), a payment's medium (13, -1: none), a
    // line's or prior payment's `CódigoExterno` (31, nothing: none), a prior
    // payment's whole description (27) and whether it is still pending (8).
    void SetFecha(int fila, const QDate& fecha);
    QDate Fecha(int fila) const;
    void SetPedido(int fila, const QString& pedido);
    QString Pedido(int fila) const;
    // `guardado`, when given, is the stored code the cell shows (TextoMedio).
    void SetMedio(int fila, int medio, const QVariant& guardado = {});
    int Medio(int fila) const;
    void SetExterno(int fila, qint64 externo);
    std::optional<qint64> Externo(int fila) const;
    void SetDescripcion(int fila, const QString& descripcion);
    QString Descripcion(int fila) const;
    void SetPrevioPendiente(int fila, bool pendiente);
    bool PrevioPendiente(int fila) const;

    int Picture(int fila, int col) const;  // 0: none
    void SetPicture(int fila, int col, int imagen);
    qint64 BackColor(int fila) const;
    qint64 ForeColor(int fila) const;  // kLetraPredeterminada: the grid's own

    // ---- Row painting: the back colour of every cell of a row, recorded in
    // column 22; the text colour of every cell of a row.
    void PintoFila(int fila, qint64 color);
    void PintoLetrasFila(int fila, qint64 color);

    // ---- Layout and running balance.
    // Header row only, header texts of row 0.
    void MontoEncabezado();
    // Column 20 of every data row: the balance after the row.
    void CalculoSaldo();

    // ---- Reading conventions, on the values kept beside the texts.
    bool EsDocumento(int fila) const { return Clase(fila) == ClaseFila::Documento; }
    bool EsAbono(int fila) const { return Clase(fila) == ClaseFila::Abono; }
    bool EsAbonoPrevio(int fila) const { return Clase(fila) == ClaseFila::AbonoPrevio; }
    bool Abierto(int fila) const { return EsDocumento(fila) && Valor(fila, ColCxC::Pagado) == 0; }
    bool Marcado(int fila) const { return Valor(fila, ColCxC::Marca) != 0; }
    bool EsFactura(int fila) const { return Valor(fila, ColCxC::Letra) == 'F'; }
    bool EsNotaDebito(int fila) const { return Valor(fila, ColCxC::Letra) == 'D'; }
    // What a document still owes: column 18 minus column 21.
    Centavos Pendiente(int fila) const { return Monto(fila, ColCxC::Debe) - Monto(fila, ColCxC::Abonado); }
    // The document row a payment row belongs to (the nearest document row
    // above it); 0 when there is none.
    int DocumentoDe(int fila) const;

    // The band flag: flips after each document and prior-payment row.
    bool BandaAlterna = false;

    // What the last load left out and why (a stored amount out of range),
    // one line per document or payment, for the clerk.
    QStringList Avisos;

private:
    struct Fila {
        std::array<QString, ColCxC::kColumnas> textos;
        std::array<qint64, ColCxC::kColumnas> valores{};
        double tasa = 0;
        int retenciones = 0;
        QString nombre;
        TablaVentas::FilaCobro leido;
        QDate fecha;
        QString pedido;
        int medio = -1;
        std::optional<qint64> externo;
        QString descripcion;
        bool previoPendiente = false;
        std::array<int, ColCxC::kColumnas> imagenes{};
        qint64 fondo = 0xFFFFFF;
        qint64 letra = kLetraPredeterminada;
    };
    bool Valida(int fila, int col) const { return fila >= 0 && fila < Rows() && col >= 0 && col < ColCxC::kColumnas; }
    qint64 Valor(int fila, int col) const { return Valida(fila, col) ? filas_[fila].valores[col] : 0; }
    void FijoValor(int fila, int col, qint64 valor, const QString& texto);
    QVector<Fila> filas_;
    // The text of the last rate written (SetTasa).
    double ultimaTasa_ = 0;
    QString textoUltimaTasa_;
};

// Header texts and widths (twips) of the 35 columns.
const QStringList& TitulosLibro();
const QVector<int>& AnchosLibro();
