#pragma once
// The data control of the data-bound windows and its bound controls.
//
// A ControlDatos holds the rows of its record source (an SQL text over a
// database file, with bound values) read whole at Refresh, a current row, and
// the add/edit buffer of one row. It writes a row back to the one table the
// source reads from (or the table named with SetTablaBase), by that table's
// key, with bound values. Bound text boxes and check boxes show a field of the
// current row and write it back on UpdateRecord; bound lists and combos show
// one field of every row.
//
// Methods called by code throw ErrorDatos; failures of the control's own
// buttons raise the Error signal instead (and show the message unless a
// handler sets the response to vbDataErrContinue).
#include "platform/sqlite/ConsultaSQLite.h"
#include "platform/sqlite/ReglasTablaDatos.h"
#include "platform/numeros/ValoresCaja.h"

#include <exception>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class ControlDatos;
class QLabel;

// EditMode values.
enum { dbEditNone = 0, dbEditInProgress = 1, dbEditAdd = 2 };
// Actions of the Validate signal.
enum {
    vbDataActionMoveFirst = 1,
    vbDataActionMovePrevious = 2,
    vbDataActionMoveNext = 3,
    vbDataActionMoveLast = 4,
    vbDataActionAddNew = 5,
    vbDataActionUpdate = 6,
    vbDataActionDelete = 7,
    vbDataActionFind = 8,
    vbDataActionBookmark = 9,
    vbDataActionClose = 10,
};
// Responses of the Error signal.
enum { vbDataErrContinue = 0, vbDataErrDisplay = 1 };

// A control that shows one field of its data control's current row.
class Enlazado {
public:
    virtual ~Enlazado();
    void SetDataSource(ControlDatos* fuente);
    ControlDatos* DataSource() const { return fuente_; }
    void SetDataField(const QString& campo) { campo_ = campo; }
    const QString& DataField() const { return campo_; }
    // Whether the user or the window changed the value since it was shown.
    virtual bool DataChanged() const = 0;
    // Shows a value (Null shows empty).
    virtual void MostrarValor(const QVariant& valor) = 0;
    // The stored value is now this; what the box shows stays (the clerk's
    // typing), and DataChanged compares with it from now on.
    virtual void TomarGuardado(const QVariant& valor) = 0;
    // The value to write back.
    virtual QVariant ValorEditado() const = 0;
    // The widget that carries the mark of a value another station changed.
    virtual QWidget* Caja() { return dynamic_cast<QWidget*>(this); }
    // How the place shows a stored value (the mark's tip names it so).
    virtual QString TextoDe(const QVariant& valor) const { return TextoDeValor(valor, ClaseValor::Texto); }

private:
    QPointer<ControlDatos> fuente_;
    QString campo_;
};

class ControlDatos : public QWidget {
    Q_OBJECT
public:
    explicit ControlDatos(QWidget* parent = nullptr);
    ~ControlDatos() override;

    // ---- Source.
    QString DatabaseName() const { return base_; }
    void SetDatabaseName(const QString& ruta) { base_ = ruta; }
    QString RecordSource() const { return origen_; }
    // The SQL is a program constant; values go in as bound "?" parameters.
    void SetRecordSource(const QString& sql, const QVariantList& valores = {});
    QVariantList Valores() const { return valores_; }
    // The same rows without the source's filter: a row saved or read again
    // is read through it, so a row the filter no longer takes stays in the
    // result with every column the source computes. Cleared by
    // SetRecordSource; without it the row is read through the source.
    void SetOrigenFila(const QString& sql, const QVariantList& valores = {});
    // The table rows are written to, when the source's own cannot be told.
    void SetTablaBase(const QString& tabla) { tablaForzada_ = tabla; }
    // The rules of the table that Update and Delete write through, in place
    // of the control's own statements.
    void SetReglas(std::shared_ptr<ReglasTablaDatos> reglas) { reglas_ = std::move(reglas); }
    bool ReadOnly() const { return soloLectura_; }
    void SetReadOnly(bool soloLectura) { soloLectura_ = soloLectura; }
    void SetCaption(const QString& texto);
    QString Caption() const;
    // For a control kept below its window's visible area: its arrows are
    // no stops of Tab, which would otherwise lose the focus out of sight.
    void FueraDeVista();

    // Runs the source again and reads its rows; the first becomes current.
    void Refresh();
    // Refresh of several controls over one database file, their sources
    // read in one read transaction (one state of the file), each control
    // taking its rows after it, in order, so no handler of theirs runs while
    // the file is held. Each control's failure, in order (null when its read
    // went well; a failed control keeps its rows).
    static QVector<std::exception_ptr> RefrescoJuntos(const QVector<ControlDatos*>& controles);
    // A bound on the rows Refresh reads, for a source the program does not
    // write (a saved query the clerk typed): at most that many rows and
    // kMegasFilasLeídas of values; HayMásFilas then says the source has
    // more. 0, the default, reads every row.
    void FijarLimiteFilas(int filas) { limiteFilas_ = filas; }
    int LimiteFilas() const { return limiteFilas_; }
    // The same with rows of its source read elsewhere (the database tool
    // reads them on a thread of its own, where they can be stopped): the
    // columns are read from the source, the rows are these.
    void CargarFilas(QVector<QVector<QVariant>> filas, bool hayMas);
    // The same with the source's columns read there too (LeoMetadatos).
    void CargarFilas(MetadatosConsulta meta, QVector<QVector<QVariant>> filas, bool hayMas);
    // Whether the last read stopped at the bound: the source has more rows.
    bool HayMasFilas() const { return hayMas_; }
    // Copies another control's source (database, SQL, values, table) and refreshes.
    void CopiarOrigen(const ControlDatos& otro);

    // ---- The recordset.
    int RecordCount() const { return filas_.size(); }
    bool BOF() const { return bof_; }
    bool Eof() const { return eof_; }  // the recordset's EOF
    bool HayActual() const { return actual_ >= 0; }
    int AbsolutePosition() const { return actual_; }
    bool Updatable() const { return !soloLectura_ && meta_.Actualizable(); }
    QStringList FieldNames() const;
    int FieldCount() const { return meta_.columnas.size(); }
    const MetadatosConsulta& Metadatos() const { return meta_; }
    // A field of the current row (of the buffer while adding or editing).
    QVariant Fields(const QString& campo) const;
    // Writes a field into the add/edit buffer.
    void SetField(const QString& campo, const QVariant& valor);
    // A field of any row, for lists (row 0 first).
    QVariant Valor(int fila, const QString& campo) const;
    QVariant Valor(int fila, int columna) const;

    // ---- Moving.
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    // Makes the first row whose field equals the value current (text
    // compared without letter case); NoMatch tells whether none did.
    bool FindFirst(const QString& campo, const QVariant& valor);
    bool NoMatch() const { return noEncontrado_; }
    // A bookmark names a row for as long as the rows are not read again.
    int Bookmark() const;
    void SetBookmark(int marca);
    int BookmarkAt(int fila) const;
    int RowOfBookmark(int marca) const;
    // The bookmark of the row last added or changed; -1 when none.
    int LastModified() const { return ultimaModificada_; }

    // ---- Changes.
    int EditMode() const { return modo_; }
    void AddNew();
    void Edit();
    // Writes the buffer (only the fields set) to the table. A refusal of the
    // table's rules (FilaCambiadaAfuera) is thrown after the control took the
    // row as stored now as its copy: the edit stays open, every bound box the
    // clerk did not change shows the stored value, the typed ones keep their
    // text, and each box whose stored value moved is marked; a row gone
    // leaves the rows and the edit ends.
    void Update();
    void CancelUpdate();
    void Delete();
    // Writes the bound controls that changed into the buffer (starting an edit
    // of the current row when none is open) and saves it.
    void UpdateRecord();
    // Shows the current row again in the bound controls.
    void UpdateControls();

signals:
    void Reposition();
    void Validate(int action, int* save);
    void Error(int dataErr, const QString& description, int* response);
    // The rows changed (refresh, add, change, delete): lists fill again.
    void RowsChanged();
    // A save or a deletion was refused and the current row is now the row as
    // stored (the bound boxes show it where the clerk did not type): a window
    // shows again what it derives from the bound boxes.
    void Tomada();

private:
    friend class Enlazado;
    struct Fila {
        int marca;
        QVector<QVariant> valores;
    };
    void Agregar(Enlazado* e);
    void Quitar(Enlazado* e);
    void Posicionar(int fila, int accion);
    void Mostrar();
    int ColumnaObligada(const QString& campo) const;
    QVector<QVariant> LeoFila(QSqlDatabase& db, const QVariant& clave) const;
    // The table fields of the current row the window showed (its bound
    // controls) and those the edit writes, as they were read.
    QVariantMap FilaLeida() const;
    void Propia(const std::function<void()>& accion);
    void TomoGuardada(QSqlDatabase& db, const FilaCambiadaAfuera& e);
    void ComprueboActual() const;
    void TomoFilas(MetadatosConsulta meta, QVector<Fila> filas, bool hayMas);
    // What Refresh reads, nothing shown yet.
    struct Lectura {
        MetadatosConsulta meta;
        QVector<Fila> filas;
        bool hayMas = false;
    };
    Lectura Leo();

    QString base_;
    QString origen_;
    QVariantList valores_;
    QString origenFila_;
    QVariantList valoresFila_;
    QString tablaForzada_;
    bool soloLectura_ = false;
    MetadatosConsulta meta_;
    QVector<Fila> filas_;
    int actual_ = -1;
    int posicionBorrada_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    bool noEncontrado_ = false;
    bool hayMas_ = false;
    int limiteFilas_ = 0;
    int siguienteMarca_ = 1;
    int ultimaModificada_ = -1;
    int modo_ = dbEditNone;
    QVector<QVariant> bufer_;
    QVector<bool> sucio_;
    QList<Enlazado*> enlazados_;
    QLabel* rotulo_;
    std::shared_ptr<ReglasTablaDatos> reglas_;
};

// ---- Bound controls.

// Shows its field in the way of its kind (ValoresCaja.h); a text typed into
// it goes back as its kind's value. Its length limit bounds what the clerk
// types, never what it shows: a longer stored value shows whole.
// A stored text longer than a record's box holds at once (a line box's own
// bound, 32767 characters): laying out megabytes takes seconds at each
// paint, and a line box would cut it. Such a value shows its start
// (InicioTextoCelda, as a tooltip does) read-only; the box keeps the whole
// value, and gives it back whole while that start is what it shows. So does
// a value the box's editor would not give back as it came (a box of several
// lines turns a lone CR and a paragraph separator into its own line break),
// and a text whose stored bytes were no UTF-8 (read with U+FFFD in their place).
inline constexpr int kCaracteresCaja = 32767;
class LargoEnCaja {
public:
    // The text a box shows for `valor` (its start when it is long).
    QString Muestro(const QString& valor);
    // What the box gives back of what it shows, right after showing it: a
    // value it does not give back as it came is held as a long one is.
    void Devuelto(const QString& devuelto);
    bool Largo() const { return largo_; }
    // Read-only while it shows a long value (only if the box was not read-only already).
    void Bloqueo(bool soloLectura, const std::function<void(bool)>& fijar);

private:
    bool largo_ = false;
    bool bloqueada_ = false;
    QString entero_;
};

// Whether a bound box was edited since it showed the stored value: told by
// the box's change signal outside its own showing (the clerk's typing, or the
// window writing into it for the clerk), never by comparing what it shows
// with the stored value, which an editor may show otherwise (line breaks,
// separators, a long value's start): a box left alone is never written.
class TecleoCaja {
public:
    // Runs `muestro` (the box showing a stored value) as no edit, and starts afresh.
    void Mostrando(const std::function<void()>& muestro);
    // The box's change signal.
    void Cambio() {
        if (!mostrando_) tocada_ = true;
    }
    bool Tocada() const { return tocada_; }

private:
    bool mostrando_ = false;
    bool tocada_ = false;
};

class CajaEnlazada : public QLineEdit, public Enlazado {
public:
    explicit CajaEnlazada(QWidget* parent = nullptr);
    // Edited, and showing another text than it showed of the stored value.
    bool DataChanged() const override { return tecleo_.Tocada() && text() != texto_; }
    void MostrarValor(const QVariant& valor) override;
    void TomarGuardado(const QVariant& valor) override;
    QVariant ValorEditado() const override;
    QString TextoDe(const QVariant& valor) const override { return TextoDeValor(valor, clase_); }
    void FijarClase(ClaseValor clase) { clase_ = clase; }
    ClaseValor Clase() const { return clase_; }
    // The most characters the clerk types (0: no bound of its own).
    void FijarLimite(int caracteres);

private:
    QString mostrado_;  // the stored value's text
    QString texto_;     // what the box showed of it
    QVariant guardado_;
    ClaseValor clase_ = ClaseValor::Texto;
    int limite_ = 0;
    LargoEnCaja largo_;
    TecleoCaja tecleo_;
};

// Line breaks go back as the stored value had them: a value stored with
// CR LF (typed in the plant's earlier programs) keeps CR LF where the clerk
// edits it; a paragraph's no-break spaces and line separators stay.
class CajaEnlazadaMultilinea : public QPlainTextEdit, public Enlazado {
public:
    explicit CajaEnlazadaMultilinea(QWidget* parent = nullptr);
    bool DataChanged() const override { return tecleo_.Tocada() && Leido() != texto_; }
    void MostrarValor(const QVariant& valor) override;
    void TomarGuardado(const QVariant& valor) override;
    QVariant ValorEditado() const override;
    QString text() const { return toPlainText(); }
    void setText(const QString& t) { setPlainText(t); }

private:
    // The text the box holds, its line breaks as the stored value has them.
    QString Leido() const;
    QString mostrado_;
    QString texto_;  // Leido() right after showing the stored value
    QVariant guardado_;
    bool crlf_ = false;
    LargoEnCaja largo_;
    TecleoCaja tecleo_;
};

// A flag: set for any stored number but 0, clear for 0 and empty; a stored
// text that is no number shows as neither (partly checked), the text in its
// tip. A click from there sets it, and it takes two states from then on.
// Shows a stored flag in a check box as every flag shows (`MarcaGuardada`):
// set, clear, or, for a value that is neither, the third state with the
// stored value in the tip. Returns the state shown.
Qt::CheckState MuestroMarca(QCheckBox* casilla, const QVariant& valor);

class CasillaEnlazada : public QCheckBox, public Enlazado {
public:
    explicit CasillaEnlazada(const QString& texto = QString(), QWidget* parent = nullptr);
    // Clicked (or set by the window), and in another state than it showed.
    bool DataChanged() const override { return tecleo_.Tocada() && checkState() != mostrado_; }
    void MostrarValor(const QVariant& valor) override;
    void TomarGuardado(const QVariant& valor) override;
    QVariant ValorEditado() const override;
    QString TextoDe(const QVariant& valor) const override { return TextoDeValor(valor, ClaseValor::Marca); }

protected:
    void nextCheckState() override;

private:
    Qt::CheckState mostrado_ = Qt::Unchecked;
    QVariant guardado_;  // the stored value, written back while the box shows it as neither
    TecleoCaja tecleo_;
};

// A bound place shown and read through functions, for a field a window
// shows in its own way (a pair of option buttons, a combo's position, a date
// box): `valor` reads what the place shows as the field's value, `muestro`
// shows a stored value. Lives as a child of the widget given. A place whose
// change signal is given (Sigo) counts as changed only once edited after
// showing, and then when it reads another value than it showed.
class EnlazadoPor : public QObject, public Enlazado {
public:
    EnlazadoPor(QWidget* caja, const QString& campo, std::function<QVariant()> valor, std::function<void(const QVariant&)> muestro);
    template <class Emisor, class Senal>
    void Sigo(Emisor* emisor, Senal senal) {
        sigue_ = true;
        QObject::connect(emisor, senal, this, [this] { tecleo_.Cambio(); });
    }
    bool DataChanged() const override;
    void MostrarValor(const QVariant& valor) override;
    void TomarGuardado(const QVariant& valor) override { mostrado_ = valor; }
    QVariant ValorEditado() const override { return valor_(); }
    QWidget* Caja() override { return caja_; }

private:
    QPointer<QWidget> caja_;
    std::function<QVariant()> valor_;
    std::function<void(const QVariant&)> muestro_;
    QVariant mostrado_;
    bool sigue_ = false;
    TecleoCaja tecleo_;
};

class ModeloFilasDatos;

// A list of one field of every row of a data control (the data-bound list).
// Rows are as wide as the widest name, so the list scrolls sideways to it:
// by its scroll bar, and by Left and Right (a few characters at a time) and
// Ctrl+Left and Ctrl+Right (a list's width at a time); a name the list cuts
// also shows whole in its row's tooltip. A row paints, and is measured by,
// the start of its name (InicioTextoCelda), the tooltip a longer start:
// a stored name of megabytes freezes no list. Text() is the whole name.
class ListaEnlazada : public QListView {
    Q_OBJECT
public:
    explicit ListaEnlazada(QWidget* parent = nullptr);
    void SetRowSource(ControlDatos* fuente);
    void SetListField(const QString& campo);
    // Fills the list again from the rows of the data control.
    void ReFill();
    // The text of the selected entry; setting it selects the first entry
    // with that text (none when no entry has it).
    QString Text() const;
    void SetText(const QString& texto);
    // The bookmark of the selected entry's row; -1 when none.
    int SelectedItem() const;

signals:
    // A click on the list, and a key that moves its current entry (as the
    // arrows, pages, Home and End do): the window acts on the entry shown
    // selected, however it was reached.
    void Click();
    // A double click on an entry; Enter on the current entry too, after a
    // Click, where the window acts on a double click (otherwise Enter goes
    // on to the window, as before).
    void DblClick();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    // The sideways step of Left, Right and the scroll bar's arrows: a few
    // characters of the list's font (the view's own step is a whole row's
    // width, which passes over the middle of a long name).
    void FijoPasoLateral();
    // Measures the rows in sight (and a sample of the others when `muestra`);
    // true when one of them is wider than the widest so far.
    bool MidoFilas(bool muestra);
    ModeloFilasDatos* modelo_;
};

// A combo of one field of every row of a data control (the data-bound combo).
class ComboEnlazado : public QComboBox {
    Q_OBJECT
public:
    explicit ComboEnlazado(QWidget* parent = nullptr);
    void SetRowSource(ControlDatos* fuente);
    void SetListField(const QString& campo);
    void ReFill();
    QString Text() const { return currentText(); }
    // Shows the text; the entry with that text, if any, becomes selected.
    void SetText(const QString& texto);
    // Shows a stored value's text as no pick (neither Click nor Change): the
    // entry of the row `marca` selected when it has that text, otherwise the
    // first entry with it, if any.
    void MostrarTexto(const QString& texto, int marca = -1);
    // The bookmark of the row whose text the combo shows (the selected
    // entry's, of several with that text); -1 when none.
    int SelectedItem() const;

signals:
    void Click();
    void Change();

private:
    ModeloFilasDatos* modelo_;
};
