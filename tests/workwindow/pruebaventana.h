#pragma once

// The working window on a copy of the program folder and of the olive
// example database, with scripted messages and file dialogs; the password
// dialog is answered as a user would.

#include "entornoprueba.h"
#include "mensajesmostrados.h"
#include "respuestaclave.h"

#include "workwindow/frmmain.h"
#include "workwindow/hojadatos.h"

#include <QString>
#include <QStringList>

class QTreeWidget;
class QTreeWidgetItem;
class frmHojaOperaciones;

#include <memory>
#include <vector>

// A sheet that records what the window asks of it.
class HojaFalsa : public HojaDatos
{
public:
    explicit HojaFalsa(int clase, QWidget *padre);
    QWidget *Widget() override { return m_widget; }
    int Construye() override;
    void Carga(const ParcelaSeleccionada &seleccion) override;
    bool Guarda(QString *error) override;
    void HabilitaEdicion(bool habilitar) override;
    void Limpia() override { ++limpiezas; }
    void TrasPestana(int tab) override { ultimaPestana = tab; }

    int clase;
    QWidget *m_widget;
    int construcciones = 0;
    int cargas = 0;
    int guardados = 0;
    int limpiezas = 0;
    bool habilitada = true;
    QString ultimaCarga;       // CODIGOPT|year of the last load
    QString errorGuardado;     // non-empty: Guarda fails with it
    int ultimaPestana = 0;
};

class PruebaVentana : public EntornoPrueba
{
public:
    void SetUp() override;
    void TearDown() override;

    // The remembered database opened without asking (of the crop key given).
    void RecuerdaBD(const QString &ruta, const QString &cultivo = QStringLiteral("Olivo"));
    // Another crop's files in the program folder and a copy of its example in
    // datos, remembered as its database, with that crop current; the copy's
    // path.
    QString RecuerdaEjemplo(const QString &cultivo);
    // Runs statements on a closed database file (an auxiliary database
    // opens with the auxiliary password).
    void EnBD(const QString &ruta, const QStringList &sentencias, bool auxiliar = false);
    QStringList Filas(const QString &ruta, const QString &sql);
    // Mostrar("Olivo") (or of the crop given); the window, nullptr when the
    // start-up ended.
    frmMain *Abre(const QString &cultivo = QStringLiteral("Olivo"));
    // Closes the window and deletes it.
    void Cierra();
    // The sheets become HojaFalsa.
    void UsaHojasFalsas();
    HojaFalsa *Falsa(int clase) const;
    // The integrated-management windows as scripts that record their step
    // in pasosGI: 1 set-up, 2 open, 3 close.
    void GuionGestionIntegrada();
    // Replaces the campaign's operations, of every parcel, by those given
    // (type and day of the year) on the current parcel and shows the
    // "Operaciones" tab; its sheet, nullptr (a test failure) when a record
    // could not be made.
    static frmHojaOperaciones *OperacionesEnPestana(frmMain *w, const QList<QPair<QString, short>> &operaciones);
    // Chooses an entry of a combo as the user does.
    static void Elige(QComboBox *combo, const QString &texto);
    // CODIGOPT|ANIO of the current parcel row; "" none.
    static QString CodigoActual(frmMain *w);
    // The tree node of a key; nullptr none.
    static QTreeWidgetItem *Nodo(frmMain *w, const QString &clave);
    // Selects and clicks a tree node as the user does.
    static void Pulsa(QTreeWidget *arbol, QTreeWidgetItem *n);

    QList<int> pasosGI;        // GuionGestionIntegrada's steps
    QString programa;          // the program folder of the test
    QString datos;             // the folder of the user's databases
    QString bdUsuario;         // a copy of the example database
    int terminado = -1;        // code given to TerminaPrograma, -1 none
    // The password dialog answered as a user would: what is typed ("" to
    // cancel) in respuestasClave.respuestas, the modes asked in .modos.
    RespuestaClave respuestasClave;
    std::vector<HojaFalsa *> falsas;
};
