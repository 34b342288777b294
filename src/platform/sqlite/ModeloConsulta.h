#pragma once
// The query the data-bound grid shows, without widgets.
//
// ModeloConsulta shows the rows of an SQL source over a database file without
// reading them all: it counts them, then reads the pages the view asks for
// (each page read whole and its statement finished), so half a million rows
// open at once. Sorting and filtering wrap the source in an outer query whose
// column positions, operators and bound values come from the program, never
// from typed SQL. Changes typed into cells are written to the source's table
// by its key when the user leaves the row, or handed with the row as it was
// shown to the rules of that table when the caller gives them.
#include "platform/sqlite/ConsultaSQLite.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QMap>
#include <QSet>
#include <functional>
#include <memory>
#include <optional>

// The role that gives, for a marked cell (ModeloConsulta::Marcada), the
// value stored now as the cell shows it.
inline constexpr int kRolGuardadoAjeno = Qt::UserRole + 1;

// What the grid asks of its source: the statements are built by the table
// layer (tables/ConsultaDatos.h), which the base library does not link; the
// program hands them to the grid once (FijarSentenciasFilas) when it fixes
// its paths. The grid binds the values in the order of the marks: the
// source's, the conditions', then the page's.
struct PedidoFilas {
    QString origen;
    int limite = 0;  // above 0: the source's first rows only, that many
    struct Condicion {
        QString columna;
        QString operador;    // "=", "<>", "<", "<=", ">", ">=", "LIKE" (with "\" as escape)
        bool texto = false;  // compared without letter case
    };
    QVector<Condicion> condiciones;
    QVector<QPair<int, bool>> orden;  // column (from 0) and descending; the first decides
    QString clave;                    // the key column when pages go by it (no other order)
};
enum class PaginaFilas {
    Desplazada,        // LIMIT ? OFFSET ? over every row in order
    TrasClave,         // the rows past a key: key, count
    AntesDeClave,      // the rows below a key, last first: key, count
    PrimerasPorClave,  // by key from the start: count, offset
    UltimasPorClave,   // by key from the end, last first: count, offset
};
class SentenciasFilas {
public:
    virtual ~SentenciasFilas() = default;
    // Every row, filtered and sorted (by the key when pages go by it).
    virtual QString Filas(const PedidoFilas& p) const = 0;
    virtual QString Cuenta(const PedidoFilas& p) const = 0;
    virtual QString Pagina(const PedidoFilas& p, PaginaFilas modo) const = 0;
    // The count of a chunk of the rows in the key's order (pages by key):
    // count and last key of the first `?` rows, or (trasClave) of the
    // first `?` rows past a key (key, count).
    virtual QString CuentaPorClave(const PedidoFilas& p, bool trasClave) const = 0;
    // Whether the source sets an order of its own.
    virtual bool OrdenPropio(const QString& origen) const = 0;
};
// The statements the grids use; reading throws ErrorDatos while none are set.
void FijarSentenciasFilas(std::shared_ptr<const SentenciasFilas> sentencias);

// How a column's values are shown.
enum class FormatoColumna { Normal, SiNo, Monto, Cantidad };

class ControlSentencia;

class ModeloConsulta : public QAbstractTableModel {
    struct Filtro {
        int columna;
        QString operador;
        QVariant valor;
    };

public:
    explicit ModeloConsulta(QObject* parent = nullptr);

    // ---- Source. The SQL is a program constant or the database tool's own
    // statement; values are bound.
    // A límite above 0 shows only the source's first rows, that many (a saved
    // query the clerk typed may have no end).
    void FijarOrigen(const QString& ruta, const QString& sql, const QVariantList& valores = {},
                     const QString& tablaBase = QString(), int limite = 0);
    // Sets a new source and reads it; when it fails, throws and keeps the
    // earlier source and rows.
    void AbrirOrigen(const QString& ruta, const QString& sql, const QVariantList& valores = {},
                     const QString& tablaBase = QString(), int limite = 0);
    int Limite() const { return limite_; }
    QString DatabaseName() const { return ruta_; }
    QString RecordSource() const { return sql_; }
    bool TieneOrigen() const { return !sql_.trimmed().isEmpty(); }
    // Counts the rows again and forgets the pages read (sort and filters stay).
    void Refresh();
    int RecordCount() const { return total_; }
    // The rows the view is given at once: Qt's view costs some time for each
    // row it is given (a tenth of a second for a million, more on a busy machine), so over millions
    // of rows it gets them in steps of this many, one at each turn of the
    // event loop, and the window paints between two of them. The count is
    // the source's from the start; the new row comes after the last step.
    static constexpr int kFilasPorPaso = 250000;
    int FilasEnVista() const { return vista_; }
    const MetadatosConsulta& Metadatos() const { return meta_; }
    QStringList Campos() const;

    // ---- Sorting and filtering; each adds to what the rows already have.
    // Sorts by a column; an earlier sort breaks the ties.
    void Ordenar(int columna, bool descendente);
    // Keeps the rows whose column compares with the value. Operators: "=",
    // "<>", "<", "<=", ">", ">=", and "LIKE" (the value is then a pattern
    // with "\" as escape). A text typed for a number column is compared as a
    // number. Texts compare without letter case.
    void Filtrar(int columna, const QString& operador, const QString& valor);
    void QuitarFiltrosYOrden();
    int Filtros() const { return filtros_.size(); }

    // ---- The same, read apart: a reading of the rows is made here on the
    // window's thread, read on another (Leer, which the window can stop),
    // and taken (Aplicar) only once it read to its end, so that a read
    // stopped or failed leaves the rows, their filters and sort as they were.
    class Lectura {
    public:
        // Counts the rows and reads the first page on a connection of the
        // calling thread's own to the file, under the stop and the time
        // bound of `control` (the comparisons of the program's order
        // inside them too). Rows in the order of their key are counted in
        // chunks of about kMilisegundosTramoCuenta, and a page of long rows
        // is read in chunks of a bounded size, each chunk a short read
        // transaction under a bound of its own, so another station's save
        // waits for one chunk at most. The count and the rows are one state
        // of the file: when another connection committed between two
        // chunks, they are read again; the last try reads them in one read
        // transaction. Throws ErrorDatos; a stopped read throws it as
        // well, and the control says why.
        void Leer(ControlSentencia& control);
        // How many read transactions and tries the last Leer took.
        int Tramos() const { return tramos; }
        int Intentos() const { return intentos; }
        // Called on the reading thread after each chunk that read to its end
        // (a test commits there on another connection).
        std::function<void()> trasTramo;
        // Tries before the last, in one read, and the aim of a count's chunk.
        static constexpr int kIntentosPorTramos = 2;
        static constexpr int kMilisegundosTramoCuenta = 40;

    private:
        friend class ModeloConsulta;
        QString ruta;
        MetadatosConsulta meta;
        QVector<Filtro> filtros;
        QVector<QPair<int, bool>> orden;
        QString sqlCuenta;  // empty: no count (no source, or one page alone)
        QVariantList valoresCuenta;
        QString sqlPagina;  // empty too: no source, no rows
        QVariantList valoresPagina;
        PaginaFilas modoPagina = PaginaFilas::Desplazada;
        int total = 0;
        QVector<QVector<QVariant>> primera;  // the page read
        // The count in chunks (empty: in one statement): from the first
        // row, and past a key; the values are valoresCuenta's, then the
        // key and the chunk's rows.
        QString sqlCuentaPrimeras;
        QString sqlCuentaTras;
        int tramos = 0;
        int intentos = 0;
        // One try: true when every chunk read one state (always, in one read).
        bool LeoUnaVez(ControlSentencia& control, bool porTramos);
        // One page alone (PaginaAparte): which, whether it was read last
        // row first, and the rows it belongs to.
        int pagina = 0;
        bool alReves = false;
        int generacion = 0;
        // The source's columns read apart too (Abriendo, DeNuevo), first,
        // and the statements made from them there: preparing the source
        // reads the file's schema, which may wait for another station's lock.
        bool columnasAparte = false;
        QString fuente;
        QVariantList valoresFuente;
        QString tablaFuente;
        int limiteFuente = 0;
        // A new source (Abriendo): taken with the rows.
        bool origenNuevo = false;
        QString sqlOrigen;
        QVariantList valoresOrigen;
        QString tablaBase;
        int limite = 0;
    };
    // The rows of a new source (as AbrirOrigen takes it), its columns read
    // with them; Aplicar then takes the source with them. Throws ErrorDatos.
    Lectura Abriendo(const QString& ruta, const QString& sql, const QVariantList& valores = {}, const QString& tablaBase = QString(),
                     int limite = 0) const;
    // The rows with one more filter (as Filtrar takes it) or sort (as
    // Ordenar), or as they are (Refresh: the columns read again with them);
    // nothing for a column the rows do not have. Throws ErrorDatos.
    std::optional<Lectura> ConFiltro(int columna, const QString& operador, const QString& valor) const;
    std::optional<Lectura> ConOrden(int columna, bool descendente) const;
    Lectura DeNuevo() const;
    // Shows what a reading read: its rows, filters and sort.
    void Aplicar(Lectura&& lectura);

    // ---- Pages past the first read apart (the grid viewer's): with a
    // function set, such a page not read yet shows its rows empty and is
    // asked of it once, from the event loop (never inside data()); it reads
    // PaginaAparte on another thread (Lectura::Leer, under the stop and the
    // time bound) and hands what it read to TomarPagina. A page it could
    // not read stays empty until the rows are read again (Refresh, Aplicar).
    // Valor reads a page on the calling thread as before.
    void FijarPaginasAparte(std::function<void(int pagina)> pedir) { pedirPagina_ = std::move(pedir); }
    // The page as it would be read now; nothing when it is read already or
    // has no rows.
    std::optional<Lectura> PaginaAparte(int pagina) const;
    // Takes a page read apart, unless the rows were read again since.
    void TomarPagina(Lectura&& lectura);
    // A page asked but not read (the viewer was reading something else):
    // asked again when its rows are next shown.
    void OlvidarPedida(int pagina);

    // ---- Display.
    void FijarFormato(int columna, FormatoColumna formato);
    FormatoColumna Formato(int columna) const { return formatos_.value(columna, FormatoColumna::Normal); }
    QString TextoValor(int columna, const QVariant& valor) const;
    // The value of a cell of the result (row 0 first).
    QVariant Valor(int fila, int columna) const;

    // ---- Changes (as the grid allows them).
    bool AllowAddNew = true;
    // Turns the new row after the last one on or off; the rows read stay.
    void PermitirAgregar(bool permitir);
    bool AllowDelete = true;
    bool AllowUpdate = true;
    bool Actualizable() const { return meta_.Actualizable(); }
    // The row whose typed changes are not written yet (-1: none).
    int FilaPendiente() const { return filaPendiente_; }
    // Writes the pending row (update, or insert for the new row at the end).
    void ConfirmarFila();
    void DescartarFila();
    void EliminarFila(int fila);
    // Where the rows' changes go: the file's ordinary connection unless the
    // caller routes them through one of its own (the database tool's guarded
    // connection). The writer returns the rows the statement changed and
    // throws ErrorDatos. A changed or deleted row is written only while its
    // table's fields the grid shows still hold what the grid showed (the
    // statement says so itself); otherwise nothing is written and
    // FilaCambiadaAfuera refuses it, as for the rules below.
    using Escritor = std::function<int(const QString& sql, const QVariantList& valores)>;
    void FijarEscritor(Escritor escritor) { escritor_ = std::move(escritor); }
    // A changed row of a table whose rules write it: the row as it was read
    // (every column of the source) and the typed changes by column, each
    // converted for its column. The rules compare the stored row with the
    // one read and throw ErrorDatos to refuse; false: the clerk declined.
    // Either way the row shows again what is stored, except after a refusal
    // because another station changed the row (FilaCambiadaAfuera): the row
    // stays pending, the cells the clerk typed keep their text, every other
    // cell shows the row as stored now (read again by its key), the cells
    // whose stored value moved are marked, and the next confirm hands the
    // rules the row as stored now with the typed cells. A row deleted
    // meanwhile (or no longer in the source) leaves the rows. A new row is
    // not handed over.
    using Guardado = std::function<bool(const QVector<QVariant>& leida, const QMap<int, QVariant>& cambios)>;
    void FijarGuardado(Guardado guardado) { guardado_ = std::move(guardado); }
    // Whether a cell of the pending row holds a value another station stored
    // since the row was read; `guardado` gets that value as the cell shows it.
    bool Marcada(int fila, int columna, QString* guardado = nullptr) const;
    // The empty row after the last one, where a new row is typed.
    bool EsFilaNueva(int fila) const { return AllowAddNew && Actualizable() && fila == total_; }

    // ---- The reads that follow the clerk's own writes, read apart (the
    // grid viewer's): with a function set, the recount after a new or a
    // deleted row (its count and first page, as Refresh and a Lectura) and
    // the read by key of a row whose write was refused because another
    // station changed it are handed to it. It runs `lee` on another thread
    // under the stop and the time bound, the window painting meanwhile,
    // waits for its end and says whether it read to its end (when not, it
    // told the clerk why). A recount that did not leaves the rows as they
    // were (the row written no longer pending); a refused row not read
    // again stays pending with the typed cells over the row as it was
    // shown, unmarked, and its next confirm is refused and read again.
    // Without a function both are read on the calling thread as before.
    using LectorAparte = std::function<bool(const QString& que, const std::function<void(ControlSentencia&)>& lee)>;
    void FijarLecturasAparte(LectorAparte lector) { lector_ = std::move(lector); }

    // Streams every row of the sorted and filtered result, in order.
    void Recorrer(const std::function<void(const QVector<QVariant>&)>& porFila) const;

    // ---- Every row of the sorted and filtered result read apart (the
    // export): made here, read on another thread (Leer) in short reads,
    // each a statement of its own under the stop and the time bound that
    // ends after a quarter of a second or some thousand rows, so the other
    // stations commit between two of them. The rows go by the key when the
    // pages do (each read goes on past the last key), else by position.
    class Recorrido {
    public:
        // Hands every row, in order, to `porFila`. Throws ErrorDatos; a
        // stopped read throws it as well, and the control says why.
        void Leer(ControlSentencia& control, const std::function<void(const QVector<QVariant>&)>& porFila) const;

    private:
        friend class ModeloConsulta;
        QString ruta;
        int columnas = 0;
        int clave = -1;         // the key's column when the reads go by it
        QString sqlPrimeras;    // by key: count, offset; by position: count, offset
        QString sqlTras;        // by key: last key, count
        QVariantList valores;
    };
    Recorrido RecorridoAparte() const;

    // QAbstractTableModel
    int rowCount(const QModelIndex& padre = QModelIndex()) const override;
    int columnCount(const QModelIndex& padre = QModelIndex()) const override;
    QVariant data(const QModelIndex& i, int rol) const override;
    QVariant headerData(int seccion, Qt::Orientation o, int rol) const override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    bool setData(const QModelIndex& i, const QVariant& valor, int rol) override;

private:
    // What is asked of the source (with the values to bind), with these
    // filters in place of the grid's own when given.
    PedidoFilas Pedido(QVariantList& valores, const QVector<Filtro>* filtros = nullptr) const;
    // The same over the given columns, filters and sort.
    PedidoFilas PedidoDe(const MetadatosConsulta& meta, const QVector<Filtro>& filtros, const QVector<QPair<int, bool>>& orden,
                         QVariantList& valores) const;
    static PedidoFilas PedidoDe(const QString& sql, const QVariantList& valoresOrigen, int limite, const MetadatosConsulta& meta,
                                const QVector<Filtro>& filtros, const QVector<QPair<int, bool>>& orden, QVariantList& valores);
    // The filter as Filtrar keeps it; nothing for a column the rows do not have.
    std::optional<Filtro> FiltroDe(int columna, const QString& operador, const QString& valor) const;
    Lectura LecturaDe(MetadatosConsulta meta, QVector<Filtro> filtros, QVector<QPair<int, bool>> orden) const;
    static Lectura LecturaDe(const QString& ruta, const QString& sql, const QVariantList& valores, int limite, MetadatosConsulta meta,
                             QVector<Filtro> filtros, QVector<QPair<int, bool>> orden);
    // A reading of a source whose columns are read apart with its rows.
    static Lectura ConColumnasAparte(const QString& ruta, const QString& sql, const QVariantList& valores, const QString& tablaBase,
                                     int limite, QVector<Filtro> filtros, QVector<QPair<int, bool>> orden);
    // The row of the source (sort and filters kept) whose key is `clave`,
    // read on a connection of its own under a stop and a time bound, in one
    // short read transaction; `fila` is nothing when the source no longer
    // has it.
    struct LecturaFila {
        QString ruta;
        QString sql;
        QVariantList valores;
        int columnas = 0;
        std::optional<QVector<QVariant>> fila;
        void Leer(ControlSentencia& control);
    };
    // Nothing when the rows have no key or the key is empty.
    std::optional<LecturaFila> FilaPorClave(const QVariant& clave) const;
    // The same read here, on the calling thread.
    std::optional<QVector<QVariant>> LeoFilaPorClave(const QVariant& clave) const;
    // After a refusal of the rules because the row changed elsewhere: takes
    // the row as stored now as the pending row's copy (Tomada); Ausente
    // when the source no longer has it; Detenida when its read apart
    // stopped or failed (the pending row as it was).
    enum class Releida { Tomada, Ausente, Detenida };
    Releida TomoGuardada();
    // Counts the rows again after a write of the clerk's: apart when the
    // viewer reads so (FijarLecturasAparte), else Refresh.
    void Recuento();
    // Whether the rows are read in the order of the table's integer key (no
    // sort of the user's, none in the source), so a page is found by the key
    // of a page beside it, or counted from the nearer end, instead of making
    // SQLite step over every row before it.
    bool PaginasPorClave() const;
    static bool PaginasPorClave(const MetadatosConsulta& meta, const QVector<QPair<int, bool>>& orden, const QString& sql);
    // What reads a page: its statement, values, and whether it reads the
    // last row first.
    void PedidoPagina(int pagina, QString& sql, QVariantList& valores, bool& alReves, PaginaFilas* modo = nullptr) const;
    QVector<QVector<QVariant>> LeoPagina(int pagina) const;
    void GuardoPagina(int pagina, QVector<QVector<QVariant>>&& filas) const;
    // The row when its page is read; `aparte`: a page past the first not
    // read yet is asked of the viewer's function instead of read here.
    const QVector<QVariant>* Fila(int fila, bool aparte = false) const;
    QVariant Clave(int fila) const;

    // Gives the view its next step of rows, and asks for the one after it,
    // while the rows are those read at `generacion`.
    void Crezco(int generacion);
    void PidoCrecer();
    int vista_ = 0;  // the rows the view has (rowCount, without the new row)

    QString ruta_;
    QString sql_;
    QVariantList valores_;
    QString tablaBase_;
    int limite_ = 0;
    MetadatosConsulta meta_;
    int total_ = 0;
    QVector<QPair<int, bool>> orden_;  // newest first
    QVector<Filtro> filtros_;
    QHash<int, FormatoColumna> formatos_;
    static constexpr int kPagina = 256;
    static constexpr int kPaginasGuardadas = 64;
    mutable QHash<int, QVector<QVector<QVariant>>> paginas_;
    mutable QVector<int> usoPaginas_;
    std::function<void(int)> pedirPagina_;
    mutable QSet<int> pedidas_;  // pages asked apart and not taken since the rows were read
    int generacion_ = 0;         // counts the times the rows were read again
    int filaPendiente_ = -1;
    QMap<int, QVariant> pendientes_;
    QVector<QVariant> leidaPendiente_;  // the pending row as it was shown (or stored at the last refusal)
    QVariant clavePendiente_;
    QHash<int, QString> marcas_;  // cells of the pending row whose stored value moved: that value's text
    Escritor escritor_;
    Guardado guardado_;
    LectorAparte lector_;
    void OlvidoFila(int fila);
    // Forgets the pages read, those asked for (a later answer is not taken),
    // the row being edited and the marks: the rows are read anew.
    void OlvidoLeido();
    int Escribo(const QString& sql, const QVariantList& valores);
    // " AND <field> IS ?" for each field of the table the grid shows (the
    // key aside), their values in `fila` added to `valores`.
    QString CondicionMostrada(const QVector<QVariant>& fila, QVariantList& valores) const;
    // The refusal of a write that changed no row: the row as stored now
    // (or its absence), with the fields that moved named.
    [[noreturn]] void RechazoCambiada(QVector<QVariant> mostrada, const QVariant& clave, bool pendiente);
};
