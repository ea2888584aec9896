#pragma once

#include "disenohoja.h"

#include <QCursor>
#include <QIcon>
#include <QObject>

#include <map>

class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

// The fields of a record sheet: captions, value boxes and buttons created
// on the sheet's frame from the entries of a sheet description, each once,
// and afterwards moved, shown, hidden, locked and relabelled. Captions are
// indexed by CampoHoja::Etiqueta, value boxes and buttons by Dato.
class frmHojaCampos : public QObject
{
    Q_OBJECT
public:
    explicit frmHojaCampos(QWidget *marco);

    // Creates what the entry needs and gives it the entry's place, caption,
    // marks, entry look and length. Mostrar false leaves the controls
    // hidden whatever the entry says (a page not shown).
    void Aplica(const CampoHoja &c, bool mostrar = true);
    // Creates hidden caption i, value box i and button i (a pool).
    void Reserva(int i);

    QLabel *Etiqueta(int i) const;
    QLineEdit *Valor(int n) const;
    QToolButton *Boton(int n) const;

    // Shows or hides caption i, value box i and button i (those that exist).
    void MuestraFila(int i, bool mostrar);
    // The text of value box n; "" when there is none.
    QString Texto(int n) const;
    void FijaTexto(int n, const QString &texto);
    // Empties every value box.
    void Vacia();
    // Enables or disables the value boxes.
    void Habilita(bool habilitar);
    // Numbers of the value boxes, ascending.
    std::vector<int> Valores() const;

    // Captions keep the design colour here unless an entry gives another.
    void FijaColorDiseno(const QColor &color) { m_colorDiseno = color; }

    // The pointer of an entry look: typed, click, no entry.
    static QCursor CursorDe(CursorCampo cursor);
    // The picture of a button resource ("AGENDA", "CUADERNO", "0_LUPA",
    // "MAQUINARIA").
    static QIcon Imagen(const QString &nombre);

signals:
    void valorPulsado(int n);
    void botonPulsado(int n);
    void etiquetaPulsada(int i);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    QLabel *creaEtiqueta(int i);
    QLineEdit *creaValor(int n);
    QToolButton *creaBoton(int n);

    QWidget *m_marco;
    QColor m_colorDiseno;
    std::map<int, QLabel *> m_etiquetas;
    std::map<int, QLineEdit *> m_valores;
    std::map<int, QToolButton *> m_botones;
};

// A sheet control the crop's menu changes adjust: shown (visible 1), hidden
// (0) or left (-1); a label also takes texto when it is not empty.
void AjustaControlHoja(QWidget *control, short visible, const QString &texto);
