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
    // A day-first date text ("25/03/2024"); an unreadable text changes nothing.
    void SetValue(const QString& texto);
    // The date as the windows write it in texts: "dd/MM/yyyy".
    QString Texto() const;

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
    void keyReleaseEvent(QKeyEvent* e) override;
};
