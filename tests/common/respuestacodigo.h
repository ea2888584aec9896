#pragma once

// The program's parcel-code dialog, installed as InstalaVentanas() installs
// it, answered by the test as a user would while the object lives; the
// slot is back at the end as it was when the object was made. Header only:
// it needs the windows and the app library the window tests link.

#include "registroguardado.h"
#include "ventanamodal.h"

#include "model/frmcodigo.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QtTest/QTest>

// Each dialog shown gets the answer last given to Responde. titulos keeps
// the title of each, municipios the cadastral municipality it showed.
class RespuestaCodigo : public AlMostrarse<frmCodigo>
{
public:
    RespuestaCodigo() : m_anterior(Ventanas().CodigoParcela) {}
    ~RespuestaCodigo() override { Ventanas().CodigoParcela = m_anterior; }
    RespuestaCodigo(const RespuestaCodigo &) = delete;
    RespuestaCodigo &operator=(const RespuestaCodigo &) = delete;

    // From now on: a code with "-" typed as the polygon, parcel and
    // enclosure of a land-register code, another one under "Otro código"
    // ("" cancels); in a recode, the municipality of that name chosen when
    // given, and only the campaign shown with soloCampania, else every one.
    // Installs the dialog (again, after a test emptied the registry).
    void Responde(const QString &codigo, const QString &termino = QString(), bool soloCampania = false)
    {
        InstalaVentana(&RegistroVentanas::CodigoParcela);
        Siempre([this, codigo, termino, soloCampania](frmCodigo &c) {
            titulos << c.windowTitle();
            municipios << c.txtCod(1)->text();
            if (!codigo.isEmpty())
                Escribe(c, codigo, termino, soloCampania);
        });
    }

    QStringList titulos;
    QStringList municipios;

private:
    static void Escribe(frmCodigo &c, const QString &codigo, const QString &termino, bool soloCampania)
    {
        if (codigo.contains(QLatin1Char('-'))) {
            c.optModoCodigo(1)->click();
            const QStringList partes = codigo.split(QLatin1Char('-'));
            for (int i = 0; i < partes.size(); ++i) {
                c.txtCod(i + 2)->clear();
                QTest::keyClicks(c.txtCod(i + 2), partes[i]);
            }
        } else {
            c.optModoCodigo(2)->click();
            c.txtOtroCod()->clear();
            QTest::keyClicks(c.txtOtroCod(), codigo);
        }
        if (!termino.isEmpty()) {
            c.optModifTermino(1)->click();
            const int i = c.cmbTerminos()->findText(termino);
            ASSERT_GE(i, 0) << termino.toStdString();
            c.cmbTerminos()->setCurrentIndex(i);
            emit c.cmbTerminos()->activated(i);
        }
        if (c.fraModoAños()->isVisible())
            c.optMultiaños(soloCampania ? 0 : 1)->click();
        c.cmdAceptar()->click();
    }

    decltype(RegistroVentanas::CodigoParcela) m_anterior;
};
