#pragma once

// Parcel databases at older structure levels, made by the tests from the
// shipped empty crop database, and the auxiliary databases beside them.

#include "bdprueba_comun.h"
#include "entornoprueba.h"

#include "platform/bdatos.h"

#include <QString>
#include <QStringList>

class BDPrueba : public EntornoPrueba
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Copies the reference files of crop n into the test's program folder
    // and opens BDAux and BDCmn; sets the crop globals.
    void PreparaCultivo(short n);
    // A parcel database of the crop (the shipped empty one) taken back to
    // the structure of NUEVOCODIGO / ESTADO (Null for a null QString): the
    // columns and tables later steps add are removed, and with sinSIG3 the
    // enclosure table is replaced by an earlier zRELPARCELAS_SIG2. Returns
    // its path; m_bd holds it open.
    QString PreparaBD(const QString &nuevoCodigo, const QString &estado, bool sinSIG3 = false);

    // Runs the statements on m_bd; a failing one fails the test.
    void Ejecuta(const QStringList &sentencias) { EjecutaSentencias(m_bd, sentencias); }
    // Rows of a query as "a|b|c" texts; Null as "<Null>".
    QStringList Filas(const QString &sql) { return Filas(m_bd, sql); }
    QStringList Filas(BDatos &bd, const QString &sql) { return FilasTexto(bd, sql, QStringLiteral("<Null>")); }
    QString Valor(const QString &sql);

    short m_cultivo = 2;
    BDatos m_bd;
};
