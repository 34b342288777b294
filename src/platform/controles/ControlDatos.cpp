/*
 * Keeps the rows of an SQL source read from a SQLite database, a current row, and an add or edit
 * buffer, for the boxes and lists bound to it. Boxes (Enlazado) register with SetDataSource;
 * Mostrar shows each of them the current row or the add buffer, and UpdateRecord copies the ones
 * the user changed into the buffer before Update writes it through the table's rules or the table
 * layer and reads the row back. A save refused because the row changed elsewhere goes through
 * TomoGuardada, which takes the stored row in and marks the boxes whose value moved. Lists and
 * combo boxes show one field of every row through ModeloFilasDatos and follow RowsChanged. The
 * source is set first, then read by Refresh, RefrescoJuntos or CargarFilas; AddNew or Edit comes
 * before SetField and Update.
 */
#include "platform/controles/ControlDatos.h"

#include "platform/sqlite/BaseDatos.h"
#include "platform/controles/CajaNombre.h"
#include "platform/controles/GrillaDatos.h"
#include "platform/sqlite/ConsultaSQLite.h"
#include "platform/controles/MarcaCambios.h"
#include "platform/controles/Mensajes.h"
#include "platform/numeros/Numeros.h"
#include "platform/sqlite/RecorridoFilas.h"
#include "platform/numeros/TextoRechazo.h"

#include <QAbstractListModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Finds, change detection and the marking of moved values all compare stored values by this one
// rule.
bool Iguales(const QVariant& a, const QVariant& b) { return ValoresIguales(a, b); }

// Stops the read of the rows at the bound.
struct Cota {};

}  // namespace

// ---------------------------------------------------------------- Enlazado

Enlazado::~Enlazado() {
    // Unregisters the box so the data control's list holds no pointer to it once it is gone.
    if (fuente_) fuente_->Quitar(this);
}

void Enlazado::SetDataSource(ControlDatos* fuente) {
    // Setting the same source again is a no-op; a new source moves the registration, and Agregar
    // skips a box already listed.
    if (fuente_ == fuente) return;
    if (fuente_) fuente_->Quitar(this);
    fuente_ = fuente;
    if (fuente_) fuente_->Agregar(this);
}

// ---------------------------------------------------------------- ControlDatos

ControlDatos::ControlDatos(QWidget* parent) : QWidget(parent) {
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(0);
    // Arrows only: the tooltip names the move.
    auto boton = [&](const QString& texto, const QString& ayuda, std::function<void()> accion) {
        auto* b = new QToolButton(this);
        b->setText(texto);
        b->setToolTip(ayuda);
        b->setAccessibleName(ayuda);
        b->setAutoRaise(true);
        // Each button runs through Propia, so a data error thrown by a move becomes the Error
        // signal or a message instead of leaving the slot.
        connect(b, &QToolButton::clicked, this, [this, accion] { Propia(accion); });
        return b;
    };
    fila->addWidget(boton(QStringLiteral("|◀"), QStringLiteral("Primero"), [this] { MoveFirst(); }));
    fila->addWidget(boton(QStringLiteral("◀"), QStringLiteral("Anterior"), [this] {
        MovePrevious();
        // On the first row MovePrevious goes to -1 and sets bof_; MoveFirst then returns to row 0,
        // so the button never leaves the control without a current row while it has rows.
        if (bof_) MoveFirst();
    }));
    rotulo_ = new QLabel(this);
    fila->addWidget(rotulo_, 1);
    fila->addWidget(boton(QStringLiteral("▶"), QStringLiteral("Siguiente"), [this] {
        MoveNext();
        // Same as Anterior at the other end: past the last row MoveLast brings the current row
        // back.
        if (eof_) MoveLast();
    }));
    fila->addWidget(boton(QStringLiteral("▶|"), QStringLiteral("Último"), [this] { MoveLast(); }));
}

ControlDatos::~ControlDatos() = default;

void ControlDatos::SetCaption(const QString& texto) { rotulo_->setText(texto); }
QString ControlDatos::Caption() const { return rotulo_->text(); }

void ControlDatos::FueraDeVista() {
    // Takes the arrow buttons out of the focus chain; only the control's direct child buttons are
    // touched.
    for (QToolButton* b : findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) b->setFocusPolicy(Qt::NoFocus);
}

void ControlDatos::SetRecordSource(const QString& sql, const QVariantList& valores) {
    // Nothing is read here: Refresh or CargarFilas must follow. A new source clears the
    // row-reading statement, so rows are read back by this source unless SetOrigenFila is called
    // after.
    origen_ = sql;
    valores_ = valores;
    origenFila_.clear();
    valoresFila_.clear();
}

void ControlDatos::SetOrigenFila(const QString& sql, const QVariantList& valores) {
    // LeoFila reads a saved row back through this statement and its values when it is set.
    origenFila_ = sql;
    valoresFila_ = valores;
}

void ControlDatos::Agregar(Enlazado* e) {
    if (!enlazados_.contains(e)) enlazados_.push_back(e);
}

void ControlDatos::Quitar(Enlazado* e) { enlazados_.removeAll(e); }

void ControlDatos::Propia(const std::function<void()>& accion) {
    try {
        // Only ErrorDatos is caught; other exceptions leave to the caller.
        accion();
    } catch (const ErrorDatos& e) {
        // A handler of Error may set the answer to vbDataErrContinue to keep the message from
        // showing; by default it shows.
        int respuesta = vbDataErrDisplay;
        emit Error(e.Numero(), e.Descripcion(), &respuesta);
        if (respuesta != vbDataErrContinue) MsgBox(e.Descripcion());
    }
}

void ControlDatos::Refresh() {
    // Reading happens before anything changes, so a failing read leaves the rows, the position and
    // the edit as they were.
    Lectura l = Leo();
    TomoFilas(std::move(l.meta), std::move(l.filas), l.hayMas);
}

// Reads several controls within one reading span, then hands each its rows. The result has one
// entry per control: null where the read worked, the exception where it failed; a failed control
// keeps its rows, and the others are still read.
QVector<std::exception_ptr> ControlDatos::RefrescoJuntos(const QVector<ControlDatos*>& controles) {
    QVector<std::exception_ptr> fallas(controles.size());
    QVector<std::optional<Lectura>> lecturas(controles.size());
    {
        std::optional<TramoLectura> tramo;
        for (qsizetype i = 0; i < controles.size(); ++i) {
            try {
                // The span opens with the first control that has a source, so a set with no
                // sources opens none; if opening throws, that control's failure is recorded and
                // the next control tries again.
                if (!tramo && !controles[i]->origen_.trimmed().isEmpty()) tramo.emplace(AbroBase(controles[i]->base_));
                lecturas[i] = controles[i]->Leo();
            } catch (...) {
                fallas[i] = std::current_exception();
            }
        }
    }
    // The span is closed by now, so the controls take their rows and emit their signals outside
    // it.
    for (qsizetype i = 0; i < controles.size(); ++i)
        if (lecturas[i]) controles[i]->TomoFilas(std::move(lecturas[i]->meta), std::move(lecturas[i]->filas), lecturas[i]->hayMas);
    return fallas;
}

ControlDatos::Lectura ControlDatos::Leo() {
    QVector<Fila> filas;
    MetadatosConsulta meta;
    bool hayMas = false;
    // A blank source gives no columns, no rows and hayMas false, with no database opened.
    if (!origen_.trimmed().isEmpty()) {
        QSqlDatabase db = AbroBase(base_);
        int n = 0;
        qint64 bytes = 0;
        // The columns are read from the statement the rows come from (one
        // prepare); a failure there leaves as it always did.
        bool preparada = false, enColumnas = false;
        try {
            // Each cell made once, straight from the engine.
            RecorroFilas(
                db, origen_, valores_,
                [&](const FilaSQL& q) {
                    // The bound applies only when limiteFilas_ is positive: a row count or
                    // kMegasFilasLeidas megabytes of cells ends the read. Example: limit 500, the
                    // 501st row throws Cota, 500 rows are kept and hayMas becomes true.
                    if (limiteFilas_ > 0 && (filas.size() >= limiteFilas_ || bytes >= kMegasFilasLeidas * 1024 * 1024)) throw Cota{};
                    // In the code here siguienteMarca_ only grows, so a mark handed out by an
                    // earlier read matches no new row.
                    Fila f{siguienteMarca_++, {}};
                    f.valores.reserve(n);
                    for (int i = 0; i < n; ++i) f.valores.push_back(q.value(i));
                    bytes += BytesFila(f.valores);
                    filas.push_back(std::move(f));
                },
                [&](sqlite3_stmt* st) {
                    // The column callback runs before any row; n sizes each row, and enColumnas
                    // tells a failure while reading the columns from a failure of the rows.
                    preparada = enColumnas = true;
                    meta = MetadatosDeSentencia(db, st, tablaForzada_);
                    enColumnas = false;
                    n = meta.columnas.size();
                });
        } catch (const Cota&) {
            hayMas = true;
        } catch (const ErrorBD& e) {
            // An error raised while reading the columns leaves unchanged.
            if (enColumnas) throw;
            // A statement that does not prepare fails as reading its columns
            // always made it fail.
            if (!preparada) LeoMetadatos(db, origen_, tablaForzada_);
            // If the statement prepared, or LeoMetadatos returns without throwing, the engine's
            // error reaches the caller as a kErrMotor data error.
            throw ErrorDatos(kErrMotor, e.Descripcion());
        }
    }
    return {std::move(meta), std::move(filas), hayMas};
}

// Rows that come from elsewhere take their columns from the source's statement; with no source
// they get no columns.
void ControlDatos::CargarFilas(QVector<QVector<QVariant>> filas, bool hayMas) {
    MetadatosConsulta meta;
    if (!origen_.trimmed().isEmpty()) {
        QSqlDatabase db = AbroBase(base_);
        meta = LeoMetadatos(db, origen_, tablaForzada_);
    }
    CargarFilas(std::move(meta), std::move(filas), hayMas);
}

void ControlDatos::CargarFilas(MetadatosConsulta meta, QVector<QVector<QVariant>> filas, bool hayMas) {
    QVector<Fila> propias;
    propias.reserve(filas.size());
    for (QVector<QVariant>& f : filas) {
        // Each row is fitted to the column count: with 3 columns a row of 2 values gets a null
        // third, a row of 4 loses its last.
        f.resize(meta.columnas.size());
        propias.push_back(Fila{siguienteMarca_++, std::move(f)});
    }
    TomoFilas(std::move(meta), std::move(propias), hayMas);
}

// Any add or edit in progress is dropped and the first row becomes current; with no rows there is
// none, and bof_ and eof_ are both true.
void ControlDatos::TomoFilas(MetadatosConsulta meta, QVector<Fila> filas, bool hayMas) {
    hayMas_ = hayMas;
    meta_ = std::move(meta);
    filas_ = std::move(filas);
    modo_ = dbEditNone;
    bufer_.clear();
    sucio_.clear();
    ultimaModificada_ = -1;
    posicionBorrada_ = -1;
    actual_ = filas_.isEmpty() ? -1 : 0;
    bof_ = eof_ = filas_.isEmpty();
    // RowsChanged goes out before the boxes are shown, so lists refill first; Reposition comes
    // last.
    emit RowsChanged();
    Mostrar();
    emit Reposition();
}

void ControlDatos::CopiarOrigen(const ControlDatos& otro) {
    // Copies the other control's source settings, not its rows: Refresh reads them again here.
    base_ = otro.base_;
    origen_ = otro.origen_;
    valores_ = otro.valores_;
    tablaForzada_ = otro.tablaForzada_;
    soloLectura_ = otro.soloLectura_;
    Refresh();
}

QStringList ControlDatos::FieldNames() const {
    QStringList r;
    for (const ColumnaConsulta& c : meta_.columnas) r << c.nombre;
    return r;
}

int ControlDatos::ColumnaObligada(const QString& campo) const {
    const int i = meta_.Columna(campo);
    // Error 3265 for a field the columns do not hold; every read and write by field name goes
    // through this check.
    if (i < 0) throw ErrorDatos(3265, QStringLiteral("No se encontró el campo %1 en esta colección.").arg(campo));
    return i;
}

void ControlDatos::ComprueboActual() const {
    if (actual_ < 0) throw ErrorDatos(kErrSinRegistro, QStringLiteral("No hay registro activo."));
}

QVariant ControlDatos::Fields(const QString& campo) const {
    const int i = ColumnaObligada(campo);
    // During an add or edit the buffer answers, even with no current row; otherwise a current row
    // is required.
    if (modo_ != dbEditNone) return bufer_.value(i);
    ComprueboActual();
    return filas_[actual_].valores.value(i);
}

void ControlDatos::SetField(const QString& campo, const QVariant& valor) {
    const int i = ColumnaObligada(campo);
    if (modo_ == dbEditNone) throw ErrorDatos(kErrSinEdicion, QStringLiteral("Actualizar o CancelarActualización sin AgregarNuevo o Modificar."));
    // The dirty flag picks the columns Update writes; the buffer's size was set by AddNew or Edit.
    bufer_[i] = valor;
    sucio_[i] = true;
}

QVariant ControlDatos::Valor(int fila, const QString& campo) const {
    const int i = meta_.Columna(campo);
    return i < 0 ? QVariant() : Valor(fila, i);
}

// Out-of-range rows and columns give a null value and never throw, so lists can read any row.
QVariant ControlDatos::Valor(int fila, int columna) const {
    if (fila < 0 || fila >= filas_.size()) return {};
    return filas_[fila].valores.value(columna);
}

// ---- Moving

void ControlDatos::Posicionar(int fila, int accion) {
    int guardar = 1;
    // Validate goes out with the action before the move; then an unsaved add or edit is dropped.
    emit Validate(accion, &guardar);
    if (modo_ != dbEditNone) {
        // Moving away drops an add or edit that was not saved.
        modo_ = dbEditNone;
        bufer_.clear();
        sucio_.clear();
    }
    // After any move the position a delete left no longer steers MoveNext and MovePrevious.
    posicionBorrada_ = -1;
    // Below the first row is BOF and past the last is EOF, with no current row; the other flag is
    // set only when there are no rows at all.
    if (fila < 0) {
        actual_ = -1;
        bof_ = true;
        eof_ = filas_.isEmpty();
    } else if (fila >= filas_.size()) {
        actual_ = -1;
        eof_ = true;
        bof_ = filas_.isEmpty();
    } else {
        actual_ = fila;
        bof_ = eof_ = false;
    }
    Mostrar();
    emit Reposition();
}

// With no rows both moves go to -1, which sets bof_ and eof_.
void ControlDatos::MoveFirst() { Posicionar(filas_.isEmpty() ? -1 : 0, vbDataActionMoveFirst); }
void ControlDatos::MoveLast() { Posicionar(filas_.isEmpty() ? -1 : filas_.size() - 1, vbDataActionMoveLast); }

void ControlDatos::MoveNext() {
    // At EOF with no current row and no deleted position there is nothing to move from.
    if (eof_ && actual_ < 0 && posicionBorrada_ < 0) throw ErrorDatos(kErrSinRegistro, QStringLiteral("No hay registro activo."));
    // After a delete, posicionBorrada_ holds the index of the row that followed. Example: rows 0
    // to 4, row 2 deleted: the old row 3 is now at 2, so MoveNext goes to 2 and MovePrevious to 1.
    const int desde = posicionBorrada_ >= 0 ? posicionBorrada_ : actual_ + 1;
    Posicionar(desde, vbDataActionMoveNext);
}

void ControlDatos::MovePrevious() {
    if (bof_ && actual_ < 0 && posicionBorrada_ < 0) throw ErrorDatos(kErrSinRegistro, QStringLiteral("No hay registro activo."));
    // From EOF with no current row, MovePrevious goes to the last row.
    const int desde = posicionBorrada_ >= 0 ? posicionBorrada_ - 1 : (actual_ < 0 ? filas_.size() - 1 : actual_ - 1);
    Posicionar(desde, vbDataActionMovePrevious);
}

// Searches from the first row on; without a match the position stays and only noEncontrado_ is
// set.
bool ControlDatos::FindFirst(const QString& campo, const QVariant& valor) {
    const int i = ColumnaObligada(campo);
    for (int f = 0; f < filas_.size(); ++f) {
        if (Iguales(filas_[f].valores.value(i), valor)) {
            noEncontrado_ = false;
            Posicionar(f, vbDataActionFind);
            return true;
        }
    }
    noEncontrado_ = true;
    return false;
}

int ControlDatos::Bookmark() const {
    ComprueboActual();
    return filas_[actual_].marca;
}

int ControlDatos::RowOfBookmark(int marca) const {
    for (int f = 0; f < filas_.size(); ++f)
        if (filas_[f].marca == marca) return f;
    return -1;
}

int ControlDatos::BookmarkAt(int fila) const { return fila >= 0 && fila < filas_.size() ? filas_[fila].marca : -1; }

void ControlDatos::SetBookmark(int marca) {
    const int f = RowOfBookmark(marca);
    // A mark from an earlier read, or of a deleted row, has no row: error 3159.
    if (f < 0) throw ErrorDatos(3159, QStringLiteral("El marcador no es válido."));
    Posicionar(f, vbDataActionBookmark);
}

// ---- Changes

void ControlDatos::AddNew() {
    // The current row is kept: an add does not move, and Update appends the new row without making
    // it current.
    if (!Updatable()) throw ErrorDatos(kErrNoActualizable, QStringLiteral("No se puede actualizar. Base de datos u objeto de sólo lectura."));
    int guardar = 1;
    emit Validate(vbDataActionAddNew, &guardar);
    modo_ = dbEditAdd;
    // The add buffer starts all null and nothing dirty; Mostrar then shows empty boxes.
    bufer_ = QVector<QVariant>(meta_.columnas.size());
    sucio_ = QVector<bool>(meta_.columnas.size(), false);
    Mostrar();
}

void ControlDatos::Edit() {
    if (!Updatable()) throw ErrorDatos(kErrNoActualizable, QStringLiteral("No se puede actualizar. Base de datos u objeto de sólo lectura."));
    ComprueboActual();
    modo_ = dbEditInProgress;
    // The buffer starts as the current row; the boxes already show it, so nothing is shown again.
    bufer_ = filas_[actual_].valores;
    sucio_ = QVector<bool>(meta_.columnas.size(), false);
}

QVector<QVariant> ControlDatos::LeoFila(QSqlDatabase& db, const QVariant& clave) const {
    // The row read back by its key, through the row statement when one is set.
    if (!origenFila_.isEmpty()) return LaEscrituraDatos().Fila(db, meta_, origenFila_, valoresFila_, clave);
    return LaEscrituraDatos().Fila(db, meta_, origen_, valores_, clave);
}

void ControlDatos::Update() {
    if (modo_ == dbEditNone) throw ErrorDatos(kErrSinEdicion, QStringLiteral("Actualizar o CancelarActualización sin AgregarNuevo o Modificar."));
    int guardar = 1;
    emit Validate(vbDataActionUpdate, &guardar);
    QSqlDatabase db = AbroBase(base_);
    QVariantMap cambios;
    for (int i = 0; i < meta_.columnas.size(); ++i) {
        const ColumnaConsulta& c = meta_.columnas[i];
        // Only dirty, writable columns are written, keyed by their source column; during an edit
        // the key column is never written, while an add writes a key that was set.
        if (!sucio_[i] || !c.escribible) continue;
        if (modo_ == dbEditInProgress && i == meta_.clave) continue;
        cambios.insert(c.origen, ValorParaColumna(c, bufer_[i]));
    }
    QVariant clave;
    if (modo_ == dbEditAdd) {
        // The new row's key comes back from the rules or the table layer.
        clave = reglas_ ? reglas_->Alta(meta_.tablaBase, cambios) : LaEscrituraDatos().Alta(db, meta_, cambios);
    } else {
        // The table's rules, or the table layer's compare, write the row when
        // it is still as read; a refusal leaves the row as stored now here.
        clave = filas_[actual_].valores.value(meta_.clave);
        try {
            // With nothing dirty no write happens, but the row is still read back.
            if (!cambios.isEmpty()) {
                if (reglas_)
                    reglas_->Cambio(meta_.tablaBase, clave, FilaLeida(), cambios);
                else
                    LaEscrituraDatos().Cambio(db, meta_, clave, FilaLeida(), cambios);
            }
        } catch (const FilaCambiadaAfuera& e) {
            // The row is brought up to what is stored now before the refusal goes on to the
            // caller; the edit stays open on that row.
            TomoGuardada(db, e);
            throw;
        }
    }
    // The row is read back after the write, so values the database filled in or changed are the
    // ones kept.
    const QVector<QVariant> leida = LeoFila(db, clave);
    if (modo_ == dbEditAdd) {
        // A new row joins the end of the rows until they are read again.
        filas_.push_back(Fila{siguienteMarca_++, leida});
        ultimaModificada_ = filas_.back().marca;
        // The new row is not current; only when no row is current and no delete left a position
        // are bof_ and eof_ cleared.
        if (actual_ < 0 && posicionBorrada_ < 0) {
            bof_ = false;
            eof_ = false;
        }
    } else {
        filas_[actual_].valores = leida;
        ultimaModificada_ = filas_[actual_].marca;
    }
    modo_ = dbEditNone;
    bufer_.clear();
    sucio_.clear();
    emit RowsChanged();
    Mostrar();
}

// The row as read, for the columns bound to boxes and the dirty ones, writable and not the key, by
// source column: the copy the save compares with. It is empty with no current row.
QVariantMap ControlDatos::FilaLeida() const {
    QVariantMap r;
    if (actual_ < 0) return r;
    auto agrego = [&](int i) {
        const ColumnaConsulta& c = meta_.columnas[i];
        if (c.escribible && i != meta_.clave) r.insert(c.origen, filas_[actual_].valores.value(i));
    };
    for (const Enlazado* e : enlazados_) {
        const int i = meta_.Columna(e->DataField());
        if (i >= 0) agrego(i);
    }
    for (int i = 0; i < sucio_.size() && i < meta_.columnas.size(); ++i)
        if (sucio_[i]) agrego(i);
    return r;
}

void ControlDatos::TomoGuardada(QSqlDatabase& db, const FilaCambiadaAfuera& e) {
    if (actual_ < 0) return;
    QVector<QWidget*> marcadas;
    // A refusal with no stored row means the row was deleted elsewhere.
    if (!e.Actual()) {
        // Gone: the row leaves the rows and the edit ends; nothing of it stays shown.
        if (filas_[actual_].marca == ultimaModificada_) ultimaModificada_ = -1;
        // Same bookkeeping as Delete, so MoveNext goes to the row that followed.
        filas_.removeAt(actual_);
        posicionBorrada_ = actual_;
        actual_ = -1;
        modo_ = dbEditNone;
        bufer_.clear();
        sucio_.clear();
        emit RowsChanged();
        Mostrar();
        return;
    }
    // The row as the source shows it, with the table's fields exactly as the
    // refusal compared them: the copy the next save compares with.
    QVector<QVariant> nueva = LeoFila(db, filas_[actual_].valores.value(meta_.clave));
    for (int i = 0; i < meta_.columnas.size(); ++i) {
        const ColumnaConsulta& c = meta_.columnas[i];
        // Writable fields take the values the refusal compared with; the other fields keep what
        // the source shows.
        if (c.escribible && e.Actual()->contains(c.origen)) nueva[i] = e.Actual()->value(c.origen);
    }
    const QVector<QVariant> antes = filas_[actual_].valores;
    filas_[actual_].valores = nueva;
    // The edit starts over from the stored row with nothing dirty; UpdateRecord marks again the
    // boxes the clerk changed.
    if (modo_ == dbEditInProgress) {
        bufer_ = nueva;
        sucio_ = QVector<bool>(meta_.columnas.size(), false);
    }
    // A box the clerk left as it was shows the stored value; a typed one
    // keeps its text. Each box whose stored value moved is marked.
    for (Enlazado* en : enlazados_) {
        const int i = meta_.Columna(en->DataField());
        if (i < 0) continue;
        // A box the clerk changed keeps its text but takes the stored value it compares with; the
        // others show the stored value.
        if (en->DataChanged())
            en->TomarGuardado(nueva[i]);
        else
            en->MostrarValor(nueva[i]);
        // The mark stays until the next Mostrar clears it.
        if (!Iguales(antes.value(i), nueva[i]))
            MarcoCambioAjeno(en->Caja(), en->TextoDe(nueva[i]));
    }
    emit RowsChanged();
    emit Tomada();
}

void ControlDatos::CancelUpdate() {
    // Drops the add or edit; the boxes show the current row again, or nothing without one.
    modo_ = dbEditNone;
    bufer_.clear();
    sucio_.clear();
    Mostrar();
}

void ControlDatos::Delete() {
    if (!Updatable()) throw ErrorDatos(kErrNoActualizable, QStringLiteral("No se puede actualizar. Base de datos u objeto de sólo lectura."));
    ComprueboActual();
    int guardar = 1;
    emit Validate(vbDataActionDelete, &guardar);
    const QVariant clave = filas_[actual_].valores.value(meta_.clave);
    if (reglas_) {
        try {
            reglas_->Baja(meta_.tablaBase, clave, FilaLeida());
        } catch (const FilaCambiadaAfuera& e) {
            QSqlDatabase db = AbroBase(base_);
            TomoGuardada(db, e);
            throw;
        }
    } else {
        // Without rules the row is deleted by its key with no compare.
        LaEscrituraDatos().Baja(AbroBase(base_), meta_, clave);
    }
    if (filas_[actual_].marca == ultimaModificada_) ultimaModificada_ = -1;
    // The boxes are not shown again here; the next move shows them.
    filas_.removeAt(actual_);
    // No row is current until the next move; MoveNext goes to the row that followed.
    posicionBorrada_ = actual_;
    actual_ = -1;
    modo_ = dbEditNone;
    emit RowsChanged();
}

void ControlDatos::UpdateRecord() {
    // Starts an edit when none is open, which needs an updatable source and a current row; during
    // an add the add goes on.
    if (modo_ == dbEditNone) Edit();
    for (Enlazado* e : enlazados_) {
        // Boxes with no field, with a field the columns lack or with no change are skipped.
        if (e->DataField().isEmpty() || !e->DataChanged()) continue;
        if (meta_.Columna(e->DataField()) < 0) continue;
        SetField(e->DataField(), e->ValorEditado());
    }
    Update();
}

void ControlDatos::UpdateControls() { Mostrar(); }

void ControlDatos::Mostrar() {
    for (Enlazado* e : enlazados_) {
        // Every show clears a box's mark of a value moved elsewhere.
        QuitoMarcaCambio(e->Caja());
        const int i = meta_.Columna(e->DataField());
        QVariant v;
        if (i >= 0) {
            // An add shows its buffer; an edit shows the row as read, not the buffer; no current
            // row or an unknown field shows null.
            if (modo_ == dbEditAdd)
                v = bufer_.value(i);
            else if (actual_ >= 0)
                v = filas_[actual_].valores.value(i);
        }
        e->MostrarValor(v);
    }
}

// ---------------------------------------------------------------- bound boxes

EnlazadoPor::EnlazadoPor(QWidget* caja, const QString& campo, std::function<QVariant()> valor,
                         std::function<void(const QVariant&)> muestro)
    : QObject(caja), caja_(caja), valor_(std::move(valor)), muestro_(std::move(muestro)) {
    // A bound place of any widget: valor reads what it holds, muestro shows a value; the box owns
    // this object.
    SetDataField(campo);
}

// Unfollowed (sigue_ false), any difference from what was shown counts; followed, only after the
// user touched it. Comparing with what was read back after showing keeps a place that shows an
// empty date as a day from counting as changed.
bool EnlazadoPor::DataChanged() const { return (!sigue_ || tecleo_.Tocada()) && !Iguales(valor_(), mostrado_); }

void EnlazadoPor::MostrarValor(const QVariant& valor) {
    tecleo_.Mostrando([&] {
        muestro_(valor);
        // What the place shows of the value (an empty date shows a day).
        mostrado_ = valor_();
    });
}

void TecleoCaja::Mostrando(const std::function<void()>& muestro) {
    // Fin clears mostrando_ even if muestro throws, so no later change is taken as the program's.
    struct Fin {
        bool& m;
        ~Fin() { m = false; }
    } fin{mostrando_};
    mostrando_ = true;
    // Each show starts untouched; only a change after it counts as the user's.
    tocada_ = false;
    muestro();
}

CajaEnlazada::CajaEnlazada(QWidget* parent) : QLineEdit(parent) {
    // Every change reaches the tracker, those made while showing included; mostrando_ tells them
    // apart.
    connect(this, &QLineEdit::textChanged, this, [this] { tecleo_.Cambio(); });
}

CajaEnlazadaMultilinea::CajaEnlazadaMultilinea(QWidget* parent) : QPlainTextEdit(parent) {
    connect(this, &QPlainTextEdit::textChanged, this, [this] { tecleo_.Cambio(); });
}

CasillaEnlazada::CasillaEnlazada(const QString& texto, QWidget* parent) : QCheckBox(texto, parent) {
    connect(this, &QCheckBox::stateChanged, this, [this] { tecleo_.Cambio(); });
}

// After a refusal the box keeps the clerk's text; the stored value it
// stands for is the one stored now.
void CajaEnlazada::TomarGuardado(const QVariant& valor) {
    // texto_ keeps the text shown last, so a text still unchanged is taken as the new stored
    // value.
    mostrado_ = TextoDe(valor);
    guardado_ = valor;
}
void CajaEnlazadaMultilinea::TomarGuardado(const QVariant& valor) {
    mostrado_ = TextoDe(valor);
    guardado_ = valor;
}

QVariant CajaEnlazada::ValorEditado() const {
    // Showing what it showed of the stored value: that value, whole and as stored.
    if (text() == texto_) return guardado_;
    return ValorDeTexto(text(), clase_);
}

QString CajaEnlazadaMultilinea::Leido() const {
    // The document's own text keeps no-break spaces and line separators
    // (its plain text turns them into blanks and line breaks); its
    // paragraphs are the box's lines.
    QString t = document()->toRawText();
    // Lines rejoin with CRLF only when the stored text had CRLF; example: "a\r\nb" stored comes
    // back as "a\r\nb".
    t.replace(QChar::ParagraphSeparator, crlf_ ? QStringLiteral("\r\n") : QStringLiteral("\n"));
    return t;
}

QVariant CajaEnlazadaMultilinea::ValorEditado() const {
    const QString t = Leido();
    // Changed text is returned as typed, with no conversion.
    if (t == texto_) return guardado_;
    return t;
}
namespace {
// The state a check box shows a stored flag in.
Qt::CheckState EstadoMarca(const QVariant& valor) {
    const std::optional<bool> marca = MarcaGuardada(valor);
    // A value that is no flag shows partly checked.
    return !marca ? Qt::PartiallyChecked : *marca ? Qt::Checked : Qt::Unchecked;
}
}  // namespace

void CasillaEnlazada::TomarGuardado(const QVariant& valor) {
    mostrado_ = EstadoMarca(valor);
    guardado_ = valor;
}

Qt::CheckState MuestroMarca(QCheckBox* casilla, const QVariant& valor) {
    const Qt::CheckState estado = EstadoMarca(valor);
    const bool ninguno = estado == Qt::PartiallyChecked;
    // Three states only for a value that is no flag, whose tooltip gives the stored value; a flag
    // clears the tooltip.
    casilla->setTristate(ninguno);
    casilla->setCheckState(estado);
    casilla->setToolTip(ninguno ? QStringLiteral("Valor guardado: %1").arg(TextoDeValor(valor, ClaseValor::Marca)) : QString());
    return estado;
}

QVariant CasillaEnlazada::ValorEditado() const {
    switch (checkState()) {
    case Qt::Checked: return 1;
    case Qt::Unchecked: return 0;
    case Qt::PartiallyChecked: break;
    }
    // Partly checked gives back the stored value untouched.
    return guardado_;
}

void CasillaEnlazada::nextCheckState() {
    const bool ninguno = checkState() == Qt::PartiallyChecked;
    // Leaving the partial state by a click goes to Checked and drops the third state, so clicks
    // never bring it back.
    setTristate(false);
    if (ninguno) {
        setCheckState(Qt::Checked);
        setToolTip(QString());
    } else {
        QCheckBox::nextCheckState();
    }
}

void CajaEnlazada::FijarLimite(int caracteres) {
    limite_ = caracteres;
    // maxLength never falls below the shown text, so the text is not cut; a limit of 0 or less
    // means 32767. Example: limit 10 with 25 characters shown gives 25.
    setMaxLength(std::max(limite_ > 0 ? limite_ : 32767, static_cast<int>(texto_.size())));
}

QString LargoEnCaja::Muestro(const QString& valor) {
    entero_ = valor;
    // Over kCaracteresCaja characters, or holding a replacement character, the value counts as
    // long and only its start is shown.
    largo_ = valor.size() > kCaracteresCaja || valor.contains(QChar::ReplacementCharacter);
    return valor.size() > kCaracteresCaja ? InicioTextoCelda(valor, kCaracteresAyudaCelda) : valor;
}

void LargoEnCaja::Devuelto(const QString& devuelto) {
    // A box that gives back anything other than the whole value holds it only in part.
    if (devuelto != entero_) largo_ = true;
}

void LargoEnCaja::Bloqueo(bool soloLectura, const std::function<void(bool)>& fijar) {
    // A long value locks an editable box read-only; the lock is lifted only if this object set it,
    // so a box read-only for other reasons stays so.
    if (largo_ && !soloLectura) {
        fijar(true);
        bloqueada_ = true;
    } else if (!largo_ && bloqueada_) {
        fijar(false);
        bloqueada_ = false;
    }
}

void CajaEnlazada::MostrarValor(const QVariant& valor) {
    guardado_ = valor;
    mostrado_ = TextoDe(valor);
    tecleo_.Mostrando([&] {
        const QString texto = largo_.Muestro(mostrado_);
        // The limit bounds typing only: a longer stored value shows whole (and
        // the clerk may type up to its length).
        if (limite_ > 0 || maxLength() < texto.size()) setMaxLength(std::max(limite_, static_cast<int>(texto.size())));
        // A record's name shows from its start, whole in the tooltip where the box cuts it.
        MuestroNombre(this, texto);
        // Compared with the whole value: a value shown by its start always counts as long.
        largo_.Devuelto(text());
        largo_.Bloqueo(isReadOnly(), [this](bool b) { setReadOnly(b); });
        // The text as shown, which ValorEditado compares with.
        texto_ = text();
    });
}

void CajaEnlazadaMultilinea::MostrarValor(const QVariant& valor) {
    guardado_ = valor;
    mostrado_ = TextoDe(valor);
    // Recorded from the stored text before showing, for Leido to rejoin lines alike.
    crlf_ = mostrado_.contains(QStringLiteral("\r\n"));
    tecleo_.Mostrando([&] {
        setPlainText(largo_.Muestro(mostrado_));
        largo_.Devuelto(Leido());
        largo_.Bloqueo(isReadOnly(), [this](bool b) { setReadOnly(b); });
        texto_ = Leido();
    });
}

void CasillaEnlazada::MostrarValor(const QVariant& valor) {
    guardado_ = valor;
    tecleo_.Mostrando([&] { mostrado_ = MuestroMarca(this, valor); });
}

// ---------------------------------------------------------------- lists

// One field of every row of a data control, as list entries.
class ModeloFilasDatos : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& padre = QModelIndex()) const override {
        // A flat list: one entry per row of the source, none without a source or once it is
        // destroyed.
        return padre.isValid() || !fuente ? 0 : fuente->RecordCount();
    }
    // An entry paints, and is measured by, the start of its text
    // (InicioTextoCelda); the whole text is its EditRole.
    QVariant data(const QModelIndex& i, int rol) const override {
        if (!i.isValid() || !fuente) return {};
        if (rol == Qt::DisplayRole || rol == Qt::EditRole) {
            const QVariant v = fuente->Valor(i.row(), campo);
            const QString t = v.isNull() ? QString() : v.toString();
            // Null shows as empty; the list paints only the start of a text, while EditRole gives
            // it whole.
            return rol == Qt::DisplayRole ? InicioTextoCelda(t) : t;
        }
        // The row's bookmark, which SelectedItem returns.
        if (rol == Qt::UserRole) return fuente->BookmarkAt(i.row());
        return {};
    }
    void Reiniciar() {
        beginResetModel();
        endResetModel();
    }
    // The text of an entry, its field's column found once by the caller.
    QString Texto(int fila, int columna) const {
        const QVariant v = fuente->Valor(fila, columna);
        return v.isNull() ? QString() : v.toString();
    }
    int Columna() const { return fuente ? fuente->Metadatos().Columna(campo) : -1; }
    int Buscar(const QString& texto) const {
        const int columna = Columna();
        // With the field missing from the columns, empty text matches the first row if any;
        // otherwise the first row whose text is equal wins.
        if (columna < 0) return texto.isEmpty() && rowCount() > 0 ? 0 : -1;
        for (int f = 0; f < rowCount(); ++f)
            if (Texto(f, columna) == texto) return f;
        return -1;
    }
    // Of the entries from `primera` (`cuántas` of them, the rows the list
    // shows) and of a sample of at most kMuestra entries spread evenly over
    // the rest, the one whose text is the widest in `fm`, if wider than
    // `ancho`: then `fila` and `ancho` take it. The list never reads every row
    // for its width (a list of 10.000 names whose names are all alike would
    // have each measured); rows it shows later are measured as they show.
    static constexpr int kMuestra = 128;
    bool MasAncha(const QFontMetricsF& fm, int primera, int cuantas, bool muestra, int& fila, qreal& ancho) const {
        const int columna = Columna();
        const int filas = rowCount();
        if (columna < 0 || filas == 0) return false;
        bool mensajeCambio = false;
        auto mido = [&](int f) {
            const qreal a = fm.horizontalAdvance(InicioTextoCelda(Texto(f, columna)));
            if (a > ancho) {
                ancho = a;
                fila = f;
                mensajeCambio = true;
            }
        };
        // Example: primera 40, cuantas 13, 45 rows: rows 40 to 44 are measured.
        const int hasta = std::min(filas, std::max(0, primera) + std::max(0, cuantas));
        for (int f = std::max(0, primera); f < hasta; ++f) mido(f);
        if (muestra) {
            const int n = std::min(filas, kMuestra);
            // With 10000 rows, n is 128 and rows 0, 78, 156 and so on are measured; qint64 keeps k
            // × rows from overflowing.
            for (int k = 0; k < n; ++k) mido(int(qint64(k) * filas / n));
        }
        // True only when an entry was wider than the width passed in.
        return mensajeCambio;
    }
    // Follows the rows of a data control: reLleno runs (in the list's
    // context) whenever they change.
    void FijarFuente(ControlDatos* nueva, QObject* contexto, const std::function<void()>& reLleno) {
        // The old connection goes first, so the list follows one control only.
        if (conexion) QObject::disconnect(conexion);
        fuente = nueva;
        if (nueva) conexion = QObject::connect(nueva, &ControlDatos::RowsChanged, contexto, reLleno);
    }
    QPointer<ControlDatos> fuente;
    QString campo;
    QMetaObject::Connection conexion;
};

namespace {

// The list lays out every row at one size (long lists lay out at once): that
// of its widest row, so a long name is reached by scrolling sideways.
class DelegadoLista : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& op, const QModelIndex& i) const override {
        const QModelIndex ancha = i.model() ? i.model()->index(masAncha, 0) : QModelIndex();
        // Every row is sized as the widest entry measured; an index that does not exist yet falls
        // back to the row asked about.
        return QStyledItemDelegate::sizeHint(op, ancha.isValid() ? ancha : i);
    }
    int masAncha = 0;
    qreal ancho = -1;  // the width of that entry's text; -1 none measured
};

}  // namespace

ListaEnlazada::ListaEnlazada(QWidget* parent) : QListView(parent), modelo_(new ModeloFilasDatos(this)) {
    setModel(modelo_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows of one size, not elided: a long name runs past the edge and is reached by scrolling.
    setUniformItemSizes(true);
    setTextElideMode(Qt::ElideNone);
    setItemDelegate(new DelegadoLista(this));
    FijoPasoLateral();
    // Rows that come into sight are measured: a wider one widens every row.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        // Only a row wider than any measured so far lays the list out again.
        if (MidoFilas(false)) scheduleDelayedItemsLayout();
    });
}

void ListaEnlazada::FijoPasoLateral() {
    // A step set here stays: the view no longer sets its own.
    horizontalScrollBar()->setSingleStep(std::max(1, 3 * fontMetrics().averageCharWidth()));
}

void ListaEnlazada::changeEvent(QEvent* e) {
    QListView::changeEvent(e);
    if (e->type() == QEvent::FontChange) FijoPasoLateral();
}

bool ListaEnlazada::MidoFilas(bool muestra) {
    auto* delegado = static_cast<DelegadoLista*>(itemDelegate());
    const QFontMetricsF fm(font(), this);
    // A fill shows the list from its first row; a scroll, from the row at the top.
    const QModelIndex arriba = muestra ? QModelIndex() : indexAt(QPoint(0, 0));
    const int primera = arriba.isValid() ? arriba.row() : 0;
    // Enough rows to fill the list's height, whatever the rows' own height.
    const int cuantas = viewport()->height() / std::max(1, int(fm.height())) + 1;
    return modelo_->MasAncha(fm, primera, cuantas, muestra, delegado->masAncha, delegado->ancho);
}

bool ListaEnlazada::viewportEvent(QEvent* e) {
    // A name the list cannot show whole is its row's tooltip, above the list's own.
    if (e->type() == QEvent::ToolTip) {
        auto* ayuda = static_cast<QHelpEvent*>(e);
        const QModelIndex i = indexAt(ayuda->pos());
        if (i.isValid()) {
            // The whole name up to a bound a tooltip lays out at once.
            const QString nombre = InicioTextoCelda(i.data(Qt::EditRole).toString(), kCaracteresAyudaCelda);
            const QRect r = visualRect(i);
            const int margen = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
            // The name counts as cut when its row starts left of the viewport (scrolled sideways)
            // or its text plus focus margins passes the right edge.
            if (r.left() < 0 || r.left() + fontMetrics().horizontalAdvance(i.data().toString()) + margen > viewport()->width()) {
                QToolTip::showText(ayuda->globalPos(), toolTip().isEmpty() ? nombre : nombre + QLatin1Char('\n') + toolTip(), viewport(), r);
                // Handled here, so the list's own tooltip is not shown a second time.
                return true;
            }
        }
    }
    return QListView::viewportEvent(e);
}

void ListaEnlazada::SetRowSource(ControlDatos* fuente) {
    // Follows the new control and refills at once.
    modelo_->FijarFuente(fuente, this, [this] { ReFill(); });
    ReFill();
}

void ListaEnlazada::SetListField(const QString& campo) {
    modelo_->campo = campo;
    ReFill();
}

void ListaEnlazada::ReFill() {
    // The widest entry of those shown and of a sample sizes every row.
    auto* delegado = static_cast<DelegadoLista*>(itemDelegate());
    delegado->masAncha = 0;
    // Measuring starts over: a refill forgets the widest entry of the rows before.
    delegado->ancho = -1;
    // Measured before the reset: the list lays its rows out at that size.
    MidoFilas(true);
    modelo_->Reiniciar();
}

QString ListaEnlazada::Text() const { return currentIndex().isValid() ? currentIndex().data(Qt::EditRole).toString() : QString(); }

void ListaEnlazada::SetText(const QString& texto) {
    const int f = modelo_->Buscar(texto);
    if (f < 0) {
        // Text no entry holds leaves no current entry and no selection.
        selectionModel()->clearSelection();
        selectionModel()->clearCurrentIndex();
        return;
    }
    const QModelIndex i = modelo_->index(f);
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    scrollTo(i);
}

// The bookmark of the current row, not its index; -1 without one.
int ListaEnlazada::SelectedItem() const { return currentIndex().isValid() ? currentIndex().data(Qt::UserRole).toInt() : -1; }

void ListaEnlazada::mouseReleaseEvent(QMouseEvent* e) {
    QListView::mouseReleaseEvent(e);
    // Click follows any left release, on an entry or not; DblClick needs an entry under the
    // pointer.
    if (e->button() == Qt::LeftButton) emit Click();
}

void ListaEnlazada::mouseDoubleClickEvent(QMouseEvent* e) {
    QListView::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton && indexAt(e->position().toPoint()).isValid()) emit DblClick();
}

void ListaEnlazada::keyPressEvent(QKeyEvent* e) {
    const bool enter = (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
                       (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    // Enter acts as a double click only when DblClick has a receiver; otherwise the list handles
    // the key.
    if (enter && currentIndex().isValid() && isSignalConnected(QMetaMethod::fromSignal(&ListaEnlazada::DblClick))) {
        e->accept();
        QPointer<ListaEnlazada> yo(this);
        emit Click();
        // A Click handler may destroy the list or clear its entry; the pointer guard keeps
        // DblClick from reaching a dead list.
        if (yo && currentIndex().isValid()) emit DblClick();
        return;
    }
    // Left and Right scroll the list sideways (with Ctrl, by the list's
    // width), as the scroll bar does: the list has one column, so they move
    // no entry.
    const Qt::KeyboardModifiers modificadores = e->modifiers() & ~Qt::KeypadModifier;
    if ((e->key() == Qt::Key_Left || e->key() == Qt::Key_Right) && (modificadores == Qt::NoModifier || modificadores == Qt::ControlModifier)) {
        e->accept();
        // In a right-to-left layout the arrows' directions swap.
        const bool adelante = (e->key() == Qt::Key_Right) != isRightToLeft();
        if (modificadores == Qt::ControlModifier)
            horizontalScrollBar()->triggerAction(adelante ? QAbstractSlider::SliderPageStepAdd : QAbstractSlider::SliderPageStepSub);
        else
            horizontalScrollBar()->triggerAction(adelante ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
        return;
    }
    const QPersistentModelIndex antes = currentIndex();
    QListView::keyPressEvent(e);
    // Click only when a key moves the current entry to another valid one.
    if (currentIndex().isValid() && currentIndex() != antes) emit Click();
}

ComboEnlazado::ComboEnlazado(QWidget* parent) : QComboBox(parent), modelo_(new ModeloFilasDatos(this)) {
    setEditable(true);
    // The edit text is never added as an entry; only the rows of the source are listed.
    setInsertPolicy(QComboBox::NoInsert);
    setModel(modelo_);
    connect(this, qOverload<int>(&QComboBox::activated), this, [this] { emit Click(); });
    connect(this, &QComboBox::currentTextChanged, this, [this] { emit Change(); });
}

void ComboEnlazado::SetRowSource(ControlDatos* fuente) {
    modelo_->FijarFuente(fuente, this, [this] { ReFill(); });
    ReFill();
}

void ComboEnlazado::SetListField(const QString& campo) {
    modelo_->campo = campo;
    ReFill();
}

void ComboEnlazado::ReFill() {
    const QString texto = currentText();
    // The reset empties the edit text; signals are blocked and the text is put back, so a refill
    // emits no Change.
    const QSignalBlocker bloqueo(this);
    modelo_->Reiniciar();
    setEditText(texto);
}

void ComboEnlazado::SetText(const QString& texto) {
    const int f = modelo_->Buscar(texto);
    // The edit text is set even when no row matches; signals are not blocked, so Change goes out.
    if (f >= 0) setCurrentIndex(f);
    setEditText(texto);
}

void ComboEnlazado::MostrarTexto(const QString& texto, int marca) {
    const QSignalBlocker bloqueo(this);
    int f = marca >= 0 && modelo_->fuente ? modelo_->fuente->RowOfBookmark(marca) : -1;
    // The bookmark's row wins when its text still matches, which picks the right one of equal
    // names; otherwise the first equal text, or no entry (-1).
    if (f < 0 || modelo_->Texto(f, modelo_->Columna()) != texto) f = modelo_->Buscar(texto);
    setCurrentIndex(f);
    setEditText(texto);
}

int ComboEnlazado::SelectedItem() const {
    if (!modelo_->fuente) return -1;
    const int actual = currentIndex();
    // The current entry counts only while its text equals the edit text; after typing, the first
    // row with that text decides, or -1.
    if (actual >= 0 && actual < modelo_->rowCount() && modelo_->Texto(actual, modelo_->Columna()) == currentText())
        return modelo_->fuente->BookmarkAt(actual);
    const int f = modelo_->Buscar(currentText());
    return f < 0 ? -1 : modelo_->fuente->BookmarkAt(f);
}
