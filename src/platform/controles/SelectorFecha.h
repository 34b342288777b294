#pragma once
// The date picker: a date box with a calendar popup, shown "dd/MM/yyyy",
// that reports its keys as the windows expect (Enter is key code 13).
#include <QDate>
#include <QDateEdit>

class SelectorFecha : public QDateEdit {
    Q_OBJECT
public:
    explicit SelectorFecha(QWidget* parent = nullptr);

    QDate Value() const { return date(); }
    void SetValue(const QDate& fecha);
    // Shows a text in place of a date (a stored value that holds no day),
    // until a date is set, typed or picked.
    void MostrarTexto(const QString& texto);
    bool MuestraTexto() const { return !specialValueText().isEmpty() && date() == minimumDate(); }
    QString TextoMostrado() const { return MuestraTexto() ? specialValueText() : Texto(); }
    // A day-first date text ("25/03/2024"); an unreadable text changes nothing.
    void SetValue(const QString& texto);
    // The date as the windows write it in texts: "dd/MM/yyyy".
    QString Texto() const;
    // Typed or pasted text: digits fill "dd/MM/yyyy" in order ("01012030"
    // is 01/01/2030), or the text is day/month/year with "/" ("1/1/2030").
    // Digits typed over one selected part (the day, the month or the year)
    // go into that part and the others stay: "13" over the selected day of
    // 05/03/2024 makes 13/03/2024. A part is done when it is full or with
    // "/", and the next field is then selected; the date made of the fields
    // is taken (or refused whole) as a typed date is.
    // An invalid or incomplete date is refused with a message and the date
    // stays as it was; no other date is ever taken. Returns whether it was taken.
    bool TomarTexto(const QString& texto);

signals:
    // A key pressed in the picker, by its key code (Enter 13, Esc 27,
    // Backspace 8, Tab 9, otherwise the character's code). A window that
    // rebuilds a list on Enter connects this one.
    void Tecla(int keyCode);
    // The same key when it is released (a second, later report of the key).
    void Tecla2(int keyCode);
    // A date was picked in the calendar.
    void Aviso();
    // The user asked to move on to the next field (Tab).
    void Salto();

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    // Tab and Shift+Tab leave the box whatever part of the date is selected
    // (the date box would otherwise walk its day, month and year first).
    bool focusNextPrevChild(bool next) override;

private:
    // Digits and "/" typed since the box last showed a date; while it is not
    // empty the box shows it instead of the date.
    QString tecleado_;
    // Typing field by field: the fields as they stand (day, month, year), the
    // part being typed (0 to 2) and its digits so far.
    bool porPartes_ = false;
    QStringList partes_;
    int parte_ = 0;
    QString digitosParte_;
    // The field wholly selected in the box now, or -1.
    int ParteSeleccionada() const;
    // Day, month and year with the one being typed in its place; `marcar` selects it.
    void MuestroPartes(bool marcar);
    // The digits typed into the field are put in it, and the next field is selected.
    void CierroParte();
    void MuestroTecleado();
    void MuestroFecha();
    // Ends the typing: takes the typed date or refuses it. False when refused.
    bool TerminoTecleo();
    // The calendar is built when it is first opened, not with the box: a
    // window with date boxes opens without building their calendars.
    bool calendarioConectado_ = false;
    void ConectoCalendario();
};
